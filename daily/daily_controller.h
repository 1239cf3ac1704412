// 오늘의 초성: the date's five word puzzles on the stages' board, each right or wrong at the first
// try, then the result with the player's streaks, the score distribution and a text to share.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "daily/calendar.h"
#include "daily/daily_record.h"
#include "daily/daily_table.h"
#include "engine/core/behaviour.h"
#include "engine/ui/widgets.h"
#include "outreach/ad_reward_receiver.h"

namespace engine {
class Registry;
}
class ADMobManager;
class FireBaseManager;
class SoundManager;
class UtilController;
class WordBoard;

class DailyController : public engine::SceneSingleton<DailyController>, public AdRewardReceiver {
public:
    // Scene references.
    engine::Text* textDate = nullptr;
    engine::GameObject* playPanel = nullptr;
    engine::Text* textQuizTitle = nullptr;
    engine::Text* textQuest = nullptr;
    engine::Text* textOnset = nullptr;
    std::vector<engine::GameObject*> buttonAnswers;
    std::vector<engine::GameObject*> buttonQuests;
    engine::GameObject* buttonAdHint = nullptr;
    engine::GameObject* buttonHintOneWord = nullptr;
    engine::GameObject* hintPanel = nullptr;  // where a hint too long for its button is read
    engine::GameObject* resultObject = nullptr;
    engine::Text* textRightAnswer = nullptr;
    engine::GameObject* resultPanel = nullptr;
    engine::Text* textScore = nullptr;
    std::vector<engine::GameObject*> squares;
    engine::Text* textStatistics = nullptr;
    std::vector<engine::GameObject*> scoreBars;
    engine::Text* textReward = nullptr;
    // The run's services: the save it pays into, the sounds, the adverts behind the hints.
    UtilController* utilController = nullptr;
    SoundManager* soundManager = nullptr;
    ADMobManager* adMobManager = nullptr;
    FireBaseManager* fireBaseManager = nullptr;

    // How long a verdict stays before the next puzzle; a miss longer, to read the answer.
    static constexpr float kRightWait = 1.5f;
    static constexpr float kWrongWait = 2.5f;

    void Awake() override {
        RegisterInstance();
        ReceiveAdRewards();
    }
    void Start() override;
    void Update() override;

    void ButtonClickQuest0(int inIndex);
    void ButtonClickAnswer(int inIndex);
    void ButtonClickHint0();
    void ButtonClickHintOnset();
    void ClickCloseHintPanel();
    void ClickShare();
    void ClickClose();

    // What the ad manager hands back: a hint text or the red tile, one second later.
    void rewardOneWordByAD(bool bSuccess) override;
    void rewardHintByAD(bool bSuccess) override;
    void rewardDoubleExpByAD(bool) override {}
    void stageClearByAD(bool) override {}
    void InitStage() override {}
    void StartWaitAndReward(float waitTime) override { StartCoroutine(WaitAndMarkTile(waitTime)); }
    void StartWaitAndRewardHintByAD(float waitTime) override {
        StartCoroutine(WaitAndShowHint(waitTime));
    }

    // The date being shown and its answers so far.
    const daily::Date& date() const { return date_; }
    const std::vector<bool>& marks() const { return marks_; }
    const daily::Puzzle& puzzle() const { return puzzle_; }
    bool showingResult() const { return resultPanel && resultPanel->activeSelf(); }
    std::string shareText() const;

    static void Register(engine::Registry& registry);

private:
    WordBoard board();
    void ShowPuzzle();
    void Verdict(bool right);
    void CheckHints();
    // Pays each day the store owes into `util`'s save, clearing each debt once paid; returns the
    // line of the last pay, or why it could not be kept. A level-up sounds through `sound`, if any.
    static std::string SettlePay(daily::Store& store, UtilController& util, SoundManager* sound);
    // A day whose pay a kill or a failed save left owed is paid when the game starts.
    static void SettleAtStart(UtilController& util);
    void ShowResult(const std::string& rewardLine);
    engine::Routine WaitAndMarkTile(float waitTime);
    engine::Routine WaitAndShowHint(float waitTime);

    daily::Date date_;
    std::vector<daily::Puzzle> puzzles_;
    std::array<int, daily::kPuzzlesPerDay> rows_{};
    daily::Store store_;
    int step_ = 0;
    daily::Puzzle puzzle_;
    int focus_ = 0;
    std::vector<engine::Color> tileLabelColours_;  // as the scene gives them
    std::vector<bool> marks_;
    bool answered_ = false;
    std::string rewardLine_;  // what the last verdict of the day paid, shown with the result
    float wait_ = 0;
    float adCheckTime_ = 0;
    bool hintShown_ = false;  // the text hint of this puzzle, paid for and on show
};
