#pragma once

#include <QDialog>

#include <memory>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QShowEvent;
class QTableView;

namespace tellaby {

class FindResultsModel;
class MethodFinder;

// File > Find Method: a search box over the titles of every method the game knows,
// with what it finds below, best first. The results follow each keystroke; Up, Down
// and the page keys in the box move through them; Enter or a double click chooses one
// (the dialog is accepted and methodChosen carries its tag); Escape closes. It reads
// the finder only, never the database, and keeps no entry of its own; it shares the
// finder with its owner, so that either may go first.
class FindMethodDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindMethodDialog(std::shared_ptr<const MethodFinder> finder,
                              QWidget* parent = nullptr);

    // The tag of the chosen entry, or -1 while none is chosen.
    int chosenTag() const { return m_chosenTag; }
    // Runs the query in the box again, after the finder's entries changed.
    void refresh();

    QLineEdit* searchBox() const { return m_search; }
    QTableView* resultsView() const { return m_results; }
    QLabel* countLabel() const { return m_count; }

    void accept() override;

signals:
    void methodChosen(int tag);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void search(const QString& query);
    void chooseRow(const QModelIndex& index);

    std::shared_ptr<const MethodFinder> m_finder;
    FindResultsModel* m_model;
    QLineEdit* m_search;
    QTableView* m_results;
    QLabel* m_count;
    QDialogButtonBox* m_buttons;
    int m_chosenTag = -1;
};

} // namespace tellaby
