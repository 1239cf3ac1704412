// The how-to cards: on a new player's first launch, and again from the options window, three
// cards show the word puzzle, the two choice kinds and the hints. They can be skipped at any card;
// once seen or skipped they do not open by themselves again (kept in the preferences).
#pragma once

#include <vector>

#include "engine/core/behaviour.h"

namespace engine {
class Registry;
class Text;
}  // namespace engine

class SoundManager;

class WelcomeCards : public engine::Behaviour {
public:
    // Whether a first launch opens the cards by itself: off for batch runs and most tests, which
    // play as a returning player.
    static bool openOnFirstLaunch;
    // Set by the start-up scene as it leads to the menu: a launch. A run started at the menu
    // itself (a link or a test straight to it) is not one.
    static bool launching;

    engine::GameObject* welcomeWindow = nullptr;
    std::vector<engine::GameObject*> cards;
    engine::Text* textNext = nullptr;
    engine::Text* textPage = nullptr;
    SoundManager* soundManager = nullptr;

    void Start() override;

    // Opens at the first card (the options window's 게임 방법).
    void ClickWelcomeOpen();
    // The next card; on the last one, closes.
    void ClickWelcomeNext();
    void ClickWelcomeSkip();
    // While the cards are open, a Back press closes them as 건너뛰기 does and is used up; true
    // when it did.
    bool AnswerBack();

    int shownCard() const { return card_; }
    static void Register(engine::Registry& registry);

private:
    void Show(int card);
    void Close();
    int card_ = -1;
};
