// The utility service's helpers and the progress formulas.
#include <gtest/gtest.h>

#include "data/util_controller.h"
#include "engine/ui/widgets.h"
#include "tests/support/game_fixture.h"

namespace {

// The tolerance is a millionth of the expected value, about 0.0001 at level 1 and 0.028 at level
// 25, because the spacing of floats grows with their size.
TEST(Formulas, LevelExperience) {
    const std::pair<int, float> cases[] = {{1, 100},   {2, 110},        {3, 156.5685f}, {5, 420},
                                           {10, 2530}, {24, 25469.95f}, {25, 28318.12f}};
    for (auto [level, expected] : cases)
        EXPECT_NEAR(UtilController::calcLevelExp(level), expected, expected * 1e-6f) << level;
}

TEST(Formulas, UpgradeGold) {
    const std::pair<int, int> cases[] = {{1, 50}, {2, 57}, {3, 64}, {10, 133}, {24, 422}};
    for (auto [level, expected] : cases)
        EXPECT_EQ(UtilController::calcNeedGold(level), expected) << level;
}

// The result is the first UTF-16 unit less 0xAC00, divided by 588 and truncated toward zero. "나"
// is 1176 above the base and gives 2, "A" is 43967 below it and gives -74. The emoji counts by its
// high surrogate 0xD83D, 11325 above, hence 19, which is past the last real onset, 18.
TEST(Helpers, GetOnset) {
    const std::pair<const char*, int> cases[] = {{"가", 0},   {"나", 2},   {"\xED\x9E\xA3", 18},
                                                 {"사과", 9}, {"ㄱ", -53}, {"A", -74},
                                                 {"😀", 19}};
    for (auto [text, expected] : cases) EXPECT_EQ(UtilController::getOnset(text), expected) << text;
    // The 587 code points just below U+AC00 truncate to 0.
    EXPECT_EQ(UtilController::getOnset("\xEA\xAF\xBF"), 0);  // U+ABFF
}

TEST(Helpers, ColoursByName) {
    EXPECT_EQ(UtilController::GetColorByString("yellow"),
              (engine::Color{1, 235.0f / 255, 4.0f / 255, 1}));
    EXPECT_EQ(UtilController::GetColorByString("clear"), (engine::Color{0, 0, 0, 0}));
    // A name that is not known gives opaque white rather than an error.
    EXPECT_EQ(UtilController::GetColorByString("Red"), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(UtilController::GetColorByString("purple"), (engine::Color{1, 1, 1, 1}));
}

class Service : public testing_support::GameTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because game() is used right after it.
        GameTest::SetUp();
        auto o = std::make_unique<engine::GameObject>("Util");
        o->AddComponent<UtilController>()->SetClassName("UtilController");
        game().engine().Instantiate(std::move(o));
        util = UtilController::instance;
        ASSERT_NE(util, nullptr);
    }
    // Owned by the engine through its object; the tests only borrow it.
    UtilController* util = nullptr;
};

TEST_F(Service, StringsThousandsAndStageFormulas) {
    // The indexes have gaps, so a text is found by its "index" cell and not by its row position.
    // "/n" in a cell becomes a line break, and an index without a row gives an empty string.
    util->stringList =
        CSVReader::Parse("h\nindex,Kor\n16,레벨업/n필요\n17,하나/n둘/n/n셋\n21,초롱이의\n",
                         game().engine().locale());
    EXPECT_EQ(util->GetString(E_STRING::RequireLevelUp), "레벨업\n필요");
    EXPECT_EQ(util->GetString(E_STRING::HintAferAD), "하나\n둘\n\n셋");
    EXPECT_EQ(util->GetString(E_STRING::NickName), "초롱이의");
    EXPECT_EQ(util->GetString(E_STRING::Hint), "");
    EXPECT_EQ(UtilController::GetThousandCommaText(0), "0");
    EXPECT_EQ(UtilController::GetThousandCommaText(999), "999");
    EXPECT_EQ(UtilController::GetThousandCommaText(-1234), "-1,234");
    EXPECT_EQ(UtilController::GetThousandCommaText(1234567), "1,234,567");
    EXPECT_FLOAT_EQ(util->getLevelExp(), 50);
    util->mySaveData.level = 24;
    EXPECT_FLOAT_EQ(util->getLevelExp(), 165);
    util->mySaveData.enchatExpLevel = 2;
    // The changes to the record add up from here on: this is level 24's 165 times 1.1, not level
    // 1's 50.
    EXPECT_FLOAT_EQ(util->getLevelExp(), 181.5f);
    EXPECT_EQ(util->getLevelGold(), 15);
    EXPECT_EQ(util->getStageHintGold(), 30);
}

TEST_F(Service, ASecondCopyLeavesTheFirstInPlace) {
    auto o = std::make_unique<engine::GameObject>("Util2");
    o->AddComponent<UtilController>()->SetClassName("UtilController");
    engine::GameObject* copy = game().engine().Instantiate(std::move(o));
    EXPECT_EQ(UtilController::instance, util);
    // The copy is marked dead during Instantiate but not yet freed, so its pointer can still be
    // read here before a frame runs.
    EXPECT_TRUE(copy->dead());
}

TEST_F(Service, ChildLookupAndButtonText) {
    auto root = std::make_unique<engine::GameObject>("Button");
    auto* inner = root->AddChild(std::make_unique<engine::GameObject>("Inner"));
    // The label sits below an inactive object to show that the search goes through those as well.
    // The root itself also counts as a match.
    inner->SetActive(false);
    auto* label = inner->AddChild(std::make_unique<engine::GameObject>("Text"));
    label->AddComponent<engine::Text>();
    EXPECT_EQ(UtilController::getChildObject(root.get(), "Button"), root.get());
    EXPECT_EQ(UtilController::getChildObject(root.get(), "Text"), label);
    EXPECT_EQ(UtilController::getChildObject(root.get(), "None"), nullptr);
    UtilController::SetButtonText(root.get(), "1. 사과");
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "1. 사과");
    engine::GameObject bare("Bare");
    // Without a text object below the button the call throws, so a wrongly built scene does not
    // pass in silence.
    EXPECT_THROW(UtilController::SetButtonText(&bare, "x"), std::runtime_error);
}

}  // namespace
