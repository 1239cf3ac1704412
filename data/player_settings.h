// The two settings a phone player expects beside music and effects: vibration on or off, and a
// larger text size. They live in the preferences file, never in the save file, whose format is
// fixed.
#pragma once

namespace player_settings {

inline constexpr const char* kVibrationKey = "OptionVibrate";  // 1 on (also when missing), 0 off
inline constexpr const char* kLargeTextKey =
    "OptionLargeText";  // 1 larger text, 0 (or missing) not
// How much larger texts are drawn; each text's best fit keeps it inside its rectangle.
inline constexpr float kLargeTextScale = 1.25f;

bool VibrationOn();
bool LargeText();
// Flips the setting, stores it at once and, for the text size, applies it to what is drawn.
void ToggleVibration();
void ToggleLargeText();
// Applies the stored text size to the engine (at start-up).
void ApplyTextSize();
// A short vibration, unless the player has turned vibration off.
void Vibrate();

}  // namespace player_settings
