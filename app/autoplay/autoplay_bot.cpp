/*
 * Plays the game one press at a time, choosing each from the controllers' live state. Step
 * compares a snapshot of that state with the last one to detect a stall, lets a pause run out,
 * then closes adverts or hands over to the action for the current scene. In play, ActInGame clears
 * the open windows before ActOnQuestion works through a plan drawn once per question. An action
 * that returns false makes Step run a plain frame. Random choices share rng_, so adding or
 * reordering a draw changes what a seed replays.
 */
#include "app/autoplay/autoplay_bot.h"

#include <algorithm>
#include <cstdio>

#include "data/globals.h"
#include "data/util_controller.h"
#include "engine/core/utf8.h"
#include "engine/ui/widgets.h"
#include "outreach/simulated_network.h"
#include "play/game_window_controller.h"
#include "play/popup_window_controller.h"
#include "play/result_window_controller.h"
#include "screens/main_window_controller.h"
#include "screens/stage_window_controller.h"

namespace autoplay {

namespace {

bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

std::string LabelOf(engine::GameObject* button) {
    engine::GameObject* t = UtilController::getChildObject(button, "Text");
    auto* text = t ? t->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string();
}

bool Pressable(engine::GameObject* button) {
    if (!Shown(button)) return false;
    auto* b = button->GetComponent<engine::Button>();
    return b && b->interactable;
}

}  // namespace

std::string ProgressLine(const Progress& p) {
    char line[96];
    std::snprintf(line, sizeof line, "stage %d/%d  level %d  exp %d/%d", p.stage,
                  Globals::MAX_STAGE, p.level, p.exp, p.expMax);
    return line;
}

Bot::Bot(engine::Engine& engine, engine::Driver& driver, BotSettings settings)
    : engine_(&engine), driver_(&driver), settings_(settings), rng_(settings.seed) {}

// The signature is cleared so that the next Step stamps lastChange_ from the new engine's clock; a
// time kept from the old engine would upset the stall check. The generator, cleared_ and
// reportedStage_ carry on.
void Bot::Rebind(engine::Engine& engine, engine::Driver& driver) {
    engine_ = &engine;
    driver_ = &driver;
    state_ = State::Playing;
    cooldown_ = 0;
    lastSignature_.clear();
    questionKey_.clear();
}

// True means the object exists and its centre was tapped, not that the press did anything; a press
// without effect shows up later as a stall.
bool Bot::TapObject(engine::GameObject* object) {
    if (!object) return false;
    engine::Rect r = object->CanvasRect(engine_->screen());
    driver_->TapAt(r.CenterX(), r.CenterY());
    return true;
}

bool Bot::TapPath(const std::string& path) { return TapObject(engine_->FindByPath(path)); }

// Joins what should change as play moves on, for example Stage|12|4|page1 for stage 12 at level 4
// with NowPage 1. Progress that is not part of this text looks like standing still to Step.
std::string Bot::Signature() const {
    std::string s = engine_->sceneName();
    if (auto* util = UtilController::instance) {
        const SaveData& save = util->mySaveData;
        s += "|" + std::to_string(save.nowStage) + "|" + std::to_string(save.level);
    }
    if (auto* g = GameWindowController::instance) {
        s += "|" + std::to_string(g->gameStep) + (g->bAnswer ? "a" : "q") +
             std::to_string(g->focusAnswerIndex);
        s += Shown(g->levelUpPanel) ? "L" : "";
        s += Shown(g->hintPanel) ? "H" : "";
        for (auto* slot : g->buttonAnswers0) s += LabelOf(slot);
    }
    if (auto* r = ResultWindowController::instance; r && Shown(r->resultWindow))
        s += "R" + std::to_string(static_cast<int>(r->stageResult));
    if (auto* p = PopupWindowController::instance; p && Shown(p->popupWindow)) s += "P";
    if (auto* m = MainWindowController::instance)
        s += std::string(Shown(m->closeWindow) ? "C" : "") + (Shown(m->optionWindow) ? "O" : "");
    if (auto* st = StageWindowController::instance) s += "|page" + std::to_string(st->NowPage);
    auto& net = ads::SimulatedNetwork::Current();
    s += net.ShowingInterstitial() ? "I" : net.ShowingVideo() ? "V" : "";
    if (net.ShowingVideo() && driver_->FindText("닫기")) s += "v";
    return s;
}

// The win window leads here on each Step it stays up, so a stage at or below reportedStage_ is
// dropped and counts only once.
void Bot::Report(int stage) {
    if (stage <= reportedStage_) return;
    reportedStage_ = stage;
    ++cleared_;
    const SaveData& save = UtilController::instance->mySaveData;
    Progress p{stage, save.level, static_cast<int>(save.exp),
               static_cast<int>(UtilController::calcLevelExp(std::max(save.level, 1)))};
    if (onStageCleared) onStageCleared(p);
    if (settings_.stages > 0 && cleared_ >= settings_.stages) state_ = State::Finished;
}

Bot::State Bot::Step() {
    if (state_ != State::Playing) return state_;
    if (!engine_->running()) return state_ = State::Finished;

    const std::string sig = Signature();
    // This runs before the cooldown check, so pauses count towards a stall: with stallSeconds at
    // 10 and the last change at 42, the first Step past 52 stalls.
    if (sig != lastSignature_) {
        lastSignature_ = sig;
        lastChange_ = engine_->time();
    } else if (engine_->time() - lastChange_ > settings_.stallSeconds) {
        char why[160];
        std::snprintf(why, sizeof why,
                      "play stalled: nothing changed for %.0f s of game time in scene %s",
                      settings_.stallSeconds, engine_->sceneName().c_str());
        stallReason_ = why;
        return state_ = State::Stalled;
    }

    // The win window reports nowStage - 1, which stays below MAX_STAGE while nowStage is in range,
    // so the last stage is counted on reaching this scene.
    if (engine_->sceneName() == "Ending") {
        Report(Globals::MAX_STAGE);
        if (state_ == State::Playing) state_ = State::Finished;
        return state_;
    }
    if (cooldown_ > 0) {
        driver_->Frames(1);
        cooldown_ -= engine_->deltaTime();
        return state_;
    }

    cooldown_ = 0;
    const std::string& scene = engine_->sceneName();
    bool acted = ActOnAdverts();
    if (!acted) {
        if (scene == "Main")
            acted = ActInMain();
        else if (scene == "Stage")
            acted = ActInStage();
        else if (scene == "Game")
            acted = ActInGame();
        else if (scene != "Start" && !scene.empty()) {
            // A screen the bot has no business on: Back leads to the menu.
            driver_->HoldBack(2);
            acted = true;
        }
    }
    // Without this frame the game's clock would stand still and Run would loop for ever, never
    // reaching a stall. After a press, a longer wait already set by the hint branch is kept.
    if (!acted)
        driver_->Frames(1);
    else if (cooldown_ <= 0)
        Wait(0.05f, 0.2f);  // a player takes a moment between presses
    return state_;
}

Bot::State Bot::Run() {
    while (Step() == State::Playing) {
    }
    return state_;
}

// With mischief on, the skip is drawn afresh on each Step that finds a video without its close
// label, so at 0.01 about 63 in 100 videos would be skipped within 100 such Steps.
bool Bot::ActOnAdverts() {
    auto& net = ads::SimulatedNetwork::Current();
    if (net.ShowingInterstitial()) return driver_->TapLabel("닫기");
    if (!net.ShowingVideo()) return false;
    if (driver_->FindText("닫기")) return driver_->TapLabel("닫기");
    // Now and then a player gives up on a video before its reward.
    if (settings_.mischief && Chance(0.01f)) return driver_->TapLabel("건너뛰기");
    return false;
}

bool Bot::ActInMain() {
    auto* menu = MainWindowController::instance;
    if (!menu) return false;
    if (Shown(menu->closeWindow)) return TapPath("Canvas/CloseWindow/Panel/ButtonNo");
    if (Shown(menu->optionWindow)) return TapPath("Canvas/OptionWindow/Panel/ButtonClose");
    return TapPath("Canvas/MainWindow/ButtonStart");
}

bool Bot::ActInStage() {
    auto* stages = StageWindowController::instance;
    if (!stages || !UtilController::instance) return false;
    // Stages count from 1 but pages and buttons from 0. If a page held 20 stages, stage 45 would
    // give index 44, page 2 and ButtonStage04. One page is turned per Step, and the next Step
    // compares again.
    const int index = UtilController::instance->mySaveData.nowStage - 1;
    const int page = index / Globals::MAX_PAGE_PER_STAGE;
    if (stages->NowPage < page) return TapPath("Canvas/ButtonNext");
    if (stages->NowPage > page) return TapPath("Canvas/ButtonPrev");
    char path[64];
    std::snprintf(path, sizeof path, "Canvas/StageWindow/ButtonStage%02d",
                  index % Globals::MAX_PAGE_PER_STAGE);
    return TapPath(path);
}

// The order matters: popup, level-up, hint and result windows are answered before the question is
// touched, one press per Step.
bool Bot::ActInGame() {
    auto* g = GameWindowController::instance;
    if (!g || !g->bStart) return false;

    if (auto* popup = PopupWindowController::instance; popup && Shown(popup->popupWindow)) {
        engine::GameObject* ok = engine_->FindByPath("PopupWindow/Window/ButtonOK");
        if (Pressable(ok)) return TapObject(ok);
        const bool leave = settings_.mischief && Chance(0.5f);
        return TapPath(leave ? "PopupWindow/Window/ButtonYes" : "PopupWindow/Window/ButtonNo");
    }
    if (Shown(g->levelUpPanel))
        return TapObject(UtilController::getChildObject(g->levelUpPanel, "ButtonClose"));
    // A hint too long for its button is read in its panel, then closed.
    if (Shown(g->hintPanel))
        return TapObject(UtilController::getChildObject(g->hintPanel, "ButtonClose"));

    if (auto* result = ResultWindowController::instance; result && Shown(result->resultWindow)) {
        const std::string yes = "ResultWindow/Window/ButtonYes",
                          no = "ResultWindow/Window/ButtonNo";
        switch (result->stageResult) {
            case E_RESULT::win:
                // nowStage has already moved on when the win window shows, so 13 means stage 12
                // was cleared. Report may finish the run, and then nothing more is pressed.
                Report(UtilController::instance->mySaveData.nowStage - 1);
                if (state_ != State::Playing) return false;
                return TapPath(settings_.mischief && Chance(0.1f) ? no : yes);
            case E_RESULT::lose:
                return TapPath(yes);
            case E_RESULT::chance:
            case E_RESULT::review:
                return TapPath(Chance(settings_.offerChance) ? yes : no);
        }
    }
    // The same question has the same key, so without this reset a plan to answer wrongly would
    // repeat on every retry.
    if (g->bAnswer) {
        questionKey_.clear();  // a wrong answer brings the question back: a new try, a new plan
        return false;
    }
    return ActOnQuestion();
}

bool Bot::ActOnQuestion() {
    auto* g = GameWindowController::instance;
    const StageQuizData& q = g->NowQuestData;
    const std::string key = std::to_string(UtilController::instance->mySaveData.nowStage) + "/" +
                            std::to_string(g->gameStep) + "/" + q.Quest;
    // The plan is settled once per question, since a draw on every Step would make hints and
    // mischief far likelier than their settings. hintTaken_ and mischiefDone_ start out true when
    // there is nothing to do.
    if (key != questionKey_) {
        questionKey_ = key;
        answerRight_ = Chance(settings_.accuracy);
        hintTaken_ = !Chance(settings_.hintChance);
        mischiefDone_ = !(settings_.mischief && Chance(0.05f));
    }
    if (!mischiefDone_) {
        mischiefDone_ = true;
        // Leaving mid-stage: the Back key leaves without saving, the close button asks first.
        if (Chance(0.5f)) {
            driver_->HoldBack(2);
            return true;
        }
        return TapPath("Canvas/ButtonClose");
    }
    // The flag is set before trying, so a hint that cannot be pressed is given up and the answer
    // follows in the same Step.
    if (!hintTaken_) {
        hintTaken_ = true;
        engine::GameObject* panel = q.Type == 2   ? g->GameType2
                                    : q.Type == 1 ? g->GameType1
                                                  : g->GameType0;
        engine::GameObject* hint = q.Type == 0 && Chance(0.5f)
                                       ? g->buttonHintOneWord0
                                       : UtilController::getChildObject(panel, "ButtonAdHint");
        if (Pressable(hint)) {
            TapObject(hint);
            // Leaving while the hint is on its way must lose nothing.
            if (settings_.mischief && Chance(0.2f))
                driver_->HoldBack(2);
            else
                Wait(1.2f, 1.5f);  // the hint arrives a moment after its advert
            return true;
        }
    }
    if (q.Type == 0) return AnswerWordPuzzle();
    if (q.Type == 1) {
        // An offset of 1 to 3 modulo 4 never lands on the right button: with AnswerNo 2 and an
        // offset of 2 the tap goes to 0. AnswerNo must lie in 0..3.
        const int target =
            answerRight_ ? q.AnswerNo : (q.AnswerNo + 1 + static_cast<int>(rng_() % 3)) % 4;
        return TapObject(g->buttonQuests1.at(static_cast<size_t>(target)));
    }
    // Answer has to hold 0 or 1 as text here, so that 1 - target is the other button.
    const int target = std::stoi(q.Answer);
    return TapObject(g->buttonQuests2.at(static_cast<size_t>(answerRight_ ? target : 1 - target)));
}

// Taps one tile per call for the focused slot, so a word takes several Steps. focusAnswerIndex
// must point inside the word, as at throws otherwise.
bool Bot::AnswerWordPuzzle() {
    auto* g = GameWindowController::instance;
    const std::vector<std::string> word = engine::SplitUtf8(g->NowQuestData.Answer);
    int empty = 0;
    for (size_t i = 0; i < word.size(); ++i)
        if (LabelOf(g->buttonAnswers0.at(i)).empty()) ++empty;
    const std::string& want = word.at(static_cast<size_t>(g->focusAnswerIndex));
    // A wrong answer goes wrong on its last syllable, so the word is typed in full first.
    const bool pickRight = answerRight_ || empty > 1;
    // With a wrong plan and two slots empty, tiles matching want are collected; with one left,
    // only tiles that differ from it.
    std::vector<engine::GameObject*> picks;
    for (auto* tile : g->buttonQuests0)
        if (Pressable(tile) && (LabelOf(tile) == want) == pickRight) picks.push_back(tile);
    // Returning here lets a frame pass, and keeps the modulo below from dividing by zero.
    if (picks.empty()) return false;
    return TapObject(picks[rng_() % picks.size()]);
}

}  // namespace autoplay
