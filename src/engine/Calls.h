#pragma once

#include "engine/PlaceNotation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tellaby {

// What a lead ends with in a touch: the plain lead, or one of the method's calls.
enum class CallKind : std::uint8_t { Plain, Bob, Single };

// "bob", "single" (and "plain"), as a message names them.
std::string_view callName(CallKind kind);

// The row on which the conductor calls what happens from Row: a whole pull (two changes)
// before it, row 0 at the earliest. A bob or a single is called so before the change it
// starts from, and "That's all" before the line's last row.
constexpr int rowCalledOn(int row)
{
    return row >= 2 ? row - 2 : 0;
}

// A call: changes that replace the same number of changes at the end of a lead.
struct Call {
    std::vector<PlaceSet> changes;
    std::string notation; // as the ringer wrote it, or as ringers write the default
};

struct MethodCalls {
    std::optional<Call> bob;
    std::optional<Call> single;

    const std::optional<Call>& call(CallKind kind) const
    {
        return kind == CallKind::Single ? single : bob;
    }
};

// The calls ringers mean by "a bob" and "a single" for a method, from its lead:
// - even stage, lead end 12 or 1n: 14 and 1234;
// - odd stage of seven or more, lead end 12n: 14n and 1234n;
// - Doubles, lead end 125: 145 and 123;
// - odd stage, a lead that starts with 3 and ends n then 1 (Grandsire): 3.1 and 3.123 over
//   the last two changes;
// - a principle with sixes (Stedman, Erin) from Triples up, at each six end: n-2 in place of
//   n, and n-2 n-1 n (5 and 567 on Triples, 7 and 789 on Caters);
// - anything else: none.
// A call that would change nothing (see changesNothing) is not offered: Minimus has a bob but
// no single, three bells have neither.
MethodCalls defaultCalls(const std::vector<PlaceSet>& lead, int stage);

// Whether a call changes nothing in a method of this lead: its changes are the ones it
// replaces (the lead's last changes, or the six end of a principle with sixes), or one of
// them makes every place and so repeats a row (1234 on four bells).
bool changesNothing(const Call& call, const std::vector<PlaceSet>& lead, int stage);

// "the bob changes nothing here", "the single changes nothing here".
std::string changesNothingError(CallKind kind);

// Why a principle with sixes below Triples has no calls: Stedman Doubles' single falls inside
// a six, which is not rung here.
inline constexpr std::string_view DoublesSixesError =
    "calls in sixes are rung from Triples up: on Doubles a call falls inside a six, which is not "
    "rung here";

// A call the ringer writes in standard notation for a method of Stage bells whose lead has
// LeadLength changes. Fails, with Error in a ringer's words naming the call ("the bob ..."),
// for notation that does not expand or a call longer than the lead.
bool parseCall(std::string_view notation, CallKind kind, int stage, int leadLength, Call& call,
               std::string& error);

// The same for a method whose lead is known: also fails for a call that changes nothing
// there (changesNothingError), a call of a principle with sixes that is not one change ("the
// bob at a six end is one change"), and any call of such a principle below Triples
// (DoublesSixesError).
bool parseCall(std::string_view notation, CallKind kind, int stage,
               const std::vector<PlaceSet>& lead, Call& call, std::string& error);

// What the touch builder refuses in a method's calls, for either of them, with the words of
// parseCall: an empty call, one longer than the lead, one that changes nothing, and for a
// principle with sixes one that is not one change or is below Triples. Empty when they ring.
std::string callProblem(const MethodCalls& calls, const std::vector<PlaceSet>& lead, int stage);

} // namespace tellaby
