/*
 * Drives the main menu. Start sets the opening state of the windows, the level-up mark and the
 * version line; after that Update polls the Back key and replays the character's motion on a
 * timer, while the click handlers open windows, change screens or flip settings. Each settings
 * toggle goes through player_settings and is followed by a redraw of all the switches. The windows
 * and services must be set before Start, whereas the character, the version label and the how-to
 * cards may be absent.
 */
#include "screens/main_window_controller.h"

#include "data/globals.h"
#include "data/navigation.h"
#include "data/player_settings.h"
#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"
#include "engine/ui/widgets.h"
#include "outreach/ad_mob_manager.h"
#include "outreach/other_app_controller.h"
#include "screens/character_click.h"
#include "screens/welcome_cards.h"
#include "sound/sound_manager.h"

namespace {

constexpr const char* kSwitchOn = "Images/Option/switch_btn";
constexpr const char* kSwitchOff = "Images/Option/switch_btn_disabled";

// A switch shows on for any stored value but 0, as the design draws it.
void SetSwitchSprite(engine::GameObject* optionWindow, const char* buttonName, int value) {
    // A missing button, or one without an Image or Button component, is skipped, so the remaining
    // switches are still drawn.
    engine::GameObject* button = UtilController::getChildObject(optionWindow, buttonName);
    if (auto* image = button ? button->GetComponent<engine::Image>() : nullptr)
        image->sprite = value != 0 ? kSwitchOn : kSwitchOff;
    // A screen reader hears the state the picture shows.
    if (auto* b = button ? button->GetComponent<engine::Button>() : nullptr)
        b->switchState = value != 0 ? 1 : 0;
}

}  // namespace

// Starts with a full countdown, so the first idle replay comes after MOTION_TIME and not on the
// first frame.
MainWindowController::MainWindowController() : motionTime(Globals::MOTION_TIME) {}

void MainWindowController::Start() {
    otherAppController->setMyApp(APP_ID::APP_HARBOR);
    soundManager->PlayBGM(E_BGM::main);

    mainWindow->SetActive(true);
    // Both windows are hidden explicitly, so the menu opens alone whatever state the scene gave
    // them.
    closeWindow->SetActive(false);
    optionWindow->SetActive(false);

    imagePointLevelUp = UtilController::getChildObject(mainWindow, "ImagePointLevelUp");
    // The notice is read but not cleared here, so the mark shows again at each start of this
    // screen while the save still carries it.
    if (imagePointLevelUp) imagePointLevelUp->SetActive(utilController->mySaveData.levelUpNotice);

    newAnimator = myChar ? myChar->GetComponent<engine::Animator>() : nullptr;
    // SetMotion itself begins from motion 1, so only a higher choice gives it something to switch
    // to.
    if (utilController->mySaveData.motion > 1) StartCoroutine(SetMotion());

    if (auto* text = txtAppVersion ? txtAppVersion->GetComponent<engine::Text>() : nullptr) {
        const bool testMode = adMobManager->isADTestMode();
        text->text = (testMode ? std::string("[Test]  ") : std::string()) + Globals::strVersionCode;
    }
}

// The number must change for the clip to start, hence 1 for a frame and then the choice. The save
// is read after the wait, so a choice changed during that frame is the one performed.
engine::Routine MainWindowController::SetMotion() {
    if (newAnimator) newAnimator->SetInteger("motionNo", 1);
    co_await engine::NextFrame{};
    if (newAnimator) newAnimator->SetInteger("motionNo", utilController->mySaveData.motion);
}

void MainWindowController::Update() {
    checkBackButton();
    motionTime -= engine::Engine::Current().deltaTime();
    if (motionTime < 0) {
        // Starts again from the full time and drops the overshoot: with 0.1 s left, a frame of 0.5
        // s gives one replay and the extra 0.4 s is not carried over. The countdown restarts even
        // when there is no character to replay.
        motionTime = Globals::MOTION_TIME;
        if (auto* click = myChar ? myChar->GetComponent<CharacterClick>() : nullptr)
            click->ReplayMotion();
    }
}

void MainWindowController::checkBackButton() {
    // Open how-to cards close first, and that press asks nothing more.
    if (welcomeCards && welcomeCards->AnswerBack()) return;
    // Held Back keeps the question open; quitting takes the Yes button.
    if (navigation::FollowBack()) closeWindow->SetActive(true);
}

void MainWindowController::OnApplicationQuit() {
    // The time goes into the save before savePrefs; set afterwards, it would miss this write.
    utilController->mySaveData.LastGameTime = engine::Engine::Current().locale().NowText();
    utilController->savePrefs();
}

// Common path of the buttons that change screen, so they share one click sound, started before the
// change is requested.
void MainWindowController::LoadWithClick(navigation::Screen screen) {
    soundManager->PlayEffect(E_EFFECT::button);
    navigation::GoTo(screen);
}

void MainWindowController::ClickStartGame() { LoadWithClick(navigation::Screen::Stage); }
void MainWindowController::ClickMotionScene() { LoadWithClick(navigation::Screen::Motion); }
void MainWindowController::ClickEnchant() { LoadWithClick(navigation::Screen::Enchant); }
void MainWindowController::ClickCreator() { LoadWithClick(navigation::Screen::Creator); }
void MainWindowController::ClickDaily() { LoadWithClick(navigation::Screen::Daily); }

void MainWindowController::ClickShare() {
    soundManager->PlayEffect(E_EFFECT::button);
    otherAppController->ShareStore();
}

// Raises the same question as the Back key does.
void MainWindowController::ClickOpenCloseWindow() { closeWindow->SetActive(true); }
// Nothing is saved here; the last play time is written in OnApplicationQuit.
void MainWindowController::ClickCloseWindowYes() { engine::Engine::Current().Quit(); }
void MainWindowController::ClickCloseWindowNo() { closeWindow->SetActive(false); }

void MainWindowController::ClickOpenOptionWindow() {
    optionWindow->SetActive(true);
    // Redrawn at each opening, so the switches do not depend on how they looked when the window
    // was last closed.
    setOptionWindowButtonImage();
}

void MainWindowController::ClickOptionWindowClose() { optionWindow->SetActive(false); }

void MainWindowController::ClickOptionWindowMusic() {
    // Toggled first, so MusicOn() below reports the new state: going from off to on starts the
    // main tune, and from on to off stops it.
    player_settings::ToggleMusic();
    if (player_settings::MusicOn())
        soundManager->PlayBGM(E_BGM::main);
    else
        soundManager->StopBGM();
    setOptionWindowButtonImage();
}

void MainWindowController::ClickOptionWindowEffect() {
    player_settings::ToggleEffects();
    setOptionWindowButtonImage();
}

void MainWindowController::ClickOptionWindowVibrate() {
    player_settings::ToggleVibration();
    setOptionWindowButtonImage();
    // The new setting is felt at once, as the music switch is heard.
    player_settings::Vibrate();
}

void MainWindowController::ClickOptionWindowTextSize() {
    player_settings::ToggleLargeText();
    setOptionWindowButtonImage();
}

void MainWindowController::setOptionWindowButtonImage() {
    // Load must come before the reads below: music and effects are taken straight from Globals,
    // the other two through player_settings.
    player_settings::Load();
    SetSwitchSprite(optionWindow, "ButtonMusic", Globals::nOptionMusic);
    SetSwitchSprite(optionWindow, "ButtonEffect", Globals::nOptionEffect);
    SetSwitchSprite(optionWindow, "ButtonVibrate", player_settings::VibrationOn());
    SetSwitchSprite(optionWindow, "ButtonTextSize", player_settings::LargeText());
}

void MainWindowController::Register(engine::Registry& registry) {
    using M = MainWindowController;
    // imagePointLevelUp and newAnimator are not offered as fields, because Start finds them from
    // mainWindow and myChar.
    registry.Register<M>("MainWindowController")
        .Field("mainWindow", &M::mainWindow)
        .Field("closeWindow", &M::closeWindow)
        .Field("optionWindow", &M::optionWindow)
        .Field("myChar", &M::myChar)
        .Field("txtAppVersion", &M::txtAppVersion)
        .Field("otherAppAn", &M::otherAppAn)
        .Field("otherAppIOS", &M::otherAppIOS)
        .Field("welcomeCards", &M::welcomeCards)
        .Field("utilController", &M::utilController)
        .Field("soundManager", &M::soundManager)
        .Field("adMobManager", &M::adMobManager)
        .Field("otherAppController", &M::otherAppController)
        .Handler("ClickStartGame", &M::ClickStartGame)
        .Handler("ClickMotionScene", &M::ClickMotionScene)
        .Handler("ClickEnchant", &M::ClickEnchant)
        .Handler("ClickCreator", &M::ClickCreator)
        .Handler("ClickDaily", &M::ClickDaily)
        .Handler("ClickShare", &M::ClickShare)
        .Handler("ClickOpenCloseWindow", &M::ClickOpenCloseWindow)
        .Handler("ClickCloseWindowYes", &M::ClickCloseWindowYes)
        .Handler("ClickCloseWindowNo", &M::ClickCloseWindowNo)
        .Handler("ClickOpenOptionWindow", &M::ClickOpenOptionWindow)
        .Handler("ClickOptionWindowClose", &M::ClickOptionWindowClose)
        .Handler("ClickOptionWindowMusic", &M::ClickOptionWindowMusic)
        .Handler("ClickOptionWindowEffect", &M::ClickOptionWindowEffect)
        .Handler("ClickOptionWindowVibrate", &M::ClickOptionWindowVibrate)
        .Handler("ClickOptionWindowTextSize", &M::ClickOptionWindowTextSize);
}
