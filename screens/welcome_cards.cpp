/*
 * Steps through a list of cards inside one window, with card_ holding the index shown, or -1 when
 * closed. Start and ClickWelcomeOpen enter at card 0 through Show, and the last card, the skip
 * button and a Back press all leave through Close, which records the cards as seen.
 */
#include "screens/welcome_cards.h"

#include <string>

#include "data/player_settings.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"
#include "engine/ui/widgets.h"
#include "sound/sound_manager.h"

bool WelcomeCards::openOnFirstLaunch = true;
bool WelcomeCards::launching = false;

void WelcomeCards::Start() {
    const bool launch = launching;
    // Cleared whether or not the cards open, so a later return to the menu is not taken for
    // another launch.
    launching = false;
    if (openOnFirstLaunch && launch && !player_settings::WelcomeSeen()) Show(0);
}

void WelcomeCards::Show(int card) {
    card_ = card;
    for (size_t i = 0; i < cards.size(); ++i) cards[i]->SetActive(static_cast<int>(i) == card);
    // With three cards, index 2 is the last, as 2 + 1 >= 3; the button then offers to start and
    // the page reads "3 / 3".
    const bool last = card + 1 >= static_cast<int>(cards.size());
    if (textNext) textNext->text = last ? "시작하기" : "다음";
    if (textPage) textPage->text = std::to_string(card + 1) + " / " + std::to_string(cards.size());
    welcomeWindow->SetActive(true);
}

void WelcomeCards::Close() {
    card_ = -1;
    welcomeWindow->SetActive(false);
    player_settings::MarkWelcomeSeen();
}

void WelcomeCards::ClickWelcomeOpen() {
    soundManager->PlayEffect(E_EFFECT::button);
    Show(0);
}

void WelcomeCards::ClickWelcomeNext() {
    soundManager->PlayEffect(E_EFFECT::button);
    if (card_ + 1 < static_cast<int>(cards.size()))
        Show(card_ + 1);
    else
        Close();
}

void WelcomeCards::ClickWelcomeSkip() {
    soundManager->PlayEffect(E_EFFECT::button);
    Close();
}

bool WelcomeCards::AnswerBack() {
    engine::Engine& e = engine::Engine::Current();
    if (!welcomeWindow || !welcomeWindow->activeSelf() || !e.BackHeld()) return false;
    Close();
    // Using up the press keeps the same Back from also being answered by the menu.
    e.TakeBack();
    return true;
}

void WelcomeCards::Register(engine::Registry& registry) {
    registry.Register<WelcomeCards>("WelcomeCards")
        .Field("welcomeWindow", &WelcomeCards::welcomeWindow)
        .Field("cards", &WelcomeCards::cards)
        .Field("textNext", &WelcomeCards::textNext)
        .Field("textPage", &WelcomeCards::textPage)
        .Field("soundManager", &WelcomeCards::soundManager)
        .Handler("ClickWelcomeOpen", &WelcomeCards::ClickWelcomeOpen)
        .Handler("ClickWelcomeNext", &WelcomeCards::ClickWelcomeNext)
        .Handler("ClickWelcomeSkip", &WelcomeCards::ClickWelcomeSkip);
}
