/*
 * Keeps the player's switches. Music and effects live both in Globals, where they are read, and in
 * the preferences; Load and Keep copy them one way or the other. Vibration and text size are read
 * from the preferences each time.
 */
#include "data/player_settings.h"

#include "data/globals.h"
#include "engine/core/engine.h"

namespace player_settings {

namespace {

engine::Prefs& Prefs() { return engine::Engine::Current().prefs(); }

// Flips a switch as the preferences hold it (1 when never stored) and stores it.
int Flip(const char* key) {
    // Starts from the stored value, not the one in Globals. Anything other than 1 becomes 1, so a
    // stored 2 turns on.
    const int value = Prefs().GetInt(key, 1) != 1 ? 1 : 0;
    Prefs().SetInt(key, value);
    return value;
}

}  // namespace

void Load() {
    Globals::nOptionMusic = Prefs().GetInt(kMusicKey, 1);
    Globals::nOptionEffect = Prefs().GetInt(kEffectKey, 1);
}

void Keep() {
    Prefs().SetInt(kMusicKey, Globals::nOptionMusic);
    Prefs().SetInt(kEffectKey, Globals::nOptionEffect);
}

bool MusicOn() { return Globals::nOptionMusic == 1; }
bool EffectsOn() { return Globals::nOptionEffect == 1; }
bool VibrationOn() { return Prefs().GetInt(kVibrationKey, 1) != 0; }
bool LargeText() { return Prefs().GetInt(kLargeTextKey, 0) == 1; }

void ToggleMusic() { Globals::nOptionMusic = Flip(kMusicKey); }
void ToggleEffects() { Globals::nOptionEffect = Flip(kEffectKey); }
void ToggleVibration() { Prefs().SetInt(kVibrationKey, VibrationOn() ? 0 : 1); }

void ToggleLargeText() {
    Prefs().SetInt(kLargeTextKey, LargeText() ? 0 : 1);
    // Must follow the store, because ApplyTextSize reads the preference again.
    ApplyTextSize();
}

void ApplyTextSize() {
    // Load does not apply the scale, so a stored choice takes effect only through this call.
    engine::Engine::Current().SetTextScale(LargeText() ? kLargeTextScale : 1.0f);
}

void Vibrate() {
    if (VibrationOn()) engine::Engine::Current().platform().Vibrate();
}

}  // namespace player_settings
