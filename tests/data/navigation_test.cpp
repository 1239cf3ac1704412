// Every screen's scene and what the Back key does on it, as one table.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/navigation.h"
#include "tests/support/game_fixture.h"

namespace {

using navigation::Back;
using navigation::Screen;

// Each row is checked four ways: screen to scene name, scene name back to the same screen, the
// Back action, and a JSON file of that name under the source Scenes folder. The rows are written
// by hand, so a screen added to the enum goes unchecked until it gets a row here.
TEST(Navigation, EachScreenHasItsSceneFileAndItsBack) {
    const struct {
        Screen screen;
        const char* scene;
        Back back;
    } screens[] = {
        {Screen::Start, "Start", Back::QuitApp},    {Screen::Main, "Main", Back::AskToQuit},
        {Screen::Stage, "Stage", Back::ToMenu},     {Screen::Game, "Game", Back::ToMenu},
        {Screen::Daily, "Daily", Back::ToMenu},     {Screen::Motion, "Motion", Back::ToMenu},
        {Screen::Ending, "Ending", Back::ToMenu},   {Screen::Enchant, "Enchant", Back::ToMenu},
        {Screen::Creator, "Creator", Back::ToMenu},
    };
    for (const auto& s : screens) {
        EXPECT_STREQ(navigation::SceneName(s.screen), s.scene);
        EXPECT_EQ(navigation::ScreenOfScene(s.scene), s.screen) << s.scene;
        EXPECT_EQ(navigation::BackOn(s.screen), s.back) << s.scene;
        EXPECT_TRUE(std::filesystem::exists(testing_support::SourceResources() / "Scenes" /
                                            (std::string(s.scene) + ".json")))
            << s.scene;
    }
    // A name that belongs to no screen must give an empty optional, not fall back to some default
    // screen.
    EXPECT_EQ(navigation::ScreenOfScene("Services"), std::nullopt);
}

}  // namespace
