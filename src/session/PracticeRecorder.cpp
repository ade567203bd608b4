/*
 * Hands each attempt to the practice history and keeps the last failure's message for notice().
 */
#include "session/PracticeRecorder.h"

#include "store/PracticeHistory.h"

namespace tellaby {

bool PracticeRecorder::record(const Attempt& attempt)
{
    // Stands when there is no history; otherwise its address goes to record so the history can
    // give its own reason.
    QString error = QStringLiteral("There is no database to keep your progress in.");
    if (m_history == nullptr || !m_history->record(attempt, &error)) {
        m_error = error;
        return false;
    }
    m_error.clear();
    return true;
}

QString PracticeRecorder::notice() const
{
    return QStringLiteral("Progress not saved: %1").arg(m_error);
}

} // namespace tellaby
