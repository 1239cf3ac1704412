// The menu's "다른 게임" window: the maker's other apps, each with its name and icon from the
// catalogue; a tap on either goes to that app's store page through the catalogue's handlers.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"

namespace engine {
class Registry;
}

class OtherAppController;
class SoundManager;

class OtherGamesWindowController : public engine::SceneSingleton<OtherGamesWindowController> {
public:
    engine::GameObject* otherGamesWindow = nullptr;
    // One object per listed app, with an "Icon" image and a "Name" button, and beside it the
    // catalogue index the entry's buttons are bound to.
    std::vector<engine::GameObject*> entries;
    std::vector<int> entryApps;
    // The catalogue the entries' buttons call, whose names and icons the entries show.
    OtherAppController* otherAppController = nullptr;
    SoundManager* soundManager = nullptr;

    void Awake() override { RegisterInstance(); }
    void Start() override;

    void ClickOpenOtherGames();
    void ClickCloseOtherGames();

    static void Register(engine::Registry& registry);
};
