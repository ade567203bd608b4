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
// - anything else: none.
MethodCalls defaultCalls(const std::vector<PlaceSet>& lead, int stage);

// A call the ringer writes in standard notation for a method of Stage bells whose lead has
// LeadLength changes. Fails, with Error in a ringer's words naming the call ("the bob ..."),
// for notation that does not expand or a call longer than the lead.
bool parseCall(std::string_view notation, CallKind kind, int stage, int leadLength, Call& call,
               std::string& error);

} // namespace tellaby
