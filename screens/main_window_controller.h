// The main menu: music, the character performing the chosen motion, the version text, the
// level-up marker, the options and close windows, and the ways into the other screens.
#pragma once

#include "data/navigation.h"
#include "engine/core/behaviour.h"
#include "engine/core/components.h"

namespace engine {
class Registry;
}

class ADMobManager;
class OtherAppController;
class SoundManager;
class UtilController;
class WelcomeCards;

class MainWindowController : public engine::SceneSingleton<MainWindowController> {
public:
    engine::GameObject* mainWindow = nullptr;
    engine::GameObject* closeWindow = nullptr;
    engine::GameObject* optionWindow = nullptr;
    engine::GameObject* myChar = nullptr;
    engine::GameObject* txtAppVersion = nullptr;
    engine::GameObject* otherAppAn = nullptr;
    engine::GameObject* otherAppIOS = nullptr;
    // The how-to cards, which answer a Back press before the menu does.
    WelcomeCards* welcomeCards = nullptr;
    engine::Animator* newAnimator = nullptr;
    engine::GameObject* imagePointLevelUp = nullptr;
    // The run's services the menu talks to.
    UtilController* utilController = nullptr;
    SoundManager* soundManager = nullptr;
    ADMobManager* adMobManager = nullptr;
    OtherAppController* otherAppController = nullptr;  // the catalogue this game is entered in
    float motionTime;

    MainWindowController();

    void Awake() override { RegisterInstance(); }
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    void ClickStartGame();
    void ClickMotionScene();
    void ClickEnchant();
    void ClickCreator();
    // 오늘의 초성, the daily set.
    void ClickDaily();
    void ClickShare();
    void ClickOpenCloseWindow();
    void ClickCloseWindowYes();
    void ClickCloseWindowNo();
    void ClickOpenOptionWindow();
    void ClickOptionWindowClose();
    void ClickOptionWindowMusic();
    void ClickOptionWindowEffect();
    // The vibration and text-size switches of the options window.
    void ClickOptionWindowVibrate();
    void ClickOptionWindowTextSize();

    static void Register(engine::Registry& registry);

private:
    void setOptionWindowButtonImage();
    void checkBackButton();
    engine::Routine SetMotion();
    void LoadWithClick(navigation::Screen screen);
};
