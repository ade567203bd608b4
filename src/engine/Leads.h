#pragma once

#include "engine/WorkInWords.h"

#include <vector>

namespace tellaby {

// The leads of a line whose lead heads fall every LeadLength rows from rounds (row 0). A
// lead length that does not fit the line (0, negative, longer than the line) makes the
// whole line one lead.
class LineLeads {
public:
    LineLeads() = default;
    LineLeads(int changes, int leadLength);

    int changes() const { return m_changes; }
    // 0 when the line is one lead.
    int leadLength() const { return m_leadLength; }
    // At least 1.
    int count() const;
    // The lead (0-based) whose changes include the move into Row: the move into a lead
    // head is the last change of the lead before it. Row 0 is in the first lead.
    int leadOfMove(int row) const;
    // The lead head of Lead: its first row.
    int headRow(int lead) const;

private:
    int m_changes = 0;
    int m_leadLength = 0;
};

// The rows to trace when the ringer starts at a place bell.
struct StartSpan {
    int lead = 0;     // the lead started at
    int firstRow = 0; // its lead head
    int lastRow = 0;  // the next lead head with OneLead, else the end of the line
};

// From the first lead at which the bell is StartPlaceBell (0, or a place bell the bell
// never is: from the start); OneLead stops at the next lead head.
StartSpan startSpan(const std::vector<LeadWork>& work, const LineLeads& leads, int startPlaceBell,
                    bool oneLead);

// The work is a hunt bell's in every lead (LeadWork::huntBell), or the bell is the same place
// bell in every lead of two or more: a hunt bell, which has no place bells to learn.
// LineDivisions (engine/Divisions.h) knows it exactly, and has the rest of what a line's leads
// or sixes offer.
bool isHuntBell(const std::vector<LeadWork>& work);

} // namespace tellaby
