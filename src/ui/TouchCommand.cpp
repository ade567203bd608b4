/*
 * Runs the touch dialog for the session's line: open builds a fresh TouchDialog with the method's
 * own and default calls, help for writing a calling, the recent callings and a check the session
 * judges, and accepted then rings the chosen touch or reports that the plain course was chosen.
 * The dialog is owned here and replaced on each open. m_database, when set, gives the recent
 * touches and keeps the calls.
 */
#include "ui/TouchCommand.h"

#include "session/LineSession.h"
#include "session/LineSources.h"
#include "store/MethodDatabase.h"
#include "ui/Dialogs.h"
#include "ui/TouchDialog.h"
#include "ui/TouchSuggestions.h"

#include <QLocale>

#include "engine/Calls.h"
#include "engine/Divisions.h"

namespace tellaby {

TouchCommand::TouchCommand(LineSession& session, const LineSources& sources, QWidget* window,
                           QWidget* grid)
    : QObject(window), m_session(session), m_sources(sources), m_window(window), m_grid(grid)
{
}

TouchCommand::~TouchCommand()
{
    // The dialog made by the latest open goes with the command.
    delete m_dialog;
}

void TouchCommand::open()
{
    // Without a line there is nothing to call a touch of.
    if (!m_session.hasLine())
        return;
    MethodCallTexts defaults;
    LineProblem problem;
    // When the method's default calls cannot be worked out, the ringer is told why and no dialog
    // opens.
    if (!m_session.defaultCallTexts(defaults, &problem)) {
        showMessage(problem.message);
        return;
    }
    const MethodRef& ref = m_session.source().method;
    // The ringer's own calls as kept now: the companion may have none, another game others.
    m_session.setOwnCalls(m_sources.ownCalls(ref));
    const MethodCallTexts& own = m_session.source().ownCalls;

    // A dialog left from an earlier open is deleted before the new one is made.
    delete m_dialog;
    m_dialog = new TouchDialog(ref.title, m_window);
    m_dialog->setCalls(own.bob, own.single, defaults.bob, defaults.single);
    explainCalling(*m_dialog);
    std::vector<QString> recent =
        m_database != nullptr ? m_database->recentTouches(ref) : std::vector<QString>{};
    const QString& calling = m_session.calling();
    // The touch being rung heads the list unless it heads it already, so it is not shown twice at
    // the top.
    if (m_session.isTouch() && (recent.empty() || recent.front() != calling))
        recent.insert(recent.begin(), calling);
    m_dialog->setRecentCallings(recent);
    m_dialog->setCheck([this](const QString& calling, const QString& bob, const QString& single) {
        // An empty calling is refused before the session is asked; a Verdict holds the message,
        // whether the touch can be rung, and the notes.
        if (calling.isEmpty())
            return TouchDialog::Verdict{QStringLiteral("Type a calling."), false, {}};
        const TouchVerdict verdict = m_session.checkTouch(calling, {bob, single});
        if (!verdict.ringable)
            return TouchDialog::Verdict{verdict.problem, false, {}};
        const QLocale locale;
        // Example: 5040 changes in 3 parts reads as "5,040 changes, 3 parts, " and then the truth,
        // the changes written in the default locale's way (as shown here, an English one).
        const QString parts = verdict.parts == 1 ? QStringLiteral("1 part")
                                                 : QStringLiteral("%1 parts").arg(verdict.parts);
        return TouchDialog::Verdict{
            QStringLiteral("%1 changes, %2, %3")
                .arg(locale.toString(verdict.changes), parts, verdict.truth),
            true, verdict.notes};
    });
    // Suggestions ring the calls in the dialog's fields, as a calling typed there would.
    TouchDialog* dialog = m_dialog;
    dialog->suggestions()->setMethodSource(
        [this, dialog](TouchSearchMethod& method, QString& problem) {
            // A copy of the source, carrying the calls now in the dialog's fields, so a search
            // leaves the session's calls alone.
            LineSource source = m_session.source();
            source.ownCalls = {dialog->bob(), dialog->single()};
            std::string why;
            if (touchSearchMethod(source, {}, method, why))
                return true;
            problem = QString::fromStdString(why);
            return false;
        });
    // Ringing waits for accepted; a dialog closed any other way rings nothing.
    connect(m_dialog, &QDialog::accepted, this, &TouchCommand::accepted);
    m_dialog->open();
}

void TouchCommand::explainCalling(TouchDialog& dialog) const
{
    // Calling positions are for methods with a hunt bell; a principle is called lead by
    // lead, or six end by six end.
    switch (m_session.shape().kind) {
    case DivisionKind::Leads:
        break;
    case DivisionKind::Sixes:
        // Below seven bells a method rung in sixes rings plain sixes only: the shared error text
        // is given a capital and a full stop to stand as a sentence, and the dialog is told no
        // calls can be made.
        if (m_session.source().stage < 7) {
            QString why = QString::fromUtf8(DoublesSixesError.data(),
                                            static_cast<qsizetype>(DoublesSixesError.size()));
            why[0] = why[0].toUpper();
            why += QLatin1Char('.');
            dialog.setCallingHelp(why + QStringLiteral(" A touch here is plain sixes only."),
                                  QStringLiteral("pppp"));
            dialog.setNoCalls(why);
            break;
        }
        dialog.setCallingHelp(
            QStringLiteral("Six end by six end, from the first six end after rounds: p plain, "
                           "- bob, s single (\"ppp-pp-s\"). Calling positions belong to methods "
                           "with a hunt bell."),
            QStringLiteral("ppp-pp-s  or  -p-p"));
        break;
    case DivisionKind::None:
        dialog.setCallingHelp(
            QStringLiteral("Lead by lead: p plain, - bob, s single (\"-p-p\"). Calling positions "
                           "belong to methods with a hunt bell."),
            QStringLiteral("-p-p  or  -pp"));
        break;
    }
}

void TouchCommand::accepted()
{
    // Choosing the plain course rings no touch and keeps no calls.
    if (m_dialog->plainCourseChosen()) {
        emit plainCourseChosen();
        return;
    }
    // The calls are the method's from now on; the touch heads its recent ones.
    const MethodRef ref = m_session.source().method;
    // The calls stored before this touch, put back after ringing when the new ones could not be
    // kept.
    const MethodCallTexts kept = m_session.source().ownCalls;
    const MethodCallTexts calls{m_dialog->bob(), m_dialog->single()};
    QString notKept;
    if (m_database != nullptr) {
        // On failure the newline makes notKept non-empty even without a reason, and parts it from
        // the words added later.
        if (!m_database->setCalls(ref, calls, &notKept))
            notKept += QStringLiteral("\n");
        m_database->noteTouch(ref, m_dialog->calling());
    } else {
        notKept = QStringLiteral("The calls could not be saved: there is no methods database.\n");
    }
    // Calls that could not be kept ring in this touch only, and the ringer is told so;
    // calls the same as those kept lose nothing.
    const bool lost = !notKept.isEmpty() && (calls.bob.trimmed() != kept.bob.trimmed() ||
                                             calls.single.trimmed() != kept.single.trimmed());
    // The new calls are set only for ringTouch; when they were not kept, the calls kept before are
    // put back at once, so later touches ring those.
    m_session.setOwnCalls(calls);
    LineProblem problem;
    const bool rung = m_session.ringTouch(m_dialog->calling(), {}, &problem);
    if (!notKept.isEmpty())
        m_session.setOwnCalls(kept);
    if (rung)
        emit touchRung();
    else
        showMessage(problem.message);
    // The warning follows the ringing, and only when the touch rang.
    if (rung && lost)
        showMessage(notKept +
                        QStringLiteral("This touch rings them; the touches after it, the next "
                                       "game and tellaby-course ring the calls kept before."),
                    MessageIcon::Error);
    // Focus goes back to the grid whether the touch rang or not.
    m_grid->setFocus();
}

} // namespace tellaby
