// How play shows what happens, read from the drawn list: a press answers at once (and a disabled
// button does not pretend to), the verdict stands clear of the question and the answer, a
// question without a picture starts high, the slots stand under the consonants, the cleared
// stage says what it paid, and the bar rolls over on a level-up.
#include <gtest/gtest.h>

#include <string>

#include "play/stage_pay.h"
#include "tests/support/play_fixture.h"

namespace {

using play_testing::PlayTest;

// Plays real scenes and judges them by the draw commands of the last frame. DrawnBy and TextOf
// look up what an object drew, and EnterKind brings up a question of a wanted kind. The tests then
// press, answer or win, let frames or seconds pass, and compare rectangles, colours, sprites and
// texts. Pointers from the lookups lead into the current draw list, so a value needed after
// another frame is copied first.
class PlayLooks : public PlayTest {
protected:
    // The command the object itself drew (its sprite or fill) in the last frame.
    const engine::DrawCommand* DrawnBy(const engine::GameObject* o) {
        // The source match alone is not enough, since an object's text carries the same source;
        // the first command that is not text wins. Null means the object drew no such command.
        for (const engine::DrawCommand& c : game().engine().displayList().commands)
            if (c.source == o && c.kind != engine::DrawCommand::Kind::Text) return &c;
        return nullptr;
    }
    const engine::DrawCommand* TextOf(const engine::GameObject* o) {
        for (const engine::DrawCommand& c : game().engine().displayList().commands)
            if (c.source == o && c.kind == engine::DrawCommand::Kind::Text) return &c;
        return nullptr;
    }
    // The comparisons are strict, so rectangles that only share an edge do not overlap: with a.x
    // 0, a.w 10 and b.x 10, the test 10 < 10 fails.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    // For kinds 1 and 2 the row's image cell must be filled exactly when withPicture is true; kind
    // 0 ignores the flag. The ASSERT at the end leaves only this helper, so a failed check does
    // not stop the calling test by itself.
    void EnterKind(int kind, bool withPicture = true) {
        game().Start("Main");  // the table is read at start-up
        const play_testing::StageStep at = FindQuestion([&](const CsvRow& row) {
            return play_testing::KindOf(row) == kind &&
                   (kind == 0 || CellText(row, "image").empty() != withPicture);
        });
        EnterStage(at.stage, at.step);
        ASSERT_EQ(play()->NowQuestData.Type, kind);
    }
};

TEST_F(PlayLooks, APressLooksPressedUntilItEndsAndADisabledButtonNeverDoes) {
    NoAdsFill();
    EnterKind(0);
    struct Case {
        const char* what;
        engine::GameObject* button;
        bool looksPressed;
    };
    // NoAdsFill ran before the scene started, so the hint button has no advert and serves as the
    // disabled case.
    const Case cases[] = {
        {"a syllable tile", play()->buttonQuests0.at(0), true},
        {"the hint button with no advert loaded", play()->buttonAdHint0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game().Settle();
        ASSERT_NE(DrawnBy(c.button), nullptr);
        // Copied by value, because the frames below draw a new list and the resting size and
        // colour are still needed at the end.
        const engine::DrawCommand rest = *DrawnBy(c.button);
        const engine::Rect r = c.button->CanvasRect(game().engine().screen());
        game().engine().input().PointerDown(r.CenterX(), r.CenterY());
        game().Frames(1);
        const engine::DrawCommand held = *DrawnBy(c.button);
        // Comparing against the flag checks both ways: the tile must get narrower, while the
        // disabled button must not.
        EXPECT_EQ(held.rect.w < rest.rect.w, c.looksPressed);
        EXPECT_EQ(held.color.r < rest.color.r, c.looksPressed);
        // Still shrunk about its own centre: it stays where the finger is.
        EXPECT_NEAR(held.rect.CenterX(), rest.rect.CenterX(), 0.5);
        game().engine().input().PointerUp(r.CenterX(), r.CenterY());
        game().Frames(1);
        // A quick tap still shows its press for a moment, then the button is back as it was.
        EXPECT_EQ(DrawnBy(c.button)->rect.w < rest.rect.w, c.looksPressed);
        // Time for the press to wear off; after it the width and colour must match the resting
        // ones exactly.
        game().Seconds(0.15);
        EXPECT_EQ(DrawnBy(c.button)->rect.w, rest.rect.w);
        EXPECT_EQ(DrawnBy(c.button)->color, rest.color);
    }
}

TEST_F(PlayLooks, TheVerdictPopsUpClearOfTheQuestionAndOfWhatWasAnswered) {
    struct Case {
        int kind;
        bool right;
    };
    for (const Case c : {Case{0, true}, Case{0, false}, Case{1, true}, Case{1, false},
                         Case{2, true}, Case{2, false}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.right ? " right" : " wrong"));
        EnterKind(c.kind);
        // Everything the mark must not cover: the question text and the slots or choices, plus the
        // consonants for kind 0.
        std::vector<const engine::GameObject*> keep;
        if (c.kind == 0) {
            keep = {play()->textQuest0->gameObject(), play()->textOnset->gameObject()};
            keep.insert(keep.end(), play()->buttonAnswers0.begin(), play()->buttonAnswers0.end());
        } else if (c.kind == 1) {
            keep = {play()->textQuest1->gameObject()};
            keep.insert(keep.end(), play()->buttonQuests1.begin(), play()->buttonQuests1.end());
        } else {
            keep = {play()->textQuest2->gameObject()};
            keep.insert(keep.end(), play()->buttonQuests2.begin(), play()->buttonQuests2.end());
        }
        Answer(c.right);
        // One frame only, to catch the mark while it is still growing; its width is saved before
        // the 0.3 seconds that bring it to the size compared below.
        game().Frames(1);
        const engine::DrawCommand* entering = DrawnBy(play()->resultObject);
        ASSERT_NE(entering, nullptr);
        const float firstWidth = entering->rect.w;
        game().Seconds(0.3);
        const engine::DrawCommand* mark = DrawnBy(play()->resultObject);
        ASSERT_NE(mark, nullptr);
        EXPECT_LT(firstWidth, mark->rect.w) << "the mark pops in";
        for (const engine::GameObject* o : keep) {
            // Hidden slots or buttons still sit in these lists, but nothing of them can be
            // covered.
            if (!o->activeInHierarchy()) continue;
            EXPECT_FALSE(Overlap(mark->rect, o->CanvasRect(game().engine().screen()))) << o->Path();
        }
        // Right is the blue of the O button, wrong the red of the X.
        EXPECT_EQ(mark->sprite, c.right ? "Images/Chan2D/Sign_Okay" : "Images/Chan2D/Sign_No");
    }
}

TEST_F(PlayLooks, AQuestionWithoutAPictureStartsWhereThePictureWouldStand) {
    for (const int kind : {1, 2}) {
        for (const bool picture : {false, true}) {
            SCOPED_TRACE(std::to_string(kind) + (picture ? " with a picture" : " without"));
            EnterKind(kind, picture);
            const engine::GameObject* image = kind == 1 ? play()->imageQuest1 : play()->imageQuest2;
            const engine::Rect quest =
                (kind == 1 ? play()->textQuest1 : play()->textQuest2)->gameObject()->CanvasRect();
            EXPECT_EQ(image->activeSelf(), picture);
            // y grows downwards, so with a picture the question starts below the picture's bottom
            // edge; without one its top equals the top of the hidden picture's rectangle.
            if (picture)
                EXPECT_GT(quest.y, image->CanvasRect().y + image->height());
            else
                EXPECT_EQ(quest.y, image->CanvasRect().y);
        }
    }
}

TEST_F(PlayLooks, TheAnswerSlotsStandCentredUnderTheConsonants) {
    EnterKind(0);
    const engine::Rect onset = play()->textOnset->gameObject()->CanvasRect();
    // Start values beyond any slot, so the first active one sets both edges. Slots at x 100 and
    // 200, each 80 wide, give 100 and 280, a middle of 190.
    float left = 1e9f, right = -1e9f;
    int shown = 0;
    for (const engine::GameObject* slot : play()->buttonAnswers0) {
        if (!slot->activeSelf()) continue;
        ++shown;
        const engine::Rect r = slot->CanvasRect();
        left = std::min(left, r.x);
        right = std::max(right, r.x + r.w);
    }
    EXPECT_EQ(shown, static_cast<int>(play_testing::Syllables(play()->NowQuestData.Answer).size()));
    EXPECT_NEAR((left + right) / 2, onset.CenterX(), 0.5);
}

TEST_F(PlayLooks, TheClearedStageSaysWhatItPaidAndTheDoubledAmountWhenDoubled) {
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "doubled" : "plain");
        EnterStage(1, Globals::MAX_STEP - 1);
        // The flag and the amount are set together by hand after entering, so the pay matches the
        // case being tested. The last step is used so that winning ends the stage.
        play()->bDoubleExp = doubled;
        play()->addExp = ExpPerStep(save(), doubled);
        const int paid = static_cast<int>(play()->addExp);
        ASSERT_GT(paid, 0);
        WinStage();
        game().Settle();
        ASSERT_TRUE(ResultShown());
        const std::string line = "경험치 +" + std::to_string(paid) + (doubled ? " (두 배)" : "");
        EXPECT_TRUE(game().HasText(line)) << line;
    }
}

TEST_F(PlayLooks, ALevelUpRollsTheBarOverToWhatIsLeftOfTheNewLevel) {
    // 99 experience puts the save close enough to the next level for one right answer to pass it,
    // which the level-up panel check confirms.
    EnterStage(1, 0, [](SaveData& s) { s.exp = 99; });
    Answer(true);
    game().Seconds(1.6);
    ASSERT_TRUE(play()->levelUpPanel->activeSelf());
    game().Frames(12);
    // Read after the level-up, so this is the length of the new level, and the text must show the
    // remaining experience against it.
    const std::string length =
        std::to_string(static_cast<int>(UtilController::calcLevelExp(save().level)));
    const std::string shown = std::to_string(static_cast<int>(save().exp)) + " / " + length;
    EXPECT_TRUE(game().HasText(shown)) << shown;
    // A value of 1 would be a bar still standing full.
    EXPECT_LT(play()->expSlider->GetComponent<engine::Slider>()->value, 1.0f);
}

}  // namespace
