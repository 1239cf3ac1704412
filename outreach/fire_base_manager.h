// The analytics hook point: six hooks that record nothing.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class Registry;
}

class FireBaseManager : public engine::RunLongService<FireBaseManager> {
public:
    static inline FireBaseManager*& Instance = RunLongService<FireBaseManager>::instance;
    bool firebaseInitialized = false;

    void Awake() override { ClaimService(); }
    void StepGood(int /*inStage*/) {}
    void StepBad(int /*inStage*/) {}
    void OtherGame(int /*inGameID*/) {}
    void ViewHint() {}
    void ViewOneWord() {}
    void ViewDoubleExp() {}

    static void Register(engine::Registry& registry);
};
