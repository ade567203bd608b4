#pragma once

#include "engine/PlainCourse.h"
#include "store/LibraryRecord.h"

#include <QSet>
#include <QString>

#include <string>

namespace tellaby {

// Which records of the Council's library are kept, and why the others are left out: the
// import and the companion's --library apply the same rules. It remembers the titles it
// has kept, so that a title that came before (case-insensitively) is left out.
class LibraryRecordCheck {
public:
    enum class Verdict { Kept, Stage, Notation, Title, Duplicate };

    LibraryRecordCheck();

    // Summary gets the plain course's figures of a record that is kept; the rows are never
    // made.
    Verdict check(const LibraryRecord& record, CourseSummary& summary);

private:
    QSet<QString> m_titles; // case-folded
    std::string m_notation;
    std::string m_why;
    BuildWorkspace m_workspace; // one lead's scratch, reused by every record
};

} // namespace tellaby
