// A band that follows the ringer: a scripted ringer rings to a metronome of their own, the
// band's clock runs at the pace BandPace gives after each blow, and the judge measures each
// blow from where the band put it.
#include "engine/BandPace.h"
#include "engine/PlainCourse.h"
#include "engine/RingJudge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

constexpr double Chosen = 0.3; // seconds a blow
constexpr int Bell = 3;

struct Ringer {
    const char* name;
    double pace;      // the ringer's own interval, as a share of the band's chosen one
    bool follow;      // the band follows (else it keeps the chosen time)
    int wildRow = -1; // a row struck far out of time
    double wildMs = 0;
};

struct Attempt {
    std::vector<double> paces;  // the band's interval after each row
    std::vector<double> errors; // the judged error of each row struck
};

// Plain Bob Minor on bell 3: the ringer strikes each due blow on their own metronome, which
// starts with the band's.
Attempt ring(const Ringer& ringer)
{
    RowBlock rows;
    std::string error;
    EXPECT_TRUE(buildPlainCourse("x16x16x16,12", 6, rows, error)) << error;
    const Rhythm rhythm{6, Chosen};
    RingJudge judge;
    judge.start(rows, Bell, rhythm, 0, rows.changes);
    BandPace pace;
    pace.start(Chosen, 2 * 6 + 1);

    Attempt attempt;
    double bandSlot = 0;   // the band's clock at the latest blow
    double ringerSecs = 0; // and the ringer's time then
    double interval = Chosen;
    for (int row = 0; row <= rows.changes; ++row) {
        double at = judge.dueSlot(row) * Chosen * ringer.pace;
        if (row == ringer.wildRow)
            at += ringer.wildMs / 1000.0;
        bandSlot += (at - ringerSecs) / interval;
        ringerSecs = at;
        for (const JudgedBlow& b : judge.strikeAt(bandSlot, interval)) {
            if (b.verdict != BlowVerdict::Struck)
                continue;
            attempt.errors.push_back(b.errorMs);
            if (ringer.follow)
                pace.addBlow(judge.dueSlot(b.row), b.errorMs);
        }
        interval = ringer.follow ? pace.blowSeconds() : Chosen;
        attempt.paces.push_back(interval);
    }
    return attempt;
}

double largest(const std::vector<double>& v, std::size_t from, std::size_t to)
{
    double most = 0;
    for (std::size_t i = from; i < std::min(to, v.size()); ++i)
        most = std::max(most, std::abs(v[i]));
    return most;
}

TEST(BandPace, FollowsTheRingerWithinItsLimits)
{
    struct Case {
        Ringer ringer;
        double finalPace;   // the band's interval at the end, as a share of the chosen one
        double lateErrorMs; // the most any of the last 20 blows may be out
    };
    const Case cases[] = {
        {{"steady", 1.0, true}, 1.0, 1},
        {{"holds up by 10%", 1.10, true}, 1.10, 15},
        {{"holds up by 10%, one blow 200 ms late", 1.10, true, 40, 200}, 1.10, 15},
        {{"steady, one blow 150 ms late", 1.0, true, 30, 150}, 1.0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ringer.name);
        const Attempt a = ring(c.ringer);
        for (const double p : a.paces) {
            ASSERT_GE(p, Chosen * (1 - BandPace::Limit) - 1e-12);
            ASSERT_LE(p, Chosen * (1 + BandPace::Limit) + 1e-12);
        }
        EXPECT_NEAR(a.paces.back() / Chosen, c.finalPace, 0.005);
        ASSERT_GE(a.errors.size(), 40u);
        EXPECT_LE(largest(a.errors, a.errors.size() - 20, a.errors.size()), c.lateErrorMs);
    }
}

TEST(BandPace, ARingerWhoRushesIsFollowedOnlyToTheLimit)
{
    // 30% quicker than the speed chosen: the band goes no quicker than 15%, and gets there.
    const Attempt a = ring({"rushes by 30%", 0.70, true});
    const double quickest = *std::min_element(a.paces.begin(), a.paces.end());
    EXPECT_NEAR(quickest / Chosen, 1 - BandPace::Limit, 0.001);
}

TEST(BandPace, ARingerWhoHoldsUpIsLeftBehindByABandThatKeepsTime)
{
    // Followed, the errors shrink after the first rows; kept to time, they only grow.
    const Attempt followed = ring({"followed", 1.10, true});
    const Attempt kept = ring({"kept", 1.10, false});
    const double early = largest(followed.errors, 0, 10);
    const double late =
        largest(followed.errors, followed.errors.size() - 20, followed.errors.size());
    EXPECT_GT(early, 4 * late) << "early " << early << " ms, late " << late << " ms";
    EXPECT_GT(largest(kept.errors, 5, 10), early);
    for (const double p : kept.paces)
        EXPECT_EQ(p, Chosen);
}

TEST(BandPace, OneWildBlowBarelyMovesAFollowedPace)
{
    const Attempt a = ring({"wild", 1.0, true, 30, 150});
    double most = 0;
    for (const double p : a.paces)
        most = std::max(most, std::abs(p / Chosen - 1));
    EXPECT_LT(most, 0.02);
}

} // namespace
