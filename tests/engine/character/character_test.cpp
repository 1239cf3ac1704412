// The mascot model: the shipped rig and its motions as they look on screen, posing over time, and
// the messages a broken model file gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/character/model.h"

namespace {

using engine::character::Model;
using engine::character::Triangle;

// Checks the model by drawing triangles onto a fixed canvas and comparing the results, with no
// window or stored reference images. Looks are judged on coarse painted pictures, with tolerances
// for how much of the figure may differ; exact agreement is judged on the triangle lists
// themselves. Tests of the shipped rig share one model, loaded once and only read. Tests that need
// a known fault or a known pose edit a fresh copy of a two-bone JSON rig instead, so its bone,
// clip and key positions are relied on by index.
constexpr float kWidth = 400, kHeight = 500;
// The feet stand at y 460 and the figure is 360 high, so the rest pose reaches up to y 100. That
// leaves room above for motions that lift the figure, since y grows downwards.
constexpr float kFeetX = 200, kFeetY = 460, kFigure = 360;

// Hands back a new list each time, so two calls can be compared whole without triangles left from
// an earlier draw.
std::vector<Triangle> Draw(const Model& m, int motion, float t, bool light = true) {
    std::vector<Triangle> out;
    m.Render(motion, t, light, kFeetX, kFeetY, kFigure, out);
    return out;
}

// The rest pose takes no motion or time, which makes it a fixed picture to measure the motions
// against.
std::vector<Triangle> DrawRest(const Model& m) {
    std::vector<Triangle> out;
    m.RenderRest(true, kFeetX, kFeetY, kFigure, out);
    return out;
}

// A coarse raster of the triangles painted in order: what a player would see, cell by cell.
struct Picture {
    // On the 400 by 500 canvas each cell is 5 by 5 units, so shifts well below that size rarely
    // change a picture.
    static constexpr int kCols = 80, kRows = 100;
    // Zero can mean background because Paint sets the top byte of each cell it fills to 0xff; even
    // a pure black triangle leaves a nonzero cell.
    std::vector<uint32_t> cells = std::vector<uint32_t>(kCols * kRows, 0);  // 0: background
};

// Later triangles overwrite earlier ones, so the picture is right only for a list sorted back to
// front, the order in which the model hands them out.
Picture Paint(const std::vector<Triangle>& tris) {
    Picture pic;
    const float cw = kWidth / Picture::kCols, ch = kHeight / Picture::kRows;
    for (const Triangle& t : tris) {
        float x0 = std::min({t.x[0], t.x[1], t.x[2]}), x1 = std::max({t.x[0], t.x[1], t.x[2]});
        float y0 = std::min({t.y[0], t.y[1], t.y[2]}), y1 = std::max({t.y[0], t.y[1], t.y[2]});
        // The clamps keep the indices inside the grid. A triangle wholly right of the canvas gets
        // a first column above 79 and a last column of 79, so its loop doesn't run.
        int c0 = std::max(0, static_cast<int>(x0 / cw)),
            c1 = std::min(Picture::kCols - 1, static_cast<int>(x1 / cw));
        int r0 = std::max(0, static_cast<int>(y0 / ch)),
            r1 = std::min(Picture::kRows - 1, static_cast<int>(y1 / ch));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                // A cell is sampled once, at its centre: column 0 at x 2.5, column 1 at x 7.5. A
                // sliver that passes between centres leaves no mark.
                float px = (static_cast<float>(c) + 0.5f) * cw,
                      py = (static_cast<float>(r) + 0.5f) * ch;
                float d[3];
                for (int k = 0; k < 3; ++k) {
                    int n = (k + 1) % 3;
                    // The cross product of an edge with the line from its start to the sample
                    // point; its sign tells on which side of that edge the point lies.
                    d[k] = (t.x[n] - t.x[k]) * (py - t.y[k]) - (t.y[n] - t.y[k]) * (px - t.x[k]);
                }
                // Inside means on the same side of all three edges. Both signs are accepted
                // because a triangle's corners may run either way round on screen; zero counts
                // too, so neighbours sharing an edge leave no gap.
                bool in =
                    (d[0] >= 0 && d[1] >= 0 && d[2] >= 0) || (d[0] <= 0 && d[1] <= 0 && d[2] <= 0);
                if (in)
                    pic.cells[static_cast<size_t>(r * Picture::kCols + c)] =
                        0xff000000u | t.r << 16 | t.g << 8 | t.b;
            }
    }
    return pic;
}

// Share of the cells covered in either picture whose colour differs clearly.
double Difference(const Picture& a, const Picture& b) {
    // Only cells that at least one picture covers are counted, so the size of the empty background
    // doesn't water down the share.
    int covered = 0, differ = 0;
    for (size_t i = 0; i < a.cells.size(); ++i) {
        uint32_t p = a.cells[i], q = b.cells[i];
        if (p == 0 && q == 0) continue;
        ++covered;
        int dist = 0;
        // The shift of 24 brings in the top byte: a cell covered in one picture only differs by at
        // least 255 there and so counts, whatever its colour.
        for (int shift : {0, 8, 16, 24})
            dist += std::abs(static_cast<int>((p >> shift) & 0xff) -
                             static_cast<int>((q >> shift) & 0xff));
        // The channel differences are summed, so 20 in each of red, green and blue gives 60 and
        // still passes as equal, while 61 in total counts as different.
        if (dist > 60) ++differ;
    }
    // Two empty pictures give 0, meaning no difference, instead of a division by zero.
    return covered ? static_cast<double>(differ) / covered : 0.0;
}

// The same picture, whatever order triangles of nearly equal depth ended up in: the sorted
// coordinates and colour channels agree, up to rounding.
bool SameTriangles(const std::vector<Triangle>& a, const std::vector<Triangle>& b) {
    // Equal counts also make the sorted value lists below equally long, so one index serves both.
    if (a.size() != b.size()) return false;
    // Picks one quantity by number: 0 is x, 1 is y, 2 to 4 are red, green and blue. Coordinates
    // give three values per triangle, colours one.
    auto values = [](const std::vector<Triangle>& tris, int which) {
        std::vector<float> v;
        for (const Triangle& t : tris) {
            if (which < 2)
                for (int k = 0; k < 3; ++k) v.push_back(which == 0 ? t.x[k] : t.y[k]);
            else
                v.push_back(static_cast<float>(which == 2 ? t.r : which == 3 ? t.g : t.b));
        }
        std::sort(v.begin(), v.end());
        return v;
    };
    for (int which = 0; which < 5; ++which) {
        std::vector<float> p = values(a, which), q = values(b, which);
        // Coordinates may differ by 0.02 canvas units and colour channels by one step, enough for
        // rounding when the same pose is reached at another time.
        for (size_t i = 0; i < p.size(); ++i)
            if (std::abs(p[i] - q[i]) > (which < 2 ? 0.02f : 1.0f)) return false;
    }
    return true;
}

// The model is loaded once for the whole suite and handed out as const, so no test can change what
// the next one sees.
class ShippedModel : public ::testing::Test {
protected:
    static void SetUpTestSuite() { model_ = new Model(Model::LoadFromFile(CHARACTER_MODEL_PATH)); }
    static void TearDownTestSuite() {
        delete model_;
        model_ = nullptr;
    }
    static const Model& model() { return *model_; }
    static Model* model_;
};
Model* ShippedModel::model_ = nullptr;

TEST_F(ShippedModel, HasTwentyFourMotionsOfOneAndAHalfToThreeSeconds) {
    // Stops here if the count is wrong: a number past the end is answered with the base loop's
    // duration, so a missing motion could pass the checks below.
    ASSERT_EQ(model().MotionCount(), 24);
    for (int n = 1; n <= 24; ++n) {
        EXPECT_GE(model().MotionDuration(n), 1.5f) << "motion " << n;
        EXPECT_LE(model().MotionDuration(n), 3.0f) << "motion " << n;
    }
}

TEST_F(ShippedModel, RestPoseFillsTheHeightStandingOnTheFeetCentre) {
    // The list starts with one made-up triangle of depth 7, to show that rendering appends. The
    // loops below skip it: bounds start at index 1 and the order check at index 2, which compares
    // 1 with 2.
    std::vector<Triangle> out(1, Triangle{{1, 2, 3}, {4, 5, 6}, 7, 8, 9, 10, 11});
    model().RenderRest(true, kFeetX, kFeetY, kFigure, out);
    ASSERT_GT(out.size(), 100u);
    EXPECT_EQ(out[0].depth, 7) << "triangles already in the list stay where they were";
    float top = kFeetY, bottom = 0, left = kWidth, right = 0;
    for (size_t i = 1; i < out.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            top = std::min(top, out[i].y[k]);
            bottom = std::max(bottom, out[i].y[k]);
            left = std::min(left, out[i].x[k]);
            right = std::max(right, out[i].x[k]);
        }
    EXPECT_NEAR(bottom, kFeetY, 1.0f);
    EXPECT_NEAR(top, kFeetY - kFigure, 1.0f);
    // The middle of the figure may lie up to 18 units to either side of the feet, since the rig
    // need not be symmetric.
    EXPECT_NEAR((left + right) / 2, kFeetX, kFigure * 0.05f);
    for (size_t i = 2; i < out.size(); ++i)
        ASSERT_GE(out[i - 1].depth, out[i].depth) << "not back to front at " << i;
}

TEST_F(ShippedModel, EveryMotionMovesTheRigHalfwayThrough) {
    Picture rest = Paint(DrawRest(model()));
    for (int n = 1; n <= 24; ++n) {
        // Half the duration is used because a clip's start and end lie at the base loop's opening
        // pose, where a motion may show little of itself.
        double d = Difference(Paint(Draw(model(), n, 0.5f * model().MotionDuration(n))), rest);
        EXPECT_GT(d, 0.03) << "motion " << n << " looks like the rest pose";
    }
}

// Each motion is seen at the same fractions of its own length; any two must look clearly apart.
TEST_F(ShippedModel, MotionsLookDifferentFromEachOther) {
    const float fractions[] = {0.2f, 0.35f, 0.5f, 0.65f, 0.8f};
    // Twenty-five entries let the motion number be the index; entry 0 stays empty.
    std::vector<std::vector<Picture>> seen(25);
    for (int n = 1; n <= 24; ++n)
        for (float f : fractions)
            seen[n].push_back(Paint(Draw(model(), n, f * model().MotionDuration(n))));
    double closest = 1;
    for (int a = 1; a <= 24; ++a)
        for (int b = a + 1; b <= 24; ++b) {
            // Five moments are averaged, so two motions may share a pose in passing as long as
            // they differ over the whole play. All 276 pairs are checked.
            double sum = 0;
            for (size_t i = 0; i < seen[a].size(); ++i) sum += Difference(seen[a][i], seen[b][i]);
            double mean = sum / static_cast<double>(seen[a].size());
            closest = std::min(closest, mean);
            EXPECT_GT(mean, 0.06) << "motions " << a << " and " << b << " look alike";
        }
    std::printf("closest pair of motions differs in %.1f%% of the figure\n", closest * 100);
}

TEST_F(ShippedModel, MotionsSettleIntoTheBaseLoopAfterOnePlay) {
    const float base = model().MotionDuration(1);
    for (float x : {0.0f, 0.4f, 1.1f})
        EXPECT_TRUE(SameTriangles(Draw(model(), 1, x), Draw(model(), 1, x + base)))
            << "base loop at " << x;
    for (int n = 2; n <= 24; ++n) {
        const float d = model().MotionDuration(n);
        for (float x : {0.0f, 0.9f}) {
            // The base loop's clock starts when the play ends, not when settling is over. A 2
            // second motion seen at 2 + kSettleSeconds + 0.9 must match motion 1 at kSettleSeconds
            // + 0.9.
            float after = Model::kSettleSeconds + x;
            EXPECT_TRUE(SameTriangles(Draw(model(), n, d + after), Draw(model(), 1, after)))
                << "motion " << n << " at " << after << " s past its end";
        }
    }
}

TEST_F(ShippedModel, MotionNumbersOutsideTheRangePlayTheBaseLoop) {
    // 0 and 25 lie just outside the valid 1 to 24, and -3 covers negative numbers.
    for (int n : {0, -3, 25}) {
        EXPECT_EQ(model().MotionDuration(n), model().MotionDuration(1));
        EXPECT_TRUE(SameTriangles(Draw(model(), n, 0.7f), Draw(model(), 1, 0.7f)))
            << "motion " << n;
    }
}

// Every clip ends where the base loop begins, so handing over shows no pop, and neither does the
// base loop wrapping round.
TEST_F(ShippedModel, NoVisibleJumpWhereAPlayEndsOrSettles) {
    const float e = 1 / 240.0f;
    // Compares the pictures just before and just after a moment, 1/120 s apart, so ordinary
    // movement stays small and a snap stands out.
    auto jump = [&](int n, float t) {
        return Difference(Paint(Draw(model(), n, t - e)), Paint(Draw(model(), n, t + e)));
    };
    EXPECT_LT(jump(1, model().MotionDuration(1)), 0.05) << "base loop wrap";
    for (int n = 2; n <= 24; ++n) {
        const float d = model().MotionDuration(n);
        EXPECT_LT(jump(n, d), 0.05) << "motion " << n << " end";
        EXPECT_LT(jump(n, d + Model::kSettleSeconds), 0.05) << "motion " << n << " settled";
    }
}

// The turn ends a full circle round; settling must not spin it back the long way.
TEST_F(ShippedModel, SettlingAfterAFullTurnTakesTheShortWay) {
    const float d = model().MotionDuration(14);
    // Halfway through settling is where a wrong path shows most: blending 360 degrees back to 0
    // would pass 180 there and show the figure from behind.
    double mid = Difference(Paint(Draw(model(), 14, d + Model::kSettleSeconds / 2)),
                            Paint(Draw(model(), 1, Model::kSettleSeconds / 2)));
    EXPECT_LT(mid, 0.1);
}

TEST_F(ShippedModel, LightOffIsDarkerAndUniform) {
    for (int n : {1, 6, 14}) {
        std::vector<Triangle> lit = Draw(model(), n, 1.0f, true);
        std::vector<Triangle> dark = Draw(model(), n, 1.0f, false);
        ASSERT_EQ(lit.size(), dark.size());
        std::set<uint32_t> litColours, darkColours;
        // Both lists come from the same pose, so the same index is the same triangle and can be
        // compared one to one.
        for (size_t i = 0; i < lit.size(); ++i) {
            EXPECT_LT(dark[i].r + dark[i].g + dark[i].b, lit[i].r + lit[i].g + lit[i].b);
            litColours.insert(static_cast<uint32_t>(lit[i].r << 16 | lit[i].g << 8 | lit[i].b));
            darkColours.insert(static_cast<uint32_t>(dark[i].r << 16 | dark[i].g << 8 | dark[i].b));
        }
        // unlit, a face's colour is its shape's colour dimmed, whatever way the face turns
        EXPECT_LE(darkColours.size(), 16u);
        EXPECT_GT(litColours.size(), 4 * darkColours.size());
    }
}

// ---- a small rig ----

nlohmann::json SmallModel() {
    // Motion 1 swings the arm and serves as the base loop; motion 2 lifts the root by 1 and brings
    // it back. Tests reach into this by position, such as bone 1 or the third key of a track, so
    // reordering entries changes what they edit.
    return nlohmann::json::parse(R"({
      "bones": [
        {"name": "root", "parent": null, "offset": [0, 0.5, 0], "shapes": [
          {"type": "sphere", "size": [0.5, 0.5, 0.5], "color": "#ffcc00"}]},
        {"name": "arm", "parent": "root", "offset": [0.5, 0, 0], "shapes": [
          {"type": "box", "size": [0.2, 0.4, 0.2], "offset": [0, -0.2, 0], "color": "#ff8800"}]}
      ],
      "clips": [
        {"motion": 1, "duration": 2, "tracks": {
          "arm": [{"t": 0, "rot": [0, 0, 0]}, {"t": 1, "rot": [0, 0, 90]}, {"t": 2, "rot": [0, 0, 0]}]}},
        {"motion": 2, "duration": 1.5, "tracks": {
          "root": [{"t": 0, "pos": [0, 0, 0]}, {"t": 0.75, "pos": [0, 1, 0]}, {"t": 1.5, "pos": [0, 0, 0]}]}}
      ]})");
}

// ---- the compiled form ----

bool SameBits(const std::vector<Triangle>& a, const std::vector<Triangle>& b) {
    // The size is compared first because std::equal reads as many elements from b as a has.
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const Triangle& p, const Triangle& q) {
               return std::memcmp(&p, &q, sizeof(Triangle)) == 0;
           });
}

// What the game reads at start-up draws exactly what the model text draws: every motion, at
// rest, during its play and while it settles, lit and unlit.
TEST_F(ShippedModel, TheCompiledFormDrawsBitForBitWhatTheTextDraws) {
    // Any number does as the stamp here, provided that compiling and reading use the same one.
    const auto compiled = Model::FromCompiled(model().Compile(42), 42);
    ASSERT_TRUE(compiled.has_value());
    ASSERT_EQ(compiled->MotionCount(), model().MotionCount());
    EXPECT_TRUE(SameBits(DrawRest(*compiled), DrawRest(model())));
    for (int n = 1; n <= model().MotionCount(); ++n) {
        EXPECT_EQ(compiled->MotionDuration(n), model().MotionDuration(n));
        const float d = model().MotionDuration(n);
        // The last time falls in the middle of settling, where the motion's end is blended with
        // the base loop.
        for (float t : {0.0f, 0.37f * d, 0.81f * d, d + Model::kSettleSeconds / 2})
            for (bool light : {true, false})
                EXPECT_TRUE(SameBits(Draw(*compiled, n, t, light), Draw(model(), n, t, light)))
                    << "motion " << n << " at " << t << (light ? " lit" : " unlit");
    }
}

// A compiled form of other text, of another layout or damaged anywhere reads as nothing (the
// game then reads the text), never as a wrong or broken model.
TEST(CompiledModel, OfOtherTextOrDamagedReadsAsNothing) {
    const nlohmann::json j = SmallModel();
    const std::string text = j.dump();
    const uint64_t hash = Model::SourceHash(text);
    const std::string bytes = Model::LoadFromJson(j, "small").Compile(hash);
    ASSERT_TRUE(Model::FromCompiled(bytes, hash).has_value());

    EXPECT_NE(Model::SourceHash(text + " "), hash);
    // The bytes are intact here; only the hash asked for differs, as when the text was edited
    // after compiling.
    EXPECT_FALSE(Model::FromCompiled(bytes, Model::SourceHash(text + " ")).has_value());
    EXPECT_FALSE(Model::FromCompiled(bytes + '\0', hash).has_value()) << "bytes left over";
    // Tries each shorter length, starting with no bytes at all.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(Model::FromCompiled(std::string_view(bytes).substr(0, n), hash).has_value())
            << "cut short at " << n << " of " << bytes.size();
    // Any byte changed: the layout marker, a count, a parent, a triangle's corner, a float, a
    // flag. Reading must come back with nothing or with a model that draws without fault.
    for (size_t i = 0; i < bytes.size(); ++i)
        for (unsigned char flip : {0x01, 0x80, 0xff}) {
            std::string damaged = bytes;
            damaged[i] = static_cast<char>(damaged[i] ^ flip);
            // Nothing is asserted about the result, since a changed float can still be a valid
            // model. Drawing each motion is the check: a bad index or count let through would show
            // up as a crash here.
            if (auto m = Model::FromCompiled(damaged, hash))
                for (int n = 1; n <= m->MotionCount(); ++n) Draw(*m, n, 0.5f);
        }
    std::string otherLayout = bytes;
    // The hash still matches, so this must be refused because of its layout alone.
    otherLayout[7] = 2;
    EXPECT_FALSE(Model::FromCompiled(otherLayout, hash).has_value());
}

// ---- loading errors ----

struct BadModel {
    // A JSON pointer into SmallModel, naming the one value to replace.
    const char* pointer;
    // Parsed as JSON before use, so a string value carries its own quotes.
    const char* value;
    // Only the beginning of the error is compared; the loader may add detail after it.
    const char* message;
};

class ModelErrors : public ::testing::TestWithParam<BadModel> {};

// The smallest y is the highest point on screen. An empty list gives 1e9, far below the canvas.
float Top(const std::vector<Triangle>& tris) {
    float top = 1e9f;
    for (const Triangle& t : tris) top = std::min({top, t.y[0], t.y[1], t.y[2]});
    return top;
}

// A play that ends away from the base pose (here lifted off the ground) glides back over the
// settling time instead of snapping.
TEST(SmallRig, PlayEndingAwayFromTheBasePoseGlidesIntoIt) {
    nlohmann::json j = SmallModel();
    // Changes the last key of motion 2 from height 0 to 1. The key before it is at 1 too, so the
    // root stays lifted from 0.75 s to the end at 1.5 s.
    j["clips"][1]["tracks"]["root"][2]["pos"] = {0, 1, 0};
    Model m = Model::LoadFromJson(j, "small");
    const float d = m.MotionDuration(2), s = Model::kSettleSeconds, e = 1e-3f;
    float lifted = Top(Draw(m, 2, d - e)), landed = Top(Draw(m, 1, s));
    // Makes sure there is a real gap to glide across; without it the midway checks below would
    // prove nothing.
    ASSERT_LT(lifted, landed - 50) << "the clip ends higher up on the canvas";
    EXPECT_NEAR(Top(Draw(m, 2, d + e)), lifted, 1.0f);
    // Midway must be clear of both ends by 10 units: lower than the lifted pose, yet higher than
    // the base loop at the same moment.
    float midway = Top(Draw(m, 2, d + s / 2));
    EXPECT_GT(midway, lifted + 10);
    EXPECT_LT(midway, Top(Draw(m, 1, s / 2)) - 10);
    EXPECT_NEAR(Top(Draw(m, 2, d + s + e)), Top(Draw(m, 1, s + e)), 0.01f);
}

TEST_P(ModelErrors, NameTheFileAndThePathOfTheFault) {
    // The unedited rig must load, so a failure below can come only from the one value replaced.
    ASSERT_NO_THROW(Model::LoadFromJson(SmallModel(), "Models/small.json"));
    nlohmann::json j = SmallModel();
    j[nlohmann::json::json_pointer(GetParam().pointer)] = nlohmann::json::parse(GetParam().value);
    try {
        Model::LoadFromJson(j, "Models/small.json");
        FAIL() << "loaded with " << GetParam().pointer << " = " << GetParam().value;
    } catch (const std::runtime_error& e) {
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix.
        EXPECT_EQ(std::string(e.what()).rfind(GetParam().message, 0), 0u) << e.what();
    }
}

// One case each for a list of the wrong length, a reference to a missing bone, a malformed colour
// and a key out of order: the third arm key moves to 0.5 while the second stays at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelErrors,
    ::testing::Values(
        BadModel{"/bones/1/shapes/0/size", "[0.2, 0.4]",
                 "Models/small.json: bones[1].shapes[0].size: expected 3 numbers"},
        BadModel{"/bones/1/parent", R"("hand")",
                 "Models/small.json: bones[1].parent: unknown bone \"hand\""},
        BadModel{"/bones/0/shapes/0/color", R"("yellow")",
                 "Models/small.json: bones[0].shapes[0].color: expected a colour"},
        BadModel{
            "/clips/0/tracks/arm/2/t", "0.5",
            "Models/small.json: clips[0].tracks.arm[2].t: keys must be in increasing time order"}));

TEST(ModelFile, ErrorsNameThePath) {
    // The inner braces close the stream, so the cut-off JSON is on disk before it is read. The
    // second path has no file, which checks that failing to open and failing to parse both name
    // the path.
    std::string path = ::testing::TempDir() + "character_broken.json";
    { std::ofstream(path) << R"({"bones": [)"; }
    for (const std::string& p : {path, path + ".missing"}) {
        try {
            Model::LoadFromFile(p);
            FAIL() << "loaded " << p;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(p + ": ", 0), 0u) << e.what();
        }
    }
    std::remove(path.c_str());
}

}  // namespace
