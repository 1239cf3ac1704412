// The stage and step flow: building a stage's five questions, the verdict, the wait after it,
// moving on, and leaving the scene.
#include <algorithm>

#include "data/navigation.h"
#include "data/player_settings.h"
#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"
#include "outreach/ad_mob_manager.h"
#include "outreach/fire_base_manager.h"
#include "play/game_window_controller.h"
#include "play/hint_buttons.h"
#include "play/hint_panel.h"
#include "play/popup_window_controller.h"
#include "play/questions.h"
#include "play/result_window_controller.h"
#include "play/word_board.h"
#include "sound/sound_manager.h"

using engine::Engine;

namespace {

// A missing object counts as hidden.
bool Shown(engine::GameObject* o) { return o && o->activeSelf(); }

// Where the verdict's mark pops up: never over the question or what the player answered with.
// A word's mark stands over the tiles, which have nothing more to offer (as in the daily set); a
// choice's in the hint row, in the gap between the question's box and the first answer.
engine::Rect VerdictRect(QuestionKind kind, const engine::GameObject* question,
                         const engine::GameObject* firstAnswer) {
    if (kind == QuestionKind::WordPuzzle) return {220, 840, 280, 280};
    const engine::Rect q = question->CanvasRect(), a = firstAnswer->CanvasRect();
    // The mark is a square of at most 110, centred in the gap with one unit kept free at each end.
    // If the question's box ends at 400 and the answer starts at 600, top is 401, side is 110 and
    // the mark sits at y 445. With the answer at 500 only 98 units are free, so side shrinks to
    // 98.
    const float top = q.y + q.h + 1, side = std::min(a.y - 1 - top, 110.0f);
    return {(engine::kCanvasWidth - side) / 2, top + (a.y - 1 - top - side) / 2, side, side};
}

}  // namespace

void GameWindowController::Awake() {
    RegisterInstance();
    ReceiveAdRewards();
}

void GameWindowController::Start() {
    popupWindowController->popupWindow->SetActive(false);
    resultWindowController->resultWindow->SetActive(false);
    remainTimerBar = UtilController::getChildObject(sliderTimer, "Fill");
    newAnimator = levelUpChar->GetComponent<engine::Animator>();
    // The resting places are recorded before a flight can move the images. The flights aim
    // relative to them, and EndExpAction and EndGoldAction return the images to them.
    expFirstPos = expImageTween->localPosition();
    goldFirstPos = goldImageTween->localPosition();
    tileLabelColours_ = WordBoard::LabelColours(buttonQuests0);
    InitStage();
    // Update returns at once until this is set, so it never works on a stage that has not been
    // built.
    bStart = true;
}

// Builds the stage that nowStage names, so the caller must have settled nowStage and bDoubleExp
// beforehand. Start uses it to enter the scene, the result window to go on to the following stage.
void GameWindowController::InitStage() {
    // A starting point only: on the newest stage InitStep replaces it with save.lastStep, while a
    // replay of an earlier stage does begin at the first question.
    gameStep = 0;
    answerCount = 0;
    addExp = getExpPerStep();
    addGold = 0;
    stageQuizList.clear();
    // Stages count from 1, blocks of rows from 0. With five questions to a stage, stage 3 gives s
    // = 2 and rows 10 to 14. A nowStage of 0 reads the first block as well, and a row beyond the
    // table throws from at().
    const int s = std::max(UtilController::instance->mySaveData.nowStage - 1, 0);
    for (int k = 0; k < Globals::MAX_STEP; ++k)
        stageQuizList.push_back(QuestionFromRow(
            UtilController::instance->quizData.at(static_cast<size_t>(s * Globals::MAX_STEP + k))));
    // s is one less than the stage number, so the timer first appears on stage LOWLEVEL_STAGE + 1.
    const bool timer = s >= Globals::LOWLEVEL_STAGE;
    sliderTimer->SetActive(timer);
    imageTimer->SetActive(timer);
    InitStep();
}

void GameWindowController::ShowExpBar() {
    const SaveData& save = UtilController::instance->mySaveData;
    // The bar takes a fraction, the text whole numbers with the rest cut off: 12.7 of 50 sets
    // 0.254 and reads "12 / 50". ExpMax has to be above 0 by the time this runs.
    expSlider->GetComponent<engine::Slider>()->value = save.exp / ExpMax;
    UtilController::getChildObject(expSlider, "TextValue")->GetComponent<engine::Text>()->text =
        std::to_string(static_cast<int>(save.exp)) + " / " +
        std::to_string(static_cast<int>(ExpMax));
}

void GameWindowController::InitStep() {
    SaveData& save = UtilController::instance->mySaveData;
    // On the newest stage the saved step decides, so a player who left at the fourth question
    // returns to it. In a replay gameStep stands as the caller set it.
    if (!(save.nowStage < save.lastStage)) gameStep = save.lastStep;
    NowQuestData = stageQuizList.at(static_cast<size_t>(gameStep));
    // All three layouts go off first, since the previous question may have been of another kind.
    GameType0->SetActive(false);
    GameType1->SetActive(false);
    GameType2->SetActive(false);
    const QuestionKind kind = KindOf(NowQuestData);
    engine::GameObject* shown = kind == QuestionKind::TwoChoices    ? GameType2
                                : kind == QuestionKind::FourChoices ? GameType1
                                                                    : GameType0;
    shown->SetActive(true);
    if (kind == QuestionKind::TwoChoices)
        makeQuest2();
    else if (kind == QuestionKind::FourChoices)
        makeQuest1();
    else
        makeQuest0();
    // Each question slides in, the first of a stage too.
    Engine::Current().Enter(shown, engine::Transition::Slide);
    // Opens the question to an answer again, as Verdict ignores calls while bAnswer is set.
    bAnswer = false;
    hintAble = {false, false};
    // Seconds that the verdict stays up before NextStep. The wait has to outlast the one-second
    // flight and the ten frames of SmoothSlider, because NextStep looks at save.exp to decide on a
    // level-up.
    resultTime = 1.5f;
    remainTimerBar->GetComponent<engine::Image>()->sprite =
        "Images/SliderBar/slider_horizontal_foreground_theme10";
    goldImageTween->SetActive(false);
    expImageTween->SetActive(false);
    goldText->text = std::to_string(save.gold);
    ShowExpBar();
    levelUpChar->SetActive(false);
    levelUpPanel->SetActive(false);
    hint_panel::Close(hintPanel);
    resultObject->SetActive(false);
    // A screen reader hears each new question without having to look for it, and its picture.
    std::string said = "[" + std::to_string(save.nowStage) + "-" + std::to_string(gameStep + 1) +
                       "] " +
                       (NowQuestData.Quest.empty() ? NowQuestData.Title : NowQuestData.Quest);
    if (const std::string picture = PictureDescription(); !picture.empty()) said += " " + picture;
    Engine::Current().platform().Announce(said);
}

void GameWindowController::Verdict(bool right) {
    // One verdict per question: a second tap during the wait would otherwise count and pay the
    // same answer twice.
    if (bAnswer) return;
    bAnswer = true;
    std::string mark;
    if (right) {
        bWin = true;
        answerCount += 1;
        PlaySoundEffect(E_EFFECT::win);
        addGoldExp();
        mark = "Sign_Okay";
    } else {
        bWin = false;
        PlaySoundEffect(E_EFFECT::lose);
        player_settings::Vibrate();
        mark = "Sign_No";
    }
    resultObject->GetComponent<engine::Image>()->sprite = "Images/Chan2D/" + mark;
    const QuestionKind kind = KindOf(NowQuestData);
    const bool two = kind == QuestionKind::TwoChoices;
    // A word puzzle passes the four-choice objects too, but VerdictRect ignores them for that kind
    // and returns a fixed place.
    resultObject->SetRect(VerdictRect(kind, (two ? textQuest2 : textQuest1)->gameObject(),
                                      two ? buttonQuests2.at(0) : buttonQuests1.at(0)));
    resultObject->SetActive(true);
    Engine::Current().platform().Announce(right ? "정답" : "오답");
}

void GameWindowController::Update() {
    if (!bStart) return;
    // Back and the hint check stand ahead of the window test, so they still run while a window is
    // open.
    checkBackButton();
    checkAD();
    // Holds the countdown without resetting it, so the wait goes on from the same point once the
    // window closes.
    if (Shown(resultWindowController->resultWindow) || Shown(popupWindowController->popupWindow))
        return;
    if (bAnswer) {
        resultTime -= Engine::Current().deltaTime();
        if (resultTime < 0) {
            // Cleared first because NextStep may do no more than open the level-up window.
            // InitStep would not run then, and a flag still set would call NextStep again on the
            // next frame.
            bAnswer = false;
            NextStep();
        }
    }
}

// Runs when the verdict's wait is over, and again from ClickCloseLevelUpWindow and RetryStep. A
// level-up is tried first, then a wrong answer is handled, and only then does the step advance.
// The level-up returns before bWin or gameStep change, so the later call finds the verdict as it
// was.
void GameWindowController::NextStep() {
    SaveData& save = UtilController::instance->mySaveData;
    // A full bar opens the level-up window; when none opens (the top level), play goes on.
    if (save.exp >= ExpMax && LevelUp()) return;
    if (!bWin) {
        // Set before RetryStep, which calls back into NextStep: with bWin still false the two
        // would call each other without end.
        bWin = true;
        if (FireBaseManager::Instance) FireBaseManager::Instance->StepBad(save.nowStage);
        if (ADMobManager::instance)
            ADMobManager::instance->ShowInterstitial(E_INTER::retry_by_inter);
        RetryStep();
        return;
    }
    if (FireBaseManager::Instance) FireBaseManager::Instance->StepGood(save.nowStage);
    gameStep += 1;
    // Stored ahead of InitStep, which reads lastStep back on the newest stage; otherwise the
    // question just answered would come up again.
    if (save.nowStage >= save.lastStage) save.lastStep = gameStep;
    if (gameStep < Globals::MAX_STEP) {
        InitStep();
    } else {
        gameStep = 0;
        // Marked while nowStage still names the cleared stage, since SetResultWindow moves it on
        // through NextStage.
        save.currentStage().clear = true;
        // The final stage gets no result window, so nowStage is not advanced past MAX_STAGE and
        // the ending screen follows directly.
        if (save.nowStage >= Globals::MAX_STAGE) {
            if (save.nowStage >= save.lastStage) save.lastStep = 0;
            // The cleared last stage is saved before the ending shows: a quit there keeps it.
            UtilController::instance->savePrefs();
            navigation::GoTo(navigation::Screen::Ending);
            return;
        }
        PlaySoundEffect(E_EFFECT::stageclear);
        // The result window saves at once: the newest stage's step is already back at the first
        // question, so no file ever holds the step past the last one.
        if (save.nowStage >= save.lastStage) save.lastStep = gameStep;
        resultWindowController->SetResultWindow(E_RESULT::win);
    }
    if (save.nowStage >= save.lastStage) save.lastStep = gameStep;
    UtilController::instance->savePrefs();
}

void GameWindowController::RetryStep() {
    // One step back, so that the step forward in NextStep lands on the same question: a miss at
    // gameStep 2 goes to 1 and returns to 2. At the first question the value is -1 in between.
    // bWin must be true before the call.
    gameStep -= 1;
    NextStep();
}

void GameWindowController::OnGUI() {
    // A win has moved nowStage on by now, so the label would already name the next stage behind
    // the result window.
    if (Shown(resultWindowController->resultWindow)) return;
    const SaveData& save = UtilController::instance->mySaveData;
    // The comparison is strict: with gold exactly equal to the price the mark stays off.
    goldLevelUp->SetActive(save.gold > UtilController::calcNeedGold(save.enchatExpLevel));
    if (gameStep > Globals::MAX_STEP) return;
    stageText->text =
        "[" + std::to_string(save.nowStage) + "-" + std::to_string(gameStep + 1) + "]";
}

void GameWindowController::checkAD() {
    // Update calls this each frame once the stage stands; CheckDue gets checkTime and the frame's
    // length and decides whether the buttons are looked at this time.
    if (!hint_buttons::CheckDue(checkTime, Engine::Current().deltaTime())) return;
    hint_buttons::Enable(buttonAdHint0, hintAble[0], buttonHintOneWord0, ADMobManager::instance);
}

void GameWindowController::checkBackButton() { navigation::FollowBack(); }

void GameWindowController::closeGame() {
    // A right answer is credited after the last save made by NextStep, so the data has to be
    // written before the screen changes.
    UtilController::instance->savePrefs();
    navigation::GoTo(navigation::Screen::Main);
}

void GameWindowController::ClickCloseWindow() { closeGame(); }

// Start uses both links and several of the fields without a null test, so they must be filled
// before it runs. Each member is bound under the string given here, so renaming it in the class
// leaves the registered name as it was.
void GameWindowController::Register(engine::Registry& registry) {
    registry.Register<GameWindowController>("GameWindowController")
        .Link("resultWindowController", &GameWindowController::resultWindowController)
        .Link("popupWindowController", &GameWindowController::popupWindowController)
        .Field("GameType0", &GameWindowController::GameType0)
        .Field("GameType1", &GameWindowController::GameType1)
        .Field("GameType2", &GameWindowController::GameType2)
        .Field("textQuizTitle", &GameWindowController::textQuizTitle)
        .Field("textStageInfo", &GameWindowController::textStageInfo)
        .Field("resultObject", &GameWindowController::resultObject)
        .Field("goldText", &GameWindowController::goldText)
        .Field("goldLevelUp", &GameWindowController::goldLevelUp)
        .Field("stageText", &GameWindowController::stageText)
        .Field("expSlider", &GameWindowController::expSlider)
        .Field("goldImageTween", &GameWindowController::goldImageTween)
        .Field("expImageTween", &GameWindowController::expImageTween)
        .Field("levelUpPanel", &GameWindowController::levelUpPanel)
        .Field("levelUpChar", &GameWindowController::levelUpChar)
        .Field("textLevelup", &GameWindowController::textLevelup)
        .Field("sliderTimer", &GameWindowController::sliderTimer)
        .Field("imageTimer", &GameWindowController::imageTimer)
        .Field("textOnset", &GameWindowController::textOnset)
        .Field("textQuest0", &GameWindowController::textQuest0)
        .Field("buttonAdHint0", &GameWindowController::buttonAdHint0)
        .Field("buttonQuests0", &GameWindowController::buttonQuests0)
        .Field("buttonAnswers0", &GameWindowController::buttonAnswers0)
        .Field("buttonHintOneWord0", &GameWindowController::buttonHintOneWord0)
        .Field("imageQuest1", &GameWindowController::imageQuest1)
        .Field("textQuest1", &GameWindowController::textQuest1)
        .Field("buttonAdHint1", &GameWindowController::buttonAdHint1)
        .Field("buttonQuests1", &GameWindowController::buttonQuests1)
        .Field("imageQuest2", &GameWindowController::imageQuest2)
        .Field("textQuest2", &GameWindowController::textQuest2)
        .Field("buttonAdHint2", &GameWindowController::buttonAdHint2)
        .Field("buttonQuests2", &GameWindowController::buttonQuests2)
        .Field("hintPanel", &GameWindowController::hintPanel)
        .Handler("ClickCloseWindow", &GameWindowController::ClickCloseWindow)
        .Handler("ButtonClickQuest0", &GameWindowController::ButtonClickQuest0)
        .Handler("ButtonClickAnswer", &GameWindowController::ButtonClickAnswer)
        .Handler("ButtonClickQuest1", &GameWindowController::ButtonClickQuest1)
        .Handler("ButtonClickQuest2", &GameWindowController::ButtonClickQuest2)
        .Handler("ButtonClickHint0", &GameWindowController::ButtonClickHint0)
        .Handler("ButtonClickHint1", &GameWindowController::ButtonClickHint1)
        .Handler("ButtonClickHint2", &GameWindowController::ButtonClickHint2)
        .Handler("ButtonClickHintOnset", &GameWindowController::ButtonClickHintOnset)
        .Handler("ClickCloseHintPanel", &GameWindowController::ClickCloseHintPanel)
        .Handler("ClickCloseLevelUpWindow", &GameWindowController::ClickCloseLevelUpWindow)
        .Handler("ClickShare", &GameWindowController::ClickShare);
}
