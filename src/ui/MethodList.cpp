#include "ui/MethodList.h"

#include "ui/DropDownList.h"

#include <algorithm>

namespace tellaby {

MethodList::MethodList(DropDownList* list) : m_list(list) {}

void MethodList::setFileTitles(const QStringList& titles)
{
    m_list->clear();
    m_list->addItems(titles);
    m_fileCount = static_cast<int>(titles.size());
    m_recent.clear();
    m_list->setCurrentIndex(-1);
}

bool MethodList::setRecent(std::vector<MethodRef> recent)
{
    const int current = m_list->currentIndex();
    const std::optional<MethodRef> currentRef = recentAt(current);
    // Only library and own methods: the methods file's are in the list already.
    recent.erase(std::remove_if(recent.begin(), recent.end(),
                                [](const MethodRef& r) { return r.source == MethodSource::File; }),
                 recent.end());
    m_recent = std::move(recent);

    while (m_list->count() > m_fileCount)
        m_list->removeItem(m_list->count() - 1);
    if (!m_recent.empty()) {
        m_list->insertSeparator(m_fileCount);
        for (const MethodRef& ref : m_recent)
            m_list->addItem(ref.title);
    }
    if (current >= 0 && current < m_fileCount) {
        m_list->setCurrentIndex(current);
    } else if (current > m_fileCount) {
        const int at = currentRef ? indexOf(*currentRef) : -1;
        if (at < 0)
            return false;
        m_list->setCurrentIndex(at);
    }
    return true;
}

std::optional<MethodRef> MethodList::recentAt(int index) const
{
    // The separator, at m_fileCount, names nothing.
    if (index <= m_fileCount ||
        static_cast<std::size_t>(index - m_fileCount - 1) >= m_recent.size())
        return std::nullopt;
    return m_recent[static_cast<std::size_t>(index - m_fileCount - 1)];
}

int MethodList::indexOf(const MethodRef& ref) const
{
    const auto at = std::find(m_recent.begin(), m_recent.end(), ref);
    return at != m_recent.end() ? m_fileCount + 1 + static_cast<int>(at - m_recent.begin()) : -1;
}

int MethodList::currentIndex() const
{
    return m_list->currentIndex();
}

void MethodList::setCurrentIndex(int index)
{
    m_list->setCurrentIndex(index);
}

int MethodList::count() const
{
    return m_list->count();
}

QString MethodList::text(int index) const
{
    return m_list->itemText(index);
}

int MethodList::findText(const QString& title) const
{
    return m_list->findText(title);
}

} // namespace tellaby
