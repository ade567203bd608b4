#include "Touch.h"

#include "engine/BuildScratch.h"
#include "engine/ChangeMasks.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace tellaby {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isPrintable(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    return true;
}

// A token as a message quotes it: a whole megabyte of one token would be no use to anyone.
std::string quoted(std::string_view token)
{
    // Appended piece by piece: GCC 12 sees a false overlap in "..." + std::string.
    constexpr std::size_t Longest = 12;
    std::string text = "\"";
    text.append(token.substr(0, Longest));
    text += token.size() > Longest ? "...\"" : "\"";
    return text;
}

// The letters that make a calling one of positions: the position letters that are not also
// lead-by-lead symbols in the same case.
bool isPositionsOnly(char c)
{
    switch (c) {
    case 'B':
    case 'S':
        return true;
    default:
        break;
    }
    switch (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) {
    case 'H':
    case 'W':
    case 'M':
    case 'I':
    case 'O':
    case 'T':
    case 'F':
    case 'V':
    case 'X':
    case 'E':
    case 'N':
        return true;
    default:
        return false;
    }
}

// The observation bell's place (1-based) after a call at a position, or 0 for a letter that
// names no position.
int positionPlace(char letter, int stage, bool leadEndMakesSeconds)
{
    const bool even = stage % 2 == 0;
    switch (letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter) {
    case 'H':
        return stage;
    case 'W':
        return even ? stage - 1 : stage - 2;
    case 'M':
        return even ? stage - 2 : stage - 1;
    case 'I':
        return 2;
    case 'B':
        // The bell before the treble keeps 2nds over a lead end that makes 2nds (12), and
        // crosses to 3rds over one that does not (1n).
        return leadEndMakesSeconds ? 2 : 3;
    case 'O':
    case 'T':
        return 3;
    case 'F':
        return 4;
    case 'V':
        return 5;
    case 'X':
        return 6;
    case 'S':
        return 7;
    case 'E':
        return 8;
    case 'N':
        return 9;
    default:
        return 0;
    }
}

bool hasCall(const MethodCalls& calls, CallKind kind, bool doublesSixes, std::string& error)
{
    if (kind == CallKind::Plain || calls.call(kind).has_value())
        return true;
    error = doublesSixes ? std::string(DoublesSixesError)
                         : "this method has no " + std::string(callName(kind));
    return false;
}

constexpr std::string_view PositionHelp =
    " is not a calling position: write a position letter (H W M I B O T F V X S E N), with s "
    "before it for a single";

} // namespace

bool parseCalling(std::string_view text, const std::vector<PlaceSet>& lead, int stage,
                  const MethodCalls& calls, Calling& calling, std::string& error)
{
    error.clear();
    calling.steps.clear();
    bool positions = false;
    bool empty = true;
    for (const char c : text) {
        positions = positions || isPositionsOnly(c);
        empty = empty && isSpace(c);
    }
    if (empty) {
        error = "the calling is empty";
        return false;
    }
    const bool doublesSixes = stage < 7 && findSixEnds(lead, stage).any();

    if (!positions) {
        calling.form = CallingForm::LeadByLead;
        for (const char c : text) {
            CallKind kind = CallKind::Plain;
            switch (c) {
            case ' ':
            case '\t':
            case '\r':
            case '\n':
                continue;
            case 'p':
            case 'P':
            case '.':
                kind = CallKind::Plain;
                break;
            case '-':
            case 'b':
                kind = CallKind::Bob;
                break;
            case 's':
                kind = CallKind::Single;
                break;
            default: {
                const std::string_view symbol(&c, 1);
                error = (isPrintable(symbol) ? quoted(symbol) + " is not"
                                             : std::string("a character that is not")) +
                        " a lead's call: write p or . for a plain lead, - or b for a bob, s for "
                        "a single";
                return false;
            }
            }
            if (!hasCall(calls, kind, doublesSixes, error))
                return false;
            calling.steps.push_back({kind, 0, 0});
        }
        return true;
    }

    calling.form = CallingForm::Positions;
    if (huntBellsOf(lead, stage) == 0) {
        error = PrinciplePositionsError;
        return false;
    }
    const bool leadEndMakesSeconds = !lead.empty() && (lead.back() & placeBit(2)) != 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (isSpace(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !isSpace(text[end]))
            ++end;
        const std::string_view token = text.substr(at, end - at);
        at = end;

        CallKind kind = CallKind::Bob;
        char letter = token.back();
        bool known = token.size() == 1;
        if (token.size() == 2) {
            known = token[0] == 's' || token[0] == 'S' || token[0] == '-';
            if (token[0] != '-')
                kind = CallKind::Single;
        }
        const int target = known ? positionPlace(letter, stage, leadEndMakesSeconds) : 0;
        if (target == 0) {
            error = isPrintable(token) ? quoted(token) + std::string(PositionHelp)
                                       : "a token" + std::string(PositionHelp);
            return false;
        }
        if (letter >= 'a' && letter <= 'z')
            letter = static_cast<char>(letter - 'a' + 'A');
        if (target > stage) {
            error = "position " + std::string(1, letter) + " is " + placeName(target) +
                    " place, and " + std::string(stageName(stage)) + " has only " +
                    std::to_string(stage) + " places";
            return false;
        }
        if (!hasCall(calls, kind, doublesSixes, error))
            return false;
        calling.steps.push_back({kind, static_cast<std::uint8_t>(target), letter});
    }
    return true;
}

int touchChangeLimit(int stage)
{
    int extent = 1;
    for (int n = 2; n <= stage && extent <= MaxTouchChanges; ++n)
        extent *= n;
    return std::min(extent, MaxTouchChanges);
}

std::string notRoundError(int stage)
{
    const int limit = touchChangeLimit(stage);
    if (limit == MaxTouchChanges)
        return std::string(NotRoundError);
    // Thousands set off by commas, digit by digit (an insert makes GCC 12 warn of an
    // overlap that cannot happen).
    const std::string digits = std::to_string(limit);
    std::string count;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            count += ',';
        count += digits[i];
    }
    return std::string("does not come round within the extent, ").append(count).append(" changes");
}

std::string callEffectWords(CallEffect effect, CallKind kind)
{
    const std::string call(callName(kind));
    switch (effect) {
    case CallEffect::RunIn:
        return "run in at the " + call;
    case CallEffect::RunOut:
        return "run out at the " + call;
    case CallEffect::Make:
        return "make the " + call;
    case CallEffect::None:
        break;
    }
    return {};
}

CallEffect Touch::effectOn(const CallMark& mark, int bell) const
{
    if (mark.kind == CallKind::Plain || mark.effectRow > rows.changes)
        return CallEffect::None;
    const int place = rows.placeOf(mark.effectRow, bell);
    if (place == 0)
        return CallEffect::None;
    return callEffects[static_cast<std::size_t>(mark.kind) - 1]
                      [static_cast<std::size_t>(place - 1)];
}

namespace {

// Where a bell in Place (0-based) goes over Change.
int placeAfter(int place, PlaceSet change, int stage)
{
    for (int q = 0; q < stage;) {
        if ((change & (PlaceSet{1} << q)) != 0 || q + 1 == stage) {
            if (q == place)
                return place;
            ++q;
            continue;
        }
        if (q == place)
            return q + 1;
        if (q + 1 == place)
            return q;
        q += 2;
    }
    return place;
}

// What Call, over the changes it replaces (as many from Replaced), does to the bell in each
// place where it first differs from them.
void prepareEffects(const PlaceSet* replaced, const std::vector<PlaceSet>& call, int stage,
                    std::array<CallEffect, 16>& effects)
{
    effects.fill(CallEffect::None);
    std::size_t first = 0;
    while (first < call.size() && call[first] == replaced[first])
        ++first;
    for (int start = 0; start < stage; ++start) {
        int plain = start;
        int called = start;
        bool makes = false;
        for (std::size_t i = first; i < call.size(); ++i) {
            const int plainNext = placeAfter(plain, replaced[i], stage);
            const int calledNext = placeAfter(called, call[i], stage);
            makes = makes || (calledNext == called && plainNext != plain);
            plain = plainNext;
            called = calledNext;
        }
        effects[static_cast<std::size_t>(start)] = makes            ? CallEffect::Make
                                                   : called < plain ? CallEffect::RunIn
                                                   : called > plain ? CallEffect::RunOut
                                                                    : CallEffect::None;
    }
}

// The rows of the plain lead from rounds, without pieces.
void ringPlainLead(const std::vector<PlaceSet>& lead, int stage, RowBlock& block)
{
    const auto width = static_cast<std::size_t>(stage);
    block.stage = stage;
    block.changes = static_cast<int>(lead.size());
    block.bells.resize((lead.size() + 1) * width);
    for (int p = 0; p < stage; ++p)
        block.bells[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(p + 1);
    for (std::size_t i = 0; i < lead.size(); ++i)
        for (int p = 0; p < stage; ++p)
            block.bells[(i + 1) * width + static_cast<std::size_t>(placeAfter(p, lead[i], stage))] =
                block.bells[i * width + static_cast<std::size_t>(p)];
}

// One kind of lead as the builder rings it: its changes as masks, where each place's bell
// ends the lead, and where a call first differs from the plain lead.
struct LeadKind {
    std::vector<ChangeMasks>* masks = nullptr; // the touch's workspace's
    std::array<std::uint8_t, RowBytes> to{};   // to[q]: the place the bell starting in q ends in
    int firstDifference = 0;                   // the index of the first changed change
};

void prepareLead(const std::vector<PlaceSet>& lead, const Call* call, int stage, LeadKind& kind)
{
    const std::size_t length = lead.size();
    const std::size_t callStart = call != nullptr ? length - call->changes.size() : length;
    std::vector<ChangeMasks>& masks = *kind.masks;
    masks.resize(length);
    kind.firstDifference = static_cast<int>(callStart);
    bool differs = false;
    Row128 row = roundsRow(stage);
    for (std::size_t i = 0; i < length; ++i) {
        const PlaceSet change = i < callStart ? lead[i] : call->changes[i - callStart];
        if (i >= callStart && !differs && change != lead[i]) {
            differs = true;
            kind.firstDifference = static_cast<int>(i);
        }
        masks[i] = changeMasks(change, stage);
        row = applyChange(row, masks[i].left);
    }
    std::uint8_t end[RowBytes];
    storeRow(end, row);
    for (int p = 0; p < stage; ++p)
        kind.to[end[p] - 1] = static_cast<std::uint8_t>(p);
}

// How many plain leads bring every lead head back: the order of the lead's permutation.
int leadHeadPeriod(const std::array<std::uint8_t, RowBytes>& to, int stage)
{
    int period = 1;
    bool seen[RowBytes] = {};
    for (int start = 0; start < stage; ++start) {
        int cycle = 0;
        for (int p = start; !seen[p]; p = to[static_cast<std::size_t>(p)]) {
            seen[p] = true;
            ++cycle;
        }
        if (cycle > 0)
            period = std::lcm(period, cycle);
    }
    return period;
}

} // namespace

bool buildTouch(const std::vector<PlaceSet>& lead, int stage, const MethodCalls& calls,
                std::string_view text, Touch& touch, std::string& error)
{
    Calling& calling = touch.calling;
    if (!parseCalling(text, lead, stage, calls, calling, error)) {
        touch.rows.changes = 0;
        return false;
    }
    return buildTouch(lead, stage, calls, calling, touch, error);
}

namespace {

// The storage of a touch made ready for its rows, and rounds stored as its first.
void startTouch(Touch& touch, int stage, int leadLength)
{
    const auto width = static_cast<std::size_t>(stage);
    const std::size_t size = (static_cast<std::size_t>(MaxTouchChanges) + 1) * width + RowBytes;
    if (touch.rows.bells.size() < size)
        touch.rows.bells.resize(size);
    if (touch.pieces.size() < size)
        touch.pieces.resize(size);
    const auto mostLeads = static_cast<std::size_t>(MaxTouchChanges / leadLength + 1);
    touch.calls.clear();
    touch.calls.reserve(mostLeads);
    touch.leadEnds.clear();
    touch.leadEnds.reserve(mostLeads);
    touch.rows.stage = stage;
    touch.leadLength = leadLength;
    touch.parts = 0;
}

// The touch of a principle with sixes: one calling symbol per six end, the call in place of
// the six end's change.
bool ringSixes(const std::vector<PlaceSet>& lead, int stage, const MethodCalls& calls,
               const Calling& calling, Touch& touch, std::string& error)
{
    const SixEnds& sixes = touch.sixes;
    const int leadLength = static_cast<int>(lead.size());
    std::vector<ChangeMasks>& plain = touch.workspace.scratch().masks;
    plain.resize(lead.size());
    for (std::size_t i = 0; i < lead.size(); ++i)
        plain[i] = changeMasks(lead[i], stage);
    std::array<ChangeMasks, 3> sixEnd{}; // by CallKind; the plain six end is the lead's own
    const PlaceSet* replaced = &lead[static_cast<std::size_t>(sixes.first)];
    for (const CallKind kind : {CallKind::Bob, CallKind::Single})
        if (const std::optional<Call>& call = calls.call(kind)) {
            sixEnd[static_cast<std::size_t>(kind)] = changeMasks(call->changes.front(), stage);
            prepareEffects(replaced, call->changes, stage,
                           touch.callEffects[static_cast<std::size_t>(kind) - 1]);
        }

    const Row128 rounds = roundsRow(stage);
    RowWriter writer(touch.rows.bells.data(), touch.pieces.data(), stage);
    const std::size_t steps = calling.steps.size();
    std::size_t used = 0; // the symbols of the part rung so far
    touch.parts = 1;
    const int limit = touchChangeLimit(stage);
    for (int change = 0; change < limit; ++change) {
        const int index = change % leadLength;
        const ChangeMasks* masks = &plain[static_cast<std::size_t>(index)];
        if (sixes.isSixEnd(change)) {
            if (used == steps) {
                ++touch.parts;
                used = 0;
            }
            const CallKind kind = calling.steps[used++].call;
            if (kind != CallKind::Plain) {
                masks = &sixEnd[static_cast<std::size_t>(kind)];
                touch.calls.push_back({kind, change, rowCalledOn(change), change});
            }
        }
        if (index == leadLength - 1)
            touch.leadEnds.push_back(change);
        writer.ring(*masks);
        touch.rows.changes = change + 1;
        if (sameRow(writer.row(), rounds)) {
            if (used != steps) {
                error = ComesRoundEarlyError;
                return false;
            }
            writer.finish();
            return true;
        }
    }
    error = notRoundError(stage);
    return false;
}

} // namespace

bool buildTouch(const std::vector<PlaceSet>& lead, int stage, const MethodCalls& calls,
                const Calling& calling, Touch& touch, std::string& error)
{
    error.clear();
    touch.rows.changes = 0;
    if (stage < MinStage || stage > MaxStage || lead.empty()) {
        error = lead.empty() ? "no changes" : "the stage must be 3 to 16 bells";
        return false;
    }
    if (calling.steps.empty()) {
        error = "the calling is empty";
        return false;
    }
    if (error = callProblem(calls, lead, stage); !error.empty())
        return false;

    if (&calling != &touch.calling)
        touch.calling = calling; // into the storage it had: nothing allocated once grown
    const int leadLength = static_cast<int>(lead.size());
    startTouch(touch, stage, leadLength);
    ringPlainLead(lead, stage, touch.plainLead);
    const SixEnds sixes = findSixEnds(lead, stage);
    touch.sixes.first = sixes.first;
    touch.sixes.kinds.assign(sixes.kinds.begin(), sixes.kinds.end());
    for (auto& effects : touch.callEffects)
        effects.fill(CallEffect::None);
    if (sixes.any()) {
        if (calling.form == CallingForm::Positions) {
            error = PrinciplePositionsError;
            return false;
        }
        return ringSixes(lead, stage, calls, calling, touch, error);
    }

    // The three kinds of lead, indexed by CallKind.
    std::array<LeadKind, 3> kinds;
    for (std::size_t k = 0; k < kinds.size(); ++k)
        kinds[k].masks = &touch.workspace.scratch().leadKinds[k];
    prepareLead(lead, nullptr, stage, kinds[0]);
    for (const CallKind kind : {CallKind::Bob, CallKind::Single}) {
        const std::optional<Call>& call = calls.call(kind);
        prepareLead(lead, call ? &*call : nullptr, stage, kinds[static_cast<std::size_t>(kind)]);
        if (call)
            prepareEffects(lead.data() + (lead.size() - call->changes.size()), call->changes, stage,
                           touch.callEffects[static_cast<std::size_t>(kind) - 1]);
    }
    const int period = leadHeadPeriod(kinds[0].to, stage);

    const Row128 rounds = roundsRow(stage);
    RowWriter writer(touch.rows.bells.data(), touch.pieces.data(), stage);
    const int limit = touchChangeLimit(stage);
    int changes = 0;
    int observation = stage - 1; // the heaviest bell's place, 0-based, at the lead head

    // How a lead may come round: not at all (before a part's last call), only at its end (the
    // lead of a part's last call), or anywhere (the plain leads a part runs on into).
    enum class Round { Never, AtEnd, Anywhere };
    enum class Rung { On, Round, Early, TooLong };
    auto ringLead = [&](CallKind kind, Round round) {
        const LeadKind& leadKind = kinds[static_cast<std::size_t>(kind)];
        const int start = changes;
        if (kind != CallKind::Plain) {
            const int effect = start + leadKind.firstDifference;
            touch.calls.push_back({kind, effect, rowCalledOn(effect), start + leadLength - 1});
        }
        touch.leadEnds.push_back(start + leadLength - 1);
        const ChangeMasks* change = leadKind.masks->data();
        for (int i = 0; i < leadLength; ++i, ++change) {
            if (changes == limit)
                return Rung::TooLong;
            writer.ring(*change);
            ++changes;
            if (sameRow(writer.row(), rounds)) {
                const bool allowed =
                    round == Round::Anywhere || (round == Round::AtEnd && i == leadLength - 1);
                if (allowed && i < leadLength - 1)
                    touch.leadEnds.pop_back(); // the touch ends in mid-lead
                return allowed ? Rung::Round : Rung::Early;
            }
        }
        observation = leadKind.to[static_cast<std::size_t>(observation)];
        return Rung::On;
    };
    auto finish = [&](Rung rung) {
        touch.rows.changes = changes;
        if (rung == Rung::Round) {
            writer.finish();
            return true;
        }
        error = rung == Rung::Early ? std::string(ComesRoundEarlyError) : notRoundError(stage);
        return false;
    };

    const std::size_t steps = calling.steps.size();
    // Each part rings at least a lead, so the limit on changes ends the loop.
    for (int part = 1;; ++part) {
        touch.parts = part;
        for (std::size_t s = 0; s < steps; ++s) {
            const CallingStep step = calling.steps[s];
            const bool lastStep = s + 1 == steps;
            if (calling.form == CallingForm::Positions) {
                // The plain leads before the lead end where the call brings the observation
                // bell to its place; past a whole period the lead heads only repeat. Those
                // before a part's first call are the last part's, run on: rounds may come
                // there.
                const auto& to = kinds[static_cast<std::size_t>(step.call)].to;
                const auto& plainTo = kinds[0].to;
                const int target = step.place - 1;
                int plain = 0;
                for (int p = observation;
                     to[static_cast<std::size_t>(p)] != target && plain < period;
                     p = plainTo[static_cast<std::size_t>(p)])
                    ++plain;
                const bool runOn = s == 0 && part > 1;
                const auto comesUpNot = [&] {
                    touch.rows.changes = changes;
                    error = "position " + std::string(1, step.letter) + " does not come up";
                    return false;
                };
                if (plain == period && !runOn)
                    return comesUpNot();
                for (int i = 0; i < plain; ++i) {
                    const Rung rung =
                        ringLead(CallKind::Plain, runOn ? Round::Anywhere : Round::Never);
                    if (rung != Rung::On) {
                        if (rung == Rung::Round)
                            touch.parts = part - 1;
                        return finish(rung);
                    }
                }
                if (plain == period)
                    return comesUpNot();
            }
            const Rung rung = ringLead(step.call, lastStep ? Round::AtEnd : Round::Never);
            if (step.call != CallKind::Plain && calling.form == CallingForm::Positions)
                touch.calls.back().position = step.letter;
            if (rung != Rung::On)
                return finish(rung);
        }
    }
}

} // namespace tellaby
