/*
 * Turns a touch's calls and rows into what a conductor writes. callNotes places each call in its
 * lead or six, with the row it makes and callAffects' text. courseNotes groups those notes into
 * courses. conductorsLines and courseEndRows format either the courses or the calls, choosing by
 * whether the first call carries a position letter.
 */
#include "engine/CourseEnds.h"

#include "engine/CallAffects.h"

namespace tellaby {

namespace {

bool byPositions(const Touch& touch)
{
    // Only the first call decides; a touch with no calls is told call by call.
    return !touch.calls.empty() && touch.calls.front().position != 0;
}

std::string divisionName(const Touch& touch, int division)
{
    return (touch.sixes.any() ? "Six " : "Lead ") + std::to_string(division);
}

} // namespace

std::vector<CallNote> callNotes(const Touch& touch)
{
    std::vector<CallNote> notes;
    for (const CallMark& call : touch.calls) {
        CallNote note;
        note.kind = call.kind;
        note.position = call.position;
        // Six k ends at the k-th six end; a lead at every lead length from rounds.
        note.division = touch.sixes.any()      ? (call.lastRow - touch.sixes.first) / 6 + 1
                        : touch.leadLength > 0 ? call.lastRow / touch.leadLength + 1
                                               : 1;
        // In a 32-change lead, a call whose last change is row 31 is in lead 31 / 32 + 1 = 1 and
        // makes row 32, the next lead head.
        note.row = call.lastRow + 1;
        // Row text is filled only for a row inside the touch.
        if (note.row <= touch.rows.changes)
            note.rowText = touch.rows.rowText(note.row);
        note.affected = callAffects(touch, call);
        notes.push_back(std::move(note));
    }
    return notes;
}

std::string coursingOrder(const Touch& touch, int row)
{
    const RowBlock& lead = touch.plainLead;
    const int stage = touch.rows.stage;
    // Empty without a plain lead of the touch's stage, or for a row outside the touch.
    if (lead.changes <= 0 || lead.stage != stage || row < 0 || row > touch.rows.changes)
        return {};
    // The bell in place p at one lead head is in place q at the next, where the plain lead
    // head has bell p: the order follows those places round from the observation bell's.
    std::string order;
    int place = stage;
    for (int k = 0; k < stage; ++k) {
        order += placeSymbol(touch.rows.bellAt(row, place - 1));
        // On Plain Bob Major, with lead head 13527486, the places run 8, 7, 5, 3, 2, 4, 6 and back
        // to 8, giving 8753246 at rounds; the loop also stops after Stage bells.
        place = lead.placeOf(lead.changes, place);
        if (place == stage)
            break;
    }
    return order;
}

std::vector<CourseNote> courseNotes(const Touch& touch)
{
    std::vector<CourseNote> courses;
    if (!byPositions(touch) || touch.rows.changes <= 0)
        return courses;
    const int stage = touch.rows.stage;
    const std::vector<CallNote> calls = callNotes(touch);
    std::size_t next = 0;
    CourseNote course;
    course.coursingOrder = coursingOrder(touch, 0);
    // Moves the calls up to Row into the course, stores the course, and starts the next one with
    // the coursing order at Row.
    const auto end = [&](int row) {
        while (next < calls.size() && calls[next].row <= row)
            course.calls.push_back(calls[next++]);
        course.endRow = row;
        course.courseEnd = touch.rows.rowText(row);
        courses.push_back(std::move(course));
        course = CourseNote{};
        course.coursingOrder = coursingOrder(touch, row);
    };
    for (const int leadEnd : touch.leadEnds) {
        const int head = leadEnd + 1;
        // Lead heads at or past the last row are left to the final end below.
        if (head >= touch.rows.changes)
            break;
        // The heaviest bell in the last place ends a course.
        if (touch.rows.bellAt(head, stage - 1) == stage)
            end(head);
    }
    // The touch's last row always ends the last course, whether or not the observation bell is
    // home.
    end(touch.rows.changes);
    return courses;
}

std::vector<std::string> conductorsLines(const Touch& touch)
{
    std::vector<std::string> lines;
    const auto callLine = [&](const CallNote& call, const std::string& indent) {
        std::string line = indent;
        if (call.position != 0)
            line += std::string(1, call.position) + "  " + (touch.sixes.any() ? "six " : "lead ") +
                    std::to_string(call.division);
        else
            line += divisionName(touch, call.division);
        line += "  " + call.rowText + "  " + call.affected;
        return line;
    };
    if (byPositions(touch)) {
        int number = 0;
        for (const CourseNote& course : courseNotes(touch)) {
            lines.push_back("Course " + std::to_string(++number) + ", coursing order " +
                            course.coursingOrder + ":");
            for (const CallNote& call : course.calls)
                lines.push_back(callLine(call, "  "));
            lines.push_back("  course end " + course.courseEnd);
        }
        return lines;
    }
    for (const CallNote& call : callNotes(touch))
        lines.push_back(callLine(call, ""));
    return lines;
}

std::vector<std::string> courseEndRows(const Touch& touch)
{
    std::vector<std::string> rows;
    if (byPositions(touch)) {
        for (const CourseNote& course : courseNotes(touch))
            rows.push_back(course.courseEnd);
        return rows;
    }
    for (const CallNote& call : callNotes(touch))
        rows.push_back(call.rowText);
    return rows;
}

} // namespace tellaby
