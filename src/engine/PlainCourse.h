#pragma once

#include "engine/BuildWorkspace.h"
#include "engine/PlaceNotation.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tellaby {

// The longest plain course the game traces: Limited Slip Differential Maximus's.
inline constexpr int MaxCourseChanges = 5040;

// Rows of bells, row-major: row r place p (0-based) holds the bell (1-based) there.
struct RowBlock {
    int stage = 0;
    int changes = 0;                 // rows after the first
    std::vector<std::uint8_t> bells; // (changes + 1) x stage

    int bellAt(int row, int place) const
    {
        return bells[static_cast<std::size_t>(row) * static_cast<std::size_t>(stage) +
                     static_cast<std::size_t>(place)];
    }
    // The place (1-based) of Bell in Row; 0 when it is not there.
    int placeOf(int row, int bell) const
    {
        for (int p = 0; p < stage; ++p)
            if (bellAt(row, p) == bell)
                return p + 1;
        return 0;
    }
    // The row in ringers' symbols: "1234567890ET".
    std::string rowText(int row) const;
};

// What a method's plain course is, for lists and the method editor.
struct CourseSummary {
    int leadLength = 0;   // changes in one lead
    int changes = 0;      // of the plain course, rounds to rounds
    std::string leadHead; // the row after the first lead, in symbols
};

// Builds the plain course of standard place notation on Stage bells into Course: rounds,
// then the lead again and again until rounds comes back (even in mid-lead). Fails, with
// Error in a ringer's words, for notation that does not expand, a stage outside
// MinStage..MaxStage, or a course not back in rounds within MaxChanges changes. Reuses
// Course's storage: building again into the same block allocates nothing once it is large
// enough, and Workspace has built a lead as long. Pieces, when given, gets each cell's path
// piece code as buildPieces would give it (row-major like the course), straight from the
// changes.
bool buildPlainCourse(std::string_view notation, int stage, RowBlock& course, std::string& error,
                      int maxChanges = MaxCourseChanges, CourseSummary* summary = nullptr,
                      std::vector<std::uint8_t>* pieces = nullptr,
                      BuildWorkspace* workspace = nullptr);

// The same from a lead already expanded.
bool buildPlainCourse(const std::vector<PlaceSet>& lead, int stage, RowBlock& course,
                      std::string& error, int maxChanges = MaxCourseChanges,
                      CourseSummary* summary = nullptr, std::vector<std::uint8_t>* pieces = nullptr,
                      BuildWorkspace* workspace = nullptr);

// The rows (and pieces) buildPlainCourse gives from a lead on 1 to 16 bells, without words
// or figures: false when the course is not back in rounds within MaxChanges changes, or for
// no lead or a stage outside 1..16. Allocates nothing once Course, Pieces and Workspace are
// large enough, as the methods file's courses need.
bool ringPlainCourse(const std::vector<PlaceSet>& lead, int stage, RowBlock& course, int maxChanges,
                     std::vector<std::uint8_t>* pieces = nullptr,
                     BuildWorkspace* workspace = nullptr);

// What buildPlainCourse would give in Summary, and whether it would succeed (with the same
// Error), without the rows: for the import, which stores only the figures. It builds one
// lead and then steps a lead at a time, so a course costs its lead plus a few operations
// per lead. Allocates nothing once Workspace has seen a lead as long.
bool summarisePlainCourse(std::string_view notation, int stage, CourseSummary& summary,
                          std::string& error, int maxChanges = MaxCourseChanges,
                          BuildWorkspace* workspace = nullptr);

} // namespace tellaby
