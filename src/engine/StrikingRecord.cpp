#include "engine/StrikingRecord.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tellaby {

namespace {

// Errors beyond this are kept at it: they are whole blows out, and the text stays short.
constexpr int LargestErrorMs = 9999;

} // namespace

void StrikingRecord::addBlow(int errorMs, bool wrongPlace)
{
    m_entries.push_back({std::clamp(errorMs, -LargestErrorMs, LargestErrorMs), false, wrongPlace});
}

void StrikingRecord::addMissed()
{
    m_entries.push_back({0, true, false});
}

void StrikingRecord::setBandMs(std::size_t entry, int ms)
{
    if (entry < m_entries.size())
        m_entries[entry].bandMs = std::clamp(ms, 0, LargestErrorMs);
}

bool StrikingRecord::hasBand() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const Entry& e) { return e.bandMs > 0; });
}

double StrikingRecord::bandMs() const
{
    if (m_entries.empty())
        return 0;
    double squares = 0;
    for (const Entry& e : m_entries)
        squares += static_cast<double>(e.bandMs) * e.bandMs;
    return std::sqrt(squares / static_cast<double>(m_entries.size()));
}

int StrikingRecord::missed() const
{
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.missed; }));
}

int StrikingRecord::wrongPlaces() const
{
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [](const Entry& e) { return e.wrongPlace; }));
}

StrikingFigures StrikingRecord::figuresOf(std::optional<Stroke> stroke) const
{
    std::vector<int> errors;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].missed && !m_entries[i].wrongPlace && (!stroke || strokeOf(i) == *stroke))
            errors.push_back(m_entries[i].errorMs);
    StrikingFigures f;
    f.blows = static_cast<int>(errors.size());
    if (errors.empty())
        return f;
    double sum = 0;
    int well = 0;
    for (int e : errors) {
        sum += e;
        well += std::abs(e) <= WellStruckMs;
    }
    f.meanMs = sum / f.blows;
    double squares = 0;
    for (int e : errors)
        squares += (e - f.meanMs) * (e - f.meanMs);
    f.spreadMs = std::sqrt(squares / f.blows);
    f.wellStruck = static_cast<double>(well) / f.blows;
    return f;
}

std::string StrikingRecord::toText() const
{
    // A perfect band's record is written as before, for older versions to read.
    const bool band = hasBand() && !m_strokesReversed;
    std::string text = m_strokesReversed ? "s1 " : band ? "s3 " : "s2 ";
    text += m_first == Stroke::Hand ? 'H' : 'B';
    for (const Entry& e : m_entries) {
        text += ' ';
        if (e.missed) {
            text += 'm';
        } else {
            text += std::to_string(e.errorMs);
            if (e.wrongPlace)
                text += 'w';
        }
        if (band && e.bandMs > 0)
            text += '~' + std::to_string(e.bandMs);
    }
    if (m_extras > 0)
        text += " x" + std::to_string(m_extras);
    return text;
}

std::optional<StrikingRecord> StrikingRecord::fromText(std::string_view text)
{
    std::vector<std::string_view> tokens;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
            tokens.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (tokens.size() < 2 || (tokens[0] != "s1" && tokens[0] != "s2" && tokens[0] != "s3") ||
        (tokens[1] != "H" && tokens[1] != "B"))
        return std::nullopt;
    StrikingRecord record(tokens[1] == "H" ? Stroke::Hand : Stroke::Back);
    record.m_strokesReversed = tokens[0] == "s1";
    auto number = [](std::string_view digits, int& value) {
        const char* end = digits.data() + digits.size();
        auto [ptr, ec] = std::from_chars(digits.data(), end, value);
        return ec == std::errc() && ptr == end;
    };
    const bool band = tokens[0] == "s3";
    for (std::size_t i = 2; i < tokens.size(); ++i) {
        std::string_view t = tokens[i];
        int value = 0;
        int bandMs = 0;
        if (const std::size_t tilde = t.find('~'); band && tilde != std::string_view::npos) {
            if (tilde == 0 || t[0] == 'x' || !number(t.substr(tilde + 1), bandMs) || bandMs <= 0 ||
                bandMs > LargestErrorMs)
                return std::nullopt;
            t = t.substr(0, tilde);
        }
        if (t == "m") {
            record.addMissed();
        } else if (t[0] == 'x' && i + 1 == tokens.size() && number(t.substr(1), value) &&
                   value > 0) {
            record.m_extras = value;
        } else {
            const bool wrong = t.back() == 'w';
            if (wrong)
                t.remove_suffix(1);
            if (!number(t, value) || std::abs(value) > LargestErrorMs)
                return std::nullopt;
            record.addBlow(value, wrong);
        }
        if (bandMs > 0)
            record.setBandMs(record.m_entries.size() - 1, bandMs);
    }
    return record;
}

} // namespace tellaby
