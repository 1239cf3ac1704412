#include "screens/other_games_window_controller.h"

#include <stdexcept>
#include <string>

#include "data/util_controller.h"
#include "engine/scene/registry.h"
#include "engine/ui/widgets.h"
#include "outreach/other_app_controller.h"
#include "sound/sound_manager.h"

void OtherGamesWindowController::Start() {
    otherGamesWindow->SetActive(false);
    if (entryApps.size() != entries.size())
        throw std::runtime_error("entryApps must name one app per entry");
}

void OtherGamesWindowController::ClickOpenOtherGames() {
    soundManager->PlayEffect(E_EFFECT::button);
    otherGamesWindow->SetActive(true);
    // Filled at each opening, from the catalogue the taps go to, so a name never stands beside
    // another app's page.
    for (size_t i = 0; i < entries.size(); ++i) {
        const AppInfo& app =
            otherAppController->appInfoArray.at(static_cast<size_t>(entryApps.at(i)));
        // Every name takes two lines, a word on each, so all are drawn at one size, with the
        // larger text too.
        std::string title = app.title;
        if (const size_t space = title.find(' '); space != std::string::npos) title[space] = '\n';
        if (auto* name = UtilController::getChildObject(entries[i], "Name"))
            UtilController::SetButtonText(name, title);
        // The picture stays unnamed, so the reader and the keyboard focus skip it: the name beside
        // it does the same and is the entry's one stop.
        if (auto* icon = UtilController::getChildObject(entries[i], "Icon"))
            if (auto* image = icon->GetComponent<engine::Image>()) image->sprite = app.icon;
    }
}

void OtherGamesWindowController::ClickCloseOtherGames() {
    soundManager->PlayEffect(E_EFFECT::button);
    otherGamesWindow->SetActive(false);
}

void OtherGamesWindowController::Register(engine::Registry& registry) {
    using W = OtherGamesWindowController;
    registry.Register<W>("OtherGamesWindowController")
        .Field("otherGamesWindow", &W::otherGamesWindow)
        .Field("entries", &W::entries)
        .Field("entryApps", &W::entryApps)
        .Field("otherAppController", &W::otherAppController)
        .Field("soundManager", &W::soundManager)
        .Handler("ClickOpenOtherGames", &W::ClickOpenOtherGames)
        .Handler("ClickCloseOtherGames", &W::ClickCloseOtherGames);
}
