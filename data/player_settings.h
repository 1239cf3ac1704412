// The player's settings: music, effects, vibration and a larger text. They are read and written
// here alone, in the preferences file, never in the save file, whose format is fixed. Music and
// effects are mirrored in `Globals::nOptionMusic` and `nOptionEffect`, the switches the sound
// manager obeys.
#pragma once

namespace player_settings {

// 1 on, 0 off; music, effects and vibration are on when never stored, the larger text is off.
inline constexpr const char* kMusicKey = "OptionMusic";
inline constexpr const char* kEffectKey = "OptionEffect";
inline constexpr const char* kVibrationKey = "OptionVibrate";
inline constexpr const char* kLargeTextKey = "OptionLargeText";
// How much larger texts are drawn; each text's best fit keeps it inside its rectangle.
inline constexpr float kLargeTextScale = 1.25f;

// Reads the music and effect switches from the preferences into `Globals`.
void Load();
// Writes the music and effect switches back (with each save of the record).
void Keep();

bool MusicOn();
bool EffectsOn();
bool VibrationOn();
bool LargeText();
// Each flips its setting as stored and stores it at once; the text size is applied to what is
// drawn. What a switched setting starts or stops (the music) is the caller's.
void ToggleMusic();
void ToggleEffects();
void ToggleVibration();
void ToggleLargeText();
// Applies the stored text size to the engine (at start-up).
void ApplyTextSize();
// A short vibration, unless the player has turned vibration off. Every vibration of the game
// comes through here.
void Vibrate();

}  // namespace player_settings
