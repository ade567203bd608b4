#pragma once

#include "engine/PlainCourse.h"

#include <string>
#include <vector>

namespace tellaby {

// One piece of a bell's work as ringers name it: "lead", "dodge 3-4 down", "hunt up".
// FirstRow to LastRow are the blows it spans, from the one before its first step to the one
// after its last (a point at row r spans r - 1 to r + 1). In a plain course a piece that runs
// on past the last row into the first lead keeps counting: LastRow may exceed the course's
// changes, and row changes + k is then row k.
struct WorkPiece {
    int firstRow = 0;
    int lastRow = 0;
    std::string words;
};

// One lead's work: the pieces whose first step lies in the lead, in order.
struct LeadWork {
    int lead = 0;      // 0-based
    int placeBell = 0; // the bell's place (1-based) in the lead's lead head
    std::vector<WorkPiece> pieces;

    // "2nds place bell: lead, hunt up, lie behind, hunt down, dodge 3-4 down".
    std::string line() const;
};

// The work of Bell (1-based) in Rows, lead by lead, in words. Cyclic for a plain course,
// whose last row is its first again: the work at its end runs on into its first lead. A
// touch is not cyclic: its first and last pieces stop where the rows do. Hunting is named
// only for two steps or more; a lone step between two pieces is not named. Empty for a
// bell outside the stage or a block without changes.
std::vector<LeadWork> workInWords(const RowBlock& rows, int leadLength, int bell, bool cyclic);

// Bell's place bell in lead Lead (0-based): its place in that lead's lead head; 0 past the end.
int placeBellOf(const RowBlock& rows, int leadLength, int bell, int lead);

// The piece due on the move into Row (the blow at Row, 1..changes): the one whose steps
// include the step from Row - 1 to Row; null on an unnamed lone hunting step. Changes is the
// block's changes, for the pieces of a plain course that run on past its end.
const WorkPiece* pieceDueAt(const std::vector<LeadWork>& work, int row, int changes);

} // namespace tellaby
