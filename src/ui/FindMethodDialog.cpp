/*
 * Builds the Find Method dialog: a search box, a table over a FindResultsModel that shares the
 * finder, a count label and Choose and Cancel buttons. Each edit of the box runs search, which
 * queries the model again, updates the count and the Choose button, and makes the first result
 * current. The box keeps the focus: an event filter passes Up, Down and the page keys to the table
 * and turns Enter into accept. The Choose button, Enter and a double click all end in chooseRow,
 * which records the entry's tag, emits methodChosen and closes the dialog as accepted.
 */
#include "FindMethodDialog.h"

#include "FindResultsModel.h"
#include "store/MethodFinder.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace tellaby {

namespace {

// "No methods", "1 method", "1,234 methods": the game speaks English, so its grouping.
QString countText(int count)
{
    if (count == 0)
        return FindMethodDialog::tr("No methods");
    if (count == 1)
        return FindMethodDialog::tr("1 method");
    return FindMethodDialog::tr("%1 methods")
        .arg(QLocale(QLocale::English, QLocale::UnitedKingdom).toString(count));
}

} // namespace

FindMethodDialog::FindMethodDialog(std::shared_ptr<const MethodFinder> finder, QWidget* parent)
    : QDialog(parent), m_finder(std::move(finder))
{
    setWindowTitle(tr("Find Method"));
    setAttribute(Qt::WA_QuitOnClose, false);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setPlaceholderText(tr("Words of the title, e.g. cam s maj, bristol 12"));
    m_search->setClearButtonEnabled(true);
    // This filter is what lets eventFilter catch the box's keys before the box handles them.
    m_search->installEventFilter(this);

    m_model = new FindResultsModel(m_finder, this);
    m_results = new QTableView(this);
    m_results->setObjectName(QStringLiteral("results"));
    m_results->setModel(m_model);
    m_results->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->setTabKeyNavigation(false);
    m_results->setWordWrap(false);
    m_results->setShowGrid(false);
    m_results->setAlternatingRowColors(true);
    m_results->verticalHeader()->hide();
    // Every row the same height and fixed column widths: tens of thousands of rows are
    // never measured.
    const QFontMetrics metrics(m_results->font());
    m_results->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are the font's height plus 6 pixels; a 14-pixel font gives 20-pixel rows.
    m_results->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    QHeaderView* header = m_results->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionResizeMode(FindResultsModel::TitleColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(FindResultsModel::StageColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(FindResultsModel::ChangesColumn, QHeaderView::Fixed);
    // Each fixed column is the wider of a sample value and its header text, plus four average
    // characters: with "Septuples" at 60 px, "Stage" at 35 px and 6-px characters, the Stage
    // column is 60 + 24 = 84 px.
    const int pad = 4 * metrics.averageCharWidth();
    header->resizeSection(FindResultsModel::StageColumn,
                          std::max(metrics.horizontalAdvance(QStringLiteral("Septuples")),
                                   metrics.horizontalAdvance(tr("Stage"))) +
                              pad);
    header->resizeSection(FindResultsModel::ChangesColumn,
                          std::max(metrics.horizontalAdvance(QStringLiteral("00000")),
                                   metrics.horizontalAdvance(tr("Changes"))) +
                              pad);
    // Click focus only, so Tab never moves to the table and typing stays in the box.
    m_results->setFocusPolicy(Qt::ClickFocus);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("count"));

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("Choose"));
    m_buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addWidget(m_results, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(m_count, 1);
    foot->addWidget(m_buttons);
    layout->addLayout(foot);

    connect(m_search, &QLineEdit::textChanged, this, &FindMethodDialog::search);
    connect(m_results, &QAbstractItemView::doubleClicked, this, &FindMethodDialog::chooseRow);
    // The OK button reaches the overridden accept, which chooses the current row rather than just
    // closing.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &FindMethodDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &FindMethodDialog::reject);

    // Starting size is about 100 average characters wide and 28 text lines tall.
    resize(metrics.averageCharWidth() * 100, metrics.height() * 28);
    // Running the empty query at once sets the list, the count and the Choose button before the
    // dialog is first shown.
    search(QString());
}

void FindMethodDialog::refresh()
{
    search(m_search->text());
}

void FindMethodDialog::search(const QString& query)
{
    m_model->setQuery(query);
    const int rows = m_model->rowCount();
    m_count->setText(countText(rows));
    // With no results the Choose button is disabled.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(rows > 0);
    if (rows > 0) {
        // The first row is the best match, so Enter right after typing chooses it.
        m_results->setCurrentIndex(m_model->index(0, FindResultsModel::TitleColumn));
        m_results->scrollToTop();
    }
}

void FindMethodDialog::chooseRow(const QModelIndex& index)
{
    const int entry = m_model->entryAt(index.row());
    // entryAt returns -1 for a row outside the results, as for an invalid index, so nothing is
    // chosen.
    if (entry < 0)
        return;
    // The row's entry is an index into the finder's entries; what goes out is that entry's tag,
    // not the index.
    m_chosenTag = m_finder->entries()[std::size_t(entry)].tag;
    emit methodChosen(m_chosenTag);
    // The base class's accept, since this class's own accept would call chooseRow again.
    QDialog::accept();
}

void FindMethodDialog::accept()
{
    // Enter with nothing found chooses nothing and keeps the dialog open.
    if (m_model->entryAt(m_results->currentIndex().row()) >= 0)
        chooseRow(m_results->currentIndex());
}

bool FindMethodDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // The box keeps the focus; the list moves.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            // A copy is sent to the table, and returning true keeps the box from handling the key
            // as well.
            QCoreApplication::sendEvent(m_results, &copy);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // accept does nothing when no result is current, so Enter with an empty list leaves
            // the dialog open.
            accept();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FindMethodDialog::showEvent(QShowEvent* event)
{
    // Each showing starts with no choice, so chosenTag reports only what was chosen this time.
    m_chosenTag = -1;
    m_search->setFocus();
    // The last query stays, selected, so typing replaces it while its results remain listed.
    m_search->selectAll();
    QDialog::showEvent(event);
}

} // namespace tellaby
