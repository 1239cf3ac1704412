// A headless game for the screen suites, with the save record at hand and a few readers of what
// the screens show.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/util_controller.h"
#include "engine/core/components.h"
#include "engine/ui/widgets.h"
#include "tests/support/game_fixture.h"

class ScreensTest : public testing_support::GameTest {
protected:
    UtilController& util() { return *UtilController::instance; }
    SaveData& save() { return util().mySaveData; }

    // Loads a scene the way a handler does, and runs the frame that builds and draws it.
    void Visit(const std::string& scene) {
        game().engine().LoadScene(scene);
        game().Frames(1);
    }
    const std::string& scene() { return game().engine().sceneName(); }

    std::string TextAt(const std::string& path) {
        engine::GameObject* o = game().Find(path);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    std::string SpriteAt(const std::string& path) {
        engine::GameObject* o = game().Find(path);
        auto* i = o ? o->GetComponent<engine::Image>() : nullptr;
        return i ? i->sprite : "<no image at " + path + ">";
    }
    bool ActiveAt(const std::string& path) {
        engine::GameObject* o = game().Find(path);
        return o && o->activeInHierarchy();
    }
    int MotionNo(const std::string& characterPath) {
        return game().Find(characterPath)->GetComponent<engine::Animator>()->GetInteger("motionNo");
    }
    // Frames (at most `frames`) until the character drops to the base motion, as a replay does
    // for a frame; false when it never does.
    bool DropsToTheBaseMotion(const std::string& characterPath, int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            game().Frames(1);
            if (MotionNo(characterPath) == 1) return true;
        }
        return false;
    }

    // The save file as written on disk.
    nlohmann::json SavedRecord() { return game().SavedRecord(); }
};
