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

DiagramLine diagramLineOf(const Touch& touch, int bell, const QString& title,
                          const QString& calling)
{
    DiagramLine line = diagramLineOf(touch.rows, touch.leadLength, bell, title);
    line.touch = calling.simplified();
    // A call of two changes or more takes effect before the lead end: it is marked at the
    // lead end it belongs to, where ringers look for it.
    for (const CallMark& call : touch.calls) {
        const auto end =
            std::lower_bound(touch.leadEnds.begin(), touch.leadEnds.end(), call.effectRow);
        line.calls.push_back({end != touch.leadEnds.end() ? *end : call.effectRow, call.kind});
    }
    return line;
}

} // namespace tellaby
