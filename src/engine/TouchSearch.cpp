#include "engine/TouchSearch.h"

#include "engine/RowSet.h"
#include "engine/Sixes.h"
#include "engine/Touch.h"
#include "engine/TouchProof.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>
#include <tuple>
#include <unordered_set>

namespace tellaby {

namespace {

// A row as the search steps it: Row[p] is the bell (0-based) in place p (0-based).
using Row = std::array<std::uint8_t, 16>;

std::uint64_t keyOf(const Row& row, int stage)
{
    std::uint64_t key = 0;
    for (int p = 0; p < stage; ++p)
        key |= static_cast<std::uint64_t>(row[static_cast<std::size_t>(p)]) << (4 * p);
    return key;
}

Row roundsOf(int stage)
{
    Row row{};
    for (int p = 0; p < stage; ++p)
        row[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(p);
    return row;
}

void applyChange(Row& row, PlaceSet made, int stage)
{
    for (int p = 0; p < stage;) {
        if ((made & placeBit(p + 1)) != 0 || p + 1 == stage) {
            ++p;
        } else {
            std::swap(row[static_cast<std::size_t>(p)], row[static_cast<std::size_t>(p + 1)]);
            p += 2;
        }
    }
}

// A lead or a six of one kind, as a whole: where each place's bell ends, and the lead heads
// (or six heads) from which a row of it is rounds.
struct Unit {
    int length = 0;
    std::vector<PlaceSet> changes;
    Row to{};                         // to[q]: the place the bell starting in q ends in
    std::vector<std::uint64_t> round; // round[j - 1]: the head whose j-th row is rounds

    void prepare(const std::vector<PlaceSet>& changes, int stage)
    {
        this->changes = changes;
        length = static_cast<int>(changes.size());
        round.clear();
        Row row = roundsOf(stage);
        for (const PlaceSet change : changes) {
            applyChange(row, change, stage);
            Row inverse{};
            for (int p = 0; p < stage; ++p)
                inverse[row[static_cast<std::size_t>(p)]] = static_cast<std::uint8_t>(p);
            round.push_back(keyOf(inverse, stage));
        }
        for (int p = 0; p < stage; ++p)
            to[row[static_cast<std::size_t>(p)]] = static_cast<std::uint8_t>(p);
    }
    // The row of the change from Head at which rounds comes, 1-based; 0 for none.
    int roundsFrom(std::uint64_t head) const
    {
        for (std::size_t j = 0; j < round.size(); ++j)
            if (round[j] == head)
                return static_cast<int>(j) + 1;
        return 0;
    }
    void apply(Row& head, int stage) const
    {
        Row next{};
        for (int p = 0; p < stage; ++p)
            next[to[static_cast<std::size_t>(p)]] = head[static_cast<std::size_t>(p)];
        head = next;
    }
};

// How many units of this kind bring every head back: the order of To as a permutation.
int periodOf(const Row& to, int stage)
{
    int period = 1;
    std::array<bool, 16> seen{};
    for (int start = 0; start < stage; ++start) {
        int cycle = 0;
        for (int p = start; !seen[static_cast<std::size_t>(p)];
             p = to[static_cast<std::size_t>(p)]) {
            seen[static_cast<std::size_t>(p)] = true;
            ++cycle;
        }
        if (cycle > 0)
            period = std::lcm(period, cycle);
    }
    return period;
}

// The letter that writes a call bringing the observation bell to Place (1-based): home,
// wrong and middle first, as compositions are written; 0 for a place no letter names.
char letterFor(int place, int stage)
{
    const bool even = stage % 2 == 0;
    if (place == stage)
        return 'H';
    if (place == (even ? stage - 1 : stage - 2))
        return 'W';
    if (place == (even ? stage - 2 : stage - 1))
        return 'M';
    constexpr std::string_view Low = "??IOFVXSEN"; // places 2 to 9
    return place >= 2 && place <= 9 ? Low[static_cast<std::size_t>(place)] : 0;
}

// One token of a calling as the search holds it.
struct Token {
    CallKind call = CallKind::Bob;
    std::uint8_t place = 0; // positions: the observation bell's place after the call
    char letter = 0;        // positions
    int gap = 0;            // the plain leads (or six ends) before the call
};

// A calling found to come round, before it is built.
struct Candidate {
    std::vector<Token> tokens;
    int trailing = 0; // sixes: plain six ends after the last call
    int changes = 0;
    int parts = 0;
    // The calls lead by lead (or a lead of sixes at a time) from rounds to rounds, as the
    // least of its rotations: the same for callings that ring the same touch.
    std::u32string sameAs;
};

// Where the least rotation of Text starts (Booth's algorithm): linear in its length.
std::size_t leastRotation(const std::u32string& text)
{
    const std::u32string s = text + text;
    std::vector<int> f(s.size(), -1);
    std::size_t k = 0;
    for (std::size_t j = 1; j < s.size(); ++j) {
        const char32_t sj = s[j];
        int i = f[j - k - 1];
        while (i != -1 && sj != s[k + static_cast<std::size_t>(i) + 1]) {
            if (sj < s[k + static_cast<std::size_t>(i) + 1])
                k = j - static_cast<std::size_t>(i) - 1;
            i = f[static_cast<std::size_t>(i)];
        }
        if (sj != s[k + static_cast<std::size_t>(i + 1)]) {
            if (sj < s[k])
                k = j;
            f[j - k] = -1;
        } else {
            f[j - k] = i + 1;
        }
    }
    return k % std::max<std::size_t>(text.size(), 1);
}

// Lead heads (or six heads) met so far in one touch, cleared in O(1).
class HeadSet {
public:
    // Room for Heads heads, at most half full.
    void reserve(int heads)
    {
        std::size_t size = 64;
        while (size < 2 * static_cast<std::size_t>(heads))
            size *= 2;
        m_keys.assign(size, 0);
        m_stamps.assign(size, 0);
        m_generation = 0;
    }
    void clear()
    {
        if (++m_generation == 0) {
            std::fill(m_stamps.begin(), m_stamps.end(), 0);
            m_generation = 1;
        }
    }
    // False when Key is there already.
    bool insert(std::uint64_t key)
    {
        std::uint64_t slot = (key * 0x9E3779B97F4A7C15ULL) >> 32;
        for (;; ++slot) {
            slot &= m_keys.size() - 1;
            if (m_stamps[slot] != m_generation) {
                m_stamps[slot] = m_generation;
                m_keys[slot] = key;
                return true;
            }
            if (m_keys[slot] == key)
                return false;
        }
    }

private:
    std::vector<std::uint64_t> m_keys;
    std::vector<std::uint32_t> m_stamps;
    std::uint32_t m_generation = 0;
};

class Searcher {
public:
    Searcher(const std::vector<PlaceSet>& lead, int stage, const MethodCalls& calls,
             const TouchSearchLimits& limits, TouchSearchControl* control)
        : m_lead(lead), m_stage(stage), m_calls(calls), m_limits(limits), m_control(control)
    {
    }

    TouchSearchResult run();

private:
    enum class Round { Never, AtEnd, Anywhere };
    enum class Rung { On, Round, Early, TooLong };

    bool stopped();
    // Rings a unit from Head: On, with Head and Changes moved on; Round, with Changes at
    // rounds; Early for rounds where Allowed does not allow it; TooLong past the limit.
    Rung ring(const Unit& unit, Row& head, std::uint64_t& key, Round allowed, int& changes) const;

    void searchPositions(int depth, const Row& head, std::uint64_t key, int observation,
                         int changes);
    bool positionsComeRound(Row head, std::uint64_t key, int observation, int changes);

    void searchSixes(int depth, const Row& head, std::uint64_t key, int units, int changes);
    void trySixes(const Row& callHead, const Row& afterCall, int units, int changes);
    bool comesRoundLater(const Row& head, int block, int partsABlock, int& changes,
                         int& parts) const;
    const Unit& sixUnit(int index, CallKind call) const
    {
        return m_sixUnits[static_cast<std::size_t>(index % m_sixTypes)]
                         [static_cast<std::size_t>(call)];
    }

    void keep(int trailing, int changes, int parts);
    void firstPart(); // m_sequence: the first part's calls, lead by lead
    void prove(TouchSearchResult& result);

    const std::vector<PlaceSet>& m_lead;
    int m_stage;
    const MethodCalls& m_calls;
    TouchSearchLimits m_limits;
    TouchSearchControl* m_control;
    bool m_cancelled = false;
    int m_maxCalls = 0;
    std::uint64_t m_tried = 0;

    std::uint64_t m_roundsKey = 0;
    std::vector<CallKind> m_kinds;     // the calls the method has
    std::vector<Token> m_tokens;       // the calling being extended
    std::vector<std::uint64_t> m_path; // the heads of its first part, from rounds
    std::vector<CallKind> m_sequence;  // positions: the calls lead by lead of the touch tried
    int m_roundParts = 0;              // positionsComeRound: the parts and changes to rounds
    int m_roundChanges = 0;
    std::vector<Candidate> m_found;
    HeadSet m_heads;

    // Positions: a lead of each kind, by CallKind.
    std::array<Unit, 3> m_leads;
    int m_period = 0; // plain leads that bring every lead head back

    // Sixes: a six of each kind, by the six's place in the lead and by CallKind.
    std::vector<std::array<Unit, 3>> m_sixUnits;
    int m_sixTypes = 0;
    int m_first = 0;                       // changes before the first six end
    int m_longestGap = 0;                  // plain sixes in the plain course, less one
    Row m_firstHead{};                     // the row the first six end is rung from
    std::vector<CallKind> m_part;          // the part tried: its symbol a six end
    std::vector<std::uint64_t> m_lastRows; // the rows of its first parts' last sixes
    std::vector<int> m_lastAt;             // the changes at which each comes
};

bool Searcher::stopped()
{
    ++m_tried;
    if ((m_tried & 255) == 0 && m_control != nullptr) {
        m_control->tried.store(m_tried, std::memory_order_relaxed);
        m_cancelled = m_control->cancel.load(std::memory_order_relaxed);
    }
    return m_cancelled;
}

Searcher::Rung Searcher::ring(const Unit& unit, Row& head, std::uint64_t& key, Round allowed,
                              int& changes) const
{
    if (const int j = unit.roundsFrom(key); j > 0) {
        if (changes + j > m_limits.maxChanges)
            return Rung::TooLong;
        changes += j;
        const bool ok = allowed == Round::Anywhere || (allowed == Round::AtEnd && j == unit.length);
        return ok ? Rung::Round : Rung::Early;
    }
    if (changes + unit.length > m_limits.maxChanges)
        return Rung::TooLong;
    changes += unit.length;
    unit.apply(head, m_stage);
    key = keyOf(head, m_stage);
    return Rung::On;
}

void Searcher::firstPart()
{
    m_sequence.clear();
    for (const Token& t : m_tokens) {
        m_sequence.insert(m_sequence.end(), static_cast<std::size_t>(t.gap), CallKind::Plain);
        m_sequence.push_back(t.call);
    }
}

void Searcher::keep(int trailing, int changes, int parts)
{
    if (m_sixTypes > 0) {
        firstPart();
        m_sequence.insert(m_sequence.end(), static_cast<std::size_t>(trailing), CallKind::Plain);
        const std::size_t length = m_sequence.size();
        m_sequence.reserve(length * static_cast<std::size_t>(parts));
        for (std::size_t i = length; i < length * static_cast<std::size_t>(parts); ++i)
            m_sequence.push_back(m_sequence[i - length]);
    }
    // A symbol a lead of sixes, so that rotations keep quick and slow sixes in their order.
    const std::size_t group = m_sixTypes > 0 ? static_cast<std::size_t>(m_sixTypes) : 1;
    std::u32string text;
    for (std::size_t i = 0; i < m_sequence.size(); i += group) {
        char32_t symbol = 0;
        for (std::size_t j = i; j < i + group; ++j)
            symbol =
                symbol * 3 + (j < m_sequence.size() ? static_cast<char32_t>(m_sequence[j]) : 0);
        text += symbol;
    }
    const std::size_t least = leastRotation(text);
    m_found.push_back(
        {m_tokens, trailing, changes, parts, text.substr(least) + text.substr(0, least)});
}

// ---- Calling positions ----------------------------------------------------------------

// Extends the calling by one call at each position that comes up from Head, plain leads
// before it; each such calling is tried as a whole part.
void Searcher::searchPositions(int depth, const Row& head, std::uint64_t key, int observation,
                               int changes)
{
    const std::size_t pathSize = m_path.size();
    const Row& plainTo = m_leads[0].to;
    for (const CallKind kind : m_kinds) {
        const Unit& called = m_leads[static_cast<std::size_t>(kind)];
        Row h = head;
        std::uint64_t k = key;
        int q = observation;
        int ch = changes;
        std::uint32_t targets = 0; // the places already reached with fewer plain leads
        for (int a = 0; a < m_period; ++a) {
            const int target = called.to[static_cast<std::size_t>(q)];
            const char letter = letterFor(target + 1, m_stage);
            if ((targets & (1u << target)) == 0 && letter != 0) {
                targets |= 1u << target;
                if (stopped())
                    break;
                Row h2 = h;
                std::uint64_t k2 = k;
                int ch2 = ch;
                m_tokens.push_back({kind, static_cast<std::uint8_t>(target + 1), letter, a});
                const Rung rung = ring(called, h2, k2, Round::AtEnd, ch2);
                if (rung == Rung::Round) {
                    firstPart();
                    keep(0, ch2, 1);
                } else if (rung == Rung::On &&
                           std::find(m_path.begin(), m_path.end(), k2) == m_path.end()) {
                    m_path.push_back(k2);
                    if (positionsComeRound(h2, k2, target, ch2))
                        keep(0, m_roundChanges, m_roundParts);
                    if (depth + 1 < m_maxCalls)
                        searchPositions(depth + 1, h2, k2, target, ch2);
                    m_path.pop_back();
                }
                m_tokens.pop_back();
            }
            // Another plain lead first: in the first part, rounds may not come in it.
            if (ring(m_leads[0], h, k, Round::Never, ch) != Rung::On ||
                std::find(m_path.begin(), m_path.end(), k) != m_path.end())
                break;
            m_path.push_back(k);
            q = plainTo[static_cast<std::size_t>(q)];
        }
        m_path.resize(pathSize);
        if (m_cancelled)
            return;
    }
}

// Rings the calling's later parts from the first part's end as buildTouch does (each call at
// the first lead end from the last where it brings the observation bell to its place):
// whether it comes round, true by its lead heads, within the limit.
bool Searcher::positionsComeRound(Row head, std::uint64_t key, int observation, int changes)
{
    m_heads.clear();
    for (const std::uint64_t k : m_path)
        m_heads.insert(k);
    const Unit& plain = m_leads[0];
    firstPart();
    const auto round = [&](Rung rung, int parts) {
        m_roundChanges = changes;
        m_roundParts = parts;
        return rung == Rung::Round;
    };
    for (int part = 2;; ++part) {
        for (std::size_t s = 0; s < m_tokens.size(); ++s) {
            const Token& token = m_tokens[s];
            const Unit& called = m_leads[static_cast<std::size_t>(token.call)];
            int plainLeads = 0;
            for (int p = observation;
                 called.to[static_cast<std::size_t>(p)] != token.place - 1 && plainLeads < m_period;
                 p = plain.to[static_cast<std::size_t>(p)])
                ++plainLeads;
            const bool runOn = s == 0;
            if (plainLeads == m_period && !runOn)
                return false;
            for (int i = 0; i < plainLeads; ++i) {
                const Rung rung =
                    ring(plain, head, key, runOn ? Round::Anywhere : Round::Never, changes);
                m_sequence.push_back(CallKind::Plain);
                if (rung != Rung::On)
                    return round(rung, part - 1);
                if (!m_heads.insert(key))
                    return false;
                observation = plain.to[static_cast<std::size_t>(observation)];
            }
            if (plainLeads == m_period)
                return false;
            const Round allowed = s + 1 == m_tokens.size() ? Round::AtEnd : Round::Never;
            const Rung rung = ring(called, head, key, allowed, changes);
            m_sequence.push_back(token.call);
            if (rung != Rung::On)
                return round(rung, part);
            if (!m_heads.insert(key))
                return false;
            observation = token.place - 1;
        }
    }
}

// ---- Six ends -------------------------------------------------------------------------

// Extends the calling by a call after each number of plain six ends, and tries each with
// every number of plain six ends after it. Units counts the sixes rung from the first six
// end; Head is the row the next six end is rung from.
void Searcher::searchSixes(int depth, const Row& head, std::uint64_t key, int units, int changes)
{
    const std::size_t pathSize = m_path.size();
    // A calling whose first call comes after a whole lead of plain sixes or more rings a touch
    // that one with that lead moved to its end rings from another point: only the first lead
    // is searched for its first call.
    const int longestGap = depth == 0 ? m_sixTypes - 1 : m_longestGap;
    for (const CallKind kind : m_kinds) {
        Row h = head;
        std::uint64_t k = key;
        int ch = changes;
        for (int a = 0; a <= longestGap; ++a) {
            const int at = units + a;
            Row h2 = h;
            std::uint64_t k2 = k;
            int ch2 = ch;
            m_tokens.push_back({kind, 0, 0, a});
            if (stopped()) {
                m_tokens.pop_back();
                break;
            }
            // Rounds in the called six ends a part that ends with it.
            const Rung rung = ring(sixUnit(at, kind), h2, k2, Round::Anywhere, ch2);
            if (rung == Rung::Round) {
                keep(0, ch2, 1);
            } else if (rung == Rung::On &&
                       std::find(m_path.begin(), m_path.end(), k2) == m_path.end()) {
                m_path.push_back(k2);
                trySixes(h, h2, at + 1, ch2);
                if (depth + 1 < m_maxCalls)
                    searchSixes(depth + 1, h2, k2, at + 1, ch2);
                m_path.pop_back();
            }
            m_tokens.pop_back();
            if (m_cancelled)
                break;
            // A plain six end first: it is not a part's last, so rounds may not come in it.
            if (ring(sixUnit(at, CallKind::Plain), h, k, Round::Never, ch) != Rung::On ||
                std::find(m_path.begin(), m_path.end(), k) != m_path.end())
                break;
            m_path.push_back(k);
        }
        m_path.resize(pathSize);
        if (m_cancelled)
            return;
    }
}

// Tries the calling with 0 and more plain six ends after its last call (CallHead: the row the
// call was rung from). A part is the same symbols each time, so once the sixes' kinds come
// back in step with the parts (after one part, or two of an odd length on Stedman), every
// later row is a row of those first parts with the bells relabelled: rounds comes where
// such a row is the inverse of the relabelling. Only the first parts are rung.
void Searcher::trySixes(const Row& callHead, const Row& afterCall, int units, int changes)
{
    const std::size_t pathSize = m_path.size();
    std::vector<CallKind>& part = m_part;
    part.clear();
    for (const Token& t : m_tokens) {
        part.insert(part.end(), static_cast<std::size_t>(t.gap), CallKind::Plain);
        part.push_back(t.call);
    }
    Row lastHead = callHead; // the row the part's last six is rung from
    Row head = afterCall;
    std::uint64_t key = keyOf(head, m_stage);
    // The plain sixes between a part's last call and the next part's first: more than a plain
    // course has in a row would repeat a row.
    const int longestTrailing = m_longestGap - m_tokens.front().gap;
    for (int trailing = 0; trailing <= longestTrailing; ++trailing) {
        if (trailing > 0) {
            // The plain six is the part's last: rounds in it ends a touch of one part.
            lastHead = head;
            const Rung rung =
                ring(sixUnit(units, CallKind::Plain), head, key, Round::Anywhere, changes);
            if (rung == Rung::Round && !stopped())
                keep(trailing, changes, 1);
            if (rung != Rung::On || std::find(m_path.begin(), m_path.end(), key) != m_path.end())
                break;
            m_path.push_back(key);
            part.push_back(CallKind::Plain);
            ++units;
        }
        if (stopped())
            break;
        const int length = units;
        const int inStep = m_sixTypes / std::gcd(length, m_sixTypes);
        // The rows of each first part's last six, and the changes at which each comes.
        m_lastRows.clear();
        m_lastAt.clear();
        const auto lastRows = [&](Row row, int index, int at) {
            for (const PlaceSet change : sixUnit(index, part.back()).changes) {
                applyChange(row, change, m_stage);
                m_lastRows.push_back(keyOf(row, m_stage));
                m_lastAt.push_back(++at);
            }
        };
        lastRows(lastHead, length - 1, changes - 6);
        Row h = head;
        std::uint64_t k = key;
        int ch = changes;
        bool on = true;
        for (int p = 1; p < inStep && on; ++p) {
            for (int i = 0; i < length && on; ++i) {
                const int index = p * length + i;
                const bool last = i + 1 == length;
                if (last)
                    lastRows(h, index, ch);
                const Rung rung = ring(sixUnit(index, part[static_cast<std::size_t>(i)]), h, k,
                                       last ? Round::Anywhere : Round::Never, ch);
                if (rung == Rung::Round)
                    keep(trailing, ch, p + 1);
                on = rung == Rung::On;
            }
        }
        int roundChanges = 0;
        int roundParts = 0;
        if (on && comesRoundLater(h, 6 * length * inStep, inStep, roundChanges, roundParts))
            keep(trailing, roundChanges, roundParts);
    }
    m_path.resize(pathSize);
}

// Whether rounds comes at one of the first parts' last rows (m_lastRows) some whole blocks of
// Block changes on, within the limit; Head is the row after the first block.
bool Searcher::comesRoundLater(const Row& head, int block, int partsABlock, int& changes,
                               int& parts) const
{
    // Rows a block on are the rows before relabelled: bell b becomes shift[b], where the
    // block's first row (the first six end's head) became Head.
    Row inverseFirst{};
    for (int p = 0; p < m_stage; ++p)
        inverseFirst[m_firstHead[static_cast<std::size_t>(p)]] = static_cast<std::uint8_t>(p);
    Row inverseShift{};
    for (int b = 0; b < m_stage; ++b)
        inverseShift[head[inverseFirst[static_cast<std::size_t>(b)]]] =
            static_cast<std::uint8_t>(b);
    const int earliest = *std::min_element(m_lastAt.begin(), m_lastAt.end());
    // S blocks on, a row R is rounds when R is the inverse relabelling taken S times.
    Row power = inverseShift;
    for (int s = 1; earliest + s * block <= m_limits.maxChanges; ++s) {
        const std::uint64_t target = keyOf(power, m_stage);
        for (std::size_t i = 0; i < m_lastRows.size(); ++i)
            if (m_lastRows[i] == target && m_lastAt[i] + s * block <= m_limits.maxChanges) {
                changes = m_lastAt[i] + s * block;
                parts = s * partsABlock + static_cast<int>(i / 6) + 1;
                return true;
            }
        for (int b = 0; b < m_stage; ++b)
            power[static_cast<std::size_t>(b)] = inverseShift[power[static_cast<std::size_t>(b)]];
    }
    return false;
}

// ---- Building, proving, ordering ------------------------------------------------------

// How a calling is written, and how plain its writing is: calls at home, wrong and middle
// read first, as compositions are usually called.
std::string callingText(const Candidate& c, bool sixes, int& oddness)
{
    std::string text;
    oddness = 0;
    for (const Token& t : c.tokens) {
        if (sixes) {
            text.append(static_cast<std::size_t>(t.gap), 'p');
            text += t.call == CallKind::Bob ? '-' : 's';
            continue;
        }
        if (!text.empty())
            text += ' ';
        if (t.call == CallKind::Single)
            text += 's';
        text += t.letter;
        oddness += t.letter == 'H' ? 0 : t.letter == 'W' ? 1 : t.letter == 'M' ? 2 : 3;
    }
    text.append(static_cast<std::size_t>(c.trailing), 'p');
    return text;
}

void Searcher::prove(TouchSearchResult& result)
{
    const bool sixes = m_sixTypes > 0;
    struct Written {
        const Candidate* candidate;
        std::string text;
        int oddness;
    };
    std::vector<Written> written;
    written.reserve(m_found.size());
    for (const Candidate& c : m_found) {
        Written w{&c, {}, 0};
        w.text = callingText(c, sixes, w.oddness);
        written.push_back(std::move(w));
    }
    const auto order = [](const Written& x) {
        return std::make_tuple(x.candidate->changes, x.candidate->tokens.size(), x.oddness,
                               std::cref(x.text));
    };
    std::sort(written.begin(), written.end(),
              [&](const Written& x, const Written& y) { return order(x) < order(y); });

    // Touches that ring the same rows, or the same touch from another point, are true or
    // false together: only the first writing is built.
    std::unordered_set<std::u32string> offered;
    Touch touch;
    RowSet seen;
    std::string error;
    Calling calling;
    calling.form = sixes ? CallingForm::LeadByLead : CallingForm::Positions;
    for (const Written& w : written) {
        if (m_control != nullptr && m_control->cancel.load(std::memory_order_relaxed)) {
            result.cancelled = true;
            result.touches.clear();
            return;
        }
        const Candidate& c = *w.candidate;
        if (!offered.insert(c.sameAs).second)
            continue;
        calling.steps.clear();
        for (const Token& t : c.tokens) {
            if (sixes)
                calling.steps.insert(calling.steps.end(), static_cast<std::size_t>(t.gap),
                                     CallingStep{});
            calling.steps.push_back(
                {t.call, sixes ? std::uint8_t{0} : t.place, sixes ? '\0' : t.letter});
        }
        calling.steps.insert(calling.steps.end(), static_cast<std::size_t>(c.trailing),
                             CallingStep{});
        if (!buildTouch(m_lead, m_stage, m_calls, calling, touch, error) ||
            touch.changes() > m_limits.maxChanges || !proveRows(touch.rows, seen).isTrue)
            continue;
        SuggestedTouch s{w.text, touch.changes(), touch.parts, 0, 0};
        for (const CallMark& mark : touch.calls)
            ++(mark.kind == CallKind::Bob ? s.bobs : s.singles);
        result.touches.push_back(std::move(s));
    }
}

TouchSearchResult Searcher::run()
{
    TouchSearchResult result;
    if (m_stage < MinStage || m_stage > MaxStage || m_lead.empty()) {
        result.problem = m_lead.empty() ? "no changes" : "the stage must be 3 to 16 bells";
        return result;
    }
    if (result.problem = callProblem(m_calls, m_lead, m_stage); !result.problem.empty())
        return result;
    for (const CallKind kind : {CallKind::Bob, CallKind::Single})
        if (m_calls.call(kind))
            m_kinds.push_back(kind);
    const SixEnds sixes = findSixEnds(m_lead, m_stage);
    if (sixes.any() && m_stage < 7) {
        result.problem = DoublesSixesError;
        return result;
    }
    if (!sixes.any() && huntBellsOf(m_lead, m_stage) == 0) {
        result.problem = NoSuggestionsError;
        return result;
    }
    if (m_kinds.empty()) {
        result.problem = "this method has no bob or single";
        return result;
    }
    // Every lead (or six) of the longest touch has a head: a lead is one change at least.
    m_heads.reserve(m_limits.maxChanges + 2);
    const Row rounds = roundsOf(m_stage);
    m_roundsKey = keyOf(rounds, m_stage);
    m_path.push_back(m_roundsKey);

    m_maxCalls = m_limits.maxCallsPerPart > 0 ? m_limits.maxCallsPerPart : sixes.any() ? 3 : 4;
    if (sixes.any()) {
        const int leadLength = static_cast<int>(m_lead.size());
        m_first = sixes.first;
        m_sixTypes = leadLength / 6;
        m_sixUnits.resize(static_cast<std::size_t>(m_sixTypes));
        for (int t = 0; t < m_sixTypes; ++t) {
            std::vector<PlaceSet> six;
            for (int j = 0; j < 6; ++j)
                six.push_back(m_lead[static_cast<std::size_t>((m_first + 6 * t + j) % leadLength)]);
            auto& units = m_sixUnits[static_cast<std::size_t>(t)];
            units[0].prepare(six, m_stage);
            for (const CallKind kind : m_kinds) {
                six.front() = m_calls.call(kind)->changes.front();
                units[static_cast<std::size_t>(kind)].prepare(six, m_stage);
            }
        }
        // The plain sixes of a plain course: more in a row than that repeat a six head.
        Row leadTo = roundsOf(m_stage);
        Row whole = roundsOf(m_stage);
        for (int t = 0; t < m_sixTypes; ++t)
            m_sixUnits[static_cast<std::size_t>(t)][0].apply(whole, m_stage);
        for (int p = 0; p < m_stage; ++p)
            leadTo[whole[static_cast<std::size_t>(p)]] = static_cast<std::uint8_t>(p);
        m_longestGap = periodOf(leadTo, m_stage) * m_sixTypes - 1;
        m_firstHead = rounds;
        for (int j = 0; j < m_first; ++j)
            applyChange(m_firstHead, m_lead[static_cast<std::size_t>(j)], m_stage);
        const std::uint64_t key = keyOf(m_firstHead, m_stage);
        m_path.push_back(key);
        searchSixes(0, m_firstHead, key, 0, m_first);
    } else {
        m_leads[0].prepare(m_lead, m_stage);
        for (const CallKind kind : m_kinds) {
            std::vector<PlaceSet> called = m_lead;
            const std::vector<PlaceSet>& changes = m_calls.call(kind)->changes;
            std::copy(changes.begin(), changes.end(),
                      called.end() - static_cast<std::ptrdiff_t>(changes.size()));
            m_leads[static_cast<std::size_t>(kind)].prepare(called, m_stage);
        }
        m_period = periodOf(m_leads[0].to, m_stage);
        searchPositions(0, rounds, m_roundsKey, m_stage - 1, 0);
    }
    result.cancelled = m_cancelled;
    result.tried = m_tried;
    if (m_control != nullptr)
        m_control->tried.store(m_tried, std::memory_order_relaxed);
    if (!m_cancelled)
        prove(result);
    return result;
}

} // namespace

TouchSearchResult searchTouches(const std::vector<PlaceSet>& lead, int stage,
                                const MethodCalls& calls, const TouchSearchLimits& limits,
                                TouchSearchControl* control)
{
    return Searcher(lead, stage, calls, limits, control).run();
}

} // namespace tellaby
