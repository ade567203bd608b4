#pragma once

#include <QAbstractTableModel>
#include <memory>
#include <vector>

namespace tellaby {

class MethodFinder;

// The methods a query found, as rows of title, stage and changes. It holds only the
// finder's indices, best first; the titles stay in the finder, which it shares with its
// owner so that neither outlives it. A title that another entry shares says where it
// comes from: "Plain Bob Minor (methods file)", "Plain Bob Minor (library)".
class FindResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TitleColumn, StageColumn, ChangesColumn, ColumnCount };

    explicit FindResultsModel(std::shared_ptr<const MethodFinder> finder,
                              QObject* parent = nullptr);

    // Runs the query and shows what it finds.
    void setQuery(const QString& query);
    // The entry shown in a row, or -1.
    int entryAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const MethodFinder> m_finder;
    std::vector<int> m_found;
};

} // namespace tellaby
