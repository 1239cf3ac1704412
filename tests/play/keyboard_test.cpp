// Keyboard play through the real scenes: the focus ring over the pressable elements in reading
// order (an open window's first), Enter and Space pressing, the play shortcuts (1 to 4, O and X,
// Backspace, typed syllables), and stage 1 with its result window played from the keyboard alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/semantics.h"
#include "engine/ui/widgets.h"
#include "play/result_window_controller.h"
#include "tests/support/play_fixture.h"

namespace {

using engine::Key;

class Keyboard : public play_testing::PlayTest {
protected:
    void Press(Key key, bool shift = false) { game().driver().PressKey(key, shift); }
    // The label of the element the ring is drawn around, or "" when no ring is drawn. The ring is
    // the last fills of the frame; the element is the button whose rectangle it surrounds.
    std::string Focused() {
        const auto& commands = game().engine().displayList().commands;
        if (commands.size() < 8) return "";
        const engine::DrawCommand& top =
            commands[commands.size() - 4];  // the light ring's top edge
        if (top.kind != engine::DrawCommand::Kind::Fill || top.source) return "";
        for (const engine::SemanticNode& n :
             engine::BuildSemantics(game().engine(), game().engine().displayList()))
            if (n.role == engine::SemanticNode::Role::Button &&
                std::abs(n.rect.x - 4 - top.rect.x) < 0.5f &&
                std::abs(n.rect.y - 4 - top.rect.y) < 0.5f)
                return n.label;
        return "";
    }
    // Tabs until the ring is on `label`; false when it never gets there.
    bool TabTo(const std::string& label) {
        for (int i = 0; i < 40; ++i) {
            if (Focused() == label) return true;
            Press(Key::Tab);
        }
        return Focused() == label;
    }
};

TEST_F(Keyboard, TabAndArrowsWalkTheMenuInReadingOrderAndEnterPresses) {
    game().Start("Main");
    game().Frames(1);
    EXPECT_EQ(Focused(), "") << "no ring before a key is used";
    auto node = [&](const std::string& label) {
        for (const engine::SemanticNode& n :
             engine::BuildSemantics(game().engine(), game().engine().displayList()))
            if (n.label == label) return n;
        ADD_FAILURE() << "no " << label;
        return engine::SemanticNode{};
    };
    // The ring starts on the first thing to do, not on a corner button such as 종료; one round of
    // Tab visits every button once, row by row from the top.
    Press(Key::Tab);
    const std::string first = Focused();
    EXPECT_EQ(first, "게임 시작");
    std::vector<std::string> round;
    for (int i = 0; i < 20 && (round.empty() || Focused() != first); ++i) {
        round.push_back(Focused());
        Press(Key::Tab);
    }
    const std::vector<std::string> fromStart = round;
    // From the top: the top right button, then down the screen.
    const auto top = std::find(round.begin(), round.end(), "종료");
    ASSERT_NE(top, round.end());
    std::rotate(round.begin(), top, round.end());
    size_t buttons = 0;
    for (const engine::SemanticNode& n :
         engine::BuildSemantics(game().engine(), game().engine().displayList()))
        buttons += n.role == engine::SemanticNode::Role::Button ? 1 : 0;
    EXPECT_EQ(round.size(), buttons);
    for (size_t i = 1; i < round.size(); ++i) {
        const engine::Rect a = node(round[i - 1]).rect, b = node(round[i]).rect;
        EXPECT_TRUE(b.CenterY() > a.CenterY() - a.h / 2 &&
                    (b.CenterY() > a.CenterY() + a.h / 2 || b.x > a.x))
            << round[i - 1] << " before " << round[i];
    }
    // Shift+Tab goes back, past the first to the last.
    Press(Key::Tab, true);
    EXPECT_EQ(Focused(), fromStart.back());
    Press(Key::Tab);
    EXPECT_EQ(Focused(), first);

    // Down and Up move to the button straight below and back.
    ASSERT_TRUE(TabTo("게임 시작"));
    const engine::Rect start = node("게임 시작").rect;
    Press(Key::Down);
    const engine::Rect below = node(Focused()).rect;
    EXPECT_EQ(below.x, start.x);
    EXPECT_GT(below.y, start.y);
    Press(Key::Up);
    EXPECT_EQ(Focused(), "게임 시작");
    // Left from the bottom right corner goes left in its row; Right comes back.
    ASSERT_TRUE(TabTo("설정"));
    Press(Key::Left);
    EXPECT_LT(node(Focused()).rect.x, node("설정").rect.x);
    Press(Key::Right);
    EXPECT_EQ(Focused(), "설정");

    // A tap hides the ring; the next key brings it back where it was.
    game().driver().TapAt(360, 330);
    EXPECT_EQ(Focused(), "");
    Press(Key::Right);
    EXPECT_EQ(Focused(), "설정");

    // With the options window open, only its buttons are there, and Enter and Space press.
    ASSERT_TRUE(TabTo("설정"));
    Press(Key::Enter);
    ASSERT_TRUE(game().Find("Canvas/OptionWindow")->activeSelf());
    Press(Key::Tab);
    const std::string inWindow = Focused();
    EXPECT_EQ(inWindow, "배경음악 켜고 끄기");
    std::vector<std::string> windowRound;
    for (int i = 0; i < 12 && (windowRound.empty() || Focused() != inWindow); ++i) {
        windowRound.push_back(Focused());
        Press(Key::Tab);
    }
    // The debug window's control is there only in a debug run (--debug).
    EXPECT_EQ(windowRound,
              (std::vector<std::string>{"배경음악 켜고 끄기", "효과음 켜고 끄기", "진동 켜고 끄기",
                                        "큰 글씨 켜고 끄기", "게임 방법", "닫기"}));
    ASSERT_TRUE(TabTo("닫기"));
    Press(Key::Space);
    EXPECT_FALSE(game().Find("Canvas/OptionWindow")->activeSelf());
    ASSERT_TRUE(TabTo("게임 시작"));
    Press(Key::Enter);
    game().Frames(1);
    EXPECT_EQ(game().engine().sceneName(), "Stage");
}

// An app of the "다른 게임" list is one stop, though its picture and its name are both pressable.
TEST_F(Keyboard, TheOtherGamesListIsOneStopPerAppThenItsCloseButton) {
    game().Start("Main");
    game().Frames(1);
    ASSERT_TRUE(TabTo("다른 게임"));
    Press(Key::Enter);
    ASSERT_TRUE(game().Find("Canvas/OtherGamesWindow")->activeSelf());
    std::vector<std::string> want;
    for (auto& child : game().Find("Canvas/OtherGamesWindow/Panel")->children())
        if (child->name().rfind("App", 0) == 0)
            want.push_back(child->FindDescendant("Name")
                               ->FindDescendant("Text")
                               ->GetComponent<engine::Text>()
                               ->text);
    ASSERT_EQ(want.size(), 14u);
    want.push_back("닫기");
    Press(Key::Tab);
    const std::string first = Focused();
    std::vector<std::string> round;
    for (int i = 0; i < 40 && (round.empty() || Focused() != first); ++i) {
        round.push_back(Focused());
        Press(Key::Tab);
    }
    EXPECT_EQ(round, want);
    // Enter on an app opens its page, as a tap on its name does.
    const size_t pages = game().backend().headlessPlatform().urls.size();
    Press(Key::Enter);
    EXPECT_EQ(game().backend().headlessPlatform().urls.size(), pages + 1);
}

struct ShortcutCase {
    const char* name;
    int kind;        // question kind
    bool wholeWord;  // kind 0: the answer typed at once, else one syllable a frame
};

class Shortcuts : public Keyboard, public testing::WithParamInterface<ShortcutCase> {};

TEST_P(Shortcuts, AnswerTheQuestionRightWithOnePressEach) {
    const ShortcutCase& c = GetParam();
    NoAdsFill();
    game().Start("Main");
    const play_testing::StageStep at =
        FindQuestion([&](const CsvRow& row) { return play_testing::KindOf(row) == c.kind; });
    EnterStage(at.stage, at.step);
    const StageQuizData& q = play()->NowQuestData;
    auto& said = game().backend().headlessPlatform().announcements;
    const size_t before = said.size();
    if (c.kind == 1) {
        const Key digits[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4};
        Press(digits[q.AnswerNo]);
    } else if (c.kind == 2) {
        Press(q.Answer == "0" ? Key::O : Key::X);
    } else if (c.wholeWord) {
        game().driver().Type(q.Answer);
    } else {
        for (const std::string& s : play_testing::Syllables(q.Answer)) game().driver().Type(s);
    }
    EXPECT_TRUE(play()->bAnswer);
    EXPECT_TRUE(play()->bWin);
    // One verdict: the press acted once.
    ASSERT_EQ(said.size(), before + 1);
    EXPECT_EQ(said.back(), "정답");
}

INSTANTIATE_TEST_SUITE_P(Kinds, Shortcuts,
                         testing::Values(ShortcutCase{"WordTypedBySyllable", 0, false},
                                         ShortcutCase{"WordTypedAtOnce", 0, true},
                                         ShortcutCase{"FourChoicesByDigit", 1, false},
                                         ShortcutCase{"OXByLetter", 2, false}),
                         [](const testing::TestParamInfo<ShortcutCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Keyboard, BackspaceEmptiesTheLastFilledSlotAndKeysNeverReachUnderAWindow) {
    NoAdsFill();
    game().Start("Main");
    const play_testing::StageStep at = FindQuestion([](const CsvRow& row) {
        return play_testing::KindOf(row) == 0 &&
               play_testing::Syllables(CellText(row, "answer")).size() >= 3;
    });
    EnterStage(at.stage, at.step);
    const auto word = play_testing::Syllables(play()->NowQuestData.Answer);
    game().driver().Type(word[0]);
    game().driver().Type(word[1]);
    EXPECT_EQ(LabelOf(play()->buttonAnswers0[1]), word[1]);
    Press(Key::Backspace);
    EXPECT_EQ(LabelOf(play()->buttonAnswers0[1]), "");
    EXPECT_EQ(LabelOf(play()->buttonAnswers0[0]), word[0]);
    EXPECT_EQ(play()->focusAnswerIndex, 1);
    Press(Key::Backspace);
    EXPECT_EQ(LabelOf(play()->buttonAnswers0[0]), "");
    Press(Key::Backspace);  // nothing left to empty
    EXPECT_FALSE(play()->bAnswer);

    // The result window lies over the play screen: typing the next word does nothing there.
    WinStage();
    ASSERT_TRUE(ResultShown());
    const std::string slot = LabelOf(play()->buttonAnswers0[0]);
    game().driver().Type("가나다라마바사");
    Press(Key::Digit1);
    Press(Key::O);
    EXPECT_EQ(LabelOf(play()->buttonAnswers0[0]), slot);
    EXPECT_TRUE(ResultShown());
}

TEST_F(Keyboard, StageOneAndItsResultWindowPlayedFromTheKeyboardAlone) {
    NoAdsFill();
    game().Start("Main");
    game().Frames(1);
    ASSERT_TRUE(TabTo("게임 시작"));
    Press(Key::Enter);
    game().Frames(1);
    ASSERT_EQ(game().engine().sceneName(), "Stage");
    ASSERT_TRUE(TabTo("1, 도전할 판"));
    Press(Key::Enter);
    game().Frames(2);
    ASSERT_NE(play(), nullptr);
    for (int step = 0; step < 5; ++step) {
        const StageQuizData& q = play()->NowQuestData;
        if (q.Type == 1) {
            const Key digits[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4};
            Press(digits[q.AnswerNo]);
        } else if (q.Type == 2) {
            Press(q.Answer == "0" ? Key::O : Key::X);
        } else {
            game().driver().Type(q.Answer);
        }
        ASSERT_TRUE(play()->bWin) << "step " << step;
        game().Seconds(1.6);
    }
    ASSERT_TRUE(ResultShown());
    // The window's buttons come first, so the first Tab is already inside it.
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "예");
    Press(Key::Right);
    EXPECT_EQ(Focused(), "아니요");
    Press(Key::Left);
    Press(Key::Enter);
    game().Frames(2);
    EXPECT_TRUE(game().HasText("[2-1]"));
}

}  // namespace
