/*
 * Counts a line's leads from rounds, maps rows to leads and lead heads, picks the rows to trace
 * from a place bell, and judges whether a bell's work is a hunt bell's.
 */
#include "engine/Leads.h"

#include <algorithm>

namespace tellaby {

LineLeads::LineLeads(int changes, int leadLength)
    : m_changes(std::max(changes, 0)),
      m_leadLength(leadLength > 0 && leadLength <= changes ? leadLength : 0)
{
}

int LineLeads::count() const
{
    if (m_leadLength <= 0)
        return 1;
    // Ceiling division with the last lead cut short: 100 changes in leads of 32 make 4 leads.
    return (m_changes + m_leadLength - 1) / m_leadLength;
}

int LineLeads::leadOfMove(int row) const
{
    if (m_leadLength <= 0)
        return 0;
    // With leads of 32, the move into row 32 is lead 0's last; row 0 gives (-1)/32, which
    // truncates to 0.
    return std::clamp((row - 1) / m_leadLength, 0, count() - 1);
}

int LineLeads::headRow(int lead) const
{
    return std::clamp(lead, 0, count() - 1) * m_leadLength;
}

StartSpan startSpan(const std::vector<LeadWork>& work, const LineLeads& leads, int startPlaceBell,
                    bool oneLead)
{
    StartSpan span;
    if (startPlaceBell > 0)
        for (const LeadWork& lead : work)
            if (lead.placeBell == startPlaceBell) {
                // Clamped so that a lead number past the line still gives a lead head on it.
                span.lead = std::min(lead.lead, leads.count() - 1);
                break;
            }
    span.firstRow = leads.headRow(span.lead);
    span.lastRow = oneLead && leads.leadLength() > 0
                       ? std::min(span.firstRow + leads.leadLength(), leads.changes())
                       : leads.changes();
    return span;
}

bool isHuntBell(const std::vector<LeadWork>& work)
{
    if (!work.empty() &&
        std::all_of(work.begin(), work.end(), [](const LeadWork& lead) { return lead.huntBell; }))
        return true;
    return work.size() > 1 && std::all_of(work.begin(), work.end(), [&](const LeadWork& lead) {
               return lead.placeBell == work.front().placeBell;
           });
}

} // namespace tellaby
