#include "PlainCourse.h"

#include <array>
#include <cstring>

namespace tellaby {

std::string RowBlock::rowText(int row) const
{
    std::string text(static_cast<std::size_t>(stage), ' ');
    for (int p = 0; p < stage; ++p)
        text[static_cast<std::size_t>(p)] = placeSymbol(bellAt(row, p));
    return text;
}

bool buildPlainCourse(std::string_view notation, int stage, RowBlock& course, std::string& error,
                      int maxChanges, CourseSummary* summary)
{
    // A lead of the library is a few dozen changes at most; keeping the vector for the
    // thread spares the import an allocation per method.
    thread_local std::vector<PlaceSet> lead;
    if (!expandPlaceNotation(notation, stage, lead, error))
        return false;
    return buildPlainCourse(lead, stage, course, error, maxChanges, summary);
}

bool buildPlainCourse(const std::vector<PlaceSet>& lead, int stage, RowBlock& course,
                      std::string& error, int maxChanges, CourseSummary* summary)
{
    error.clear();
    if (stage < MinStage || stage > MaxStage || lead.empty()) {
        error = lead.empty() ? "no changes" : "the stage must be 3 to 16 bells";
        return false;
    }
    const auto width = static_cast<std::size_t>(stage);
    const int leadLength = static_cast<int>(lead.size());
    const auto maxRows = static_cast<std::size_t>(maxChanges) + 1;
    if (course.bells.size() < maxRows * width)
        course.bells.resize(maxRows * width);
    course.stage = stage;

    std::array<std::uint8_t, MaxStage> rounds{};
    for (int p = 0; p < stage; ++p)
        rounds[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(p + 1);
    std::uint8_t* row = course.bells.data();
    std::memcpy(row, rounds.data(), width);

    int changes = 0;
    int element = 0;
    while (changes < maxChanges) {
        const PlaceSet made = lead[static_cast<std::size_t>(element)];
        std::uint8_t* next = row + width;
        for (int p = 0; p < stage;) {
            const auto k = static_cast<std::size_t>(p);
            if ((made & (PlaceSet{1} << p)) != 0 || p + 1 == stage) {
                next[k] = row[k];
                p += 1;
            } else {
                next[k] = row[k + 1];
                next[k + 1] = row[k];
                p += 2;
            }
        }
        row = next;
        ++changes;
        if (++element == leadLength)
            element = 0;
        if (std::memcmp(row, rounds.data(), width) == 0)
            break;
    }
    course.changes = changes;
    if (std::memcmp(row, rounds.data(), width) != 0) {
        error = "not back in rounds within " + std::to_string(maxChanges) + " changes";
        return false;
    }
    if (summary != nullptr) {
        summary->leadLength = leadLength;
        summary->changes = changes;
        summary->leadHead = course.rowText(leadLength <= changes ? leadLength : changes);
    }
    return true;
}

} // namespace tellaby
