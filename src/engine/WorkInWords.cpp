#include "engine/WorkInWords.h"

#include "engine/CallAffects.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cstddef>

namespace tellaby {

namespace {

// A piece found in the steps, before it is given to a division: its first and last step.
struct FoundPiece {
    int firstStep = 0;
    int lastStep = 0;
    std::string words;
};

std::string placeWords(int place, int blows, int stage)
{
    const bool lead = place == 1;
    const bool behind = place == stage;
    if (blows == 2)
        return lead ? "lead" : behind ? "lie behind" : "make " + placeName(place);
    if (blows == 4)
        return lead     ? "lead for 4 blows"
               : behind ? "lie behind for 4 blows"
                        : "long " + placeName(place);
    return std::to_string(blows) + " blows in " + placeName(place);
}

std::string dodgeWords(int low, int times, bool up)
{
    std::string words = times == 2 ? "double dodge " : times == 3 ? "triple dodge " : "dodge ";
    words += std::to_string(low) + '-' + std::to_string(low + 1) + (up ? " up" : " down");
    if (times > 3)
        words += ' ' + std::to_string(times) + " times";
    return words;
}

std::string pointWords(int place, int stage)
{
    return place == 1 ? "snap lead" : place == stage ? "snap behind" : "point " + placeName(place);
}

std::string fishtailWords(int low, int stage)
{
    if (low == 1 || low + 1 == stage)
        return "fishtails";
    return "fishtails " + std::to_string(low) + '-' + std::to_string(low + 1);
}

// Splits the steps First..End - 1 (each -1, 0 or +1) into pieces. Place(t) is the bell's
// place at the blow before step t. Runs of 0 are places. A maximal run of steps that turn at
// every blow is a dodge while the bell travels through it (an odd number of steps: it
// leaves one place on from where it came in), of as many times as it holds d, -d, d's;
// otherwise the bell swings and returns (an even number), and its turns are points: one a
// point, three or more fishtails. The lone steps in between are hunting.
template <typename PlaceAt>
void splitSteps(const std::vector<int>& steps, int first, int end, int stage, PlaceAt placeAt,
                std::vector<FoundPiece>& pieces)
{
    int huntFirst = -1;
    int huntLast = -1;
    const auto step = [&](int t) { return steps[static_cast<std::size_t>(t)]; };
    const auto flushHunt = [&] {
        if (huntFirst >= 0 && huntLast > huntFirst)
            pieces.push_back({huntFirst, huntLast, step(huntFirst) > 0 ? "hunt up" : "hunt down"});
        huntFirst = -1;
    };

    int t = first;
    while (t < end) {
        if (step(t) == 0) {
            flushHunt();
            int stop = t;
            while (stop < end && step(stop) == 0)
                ++stop;
            pieces.push_back({t, stop - 1, placeWords(placeAt(t), stop - t + 1, stage)});
            t = stop;
            continue;
        }
        int stop = t + 1;
        while (stop < end && step(stop) != 0 && step(stop) == -step(stop - 1))
            ++stop;
        const int length = stop - t;
        if (length == 1) {
            if (huntFirst < 0)
                huntFirst = t;
            huntLast = t;
            ++t;
            continue;
        }
        flushHunt();
        const int from = placeAt(t);
        const int to = placeAt(t + 1);
        const int low = std::min(from, to);
        if (length % 2 == 1)
            pieces.push_back({t, stop - 1, dodgeWords(low, (length - 1) / 2, step(t) > 0)});
        else if (length == 2)
            pieces.push_back({t, stop - 1, pointWords(to, stage)});
        else
            pieces.push_back({t, stop - 1, fishtailWords(low, stage)});
        t = stop;
    }
    flushHunt();
}

// Splits the steps into pieces around the steps that are told in words of their own (a call,
// going in or coming out at a six end): Special(t) gives those words, or null.
template <typename PlaceAt, typename Special>
std::vector<FoundPiece> findPieces(const std::vector<int>& steps, int stage, PlaceAt placeAt,
                                   Special special)
{
    std::vector<FoundPiece> pieces;
    const int count = static_cast<int>(steps.size());
    int from = 0;
    int t = 0;
    while (t < count) {
        const std::string* words = special(t);
        if (words == nullptr) {
            ++t;
            continue;
        }
        splitSteps(steps, from, t, stage, placeAt, pieces);
        int stop = t + 1;
        while (stop < count && special(stop) == words)
            ++stop;
        pieces.push_back({t, stop - 1, *words});
        from = t = stop;
    }
    splitSteps(steps, from, count, stage, placeAt, pieces);
    return pieces;
}

} // namespace

std::string LeadWork::line() const
{
    std::string text = heading.empty() ? std::string() : heading + ":";
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        text += i > 0 ? ", " : text.empty() ? "" : " ";
        if (pieces[i].continued)
            text += "...";
        text += pieces[i].words;
    }
    return text;
}

int placeBellOf(const RowBlock& rows, int leadLength, int bell, int lead)
{
    const long long row = static_cast<long long>(lead) * leadLength;
    if (lead < 0 || leadLength <= 0 || row > rows.changes)
        return 0;
    return rows.placeOf(static_cast<int>(row), bell);
}

std::vector<LeadWork> workInWords(const RowBlock& rows, const LineDivisions& divisions, bool cyclic,
                                  const Touch* touch)
{
    std::vector<LeadWork> work;
    const int changes = rows.changes;
    const int bell = divisions.bell();
    if (changes <= 0 || bell < 1 || bell > rows.stage || divisions.divisions().empty() ||
        rows.bells.size() < static_cast<std::size_t>(changes + 1) * rows.stage)
        return work;
    const std::vector<Division>& parts = divisions.divisions();

    std::vector<int> places(static_cast<std::size_t>(changes) + 1);
    for (int r = 0; r <= changes; ++r)
        places[static_cast<std::size_t>(r)] = rows.placeOf(r, bell);
    const auto placeOf = [&](int row) { return places[static_cast<std::size_t>(row)]; };

    // The steps told in words of their own, by step within the rows.
    std::vector<std::string> specialWords;
    std::vector<int> specialAt(static_cast<std::size_t>(changes), -1);
    const auto mark = [&](int first, int last, std::string words) {
        if (words.empty())
            return;
        specialWords.push_back(std::move(words));
        for (int t = std::max(first, 0); t <= last && t < changes; ++t)
            specialAt[static_cast<std::size_t>(t)] = static_cast<int>(specialWords.size()) - 1;
    };
    const auto divisionOf = [&](int step) {
        for (std::size_t i = 0; i < parts.size(); ++i)
            if ((step >= parts[i].firstStep && step < parts[i].endStep) ||
                (step + changes >= parts[i].firstStep && step + changes < parts[i].endStep))
                return i;
        return parts.size() - 1;
    };
    if (divisions.kind() == DivisionKind::Sixes) {
        // A six end is the last change of the six it leaves; the next six is the one entered.
        for (const Division& six : parts) {
            const int end = six.sixEnd;
            if (end < 0 || end >= changes)
                continue;
            const SixKind left = six.six;
            const SixKind entered = parts[divisionOf((end + 1) % changes)].six;
            if (placeOf(end) == 4 && placeOf(end + 1) == 3 && entered != SixKind::Other)
                mark(end, end, "goes in " + std::string(sixKindName(entered)));
            else if (placeOf(end) == 3 && placeOf(end + 1) == 4 && left != SixKind::Other)
                mark(end, end, "comes out " + std::string(sixKindName(left)));
        }
    }
    if (touch != nullptr)
        for (const CallMark& call : touch->calls)
            mark(call.effectRow, call.lastRow,
                 callEffectWords(touch->effectOn(call, bell), call.kind));

    // A plain course is read three times round, and only the pieces that start in the middle
    // lap kept: each of those then sees whatever runs into it and out of it across the ends.
    // A principle's six 1 runs on over the end, so the lap kept starts at the six after it.
    // A touch is read with the plain course's rows before its rounds and after its end, so
    // that it starts as the plain course does and comes into rounds as the bell's work goes
    // on; a piece under way at rounds is told only where the plain course's first division
    // holds it (Stedman's six 1).
    std::vector<int> readPlaces;  // the bell's place at each blow read
    std::vector<int> readSpecial; // by step read: an index into specialWords, or -1
    int offset = 0;               // where row 0 of the line is read
    int keepFrom = 0;             // the steps of the line at which a kept piece may start
    int keepEnd = changes;
    if (cyclic) {
        const int laps = 3;
        const int start = std::min(parts.front().firstStep, changes - 1);
        offset = changes;
        keepFrom = start;
        keepEnd = start + changes;
        for (int t = 0; t <= laps * changes; ++t)
            readPlaces.push_back(placeOf(t % changes));
        for (int t = 0; t < laps * changes; ++t)
            readSpecial.push_back(specialAt[static_cast<std::size_t>(t % changes)]);
    } else {
        const RowBlock* plain =
            touch != nullptr && touch->plainLead.stage == rows.stage && touch->plainLead.changes > 0
                ? &touch->plainLead
                : nullptr;
        const int context = plain != nullptr ? plain->changes : 0;
        offset = context;
        // Before rounds, the plain course's last lead: the plain lead from the lead head
        // whose lead comes to rounds, so bell b stands where the lead head's b-th bell does.
        if (plain != nullptr) {
            const int leadHeadBell = plain->bellAt(context, bell - 1);
            for (int m = context; m >= 1; --m)
                readPlaces.push_back(plain->placeOf(context - m, leadHeadBell));
        }
        for (int r = 0; r <= changes; ++r)
            readPlaces.push_back(placeOf(r));
        for (int i = 1; i <= context; ++i)
            readPlaces.push_back(plain->placeOf(i, bell));
        readSpecial.assign(readPlaces.size() - 1, -1);
        for (int t = 0; t < changes; ++t)
            readSpecial[static_cast<std::size_t>(t + offset)] =
                specialAt[static_cast<std::size_t>(t)];
        const Division& opening = parts.front();
        if (plain != nullptr && divisions.kind() == DivisionKind::Sixes && touch->sixes.any()) {
            if (opening.sixEnd >= 0)
                keepFrom = std::max(std::min(0, opening.sixEnd - 5), -context);
            // The plain course's six ends before rounds and after the end, told as the
            // line's are.
            const SixEnds& sixes = touch->sixes;
            const auto kindAt = [&](int change) {
                const int count = static_cast<int>(sixes.kinds.size());
                const int index = ((change - sixes.first) / 6 % count + count) % count;
                return sixes.kinds[static_cast<std::size_t>(index)];
            };
            const auto markRead = [&](int read, int change) {
                const int from = readPlaces[static_cast<std::size_t>(read)];
                const int to = readPlaces[static_cast<std::size_t>(read) + 1];
                std::string words;
                if (from == 4 && to == 3 && kindAt(change) != SixKind::Other)
                    words = "goes in " + std::string(sixKindName(kindAt(change)));
                else if (from == 3 && to == 4 && kindAt(change - 6) != SixKind::Other)
                    words = "comes out " + std::string(sixKindName(kindAt(change - 6)));
                if (words.empty())
                    return;
                specialWords.push_back(std::move(words));
                readSpecial[static_cast<std::size_t>(read)] =
                    static_cast<int>(specialWords.size()) - 1;
            };
            for (int change = sixes.first - 6; change >= -context; change -= 6)
                markRead(change + offset, change);
            for (int change = sixes.first; change + 1 <= context; change += 6)
                markRead(changes + change + offset, change);
        }
    }
    std::vector<int> steps;
    steps.reserve(readPlaces.size());
    for (std::size_t t = 0; t + 1 < readPlaces.size(); ++t)
        steps.push_back(readPlaces[t + 1] - readPlaces[t]);
    const auto placeAt = [&](int t) { return readPlaces[static_cast<std::size_t>(t)]; };
    const auto special = [&](int t) -> const std::string* {
        const int at = readSpecial[static_cast<std::size_t>(t)];
        return at < 0 ? nullptr : &specialWords[static_cast<std::size_t>(at)];
    };

    std::vector<FoundPiece> found = findPieces(steps, rows.stage, placeAt, special);
    std::vector<FoundPiece> kept;
    for (FoundPiece& piece : found)
        if (piece.firstStep >= offset + keepFrom && piece.firstStep < offset + keepEnd)
            kept.push_back(std::move(piece));
    // A bell that turns at every blow, or never moves, has no piece that starts in the middle
    // lap: its work is then told as if the course were not a cycle.
    if (cyclic && kept.empty()) {
        steps.resize(static_cast<std::size_t>(changes));
        kept = findPieces(steps, rows.stage, placeAt, special);
        offset = 0;
    }

    work.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        LeadWork& lead = work[i];
        lead.lead = static_cast<int>(i);
        lead.placeBell = parts[i].placeBell;
        lead.huntBell = parts[i].huntBell;
        lead.heading = divisions.heading(parts[i]);
    }
    if (touch != nullptr)
        for (const CallMark& call : touch->calls)
            if (call.lastRow >= 0 && call.lastRow < changes)
                work[divisionOf(call.lastRow)].callNote = callAffects(*touch, call);
    std::vector<WorkPiece> all;
    for (FoundPiece& piece : kept) {
        int first = piece.firstStep - offset;
        int last = piece.lastStep + 1 - offset;
        if (!cyclic) {
            // A touch's pieces stop where its rows do.
            first = std::max(first, 0);
            last = std::min(last, changes);
        }
        WorkPiece told{first, last, std::move(piece.words), false};
        all.push_back(told);
        work[divisionOf(first % changes)].pieces.push_back(std::move(told));
    }
    // A line of one division read round is told from where the bell starts: the piece under
    // way at rounds first (Plain Hunt's 3rd hunts up from rounds), counted from before it.
    if (cyclic && parts.size() == 1) {
        std::vector<WorkPiece>& pieces = work.front().pieces;
        const auto under = std::find_if(pieces.begin(), pieces.end(), [&](const WorkPiece& p) {
            return p.lastRow > changes && p.firstRow < changes;
        });
        for (auto p = under; p != pieces.end(); ++p) {
            p->firstRow -= changes;
            p->lastRow -= changes;
        }
        std::rotate(pieces.begin(), under, pieces.end());
    }
    // A division in which no piece starts is told the one under way there.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!work[i].pieces.empty())
            continue;
        const int step = parts[i].firstStep;
        for (const WorkPiece& piece : all)
            if ((piece.firstRow <= step && step < piece.lastRow) ||
                (piece.firstRow <= step + changes && step + changes < piece.lastRow)) {
                work[i].pieces.push_back(piece);
                work[i].pieces.back().continued = true;
                break;
            }
        if (work[i].pieces.empty() && step < changes) {
            // A lone step, which no piece names.
            const int from = placeOf(step);
            const int to = placeOf(step + 1);
            work[i].pieces.push_back({step, step + 1,
                                      to == from  ? placeWords(to, 2, rows.stage)
                                      : to > from ? "hunt up"
                                                  : "hunt down",
                                      false});
        }
    }
    return work;
}

std::vector<LeadWork> workInWords(const RowBlock& rows, int leadLength, int bell, bool cyclic)
{
    return workInWords(
        rows, LineDivisions(rows, leadShapeOf(rows, leadLength, cyclic), bell, cyclic), cyclic);
}

std::vector<std::string> workLines(const std::vector<LeadWork>& work)
{
    std::vector<std::string> lines;
    for (const LeadWork& lead : work)
        lines.push_back(lead.line());
    if (!work.empty() && work.front().huntBell &&
        std::all_of(lines.begin(), lines.end(),
                    [&](const std::string& line) { return line == lines.front(); }))
        lines.resize(1);
    return lines;
}

const WorkPiece* pieceDueAt(const std::vector<LeadWork>& work, int row, int changes)
{
    const int step = row - 1;
    for (const LeadWork& lead : work)
        for (const WorkPiece& piece : lead.pieces) {
            const auto covers = [&](int s) { return s >= piece.firstRow && s < piece.lastRow; };
            if (!piece.continued && (covers(step) || covers(step + changes)))
                return &piece;
        }
    return nullptr;
}

} // namespace tellaby
