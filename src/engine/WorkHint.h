#pragma once

#include "engine/PlainCourse.h"
#include "engine/WorkInWords.h"

#include <string>
#include <vector>

namespace tellaby {

// What the working bell does on the move into Row, told to a ringer who has just gone
// wrong there: "Here you make 4ths", "Here you lie behind", "Dodge 3-4 down", "Hunt up".
// A lone step, which the work in words does not name, is told by where it goes: "Here
// you go up to 3rds". Work is workInWords of the same rows and bell; empty for a row
// outside 1..changes.
std::string workDueAt(const std::vector<LeadWork>& work, const RowBlock& rows, int bell, int row);

// The words of one piece as a ringer is told them: places and calls as "Here you …" ("Here
// you run out at the bob"), going in and coming out as "Here you go in quick", the rest
// capitalised.
std::string hintForPiece(const std::string& words);

} // namespace tellaby
