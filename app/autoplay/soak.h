// A long seeded run of the bot with faults mixed in (failing ad loads, videos closed early, Back
// and close mid-stage, relaunches from the save file, scene loads while a hint is on its way),
// checking the save file after every write.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/backend.h"
#include "engine/core/driver.h"
#include "engine/core/engine.h"

namespace autoplay {

// One launch of the game on the soak's data folder.
struct GameRun {
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Driver> driver;
};
using Launcher = std::function<GameRun(uint64_t seed)>;

struct SoakSettings {
    int stages = 2000;
    uint64_t seed = 1;
    float accuracy = 0.8f;
    float adFill = 0.7f;  // ad loads fail at random
    int reportEvery = 100;
};

struct SoakResult {
    bool ok = true;
    int stages = 0;
    int players = 1;  // a play-through that reached the ending starts over as a new player
    int relaunches = 0;
    long savesChecked = 0;
    std::string failure;  // the broken invariant or the stall, with the seed that shows it
};

SoakResult RunSoak(const SoakSettings& settings, const Launcher& launch,
                   const std::function<void(const std::string&)>& say);

}  // namespace autoplay
