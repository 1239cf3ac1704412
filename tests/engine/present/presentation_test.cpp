/*
 * Checks the timing of two presentation helpers by passing them made-up clock values, so no real
 * time has to elapse. The shake is sampled as a series of offsets and compared between runs, and
 * the frame clock is ticked by hand to see the step it reports.
 */
#include "engine/present/presentation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<float, float>> ShakeFrames(double startMs) {
    engine::Shake shake;
    shake.Start(startMs);
    std::vector<std::pair<float, float>> offsets;
    // Steps of 16 ms over 300 ms give 19 samples, at 0 to 288 ms after the start.
    for (double t = startMs; t < startMs + 300; t += 16) {
        float dx = 0, dy = 0;
        shake.Offset(t, dx, dy);
        offsets.emplace_back(dx, dy);
    }
    return offsets;
}

TEST(Shake, MovesTheCanvasBrieflyWithinItsUnitsAndTheSameWayEveryRun) {
    const auto first = ShakeFrames(1000);
    // Exact equality across different start times means the offsets may depend only on the time
    // since Start.
    EXPECT_EQ(first, ShakeFrames(5000)) << "a replayed run must shake the same way";
    bool moved = false;
    for (size_t i = 0; i < first.size(); ++i) {
        const double t = 16.0 * static_cast<double>(i);
        const auto [dx, dy] = first[i];
        EXPECT_LE(std::abs(dx), engine::Shake::kUnits);
        EXPECT_LE(std::abs(dy), engine::Shake::kUnits);
        if (t >= engine::Shake::kDurationMs) {
            EXPECT_EQ(dx, 0) << "still shaking at " << t << " ms";
            EXPECT_EQ(dy, 0) << "still shaking at " << t << " ms";
        }
        moved = moved || dx != 0 || dy != 0;
    }
    // Without this, a shake that stayed at zero would pass every limit above.
    EXPECT_TRUE(moved);
}

TEST(FrameClock, TheFirstFrameIsOneFrameAtTheTargetRateAndLaterOnesAreMeasured) {
    engine::FrameClock clock;
    clock.SetTargetFrameRate(30);
    // There is no earlier tick to measure from, so the 100.0 must not be taken as the step.
    EXPECT_DOUBLE_EQ(clock.Tick(100.0), 1.0 / 30);
    EXPECT_DOUBLE_EQ(clock.Tick(100.25), 0.25);
    clock.SetTargetFrameRate(0);
    // A rate of 0 falls back to 60, and 5000 is capped at 1000.
    EXPECT_EQ(clock.targetFrameRate(), 60);
    clock.SetTargetFrameRate(5000);
    EXPECT_EQ(clock.targetFrameRate(), 1000);
}

}  // namespace
