#include "Calls.h"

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
    auto set = [&](std::string bob, std::string single) {
        calls.bob = tableCall(std::move(bob), stage);
        calls.single = tableCall(std::move(single), stage);
    };
    if (stage % 2 == 0) {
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
    if (length > leadLength) {
        error = "the " + name + " is " + std::to_string(length) +
                " changes, longer than the lead (" + std::to_string(leadLength) +
                (leadLength == 1 ? " change)" : " changes)");
        return false;
    }
    call.notation = std::string(notation);
    return true;
}

} // namespace tellaby
