/*
 * Maps screens to scene names and back through one table, and carries out the Back key. FollowBack
 * turns the running scene's name into a screen, asks BackOn what to do, and quits or calls GoTo.
 */
#include "data/navigation.h"

#include <array>
#include <utility>

#include "data/util_controller.h"
#include "engine/core/engine.h"

namespace navigation {

namespace {

// Raise the count together with the entries: a spare slot would hold a null name, which
// ScreenOfScene would compare with a string.
constexpr std::array<std::pair<Screen, const char*>, 9> kScenes = {{
    {Screen::Start, "Start"},
    {Screen::Main, "Main"},
    {Screen::Stage, "Stage"},
    {Screen::Game, "Game"},
    {Screen::Daily, "Daily"},
    {Screen::Motion, "Motion"},
    {Screen::Ending, "Ending"},
    {Screen::Enchant, "Enchant"},
    {Screen::Creator, "Creator"},
}};

}  // namespace

const char* SceneName(Screen screen) {
    for (const auto& [s, name] : kScenes)
        if (s == screen) return name;
    return "Main";
}

std::optional<Screen> ScreenOfScene(const std::string& scene) {
    for (const auto& [s, name] : kScenes)
        if (scene == name) return s;
    return std::nullopt;
}

void GoTo(Screen screen) { engine::Engine::Current().LoadScene(SceneName(screen)); }

Back BackOn(Screen screen) {
    switch (screen) {
        case Screen::Start:
            return Back::QuitApp;
        case Screen::Main:
            return Back::AskToQuit;
        // A newly added screen goes back to the menu unless it gets a case of its own.
        default:
            return Back::ToMenu;
    }
}

bool FollowBack() {
    engine::Engine& e = engine::Engine::Current();
    if (!UtilController::CheckBackButton()) return false;
    const std::optional<Screen> screen = ScreenOfScene(e.sceneName());
    switch (screen ? BackOn(*screen) : Back::ToMenu) {
        case Back::QuitApp:
            e.Quit();
            break;
        case Back::ToMenu:
            GoTo(Screen::Main);
            break;
        // Nothing is done here, yet the result is still true, so the menu can tell that it has to
        // ask.
        case Back::AskToQuit:
            break;
    }
    return true;
}

}  // namespace navigation
