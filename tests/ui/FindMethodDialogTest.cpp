// The Find Method dialog, driven as a ringer drives it: typing, the arrow and page keys
// in the box, Enter, a double click and Escape, over a finder of real titles.
#include "ui/FindMethodDialog.h"
#include "QtTestRegistry.h"
#include "store/MethodFinder.h"
#include "ui/FindResultsModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>
#include <memory>

using tellaby::FindEntry;
using tellaby::FindMethodDialog;
using tellaby::MethodFinder;

namespace {

// Tags are the entry's index plus 1000, so that a tag is never mistaken for an index.
constexpr int TagBase = 1000;

// Builds the finder's entries: the ten named rows come first, tagged 1000 to 1009 in the order
// listed. Fillers follow, tagged from 1010. So "Bristol Surprise Maximus", the fourth row, carries
// 1003, and "Cambridge Surprise Maximus", the first, carries 1000.
std::vector<FindEntry> entries(int fillers)
{
    struct Row {
        const char* title;
        int stage;
        int changes;
    };
    const Row rows[] = {
        {"Cambridge Surprise Maximus", 12, 1056},  {"Cambridge Surprise Major", 8, 448},
        {"Cambridge Suprise Minor", 6, 120},       {"Bristol Surprise Maximus", 12, 264},
        {"Bristol Surprise Major", 8, 112},        {"Plain Bob Minor", 6, 60},
        {"St Clement's College Bob Minor", 6, 60}, {"Sé Delight Major", 8, 224},
        {"Peter & Helen Surprise Major", 8, 224},  {"Steadman Doubles", 5, 60},
    };
    // Each tag is taken from list.size() before the push_back, so a tag always equals TagBase plus
    // that entry's final index in the list.
    std::vector<FindEntry> list;
    for (const Row& r : rows)
        list.push_back({QString::fromUtf8(r.title), r.stage, r.changes, FindEntry::Library,
                        TagBase + int(list.size())});
    // Filler titles all contain "Minor" and numbered words "0" to "fillers - 1". Tests that need
    // bulk rows, or word-start matching on numbers, rely on this.
    for (int i = 0; i < fillers; ++i)
        list.push_back({QStringLiteral("Filler %1 Place Minor").arg(i), 6, 0, FindEntry::Own,
                        TagBase + int(list.size())});
    return list;
}

// Reads display text through whatever model the view holds, so the tests see rows in the order and
// form the dialog presents them.
QString cell(const FindMethodDialog& dialog, int row, int column)
{
    const QAbstractItemModel* model = dialog.resultsView()->model();
    return model->data(model->index(row, column)).toString();
}

// Collects the title column of every row, top to bottom, for comparing whole result lists at once.
QStringList titles(const FindMethodDialog& dialog)
{
    QStringList list;
    for (int row = 0; row < dialog.resultsView()->model()->rowCount(); ++row)
        list << cell(dialog, row, tellaby::FindResultsModel::TitleColumn);
    return list;
}

// An invalid current index reports row -1, which is what the tests expect when nothing was found.
int currentRow(const FindMethodDialog& dialog)
{
    return dialog.resultsView()->currentIndex().row();
}

} // namespace

class FindMethodDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typingNarrows_data();
    void typingNarrows();
    void showsTitleStageAndChanges();
    void countsWithGrouping();
    void keysInTheBoxMoveTheSelection();
    void enterChooses_data();
    void enterChooses();
    void enterWithNothingFoundKeepsItOpen();
    void doubleClickChooses();
    void escapeCloses();
    void refreshShowsNewEntries();
    void sharedTitlesSayWhereTheyComeFrom();
    void outlivesItsOwnersFinder();

private:
    // Held as a shared pointer because the dialog is constructed from the same pointer. Tests also
    // call setEntries on it after the dialog exists.
    std::shared_ptr<MethodFinder> m_finder;
    std::unique_ptr<FindMethodDialog> m_dialog;

    void open(int fillers);
};

// Replaces the finder and the dialog, then waits until the window is active so that simulated keys
// reach the focused search box. A QVERIFY failure here returns only from this helper, and the
// calling test goes on.
void FindMethodDialogTest::open(int fillers)
{
    m_finder = std::make_shared<MethodFinder>();
    m_finder->setEntries(entries(fillers));
    m_dialog = std::make_unique<FindMethodDialog>(m_finder);
    m_dialog->show();
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
}

// Every test starts with a fresh dialog over the ten named entries and no fillers. Tests needing
// more rows call open again.
void FindMethodDialogTest::init()
{
    open(0);
}

// The dialog is destroyed before the finder, the reverse of their creation order.
void FindMethodDialogTest::cleanup()
{
    m_dialog.reset();
    m_finder.reset();
}

// With nothing typed, the expected order is not the insertion order. The Cambridge rows, for
// example, come Minor, Major, Maximus, by stage 6, 8, 12.
void FindMethodDialogTest::typingNarrows_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("count");
    QTest::newRow("nothing typed: all, standard first")
        << QString() << QStringList{"Plain Bob Minor",
                                    "Steadman Doubles",
                                    "St Clement's College Bob Minor",
                                    "Cambridge Suprise Minor",
                                    "Cambridge Surprise Major",
                                    "Cambridge Surprise Maximus",
                                    "Bristol Surprise Major",
                                    "Bristol Surprise Maximus",
                                    "Peter & Helen Surprise Major",
                                    "Sé Delight Major"}
        << "10 methods";
    // A single letter matches the start of any word. "c" takes St Clement's (through Clement's and
    // College) and the three Cambridge rows, but not Bristol or the others.
    QTest::newRow("one letter") << "c"
                                << QStringList{"St Clement's College Bob Minor",
                                               "Cambridge Suprise Minor",
                                               "Cambridge Surprise Major",
                                               "Cambridge Surprise Maximus"}
                                << "4 methods";
    // Each typed word must start a title word. "ma" keeps Major and Maximus and drops the
    // Cambridge Minor.
    QTest::newRow("starts of words")
        << "cam s ma" << QStringList{"Cambridge Surprise Major", "Cambridge Surprise Maximus"}
        << "2 methods";
    QTest::newRow("a stage name") << "cam s maj" << QStringList{"Cambridge Surprise Major"}
                                  << "1 method";
    // "12" matches by stage number rather than title text. Only the Bristol row with stage 12
    // survives the "bristol" word.
    QTest::newRow("a stage number")
        << "bristol 12" << QStringList{"Bristol Surprise Maximus"} << "1 method";
    // The Minor's stored title is spelled with one r fewer than the typed query, yet it is
    // expected to match.
    QTest::newRow("usual spelling")
        << "cambridge surprise minor" << QStringList{"Cambridge Suprise Minor"} << "1 method";
    // "se" finds "Sé" but not "Steadman" or "Surprise", whose words start with "st" and "su".
    QTest::newRow("an accent") << "se" << QStringList{"Sé Delight Major"} << "1 method";
    QTest::newRow("nothing") << "xyz" << QStringList{} << "No methods";
}

// keyClicks sends one key event per character, so the text comparison checks that no keystroke was
// lost. The last two checks require the first row to be both current and selected whenever
// anything was found.
void FindMethodDialogTest::typingNarrows()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    QFETCH(QString, count);
    // Typed key by key: each keystroke updates the list.
    QTest::keyClicks(m_dialog->searchBox(), typed);
    QCOMPARE(m_dialog->searchBox()->text(), typed);
    QCOMPARE(titles(*m_dialog), found);
    QCOMPARE(m_dialog->countLabel()->text(), count);
    QCOMPARE(currentRow(*m_dialog), found.isEmpty() ? -1 : 0);
    if (!found.isEmpty())
        QVERIFY(m_dialog->resultsView()->selectionModel()->isRowSelected(0, QModelIndex()));
}

// The stage column shows a name rather than the number: stage 8 reads "Major" and stage 12 reads
// "Maximus".
void FindMethodDialogTest::showsTitleStageAndChanges()
{
    const QAbstractItemModel* model = m_dialog->resultsView()->model();
    QCOMPARE(model->columnCount(), 3);
    QStringList headers;
    for (int c = 0; c < 3; ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"Title", "Stage", "Changes"}));

    QTest::keyClicks(m_dialog->searchBox(), QStringLiteral("peter"));
    QCOMPARE(cell(*m_dialog, 0, 0), QStringLiteral("Peter & Helen Surprise Major"));
    QCOMPARE(cell(*m_dialog, 0, 1), QStringLiteral("Major"));
    QCOMPARE(cell(*m_dialog, 0, 2), QStringLiteral("224"));
    // Clearing first makes the next query "12" rather than "peter12". With "12", both stage-12
    // rows match, and Cambridge Maximus (1056 changes) is expected first.
    m_dialog->searchBox()->clear();
    QTest::keyClicks(m_dialog->searchBox(), QStringLiteral("12"));
    QCOMPARE(cell(*m_dialog, 0, 1), QStringLiteral("Maximus"));
    QCOMPARE(cell(*m_dialog, 0, 2), QStringLiteral("1056"));
}

// 1500 fillers plus ten named rows gives 1,510, shown with a group separator. "minor" keeps the
// 1500 fillers and three named Minors, giving 1,503.
void FindMethodDialogTest::countsWithGrouping()
{
    open(1500);
    QCOMPARE(m_dialog->countLabel()->text(), QStringLiteral("1,510 methods"));
    QTest::keyClicks(m_dialog->searchBox(), QStringLiteral("minor"));
    QCOMPARE(m_dialog->countLabel()->text(), QStringLiteral("1,503 methods"));
    // The box now holds "minor fill 99". "99" must start a word, so Filler 199 or 299 do not
    // match, while 99 and 990 to 999 do.
    QTest::keyClicks(m_dialog->searchBox(), QStringLiteral(" fill 99"));
    QCOMPARE(m_dialog->countLabel()->text(), QStringLiteral("11 methods")); // 99, 990..999
}

// "minor" leaves 203 rows, enough that Page Down moves more than a few rows. The exact distance
// depends on the view's height, so only a lower bound is checked.
void FindMethodDialogTest::keysInTheBoxMoveTheSelection()
{
    open(200);
    QLineEdit* box = m_dialog->searchBox();
    QTest::keyClicks(box, QStringLiteral("minor"));
    QCOMPARE(currentRow(*m_dialog), 0);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(currentRow(*m_dialog), 2);
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(currentRow(*m_dialog), 1);
    QTest::keyClick(box, Qt::Key_PageDown);
    const int afterPage = currentRow(*m_dialog);
    QVERIFY2(afterPage > 5, qPrintable(QString::number(afterPage)));
    QTest::keyClick(box, Qt::Key_PageUp);
    // Page Up is expected to undo Page Down exactly, back to row 1.
    QCOMPARE(currentRow(*m_dialog), 1);
    // Two Ups from row 1 must stop at row 0, not wrap to the end or clear the selection.
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(currentRow(*m_dialog), 0);
    // The box kept the focus and the text: the next letter still narrows.
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->text(), QStringLiteral("minor"));
    QVERIFY(m_dialog->resultsView()->selectionModel()->isRowSelected(0, QModelIndex()));
    QTest::keyClicks(box, QStringLiteral(" bob"));
    QCOMPARE(titles(*m_dialog), (QStringList{"Plain Bob Minor", "St Clement's College Bob Minor"}));
}

// The key is stored as int because the column is declared int. Down presses move from the first
// row before choosing. "cambridge" plus two Downs lands on the third result, Cambridge Maximus,
// tag 1000.
void FindMethodDialogTest::enterChooses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("downs");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("tag");
    QTest::newRow("Return on the first") << "bristol 12" << 0 << int(Qt::Key_Return) << 1003;
    QTest::newRow("Enter on the first") << "st clem" << 0 << int(Qt::Key_Enter) << 1006;
    QTest::newRow("Return after Down") << "cambridge" << 2 << int(Qt::Key_Return) << 1000;
}

void FindMethodDialogTest::enterChooses()
{
    QFETCH(QString, typed);
    QFETCH(int, downs);
    QFETCH(int, key);
    QFETCH(int, tag);
    // The spy is attached before typing, so an emission while typing would also be counted.
    // Exactly one emission is required.
    QSignalSpy chosen(m_dialog.get(), &FindMethodDialog::methodChosen);
    QTest::keyClicks(m_dialog->searchBox(), typed);
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(m_dialog->searchBox(), Qt::Key_Down);
    // Converts the stored int back to a key code so that Return and Enter are both exercised.
    QTest::keyClick(m_dialog->searchBox(), Qt::Key(key));
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->chosenTag(), tag);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), tag);
}

// Return with an empty result list must neither close the dialog nor emit, and the chosen tag
// keeps its -1.
void FindMethodDialogTest::enterWithNothingFoundKeepsItOpen()
{
    QSignalSpy chosen(m_dialog.get(), &FindMethodDialog::methodChosen);
    QTest::keyClicks(m_dialog->searchBox(), QStringLiteral("xyz"));
    QTest::keyClick(m_dialog->searchBox(), Qt::Key_Return);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->chosenTag(), -1);
    QCOMPARE(chosen.count(), 0);
}

// "surprise" lists the Cambridge rows first; the third row's entry carries tag 1000.
void FindMethodDialogTest::doubleClickChooses()
{
    QSignalSpy chosen(m_dialog.get(), &FindMethodDialog::methodChosen);
    QTest::keyClicks(m_dialog->searchBox(), QStringLiteral("surprise"));
    QTableView* view = m_dialog->resultsView();
    // The third row: Cambridge Surprise Maximus (the standard Cambridge, after Minor, Major).
    const QRect rect = view->visualRect(view->model()->index(2, 0));
    // A non-empty rect confirms the row is laid out on screen, so the clicks land on it.
    QVERIFY(!rect.isEmpty());
    // As a mouse does it: the first click selects, the second press is the double click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(currentRow(*m_dialog), 2);
    QVERIFY(m_dialog->isVisible());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(m_dialog->chosenTag(), 1000);
    QCOMPARE(chosen.count(), 1);
}

// Escape rejects the dialog rather than accepting it, and nothing is chosen.
void FindMethodDialogTest::escapeCloses()
{
    QSignalSpy chosen(m_dialog.get(), &FindMethodDialog::methodChosen);
    QTest::keyClicks(m_dialog->searchBox(), QStringLiteral("bristol"));
    QTest::keyClick(m_dialog->searchBox(), Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(m_dialog->chosenTag(), -1);
    QCOMPARE(chosen.count(), 0);
}

// The typed "bristol" stays in the box. After refresh, the same query runs over the finder's new
// entries, so the two old Bristol rows give way to the new one.
void FindMethodDialogTest::refreshShowsNewEntries()
{
    QTest::keyClicks(m_dialog->searchBox(), QStringLiteral("bristol"));
    QCOMPARE(m_dialog->countLabel()->text(), QStringLiteral("2 methods"));
    m_finder->setEntries({{QStringLiteral("Bristol Surprise Royal"), 10, 160, FindEntry::Own, 7}});
    m_dialog->refresh();
    QCOMPARE(titles(*m_dialog), QStringList{"Bristol Surprise Royal"});
    QCOMPARE(cell(*m_dialog, 0, tellaby::FindResultsModel::StageColumn), QStringLiteral("Royal"));
    QCOMPARE(m_dialog->countLabel()->text(), QStringLiteral("1 method"));
    // The chosen tag is the entry's own tag, 7, not one derived from its position.
    QTest::keyClick(m_dialog->searchBox(), Qt::Key_Return);
    QCOMPARE(m_dialog->chosenTag(), 7);
}

// Titles that occur more than once, even differing only in case, each get a suffix naming their
// source. The unique "Plain Bob Major" gets none.
void FindMethodDialogTest::sharedTitlesSayWhereTheyComeFrom()
{
    m_finder->setEntries({{QStringLiteral("Plain Bob Minor"), 6, 60, FindEntry::MethodsFile, 1},
                          {QStringLiteral("Plain Bob Minor"), 6, 60, FindEntry::Library, 2},
                          {QStringLiteral("plain bob minor"), 6, 60, FindEntry::Own, 3},
                          {QStringLiteral("Plain Bob Major"), 8, 112, FindEntry::Library, 4},
                          {QStringLiteral("Plain Hunt on 6"), 6, 12, FindEntry::BuiltIn, 5}});
    m_dialog->refresh();
    QCOMPARE(titles(*m_dialog), (QStringList{"Plain Hunt on 6", "Plain Bob Minor (methods file)",
                                             "Plain Bob Minor (library)", "plain bob minor (yours)",
                                             "Plain Bob Major"}));
    const QAbstractItemModel* model = m_dialog->resultsView()->model();
    // Tooltips show the bare title, without the suffix, followed by a line naming the source.
    QCOMPARE(model->data(model->index(0, 0), Qt::ToolTipRole).toString(),
             QStringLiteral("Plain Hunt on 6\nBuilt into Tellaby"));
    QCOMPARE(model->data(model->index(2, 0), Qt::ToolTipRole).toString(),
             QStringLiteral("Plain Bob Minor\nFrom the Central Council's library"));
}

// The window's finder goes before the window's children: the dialog keeps what it shows.
void FindMethodDialogTest::outlivesItsOwnersFinder()
{
    auto finder = std::make_shared<MethodFinder>();
    finder->setEntries(entries(0));
    FindMethodDialog dialog(finder);
    // This drops the only pointer the test holds. The search and choice below work only from what
    // the dialog itself keeps.
    finder.reset();
    dialog.show();
    QTest::keyClicks(dialog.searchBox(), QStringLiteral("bristol"));
    QCOMPARE(titles(dialog), (QStringList{"Bristol Surprise Major", "Bristol Surprise Maximus"}));
    QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
    // "Bristol Surprise Major" is the fifth named entry, so its tag is 1004. It is the first of
    // the two results.
    QCOMPARE(dialog.chosenTag(), 1004);
}

TELLABY_REGISTER_TEST(FindMethodDialogTest);
#include "FindMethodDialogTest.moc"
