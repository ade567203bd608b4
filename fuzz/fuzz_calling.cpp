// Builds touches of the built-in methods and of Stedman and Erin from Triples up, from any
// calling, in either form, with the default calls or the ringer's own, and checks what every
// touch keeps: it runs from rounds to the first rounds within the longest touch, each change
// only swaps neighbours, its pieces are those of its rows, its lead ends and call marks are
// where its leads (or for a principle with sixes, its six ends) end, and the same touch
// written lead by lead (six end by six end) gives the same rows. A refused calling has a
// message of plain text. The first byte picks the method, the second the calls; the rest is
// the calling.
#include "engine/Calls.h"
#include "engine/Pieces.h"
#include "engine/PlaceNotation.h"
#include "engine/Touch.h"
#include "library/BuiltinMethods.h"
#include "library/Method.h"
#include "library/MethodsFile.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tellaby;

void require(bool holds, const char* rule)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz_calling: %s\n", rule);
        std::abort();
    }
}

struct Subject {
    int stage = 0;
    std::vector<PlaceSet> lead;
};

// The built-in methods as leads: the methods file's elements are standard notation's changes.
const std::vector<Subject>& subjects()
{
    static const std::vector<Subject> List = [] {
        std::vector<Subject> list;
        for (std::size_t i = 1; i < BuiltinMethodLines.size(); ++i) {
            Method method;
            if (!parseMethodLine(BuiltinMethodLines[i], method))
                continue;
            std::string notation = method.notation;
            std::replace(notation.begin(), notation.end(), '/', '.');
            Subject subject;
            subject.stage = method.bells;
            std::string error;
            if (expandPlaceNotation(notation, method.bells, subject.lead, error))
                list.push_back(subject);
        }
        require(list.size() == BuiltinMethodLines.size() - 1, "a built-in method does not expand");
        // Principles with sixes, whose calls come at the six ends.
        for (const auto& [notation, stage] :
             {std::pair{"3.1.7.3.1.3,1", 7}, std::pair{"3.1.9.3.1.3,1", 9},
              std::pair{"3.1.E.3.1.3,1", 11}, std::pair{"7,3.1.3", 7}}) {
            Subject subject;
            subject.stage = stage;
            std::string error;
            require(expandPlaceNotation(notation, stage, subject.lead, error),
                    "a principle does not expand");
            list.push_back(subject);
        }
        return list;
    }();
    return List;
}

// Calls a ringer might set; index 0 keeps the default.
constexpr std::array<const char*, 16> OwnCalls = {"",    "14",  "16",  "1234",  "3.1", "3.123",
                                                  "145", "123", "147", "12347", "x",   "x.14",
                                                  "5",   "567", "789", "12"};

bool isRounds(const RowBlock& rows, int row)
{
    for (int p = 0; p < rows.stage; ++p)
        if (rows.bellAt(row, p) != p + 1)
            return false;
    return true;
}

void checkTouch(const Touch& touch, const std::vector<PlaceSet>& lead, const MethodCalls& calls)
{
    const RowBlock& rows = touch.rows;
    const int stage = rows.stage;
    const int changes = touch.changes();
    const int leadLength = static_cast<int>(lead.size());
    require(changes >= 1 && changes <= touchChangeLimit(stage),
            "the length is outside 1 to the stage's limit (its extent, at most 10,080)");
    require(touch.parts >= 1 && touch.parts <= changes, "the parts are outside 1..changes");
    require(touch.leadLength == leadLength, "the lead length is not the method's");
    const SixEnds& sixes = touch.sixes;
    // Sixes come round where they come round; a positions part runs on into plain leads.
    require(isRounds(rows, 0) && isRounds(rows, changes), "the touch is not rounds to rounds");
    for (int r = 1; r < changes; ++r)
        require(!isRounds(rows, r), "the touch goes on after rounds");
    for (int r = 1; r <= changes; ++r)
        for (int p = 0; p < stage;) {
            if (rows.bellAt(r, p) == rows.bellAt(r - 1, p)) {
                ++p;
                continue;
            }
            require(p + 1 < stage && rows.bellAt(r, p) == rows.bellAt(r - 1, p + 1) &&
                        rows.bellAt(r, p + 1) == rows.bellAt(r - 1, p),
                    "a change moves a bell by more than one place");
            p += 2;
        }

    static std::vector<std::uint8_t> pieces;
    require(buildPieces(rows, pieces).ok(), "the rows have no pieces");
    const std::size_t cells =
        static_cast<std::size_t>(changes + 1) * static_cast<std::size_t>(stage);
    require(std::equal(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(cells),
                       touch.pieces.begin()),
            "the pieces are not those of the rows");

    const auto leads = static_cast<std::size_t>(changes / leadLength);
    require(touch.leadEnds.size() == leads, "not one lead end a lead");
    for (std::size_t i = 0; i < leads; ++i)
        require(touch.leadEnds[i] == static_cast<int>(i + 1) * leadLength - 1,
                "a lead end is not a lead's last row");
    int previous = -1;
    for (const CallMark& mark : touch.calls) {
        require(mark.kind != CallKind::Plain, "a plain lead is marked as a call");
        const auto& call = calls.call(mark.kind);
        require(call.has_value(), "a call the method does not have");
        require(mark.effectRow > previous, "the marks are not in row order");
        require(mark.calledRow == std::max(0, mark.effectRow - 2),
                "a call is not called a whole pull before it");
        if (sixes.any()) {
            require(stage >= 7 && call->changes.size() == 1, "a call in sixes below Triples");
            require(sixes.isSixEnd(mark.effectRow) && mark.lastRow == mark.effectRow,
                    "a call in sixes is not at a six end");
            previous = mark.effectRow;
            continue;
        }
        const int leadStart = mark.effectRow / leadLength * leadLength;
        require(mark.effectRow >= leadStart + leadLength - static_cast<int>(call->changes.size()),
                "a call takes effect before its changes");
        require(mark.lastRow == leadStart + leadLength - 1, "a call does not end at a lead end");
        previous = leadStart + leadLength - 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const Subject& subject = subjects()[data[0] % subjects().size()];
    const std::string_view calling(reinterpret_cast<const char*>(data + 2), size - 2);

    MethodCalls calls = defaultCalls(subject.lead, subject.stage);
    const int leadLength = static_cast<int>(subject.lead.size());
    std::string error;
    const std::size_t bob = (data[1] & 0x0F) % OwnCalls.size();
    const std::size_t single = (data[1] >> 4) % OwnCalls.size();
    if (bob != 0) {
        Call call;
        if (parseCall(OwnCalls[bob], CallKind::Bob, subject.stage, leadLength, call, error))
            calls.bob = call;
        else
            require(!error.empty(), "a refused call has no message");
    }
    if (single != 0) {
        Call call;
        if (parseCall(OwnCalls[single], CallKind::Single, subject.stage, leadLength, call, error))
            calls.single = call;
        else
            require(!error.empty(), "a refused call has no message");
    }

    static Touch touch;
    if (!buildTouch(subject.lead, subject.stage, calls, calling, touch, error)) {
        require(!error.empty() && error.size() < 200, "a refused calling has no short message");
        for (const char c : error)
            require(static_cast<unsigned char>(c) >= ' ' && static_cast<unsigned char>(c) < 0x7F,
                    "a message holds a character that is not plain text");
        return 0;
    }
    require(error.empty(), "a touch that builds has an error");
    checkTouch(touch, subject.lead, calls);

    // The same touch lead by lead (six end by six end), as one part: the same rows and marks.
    // A part run on into plain leads that come round in mid-lead has no such form.
    const SixEnds& sixes = touch.sixes;
    if (!sixes.any() && touch.changes() % leadLength != 0)
        return 0;
    const int symbols =
        sixes.any() ? (touch.changes() - sixes.first + 5) / 6 : touch.changes() / leadLength;
    std::string leadByLead(static_cast<std::size_t>(symbols), 'p');
    for (const CallMark& mark : touch.calls)
        leadByLead[static_cast<std::size_t>(sixes.any() ? (mark.effectRow - sixes.first) / 6
                                                        : mark.effectRow / leadLength)] =
            mark.kind == CallKind::Bob ? '-' : 's';
    static Touch again;
    require(buildTouch(subject.lead, subject.stage, calls, leadByLead, again, error),
            "the touch written lead by lead is refused");
    require(again.changes() == touch.changes() && again.parts == 1,
            "the touch written lead by lead has another length");
    const std::size_t cells =
        static_cast<std::size_t>(touch.changes() + 1) * static_cast<std::size_t>(subject.stage);
    require(std::equal(again.rows.bells.begin(),
                       again.rows.bells.begin() + static_cast<std::ptrdiff_t>(cells),
                       touch.rows.bells.begin()),
            "the touch written lead by lead has other rows");
    require(again.calls.size() == touch.calls.size(),
            "the touch written lead by lead has other calls");
    return 0;
}
