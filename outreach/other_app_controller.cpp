#include "outreach/other_app_controller.h"

#include "engine/core/engine.h"
#include "engine/scene/registry.h"
#include "outreach/config_file.h"
#include "outreach/fire_base_manager.h"
#include "sound/sound_manager.h"

using engine::Engine;

namespace {
// What the player reads after sharing where the text can only go to the clipboard.
const char* const kCopied = "복사했어요";
// Shown for any share result other than Sheet or Copied.
const char* const kNotCopied = "복사하지 못했어요";
}  // namespace

void ShareWithNotice(const std::string& text, const std::string& copied) {
    // A share sheet tells the player itself; a copy to the clipboard is told on the screen where
    // it was asked for, truthfully.
    Engine& engine = Engine::Current();
    // The count serves as a mark for the current scene: if it was 4 at the request and is 5 when
    // the result comes, the player has moved on and no notice appears.
    const long scene = engine.sceneLoads();
    // The callback holds copies and looks the engine up again, so it needs neither this call's
    // references nor a running engine.
    engine.platform().Share(text, [scene, copied](engine::Platform::ShareResult result) {
        Engine* e = Engine::CurrentOrNull();
        if (!e || e->sceneLoads() != scene || result == engine::Platform::ShareResult::Sheet)
            return;
        e->ShowNotice(result == engine::Platform::ShareResult::Copied ? copied : kNotCopied);
    });
}

// The catalogue is configuration, read from Config/apps.json.
void OtherAppController::Start() {
    // A second Start would otherwise append to the old entries and reach 30, failing the count
    // check below.
    appInfoArray.clear();
    const bool read = ReadConfigFile("apps", [this](const nlohmann::json& j) {
        store_android = "https://" + ConfigValue<std::string>(j, "/androidStoreHost") +
                        "/store/apps/details?id=";
        store_ios = "itms-apps://" + ConfigValue<std::string>(j, "/iosStoreHost") + "/app/id";
        review_ios = store_ios;
        // Reading the member as an array makes a wrong type fail with "/apps" in the message, as
        // with the other values.
        const size_t count = ConfigValue<nlohmann::json::array_t>(j, "/apps").size();
        for (size_t i = 0; i < count; ++i) {
            // Builds a pointer such as "/apps/3", so that an error names the exact entry and
            // member, for instance "/apps/3/title".
            const std::string at = "/apps/" + std::to_string(i);
            AppInfo info;
            info.google = ConfigValue<std::string>(j, at + "/google");
            info.ios = ConfigValue<std::string>(j, at + "/ios");
            info.bUseIOS = ConfigValue<bool>(j, at + "/bUseIOS");
            info.title = ConfigValue<std::string>(j, at + "/title");
            info.icon = ConfigValue<std::string>(j, at + "/icon");
            appInfoArray.push_back(info);
        }
        // Entries are found by APP_ID value, so their order in the file matters as well as their
        // number. The header's click handlers use 15 different identifiers.
        if (appInfoArray.size() != 15) throw std::runtime_error("expected 15 apps");
    });
    // A failure halfway leaves some entries behind; clearing them makes the catalogue either
    // complete or empty.
    if (!read) appInfoArray.clear();
    // A run may begin in any scene (a test, a link into play), so the catalogue knows this game
    // before the menu has ever started; the menu still sets it as well.
    setMyApp(APP_ID::APP_HARBOR);
}

void OtherAppController::GotoStore(APP_ID InAppNo) {
    soundManager->PlayEffect(E_EFFECT::button);
    const AppInfo& app = appInfoArray.at(static_cast<size_t>(InAppNo));
    Engine::Current().platform().OpenURL(store_android + app.google);
    fireBaseManager->OtherGame(static_cast<int>(InAppNo));
}

void OtherAppController::ReviewStore() {
    const AppInfo& app = appInfoArray.at(static_cast<size_t>(myApp));
    // The store app's address where the device has the store app; elsewhere (a desktop, a
    // desktop browser) nothing would open it, so the store's web page for the same app.
    engine::Platform& platform = Engine::Current().platform();
    const std::string scheme = review_android.substr(0, review_android.find(':'));
    platform.OpenURL((platform.OpensScheme(scheme) ? review_android : store_android) + app.google);
}

std::string OtherAppController::ShareStore() {
    const AppInfo& app = appInfoArray.at(static_cast<size_t>(myApp));
    std::string text = "[Android]\n" + store_android + app.google;
    // The iOS part is added only for apps marked as available there; otherwise the text ends after
    // the Android line.
    if (app.bUseIOS) text += "\n\n\n[IOS]\n" + store_ios + app.ios;
    ShareWithNotice(text, kCopied);
    // The text is returned whatever becomes of the share, whose outcome reaches only the notice.
    return text;
}

void OtherAppController::Register(engine::Registry& registry) {
    registry.Register<OtherAppController>("OtherAppController")
        .Field("soundManager", &OtherAppController::soundManager)
        .Field("fireBaseManager", &OtherAppController::fireBaseManager)
        .Handler("ClickOtherGame_Amber", &OtherAppController::ClickOtherGame_Amber)
        .Handler("ClickOtherGame_Basalt", &OtherAppController::ClickOtherGame_Basalt)
        .Handler("ClickOtherGame_Coral", &OtherAppController::ClickOtherGame_Coral)
        .Handler("ClickOtherGame_Dune", &OtherAppController::ClickOtherGame_Dune)
        .Handler("ClickOtherGameDune", &OtherAppController::ClickOtherGameDune)
        .Handler("ClickOtherGame_Ember", &OtherAppController::ClickOtherGame_Ember)
        .Handler("ClickOtherGame_Fjord", &OtherAppController::ClickOtherGame_Fjord)
        .Handler("ClickOtherGame_Glacier", &OtherAppController::ClickOtherGame_Glacier)
        .Handler("ClickOtherGame_Harbor", &OtherAppController::ClickOtherGame_Harbor)
        .Handler("ClickOtherGame_Islet", &OtherAppController::ClickOtherGame_Islet)
        .Handler("ClickOtherGame_Jasper", &OtherAppController::ClickOtherGame_Jasper)
        .Handler("ClickOtherGame_Kelp", &OtherAppController::ClickOtherGame_Kelp)
        .Handler("ClickOtherGame_Lagoon", &OtherAppController::ClickOtherGame_Lagoon)
        .Handler("ClickOtherGame_Mesa", &OtherAppController::ClickOtherGame_Mesa)
        .Handler("ClickOtherGame_Nimbus", &OtherAppController::ClickOtherGame_Nimbus)
        .Handler("ClickOtherGame_Onyx", &OtherAppController::ClickOtherGame_Onyx);
}

void FireBaseManager::Register(engine::Registry& registry) {
    registry.Register<FireBaseManager>("FireBaseManager");
}
