// Expands any text as standard place notation on any stage and, when it expands, builds
// its plain course and pieces, checking what every result keeps: each change makes valid
// places, each row holds every bell once, rounds comes only at the end, neighbours only
// swap, and the pieces can be drawn. The first byte is the stage (0..255), the rest the
// notation.
#include "engine/Pieces.h"
#include "engine/PlaceNotation.h"
#include "engine/PlainCourse.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tellaby;

void require(bool holds, const char* rule)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz_place_notation: %s\n", rule);
        std::abort();
    }
}

// Reads the change as a bit set, bit p meaning place p+1 is made. Bells not made must pair off in
// swaps, so every gap below, between and above the made places is even. Example: on six bells,
// places 1 and 4 (bits 0 and 3) leave 0 places below, 2 between and 2 above, so all three counts
// pass.
void checkChange(PlaceSet change, int stage)
{
    require((change >> stage) == 0, "a change makes a place beyond the stage");
    // An empty set is a cross, where every bell swaps; on an odd stage one bell would be left
    // without a partner.
    require(change != 0 || stage % 2 == 0, "a cross on an odd stage");
    // Starting at -1 makes the first made place p count p places below it, which must also pair
    // off.
    int previous = -1;
    for (int p = 0; p < stage; ++p) {
        if ((change & (PlaceSet{1} << p)) == 0)
            continue;
        require((p - previous - 1) % 2 == 0, "an odd number of places between made places");
        previous = p;
    }
    // With no made place, previous stays -1 and this counts all the bells: for a cross on an even
    // stage that is stage, which passes.
    require((stage - 1 - previous) % 2 == 0, "an odd number of places above the highest");
}

void checkCourse(const RowBlock& course, int stage)
{
    require(course.stage == stage, "the course has another stage");
    require(course.changes >= 1 && course.changes <= MaxCourseChanges, "changes out of range");
    for (int r = 0; r <= course.changes; ++r) {
        // Bit b is set for bell b, so six bells must give bits 1 to 6 and nothing else: 0b1111110.
        unsigned seen = 0;
        bool rounds = true;
        for (int p = 0; p < stage; ++p) {
            const int bell = course.bellAt(r, p);
            require(bell >= 1 && bell <= stage, "a bell outside the stage");
            seen |= 1u << bell;
            rounds = rounds && bell == p + 1;
        }
        require(seen == ((1u << stage) - 1) << 1, "a row without every bell once");
        // Rounds must be the first and last rows and no others: a course that came round early
        // would have stopped there.
        require(rounds == (r == 0 || r == course.changes),
                "rounds in the middle or not at the end");
        if (r == 0)
            continue;
        // Each bell must come from the same place or a neighbouring place in the row before.
        for (int p = 0; p < stage; ++p) {
            const int bell = course.bellAt(r, p);
            const bool stays = course.bellAt(r - 1, p) == bell;
            const bool fromLeft = p > 0 && course.bellAt(r - 1, p - 1) == bell;
            const bool fromRight = p + 1 < stage && course.bellAt(r - 1, p + 1) == bell;
            require(stays || fromLeft || fromRight, "a bell moved more than one place");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int stage = data[0];
    const std::string_view notation(reinterpret_cast<const char*>(data + 1), size - 1);

    // Static: each input reuses the buffers left by the one before.
    static std::vector<PlaceSet> lead;
    static RowBlock course;
    static std::vector<std::uint8_t> pieces;
    std::string error;
    if (!expandPlaceNotation(notation, stage, lead, error)) {
        require(!error.empty(), "a failure without a message");
        return 0;
    }
    require(error.empty(), "a message with success");
    require(stage >= MinStage && stage <= MaxStage, "expanded on a stage outside 3..16");
    require(!lead.empty(), "an empty lead");
    for (const PlaceSet change : lead)
        checkChange(change, stage);

    CourseSummary summary;
    // A notation that expands can still be refused as a course; that refusal must carry a message
    // too.
    if (!buildPlainCourse(lead, stage, course, error, MaxCourseChanges, &summary)) {
        require(!error.empty(), "a course failure without a message");
        return 0;
    }
    checkCourse(course, stage);
    require(summary.changes == course.changes, "the summary disagrees with the course");
    require(summary.leadLength == static_cast<int>(lead.size()), "the lead length is wrong");
    require(buildPieces(course, pieces).ok(), "pieces failed on a correct course");
    // The pieces hold one code per bell per row, (changes + 1) * stage in all, and each code fits
    // in four bits.
    for (int i = 0; i < (course.changes + 1) * stage; ++i)
        require(pieces[static_cast<std::size_t>(i)] < 16, "a piece code outside 0..15");
    return 0;
}
