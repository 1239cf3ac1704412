// A bot that plays the game through the presses a player makes: it looks at what the running
// scene shows, answers the shown question right or wrong by chance, takes hints now and then,
// closes adverts, and answers the result window's offers. Everything it decides comes from its own
// seeded generator, so a run replays exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/core/driver.h"
#include "engine/core/engine.h"

namespace autoplay {

struct BotSettings {
    float accuracy = 0.8f;     // chance of a right answer
    float hintChance = 0.1f;   // chance of taking a hint before answering
    float offerChance = 0.5f;  // chance of accepting a result-window offer (doubling, review)
    int stages = -1;           // stop after this many cleared stages; -1 plays to the ending
    uint64_t seed = 1;
    // Faults a careless player or a flaky network brings: videos closed early, the Back key and
    // the close button in the middle of a stage, leaving to the menu from the win window.
    bool mischief = false;
    float stallSeconds = 10;  // game time with nothing changing that counts as a stall
};

// What a stage clear looks like to the progress line.
struct Progress {
    int stage = 0;  // the stage just cleared
    int level = 1;
    int exp = 0;
    int expMax = 0;
};

// "stage 12/100  level 4  exp 57/156"
std::string ProgressLine(const Progress& p);

class Bot {
public:
    enum class State { Playing, Finished, Stalled };

    Bot(engine::Engine& engine, engine::Driver& driver, BotSettings settings);
    // Goes on with a relaunched game (same bot, same generator, same count of stages).
    void Rebind(engine::Engine& engine, engine::Driver& driver);

    // Acts once (a press runs one frame) or lets one frame pass.
    State Step();
    // Steps until the run finishes, stalls or the engine stops.
    State Run();

    std::function<void(const Progress&)> onStageCleared;
    int stagesCleared() const { return cleared_; }
    // Why the last Step returned Stalled.
    const std::string& stallReason() const { return stallReason_; }
    // After the ending in a long run: forget the reported stages of the finished play-through.
    void ResetProgressMemory() { reportedStage_ = 0; }

private:
    bool Chance(float p) { return std::uniform_real_distribution<float>(0, 1)(rng_) < p; }
    void Wait(float lo, float hi) {
        cooldown_ = std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    bool TapObject(engine::GameObject* object);
    bool TapPath(const std::string& path);
    std::string Signature() const;
    void Report(int stage);

    bool ActOnAdverts();
    bool ActInMain();
    bool ActInStage();
    bool ActInGame();
    bool ActOnQuestion();
    bool AnswerWordPuzzle();

    engine::Engine* engine_;
    engine::Driver* driver_;
    BotSettings settings_;
    std::mt19937_64 rng_;
    State state_ = State::Playing;
    float cooldown_ = 0;
    int cleared_ = 0;
    int reportedStage_ = 0;
    std::string stallReason_;

    // Stall detection: the last time what the player sees changed.
    std::string lastSignature_;
    double lastChange_ = 0;

    // The plan for the shown question.
    std::string questionKey_;
    bool answerRight_ = true;
    bool hintTaken_ = false;
    bool mischiefDone_ = false;
};

}  // namespace autoplay
