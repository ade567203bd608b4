// The main window's side of touches: the Touch dialog, building the touch of the method
// being traced, and the marks of its calls on the grid. The rules are the engine's
// (engine/Calls, engine/Touch); this file wires and paints.
#include "MainWindow.h"

#include "engine/Calls.h"
#include "engine/Touch.h"
#include "library/MethodsFile.h"
#include "store/MethodDatabase.h"
#include "ui/Dialogs.h"
#include "ui/DrawGrid.h"
#include "ui/TouchDialog.h"

#include <QAction>
#include <QLocale>
#include <QPainter>

namespace tellaby {

namespace {

const QColor BobColour(0, 90, 230);
const QColor SingleColour(0, 140, 0);

} // namespace

// Fills the lead, stage and error outputs and returns whether a lead could be expanded. A stored
// line takes precedence over a built library method; the library method's notation is first put
// into standard form by standardNotation, whose empty result is taken as unringable.
bool MainWindow::lineLead(std::vector<PlaceSet>& lead, int& stage, QString& error) const
{
    std::string notation;
    if (m_storedLine) {
        notation = m_storedLine->notation.toStdString();
        stage = m_storedLine->stage;
    } else if (m_builtMethod >= 0) {
        const Method& m = m_methods[static_cast<std::size_t>(m_methodIndex)];
        notation = standardNotation(m.notation, m.bells);
        stage = m.bells;
        if (notation.empty()) {
            error = QStringLiteral("The method's notation cannot be rung as a touch.");
            return false;
        }
    } else {
        error = QStringLiteral("There is no method to ring a touch of.");
        return false;
    }
    std::string why;
    // Expands the notation into one place set per change of a single lead; the engine's reason for
    // a refusal is passed back as the error.
    if (!expandPlaceNotation(notation, stage, lead, why)) {
        error = QString::fromStdString(why);
        return false;
    }
    return true;
}

bool MainWindow::lineCalls(const std::vector<PlaceSet>& lead, int stage, const QString& bob,
                           const QString& single, MethodCalls& calls, QString& error) const
{
    // The method's default calls are the starting point: a blank or all-space text keeps the
    // default, and a typed one replaces it once it parses. A bob that fails to parse returns at
    // once, so the single is not parsed and the error is the bob's.
    calls = defaultCalls(lead, stage);
    const int leadLength = static_cast<int>(lead.size());
    for (const auto& [kind, text] :
         {std::pair{CallKind::Bob, bob}, std::pair{CallKind::Single, single}}) {
        if (text.trimmed().isEmpty())
            continue;
        Call call;
        std::string why;
        if (!parseCall(text.trimmed().toStdString(), kind, stage, leadLength, call, why)) {
            error = QString::fromStdString(why);
            return false;
        }
        (kind == CallKind::Bob ? calls.bob : calls.single) = std::move(call);
    }
    return true;
}

void MainWindow::touchClicked()
{
    // Without a traced line there is no lead to build from, so the button does nothing.
    if (!m_trace.hasLine())
        return;
    std::vector<PlaceSet> lead;
    int stage = 0;
    QString error;
    if (!lineLead(lead, stage, error)) {
        showMessage(error);
        return;
    }
    const MethodRef ref = lineMethod();
    // Without a database the stored call texts stay empty, and so do the recent callings.
    const MethodCallTexts stored = m_database ? m_database->calls(ref) : MethodCallTexts{};
    const MethodCalls defaults = defaultCalls(lead, stage);

    // Only one Touch dialog exists at a time; the accepted handler below reads the dialog through
    // m_touchDialog, so it must be the one just opened.
    delete m_touchDialog;
    m_touchDialog = new TouchDialog(ref.title, this);
    m_touchDialog->setCalls(
        stored.bob, stored.single,
        defaults.bob ? QString::fromStdString(changesText(defaults.bob->changes, stage))
                     : QString(),
        defaults.single ? QString::fromStdString(changesText(defaults.single->changes, stage))
                        : QString());
    std::vector<QString> recent =
        m_database ? m_database->recentTouches(ref) : std::vector<QString>{};
    // The touch being rung heads the recent list, unless it is already first, so it is never
    // listed twice in a row at the top.
    if (m_touchActive && (recent.empty() || recent.front() != m_touchCalling))
        recent.insert(recent.begin(), m_touchCalling);
    m_touchDialog->setRecentCallings(recent);
    // The check captures lead and stage by value, as they were when the dialog opened. It builds
    // into m_scratchTouch, leaving m_touch untouched, and leaves the verdict unringable unless the
    // build succeeds.
    m_touchDialog->setCheck(
        [this, lead, stage](const QString& calling, const QString& bob, const QString& single) {
            TouchDialog::Verdict v;
            if (calling.isEmpty()) {
                v.text = QStringLiteral("Type a calling.");
                return v;
            }
            MethodCalls calls;
            QString why;
            std::string error;
            if (!lineCalls(lead, stage, bob, single, calls, why)) {
                v.text = why;
                return v;
            }
            if (!buildTouch(lead, stage, calls, calling.toStdString(), m_scratchTouch, error)) {
                v.text = QString::fromStdString(error);
                return v;
            }
            const QLocale locale;
            // With grouping digits in the locale, a touch of 5040 changes in 3 parts reads "5,040
            // changes, 3 parts"; a single part is written as "1 part".
            v.text = QStringLiteral("%1 changes, %2")
                         .arg(locale.toString(m_scratchTouch.changes()),
                              m_scratchTouch.parts == 1
                                  ? QStringLiteral("1 part")
                                  : QStringLiteral("%1 parts").arg(m_scratchTouch.parts));
            v.ringable = true;
            return v;
        });
    connect(m_touchDialog, &QDialog::accepted, this, [this, ref] {
        // Choosing the plain course discards the touch and saves neither the calls nor the
        // calling.
        if (m_touchDialog->plainCourseChosen()) {
            newLine();
            return;
        }
        // The calls are the method's from now on; the touch heads its recent ones.
        if (m_database) {
            QString ignored;
            // A failure to save the calls is ignored; the touch is still noted and rung.
            m_database->setCalls(ref, {m_touchDialog->bob(), m_touchDialog->single()}, &ignored);
            m_database->noteTouch(ref, m_touchDialog->calling());
        }
        QString error;
        // The calls and calling are already saved by this point, even if the touch then fails to
        // ring.
        if (!ringTouch(m_touchDialog->calling(), m_touchDialog->bob(), m_touchDialog->single(),
                       error))
            showMessage(error);
        grid->setFocus();
    });
    m_touchDialog->open();
}

bool MainWindow::ringTouch(const QString& calling, const QString& bob, const QString& single,
                           QString& error)
{
    std::vector<PlaceSet> lead;
    int stage = 0;
    MethodCalls calls;
    if (!lineLead(lead, stage, error) || !lineCalls(lead, stage, bob, single, calls, error))
        return false;
    // Built aside, so that a touch refused leaves the one being rung as it was.
    std::string why;
    if (!buildTouch(lead, stage, calls, calling.toStdString(), m_scratchTouch, why)) {
        error = QString::fromStdString(why);
        return false;
    }
    // After the swap the old touch becomes the scratch, so the next check or ring reuses its
    // storage.
    std::swap(m_touch, m_scratchTouch);
    // There is one row per change plus the opening row, each of stage cells: 5040 changes on 8
    // bells give 5041 × 8 = 40328 cells. Only that many entries are copied from the touch's rows
    // and pieces.
    const std::size_t cells =
        static_cast<std::size_t>(m_touch.changes() + 1) * static_cast<std::size_t>(stage);
    m_rows.stage = stage;
    m_rows.changes = m_touch.changes();
    m_rows.bells.assign(m_touch.rows.bells.begin(),
                        m_touch.rows.bells.begin() + static_cast<std::ptrdiff_t>(cells));
    m_pieces.assign(m_touch.pieces.begin(),
                    m_touch.pieces.begin() + static_cast<std::ptrdiff_t>(cells));
    // Lead-end lines where the plain course has them: the methods file says where for its
    // methods (calls keep a lead's length); stored methods end a lead every lead.
    if (m_storedLine || m_builtMethod < 0) {
        m_leadEndOffset = -1;
        m_leadLength = m_touch.leadLength;
    } else {
        const Method& m = m_methods[static_cast<std::size_t>(m_methodIndex)];
        m_leadEndOffset = m.leadEndOffset;
        m_leadLength = m.leadLength;
    }
    // One entry per row, that is changes + 1; in both tables 0 means no call, 1 a bob and 2 a
    // single.
    m_callAtRow.assign(cells / static_cast<std::size_t>(stage), 0);
    m_calledAtRow.assign(m_callAtRow.size(), 0);
    for (const CallMark& mark : m_touch.calls) {
        const auto code = static_cast<std::uint8_t>(mark.kind == CallKind::Single ? 2 : 1);
        // The effect row is where the lead-end line is drawn, and the called row is where the
        // words are shown. A later mark on the same row overwrites an earlier one.
        m_callAtRow[static_cast<std::size_t>(mark.effectRow)] = code;
        m_calledAtRow[static_cast<std::size_t>(mark.calledRow)] = code;
    }
    m_touchActive = true;
    m_touchCalling = calling;
    setWindowTitle(QStringLiteral("Tellaby"));
    resetLine();
    return true;
}

void MainWindow::clearTouch()
{
    // Only the marks are dropped; m_touch, m_rows and the lead-end settings stay as ringTouch left
    // them.
    m_touchActive = false;
    m_touchCalling.clear();
    m_callAtRow.clear();
    m_calledAtRow.clear();
}

void MainWindow::drawTouchMarks(int col, int row, const QRect& rect, QPainter& painter) const
{
    // Rows outside the mark tables, and any row while no touch is active, paint nothing.
    if (!m_touchActive || row < 0 || static_cast<std::size_t>(row) >= m_callAtRow.size())
        return;
    const std::uint8_t effect = m_callAtRow[static_cast<std::size_t>(row)];
    if (effect != 0) {
        // Where the call takes effect: the lead end, in the call's colour, solid for a bob
        // and dashed for a single.
        const QColor colour = effect == 2 ? SingleColour : BobColour;
        // Within the cell and its grid line: the row below paints nothing of it.
        const QRect line(rect.left(), rect.top() + rect.height() - 3, rect.width() + 1, 4);
        if (effect == 1) {
            painter.fillRect(line, colour);
        } else {
            // Dashes of 5 pixels every 8 pixels, with the last one cut at the line's right end.
            // For a line from 0 to 20 the dashes are 0–4, 8–12 and 16–19.
            for (int x = line.left(); x < line.right(); x += 8)
                painter.fillRect(QRect(x, line.top(), std::min(5, line.right() - x), 4), colour);
        }
    }
    // The conductor's words, right-aligned across the row: each cell paints its own slice,
    // so a cell repainted alone shows the same.
    QString words;
    QColor colour;
    if (const std::uint8_t called = m_calledAtRow[static_cast<std::size_t>(row)]; called != 0) {
        words = called == 2 ? QStringLiteral("Single!") : QStringLiteral("Bob!");
        colour = called == 2 ? SingleColour : BobColour;
    } else if (row == m_trace.changes()) {
        words = QStringLiteral("That's all");
        colour = QColor(90, 90, 90);
    }
    if (words.isEmpty())
        return;
    constexpr int Pitch = DrawGrid::DefaultColWidth + DrawGrid::GridLineWidth;
    // Every column is taken to be Pitch wide, so the row's left edge is col pitches to the left of
    // this cell.
    const int rowLeft = rect.left() - col * Pitch;
    const QRect rowRect(rowLeft, rect.top(), m_trace.bells() * Pitch - 3, rect.height());
    painter.save();
    // Each cell clips the whole row's text to its own rectangle, so only its own slice appears.
    painter.setClipRect(rect);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rowRect, Qt::AlignRight | Qt::AlignVCenter, words);
    painter.restore();
}

} // namespace tellaby
