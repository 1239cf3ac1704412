/*
 * Maps a page of reusable tiles onto stage numbers. Start picks the page holding the current stage
 * and finds the tiles by name; SetStageInfo then redraws them from NowPage and the save, and must
 * run again after each change of NowPage. StageSelectBtn applies the same numbering to turn a
 * pressed tile back into a stage, saves it and opens play.
 */
#include "screens/stage_window_controller.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "data/navigation.h"
#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"
#include "engine/ui/widgets.h"
#include "sound/sound_manager.h"

namespace {

constexpr const char* kCurrentSprite = "Images/Stage/level_btn_active";
constexpr const char* kPlayableSprite = "Images/Stage/level_btn";
constexpr const char* kLockedSprite = "Images/Stage/level_btn_disabled";
// A locked tile is drawn dimmed, as every button that cannot be pressed is; its number is dark so
// that it still reads (3:1) on the pale grey tile, while the open tiles keep their white numbers.
constexpr engine::Color kOpenNumber{1, 1, 1, 1};
constexpr engine::Color kLockedNumber{0, 0, 0, 1};

// The button's own text, else the first one among its active descendants.
engine::Text* FirstText(engine::GameObject* object) {
    if (auto* t = object->GetComponent<engine::Text>()) return t;
    for (auto& child : object->children()) {
        // Inactive children are passed over with everything below them, so a hidden label is never
        // the one written to.
        if (child->dead() || !child->activeSelf()) continue;
        if (auto* t = FirstText(child.get())) return t;
    }
    return nullptr;
}

// Searches depth first, the object itself before its children. Unlike FirstText, it also accepts
// images on inactive children.
engine::Image* FirstImage(engine::GameObject* object) {
    if (auto* i = object->GetComponent<engine::Image>()) return i;
    for (auto& child : object->children())
        if (auto* i = child->dead() ? nullptr : FirstImage(child.get())) return i;
    return nullptr;
}

}  // namespace

void StageWindowController::Start() {
    const int nowStage = utilController->mySaveData.nowStage;
    // Stages count from 1 and pages from 0, hence the subtraction: with twenty to a page, stage 20
    // gives page 0, stage 21 page 1 and stage 45 page 2. The clamp holds a stage number past the
    // end on the last page.
    NowPage = std::min((nowStage - 1) / Globals::MAX_PAGE_PER_STAGE, kLastPage);
    for (int i = 0; i < Globals::MAX_PAGE_PER_STAGE; ++i) {
        char name[32];
        // The names carry two digits counted from zero, ButtonStage00 onwards, and the same index
        // is the tile's place on the page.
        std::snprintf(name, sizeof name, "ButtonStage%02d", i);
        StageInfoButton.at(static_cast<size_t>(i)) =
            UtilController::getChildObject(stageWindow, name);
    }
    SetStageInfo();
}

void StageWindowController::SetStageInfo() {
    const auto& save = utilController->mySaveData;
    for (int i = 0; i < Globals::MAX_PAGE_PER_STAGE; ++i) {
        engine::GameObject* object = StageInfoButton.at(static_cast<size_t>(i));
        // A tile that was not found is skipped, and the others keep their numbers.
        if (!object) continue;
        const int stage = Globals::MAX_PAGE_PER_STAGE * NowPage + i + 1;
        auto* button = object->GetComponent<engine::Button>();
        auto* image = FirstImage(object);
        // Tiles are shared by all pages, so one disabled for a locked stage must be enabled again
        // before it shows an open one.
        if (button) button->interactable = true;
        // The current stage counts as open even when it lies beyond lastStage.
        const bool locked = stage != save.nowStage && stage > save.lastStage;
        if (auto* text = FirstText(object)) {
            text->text = std::to_string(stage);
            text->color = locked ? kLockedNumber : kOpenNumber;
        }
        // The current stage is tested first, so its look wins over the playable one. With nowStage
        // 3 and lastStage 7, tile 3 is active, 1, 2 and 4 to 7 are playable, and 8 onwards are
        // disabled.
        if (stage == save.nowStage) {
            if (image) image->sprite = kCurrentSprite;
        } else if (stage <= save.lastStage) {
            if (image) image->sprite = kPlayableSprite;
        } else {
            if (image) image->sprite = kLockedSprite;
            if (button) button->interactable = false;
        }
        // A screen reader hears whether the stage is cleared, the next to clear, or locked.
        if (button)
            button->accessibleDetail = stage < save.lastStage    ? "클리어"
                                       : stage == save.lastStage ? "도전할 판"
                                                                 : "잠김";
    }
}

void StageWindowController::StageSelectBtn(int inStageNo) {
    // Inverse of the numbering in SetStageInfo: tile 4 on page 2 gives 4 + 40 + 1 = 45. Locked
    // stages are kept out by their disabled buttons, not by a check here.
    utilController->mySaveData.nowStage = inStageNo + Globals::MAX_PAGE_PER_STAGE * NowPage + 1;
    utilController->savePrefs();
    soundManager->PlayEffect(E_EFFECT::stageselect);
    navigation::GoTo(navigation::Screen::Game);
}

void StageWindowController::StageExitBtn() {
    soundManager->PlayEffect(E_EFFECT::button);
    navigation::GoTo(navigation::Screen::Main);
}

void StageWindowController::StagePrevBtn() {
    soundManager->PlayEffect(E_EFFECT::button);
    // Paging stops at the ends instead of wrapping; a press on the first page just redraws it.
    NowPage = std::max(NowPage - 1, 0);
    SetStageInfo();
}

void StageWindowController::StageNextBtn() {
    soundManager->PlayEffect(E_EFFECT::button);
    NowPage = std::min(NowPage + 1, kLastPage);
    SetStageInfo();
}

void StageWindowController::checkBackButton() { navigation::FollowBack(); }

void StageWindowController::Register(engine::Registry& registry) {
    using S = StageWindowController;
    registry.Register<S>("StageWindowController")
        .Field("stageWindow", &S::stageWindow)
        .Field("utilController", &S::utilController)
        .Field("soundManager", &S::soundManager)
        .Handler("StageSelectBtn", &S::StageSelectBtn)
        .Handler("StageExitBtn", &S::StageExitBtn)
        .Handler("StagePrevBtn", &S::StagePrevBtn)
        .Handler("StageNextBtn", &S::StageNextBtn);
}
