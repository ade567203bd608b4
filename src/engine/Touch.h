#pragma once

#include "engine/BuildWorkspace.h"
#include "engine/Calls.h"
#include "engine/PlainCourse.h"
#include "engine/Sixes.h"

#include <array>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tellaby {

// The longest touch the game traces. A calling may take as many parts as it likes to come
// round within it.
inline constexpr int MaxTouchChanges = 10080;

// The changes a touch on Stage bells must come round within: the extent (every row once,
// Stage! changes) or MaxTouchChanges, whichever is less.
int touchChangeLimit(int stage);

// How a calling is written.
//
// Lead by lead: one symbol per lead, p or . plain, - or b bob, s single; white space is
// ignored. For a principle with sixes (Stedman, Erin) one symbol per six end instead,
// counted from the first six end after rounds. Positions: tokens between white space, each a
// position letter (H W M I B O T F V X S E N, either case), with s or S before it for a single or -
// for a bob (the default).
//
// The calling is read as positions when it holds a position letter that is not also a
// lead-by-lead symbol: any of H W M I O T F V X E N in either case, or a capital B or S.
// Otherwise it is read lead by lead, where the symbols are lower case (a capital P is taken
// as p, since nothing else could be meant). So "b", "s" and "-" alone are a bob, a single,
// a bob every lead, while "B" and "S" alone are a bob at Before and at 7ths, and "sS" a
// single at 7ths.
enum class CallingForm { LeadByLead, Positions };

// One step of a calling: a lead (lead by lead), or a call at a position (Place: where the
// observation bell stands, 1-based, in the lead head just after the call).
struct CallingStep {
    CallKind call = CallKind::Plain;
    std::uint8_t place = 0; // positions only
    char letter = 0;        // positions only: the position's letter, in capitals
};

struct Calling {
    CallingForm form = CallingForm::LeadByLead;
    std::vector<CallingStep> steps; // one part
};

// Reads a calling for a method (its lead and calls) on Stage bells. Fails, with Error in a
// ringer's words, for an empty calling, a symbol or token that is not part of its form, a
// position beyond the stage, a call the method has no notation for ("this method has no
// single"; DoublesSixesError for a principle with sixes on five bells), or positions for a
// principle (PrinciplePositionsError), which has no hunt bell for them to be reckoned by.
bool parseCalling(std::string_view text, const std::vector<PlaceSet>& lead, int stage,
                  const MethodCalls& calls, Calling& calling, std::string& error);

// Where a call is marked on the touch.
struct CallMark {
    CallKind kind = CallKind::Bob;
    int effectRow = 0; // the row the call's first change that differs from the plain lead
                       // starts from: where it takes effect, the lead end for a one-change call
    int calledRow = 0; // where the conductor calls it (rowCalledOn)
    int lastRow = 0;   // the row its last change starts from: the lead end, or the six end
    char position = 0; // a calling by positions: the position's letter; 0 lead by lead
};

// What a call does to a bell, against the plain lead end (or six end) it replaces: nothing,
// or it leaves the bell lower (nearer the front) or higher than the plain one would, or it
// makes the bell make a place that the plain one does not.
enum class CallEffect : std::uint8_t { None, RunIn, RunOut, Make };

// "run in at the bob", "run out at the single", "make the bob"; empty for None.
std::string callEffectWords(CallEffect effect, CallKind kind);

// A touch as built: its rows from rounds to the first rounds and their path pieces (as
// buildPlainCourse gives them), and where the calls and lead ends are.
struct Touch {
    RowBlock rows;
    std::vector<std::uint8_t> pieces; // row-major like Rows, a piece code a cell
    int leadLength = 0;
    int parts = 0;
    std::vector<CallMark> calls; // in row order
    // The row each lead's last change starts from, under which its lead-end line is drawn:
    // leadLength - 1, 2 x leadLength - 1, ...
    std::vector<int> leadEnds;
    // A principle's six ends (none for other methods): its rules go under them, not under
    // the lead ends, and its calls are made there.
    SixEnds sixes;
    // What each call does to the bell standing in place p + 1 where it takes effect
    // (effectRow), by CallKind - 1.
    std::array<std::array<CallEffect, 16>, 2> callEffects{};
    // The calling it was built from, and the storage a rebuild into the same touch reuses.
    Calling calling;
    BuildWorkspace workspace;
    // The method's plain lead from rounds: a touch's first rows are the plain course's and
    // its last come into rounds as the plain course's last do, so its ends are read against it.
    RowBlock plainLead;

    int changes() const { return rows.changes; }
    // What Mark does to Bell (1-based).
    CallEffect effectOn(const CallMark& mark, int bell) const;
};

// The messages of a touch that cannot be rung, as the ringer reads them.
inline constexpr std::string_view ComesRoundEarlyError =
    "comes round before the calling is complete";
inline constexpr std::string_view NotRoundError = "does not come round within 10,080 changes";
// NotRoundError, or on seven bells or fewer "does not come round within the extent, 5,040
// changes".
std::string notRoundError(int stage);
inline constexpr std::string_view PrinciplePositionsError =
    "calling positions belong to methods with a hunt bell: write a principle's calling one "
    "symbol per lead, or per six end for Stedman and Erin (p, - or s)";

// Builds a touch: from rounds, the method's lead again and again, each lead whose step is a
// call ending with that call's changes in place of its own last ones. The calling is one
// part, repeated until rounds comes; the touch ends at the first rounds. In the positions
// form each token is made at the first lead end, from where the previous one was made, at
// which its call brings the observation bell (the stage's heaviest bell) to its place; the
// leads in between are plain. A part runs on to where the next part's first call comes up:
// the plain leads after its last call belong to it, and rounds in them ends the touch (Plain
// Bob Major's W is -pppppp). Lead by lead, a part ends with its last lead.
//
// A principle with sixes rings its calling one symbol per six end, the call in place of the
// six end's change; rounds may come anywhere after a part's last six end and before the next
// part's first.
//
// Fails, with Error in a ringer's words, for what parseCalling refuses, for calls that
// callProblem refuses, and for a touch that comes round before the end of a part
// (ComesRoundEarlyError), a position that does not come up within as many plain leads as it
// takes the lead heads to repeat ("position I does not come up"), or no rounds within
// touchChangeLimit changes (notRoundError). The touch is then
// meaningless, but for changes(): the changes rung before the touch was refused.
//
// Reuses Touch's storage: building again into the same touch allocates nothing once it is
// large enough, except the calling's steps.
bool buildTouch(const std::vector<PlaceSet>& lead, int stage, const MethodCalls& calls,
                std::string_view calling, Touch& touch, std::string& error);

// The same from a calling already read.
bool buildTouch(const std::vector<PlaceSet>& lead, int stage, const MethodCalls& calls,
                const Calling& calling, Touch& touch, std::string& error);

} // namespace tellaby
