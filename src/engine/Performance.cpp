#include "engine/Performance.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>

namespace tellaby {

namespace {

// Before the first blow, in whole pulls (a pull's time is much the same on any number of
// bells at a given peal speed, so the words have the same time to be said).
constexpr double LookToPulls = 1.5;
constexpr double TreblesGoingPulls = 0.9;
constexpr double ShesGonePulls = 0.4;
constexpr double LeadInPulls = 1.6;

bool isRounds(const RowBlock& rows, int row)
{
    for (int p = 0; p < rows.stage; ++p)
        if (rows.bellAt(row, p) != p + 1)
            return false;
    return true;
}

void appendRounds(RowBlock& rows, int count)
{
    for (int r = 0; r < count; ++r)
        for (int p = 0; p < rows.stage; ++p)
            rows.bells.push_back(static_cast<std::uint8_t>(p + 1));
}

} // namespace

Performance::Performance(const RowBlock& line, int firstRow, int lastRow,
                         std::span<const CallKind> calledAt, const PerformanceOptions& options)
    : m_rhythm{line.stage, 1.0, options.handstrokeGap}, m_goName(conductorsName(options.methodName))
{
    firstRow = std::clamp(firstRow, 0, line.changes);
    lastRow = std::clamp(lastRow, firstRow, line.changes);
    const int pulls = std::max(options.roundsPulls, 0);
    const auto stage = static_cast<std::size_t>(line.stage);
    m_rows.stage = line.stage;
    if (pulls == 0) {
        m_rows.bells.assign(
            line.bells.begin(),
            line.bells.begin() +
                static_cast<std::ptrdiff_t>(static_cast<std::size_t>(lastRow + 1) * stage));
        m_firstRow = firstRow;
        m_lineFirst = firstRow;
        m_lineLast = lastRow;
        m_lastRow = lastRow;
        m_startSlot = static_cast<double>(m_rhythm.slot(firstRow, 0));
    } else {
        // Row 0 stands for the backstroke before the treble is pulled off; rows 1 to
        // 2 x pulls - 1 are rung, then the line's own rounds ends the last pull.
        m_offset = 2 * pulls;
        m_rows.bells.reserve(static_cast<std::size_t>(m_offset + lastRow + 2 * pulls + 2) * stage);
        appendRounds(m_rows, m_offset);
        m_rows.bells.insert(
            m_rows.bells.end(), line.bells.begin(),
            line.bells.begin() +
                static_cast<std::ptrdiff_t>(static_cast<std::size_t>(lastRow + 1) * stage));
        m_firstRow = 1;
        m_lineFirst = m_offset + firstRow;
        m_lineLast = m_offset + lastRow;
        m_lastRow = m_lineLast;
        if (options.end == RingingEnd::Stand && isRounds(line, lastRow)) {
            // Whole pulls, the last a backstroke.
            const int after = 2 * pulls + (m_lineLast % 2 != 0 ? 1 : 0);
            appendRounds(m_rows, after);
            m_lastRow += after;
        }
        const double pull = 2.0 * line.stage + (options.handstrokeGap ? 1 : 0);
        m_startSlot = static_cast<double>(m_rhythm.slot(1, 0)) - LeadInPulls * pull;
    }
    m_rows.changes = static_cast<int>(m_rows.bells.size() / stage) - 1;
    addCalls(calledAt, firstRow, lastRow, pulls > 0);
}

void Performance::addCalls(std::span<const CallKind> calledAt, int lineFirst, int lineLast,
                           bool rounds)
{
    // A row's words are said from where its time begins: in the gap before a handstroke.
    const auto start = [this](int bandRow) { return m_rhythm.rowBegins(bandRow); };
    const double pull = 2.0 * m_rows.stage + 1;
    if (rounds) {
        const double first = static_cast<double>(m_rhythm.slot(1, 0));
        m_calls.push_back(
            {SpokenCall::LookTo, first - LookToPulls * pull, first - TreblesGoingPulls * pull});
        m_calls.push_back({SpokenCall::TreblesGoing, first - TreblesGoingPulls * pull,
                           first - ShesGonePulls * pull});
        m_calls.push_back({SpokenCall::ShesGone, first - ShesGonePulls * pull, first + pull});
        // At the last handstroke of rounds; the method from the next handstroke.
        m_calls.push_back({SpokenCall::Go, start(m_offset - 1), start(m_offset + 1)});
        lineFirst = 0;
    }
    // A call is shown from the row it is called on until the row it changes.
    const int last = std::min(lineLast, static_cast<int>(calledAt.size()) - 1);
    for (int r = lineFirst; r <= last; ++r) {
        const CallKind kind = calledAt[static_cast<std::size_t>(r)];
        if (kind == CallKind::Plain)
            continue;
        m_calls.push_back({kind == CallKind::Single ? SpokenCall::Single : SpokenCall::Bob,
                           start(bandRow(r)), start(bandRow(r + 2))});
    }
    if (lineLast > lineFirst) {
        int calledOn = std::max(rowCalledOn(lineLast), lineFirst);
        // A call on the same row is said first, and "That's all" a row later.
        if (calledOn <= last && calledOn + 1 < lineLast &&
            calledAt[static_cast<std::size_t>(calledOn)] != CallKind::Plain)
            ++calledOn;
        m_calls.push_back(
            {SpokenCall::ThatsAll, start(bandRow(calledOn)), m_rhythm.rowEnds(m_lineLast)});
    }
    if (m_lastRow > m_lineLast)
        m_calls.push_back({SpokenCall::Stand, start(m_lastRow - 1), endSlot()});
    std::stable_sort(m_calls.begin(), m_calls.end(),
                     [](const auto& a, const auto& b) { return a.slot < b.slot; });
}

const PerformanceCall* Performance::shownAt(double slot) const
{
    const PerformanceCall* shown = nullptr;
    for (const PerformanceCall& call : m_calls) {
        if (call.slot > slot)
            break;
        if (slot < call.until)
            shown = &call;
    }
    return shown;
}

std::string Performance::spoken(SpokenCall call) const
{
    switch (call) {
    case SpokenCall::LookTo:
        return "Look to";
    case SpokenCall::TreblesGoing:
        return "Treble's going";
    case SpokenCall::ShesGone:
        return "She's gone";
    case SpokenCall::Go:
        return m_goName.empty() ? "Go" : "Go " + m_goName;
    case SpokenCall::Bob:
        return "Bob";
    case SpokenCall::Single:
        return "Single";
    case SpokenCall::ThatsAll:
        return "That's all";
    case SpokenCall::Stand:
        return "Stand";
    }
    return {};
}

std::string Performance::shown(SpokenCall call) const
{
    if (call == SpokenCall::Bob || call == SpokenCall::Single)
        return spoken(call) + "!";
    return spoken(call);
}

std::string conductorsName(std::string_view title)
{
    // Stage names and class words, lower case; "bob" and "place" stay.
    static constexpr std::array<std::string_view, 22> Dropped = {
        "singles",      "minimus", "doubles",   "minor",   "triples",   "major",
        "caters",       "royal",   "cinques",   "maximus", "sextuples", "fourteen",
        "septuples",    "sixteen", "surprise",  "delight", "alliance",  "hybrid",
        "differential", "treble",  "principle", "on"};
    std::istringstream in{std::string(title)};
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    std::string name;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string lower = words[i];
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // "Treble Bob" and "Treble Place" are class words; "on" only in "Plain Hunt on 5".
        if (lower == "treble" && i + 1 < words.size()) {
            ++i;
            continue;
        }
        if (lower == "on" && i + 1 < words.size() &&
            std::isdigit(static_cast<unsigned char>(words[i + 1][0]))) {
            ++i;
            continue;
        }
        if (lower != "treble" && lower != "on" &&
            std::find(Dropped.begin(), Dropped.end(), lower) != Dropped.end())
            continue;
        if (!name.empty())
            name += ' ';
        name += words[i];
    }
    return name.empty() ? std::string(title) : name;
}

} // namespace tellaby
