// The runs that let the bot play: --autoplay on the chosen backend, and --autoplay --soak, many
// headless launches with faults mixed in.
#pragma once

#include <filesystem>
#include <string>

#include "app/options.h"
#include "engine/core/driver.h"
#include "engine/core/engine.h"

// Bot runs play in a throwaway data folder unless --data-dir names one, so a player's own save is
// never touched. What is thrown away at exit needs no flush to disk.
class ScratchFolder {
public:
    ScratchFolder(bool wanted, const std::string& tag);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Points the run at the folder, if there is one.
    void Use(engine::EngineConfig& config) const {
        if (!path_.empty()) config.dataFolder = path_;
    }
    void Use(engine::Engine& engine) const {
        if (!path_.empty()) engine.storage().SetSync(false);
    }

private:
    std::filesystem::path path_;
};

// Plays the running game until the ending, --stages N stages or a stall; prints a line per stage.
// Returns the exit status.
int Autoplay(const Options& opt, engine::Engine& engine, engine::Driver& driver);

// --autoplay --soak; `config` is the run's configuration. Returns the exit status.
int Soak(const Options& opt, engine::EngineConfig config);
