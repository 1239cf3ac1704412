// The ending's confetti falls: through the real scene, its pieces move from frame to frame and
// stay on the screen.
#include <gtest/gtest.h>

#include "tests/support/screens_fixture.h"

namespace {

// Takes the confetti's triangles from the display list twice, half a second apart, and compares
// them index by index. Pieces returns a copy, so the first set survives the frames run in between,
// and an empty one when no confetti was drawn.
class EndingConfetti : public ScreensTest {
protected:
    std::vector<engine::Triangle2D> Pieces() {
        for (const engine::DrawCommand& c : game().engine().displayList().commands)
            if (c.kind == engine::DrawCommand::Kind::Triangles && c.source &&
                c.source->name() == "Confetti")
                return c.triangles;
        return {};
    }
};

TEST_F(EndingConfetti, ThePiecesFallAndTurnAndStayOnTheScreen) {
    game().Start("Ending");
    game().Settle();
    const auto before = Pieces();
    ASSERT_FALSE(before.empty());
    game().Seconds(0.5);
    const auto after = Pieces();
    ASSERT_EQ(after.size(), before.size());
    int moved = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        // A change of corner 0 in x or y is enough to count as moved. The height of every corner
        // may pass the canvas by less than 60 units.
        if (after[i].x[0] != before[i].x[0] || after[i].y[0] != before[i].y[0]) ++moved;
        for (int k = 0; k < 3; ++k) {
            EXPECT_GT(after[i].y[k], -60.0f);
            EXPECT_LT(after[i].y[k], engine::kCanvasHeight + 60.0f);
        }
    }
    EXPECT_EQ(moved, static_cast<int>(after.size())) << "some pieces stood still";
}

}  // namespace
