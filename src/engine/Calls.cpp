/*
 * Chooses, reads and checks a method's bob and single. defaultCalls picks notation by the shape of
 * the lead and expands it through tableCall, then drops any call that changesNothing finds idle.
 * parseCall expands a ringer's notation and checks its length, and its overload that knows the
 * lead adds problemOf's checks. callProblem runs problemOf over both calls, so the touch builder
 * refuses what parseCall refuses, in the same words.
 */
#include "Calls.h"

#include "engine/Sixes.h"

#include <algorithm>

namespace tellaby {

std::string_view callName(CallKind kind)
{
    switch (kind) {
    case CallKind::Bob:
        return "bob";
    case CallKind::Single:
        return "single";
    case CallKind::Plain:
        break;
    }
    return "plain";
}

namespace {

// A default call from notation the table writes; it always expands on its own stage.
std::optional<Call> tableCall(std::string notation, int stage)
{
    Call call;
    std::string error;
    if (!expandPlaceNotation(notation, stage, call.changes, error))
        return std::nullopt;
    call.notation = std::move(notation);
    return call;
}

} // namespace

MethodCalls defaultCalls(const std::vector<PlaceSet>& lead, int stage)
{
    MethodCalls calls;
    if (lead.empty() || stage < MinStage || stage > MaxStage)
        return calls;
    const PlaceSet leadEnd = lead.back();
    const PlaceSet last = placeBit(stage);
    const std::string n(1, placeSymbol(stage));
    // Each call is expanded, then dropped if it changes nothing: on four bells 1234 makes every
    // place, so the single goes and only the bob 14 is left.
    auto set = [&](std::string bob, std::string single) {
        calls.bob = tableCall(std::move(bob), stage);
        calls.single = tableCall(std::move(single), stage);
        // A default that would change nothing is no call.
        for (std::optional<Call>* call : {&calls.bob, &calls.single})
            if (*call && changesNothing(**call, lead, stage))
                call->reset();
    };
    // Sixes are tested first, so a principle with sixes never gets lead-end calls, and below seven
    // bells it gets none; on seven bells this sets 5 and 567.
    if (findSixEnds(lead, stage).any()) {
        if (stage >= 7)
            set(std::string(1, placeSymbol(stage - 2)),
                std::string{placeSymbol(stage - 2), placeSymbol(stage - 1), placeSymbol(stage)});
    } else if (stage % 2 == 0) {
        if (leadEnd == (placeBit(1) | placeBit(2)) || leadEnd == (placeBit(1) | last))
            set("14", "1234");
    } else if (stage >= 7 && leadEnd == (placeBit(1) | placeBit(2) | last)) {
        set("14" + n, "1234" + n);
    } else if (stage == 5 && leadEnd == (placeBit(1) | placeBit(2) | placeBit(5))) {
        set("145", "123");
    } else if (lead.size() >= 2 && lead.front() == placeBit(3) && leadEnd == placeBit(1) &&
               lead[lead.size() - 2] == last) {
        set("3.1", "3.123");
    }
    return calls;
}

bool parseCall(std::string_view notation, CallKind kind, int stage, int leadLength, Call& call,
               std::string& error)
{
    const std::string name(callName(kind));
    if (!expandPlaceNotation(notation, stage, call.changes, error)) {
        error = "the " + name + ": " + error;
        return false;
    }
    const auto length = static_cast<int>(call.changes.size());
    // A call may be as long as the lead but no longer; the message says "change" for a one-change
    // lead.
    if (length > leadLength) {
        error = "the " + name + " is " + std::to_string(length) +
                " changes, longer than the lead (" + std::to_string(leadLength) +
                (leadLength == 1 ? " change)" : " changes)");
        return false;
    }
    call.notation = std::string(notation);
    return true;
}

bool changesNothing(const Call& call, const std::vector<PlaceSet>& lead, int stage)
{
    // The bits of the stage's places; from 32 places up every bit is set rather than shifted.
    const PlaceSet every = stage >= 32 ? ~PlaceSet{0} : (PlaceSet{1} << stage) - 1;
    // Any change that makes every place repeats its row, whatever the lead, so this test comes
    // before the length checks.
    for (const PlaceSet change : call.changes)
        if ((change & every) == every)
            return true;
    // An empty call, or one longer than the lead, is not counted as changing nothing; problemOf
    // reports those itself.
    if (call.changes.empty() || call.changes.size() > lead.size())
        return false;
    const SixEnds sixes = findSixEnds(lead, stage);
    // With sixes the call replaces the change at the first six end, so only a one-change call
    // equal to that change changes nothing.
    if (sixes.any())
        return call.changes.size() == 1 &&
               call.changes.front() == lead[static_cast<std::size_t>(sixes.first)];
    // Otherwise a call of k changes is compared with the lead's last k changes, so a call equal to
    // the plain lead's ending changes nothing.
    return std::equal(call.changes.begin(), call.changes.end(),
                      lead.end() - static_cast<std::ptrdiff_t>(call.changes.size()));
}

std::string changesNothingError(CallKind kind)
{
    return "the " + std::string(callName(kind)) + " changes nothing here";
}

namespace {

// What is wrong with a call of a method, once it has expanded; empty when nothing is.
std::string problemOf(const Call& call, CallKind kind, const std::vector<PlaceSet>& lead, int stage)
{
    const std::string name(callName(kind));
    if (call.changes.empty())
        return "the " + name + " has no changes";
    if (call.changes.size() > lead.size())
        return "the " + name + " is longer than the lead";
    if (findSixEnds(lead, stage).any()) {
        // Any call of a principle with sixes below Triples fails here, whatever its changes.
        if (stage < 7)
            return std::string(DoublesSixesError);
        if (call.changes.size() != 1)
            return "the " + name + " at a six end is one change";
    }
    if (changesNothing(call, lead, stage))
        return changesNothingError(kind);
    return {};
}

} // namespace

bool parseCall(std::string_view notation, CallKind kind, int stage,
               const std::vector<PlaceSet>& lead, Call& call, std::string& error)
{
    // The general checks run first with the lead's length; problemOf then overwrites Error,
    // leaving it empty on success.
    if (!parseCall(notation, kind, stage, static_cast<int>(lead.size()), call, error))
        return false;
    error = problemOf(call, kind, lead, stage);
    return error.empty();
}

std::string callProblem(const MethodCalls& calls, const std::vector<PlaceSet>& lead, int stage)
{
    // The bob is checked before the single, absent calls are skipped, and the first problem found
    // is returned.
    for (const CallKind kind : {CallKind::Bob, CallKind::Single})
        if (const std::optional<Call>& call = calls.call(kind))
            if (std::string problem = problemOf(*call, kind, lead, stage); !problem.empty())
                return problem;
    return {};
}

} // namespace tellaby
