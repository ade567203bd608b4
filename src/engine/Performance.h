#pragma once

#include "engine/Calls.h"
#include "engine/PlainCourse.h"
#include "engine/Rhythm.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tellaby {

// How the band ends once the method has come round.
enum class RingingEnd : std::uint8_t {
    Stand,       // rounds again, "Stand" at a handstroke, the last row a backstroke
    StopAtRounds // the line's own last row is the last rung
};

// What the conductor says, in the order a performance says it.
enum class SpokenCall : std::uint8_t {
    LookTo,
    TreblesGoing,
    ShesGone,
    Go,
    Bob,
    Single,
    ThatsAll,
    Stand
};

// One of the conductor's words: spoken at Slot, shown until Until (slots of the band's rows).
struct PerformanceCall {
    SpokenCall call = SpokenCall::Bob;
    double slot = 0;
    double until = 0;
};

struct PerformanceOptions {
    // Whole pulls of rounds before the line, the last ending with its own rounds; as many
    // after it comes round. 0: the line alone, from its first row, as it was traced.
    int roundsPulls = 0;
    RingingEnd end = RingingEnd::Stand;
    std::string methodName;    // for "Go ..."
    bool handstrokeGap = true; // as the rhythm the rows are rung at (Rhythm)
};

inline constexpr int MinRoundsPulls = 2;
inline constexpr int MaxRoundsPulls = 10;
inline constexpr int DefaultRoundsPulls = 2;

// A line as a band rings it: from rounds, "Look to", the treble pulled off at handstroke, a
// few whole pulls of rounds, "Go", the line with its calls a pull ahead, "That's all", rounds
// again and "Stand". The band's rows are the line's with rounds before and after; their row 0
// is rounds at backstroke, never rung, so that the rhythm's strokes hold for them as for the
// line (the line's row 0 stays a backstroke). Built once; everything else is a lookup.
class Performance {
public:
    Performance() = default;
    // Line's rows FirstRow to LastRow (clamped), with CalledAt[r] the call called on the
    // line's row r (rows beyond it are plain). With rounds, the band rings the line from its
    // row 0 whatever FirstRow is (the ringer takes over there); it rounds off only a line
    // whose last row is rounds.
    Performance(const RowBlock& line, int firstRow, int lastRow, std::span<const CallKind> calledAt,
                const PerformanceOptions& options);

    // The band's rows; those rung are firstRow() to lastRow().
    const RowBlock& rows() const { return m_rows; }
    int firstRow() const { return m_firstRow; }
    int lastRow() const { return m_lastRow; }
    // The band's row of the line's row 0, and back.
    int lineOffset() const { return m_offset; }
    int bandRow(int lineRow) const { return lineRow + m_offset; }
    int lineRow(int bandRow) const { return bandRow - m_offset; }
    // Whether a band row is one of the line's (not the rounds around it).
    bool inLine(int bandRow) const { return bandRow >= m_lineFirst && bandRow <= m_lineLast; }
    // The band rows of the line's first row traced and its last.
    int lineFirst() const { return m_lineFirst; }
    int lineLast() const { return m_lineLast; }
    // Where the ringing starts, in slots: before the first blow when there are words to say.
    double startSlot() const { return m_startSlot; }
    // Where it is over: the end of the last row's time.
    double endSlot() const { return m_rhythm.rowEnds(m_lastRow); }

    // Every word, by slot.
    std::span<const PerformanceCall> calls() const { return m_calls; }
    // The words shown at Slot: the latest call being shown, else none.
    const PerformanceCall* shownAt(double slot) const;

    // What the conductor says: "Look to", "Go Plain Bob", "Bob" ...
    std::string spoken(SpokenCall call) const;
    // What the window shows: as spoken, with "Bob!" and "Single!" as the game has shown them.
    std::string shown(SpokenCall call) const;

private:
    void addCalls(std::span<const CallKind> calledAt, int lineFirst, int lineLast, bool rounds);

    RowBlock m_rows;
    Rhythm m_rhythm;
    int m_firstRow = 0;
    int m_lastRow = 0;
    int m_offset = 0;
    int m_lineFirst = 0;
    int m_lineLast = 0;
    double m_startSlot = 0;
    std::string m_goName;
    std::vector<PerformanceCall> m_calls;
};

// The name a conductor says after "Go": the method's title without its stage and without the
// class words a ringer drops ("Cambridge Surprise Minor": "Cambridge"; "Stedman Triples":
// "Stedman"), keeping "Bob" and "Place" ("Plain Bob"). The whole title when nothing is left.
std::string conductorsName(std::string_view title);

} // namespace tellaby
