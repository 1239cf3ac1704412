#include "daily/daily_controller.h"

#include <algorithm>

#include "daily/share_text.h"
#include "data/navigation.h"
#include "data/player_settings.h"
#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"
#include "outreach/ad_mob_manager.h"
#include "outreach/fire_base_manager.h"
#include "outreach/other_app_controller.h"
#include "play/hint_buttons.h"
#include "play/hint_panel.h"
#include "play/stage_pay.h"
#include "play/word_board.h"
#include "sound/sound_manager.h"

using engine::Engine;

WordBoard DailyController::board() {
    return WordBoard(buttonAnswers, buttonQuests, tileLabelColours_, puzzle_.answer, focus_);
}

void DailyController::Start() {
    Engine& e = Engine::Current();
    tileLabelColours_ = WordBoard::LabelColours(buttonQuests);
    date_ = daily::Today();
    textDate->text = "오늘의 초성 · " + daily::MonthDay(date_);
    try {
        puzzles_ = daily::ReadPuzzles();
    } catch (const CsvResourceError& error) {
        // Like the other tables: say which file and line, and end the run.
        e.Fail(error.what());
        return;
    }
    rows_ = daily::RowsOfDay(date_, puzzles_);
    store_ = daily::Store::Load(e.storage(), e.log());
    const daily::DayResult* played = store_.record.Find(date_);
    if (played && played->Finished()) {
        marks_ = played->marks;
        ShowResult("이미 푼 날이에요. 내일 또 만나요!");
        return;
    }
    // A set left part way goes on at its next puzzle: the ones behind were judged, and their
    // answers shown.
    marks_ = played ? played->marks : std::vector<bool>{};
    resultPanel->SetActive(false);
    playPanel->SetActive(true);
    step_ = static_cast<int>(marks_.size());
    ShowPuzzle();
}

void DailyController::ShowPuzzle() {
    puzzle_ = puzzles_.at(static_cast<size_t>(rows_.at(static_cast<size_t>(step_))));
    focus_ = 0;
    answered_ = false;
    hintShown_ = false;
    const std::string step =
        std::to_string(step_ + 1) + "/" + std::to_string(daily::kPuzzlesPerDay);
    textQuizTitle->text = puzzle_.title.empty() ? step : "[" + puzzle_.title + "퀴즈]  " + step;
    textQuest->text = puzzle_.quest;
    buttonAdHint->SetActive(!puzzle_.adhint.empty());
    if (!puzzle_.adhint.empty())
        UtilController::SetButtonText(buttonAdHint,
                                      utilController->GetString(E_STRING::HintAferAD));
    hint_panel::Close(hintPanel);
    resultObject->SetActive(false);
    textRightAnswer->gameObject()->SetActive(false);
    adCheckTime_ = 0;  // the hints' availability is checked in the puzzle's first frame
    textOnset->text = board().ConsonantLine();
    board().ShowEmptySlots();
    // No tile marked on a new puzzle, even when a hint for the last one ends its wait only now.
    board().ResetColours();
    board().Fill();
}

void DailyController::ButtonClickQuest0(int inIndex) {
    // One try per puzzle: once judged, the board only shows the answer until the next one.
    if (answered_) return;
    board().ResetColours();
    const WordBoard::Placed placed = board().Place(inIndex);
    soundManager->PlayEffect(E_EFFECT::word_select);
    if (placed.complete) Verdict(placed.typed == puzzle_.answer);
}

void DailyController::ButtonClickAnswer(int inIndex) {
    if (answered_) return;
    soundManager->PlayEffect(E_EFFECT::word_remove);
    board().Clear(inIndex);
    board().ResetColours();
}

void DailyController::CheckHints() {
    if (!hint_buttons::CheckDue(adCheckTime_, Engine::Current().deltaTime())) return;
    hint_buttons::Enable(buttonAdHint, hintShown_, buttonHintOneWord, adMobManager);
}

void DailyController::Verdict(bool right) {
    answered_ = true;
    marks_.push_back(right);
    // A judged word takes no more input: no slot looks focused, and no advert is shown for a hint
    // that could no longer help.
    board().ShowNoFocus();
    buttonAdHint->GetComponent<engine::Button>()->interactable = false;
    buttonHintOneWord->GetComponent<engine::Button>()->interactable = false;
    if (right) {
        soundManager->PlayEffect(E_EFFECT::win);
    } else {
        soundManager->PlayEffect(E_EFFECT::lose);
        player_settings::Vibrate();
        board().ShowAnswer();
        textRightAnswer->text = "정답: " + puzzle_.answer;
        textRightAnswer->gameObject()->SetActive(true);
    }
    resultObject->GetComponent<engine::Image>()->sprite =
        right ? "Images/Chan2D/Sign_Okay" : "Images/Chan2D/Sign_No";
    resultObject->SetActive(true);
    wait_ = right ? kRightWait : kWrongWait;
    // Each answer is kept at once, so leaving the screen never gives a puzzle a second try; the
    // last one settles the day (kept, then paid) before its verdict has been read.
    Engine& e = Engine::Current();
    store_.record.Add(date_, daily::DayResult{marks_});
    if (marks_.size() < static_cast<size_t>(daily::kPuzzlesPerDay)) {
        store_.Save(e.storage(), e.log());
        return;
    }
    // The day goes on disk with its pay owed, the pay into the save with the day's name, then
    // the debt is cleared: a kill between any two steps leaves a debt the next start settles, and
    // a day the save names is never paid twice.
    store_.record.unpaid.insert(daily::DayNumber(date_));
    rewardLine_ = store_.Save(e.storage(), e.log())
                      ? SettlePay(store_, *utilController, soundManager)
                      : "기록을 저장하지 못해 경험치를 받지 못했어요";
}

void DailyController::Update() {
    if (navigation::FollowBack()) return;
    if (showingResult()) return;
    if (!answered_) {
        CheckHints();
        return;
    }
    wait_ -= Engine::Current().deltaTime();
    if (wait_ >= 0) return;
    step_ += 1;
    if (step_ < daily::kPuzzlesPerDay) {
        ShowPuzzle();
    } else {
        answered_ = false;
        soundManager->PlayEffect(E_EFFECT::stageclear);
        ShowResult(rewardLine_);
    }
}

std::string DailyController::SettlePay(daily::Store& store, UtilController& util,
                                       SoundManager* sound) {
    Engine& e = Engine::Current();
    std::string line;
    while (!store.record.unpaid.empty()) {
        const long day = *store.record.unpaid.begin();
        const std::string name = daily::ToString(daily::FromDayNumber(day));
        SaveData& save = util.mySaveData;
        if (save.dailyPaid != name) {
            const SaveData before = save;
            const float pay = ExpPerStep(save, false) * static_cast<float>(Globals::MAX_STEP);
            save.exp += pay;
            int raised = 0;
            while (save.exp >= UtilController::calcLevelExp(std::max(save.level, 1)) &&
                   RaiseLevel(save, UtilController::calcLevelExp(std::max(save.level, 1))))
                raised += 1;
            save.dailyPaid = name;
            if (!util.savePrefs()) {
                // Nothing is shown that was not kept: the day stays owed for a later start.
                save = before;
                return "경험치를 저장하지 못했어요. 다음에 게임을 열면 받아요";
            }
            line = "경험치 +" + std::to_string(static_cast<int>(pay));
            if (raised > 0) {
                if (sound) sound->PlayEffect(E_EFFECT::levelup);
                line += "  레벨 업! Lv." + std::to_string(save.level);
            }
            e.log().Write("daily set of " + name + " paid into the save");
        }
        store.record.unpaid.erase(day);
        // Should this fail, the save's name of the day keeps the debt from being paid again.
        if (!store.Save(e.storage(), e.log())) break;
    }
    return line;
}

void DailyController::SettleAtStart(UtilController& util) {
    Engine& e = Engine::Current();
    daily::Store store = daily::Store::Load(e.storage(), e.log());
    if (store.writable && !store.record.unpaid.empty()) SettlePay(store, util, nullptr);
}

void DailyController::ShowResult(const std::string& rewardLine) {
    playPanel->SetActive(false);
    resultPanel->SetActive(true);
    const daily::DayResult result{marks_};
    textScore->text = std::to_string(result.Score()) + "/" + std::to_string(marks_.size());
    for (size_t i = 0; i < squares.size(); ++i) {
        squares[i]->SetActive(i < marks_.size());
        if (i >= marks_.size()) continue;
        squares[i]->GetComponent<engine::Image>()->color =
            marks_[i] ? engine::Color{0.33f, 0.69f, 0.31f, 1}
                      : engine::Color{0.86f, 0.27f, 0.22f, 1};
        // Not by colour alone: the mark tells the same to a player who cannot tell green from red.
        if (engine::GameObject* mark = UtilController::getChildObject(squares[i], "Mark"))
            mark->GetComponent<engine::Text>()->text = marks_[i] ? "O" : "X";
    }
    const daily::Statistics s = store_.record.StatisticsAt(date_);
    textStatistics->text = "플레이 " + std::to_string(s.daysPlayed) + "일   연속 " +
                           std::to_string(s.currentStreak) + "일   최고 " +
                           std::to_string(s.bestStreak) + "일";
    const int most = std::max(1, *std::max_element(s.scores.begin(), s.scores.end()));
    for (size_t k = 0; k < scoreBars.size() && k < s.scores.size(); ++k) {
        scoreBars[k]->GetComponent<engine::Slider>()->value =
            static_cast<float>(s.scores[k]) / static_cast<float>(most);
        if (engine::GameObject* count = UtilController::getChildObject(scoreBars[k], "Count"))
            count->GetComponent<engine::Text>()->text = std::to_string(s.scores[k]);
    }
    textReward->text = rewardLine;
}

std::string DailyController::shareText() const {
    return daily::ShareText(date_, daily::DayResult{marks_},
                            store_.record.StatisticsAt(date_).currentStreak);
}

void DailyController::ClickShare() {
    soundManager->PlayEffect(E_EFFECT::button);
    ShareWithNotice(shareText(), "결과를 복사했어요");
}

void DailyController::ClickClose() {
    soundManager->PlayEffect(E_EFFECT::button);
    navigation::GoTo(navigation::Screen::Main);
}

void DailyController::ButtonClickHint0() {
    soundManager->PlayEffect(E_EFFECT::button);
    if (hint_panel::OpensPanel(buttonAdHint)) {  // the hint is in the panel: open it again
        hint_panel::Open(hintPanel, puzzle_.adhint);
        return;
    }
    if (hintShown_) return;  // it is read on its button
    adMobManager->ShowInterstitial(E_INTER::hint_by_inter);
    fireBaseManager->ViewHint();
}

void DailyController::ClickCloseHintPanel() {
    soundManager->PlayEffect(E_EFFECT::button);
    hint_panel::Close(hintPanel);
}

void DailyController::ButtonClickHintOnset() {
    soundManager->PlayEffect(E_EFFECT::button);
    adMobManager->ShowReward(E_REWARD::oneword_by_reward);
    fireBaseManager->ViewOneWord();
}

void DailyController::rewardOneWordByAD(bool bSuccess) {
    if (bSuccess) StartWaitAndReward(1.0f);
}

void DailyController::rewardHintByAD(bool bSuccess) {
    if (bSuccess) StartWaitAndRewardHintByAD(1.0f);
}

engine::Routine DailyController::WaitAndMarkTile(float waitTime) {
    co_await engine::WaitForSeconds{waitTime};
    if (answered_ || showingResult()) co_return;
    if (const int tile = board().TileOfFocusedSyllable(); tile >= 0) board().Mark(tile);
}

engine::Routine DailyController::WaitAndShowHint(float waitTime) {
    // The hint of the puzzle it was asked for: one that moved on in the meantime keeps its own.
    const int step = step_;
    co_await engine::WaitForSeconds{waitTime};
    if (step != step_ || showingResult()) co_return;
    hint_panel::Reveal(buttonAdHint, hintPanel, puzzle_.adhint);
    hintShown_ = true;
}

void DailyController::Register(engine::Registry& registry) {
    UtilController::afterLoad = &DailyController::SettleAtStart;
    registry.Register<DailyController>("DailyController")
        .Field("textDate", &DailyController::textDate)
        .Field("playPanel", &DailyController::playPanel)
        .Field("textQuizTitle", &DailyController::textQuizTitle)
        .Field("textQuest", &DailyController::textQuest)
        .Field("textOnset", &DailyController::textOnset)
        .Field("buttonAnswers", &DailyController::buttonAnswers)
        .Field("buttonQuests", &DailyController::buttonQuests)
        .Field("buttonAdHint", &DailyController::buttonAdHint)
        .Field("hintPanel", &DailyController::hintPanel)
        .Field("buttonHintOneWord", &DailyController::buttonHintOneWord)
        .Field("resultObject", &DailyController::resultObject)
        .Field("textRightAnswer", &DailyController::textRightAnswer)
        .Field("resultPanel", &DailyController::resultPanel)
        .Field("textScore", &DailyController::textScore)
        .Field("squares", &DailyController::squares)
        .Field("textStatistics", &DailyController::textStatistics)
        .Field("scoreBars", &DailyController::scoreBars)
        .Field("textReward", &DailyController::textReward)
        .Link("utilController", &DailyController::utilController)
        .Link("soundManager", &DailyController::soundManager)
        .Link("adMobManager", &DailyController::adMobManager)
        .Link("fireBaseManager", &DailyController::fireBaseManager)
        .Handler("ButtonClickQuest0", &DailyController::ButtonClickQuest0)
        .Handler("ButtonClickAnswer", &DailyController::ButtonClickAnswer)
        .Handler("ButtonClickHint0", &DailyController::ButtonClickHint0)
        .Handler("ButtonClickHintOnset", &DailyController::ButtonClickHintOnset)
        .Handler("ClickCloseHintPanel", &DailyController::ClickCloseHintPanel)
        .Handler("ClickShare", &DailyController::ClickShare)
        .Handler("ClickClose", &DailyController::ClickClose);
}
