#include "engine/WorkInWords.h"

#include <cstddef>

namespace tellaby {

namespace {

// A piece found in the steps, before it is given to a lead: its first and last step.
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

// Splits Steps (each -1, 0 or +1) into pieces. Place(t) is the bell's place at the blow
// before step t. Runs of 0 are places; a maximal run of steps that turn at every blow is a
// dodge of as many times as it holds whole d, -d, d's, with a point for a last turn left
// over (or a point alone for a single turn); the lone steps in between are hunting.
template <typename PlaceAt>
std::vector<FoundPiece> splitSteps(const std::vector<int>& steps, int stage, PlaceAt placeAt)
{
    std::vector<FoundPiece> pieces;
    const int count = static_cast<int>(steps.size());
    int huntFirst = -1;
    int huntLast = -1;
    const auto flushHunt = [&] {
        if (huntFirst >= 0 && huntLast > huntFirst)
            pieces.push_back(
                {huntFirst, huntLast,
                 steps[static_cast<std::size_t>(huntFirst)] > 0 ? "hunt up" : "hunt down"});
        huntFirst = -1;
    };
    const auto step = [&](int t) { return steps[static_cast<std::size_t>(t)]; };

    int t = 0;
    while (t < count) {
        if (step(t) == 0) {
            flushHunt();
            int end = t;
            while (end < count && step(end) == 0)
                ++end;
            pieces.push_back({t, end - 1, placeWords(placeAt(t), end - t + 1, stage)});
            t = end;
            continue;
        }
        int end = t + 1;
        while (end < count && step(end) != 0 && step(end) == -step(end - 1))
            ++end;
        const int length = end - t;
        if (length == 1) {
            if (huntFirst < 0)
                huntFirst = t;
            huntLast = t;
            ++t;
            continue;
        }
        flushHunt();
        const int times = (length - 1) / 2;
        if (times >= 1) {
            const int from = placeAt(t);
            const int to = placeAt(t + 1);
            pieces.push_back(
                {t, t + 2 * times, dodgeWords(from < to ? from : to, times, step(t) > 0)});
        }
        if (length % 2 == 0)
            pieces.push_back({end - 2, end - 1, pointWords(placeAt(end - 1), stage)});
        t = end;
    }
    flushHunt();
    return pieces;
}

} // namespace

std::string LeadWork::line() const
{
    std::string text = placeName(placeBell) + " place bell:";
    for (std::size_t i = 0; i < pieces.size(); ++i)
        text += (i == 0 ? " " : ", ") + pieces[i].words;
    return text;
}

int placeBellOf(const RowBlock& rows, int leadLength, int bell, int lead)
{
    const long long row = static_cast<long long>(lead) * leadLength;
    if (lead < 0 || leadLength <= 0 || row > rows.changes)
        return 0;
    return rows.placeOf(static_cast<int>(row), bell);
}

std::vector<LeadWork> workInWords(const RowBlock& rows, int leadLength, int bell, bool cyclic)
{
    std::vector<LeadWork> work;
    const int changes = rows.changes;
    if (changes <= 0 || bell < 1 || bell > rows.stage ||
        rows.bells.size() < static_cast<std::size_t>(changes + 1) * rows.stage)
        return work;
    if (leadLength <= 0)
        leadLength = changes;

    std::vector<int> places(static_cast<std::size_t>(changes) + 1);
    for (int r = 0; r <= changes; ++r)
        places[static_cast<std::size_t>(r)] = rows.placeOf(r, bell);

    // A plain course is read three times round, and only the pieces that start in the middle
    // lap kept: each of those then sees whatever runs into it and out of it across the ends.
    const int laps = cyclic ? 3 : 1;
    int offset = cyclic ? changes : 0; // the first step of the lap the pieces are kept from
    std::vector<int> steps;
    steps.reserve(static_cast<std::size_t>(changes) * laps);
    for (int lap = 0; lap < laps; ++lap)
        for (int r = 0; r < changes; ++r)
            steps.push_back(places[static_cast<std::size_t>(r) + 1] -
                            places[static_cast<std::size_t>(r)]);
    const auto placeAt = [&](int t) { return places[static_cast<std::size_t>(t % changes)]; };

    std::vector<FoundPiece> found = splitSteps(steps, rows.stage, placeAt);
    std::vector<FoundPiece> kept;
    for (FoundPiece& piece : found)
        if (piece.firstStep >= offset && piece.firstStep < offset + changes)
            kept.push_back(std::move(piece));
    // A bell that turns at every blow, or never moves, has no piece that starts in the middle
    // lap: its work is then told as if the course were not a cycle.
    if (cyclic && kept.empty()) {
        steps.resize(static_cast<std::size_t>(changes));
        kept = splitSteps(steps, rows.stage, placeAt);
        offset = 0;
    }

    const int leads = (changes + leadLength - 1) / leadLength;
    work.resize(static_cast<std::size_t>(leads));
    for (int lead = 0; lead < leads; ++lead) {
        work[static_cast<std::size_t>(lead)].lead = lead;
        work[static_cast<std::size_t>(lead)].placeBell =
            places[static_cast<std::size_t>(lead) * static_cast<std::size_t>(leadLength)];
    }
    for (FoundPiece& piece : kept) {
        const int first = piece.firstStep - offset;
        const int lead = first / leadLength;
        work[static_cast<std::size_t>(lead)].pieces.push_back(
            {first, piece.lastStep + 1 - offset, std::move(piece.words)});
    }
    return work;
}

const WorkPiece* pieceDueAt(const std::vector<LeadWork>& work, int row, int changes)
{
    const int step = row - 1;
    for (const LeadWork& lead : work)
        for (const WorkPiece& piece : lead.pieces) {
            const auto covers = [&](int s) { return s >= piece.firstRow && s < piece.lastRow; };
            if (covers(step) || covers(step + changes))
                return &piece;
        }
    return nullptr;
}

} // namespace tellaby
