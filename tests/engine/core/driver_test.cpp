// --script as a player's session: each line presses, holds a key, waits or checks what is drawn,
// and the first line that fails stops the script with its number and what was wrong.
#include "engine/core/driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"

namespace {

// The scene file binds this behaviour by name, giving a script two effects to check: a press
// changes a drawn number, and the back key changes the scene.
class Counter : public engine::Behaviour {
public:
    engine::Text* label = nullptr;
    int count = 0;
    // Adds before writing, so the first press shows "1". The label is not checked for null, so the
    // scene must bind it before a press arrives.
    void Press() { label->text = std::to_string(++count); }
    void Update() override {
        if (engine::Engine::Current().BackHeld()) engine::Engine::Current().LoadScene("Elsewhere");
    }
};

class ScriptTest : public testing_support::EngineFixture {
protected:
    ScriptTest() : EngineFixture("script") {}
    void SetUp() override {
        EngineFixture::SetUp();
        // StartEngine gets folder_ as a resource root and scenes are found by file name in its
        // Scenes folder, so both files are written before the first load.
        std::filesystem::create_directories(folder_ / "Scenes");
        std::ofstream(folder_ / "Scenes" / "Counter.json") << R"({ "objects": [
          { "name": "Canvas", "rect": [0, 0, 720, 1280], "children": [
            { "name": "Plus", "rect": [100, 100, 200, 100], "fill": "#ffffffff",
              "button": { "target": "Counter", "handler": "Press" },
              "children": [ { "name": "Text", "rect": [0, 0, 200, 100], "text": { "value": "더하기" } } ] },
            { "name": "Count", "rect": [100, 400, 200, 100], "text": { "value": "0" } } ] },
          { "name": "Counter", "behaviours": [
            { "class": "Counter", "fields": { "label": "Canvas/Count" } } ] } ] })";
        std::ofstream(folder_ / "Scenes" / "Elsewhere.json") << R"({ "objects": [
          { "name": "Canvas", "rect": [0, 0, 720, 1280], "children": [
            { "name": "Title", "rect": [0, 0, 720, 100], "text": { "value": "다른 장면" } } ] } ] })";
        // These strings must match the scene JSON above: "label" receives the Text at
        // Canvas/Count, and "Press" is the handler the Plus button names.
        registry_.Register<Counter>("Counter")
            .Field("label", &Counter::label)
            .Handler("Press", &Counter::Press);
        StartEngine({folder_});
        engine_->LoadScene("Counter");
        driver_->Frames(1);
    }
    // Runs `script`; "" when it passed, else its error.
    std::string Run(const std::string& script) {
        std::string error;
        // No screenshot callback is passed, which is why the screenshot case below expects "this
        // backend cannot take a screenshot".
        const bool passed = driver_->RunScript(script, error, nullptr);
        EXPECT_EQ(passed, error.empty()) << error;
        return error;
    }
};

TEST_F(ScriptTest, EachCommandActsAsAPlayerWould) {
    EXPECT_EQ(Run("tap 더하기\ntap 더하기\nexpect-text 2"), "");
    // The count goes on from the 2 left by the run above. A \r kept from the line ending would
    // spoil the object path and the expected text.
    EXPECT_EQ(Run("# a comment, then a blank line\n\ntap-path Canvas/Plus\r\nexpect-text 3\r\n"),
              "");
    const long before = engine_->frameCount();
    EXPECT_EQ(Run("frames 5\nwait 0.5"), "");
    // Half a second at 60 steps a second is 30 frames, on top of the 5 asked for.
    EXPECT_EQ(engine_->frameCount() - before, 5 + 30) << "the headless step is 1/60 s";
    // The keyboard's focus: Tab shows it on the one button, Enter presses it.
    EXPECT_EQ(Run("key tab\nkey enter\nexpect-text 4"), "");
    // Escape makes Counter's Update load the other scene. "다른" is only part of the title "다른 장면",
    // so expect-text accepts a partial match.
    EXPECT_EQ(Run("expect-scene Counter\nkey escape 2\nexpect-scene Elsewhere\nexpect-text 다른"),
              "");
}

TEST_F(ScriptTest, TheFirstFailingLineStopsTheScriptAndSaysWhy) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"tap 더하기\ntap 빼기", "script line 2: no drawn text \"빼기\"; drawn: 더하기 | "},
        {"tap-path Canvas/Minus", "script line 1: no object \"Canvas/Minus\""},
        {"key f13", "script line 1: unknown key \"f13\""},
        {"expect-text 9", "script line 1: expected text \"9\"; drawn: 더하기 | "},
        {"\nexpect-scene Main", "script line 2: expected scene \"Main\"; the scene is \"Counter\""},
        {"screenshot shot.png", "script line 1: this backend cannot take a screenshot"},
        {"jump 3", "script line 1: unknown command \"jump\""},
    };
    for (const Case& c : cases) {
        const std::string error = Run(c.script);
        // Finding the message at position 0 makes this a prefix test, since the list of drawn
        // texts runs on past the part given in the table.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << "\n  gave: " << error;
    }
    EXPECT_EQ(Run("tap 빼기\ntap 더하기"), Run("tap 빼기"))
        << "nothing runs after the failing line";
    // Only the first case's first line pressed.
    EXPECT_EQ(engine_->FindByPath("Canvas/Count")->GetComponent<engine::Text>()->text, "1");
}

TEST_F(ScriptTest, ScreenshotsGoToTheBackendAndAQuitGameStopsTheScript) {
    std::string shot;
    std::string error;
    EXPECT_TRUE(driver_->RunScript("screenshot out/a.png", error, [&](const std::string& file) {
        shot = file;
        return true;
    })) << error;
    EXPECT_EQ(shot, "out/a.png");
    engine_->Quit();
    driver_->Frames(1);
    EXPECT_EQ(Run("# nothing to do\ntap 더하기"), "script line 2: the game has quit");
}

}  // namespace
