#pragma once

#include "store/StoredMethod.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tellaby {

class MethodDatabase;

// One mistake of a line: the row it was made in (0 = rounds) and the place bell of the
// lead it was in (0 when not known).
struct MistakeMark {
    int row = 0;
    int placeBell = 0;

    friend bool operator==(const MistakeMark&, const MistakeMark&) = default;
};

// One line the ringer finished or abandoned.
struct Attempt {
    qint64 id = 0;    // set when read back; larger for a later attempt
    MethodRef method; // methods-file methods by title, like the calls
    int stage = 0;
    int bell = 0;           // the working bell, 1-based (a handbell pair's lower bell)
    int secondBell = 0;     // a handbell pair's higher bell; 0 for one bell
    QString touch;          // the calling; empty for a plain course
    int startPlaceBell = 0; // place bell of the lead the line was started from
    bool oneLead = false;
    int changes = 0; // changes traced
    int mistakes = 0;
    std::vector<MistakeMark> mistakeMarks; // in the order they were made
    qint64 milliseconds = 0;               // time taken
    QDateTime when;                        // finished or abandoned, UTC
    bool finished = false;                 // rung to the end of the line; false: abandoned
    QString striking; // a line rung in Ring: StrikingRecord's text; empty otherwise

    // The mistakes a rate counts: one a row at most (the rows marked, when marked), and
    // never more than the changes.
    int mistakeRows() const;
    // mistakeRows * 100 / changes, with at least one change: never above 100.
    double mistakesPer100() const;
};

// One method's practice: the number of attempts, the best and the latest.
struct MethodProgress {
    MethodRef method;
    int stage = 0;
    int attempts = 0;
    int finished = 0; // of the attempts, those rung to the end of the line
    // The lowest mistakes per 100 changes among the finished attempts with at least one
    // change traced; of equal ones the longer, then the later. A line abandoned after a few
    // changes, however clean, is never best. id 0 when no attempt was finished.
    Attempt best;
    Attempt latest;
};

// What to practise next: the method and place bell with the most mistakes in recent
// attempts, and the bell to ring.
struct PractiseNext {
    MethodRef method;
    int stage = 0;
    int bell = 0;      // the working bell of the latest of those attempts with a mistake there
    int placeBell = 0; // 0: mistakes whose place bell was not known
    int mistakes = 0;  // in the recent attempts, at that place bell

    friend bool operator==(const PractiseNext&, const PractiseNext&) = default;
};

// The ringer's practice history, in the methods database (format 3, and from format 4 each
// attempt's striking in Ring): one row per line
// finished or abandoned, with its mistakes. Each record is one small transaction, so a
// killed program loses at most the line it was tracing. Works over the database's own
// connection; a database that is not open, or a file of an earlier format opened
// read-only, has an empty history and records nothing.
class PracticeHistory {
public:
    static constexpr int DefaultRecentAttempts = 20;

    explicit PracticeHistory(MethodDatabase& database);

    // Whether attempts can be read and recorded at all.
    bool isAvailable() const;

    // Adds the attempt (its id is ignored). An invalid time means now. Fails with a
    // message in Error for a database that is not open, read-only, locked by another
    // program (after the connection's busy timeout, about a second) or damaged, and for
    // an attempt without a title or with a stage or bell out of range.
    bool record(const Attempt& attempt, QString* error);

    // Every method practised, the latest practised first.
    std::vector<MethodProgress> progress() const;
    // The method's attempts, oldest first, with their mistakes: for the chart.
    std::vector<Attempt> attempts(const MethodRef& method) const;
    // Over the last recentAttempts attempts of any method: the mistakes grouped by method
    // and place bell, the group with the most; of equal groups the one with the later
    // mistake. Library and own methods no longer in the database are passed over. None
    // when those attempts hold no mistake.
    std::optional<PractiseNext> practiseNext(int recentAttempts = DefaultRecentAttempts) const;

    // Writes every attempt, oldest first, as CSV (RFC 4180: a header row, commas, fields
    // quoted where they hold a comma, a quote or a line break, CRLF line ends; UTF-8). The
    // file is replaced only when the whole text is written.
    bool exportCsv(const QString& path, QString* error) const;
    // Removes every attempt, in one transaction.
    bool clear(QString* error);

private:
    // Why the history cannot be written, for a message.
    QString unavailableReason() const;
    // Every attempt, or the method's; oldest first. When a query fails, Error (if given)
    // gets the reason and the list may lack some or all of them.
    std::vector<Attempt> readAttempts(const MethodRef* method, bool withMarks,
                                      QString* error = nullptr) const;

    MethodDatabase& m_database;
};

} // namespace tellaby
