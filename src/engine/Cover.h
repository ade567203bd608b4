#pragma once

#include "engine/PlainCourse.h"

namespace tellaby {

// Odd stages are rung with a cover: Doubles on six bells, Triples on eight, Caters on ten,
// Cinques on twelve (and on to Septuples on sixteen), the extra bell, the tenor, striking
// last in every row. The ring then has one bell more than the method, and its tenor is the
// key note; the speed counts every bell heard, the cover's too.

// Whether Stage is rung with a cover.
bool takesCover(int stage);
// The bells heard when Stage is rung, with a cover when Cover is asked for and it takes one.
int bellsHeard(int stage, bool cover);
// Rows as rung with a cover: bell Stage + 1 last in every row. Rows whose stage takes no
// cover are returned as they are. Allocates the rows once.
RowBlock withCover(const RowBlock& rows);

} // namespace tellaby
