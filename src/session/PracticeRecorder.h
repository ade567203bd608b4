#pragma once

#include <QString>

namespace tellaby {

class PracticeHistory;
struct Attempt;

// Keeps the attempts a line session hands back in the ringer's practice history, and says
// why when one could not be kept: the game goes on either way.
class PracticeRecorder {
public:
    // Null: no database, and nothing can be kept. Not owned.
    void setHistory(PracticeHistory* history) { m_history = history; }
    PracticeHistory* history() const { return m_history; }

    // False when the attempt could not be kept; error() then says why.
    bool record(const Attempt& attempt);
    // Why the last attempt could not be kept; empty when it was.
    const QString& error() const { return m_error; }
    // The words for the ringer: "Progress not saved: …".
    QString notice() const;

private:
    PracticeHistory* m_history = nullptr;
    QString m_error;
};

} // namespace tellaby
