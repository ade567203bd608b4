/*
 * Keeps one attempt's striking, one entry per row, turns it into figures, and writes and reads it
 * as a line of text. Entries are appended row by row, and setSecondBell copies another record's
 * entries in as the pair's second bell. fromText reads every entry into the first list, then
 * splits that list at the slash. figuresOf filters by bell, by place and by stroke before taking a
 * mean, a spread and a well-struck share.
 */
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
    // Errors are clamped to ±9999 ms, so a blow of any size writes as at most five characters with
    // its sign.
    m_entries.push_back({std::clamp(errorMs, -LargestErrorMs, LargestErrorMs), false, wrongPlace});
}

void StrikingRecord::addMissed()
{
    m_entries.push_back({0, true, false});
}

void StrikingRecord::setBandMs(std::size_t entry, int ms)
{
    // An entry index out of range is ignored, and the scatter is kept within 0 to 9999 ms.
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
    // Rows where the band was perfect count as zero, and only the first bell's rows are used:
    // scatters of 3, 4 and 0 ms give the root of 25/3, about 2.9 ms.
    for (const Entry& e : m_entries)
        squares += static_cast<double>(e.bandMs) * e.bandMs;
    return std::sqrt(squares / static_cast<double>(m_entries.size()));
}

void StrikingRecord::setSecondBell(const StrikingRecord& second)
{
    m_pair = true;
    m_second = second.m_entries;
    m_extras += second.m_extras;
}

int StrikingRecord::missed() const
{
    auto count = [](const std::vector<Entry>& entries) {
        return std::count_if(entries.begin(), entries.end(),
                             [](const Entry& e) { return e.missed; });
    };
    return static_cast<int>(count(m_entries) + count(m_second));
}

int StrikingRecord::wrongPlaces() const
{
    auto count = [](const std::vector<Entry>& entries) {
        return std::count_if(entries.begin(), entries.end(),
                             [](const Entry& e) { return e.wrongPlace; });
    };
    return static_cast<int>(count(m_entries) + count(m_second));
}

StrikingFigures StrikingRecord::figuresOf(std::optional<Stroke> stroke, int bell) const
{
    std::vector<int> errors;
    for (const std::vector<Entry>* entries : {&m_entries, &m_second}) {
        // Bell 0 reads only the first list and bell 1 only the second; strokes follow each list's
        // own index, so both bells' i-th rows share a stroke.
        if (bell >= 0 && entries != (bell == 0 ? &m_entries : &m_second))
            continue;
        for (std::size_t i = 0; i < entries->size(); ++i) {
            const Entry& e = (*entries)[i];
            if (!e.missed && !e.wrongPlace && (!stroke || strokeOf(i) == *stroke))
                errors.push_back(e.errorMs);
        }
    }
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
    // The spread divides by the count: errors -10, 30 and 70 give a mean of 30, a spread of the
    // root of 3200/3 (about 32.7) and a well-struck share of 2/3.
    f.spreadMs = std::sqrt(squares / f.blows);
    f.wellStruck = static_cast<double>(well) / f.blows;
    return f;
}

std::string StrikingRecord::toText() const
{
    // A perfect band's record is written as before, for older versions to read.
    const bool band = hasBand() && !m_strokesReversed;
    // s1 marks the reversed strokes and never carries the band's scatter; s3 marks the scatter; s2
    // is everything else.
    std::string text = m_strokesReversed ? "s1 " : band ? "s3 " : "s2 ";
    text += m_first == Stroke::Hand ? 'H' : 'B';
    auto add = [&text, band](const std::vector<Entry>& entries) {
        for (const Entry& e : entries) {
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
    };
    add(m_entries);
    if (m_pair) {
        text += " /";
        add(m_second);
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
        // The number must use the whole token, so "12x" or an empty text is refused.
        return ec == std::errc() && ptr == end;
    };
    const bool band = tokens[0] == "s3";
    for (std::size_t i = 2; i < tokens.size(); ++i) {
        std::string_view t = tokens[i];
        int value = 0;
        int bandMs = 0;
        if (const std::size_t tilde = t.find('~'); band && tilde != std::string_view::npos) {
            // A tilde is read only in an s3 record. It must follow something and give 1 to 9999
            // ms, and on the extras token it is refused.
            if (tilde == 0 || t[0] == 'x' || !number(t.substr(tilde + 1), bandMs) || bandMs <= 0 ||
                bandMs > LargestErrorMs)
                return std::nullopt;
            t = t.substr(0, tilde);
        }
        // Only the first bare slash starts the second bell; a second one, or one with a tilde,
        // goes to the number parse below and fails the whole text.
        if (t == "/" && !record.m_pair && bandMs == 0) {
            record.m_pair = true;
            continue;
        }
        if (t == "m") {
            record.addMissed();
        } else if (t[0] == 'x' && i + 1 == tokens.size() && number(t.substr(1), value) &&
                   value > 0) {
            // The extra count is taken only from the last token and only above zero; an x token
            // anywhere else fails as a number.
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
    // The second bell's entries were read after the first's.
    if (record.m_pair) {
        // Each token between the header and the slash added exactly one entry, so the slash's
        // offset is the first bell's count: "s2 H 12 -5 / 3 m x1" gives 12 and -5 to the first
        // bell, and 3 and m to the second.
        const auto slash = std::find(tokens.begin() + 2, tokens.end(), std::string_view("/"));
        const auto firstCount = slash - (tokens.begin() + 2);
        record.m_second.assign(record.m_entries.begin() + firstCount, record.m_entries.end());
        record.m_entries.resize(static_cast<std::size_t>(firstCount));
    }
    return record;
}

} // namespace tellaby
