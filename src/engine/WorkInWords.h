#pragma once

#include "engine/Divisions.h"
#include "engine/PlainCourse.h"

#include <string>
#include <vector>

namespace tellaby {

struct Touch;

// One piece of a bell's work as ringers name it: "lead", "dodge 3-4 down", "hunt up",
// "fishtails", "goes in quick", "run out at the bob". FirstRow to LastRow are the blows it
// spans, from the one before its first step to the one after its last (a point at row r spans
// r - 1 to r + 1). In a plain course a piece that runs on past the last row into the first
// lead keeps counting: LastRow may exceed the course's changes, and row changes + k is then
// row k (the last six of a principle may start past the end too). A line of one division
// read round starts with the piece under way at rounds, counted from before row 0: its
// FirstRow is then negative.
struct WorkPiece {
    int firstRow = 0;
    int lastRow = 0;
    std::string words;
    // A division in which no piece starts is told the piece under way there, which started
    // in an earlier one: its line reads "...lie behind".
    bool continued = false;
};

// One division's work (a lead, a six, or the whole line of a principle without sixes): the
// pieces whose first step lies in it, in order.
struct LeadWork {
    int lead = 0;          // 0-based: the division's index
    int placeBell = 0;     // leads: the bell's place (1-based) in the lead's lead head
    bool huntBell = false; // leads: the bell starts it in a hunt bell's place, and does its work
    std::string heading;   // "2nds place bell", "hunt bell", "Six 5, slow"; empty for none
    std::vector<WorkPiece> pieces;
    // In a touch, who the call at the division's end affects (callAffects): "Bob: 2 runs in,
    // 3 runs out, 5 makes the bob"; empty without a call. Not part of line().
    std::string callNote;

    // "2nds place bell: lead, hunt up, lie behind, hunt down, dodge 3-4 down"; the words
    // alone without a heading.
    std::string line() const;
};

// The work of the divisions' bell in Rows, division by division, in words: places, dodges
// (while the bell travels through: an odd number of alternating steps), points and fishtails
// (three or more points in a row between the same two places: the swing that returns where it
// came from), hunting of two steps or more (a lone step between two pieces is not named);
// each blow in one piece. A principle's bell "goes in quick" or "slow" at the six end where
// it enters the front three, after the six it enters, and "comes out quick" or "slow" after
// the six it leaves. In a touch (Touch, given), a call that moves the bell otherwise than
// the plain lead end would is named in its place: "run in at the bob", "run out at the
// single", "make the bob".
//
// Cyclic for a plain course, whose last row is its first again: the work at its end runs on
// into its first division. A touch is not cyclic, but it starts from rounds and comes into
// rounds as the plain course does: it is read with the plain course's rows before and after
// it (Touch::plainLead), so its first division tells what the plain course's does and its
// last the work going on into rounds; its pieces' rows stop where its rows do. A division in which
// no piece starts is told the one under way (continued). Empty for a bell outside the stage or a
// block without changes.
std::vector<LeadWork> workInWords(const RowBlock& rows, const LineDivisions& divisions, bool cyclic,
                                  const Touch* touch = nullptr);

// The same by leads every LeadLength changes, for rows whose method is not known: the hunt
// bells of a plain course (Cyclic) are those in the same place at every lead head; of a touch
// none is known.
std::vector<LeadWork> workInWords(const RowBlock& rows, int leadLength, int bell, bool cyclic);

// The lines a ringer reads: one a division, except for a hunt bell whose every lead reads the
// same, which is told once.
std::vector<std::string> workLines(const std::vector<LeadWork>& work);

// Bell's place bell in lead Lead (0-based): its place in that lead's lead head; 0 past the end.
int placeBellOf(const RowBlock& rows, int leadLength, int bell, int lead);

// The piece due on the move into Row (the blow at Row, 1..changes): the one whose steps
// include the step from Row - 1 to Row; null on an unnamed lone hunting step. Changes is the
// block's changes, for the pieces of a plain course that run on past its end.
const WorkPiece* pieceDueAt(const std::vector<LeadWork>& work, int row, int changes);

} // namespace tellaby
