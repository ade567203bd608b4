#pragma once

#include "engine/PlainCourse.h"
#include "engine/Sixes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tellaby {

// How a method's line is divided, as ringers learn it:
// - Leads: a method with a hunt bell (treble-dominated, Grandsire, plain hunt): each bell is a
//   place bell lead by lead (its place at the lead head), except in a lead it starts in a hunt
//   bell's place, where it does the hunt bell's work and has no place bell (in a plain course
//   the hunt bells are always there; in a touch of Grandsire a call moves bells into and out
//   of the 2nd's place);
// - Sixes: a principle whose sixes are found in its notation (Stedman, Erin): sixes, quick or
//   slow, and no place bells;
// - None: any other principle (Original, Stedman on even stages): its line has neither leads
//   nor sixes, and is told whole.
enum class DivisionKind : std::uint8_t { Leads, Sixes, None };

// What divides the lines of a method, found once from its plain lead.
struct MethodShape {
    DivisionKind kind = DivisionKind::None;
    int leadLength = 0;
    std::uint32_t huntBells = 0; // bit b - 1 for bell b
    SixEnds sixes;

    bool isHuntBell(int bell) const
    {
        return bell >= 1 && bell <= 32 && (huntBells >> (bell - 1) & 1U) != 0;
    }
};

// The shape of a method from its lead (the changes of one lead) on Stage bells: Sixes when it
// has six ends, else Leads when it has a hunt bell, else None.
MethodShape methodShapeOf(const std::vector<PlaceSet>& lead, int stage);

// Leads of a line of which only the rows and lead length are known (a lead length of 0 or
// beyond the line: one lead). Of a plain course (Cyclic) the hunt bells are the bells that
// stand in the same place at every lead head; of rows that may be a touch, none is known.
MethodShape leadShapeOf(const RowBlock& rows, int leadLength, bool cyclic);

// One division of a line: a lead, a six, or the whole line. Its changes are those from
// FirstStep (the change from row FirstStep to the next) up to EndStep. A lead's first change
// starts from its lead head; a six's last change is its six end, so that a call at the k-th
// six end is told with six k, under which the grid rules it.
struct Division {
    int number = 0;        // 1-based, as told ("Lead 3", "Six 5")
    int firstStep = 0;     // its first change
    int endStep = 0;       // one past its last; may pass the line's end in a plain course (below)
    int headRow = 0;       // the row its label stands at: the lead head, the six's first row
    int placeBell = 0;     // Leads: the working bell's place at the lead head
    bool huntBell = false; // Leads: that place is a hunt bell's, so the lead is its work
    SixKind six = SixKind::Other;
    int sixEnd = -1; // Sixes: the step of the six end it ends at, its last; -1 for none
};

// What Start At and One Lead Only can offer on a line.
struct StartChoice {
    int division = 0;  // index into LineDivisions::divisions()
    std::string label; // "4ths place bell", "Six 3, slow"
};
struct StartOffer {
    std::vector<StartChoice> choices; // empty: nothing to start at, for the reason in Why
    std::string why;                  // why Start At offers nothing
    std::string unit;                 // what One Lead Only traces: "lead", "six"; empty: nothing
    std::string unitWhy;              // why it offers nothing
};

// The divisions of one bell's line (a plain course or a touch of a method), and what a
// ringer is told of them: the label in the margin, the status words, the heading of each
// division's work, and where a line can start.
//
// Leads are counted from rounds, a lead every lead length (the last cut short where a touch
// ends in mid-lead). Sixes are numbered as conductors number them: six k ends at the k-th six
// end, whose change is its last, and rounds lies in six 1. Where rounds falls inside a six
// (Stedman's at its fourth row), the rows up to the first six end are the end of six 1, and
// the rows after the line's last six end read round into six 1 again: a touch has a six 1 at
// each end, and a plain course (Cyclic) runs its six 1 on over the end, its EndStep past the
// line's end (step changes + k being step k), with no division before the first six end.
class LineDivisions {
public:
    LineDivisions() = default;
    LineDivisions(const RowBlock& rows, const MethodShape& shape, int bell, bool cyclic);

    DivisionKind kind() const { return m_kind; }
    int bell() const { return m_bell; }
    int changes() const { return m_changes; }
    // The working bell is a hunt bell in every lead: leads without place bells.
    bool huntBell() const { return m_huntBell; }
    // In row order; at least one for a line with changes.
    const std::vector<Division>& divisions() const { return m_divisions; }
    // The leads or sixes the line is counted in ("of 14"): 1 for None.
    int count() const { return m_count; }

    // The division (index) whose changes include the move from Row to Row + 1; the last for
    // a row at or past the end, -1 for a line without changes.
    int divisionFrom(int row) const;
    // The margin's label at a division's head row: "4ths" (its place bell), "quick", "slow";
    // empty for a hunt bell's lead, a six of another kind, and None.
    std::string label(const Division& division) const;
    // The heading of a division's work: "4ths place bell", "hunt bell", "Six 5, slow"
    // ("Six 5" for another kind); empty for None.
    std::string heading(const Division& division) const;
    // The status for the move from Row: "Lead 3 of 5, 4ths place bell", "Lead 1 of 5, hunt
    // bell", "Six 5 of 14, slow"; empty for None.
    std::string status(int row) const;

    // What Start At offers: each place bell once, and a touch's hunt bell's lead once, in the
    // order the bell meets them (a hunt bell in every lead: nothing), or each six from six 2
    // (six 1 holds rounds, and starting there is starting from rounds); nothing for
    // None. One Lead Only traces one lead or one six.
    StartOffer startOffer() const;
    // The rows to trace from a division (an index; out of range: the first): its first step's
    // row, to the end of the line or, with One, the end of the division.
    struct Span {
        int division = 0;
        int firstRow = 0;
        int lastRow = 0;
    };
    Span span(int division, bool one) const;

private:
    DivisionKind m_kind = DivisionKind::None;
    int m_bell = 0;
    int m_changes = 0;
    int m_count = 0;
    bool m_huntBell = false;
    std::vector<Division> m_divisions;
};

} // namespace tellaby
