// What a screen reader meets on the real screens: buttons named by their texts or, while they show
// none, by their accessible names; what lies under a window left out; a full-screen advertisement
// read alone, its close button a button; the signature still while nothing a reader needs changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/semantics.h"
#include "outreach/simulated_network.h"
#include "screens/main_window_controller.h"
#include "tests/support/play_fixture.h"

namespace {

using engine::SemanticNode;

class Semantics : public play_testing::PlayTest {
protected:
    std::vector<SemanticNode> Nodes() {
        return engine::BuildSemantics(game().engine(), game().engine().displayList());
    }
    std::vector<std::string> Named(SemanticNode::Role role) {
        std::vector<std::string> out;
        for (const SemanticNode& n : Nodes())
            if (n.role == role) out.push_back(n.label);
        return out;
    }
    std::vector<std::string> Buttons() { return Named(SemanticNode::Role::Button); }
    std::vector<std::string> Texts() { return Named(SemanticNode::Role::Text); }
    static bool Has(const std::vector<std::string>& list, const std::string& s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    }
    std::optional<SemanticNode> Button(const std::string& label) {
        for (const SemanticNode& n : Nodes())
            if (n.role == SemanticNode::Role::Button && n.label == label) return n;
        return std::nullopt;
    }
};

TEST_F(Semantics, TheMenuReadsItsTextsAndButtonsAndAWindowHidesWhatLiesUnderIt) {
    game().Start("Main");
    game().Frames(2);
    auto buttons = Buttons();
    for (const char* b : {"게임 시작", "모션 보기", "공유", "설정", "종료"})
        EXPECT_TRUE(Has(buttons, b)) << b;
    EXPECT_TRUE(Has(Texts(), "초성 퀴즈"));
    // A button's own label is part of its name, not a text of its own.
    EXPECT_FALSE(Has(Texts(), "게임 시작"));
    // The hidden windows are not read.
    EXPECT_FALSE(Has(buttons, "닫기"));

    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOption"));
    game().Frames(1);
    buttons = Buttons();
    for (const char* b : {"배경음악 켜고 끄기", "효과음 켜고 끄기", "닫기"})
        EXPECT_TRUE(Has(buttons, b)) << b;
    EXPECT_FALSE(Has(buttons, "게임 시작"));
    EXPECT_FALSE(Has(Texts(), "초성 퀴즈"));
    EXPECT_TRUE(Has(Texts(), "배경음악"));
    // A switch says whether it is on, as its picture does.
    EXPECT_EQ(Button("배경음악 켜고 끄기")->switchState, 1);
    EXPECT_EQ(Button("큰 글씨 켜고 끄기")->switchState, 0);
    ASSERT_TRUE(game().TapPath("Canvas/OptionWindow/Panel/ButtonMusic"));
    EXPECT_EQ(Button("배경음악 켜고 끄기")->switchState, 0);
    EXPECT_EQ(Button("닫기")->switchState, -1);
}

TEST_F(Semantics, AnEmptySlotReadsAsOneAndAFilledOneByItsSyllable) {
    NoAdsFill();
    game().Start("Main");
    const play_testing::StageStep at =
        FindQuestion([](const CsvRow& row) { return play_testing::KindOf(row) == 0; });
    EnterStage(at.stage, at.step);
    EXPECT_TRUE(Has(Buttons(), "빈 칸 1"));
    // With nothing loaded the one-syllable hint is shown but cannot be pressed.
    const auto hint = Button("한 글자 힌트");
    ASSERT_TRUE(hint);
    EXPECT_FALSE(hint->enabled);

    const std::string first = play_testing::Syllables(play()->NowQuestData.Answer).at(0);
    const std::string before = engine::SemanticsSignature(Nodes());
    game().Frames(3);
    EXPECT_EQ(engine::SemanticsSignature(Nodes()), before)
        << "nothing changed, yet the signature did";
    TapRightTile();
    game().Frames(1);
    EXPECT_FALSE(Has(Buttons(), "빈 칸 1"));
    EXPECT_NE(engine::SemanticsSignature(Nodes()), before);
    // The filled slot says which slot it is, so it is not taken for the tile it came from.
    const auto slot = Button(first + ", 칸 1");
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->object->name(), "Slot0");
}

TEST_F(Semantics, AFullScreenAdvertisementIsReadAloneAndItsCloseButtonPresses) {
    game().Start("Main");
    const play_testing::StageStep at =
        FindQuestion([](const CsvRow& row) { return play_testing::KindOf(row) == 1; });
    EnterStage(at.stage, at.step);
    network().CompleteLoadsNow();
    Answer(false);
    game().Seconds(1.6);
    ASSERT_TRUE(network().ShowingInterstitial());
    EXPECT_EQ(Buttons(), std::vector<std::string>{"닫기"});
    EXPECT_TRUE(Has(Texts(), "광고"));
    const auto close = Button("닫기");
    ASSERT_TRUE(close);
    game().driver().TapAt(close->rect.CenterX(), close->rect.CenterY());
    EXPECT_FALSE(network().ShowingInterstitial());
    EXPECT_TRUE(Has(Buttons(), "나가기"));
}

// The result window closes as the advertisement before the next stage opens: its last picture
// is still fading out for a moment, yet none of its texts is read with the advert's.
TEST_F(Semantics, AWindowFadingOutUnderAnAdvertisementIsNotRead) {
    EnterStage(1);
    WinStage();
    ASSERT_TRUE(ResultShown());
    // What the open window reads (it hides everything under it).
    std::vector<std::string> windowTexts;
    for (const SemanticNode& n : Nodes()) windowTexts.push_back(n.label);
    network().CompleteLoadsNow();
    ASSERT_TRUE(game().Tap("예"));
    ASSERT_TRUE(network().ShowingInterstitial());
    game().Frames(1);
    ASSERT_TRUE(game().engine().LooksBusy()) << "the window is no longer fading out";
    const std::vector<SemanticNode> nodes = Nodes();
    ASSERT_FALSE(nodes.empty());
    for (const SemanticNode& n : nodes)
        EXPECT_FALSE(Has(windowTexts, n.label)) << n.label << " is read under the advert";
}

}  // namespace
