// The catalogue of the maker's apps as a player reaches it: the menu's "다른 게임" list and its
// store pages, the share text from the menu and from play, and this game's own entry whichever
// scene a run begins in. Expected texts come from the shipped Config/apps.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/semantics.h"
#include "engine/ui/widgets.h"
#include "outreach/other_app_controller.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameTest;
using testing_support::HeadlessGame;

constexpr const char* kWindow = "Canvas/OtherGamesWindow";
constexpr const char* kThisGame = "harbor";

nlohmann::json ShippedApps() {
    std::ifstream in(testing_support::SourceResources() / "Config" / "apps.json");
    return nlohmann::json::parse(in);
}

std::string StorePage(const nlohmann::json& apps, const nlohmann::json& app) {
    return "https://" + apps["androidStoreHost"].get<std::string>() +
           "/store/apps/details?id=" + app["google"].get<std::string>();
}

std::string ShareText(const nlohmann::json& apps, const nlohmann::json& app) {
    std::string text = "[Android]\n" + StorePage(apps, app);
    if (app["bUseIOS"].get<bool>())
        text += "\n\n\n[IOS]\n" + ("itms-apps://" + apps["iosStoreHost"].get<std::string>() +
                                   "/app/id" + app["ios"].get<std::string>());
    return text;
}

const nlohmann::json& AppNamed(const nlohmann::json& apps, const std::string& name) {
    for (const auto& app : apps["apps"])
        if (app["name"] == name) return app;
    throw std::runtime_error("no app " + name);
}

class Catalogue : public GameTest {
protected:
    const std::vector<std::string>& urls() { return game().backend().headlessPlatform().urls; }
    const std::vector<std::string>& shares() { return game().backend().headlessPlatform().shares; }
    int ButtonSounds() {
        const auto played = game().backend().headlessAudio().Played();
        return static_cast<int>(std::count(played.begin(), played.end(), "Audio/effect_button"));
    }
    // The list's entries as the scene holds them.
    std::vector<engine::GameObject*> Entries() {
        std::vector<engine::GameObject*> out;
        for (auto& child : game().Find(std::string(kWindow) + "/Panel")->children())
            if (child->name().rfind("App", 0) == 0) out.push_back(child.get());
        return out;
    }
    static std::string NameOf(engine::GameObject* entry) {
        return entry->FindDescendant("Name")
            ->FindDescendant("Text")
            ->GetComponent<engine::Text>()
            ->text;
    }
    static std::string IconOf(engine::GameObject* entry) {
        return entry->FindDescendant("Icon")->GetComponent<engine::Image>()->sprite;
    }
    int ReaderButtonsNamed(const std::string& name) {
        int n = 0;
        for (const engine::SemanticNode& node :
             engine::BuildSemantics(game().engine(), game().engine().displayList()))
            n += node.role == engine::SemanticNode::Role::Button && node.label == name ? 1 : 0;
        return n;
    }
    void TapObject(engine::GameObject* o) {
        const engine::Rect r = o->CanvasRect();
        game().driver().TapAt(r.CenterX(), r.CenterY());
    }

    nlohmann::json apps_ = ShippedApps();
};

// The list works on the menu of a run's first scene and on a later visit.
TEST_F(Catalogue, TheListShowsEveryOtherAppAndATapOnItsIconOrNameOpensThatAppsPage) {
    for (const char* first : {"Main", "Game"}) {
        SCOPED_TRACE(first);
        game().Restart(first);
        if (game().engine().sceneName() != "Main") {
            game().engine().LoadScene("Main");
            game().Frames(1);
        }
        ASSERT_FALSE(game().Find(kWindow)->activeInHierarchy());
        ASSERT_TRUE(game().Tap("다른 게임"));
        ASSERT_TRUE(game().Find(kWindow)->activeInHierarchy());

        std::set<std::string> listed;
        for (engine::GameObject* entry : Entries()) {
            const std::string name = NameOf(entry);
            SCOPED_TRACE(name);
            const nlohmann::json* app = nullptr;
            for (const auto& a : apps_["apps"])
                if (a["title"] == name) app = &a;
            ASSERT_NE(app, nullptr) << "a name the catalogue does not hold";
            EXPECT_TRUE(listed.insert(name).second) << "listed twice";
            EXPECT_TRUE(game().HasText(name));
            EXPECT_EQ(IconOf(entry), (*app)["icon"].get<std::string>());
            // A screen reader meets each app once, as a button called by its name.
            EXPECT_EQ(ReaderButtonsNamed(name), 1);
            EXPECT_TRUE(fs::exists(testing_support::SourceResources() / (IconOf(entry) + ".svg")));

            // Icon and name each open the page of the app they show, with the button sound.
            for (const char* part : {"Icon", "Name"}) {
                SCOPED_TRACE(part);
                const size_t before = urls().size();
                const int sounds = ButtonSounds();
                TapObject(entry->FindDescendant(part));
                ASSERT_EQ(urls().size(), before + 1);
                EXPECT_EQ(urls().back(), StorePage(apps_, *app));
                EXPECT_EQ(ButtonSounds(), sounds + 1);
            }
        }
        // Every app but this game, this game nowhere.
        EXPECT_EQ(listed.size(), apps_["apps"].size() - 1);
        EXPECT_FALSE(listed.count(AppNamed(apps_, kThisGame)["title"].get<std::string>()));

        ASSERT_TRUE(game().Tap("닫기"));
        EXPECT_FALSE(game().Find(kWindow)->activeInHierarchy());
    }
}

TEST_F(Catalogue, EveryStoreHandlerButThisGamesIsBoundInTheList) {
    game().Start("Main");
    std::set<std::string> bound;
    for (engine::GameObject* entry : Entries())
        for (const char* part : {"Icon", "Name"})
            bound.insert(entry->FindDescendant(part)->GetComponent<engine::Button>()->handlerName);
    std::set<std::string> want;
    for (const char* app : {"Amber", "Basalt", "Coral", "Dune", "Ember", "Fjord", "Glacier",
                            "Islet", "Jasper", "Kelp", "Lagoon", "Mesa", "Nimbus", "Onyx"})
        want.insert(std::string("OtherAppController.ClickOtherGame_") + app);
    want.insert("OtherAppController.ClickOtherGameDune");
    EXPECT_EQ(bound, want);
}

TEST_F(Catalogue, TheOwnEntryOpensThisGamesPage) {
    game().Start("Main");
    OtherAppController::instance->ClickOtherGame_Harbor();
    ASSERT_FALSE(urls().empty());
    EXPECT_EQ(urls().back(), StorePage(apps_, AppNamed(apps_, kThisGame)));
}

// Whatever scene a run begins in, a share composes this game's text and the review opens this
// game's page.
TEST_F(Catalogue, ShareAndReviewAreThisGamesFromEveryFirstScene) {
    const std::string want = ShareText(apps_, AppNamed(apps_, kThisGame));
    const std::string review =
        StorePage(apps_, AppNamed(apps_, kThisGame));  // the headless platform is a desktop
    for (const char* scene : {"Start", "Main", "Stage", "Game", "Motion", "Ending"}) {
        SCOPED_TRACE(scene);
        game().Restart(scene);
        game().Frames(1);
        ASSERT_NE(OtherAppController::instance, nullptr);
        EXPECT_EQ(OtherAppController::instance->myApp, APP_ID::APP_HARBOR);
        EXPECT_EQ(OtherAppController::instance->ShareStore(), want);
        OtherAppController::instance->ReviewStore();
        EXPECT_EQ(urls().back(), review);
    }
    // And as a player shares: from the play scene's button, then from the menu's.
    game().Restart("Game");
    game().Frames(1);
    ASSERT_TRUE(game().TapPath("Canvas/ButtonShare"));
    ASSERT_FALSE(shares().empty());
    EXPECT_EQ(shares().back(), want);
    game().engine().LoadScene("Main");
    game().Frames(1);
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonShare"));
    EXPECT_EQ(shares().back(), want);
}

// This game off iOS: the Android section alone, with nothing after the package name.
TEST(CatalogueShare, WithoutIosTheTextIsTheAndroidSectionAlone) {
    const fs::path root = testing_support::MakeTempFolder("apps-no-ios");
    nlohmann::json apps = ShippedApps();
    for (auto& app : apps["apps"])
        if (app["name"] == kThisGame) app["bUseIOS"] = false;
    fs::create_directories(root / "Config");
    std::ofstream(root / "Config" / "apps.json") << apps.dump();
    {
        HeadlessGame game(root / "data", 7, {root});
        game.Start("Main");
        ASSERT_TRUE(game.TapPath("Canvas/MainWindow/ButtonShare"));
        const auto& shares = game.backend().headlessPlatform().shares;
        ASSERT_EQ(shares.size(), 1u);
        EXPECT_EQ(shares.back(), ShareText(apps, AppNamed(apps, kThisGame)));
        EXPECT_EQ(shares.back().find("[IOS]"), std::string::npos);
        game.Quit();
    }
    fs::remove_all(root);
}

}  // namespace
