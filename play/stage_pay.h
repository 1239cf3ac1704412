// What a right answer of the current stage is worth, and the level-up a full bar brings: the
// stage's own formulas, plain functions of the save record, shared with whatever else pays as a
// stage does (the daily set).
#pragma once

#include "data/save_data.h"

// A fifth of what the record's current stage still owes at the player's level, never below 0;
// twice that for a doubled stage.
float ExpPerStep(const SaveData& save, bool doubled);
// A fifth of the gold the current stage still owes, in whole gold, never below 0.
int GoldPerStep(const SaveData& save);
// Marks the level-up for the menu and, below the top level, raises the level by one and takes the
// completed level's experience off. False at the top level.
bool RaiseLevel(SaveData& save, float expMax);
