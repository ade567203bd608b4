#pragma once

#include "engine/Touch.h"

#include <string>
#include <vector>

namespace tellaby {

// What a conductor writes down of a touch.
//
// A calling by positions is told course by course: a course ends at the first lead head
// where the observation bell (the stage's heaviest) is home again, or where the touch comes
// round; its course end is the row there. A course starts with its coursing order: the
// working bells in the order they follow one another through the plain course's lead heads,
// from the observation bell ("8753246" at rounds on Plain Bob Major).
//
// A calling lead by lead (or six end by six end) is told call by call: the lead head the
// call makes (the row after its last change).

// One call: where it falls and what it does.
struct CallNote {
    CallKind kind = CallKind::Bob;
    char position = 0;    // its position's letter, for a calling by positions
    int division = 0;     // the lead, or six (numbered as conductors do), it ends: 1-based
    int row = 0;          // the row after its last change: the lead head it makes
    std::string rowText;  // that row in symbols
    std::string affected; // callAffects: "Bob: 2 runs in, 3 runs out, 5 makes the bob"
};

struct CourseNote {
    std::string coursingOrder; // at the course's start
    std::vector<CallNote> calls;
    int endRow = 0;
    std::string courseEnd; // the row it ends at, in symbols
};

// The calls of a touch, in order.
std::vector<CallNote> callNotes(const Touch& touch);

// The courses of a touch called by positions (any other: empty): every lead head where the
// observation bell is home ends one, and so does the touch's last row.
std::vector<CourseNote> courseNotes(const Touch& touch);

// The coursing order of Row (a lead head of the touch) by the plain lead's lead head,
// from the observation bell; hunt bells are not in it. Empty without a plain lead.
std::string coursingOrder(const Touch& touch, int row);

// The conductor's view as lines of text: course by course for a calling by positions
// ("Course 1, coursing order 8753246:", "  W  lead 1  12357486  Bob: …", "  course end
// 16423578"), else call by call ("Lead 2  13527486  Bob: …", "Six 3  …").
std::vector<std::string> conductorsLines(const Touch& touch);

// The rows the companion's --course-ends prints: the course ends of a calling by positions,
// else the lead heads the calls make.
std::vector<std::string> courseEndRows(const Touch& touch);

} // namespace tellaby
