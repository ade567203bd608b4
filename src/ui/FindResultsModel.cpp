/*
 * A flat table model over the finder's latest results. m_found holds indices into the finder's
 * entries, best first, and setQuery refills it inside a model reset. data maps each row through
 * entryAt to a FindEntry and shows its title (with its source added when the finder reports the
 * title is shared), its stage in words and its change count, and adds right alignment for the
 * numbers and a tooltip naming where the method comes from.
 */
#include "FindResultsModel.h"

#include "store/MethodFinder.h"
#include "ui/MethodWords.h"

namespace tellaby {

FindResultsModel::FindResultsModel(std::shared_ptr<const MethodFinder> finder, QObject* parent)
    : QAbstractTableModel(parent), m_finder(std::move(finder))
{
}

void FindResultsModel::setQuery(const QString& query)
{
    // The reset brackets the refill, so views drop every row and index before m_found changes and
    // read the new rows after.
    beginResetModel();
    m_finder->find(query, m_found);
    endResetModel();
}

int FindResultsModel::entryAt(int row) const
{
    // Negative or past-the-end rows give -1, which every caller takes as no entry.
    return row >= 0 && std::size_t(row) < m_found.size() ? m_found[std::size_t(row)] : -1;
}

int FindResultsModel::rowCount(const QModelIndex& parent) const
{
    // Any valid parent has no children, which keeps the model a flat table.
    return parent.isValid() ? 0 : int(m_found.size());
}

int FindResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FindResultsModel::data(const QModelIndex& index, int role) const
{
    const int entry = entryAt(index.row());
    // Rows found before the finder's entries were replaced show nothing until the next
    // query.
    if (entry < 0 || std::size_t(entry) >= m_finder->entries().size())
        return {};
    const FindEntry& e = m_finder->entries()[std::size_t(entry)];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case TitleColumn:
            // A title that the finder reports as shared with another entry gets its source words
            // added, so the rows can be told apart.
            return m_finder->sharesTitle(entry)
                       ? titleWithSource(e.title, sourceWords(FindEntry::Source(e.source)))
                       : e.title;
        case StageColumn:
            return stageWords(e.stage);
        case ChangesColumn:
            // A change count of zero or less shows an empty cell rather than 0.
            return e.changes > 0 ? QVariant(e.changes) : QVariant();
        default:
            return {};
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == ChangesColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole) {
        // The whole title, in case the column cuts it short, and where it comes from.
        switch (e.source) {
        case FindEntry::MethodsFile:
            return tr("%1\nFrom the methods file").arg(e.title);
        case FindEntry::Library:
            return tr("%1\nFrom the Central Council's library").arg(e.title);
        case FindEntry::Own:
            return tr("%1\nOne of your own methods").arg(e.title);
        case FindEntry::BuiltIn:
            return tr("%1\nBuilt into Tellaby").arg(e.title);
        // Any other source shows just the title.
        default:
            return e.title;
        }
    }
    return {};
}

QVariant FindResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // Alignment is answered before the display-role check, so the Changes header lines up on the
    // right with its numbers.
    if (role == Qt::TextAlignmentRole && section == ChangesColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TitleColumn:
        return tr("Title");
    case StageColumn:
        return tr("Stage");
    case ChangesColumn:
        return tr("Changes");
    default:
        return {};
    }
}

} // namespace tellaby
