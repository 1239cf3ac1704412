// The character scene key: what a scene file gets wrong about it, the model shared between
// objects, and every motion of the shipped mascot fitting the rectangle it is drawn in.
#include "engine/character/character_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/headless/headless_backend.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

using namespace engine;
using engine::character::CharacterView;
using engine::character::Model;

namespace {

// Starts the engine on two resource folders: the temporary one holds the scenes and the broken
// model written here, the source resources hold the shipped mascot. The "character" key is
// registered before the engine starts, so it is known when the tests load scenes.
class CharacterViewTest : public testing_support::EngineFixture {
protected:
    CharacterViewTest() : EngineFixture("character-view") {}
    void SetUp() override {
        EngineFixture::SetUp();
        std::filesystem::create_directories(folder_ / "Scenes");
        std::filesystem::create_directories(folder_ / "Models");
        // Valid JSON without bones or clips, so it is the model loader and not the JSON parser
        // that turns it down.
        std::ofstream(folder_ / "Models" / "broken.json") << R"({"bones": [], "clips": []})";
        CharacterView::Register(registry_);
        StartEngine({folder_, testing_support::SourceResources()});
    }

    // A scene of a canvas holding one object "Hero" with the given extra keys.
    void WriteScene(const std::string& name, const std::string& heroKeys) {
        // `heroKeys` follows a comma and precedes the closing brace, so it must hold at least one
        // key and must not end in a comma. Writing the same name again replaces the file.
        std::ofstream(folder_ / "Scenes" / (name + ".json"))
            << R"({"objects": [{"name": "Canvas", "rect": [0, 0, 720, 1280], "children": [)"
            << R"({"name": "Hero", "rect": [100, 100, 300, 400], )" << heroKeys << "}]}]}";
    }
};

TEST_F(CharacterViewTest, SceneFaultsNameTheFileAndObjectPath) {
    // Ends in a comma so that it can stand before the "character" key. The last case leaves it out
    // to get the missing animator error.
    const std::string animator = R"("animator": {}, )";
    struct Case {
        std::string keys, message;
    };
    // The misspelt "lihgt" is deliberate, since unknown keys must be reported. The two light cases
    // differ: "Canvas/Lamp" doesn't exist, while "Canvas" exists but carries no light.
    const Case cases[] = {
        {animator + R"("character": "Models/character.json")", "\"character\" must be an object"},
        {animator + R"("character": {})", "\"character\" needs a \"model\" path"},
        {animator + R"("character": {"model": "Models/none.json"})",
         "character model \"Models/none.json\" not found"},
        {animator + R"("character": {"model": "Models/broken.json"})", "Models/broken.json: "},
        {animator + R"("character": {"model": "Models/character.json", "lihgt": "Canvas"})",
         "unknown key \"lihgt\" in \"character\""},
        {animator + R"("character": {"model": "Models/character.json", "light": "Canvas/Lamp"})",
         "no object \"Canvas/Lamp\" in the scene"},
        {animator + R"("character": {"model": "Models/character.json", "light": "Canvas"})",
         "object \"Canvas\" has no \"light\""},
        {R"("character": {"model": "Models/character.json"})",
         "\"character\" needs an \"animator\" on the same object"},
    };
    for (const Case& c : cases) {
        WriteScene("Bad", c.keys);
        const std::string error = LoadError("Bad");
        // The message must start with the scene file and the object's path; the text of the case
        // may follow anywhere after that.
        EXPECT_EQ(error.rfind("Scenes/Bad.json: Canvas/Hero: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(CharacterViewTest, ObjectsOfOneModelShareItAndFollowTheirLight) {
    std::ofstream(folder_ / "Scenes" / "Two.json") << R"({"objects": [
        {"name": "Lamp", "light": {}},
        {"name": "A", "rect": [0, 0, 200, 300], "animator": {},
         "character": {"model": "Models/character.json", "light": "Lamp"}},
        {"name": "B", "rect": [300, 0, 200, 300], "animator": {},
         "character": {"model": "Models/character"}}]})";
    auto roots = Load("Two");
    const auto* a = roots[1]->GetComponent<CharacterView>();
    const auto* b = roots[2]->GetComponent<CharacterView>();
    ASSERT_TRUE(a && b);
    // Compares the pointers, not the contents. B names the model without ".json" and must still
    // get the same one.
    EXPECT_EQ(a->model, b->model);
    // `roots` still holds the first load's objects, so a second load of the scene has to find the
    // model already in use.
    EXPECT_EQ(Load("Two")[1]->GetComponent<CharacterView>()->model, a->model);
    EXPECT_TRUE(a->lit());
    // The light is switched off after loading, so lit() must read its present state and not one
    // remembered from the load.
    roots[0]->GetComponent<Light>()->enabled = false;
    EXPECT_FALSE(a->lit());
    EXPECT_TRUE(b->lit()) << "a character without a light is always lit";
}

// The view scales the mascot so that no motion, at any moment of its play and its settling,
// leaves the rectangle it is drawn in, whatever the rectangle's shape, and still fills it.
TEST_F(CharacterViewTest, EveryMotionStaysInsideItsRectangleAndFillsIt) {
    const auto model = CharacterView::SharedModel(engine_->resources(), "Models/character.json");
    // The reach of all motions around the feet, in rest heights; the camera is orthographic, so
    // any placement only scales and moves it.
    float left = 0, right = 0, up = 0, down = 0;
    std::vector<character::Triangle> tris;
    for (int n = 1; n <= model->MotionCount(); ++n) {
        // Sampling runs through settling too, because a figure gliding back to the base loop can
        // reach places that neither motion does.
        const float end = model->MotionDuration(n) + Model::kSettleSeconds;
        for (float t = 0; t <= end; t += 1 / 12.0f) {
            // Render appends, so without clearing, each step would measure all the earlier
            // triangles again.
            tris.clear();
            // With the feet at the origin and a height of 1, the results are in rest heights. Y
            // grows downwards, so `up` ends at or below zero.
            model->Render(n, t, true, 0, 0, 1, tris);
            for (const auto& tri : tris)
                for (int k = 0; k < 3; ++k) {
                    left = std::min(left, tri.x[k]), right = std::max(right, tri.x[k]);
                    up = std::min(up, tri.y[k]), down = std::max(down, tri.y[k]);
                }
        }
    }
    // A square, a narrow and a wide rectangle, so that both the width and the height get to limit
    // the scale.
    for (const Rect& r :
         {Rect{160, 190, 400, 400}, Rect{200, 300, 120, 500}, Rect{0, 0, 600, 200}}) {
        const CharacterView::Placement at = CharacterView::Place(r);
        // Scales the reach to the placement: with left = -0.5 and a height of 200, x0 lies 100
        // units left of cx.
        const float x0 = at.cx + left * at.height, x1 = at.cx + right * at.height;
        const float y0 = at.groundY + up * at.height, y1 = at.groundY + down * at.height;
        const std::string where = std::to_string(r.w) + "x" + std::to_string(r.h);
        EXPECT_GE(x0, r.x) << where;
        EXPECT_LE(x1, r.x + r.w) << where;
        EXPECT_GE(y0, r.y) << where;
        EXPECT_LE(y1, r.y + r.h) << where;
        // One direction is enough, as the tighter side sets the scale. In the 120 by 500 rectangle
        // the motions must span over 450 in height or over 102 in width.
        EXPECT_TRUE(y1 - y0 > 0.9f * r.h || x1 - x0 > 0.85f * r.w)
            << where << ": the motions span only " << x1 - x0 << "x" << y1 - y0;
    }
}

// The pose steps on a clock of its own: frames between two steps are drawn with the same
// triangles (so the window has nothing to paint again), and whatever else the pose depends on
// (the motion, the light, the rectangle) poses it anew at once.
TEST_F(CharacterViewTest, ThePoseStepsOnItsOwnClockAndFollowsWhatItIsPosedFrom) {
    std::ofstream(folder_ / "Scenes" / "Lit.json") << R"({"objects": [
        {"name": "Lamp", "light": {}},
        {"name": "Hero", "rect": [0, 0, 300, 400], "animator": {},
         "character": {"model": "Models/character.json", "light": "Lamp"}}]})";
    auto roots = Load("Lit");
    auto* view = roots[1]->GetComponent<CharacterView>();
    auto* animator = roots[1]->GetComponent<Animator>();
    ASSERT_TRUE(view && animator);
    animator->SetInteger("motionNo", 2);
    auto drawn = [&](const Rect& rect = {0, 0, 300, 400}) {
        DisplayList list;
        view->Draw(rect, list);
        return list.commands.at(0).triangles;
    };
    auto posed = [&](int motion, float t, bool lit, const Rect& rect = {0, 0, 300, 400}) {
        const CharacterView::Placement at = CharacterView::Place(rect);
        std::vector<character::Triangle> tris;
        view->model->Render(motion, t, lit, at.cx, at.groundY, at.height, tris);
        std::vector<Triangle2D> out;
        for (const auto& t3 : tris)
            out.push_back({{t3.x[0], t3.x[1], t3.x[2]},
                           {t3.y[0], t3.y[1], t3.y[2]},
                           {t3.r / 255.0f, t3.g / 255.0f, t3.b / 255.0f, t3.a / 255.0f}});
        return out;
    };
    const float step = 1 / CharacterView::kPosesPerSecond;
    auto stepAt = [](int n) { return n / CharacterView::kPosesPerSecond; };

    animator->Advance(5 * step + step / 2);  // halfway between two steps
    EXPECT_EQ(drawn(), posed(2, stepAt(5), true)) << "the pose of the step before";
    const auto before = drawn();
    animator->Advance(step / 4);
    EXPECT_EQ(drawn(), before) << "a frame within one step shows the same pose";
    for (int frame = 0; frame < 2; ++frame) animator->Advance(1 / 60.0f);
    EXPECT_EQ(drawn(), posed(2, stepAt(6), true)) << "two frames at 60 Hz reach the next step";
    EXPECT_NE(drawn(), before) << "motion 2 moves between steps";

    roots[0]->GetComponent<Light>()->enabled = false;
    EXPECT_EQ(drawn(), posed(2, stepAt(6), false)) << "the light went out";
    EXPECT_EQ(drawn({50, 20, 200, 300}), posed(2, stepAt(6), false, {50, 20, 200, 300}))
        << "another rectangle";
    animator->SetInteger("motionNo", 3);
    EXPECT_EQ(drawn(), posed(3, 0, false)) << "another motion, started over";
}

// The compiled form beside a model is read in its place only when it was made from that very
// text: here the compiled form holds another rig, so which one is drawn tells which was read.
TEST_F(CharacterViewTest, TheCompiledFormIsReadOnlyForTheTextItWasMadeFrom) {
    const std::string ball = R"({"bones": [{"name": "root", "parent": null, "offset": [0, 0, 0],
        "shapes": [{"type": "sphere", "size": [0.5, 0.5, 0.5], "color": "#ffcc00"}]}],
        "clips": [{"motion": 1, "duration": 1}]})";
    const std::string brick = R"({"bones": [{"name": "root", "parent": null, "offset": [0, 0, 0],
        "shapes": [{"type": "box", "size": [0.5, 0.5, 0.5], "color": "#ff8800"}]}],
        "clips": [{"motion": 1, "duration": 1}]})";
    const Model brickModel = Model::LoadFromJson(nlohmann::json::parse(brick), "brick");
    auto rest = [](const Model& m) {
        std::vector<character::Triangle> tris;
        m.RenderRest(true, 0, 0, 100, tris);
        return tris.size();
    };
    const size_t ballTriangles = rest(Model::LoadFromJson(nlohmann::json::parse(ball), "ball"));
    ASSERT_NE(ballTriangles, rest(brickModel));

    struct Case {
        std::string name, stampedFor;
        bool compiledRead;
    };
    for (const Case& c : {Case{"fresh", ball, true}, Case{"stale", ball + " ", false}}) {
        std::ofstream(folder_ / "Models" / (c.name + ".json")) << ball;
        std::ofstream(folder_ / "Models" / (c.name + ".model"), std::ios::binary)
            << brickModel.Compile(Model::SourceHash(c.stampedFor));
        const auto model =
            CharacterView::SharedModel(engine_->resources(), "Models/" + c.name + ".json");
        EXPECT_EQ(rest(*model), c.compiledRead ? rest(brickModel) : ballTriangles) << c.name;
    }
}

}  // namespace
