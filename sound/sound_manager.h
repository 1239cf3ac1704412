// Music and sound effects for the whole run: one music source, one effect source, clip lists
// indexed by E_BGM and E_EFFECT, obeying the two option switches.
#pragma once

#include <string>
#include <vector>

#include "data/globals.h"
#include "engine/core/behaviour.h"
#include "engine/core/components.h"

namespace engine {
class Registry;
}

class SoundManager : public engine::RunLongService<SoundManager> {
public:
    static inline SoundManager*& Instance = RunLongService<SoundManager>::instance;

    engine::AudioSource* BGM = nullptr;
    engine::AudioSource* Effect = nullptr;
    std::vector<std::string> B_BGM;     // clip paths, index = E_BGM value
    std::vector<std::string> E_Effect;  // clip paths, index = E_EFFECT value
    bool bPlaying = false;
    E_BGM BGM_Index = E_BGM::none;

    void Awake() override { ClaimService(); }
    void PlayBGM(E_BGM inIndex);
    void PlayBGM() { PlayBGM(BGM_Index); }
    void StopBGM();
    void PlayEffect(E_EFFECT inIndex);

    static void Register(engine::Registry& registry);
};

// Plays the effect through the run's sound manager; nothing when no scene has brought one.
void PlaySoundEffect(E_EFFECT effect);
