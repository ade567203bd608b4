#include "ui/MethodList.h"

#include "ui/DropDownList.h"
#include "ui/MethodWords.h"

#include <QHash>

#include <algorithm>

namespace tellaby {

MethodList::MethodList(DropDownList* list) : m_list(list) {}

void MethodList::setFileTitles(const QStringList& titles)
{
    m_list->clear();
    m_list->addItems(titles);
    m_fileTitles = titles;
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

    // A title that two sources share (the methods file's "Plain Bob Minor" and the
    // library's) says where each comes from; the file's lines of one title stay as they are.
    QHash<QString, unsigned> sources; // a bit for each source of the title
    for (const QString& title : std::as_const(m_fileTitles))
        sources[title.toCaseFolded()] |= 1u << static_cast<int>(MethodSource::File);
    for (const MethodRef& ref : m_recent)
        sources[ref.title.toCaseFolded()] |= 1u << static_cast<int>(ref.source);
    auto shown = [&sources](const QString& title, MethodSource source) {
        const unsigned bits = sources.value(title.toCaseFolded());
        return (bits & (bits - 1)) != 0 ? titleWithSource(title, sourceWords(source)) : title;
    };
    for (int i = 0; i < m_fileCount; ++i) {
        const QString text = shown(m_fileTitles[i], MethodSource::File);
        if (m_list->itemText(i) != text)
            m_list->setItemText(i, text);
    }
    while (m_list->count() > m_fileCount)
        m_list->removeItem(m_list->count() - 1);
    if (!m_recent.empty()) {
        m_list->insertSeparator(m_fileCount);
        for (const MethodRef& ref : m_recent)
            m_list->addItem(shown(ref.title, ref.source));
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
    // A methods-file title is found whether or not its source is shown beside it.
    const qsizetype file = m_fileTitles.indexOf(title);
    return file >= 0 ? static_cast<int>(file) : m_list->findText(title);
}

} // namespace tellaby
