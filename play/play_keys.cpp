/*
 * Turns key presses and typed text into presses on the quiz buttons. Update runs each frame, finds
 * which question kind is active and maps the input to one of its buttons; PressIfReachable then
 * hit-tests that button before pressing it. No state is kept between frames: slots and tiles are
 * recognised by the labels they show at the time.
 */
#include "play/play_keys.h"

#include "engine/core/engine.h"
#include "engine/core/utf8.h"
#include "engine/scene/registry.h"
#include "engine/ui/widgets.h"
#include "play/game_window_controller.h"

using engine::Key;

void PlayKeys::PressIfReachable(engine::GameObject* button) {
    engine::Engine& e = engine::Engine::Current();
    if (!button || !button->activeInHierarchy() || e.ModalOverlay()) return;
    const engine::Rect r = button->CanvasRect(e.screen());
    // Only the button's centre is tested. The hit may be a child such as the label, so the walk
    // goes up through the parents until it meets the button itself or a different one.
    for (engine::GameObject* o = e.HitTest(r.CenterX(), r.CenterY()); o; o = o->parent()) {
        if (o == button) return e.Press(button);
        if (o->GetComponent<engine::Button>()) return;  // another button lies over it
    }
}

void PlayKeys::Update() {
    GameWindowController* play = GameWindowController::instance;
    if (!play) return;
    const engine::Input& input = engine::Engine::Current().input();
    // A button without a "Text" child or text component reads as empty, the same as an unfilled
    // slot.
    auto label = [](engine::GameObject* button) {
        engine::GameObject* text = button->FindDescendant("Text");
        auto* t = text ? text->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string();
    };

    if (play->GameType1->activeInHierarchy()) {
        const Key digits[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4};
        for (size_t i = 0; i < 4 && i < play->buttonQuests1.size(); ++i)
            if (input.Pressed(digits[i])) PressIfReachable(play->buttonQuests1[i]);
    }
    if (play->GameType2->activeInHierarchy() && play->buttonQuests2.size() == 2) {
        if (input.Pressed(Key::O)) PressIfReachable(play->buttonQuests2[0]);
        if (input.Pressed(Key::X)) PressIfReachable(play->buttonQuests2[1]);
    }
    // Backspace and typed syllables apply to the word puzzle only.
    if (!play->GameType0->activeInHierarchy()) return;
    if (input.Pressed(Key::Backspace)) {
        const size_t length = engine::SplitUtf8(play->NowQuestData.Answer).size();
        // Runs from the last slot down; testing before the decrement keeps the unsigned index from
        // wrapping. With three syllables and slots 0 and 1 filled, it skips 2, presses 1 and
        // stops.
        for (size_t i = std::min(length, play->buttonAnswers0.size()); i-- > 0;)
            if (!label(play->buttonAnswers0[i]).empty()) {
                PressIfReachable(play->buttonAnswers0[i]);
                break;
            }
    }
    for (const std::string& syllable : engine::SplitUtf8(input.Typed())) {
        for (engine::GameObject* tile : play->buttonQuests0)
            if (label(tile) == syllable) {
                PressIfReachable(tile);
                // One tile per typed syllable, so a syllable shown on two tiles uses just the
                // first match.
                break;
            }
    }
}

void PlayKeys::Register(engine::Registry& registry) { registry.Register<PlayKeys>("PlayKeys"); }
