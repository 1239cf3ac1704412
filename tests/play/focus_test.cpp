// Which answer slot of the word puzzle holds the focus after each tile and slot tap, pressed on
// the play scene: forward to the next empty slot first, then back to the nearest empty one.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/play_fixture.h"

namespace {

using play_testing::PlayTest;
using play_testing::Syllables;

struct FocusCase {
    const char* name;
    size_t length;           // syllables of the answer word
    const char* taps;        // "T": the tile with the focused slot's syllable; "S2": slot 2
    std::vector<int> focus;  // the focused slot after each tap
    int judgedAt;            // the tap that completes the word and is judged; -1 for none
};

class Focus : public PlayTest, public testing::WithParamInterface<FocusCase> {};

TEST_P(Focus, MovesToTheNextEmptySlot) {
    const FocusCase& c = GetParam();
    EnterGame([&](SaveData& s) {
        const play_testing::StageStep at = FindQuestion([&](const CsvRow& r) {
            return play_testing::KindOf(r) == 0 &&
                   Syllables(CellText(r, "answer")).size() == c.length;
        });
        s.nowStage = s.lastStage = at.stage;
        s.lastStep = at.step;
    });
    const auto word = Syllables(play()->NowQuestData.Answer);
    ASSERT_EQ(word.size(), c.length);
    ASSERT_EQ(play()->focusAnswerIndex, 0);

    const float expBefore = save().exp;
    std::istringstream taps(c.taps);
    std::string tap;
    for (size_t n = 0; taps >> tap; ++n) {
        SCOPED_TRACE("tap " + std::to_string(n) + " (" + tap + ")");
        if (tap == "T")
            TapRightTile();
        else
            TapObject(play()->buttonAnswers0.at(std::stoul(tap.substr(1))));
        ASSERT_LT(n, c.focus.size());
        const int focus = play()->focusAnswerIndex;
        EXPECT_EQ(focus, c.focus[n]);
        EXPECT_EQ(play()->bAnswer, c.judgedAt >= 0 && static_cast<int>(n) >= c.judgedAt);
        // The focused slot is drawn as such, and the tiles offer its syllable once, in sorted
        // order.
        for (int i = 0; i < Globals::MAX_WORD_SIZE; ++i)
            EXPECT_EQ(SpriteOf(play()->buttonAnswers0.at(static_cast<size_t>(i))),
                      i == focus ? "Images/buttons/tileYellow_26" : "Images/buttons/tileYellow_25")
                << i;
        std::vector<std::string> labels;
        for (auto* tile : play()->buttonQuests0) labels.push_back(LabelOf(tile));
        EXPECT_EQ(std::count(labels.begin(), labels.end(), word.at(static_cast<size_t>(focus))), 1);
        EXPECT_TRUE(std::is_sorted(labels.begin(), labels.end()));
    }
    // Only right syllables were placed: a judged word is right, and it is judged and paid once,
    // however often it is completed again.
    const bool judged = c.judgedAt >= 0;
    EXPECT_EQ(play()->bWin, judged);
    EXPECT_EQ(play()->answerCount, judged ? 1 : 0);
    game().Seconds(1.3);
    EXPECT_NEAR(save().exp - expBefore, judged ? play()->addExp : 0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Focus,
    testing::Values(
        FocusCase{"InOrder", 4, "T T T T", {1, 2, 3, 3}, 3},
        // Slots 0 and 2 empty, focus on 3: the tap fills 3 and goes back to 2, then to 0.
        FocusCase{"NearestEmptyBefore", 4, "T T T S0 S2 S3 T T T", {1, 2, 3, 0, 2, 3, 2, 0, 0}, 8},
        FocusCase{"ForwardBeforeBackward", 4, "S2 T T T T", {2, 3, 1, 0, 0}, 4},
        // A full word: a tap replaces the focused syllable, keeps the focus, and the
        // word is not judged again.
        FocusCase{"FullWordKeepsTheFocus", 4, "T T T T S1 T T", {1, 2, 3, 3, 1, 1, 1}, 3},
        FocusCase{"SlotTapTakesTheFocusBack", 2, "T S0 T", {1, 0, 1}, -1},
        FocusCase{"SevenSlots", 7, "T T T T T T T", {1, 2, 3, 4, 5, 6, 6}, 6}),
    [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

}  // namespace
