#include "engine/TouchProof.h"
#include "engine/Calls.h"
#include "engine/PlaceNotation.h"
#include "engine/Touch.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

struct ProofCase {
    const char* method;
    const char* notation;
    int stage;
    const char* calling;
    int changes;
    const char* words; // "true" or "false: ROW at changes A and B"
    int repeated;      // rows rung again
};

void PrintTo(const ProofCase& c, std::ostream* os)
{
    *os << c.method << " " << c.calling;
}

bool ring(const ProofCase& c, Touch& touch)
{
    std::vector<PlaceSet> lead;
    std::string error;
    EXPECT_TRUE(expandPlaceNotation(c.notation, c.stage, lead, error)) << error;
    const bool built =
        buildTouch(lead, c.stage, defaultCalls(lead, c.stage), c.calling, touch, error);
    EXPECT_TRUE(built) << error;
    return built;
}

// The figures were worked out by a separate simulation of each touch; the check below works
// them out again from the rows with strings in a map, as a ringer would tick them off.
class Proof : public testing::TestWithParam<ProofCase> {};

TEST_P(Proof, FindsTheFirstRowRungAgain)
{
    const ProofCase& c = GetParam();
    Touch touch;
    if (!ring(c, touch))
        return;
    ASSERT_EQ(touch.changes(), c.changes);
    RowSet seen;
    const TouchProof proof = proveRows(touch.rows, seen);
    EXPECT_EQ(proof.words(), c.words);
    EXPECT_EQ(proof.repeated, c.repeated);
    EXPECT_EQ(proof.isTrue, c.repeated == 0);

    std::map<std::string, int> first;
    std::string firstAgain;
    int again = 0;
    for (int row = 0; row < touch.changes(); ++row) {
        const auto [at, added] = first.emplace(touch.rows.rowText(row), row);
        if (!added) {
            if (again == 0)
                firstAgain = "false: " + at->first + " at changes " + std::to_string(at->second) +
                             " and " + std::to_string(row);
            ++again;
        }
    }
    EXPECT_EQ(again, proof.repeated);
    EXPECT_EQ(again == 0 ? std::string("true") : firstAgain, proof.words());
}

constexpr const char* Cambridge = "x38x14x1258x36x14x58x16x78,12";
constexpr const char* Yorkshire = "x38x14x58x16x12x38x14x78,12";

INSTANTIATE_TEST_SUITE_P(
    Touches, Proof,
    testing::Values(ProofCase{"Cambridge Surprise Major", Cambridge, 8, "sW", 448,
                              "false: 48615732 at changes 103 and 282", 8},
                    ProofCase{"Yorkshire Surprise Major", Yorkshire, 8, "W sH", 896,
                              "false: 52134678 at changes 38 and 356", 8},
                    // Some rows come three times: each coming back counts.
                    ProofCase{"Stedman Triples", "3.1.7.3.1.3,1", 7, "pppppps", 252,
                              "false: 7436521 at changes 19 and 99", 12},
                    ProofCase{"Plain Bob Minor", "x16x16x16,12", 6, "p-p-s", 360,
                              "false: 135642 at changes 24 and 132", 72},
                    // Rounds at the end is change 0 again, not a repeat.
                    ProofCase{"Plain Bob Minor", "x16x16x16,12", 6, "H H H", 180, "true", 0},
                    ProofCase{"Plain Bob Minor", "x16x16x16,12", 6, "sH sH", 120, "true", 0},
                    ProofCase{"Plain Bob Major", "x18x18x18x18,12", 8, "W M H", 560, "true", 0},
                    ProofCase{"Plain Bob Major", "x18x18x18x18,12", 8, "W", 336, "true", 0},
                    ProofCase{"Stedman Triples", "3.1.7.3.1.3,1", 7, "--p", 252, "true", 0},
                    ProofCase{"Stedman Caters", "3.1.9.3.1.3,1", 9, "-", 84, "true", 0}));

TEST(Proof, ReusesItsSetFromALongTouchToAShortOne)
{
    // Plain Bob Sixteen has a plain course of 240 changes; bobs at every lead run on much
    // longer. The same set proves each in turn, with nothing left over from the one before.
    RowSet seen;
    Touch touch;
    const ProofCase longer{"Plain Bob Sixteen", "x1Dx1Dx1Dx1Dx1Dx1Dx1Dx1D,12", 16, "H", 0, "", 0};
    ASSERT_TRUE(ring(longer, touch));
    EXPECT_TRUE(proveRows(touch.rows, seen).isTrue);
    const ProofCase shorter{"Plain Bob Minor", "x16x16x16,12", 6, "p-p-s", 360, "", 72};
    ASSERT_TRUE(ring(shorter, touch));
    EXPECT_EQ(proveRows(touch.rows, seen).repeated, 72);
    const ProofCase clean{"Plain Bob Minor", "x16x16x16,12", 6, "H H H", 180, "", 0};
    ASSERT_TRUE(ring(clean, touch));
    EXPECT_TRUE(proveRows(touch.rows, seen).isTrue);
}

} // namespace
