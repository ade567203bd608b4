/*
 * Decides, record by record, whether each library record is kept, testing in a fixed order: the
 * stage range, then that the notation builds a plain course within MaxCourseChanges, then the
 * title's length, then whether its case-folded title was kept before. Only a kept record adds its
 * title, so a refused record never shuts out a later one with the same title.
 */
#include "LibraryRecordCheck.h"

#include "store/MethodDatabase.h"

namespace tellaby {

LibraryRecordCheck::LibraryRecordCheck()
{
    // Room for 32,768 titles, more than the library's methods.
    m_titles.reserve(32 * 1024);
}

LibraryRecordCheck::Verdict LibraryRecordCheck::check(const LibraryRecord& record,
                                                      CourseSummary& summary)
{
    if (record.stage < MinStage || record.stage > MaxStage)
        return Verdict::Stage;
    // Converted to UTF-8 for summarisePlainCourse; an empty notation is refused without building.
    m_notation = record.notation.toStdString();
    if (m_notation.empty() || !summarisePlainCourse(m_notation, record.stage, summary, m_why,
                                                    MaxCourseChanges, &m_workspace))
        return Verdict::Notation;
    // Titles are checked after notation, so a record with both faults counts as Notation.
    if (record.title.isEmpty() || record.title.size() > MethodDatabase::MaxTitleLength)
        return Verdict::Title;
    // Folds case more widely than SQLite's NOCASE, so the title index never sees two alike.
    QString folded = record.title.toCaseFolded();
    if (m_titles.contains(folded))
        return Verdict::Duplicate;
    m_titles.insert(std::move(folded));
    return Verdict::Kept;
}

} // namespace tellaby
