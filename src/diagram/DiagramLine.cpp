/*
 * Builds the DiagramLine that DiagramLayout draws: the rows, title, stage, lead length and working
 * bell, and then, optionally, the method's divisions and a touch's calls. The touch overloads each
 * place a call at the first lead end at or after its effect row. The shape overload then adds what
 * the call does to the bell, and for principles moves each call to its six end.
 */
#include "diagram/DiagramLine.h"

#include "engine/Touch.h"

#include <algorithm>

namespace tellaby {

DiagramLine diagramLineOf(const RowBlock& rows, int leadLength, int bell, const QString& title)
{
    DiagramLine line;
    line.title = title;
    line.stage = rows.stage;
    line.rows = rows;
    line.leadLength = leadLength;
    line.workingBell = bell;
    return line;
}

namespace {

// Hunt bell, six ends and no divisions, as the shape says.
void divide(DiagramLine& line, const MethodShape& shape)
{
    switch (shape.kind) {
    case DivisionKind::Leads: {
        line.huntPlaces = shape.huntBells;
        // Without a lead length, the whole line is one lead. The bell counts as a hunt bell only
        // if it stands in a hunt place at every lead head, and the loop stops at the first lead
        // head where it does not. A line with no changes is never one.
        const int length = line.leadLength > 0 ? line.leadLength : line.rows.changes;
        line.huntBell = length > 0;
        for (int head = 0; head < line.rows.changes && line.huntBell; head += length)
            line.huntBell = shape.isHuntBell(line.rows.placeOf(head, line.workingBell));
        break;
    }
    case DivisionKind::Sixes:
        // One six end every 6 rows from the shape's first, up to the row before the last.
        for (int end = shape.sixes.first; end < line.rows.changes; end += 6)
            line.sixEnds.push_back({end, shape.sixes.kindAt(end)});
        break;
    case DivisionKind::None:
        line.noDivisions = true;
        break;
    }
}

QString callWords(CallEffect effect)
{
    switch (effect) {
    case CallEffect::RunIn:
        return QStringLiteral("run in");
    case CallEffect::RunOut:
        return QStringLiteral("run out");
    case CallEffect::Make:
        return QStringLiteral("make");
    case CallEffect::None:
        break;
    }
    return {};
}

} // namespace

DiagramLine diagramLineOf(const RowBlock& rows, const MethodShape& shape, int bell,
                          const QString& title)
{
    DiagramLine line = diagramLineOf(rows, shape.leadLength, bell, title);
    divide(line, shape);
    return line;
}

DiagramLine diagramLineOf(const Touch& touch, const MethodShape& shape, int bell,
                          const QString& title, const QString& calling)
{
    DiagramLine line = diagramLineOf(touch, bell, title, calling);
    divide(line, shape);
    // line.calls was built one for one from touch.calls, so index i names the same call in both.
    for (std::size_t i = 0; i < touch.calls.size() && i < line.calls.size(); ++i) {
        line.calls[i].words = callWords(touch.effectOn(touch.calls[i], bell));
        // A principle's call is at its six end, not at a lead end.
        if (!line.sixEnds.empty())
            line.calls[i].leadEndRow = touch.calls[i].lastRow;
    }
    return line;
}

DiagramLine diagramLineOf(const Touch& touch, int bell, const QString& title,
                          const QString& calling)
{
    DiagramLine line = diagramLineOf(touch.rows, touch.leadLength, bell, title);
    // simplified() trims the calling and collapses its inner spaces to single spaces.
    line.touch = calling.simplified();
    // A call of two changes or more takes effect before the lead end: it is marked at the
    // lead end it belongs to, where ringers look for it.
    for (const CallMark& call : touch.calls) {
        const auto end =
            std::lower_bound(touch.leadEnds.begin(), touch.leadEnds.end(), call.effectRow);
        line.calls.push_back(
            {end != touch.leadEnds.end() ? *end : call.effectRow, call.kind, QString()});
    }
    return line;
}

} // namespace tellaby
