// How an object, and everything drawn inside it, looks for a moment: a pressed button darkens
// and shrinks a little, a window pops open and fades shut, a question slides in, a new scene fades
// in. Looks change only how the display list draws: layout, presses and game time are untouched,
// and nothing runs between frames, since each look is a function of the time it is drawn at.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/display_list.h"
#include "engine/core/game_object.h"

namespace engine {

class Looks {
public:
    static constexpr double kPressSeconds = 0.1;  // the shortest pressed look, a tap or a key
    static constexpr double kPopSeconds = 0.18;   // a fade takes as long
    static constexpr double kCloseSeconds = 0.15;
    static constexpr double kSlideSeconds = 0.2;
    static constexpr double kSceneSeconds = 0.2;
    static constexpr float kPressedScale = 0.95f;
    static constexpr float kPressedShade = 0.82f;  // colours times this while pressed
    static constexpr float kSlideUnits = 60;       // how far a question slides in from

    // A press began on a pressable element; it looks pressed until the press ends, and at least
    // kPressSeconds in all.
    void PressDown(const GameObject* element, double now);
    void PressUp(double now);
    // A press that has no duration of its own (a key): pressed for kPressSeconds.
    void Tap(const GameObject* element, double now);
    // Starts an entrance on an object already shown.
    void Enter(const GameObject* object, Transition transition, double now);
    // An object that takes `transition` each time it appears and, for a pop or a fade, fades out
    // when it goes.
    void Watch(const GameObject* object, Transition transition);
    void SceneStarted(double now) { sceneAt_ = now; }
    // The object is going away; nothing of it is drawn any more.
    void Forget(const GameObject* object);
    void ForgetAll();

    // Called once a frame, before it is drawn, with the last frame's list (null when it is not
    // what was last shown): a watched window that opened takes its entrance, one that closed keeps
    // its last picture for a moment, fading out.
    void Notice(const DisplayList* last, const Screen& screen, double now);
    // Draws every running look into the frame's list, laid out on `screen`.
    void Apply(DisplayList& list, const Screen& screen, double now);
    // Whether any look still changes what is drawn at `now`.
    bool Busy(double now) const;

private:
    struct Effect {
        Transition transition = Transition::None;
        double startedAt = 0;
        bool pressed = false;
        double pressedUntil = 0;  // the press look's end; for a held press, after its release
        bool held = false;
    };
    struct Watched {
        Transition transition = Transition::None;
        bool seen = false;  // drawn once: appearing at a scene's start takes no entrance
        bool shown = false;
    };
    struct Ghost {
        std::vector<DrawCommand> commands;
        Rect rect;
        bool shrinks = false;
        double startedAt = 0;
    };

    std::unordered_map<const GameObject*, Effect> effects_;
    std::unordered_map<const GameObject*, Watched> watched_;
    std::vector<Ghost> ghosts_;
    const GameObject* held_ = nullptr;
    double sceneAt_ = -1;
};

}  // namespace engine
