// Where the game goes: every screen's scene name, and what the Back key does on each screen. The
// controllers go through here; none of them spells a scene name.
#pragma once

#include <optional>
#include <string>

namespace navigation {

enum class Screen { Start, Main, Stage, Game, Daily, Motion, Ending, Enchant, Creator };

// The scene a screen is loaded from ("Main" is Scenes/Main.json).
const char* SceneName(Screen screen);
std::optional<Screen> ScreenOfScene(const std::string& scene);
// Loads a screen's scene at the start of the next frame.
void GoTo(Screen screen);

// What the Back key (held, in any frame) does: the start-up screen quits the app, the menu asks
// whether to quit, every other screen goes back to the menu.
enum class Back { QuitApp, AskToQuit, ToMenu };
Back BackOn(Screen screen);
// In a frame where the Back key is held: quits or goes to the menu as the running screen's Back
// says (a scene of no screen goes to the menu) and returns true. Asking to quit is the menu's own.
bool FollowBack();

}  // namespace navigation
