/*
 * Reads both settings from the engine's preferences on each call and keeps no copy, so a toggle
 * counts from the next read.
 */
#include "data/player_settings.h"

#include "engine/core/engine.h"

namespace player_settings {

namespace {
engine::Prefs& Prefs() { return engine::Engine::Current().prefs(); }
}  // namespace

// A stored 2 counts as vibration on, but as large text off.
bool VibrationOn() { return Prefs().GetInt(kVibrationKey, 1) != 0; }
bool LargeText() { return Prefs().GetInt(kLargeTextKey, 0) == 1; }

void ToggleVibration() { Prefs().SetInt(kVibrationKey, VibrationOn() ? 0 : 1); }

void ToggleLargeText() {
    Prefs().SetInt(kLargeTextKey, LargeText() ? 0 : 1);
    ApplyTextSize();
}

void ApplyTextSize() {
    engine::Engine::Current().SetTextScale(LargeText() ? kLargeTextScale : 1.0f);
}

void Vibrate() {
    if (VibrationOn()) engine::Engine::Current().platform().Vibrate();
}

}  // namespace player_settings
