// A headless game set up for quiz play: a save record placed at any stage, the simulated ad
// network's fill chosen per test, and the presses a player makes to answer, right or wrong.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/util_controller.h"
#include "engine/core/components.h"
#include "engine/core/utf8.h"
#include "engine/ui/widgets.h"
#include "outreach/ad_mob_manager.h"
#include "outreach/simulated_network.h"
#include "play/game_window_controller.h"
#include "play/popup_window_controller.h"
#include "play/questions.h"
#include "play/result_window_controller.h"
#include "tests/support/game_fixture.h"

namespace play_testing {

// The kind of a quiz-table row as a number, the way `StageQuizData::Type` holds it.
inline int KindOf(const CsvRow& row) { return static_cast<int>(KindOfRow(row)); }

inline std::vector<std::string> Syllables(const std::string& s) { return engine::SplitUtf8(s); }

struct StageStep {
    int stage = 0;  // counted from 1
    int step = 0;   // 0 to 4
};

class PlayTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        saved_ = ads::SimulatedNetwork::settings;
        GameTest::SetUp();
    }
    void TearDown() override {
        GameTest::TearDown();
        ads::SimulatedNetwork::settings = saved_;
    }

    // Every advertisement load fails from the start of the run on: nothing is ever loaded.
    void NoAdsFill() { ads::SimulatedNetwork::settings.fill = 0; }

    GameWindowController* play() { return GameWindowController::instance; }
    ResultWindowController* result() { return ResultWindowController::instance; }
    UtilController& util() { return *UtilController::instance; }
    SaveData& save() { return util().mySaveData; }
    ads::SimulatedNetwork& network() { return ads::SimulatedNetwork::Current(); }

    // Starts the run at the main menu, lets `prepare` change the save record, then loads the play
    // scene the way the stage selection does and runs its first frames, until the scene and its
    // first question have come in and stand where a player reads them.
    void EnterGame(const std::function<void(SaveData&)>& prepare = {}) {
        game().Start("Main");
        if (prepare) prepare(save());
        game().engine().LoadScene("Game");
        game().Frames(2);
        ASSERT_NE(play(), nullptr);
        game().Settle();
    }
    // The newest stage `stage`, resuming at `step`.
    void EnterStage(int stage, int step = 0, const std::function<void(SaveData&)>& more = {}) {
        EnterGame([&](SaveData& s) {
            s.nowStage = stage;
            s.lastStage = stage;
            s.lastStep = step;
            if (more) more(s);
        });
    }

    // The first question of the shipped table that `want` accepts, as a stage and step. Call it
    // once the run has started (the table is read at start-up).
    StageStep FindQuestion(const std::function<bool(const CsvRow&)>& want) {
        const CsvTable& table = util().quizData;
        for (size_t r = 0; r < table.size(); ++r)
            if (want(table[r]))
                return {static_cast<int>(r) / Globals::MAX_STEP + 1,
                        static_cast<int>(r) % Globals::MAX_STEP};
        ADD_FAILURE() << "no such question in the quiz table";
        return {1, 0};
    }

    std::string LabelOf(engine::GameObject* button) {
        return UtilController::getChildObject(button, "Text")->GetComponent<engine::Text>()->text;
    }
    engine::Color LabelColour(engine::GameObject* button) {
        return UtilController::getChildObject(button, "Text")->GetComponent<engine::Text>()->color;
    }
    std::string SpriteOf(engine::GameObject* o) { return o->GetComponent<engine::Image>()->sprite; }
    void TapObject(engine::GameObject* o) {
        engine::Rect r = o->CanvasRect();
        game().driver().TapAt(r.CenterX(), r.CenterY());
    }
    std::string StageLine() { return play()->stageText->text; }
    // The question of `stage` (from 1) and `step` (from 0) is built and on screen.
    void ExpectAtQuestion(int stage, int step) {
        EXPECT_EQ(StageLine(), "[" + std::to_string(stage) + "-" + std::to_string(step + 1) + "]");
        std::string quest = CellText(
            util().quizData.at(static_cast<size_t>((stage - 1) * Globals::MAX_STEP + step)),
            "quest");
        std::replace(quest.begin(), quest.end(), '~', ',');
        EXPECT_EQ(play()->NowQuestData.Quest, quest);
        EXPECT_TRUE(game().HasText(quest)) << quest;
        EXPECT_FALSE(play()->bAnswer);
    }

    // Taps the tile that carries the focused slot's right syllable.
    void TapRightTile() {
        const std::string want = Syllables(play()->NowQuestData.Answer)
                                     .at(static_cast<size_t>(play()->focusAnswerIndex));
        for (auto* tile : play()->buttonQuests0)
            if (LabelOf(tile) == want) return TapObject(tile);
        ADD_FAILURE() << "no tile carries " << want;
    }

    // Answers the shown question by tapping, right or wrong.
    void Answer(bool right) {
        const StageQuizData& q = play()->NowQuestData;
        if (q.Type == 0) {
            auto word = Syllables(q.Answer);
            for (size_t n = 0; n < word.size(); ++n) {
                const std::string want = word[static_cast<size_t>(play()->focusAnswerIndex)];
                engine::GameObject* pick = nullptr;
                for (auto* tile : play()->buttonQuests0)
                    if ((LabelOf(tile) == want) == right ||
                        (n + 1 < word.size() && LabelOf(tile) == want)) {
                        pick = tile;
                        break;
                    }
                ASSERT_NE(pick, nullptr);
                TapObject(pick);
            }
        } else if (q.Type == 1) {
            int target = right ? q.AnswerNo : (q.AnswerNo + 1) % 4;
            TapObject(play()->buttonQuests1.at(static_cast<size_t>(target)));
        } else {
            int target = std::stoi(q.Answer);
            TapObject(play()->buttonQuests2.at(static_cast<size_t>(right ? target : 1 - target)));
        }
        EXPECT_TRUE(play()->bAnswer || !right);
    }
    // A right answer and the wait until play has moved on.
    void AnswerRightAndWait() {
        Answer(true);
        game().Seconds(1.6);
    }
    // The rest of the stage answered right, up to the moment play has moved on after the fifth.
    void WinStage() {
        for (int step = play()->gameStep; step < Globals::MAX_STEP; ++step) AnswerRightAndWait();
    }

    bool ResultShown() { return result()->resultWindow->activeSelf(); }
    // Every text of `panel` is on screen (the panels' wording belongs to the scene).
    void ExpectDrawn(engine::GameObject* panel) {
        ASSERT_TRUE(panel->activeInHierarchy()) << panel->name();
        std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* o) {
            if (!o->activeSelf()) return;
            if (auto* t = o->GetComponent<engine::Text>(); t && !t->text.empty()) {
                EXPECT_TRUE(game().HasText(t->text)) << t->text;
            }
            for (auto& child : o->children()) walk(child.get());
        };
        walk(panel);
    }

    // The save file as written on disk.
    nlohmann::json SavedRecord() { return game().SavedRecord(); }

private:
    ads::NetworkSettings saved_;
};

}  // namespace play_testing
