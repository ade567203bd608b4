/*
 * Splits a bell's line into leads or sixes so it can be named and started part-way. methodShapeOf
 * decides from a method's lead, and leadShapeOf from a built course, whether the line divides by
 * sixes, by leads with place bells, or not at all. LineDivisions lays the divisions over the rows
 * once. divisionFrom, label, heading, status, startOffer and span all read that list.
 */
#include "engine/Divisions.h"

#include <algorithm>

namespace tellaby {

MethodShape methodShapeOf(const std::vector<PlaceSet>& lead, int stage)
{
    MethodShape shape;
    shape.leadLength = static_cast<int>(lead.size());
    shape.huntBells = huntBellsOf(lead, stage);
    shape.sixes = findSixEnds(lead, stage);
    // Sixes win even over a hunt bell. Leads need a hunt bell and a lead of at least one change.
    // Anything else is traced whole.
    shape.kind = shape.sixes.any()                              ? DivisionKind::Sixes
                 : shape.huntBells != 0 && shape.leadLength > 0 ? DivisionKind::Leads
                                                                : DivisionKind::None;
    return shape;
}

MethodShape leadShapeOf(const RowBlock& course, int leadLength, bool cyclic)
{
    MethodShape shape;
    const int changes = course.changes;
    shape.kind = DivisionKind::Leads;
    // A lead length outside 1..changes stands for the whole course.
    shape.leadLength = leadLength > 0 && leadLength <= changes ? leadLength : changes;
    if (shape.leadLength <= 0 || !cyclic)
        return shape;
    // Only the first 32 bells fit the hunt bell mask.
    for (int bell = 1; bell <= course.stage && bell <= 32; ++bell) {
        const int home = course.placeOf(0, bell);
        bool same = true;
        // A bell is a hunt bell when it is in its rounds place at every lead head: with a lead of
        // 32 over 224 changes, at rows 32, 64 and so on up to 224.
        for (int row = shape.leadLength; row <= changes && same; row += shape.leadLength)
            same = course.placeOf(row, bell) == home;
        if (same)
            shape.huntBells |= std::uint32_t{1} << (bell - 1);
    }
    return shape;
}

LineDivisions::LineDivisions(const RowBlock& rows, const MethodShape& shape, int bell, bool cyclic)
    : m_kind(shape.kind), m_bell(bell), m_changes(std::max(rows.changes, 0))
{
    // No rows means no divisions, so divisionFrom answers -1 and span gives a line of no rows.
    if (m_changes == 0)
        return;
    const int changes = m_changes;
    if (m_kind == DivisionKind::Leads) {
        const int length =
            shape.leadLength > 0 && shape.leadLength <= changes ? shape.leadLength : changes;
        // A hunt bell stands in its own place at every lead head of the plain course: the
        // bell in that place at a lead head does its work for the lead.
        m_huntBell = true;
        // Leads run head to head, the last cut at the course's end: 112 changes of 16-change leads
        // make 7 leads.
        for (int head = 0, number = 1; head < changes; head += length, ++number) {
            const int place = rows.placeOf(head, bell);
            m_divisions.push_back({number, head, std::min(head + length, changes), head, place,
                                   shape.isHuntBell(place), SixKind::Other});
            // The line counts as a hunt bell's only if every lead's place is a hunt bell's.
            m_huntBell = m_huntBell && m_divisions.back().huntBell;
        }
        m_count = static_cast<int>(m_divisions.size());
        return;
    }
    if (m_kind == DivisionKind::Sixes) {
        // Six k ends at the k-th six end, its change the six's last; rounds lies in six 1.
        const SixEnds& sixes = shape.sixes;
        const int first = sixes.first;
        int count = 0;
        // With the first six end at 3 and 14 changes, six ends 3 and 9 give a count of 2.
        for (int end = first; end < changes; end += 6)
            ++count;
        // A plain course of whole sixes runs its last six on over the end into six 1.
        const bool wraps = cyclic && changes % 6 == 0 && count > 0;
        // Without the wrap, six 1 runs from rounds through the first six end.
        if (!wraps)
            m_divisions.push_back({1, 0, std::min(first + 1, changes), 0, 0, false,
                                   sixes.kindBeforeFirst(), first < changes ? first : -1});
        for (int k = 2; k <= count; ++k) {
            // Six k starts after the previous six end: with the first six end at 3, six 2 holds
            // rows 4 to 9 and ends at 9.
            const int from = first + 6 * (k - 2) + 1;
            m_divisions.push_back({k, from, std::min(from + 6, changes), from, 0, false,
                                   sixes.kindAt(from - 1), from + 5 < changes ? from + 5 : -1});
        }
        // After the last six end: the rows read round into six 1 again (in a touch, the
        // rest of the six that rounds lies in).
        const int last = first + 6 * (count - 1);
        // When wrapping, this division's end step passes Changes by First + 1, so it also covers
        // rounds and the rows before the first six end, under number 1.
        if (count > 0 && (wraps || last + 1 < changes))
            m_divisions.push_back({1, last + 1, wraps ? changes + first + 1 : changes, last + 1, 0,
                                   false, sixes.kindAt(last), wraps ? first : -1});
        // At least one division is counted, even with no six end before Changes.
        m_count = std::max(count, 1);
        return;
    }
    m_kind = DivisionKind::None;
    m_divisions.push_back({1, 0, changes, 0, 0, false, SixKind::Other});
    m_count = 1;
}

int LineDivisions::divisionFrom(int row) const
{
    if (m_divisions.empty())
        return -1;
    const int step = std::clamp(row, 0, m_changes - 1);
    for (std::size_t i = 0; i < m_divisions.size(); ++i) {
        const Division& d = m_divisions[i];
        // The second test finds a wrapped division: with 84 changes and the first six end at 3, it
        // spans steps 82 to 88, so row 2, read as 86, falls in it.
        if ((step >= d.firstStep && step < d.endStep) ||
            (step + m_changes >= d.firstStep && step + m_changes < d.endStep))
            return static_cast<int>(i);
    }
    // A row matching no division falls in the last one.
    return static_cast<int>(m_divisions.size()) - 1;
}

std::string LineDivisions::label(const Division& division) const
{
    switch (m_kind) {
    case DivisionKind::Leads:
        return division.huntBell ? std::string() : placeName(division.placeBell);
    case DivisionKind::Sixes:
        return std::string(sixKindName(division.six));
    case DivisionKind::None:
        break;
    }
    return {};
}

std::string LineDivisions::heading(const Division& division) const
{
    switch (m_kind) {
    case DivisionKind::Leads:
        return division.huntBell ? std::string("hunt bell")
                                 : placeName(division.placeBell) + " place bell";
    case DivisionKind::Sixes: {
        std::string text = "Six " + std::to_string(division.number);
        if (division.six != SixKind::Other)
            text += ", " + std::string(sixKindName(division.six));
        return text;
    }
    case DivisionKind::None:
        break;
    }
    return {};
}

std::string LineDivisions::status(int row) const
{
    const int index = divisionFrom(row);
    if (index < 0 || m_kind == DivisionKind::None)
        return {};
    const Division& d = m_divisions[static_cast<std::size_t>(index)];
    const std::string of = std::to_string(d.number) + " of " + std::to_string(m_count);
    if (m_kind == DivisionKind::Sixes)
        return "Six " + of +
               (d.six == SixKind::Other ? std::string() : ", " + std::string(sixKindName(d.six)));
    return "Lead " + of + ", " + heading(d);
}

StartOffer LineDivisions::startOffer() const
{
    StartOffer offer;
    switch (m_kind) {
    case DivisionKind::Leads:
        offer.unit = "lead";
        // A hunt bell offers no choices, only the reason.
        if (m_huntBell) {
            offer.why = "A hunt bell has no place bells: its work is the same every lead.";
            break;
        }
        for (std::size_t i = 0; i < m_divisions.size(); ++i) {
            std::string label = heading(m_divisions[i]);
            // Leads with the same heading are offered once, at the first such lead.
            if (std::none_of(offer.choices.begin(), offer.choices.end(),
                             [&](const StartChoice& c) { return c.label == label; }))
                offer.choices.push_back({static_cast<int>(i), std::move(label)});
        }
        break;
    case DivisionKind::Sixes:
        offer.unit = "six";
        for (std::size_t i = 0; i < m_divisions.size(); ++i)
            // Six 1 holds rounds: starting there is starting from rounds.
            if (m_divisions[i].number > 1)
                offer.choices.push_back({static_cast<int>(i), heading(m_divisions[i])});
        break;
    case DivisionKind::None:
        offer.why = "This method has neither place bells nor sixes: its line is traced whole.";
        // There is no unit to start by either, so both reasons are the same.
        offer.unitWhy = offer.why;
        break;
    }
    return offer;
}

LineDivisions::Span LineDivisions::span(int division, bool one) const
{
    Span span;
    span.lastRow = m_changes;
    if (division < 0 || division >= static_cast<int>(m_divisions.size()))
        division = 0;
    if (m_divisions.empty())
        return span;
    const Division& d = m_divisions[static_cast<std::size_t>(division)];
    span.division = division;
    span.firstRow = d.firstStep;
    // Without One, or with no divisions to speak of, the span runs on to the line's end.
    if (one && m_kind != DivisionKind::None)
        span.lastRow = std::min(d.endStep, m_changes);
    return span;
}

} // namespace tellaby
