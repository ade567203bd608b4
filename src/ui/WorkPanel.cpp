/*
 * Lays out each division's work as a block of comma-separated pieces in a read-only text view, and
 * records where every piece sits in the document so that the piece due next can be marked with an
 * extra selection. setWork stores the work and resets progress. setProgress and setHideUntraced
 * pass in the ringer's state, and each then calls either rebuild, which refills the document and
 * the spans, or just highlight, which matches the due piece against the spans. Under Hide the
 * document holds only the pieces ended by the furthest row, and no piece is highlighted.
 */
#include "WorkPanel.h"

#include <algorithm>

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

namespace tellaby {

namespace {

// Used for both the fixed width and the size hint; words wrap within it.
constexpr int PanelWidth = 250;

} // namespace

WorkPanel::WorkPanel(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setObjectName(QStringLiteral("WorkPanel"));
    // The grid keeps the keys: the ringer traces while reading.
    setFocusPolicy(Qt::NoFocus);
    // Clicks neither select text nor move the cursor; only highlight moves it, to scroll.
    setTextInteractionFlags(Qt::NoTextInteraction);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setFixedWidth(PanelWidth);
}

QSize WorkPanel::sizeHint() const
{
    return {PanelWidth, QTextEdit::sizeHint().height()};
}

void WorkPanel::setWork(const std::vector<LeadWork>& work, const LineDivisions& divisions)
{
    m_work = work;
    m_changes = divisions.changes();
    m_firstSteps.clear();
    for (const LeadWork& lead : work) {
        // A lead index past the end of the divisions gives a first step of 0, so under Hide that
        // division is never held back.
        const auto index = static_cast<std::size_t>(lead.lead);
        m_firstSteps.push_back(
            index < divisions.divisions().size() ? divisions.divisions()[index].firstStep : 0);
    }
    // When workLines gives fewer lines than there are divisions, the work counts as told once, and
    // only the first division is shown.
    m_once = workLines(work).size() < work.size();
    m_lastCorrect = 0;
    m_furthest = 0;
    rebuild();
}

void WorkPanel::setHideUntraced(bool hide)
{
    if (hide == m_hideUntraced)
        return;
    m_hideUntraced = hide;
    rebuild();
}

void WorkPanel::setProgress(int lastCorrectRow, int furthestRow)
{
    m_lastCorrect = lastCorrectRow;
    m_furthest = furthestRow;
    // The document changes only when a piece is finished under Hide: once every few moves.
    if (m_hideUntraced && revealedCount() != m_shown)
        rebuild();
    else
        highlight();
}

std::size_t WorkPanel::shownDivisions() const
{
    // When the work is told once, only the first division is shown; with no work, none is.
    return m_once ? std::min<std::size_t>(m_work.size(), 1) : m_work.size();
}

int WorkPanel::revealedCount() const
{
    int count = 0;
    for (std::size_t l = 0; l < shownDivisions(); ++l)
        for (const WorkPiece& piece : m_work[l].pieces)
            if (piece.lastRow <= m_furthest)
                ++count;
    return count;
}

void WorkPanel::rebuild()
{
    m_spans.clear();
    // Resetting the index makes highlight apply the selection to the new document rather than
    // return early because the index looks unchanged.
    m_current = -1;
    clear();
    if (m_work.empty()) {
        setPlainText(tr("No work to show: the line has no changes."));
        return;
    }
    QTextCursor cursor(document());
    QTextBlockFormat block;
    block.setBottomMargin(4);
    QTextCharFormat label;
    label.setFontWeight(QFont::Bold);
    const QTextCharFormat plain;
    QTextCharFormat note;
    note.setFontItalic(true);
    cursor.setBlockFormat(block);
    // Without Hide, -1 lifts the limit on pieces.
    m_shown = m_hideUntraced ? revealedCount() : -1;
    int pieces = 0;
    bool firstBlock = true;
    // An example under Hide: with 3 pieces revealed and 3 already placed, a division whose first
    // step is 24 stops the loop while the furthest row is 20, but appears with only its heading
    // once that row reaches 24.
    for (std::size_t l = 0; l < shownDivisions(); ++l) {
        const LeadWork& lead = m_work[l];
        // Under Hide a division appears once it is reached.
        if (m_hideUntraced && m_firstSteps[l] > m_furthest && pieces >= m_shown)
            break;
        if (!firstBlock)
            cursor.insertBlock(block);
        firstBlock = false;
        // A principle without sixes has no heading: its line is its work.
        if (!lead.heading.empty())
            cursor.insertText(QString::fromStdString(lead.heading) + QLatin1Char(':'), label);
        cursor.setCharFormat(plain);
        std::size_t p = 0;
        for (; p < lead.pieces.size(); ++p) {
            // m_shown caps the pieces counted across all divisions, not within each one.
            if (m_shown >= 0 && pieces >= m_shown)
                break;
            if (p > 0 || !lead.heading.empty())
                cursor.insertText(p == 0 ? QStringLiteral(" ") : QStringLiteral(", "));
            // The span starts before any ellipsis, so the highlight covers the ellipsis too.
            const int start = cursor.position();
            // A piece under way from the division before.
            if (lead.pieces[p].continued)
                cursor.insertText(QStringLiteral("..."));
            cursor.insertText(QString::fromStdString(lead.pieces[p].words));
            m_spans.push_back(
                {static_cast<int>(l), static_cast<int>(p), start, cursor.position() - start});
            ++pieces;
        }
        // Who the call at its end affects, once the division's work is all shown.
        if (!lead.callNote.empty() && p == lead.pieces.size()) {
            cursor.insertText(QStringLiteral(" (%1)").arg(QString::fromStdString(lead.callNote)),
                              note);
            cursor.setCharFormat(plain);
        }
    }
    highlight();
}

void WorkPanel::highlight()
{
    // The due piece is the one that the next move enters, in the row after the last correct one.
    const WorkPiece* due = pieceDueAt(m_work, m_lastCorrect + 1, m_changes);
    int current = -1;
    if (due != nullptr && !m_hideUntraced)
        for (std::size_t i = 0; i < m_spans.size(); ++i) {
            // Pieces are matched by their address in m_work. When the work is told once, a piece
            // at the same index in any division matches the single division shown.
            const auto piece = static_cast<std::size_t>(m_spans[i].piece);
            // A hunt bell's work told once stands for every lead's.
            const bool same =
                m_once ? std::any_of(m_work.begin(), m_work.end(),
                                     [&](const LeadWork& lead) {
                                         return piece < lead.pieces.size() &&
                                                &lead.pieces[piece] == due;
                                     })
                       : &m_work[static_cast<std::size_t>(m_spans[i].lead)].pieces[piece] == due;
            if (same) {
                current = static_cast<int>(i);
                break;
            }
        }
    // An unchanged piece leaves the selection and the scroll position alone, so repeated progress
    // calls do not move the view.
    if (current == m_current)
        return;
    m_current = current;
    QList<ExtraSelection> selections;
    if (current >= 0) {
        ExtraSelection selection;
        selection.cursor = QTextCursor(document());
        selection.cursor.setPosition(m_spans[static_cast<std::size_t>(current)].start);
        selection.cursor.setPosition(m_spans[static_cast<std::size_t>(current)].start +
                                         m_spans[static_cast<std::size_t>(current)].length,
                                     QTextCursor::KeepAnchor);
        selection.format.setBackground(palette().color(QPalette::Highlight));
        selection.format.setForeground(palette().color(QPalette::HighlightedText));
        selections.append(selection);
        // Keep the piece in view as the ringer goes down the leads.
        QTextCursor at(document());
        at.setPosition(m_spans[static_cast<std::size_t>(current)].start);
        // Moving the text cursor is how the read-only panel scrolls to the piece.
        setTextCursor(at);
        ensureCursorVisible();
    }
    setExtraSelections(selections);
}

QString WorkPanel::currentWords() const
{
    // m_current is -1 whenever no span is highlighted, which is always the case under Hide.
    if (m_current < 0)
        return {};
    const Span& span = m_spans[static_cast<std::size_t>(m_current)];
    return QString::fromStdString(m_work[static_cast<std::size_t>(span.lead)]
                                      .pieces[static_cast<std::size_t>(span.piece)]
                                      .words);
}

} // namespace tellaby
