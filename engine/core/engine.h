// The engine: scene tree, frame loop, routines, tweens, input, the main-thread queue and the
// services a game reaches through Engine::Current().
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/backend.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/key_focus.h"
#include "engine/core/looks.h"
#include "engine/core/overlay.h"
#include "engine/core/scene_view.h"
#include "engine/services/locale.h"
#include "engine/services/log.h"
#include "engine/services/prefs.h"
#include "engine/services/random.h"
#include "engine/services/resources.h"
#include "engine/services/save_storage.h"

namespace engine {

enum class Ease { Linear, CubicIn };

class Animator;
class Engine;

// The layer that knows the widgets: it draws the scene tree, answers presses and moves the key
// focus. The engine is handed it (engine/ui's WidgetLayer()) and builds none of its own.
struct UiLayer {
    std::function<std::unique_ptr<SceneView>()> view;
    std::function<std::unique_ptr<KeyFocus>(Engine&)> focus;
};

struct EngineConfig {
    UiLayer ui;
    std::vector<std::filesystem::path> resourceRoots;
    std::filesystem::path dataFolder;
    uint64_t seed = 1;
    std::string locale;  // empty: from the environment
    bool echoLog = true;
};

// Builds the root objects of a named scene; throws std::runtime_error with a message naming the
// file and object path when the scene cannot be built.
using SceneFactory = std::function<std::vector<std::unique_ptr<GameObject>>(const std::string&)>;

class Engine {
public:
    static constexpr double kMaxFrameTime = 1.0 / 30.0;

    Engine(Backend& backend, const EngineConfig& config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    void SetSceneFactory(SceneFactory factory) { sceneFactory_ = std::move(factory); }

    // --- scenes -----------------------------------------------------------------------------
    // Carried out at the start of the next frame; the last request wins, a quit overrides it.
    void LoadScene(const std::string& name) { pendingLoad_ = name; }
    void Quit() { quitRequested_ = true; }
    const std::string& sceneName() const { return sceneName_; }
    bool running() const { return running_; }
    // Ends the run with a fatal error: one log line, then the quit sequence at once.
    void Fail(const std::string& message) {
        if (fatalError_.empty()) fatalError_ = message;
        log_.Write("error: " + message);
        quitRequested_ = true;
    }
    // Set when a scene could not be loaded or a resource the game needs is missing.
    const std::string& fatalError() const { return fatalError_; }

    // Adds a root object built by code; its behaviours are awoken at once.
    GameObject* Instantiate(std::unique_ptr<GameObject> root);
    // Marks the object and its descendants dead; memory is freed after the current phase.
    void Destroy(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);
    // "Canvas/GameWindow/Title": a live root, then children by name.
    GameObject* FindByPath(const std::string& path) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // --- frame loop --------------------------------------------------------------------------
    void RunFrame();
    long frameCount() const { return frame_; }
    float deltaTime() const { return deltaTime_; }
    double time() const { return time_; }
    // Seconds since the first frame as the backend's clock counts them, slow frames not capped:
    // for what must last a span of the player's time however slowly frames come.
    double clockTime() const { return clockTime_; }
    Input& input() { return input_; }
    // The Back key as the scene sees it: held, and not taken by an overlay.
    bool BackHeld() const { return backForScene_; }
    // The scene has answered this Back press: for the rest of it, until the key is let go, no one
    // sees it held (one press, one answer, however many frames it lasts).
    void TakeBack() {
        backSwallowed_ = true;
        backForScene_ = false;
    }
    // What the last frame drew. A backend that does not paint gets it built on demand, from the
    // scene as the last frame left it.
    const DisplayList& displayList() {
        if (listStale_) BuildDisplayList();
        return displayList_;
    }
    // Scene texts are drawn this much larger (a player's larger-text setting); each text's best
    // fit still keeps it inside its rectangle, down to the floor it had at its own size.
    void SetTextScale(float scale) { textScale_ = scale > 0 ? scale : 1.0f; }
    float textScale() const { return textScale_; }
    // The screen the last frame was laid out on; presses are read on it.
    const Screen& screen() const { return screen_; }
    // The topmost element under a canvas point that takes presses, or null.
    GameObject* HitTest(float x, float y) const;
    // Presses `element` as a tap released on it does (the keyboard's Enter, a shortcut key).
    void Press(GameObject* element);
    // The element the keyboard's focus ring is on, or null.
    const GameObject* focusedElement() const { return focus_->Focused(); }
    // Puts the keyboard's focus on `element` without showing the ring (a screen reader is there).
    void FocusElement(const GameObject* element) { focus_->FocusOn(element); }
    // Presses the shown modal overlay at a canvas point.
    void PressOverlay(float x, float y);

    // Draws `object` coming on screen (a question sliding in); see engine/core/looks.h.
    void Enter(const GameObject* object, Transition transition) {
        looks_.Enter(object, transition, time_);
    }
    // Whether a press, an entrance or a scene change is still being drawn.
    bool LooksBusy() const { return looks_.Busy(time_); }

    // --- tweens ------------------------------------------------------------------------------
    // Moves the object's local position to `target` over `duration` seconds, then calls `done`.
    void MoveLocal(GameObject* object, Vec3 target, float duration, Ease ease,
                   std::function<void()> done);

    // --- threads and errors ------------------------------------------------------------------
    // Safe from any thread; run on the main thread at the start of the next frame.
    void Post(std::function<void()> closure);
    // Called when the run quits, before objects are destroyed (stops worker threads).
    void AddShutdownHook(std::function<void()> hook) { shutdownHooks_.push_back(std::move(hook)); }
    // Runs `f`, logging an escaping exception as one line naming the object and callback.
    void Guard(const GameObject* object, const std::string& callback,
               const std::function<void()>& f);

    // --- notices -----------------------------------------------------------------------------
    // A short line low on the canvas for two seconds, above everything the scene draws. It takes
    // no presses and goes with the scene it was shown on.
    void ShowNotice(const std::string& text);
    // A notice of a few lines high on the canvas that outlives scene changes: it stays until the
    // player's first press (which still goes through to the scene) or for kLastingSeconds.
    static constexpr double kLastingSeconds = 8.0;
    void ShowLastingNotice(const std::string& text);
    // The notice on screen, or empty.
    const std::string& notice() const { return notice_; }
    // Counts scene loads, so an answer that arrives late can tell whether its scene is still up.
    long sceneLoads() const { return sceneLoads_; }

    // --- overlays ----------------------------------------------------------------------------
    void AddOverlay(Overlay* overlay) { overlays_.push_back(overlay); }
    void RemoveOverlay(Overlay* overlay);
    // The shown overlay that takes all input (a full-screen advertisement), or null.
    const Overlay* ModalOverlay() const;

    // --- services ----------------------------------------------------------------------------
    Backend& backend() { return backend_; }
    Platform& platform() { return backend_.platform(); }
    AudioDevice& audio() { return backend_.audio(); }
    Resources& resources() { return resources_; }
    SaveStorage& storage() { return *storage_; }
    Prefs& prefs() { return *prefs_; }
    Locale& locale() { return *locale_; }
    Random& random() { return random_; }
    Log& log() { return log_; }

private:
    struct Tween {
        GameObject* object;
        Vec3 from, to;
        float duration;
        double elapsed;
        Ease ease;
        std::function<void()> done;
        long startFrame;
    };

    // Guard for a behaviour's own callback: the name ("Probe.Update") is only put together when
    // something escapes, since this runs for every behaviour in every frame.
    template <class F>
    void GuardCall(Behaviour* b, const char* callback, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            LogEscaped(b->gameObject(), b->className() + callback, e.what());
        } catch (...) {
            LogEscaped(b->gameObject(), b->className() + callback, "unknown exception");
        }
    }
    void LogEscaped(const GameObject* object, const std::string& callback, const char* what);
    void CarryOutLoadOrQuit();
    void DrainQueue();
    void StartPending();
    void HandleInput();
    void UpdateBehaviours();
    void AdvanceRoutinesTweensAnimators();
    void RunGUI();
    void BuildDisplayList();
    void ExpireNotice();

    void Register(GameObject* object);
    void AwakeNew(size_t firstIndex);
    void MarkDead(GameObject* object);
    void Sweep();
    void Release(GameObject* pressed, GameObject* released);

    Backend& backend_;
    Screen screen_;
    std::unique_ptr<SceneView> view_;
    std::unique_ptr<KeyFocus> focus_;
    bool sweptSinceList_ = false;  // objects were freed after the display list was built
    Resources resources_;
    std::unique_ptr<SaveStorage> storage_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Locale> locale_;
    Random random_;
    Log log_;

    SceneFactory sceneFactory_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Animator*> animators_;  // each counts game time while its object is shown
    std::vector<Tween> tweens_;
    std::vector<Overlay*> overlays_;
    std::vector<std::function<void()>> shutdownHooks_;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;

    std::string pendingLoad_;
    std::string sceneName_;
    std::string fatalError_;
    bool quitRequested_ = false;
    bool running_ = true;
    bool needsSweep_ = false;

    Input input_;
    bool backForScene_ = false;
    bool backSwallowed_ = false;
    // The press that was held when the scene changed: ignored until it is released.
    bool backFromLastScene_ = false;
    GameObject* pressed_ = nullptr;
    Overlay* pressedOverlay_ = nullptr;

    std::string notice_;
    double noticeUntil_ = 0;
    bool noticeLasts_ = false;
    long sceneLoads_ = 0;

    long frame_ = 0;
    float deltaTime_ = 0;
    double time_ = 0;
    double clockTime_ = 0;
    DisplayList displayList_;
    bool listStale_ = false;  // the last frame ran without building its display list
    Looks looks_;
    float textScale_ = 1.0f;
};

}  // namespace engine
