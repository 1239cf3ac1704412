// The 3D character as the player sees it in the menu, the motion viewer and the level-up window:
// drawn inside its area, moving with its motion, shaded by the viewer's light, answering taps.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/globals.h"
#include "engine/core/driver.h"
#include "engine/core/utf8.h"
#include "play/game_window_controller.h"
#include "tests/support/screens_fixture.h"

namespace {

// Judges the character by the triangles it put on the engine's display list. Drawn finds the
// object's command from the last frame, Bounds boxes its corners, and Seen paints it into a
// Picture whose brightness and difference to another can be measured. The pointer from Drawn leads
// into the live display list, so the tests finish with it before they run more frames; a Picture
// is a copy and can be kept across them.
constexpr const char* kMenuChar = "Canvas/MainWindow/Character";
constexpr const char* kViewerChar = "Canvas/MotionWindow/Character";

// The character's triangles painted in order on a coarse grid over its area, cell by cell.
struct Picture {
    static constexpr int kCells = 48;
    std::vector<uint32_t> cells = std::vector<uint32_t>(kCells * kCells, 0);  // 0: nothing drawn

    // Triangles are painted in list order, so a later one covers an earlier one where they share
    // cells. Cells are counted from the command's own rect, which lets two pictures of one area be
    // compared cell by cell.
    static Picture Of(const engine::DrawCommand& cmd) {
        Picture pic;
        const engine::Rect& r = cmd.rect;
        for (const engine::Triangle2D& t : cmd.triangles) {
            const float x0 = std::min({t.x[0], t.x[1], t.x[2]}),
                        x1 = std::max({t.x[0], t.x[1], t.x[2]});
            const float y0 = std::min({t.y[0], t.y[1], t.y[2]}),
                        y1 = std::max({t.y[0], t.y[1], t.y[2]});
            // The clamps keep a triangle reaching past the area from writing outside the vector.
            // With r.x 0 and r.w 480, a box from 100 to 125 gives columns 10 to 12; one from 490
            // to 500 gives c0 49 and c1 47, and the loop does not run.
            const int c0 = std::max(0, static_cast<int>((x0 - r.x) / r.w * kCells));
            const int c1 = std::min(kCells - 1, static_cast<int>((x1 - r.x) / r.w * kCells));
            const int r0 = std::max(0, static_cast<int>((y0 - r.y) / r.h * kCells));
            const int r1 = std::min(kCells - 1, static_cast<int>((y1 - r.y) / r.h * kCells));
            for (int row = r0; row <= r1; ++row)
                for (int col = c0; col <= c1; ++col) {
                    const float px = r.x + (static_cast<float>(col) + 0.5f) * r.w / kCells;
                    const float py = r.y + (static_cast<float>(row) + 0.5f) * r.h / kCells;
                    float d[3];
                    // d[k] is the cross product of the edge from corner k to the next with the way
                    // to the cell's centre; its sign tells on which side the centre lies.
                    for (int k = 0; k < 3; ++k) {
                        const int n = (k + 1) % 3;
                        d[k] =
                            (t.x[n] - t.x[k]) * (py - t.y[k]) - (t.y[n] - t.y[k]) * (px - t.x[k]);
                    }
                    // Like signs mean inside, and accepting both signs takes triangles of either
                    // winding. The low byte is forced to 0xff so that even a black cell differs
                    // from 0, the mark of a cell not drawn.
                    if ((d[0] >= 0 && d[1] >= 0 && d[2] >= 0) ||
                        (d[0] <= 0 && d[1] <= 0 && d[2] <= 0))
                        pic.cells[static_cast<size_t>(row * kCells + col)] =
                            t.color.ToRGBA8() | 0xff;
                }
        }
        return pic;
    }
    int Covered() const {
        return static_cast<int>(
            std::count_if(cells.begin(), cells.end(), [](uint32_t c) { return c != 0; }));
    }
    // Mean of the red, green and blue channels over the drawn cells, 0 to 255.
    double Brightness() const {
        // Red sits in the top byte, then green and blue: 0x6496c8ff counts as (100 + 150 + 200) /
        // 3 = 150. A picture with nothing drawn gives 0 instead of a division by zero.
        double sum = 0;
        for (uint32_t c : cells)
            if (c) sum += ((c >> 24) + ((c >> 16) & 0xff) + ((c >> 8) & 0xff)) / 3.0;
        return Covered() ? sum / Covered() : 0;
    }
    // Share of the cells drawn in either picture that look clearly different.
    double DifferenceTo(const Picture& o) const {
        int covered = 0, differ = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            const uint32_t p = cells[i], q = o.cells[i];
            // Cells empty in both pictures are left out, so the bare ground around the figure does
            // not water down the share. For cells drawn in both, the channel differences are
            // summed: 20 + 20 + 20 still passes as alike, 21 + 20 + 20 does not.
            if (!p && !q) continue;
            ++covered;
            int dist = 0;
            for (int shift : {8, 16, 24})
                dist += std::abs(static_cast<int>((p >> shift) & 0xff) -
                                 static_cast<int>((q >> shift) & 0xff));
            if (!p || !q || dist > 60) ++differ;
        }
        return covered ? static_cast<double>(differ) / covered : 0.0;
    }
};

class CharacterSceneTest : public ScreensTest {
protected:
    // The triangles the object at `path` drew in the last frame; null when it drew none.
    const engine::DrawCommand* Drawn(const std::string& path) {
        const engine::GameObject* o = game().Find(path);
        for (const auto& cmd : game().engine().displayList().commands)
            if (cmd.kind == engine::DrawCommand::Kind::Triangles && cmd.source == o) return &cmd;
        return nullptr;
    }
    Picture Seen(const std::string& path) {
        const engine::DrawCommand* cmd = Drawn(path);
        // EXPECT, because ASSERT cannot be used in a function that returns a value; after a
        // failure the test goes on with an empty picture.
        EXPECT_NE(cmd, nullptr) << path << " drew no triangles";
        return cmd ? Picture::Of(*cmd) : Picture{};
    }
    // The box around everything the command drew.
    static engine::Rect Bounds(const engine::DrawCommand& cmd) {
        // The limits start reversed so that the first corner replaces them. The command needs at
        // least one triangle, or the sizes come out negative.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const auto& t : cmd.triangles)
            for (int k = 0; k < 3; ++k) {
                x0 = std::min(x0, t.x[k]), x1 = std::max(x1, t.x[k]);
                y0 = std::min(y0, t.y[k]), y1 = std::max(y1, t.y[k]);
            }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    engine::Animator& AnimatorAt(const std::string& path) {
        return *game().Find(path)->GetComponent<engine::Animator>();
    }
};

TEST_F(CharacterSceneTest, TheMenuDrawsTheCharacterInsideItsAreaClearOfButtonsAndTexts) {
    game().Start("Main");
    const engine::DrawCommand* cmd = Drawn(kMenuChar);
    ASSERT_NE(cmd, nullptr);
    EXPECT_GT(cmd->triangles.size(), 100u);
    const engine::Rect area = game().Find(kMenuChar)->CanvasRect();
    EXPECT_EQ(cmd->rect, area);
    const engine::Rect figure = Bounds(*cmd);
    EXPECT_GE(figure.x, area.x);
    EXPECT_GE(figure.y, area.y);
    EXPECT_LE(figure.x + figure.w, area.x + area.w);
    EXPECT_LE(figure.y + figure.h, area.y + area.h);
    EXPECT_GT(figure.h, 0.6f * area.h) << "too small for its area";
    // Whatever the menu shows besides the background stays out of the character's area.
    for (const auto& other : game().engine().displayList().commands) {
        if (&other == cmd || !other.source || other.source->name() == "Background") continue;
        const engine::Rect& r = other.rect;
        // One separating axis is enough, and boxes that just touch count as apart.
        const bool apart = r.x >= area.x + area.w || r.x + r.w <= area.x ||
                           r.y >= area.y + area.h || r.y + r.h <= area.y;
        EXPECT_TRUE(apart) << other.source->Path() << " overlaps the character";
    }
}

TEST_F(CharacterSceneTest, AMotionMovesTheRigAwayFromTheBaseMotionAndOnOverTime) {
    game().Start("Main");
    engine::Animator& animator = AnimatorAt(kMenuChar);
    animator.SetInteger("motionNo", 1);
    game().Frames(30);
    // Both motions are pictured 30 frames after their number was set, so the first difference
    // comes from the motion; the second, at an unchanged number, comes from time passing.
    const Picture base = Seen(kMenuChar);
    animator.SetInteger("motionNo", 7);
    game().Frames(30);
    const Picture seven = Seen(kMenuChar);
    game().Frames(30);
    const Picture sevenLater = Seen(kMenuChar);
    EXPECT_GT(seven.DifferenceTo(base), 0.1)
        << "motion 7 looks like the base motion at the same time";
    EXPECT_GT(sevenLater.DifferenceTo(seven), 0.1) << "motion 7 stands still";
}

TEST_F(CharacterSceneTest, TheViewerLightGoesOutForALockedMotionAndShadesTheCharacterDark) {
    game().Start("Main");
    save().level = 5;
    save().motion = 1;
    Visit("Motion");
    game().Frames(2);
    const double lit = Seen(kViewerChar).Brightness();
    ASSERT_TRUE(game().TapPath("Canvas/MotionWindow/ButtonPrev"));  // motion 24, locked
    game().Frames(2);
    const double dark = Seen(kViewerChar).Brightness();
    ASSERT_TRUE(game().TapPath("Canvas/MotionWindow/ButtonNext"));  // motion 1 again
    game().Frames(2);
    const double relit = Seen(kViewerChar).Brightness();
    // The mean is taken over drawn cells, so a pose covering fewer of them does not pass for a
    // darker one. With lit at 150, dark must fall below 90 and relit lie between 135 and 165.
    EXPECT_LT(dark, 0.6 * lit);
    EXPECT_NEAR(relit, lit, 0.1 * lit);
}

TEST_F(CharacterSceneTest, ATapOnTheDrawnCharacterReplaysTheChosenMotion) {
    game().Start("Main");
    save().level = 10;
    save().motion = 4;
    Visit("Main");
    // Three seconds carry the clip well past the 0.1 checked at the end, so a small clip time
    // there points to a fresh start.
    game().Seconds(3);
    ASSERT_EQ(MotionNo(kMenuChar), 4);
    // Where the player sees the body: the middle of the drawn triangles.
    const engine::DrawCommand* cmd = Drawn(kMenuChar);
    ASSERT_NE(cmd, nullptr);
    const engine::Rect figure = Bounds(*cmd);
    game().driver().TapAt(figure.CenterX(), figure.CenterY());
    EXPECT_EQ(MotionNo(kMenuChar), 1);
    game().Frames(1);
    EXPECT_EQ(MotionNo(kMenuChar), 4);
    EXPECT_LT(AnimatorAt(kMenuChar).clipTime(), 0.1f) << "the replay starts the motion over";
}

TEST_F(CharacterSceneTest, TheLevelUpWindowShowsTheNewlyUnlockedMotionOverTheWindow) {
    game().Start("Main");
    // Level 1 needs 100, so a single right answer is enough to reach level 2.
    save().exp = 99;
    game().engine().LoadScene("Game");
    game().Frames(2);
    GameWindowController* play = GameWindowController::instance;
    ASSERT_NE(play, nullptr);
    // Answer the first question right, as a player would.
    const StageQuizData& q = play->NowQuestData;
    // Type 0 is spelled by tapping the answer's syllables in order, type 1 has the right choice
    // first in its button list, and the rest take the O button for "0" and the X button otherwise.
    if (q.Type == 0) {
        for (const std::string& syllable : engine::SplitUtf8(q.Answer))
            ASSERT_TRUE(game().Tap(syllable));
    } else if (q.Type == 1) {
        ASSERT_TRUE(game().Tap(q.questButtonList.at(0)));
    } else {
        ASSERT_TRUE(game().TapPath(q.Answer == "0" ? "Canvas/GameType2/ButtonO"
                                                   : "Canvas/GameType2/ButtonX"));
    }
    // Long enough for the experience image's flight of one second and the ten-frame fill after it;
    // the window then stays until it is answered.
    game().Seconds(2);
    ASSERT_TRUE(ActiveAt("LevelUpPanel"));
    ASSERT_EQ(save().level, 2);
    EXPECT_EQ(MotionNo("LevelUpChar"), 2);
    const auto& commands = game().engine().displayList().commands;
    const engine::DrawCommand* cmd = Drawn("LevelUpChar");
    ASSERT_NE(cmd, nullptr);
    const engine::GameObject* window = game().Find("LevelUpPanel/Window");
    const auto windowAt =
        std::find_if(commands.begin(), commands.end(),
                     [&](const engine::DrawCommand& c) { return c.source == window; });
    ASSERT_NE(windowAt, commands.end());
    // Both pointers lead into the same list, which is drawn from first to last, so the higher
    // address is drawn later and lies on top.
    EXPECT_GT(cmd, &*windowAt) << "the character is drawn under the window";
    ASSERT_TRUE(game().Tap("확인"));
    EXPECT_EQ(Drawn("LevelUpChar"), nullptr);
}

}  // namespace
