#include "ui/TouchCommand.h"

#include "session/LineSession.h"
#include "store/MethodDatabase.h"
#include "ui/Dialogs.h"
#include "ui/TouchDialog.h"

namespace tellaby {

TouchCommand::TouchCommand(LineSession& session, QWidget* window, QWidget* grid)
    : QObject(window), m_session(session), m_window(window), m_grid(grid)
{
}

TouchCommand::~TouchCommand()
{
    delete m_dialog;
}

void TouchCommand::open()
{
    if (!m_session.hasLine())
        return;
    MethodCallTexts defaults;
    LineProblem problem;
    if (!m_session.defaultCallTexts(defaults, &problem)) {
        showMessage(problem.message);
        return;
    }
    const MethodRef& ref = m_session.source().method;
    const MethodCallTexts& own = m_session.source().ownCalls;

    delete m_dialog;
    m_dialog = new TouchDialog(ref.title, m_window);
    m_dialog->setCalls(own.bob, own.single, defaults.bob, defaults.single);
    std::vector<QString> recent =
        m_database != nullptr ? m_database->recentTouches(ref) : std::vector<QString>{};
    const QString& calling = m_session.calling();
    if (m_session.isTouch() && (recent.empty() || recent.front() != calling))
        recent.insert(recent.begin(), calling);
    m_dialog->setRecentCallings(recent);
    m_dialog->setCheck([this](const QString& calling, const QString& bob, const QString& single) {
        const TouchVerdict verdict = m_session.checkTouch(calling, {bob, single});
        return TouchDialog::Verdict{verdict.text, verdict.ringable};
    });
    connect(m_dialog, &QDialog::accepted, this, &TouchCommand::accepted);
    m_dialog->open();
}

void TouchCommand::accepted()
{
    if (m_dialog->plainCourseChosen()) {
        emit plainCourseChosen();
        return;
    }
    // The calls are the method's from now on; the touch heads its recent ones.
    const MethodRef ref = m_session.source().method;
    const MethodCallTexts calls{m_dialog->bob(), m_dialog->single()};
    if (m_database != nullptr) {
        QString ignored;
        m_database->setCalls(ref, calls, &ignored);
        m_database->noteTouch(ref, m_dialog->calling());
    }
    m_session.setOwnCalls(calls);
    LineProblem problem;
    if (m_session.ringTouch(m_dialog->calling(), {}, &problem))
        emit touchRung();
    else
        showMessage(problem.message);
    m_grid->setFocus();
}

} // namespace tellaby
