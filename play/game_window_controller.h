// Quiz play: one stage of five questions, the three question kinds, hints, rewards, experience and
// level-up. The operations live in one file per concern: stage_flow, word_puzzle, choices, hints,
// rewards.
#pragma once

#include <array>
#include <vector>

#include "data/globals.h"
#include "engine/core/behaviour.h"
#include "engine/core/components.h"
#include "engine/ui/widgets.h"
#include "outreach/ad_reward_receiver.h"

namespace engine {
class Registry;
}
class WordBoard;
class ResultWindowController;
class PopupWindowController;

class GameWindowController : public engine::SceneSingleton<GameWindowController>,
                             public AdRewardReceiver {
public:
    // Scene references. The two windows of the play scene are bound by the scene like the rest.
    ResultWindowController* resultWindowController = nullptr;
    PopupWindowController* popupWindowController = nullptr;
    engine::GameObject* GameType0 = nullptr;
    engine::GameObject* GameType1 = nullptr;
    engine::GameObject* GameType2 = nullptr;
    engine::Text* textQuizTitle = nullptr;
    engine::Text* textStageInfo = nullptr;
    engine::GameObject* resultObject = nullptr;
    engine::Text* goldText = nullptr;
    engine::GameObject* goldLevelUp = nullptr;
    engine::Text* stageText = nullptr;
    engine::GameObject* expSlider = nullptr;
    engine::GameObject* goldImageTween = nullptr;
    engine::GameObject* expImageTween = nullptr;
    engine::GameObject* levelUpPanel = nullptr;
    engine::GameObject* levelUpChar = nullptr;
    engine::Text* textLevelup = nullptr;
    engine::GameObject* sliderTimer = nullptr;
    engine::GameObject* imageTimer = nullptr;
    engine::Text* textOnset = nullptr;
    engine::Text* textQuest0 = nullptr;
    engine::GameObject* buttonAdHint0 = nullptr;
    std::vector<engine::GameObject*> buttonQuests0;
    std::vector<engine::GameObject*> buttonAnswers0;
    engine::GameObject* buttonHintOneWord0 = nullptr;
    engine::GameObject* imageQuest1 = nullptr;
    engine::Text* textQuest1 = nullptr;
    engine::GameObject* buttonAdHint1 = nullptr;
    std::vector<engine::GameObject*> buttonQuests1;
    engine::GameObject* imageQuest2 = nullptr;
    engine::Text* textQuest2 = nullptr;
    engine::GameObject* buttonAdHint2 = nullptr;
    std::vector<engine::GameObject*> buttonQuests2;
    engine::GameObject* hintPanel = nullptr;  // where a hint too long for its button is read

    // State, in declaration order.
    float checkTime = 0;
    engine::Animator* newAnimator = nullptr;
    engine::GameObject* remainTimerBar = nullptr;
    // While set, taps on the choices are ignored.
    bool bAnswer = false;
    float resultTime = 1.5f;
    engine::Vec3 expFirstPos, goldFirstPos;
    // Retries taken from the lose window since the last retry advertisement; the third one resets
    // it to 0.
    int loseCount = 0;
    bool bStart = false;
    // Entry 0 is set when the hint comes from an interstitial, and from then on blocks
    // ButtonClickHint0. Entry 1 is set when it comes from a rewarded video.
    std::array<bool, 2> hintAble{false, false};
    // Set by rewardDoubleExpByAD and cleared when a win moves on to the next stage, so it survives
    // a lost step.
    bool bDoubleExp = false;
    std::vector<StageQuizData> stageQuizList;
    int gameStep = 0;
    bool bWin = false;
    int answerCount = 0;
    float addExp = 10;
    int addGold = 10;
    // Derived from the saved level each time a choice question is shown; 100 is only the value
    // before that.
    float ExpMax = 100;
    int focusAnswerIndex = 0;
    // The controller's own copy of the question. makeQuest1 writes the shuffled AnswerNo into it,
    // so the value holds for the current layout only.
    StageQuizData NowQuestData;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Stage and step flow.
    void InitStage() override;
    void RetryStep();
    void ClickCloseWindow();

    // Word puzzle.
    void ButtonClickQuest0(int inIndex);
    void ButtonClickAnswer(int inIndex);
    // Choices.
    void ButtonClickQuest1(int inIndex);
    void ButtonClickQuest2(int inIndex);

    // Hints and ad rewards.
    void ButtonClickHint0();
    void ButtonClickHint1();
    void ButtonClickHint2();
    void ButtonClickHintOnset();
    void ClickCloseHintPanel();
    void rewardHintByAD(bool bSuccess) override;
    void rewardOneWordByAD(bool bSuccess) override;
    void rewardDoubleExpByAD(bool bSuccess) override;
    void stageClearByAD(bool bSuccess) override;
    void InterstitialHintByAD(bool bSuccess);
    void rewardHintByAD0();
    void rewardHintByAD1();
    void rewardHintByAD2();
    void rewardOneWordByAD();
    void InterstitialHintByAD();
    void StartWaitAndReward(float waitTime) override { StartCoroutine(WaitAndReward(waitTime)); }
    void StartWaitAndRewardHintByAD(float waitTime) override {
        StartCoroutine(WaitAndRewardHintByAD(waitTime));
    }

    // Gold, experience, level-up.
    void ClickCloseLevelUpWindow();
    void ClickShare();

    static void Register(engine::Registry& registry);

private:
    void InitStep();
    void NextStep();
    void checkBackButton();
    void checkAD();
    void closeGame();
    void Verdict(bool right);

    void makeQuest0();
    void fillQuestButton();
    void ResetColorQuestButton();
    void HintOneWordQuest0(int inIndex);
    // The tiles' label colours as the scene gives them, taken when the scene starts.
    std::vector<engine::Color> tileLabelColours_;
    void makeQuest1();
    void makeQuest2();
    void ShowChoiceCommon(engine::GameObject* image, engine::Text* text,
                          engine::GameObject* adHint);
    // "그림: ..." for the question's picture, what a screen reader hears of it; empty without one.
    std::string PictureDescription() const;

    // These routines suspend at their wait and read the question only when they resume, so they
    // act on whatever is current by then.
    engine::Routine WaitAndRewardHintByAD(float waitTime);
    engine::Routine WaitAndReward(float waitTime);
    engine::Routine WaitAndInterstitialHintByAD(float waitTime);

    float getExpPerStep();
    int getGoldPerStep();
    void addGoldExp();
    void flyExp();
    void flyGold();
    void EndExpAction();
    void EndGoldAction();
    engine::Routine SmoothSlider();
    engine::Routine RollOverExpBar();
    // True when a level-up window was opened.
    bool LevelUp();
    void ShowExpBar();
    WordBoard board();
};
