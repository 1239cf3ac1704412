// The catalogue of the maker's apps: store pages, this game's review page, the share text.
#pragma once

#include <string>
#include <vector>

#include "data/globals.h"
#include "engine/core/behaviour.h"

namespace engine {
class Registry;
}

class FireBaseManager;
class SoundManager;

struct AppInfo {
    std::string google;
    std::string ios;
    bool bUseIOS = true;
    // What the "다른 게임" list shows for the app: its name and the sprite of its icon.
    std::string title;
    std::string icon;
};

// Hands `text` to the device's share sheet or the clipboard; a copy is told on the screen it was
// asked from with `copied`, a failure with a line of its own.
void ShareWithNotice(const std::string& text, const std::string& copied);

class OtherAppController : public engine::SceneSingleton<OtherAppController> {
public:
    APP_ID myApp = APP_ID::APP_AMBER;  // this game's entry once the catalogue is built
    std::vector<AppInfo> appInfoArray;
    std::string store_android;
    std::string store_ios;
    std::string review_android = "market://details?id=";
    std::string review_ios;
    SoundManager* soundManager = nullptr;
    FireBaseManager* fireBaseManager = nullptr;  // told which app a player went to

    void Awake() override { RegisterInstance(); }
    void Start() override;

    void setMyApp(APP_ID InApp) { myApp = InApp; }
    void GotoStore(APP_ID InAppNo);
    void ReviewStore();
    // Composes the share text and hands it to the platform's share.
    std::string ShareStore();

    void ClickOtherGame_Amber() { GotoStore(APP_ID::APP_AMBER); }
    void ClickOtherGame_Basalt() { GotoStore(APP_ID::APP_BASALT); }
    void ClickOtherGame_Coral() { GotoStore(APP_ID::APP_CORAL); }
    void ClickOtherGame_Dune() { GotoStore(APP_ID::APP_DUNE); }
    void ClickOtherGameDune() { GotoStore(APP_ID::APP_DUNE); }
    void ClickOtherGame_Ember() { GotoStore(APP_ID::APP_EMBER); }
    void ClickOtherGame_Fjord() { GotoStore(APP_ID::APP_FJORD); }
    void ClickOtherGame_Glacier() { GotoStore(APP_ID::APP_GLACIER); }
    void ClickOtherGame_Harbor() { GotoStore(APP_ID::APP_HARBOR); }
    void ClickOtherGame_Islet() { GotoStore(APP_ID::APP_ISLET); }
    void ClickOtherGame_Jasper() { GotoStore(APP_ID::APP_JASPER); }
    void ClickOtherGame_Kelp() { GotoStore(APP_ID::APP_KELP); }
    void ClickOtherGame_Lagoon() { GotoStore(APP_ID::APP_LAGOON); }
    void ClickOtherGame_Mesa() { GotoStore(APP_ID::APP_MESA); }
    void ClickOtherGame_Nimbus() { GotoStore(APP_ID::APP_NIMBUS); }
    void ClickOtherGame_Onyx() { GotoStore(APP_ID::APP_ONYX); }

    static void Register(engine::Registry& registry);
};
