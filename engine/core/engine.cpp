/*
 * Runs the game one frame at a time: RunFrame advances the clock, polls events, carries out a
 * pending load or quit, then goes through queued closures, Start, input, Update, routines, tweens
 * and GUI before the picture is built. The trees under roots_ own the objects, while the lists of
 * behaviours, animators and tweens only point into them. Destroying therefore just marks an object
 * dead, and Sweep, called between the phases, clears those lists before it frees memory. Guard
 * logs what a callback throws, so one failure does not end the frame. Hit testing and drawing are
 * left to the UI layer, time and events to the backend.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/components.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
constexpr double kNoticeSeconds = 2.0;
// Part of the two seconds, not added to them: a short notice stands at full strength for 1.7 s and
// fades over the last 0.3 s.
constexpr double kNoticeFadeSeconds = 0.3;
// Both keep to the top of the screen. A short notice stands in the top bar's middle, between the
// corner buttons, so it never covers the button whose press it answers, and above a title that
// starts below the top bar (the menu's).
constexpr Rect kNoticeRect{150, 14, 420, 62};
constexpr Rect kLastingNoticeRect{60, 190, 600, 140};  // centred, below the title
}  // namespace

// Gives 0 when there is no engine, where the two functions below throw through Current().
long CurrentFrameNumber() { return g_current ? g_current->frameCount() : 0; }

void DontDestroyOnLoad(GameObject* object) { Engine::Current().DontDestroyOnLoad(object); }
void Destroy(GameObject* object) { Engine::Current().Destroy(object); }

Behaviour::~Behaviour() = default;

void Behaviour::StartCoroutine(Routine routine) {
    // A routine that has already finished is not stored. Its exception goes to the caller, so it
    // surfaces in the callback that started the routine.
    if (routine.Done()) {
        routine.RethrowIfFailed();
        return;
    }
    // Held by pointer so that its address stays the same when a running routine starts another and
    // this vector grows.
    routines_.push_back(std::make_unique<Routine>(std::move(routine)));
}

// The focus factory receives *this before the constructor body has run: storage_, prefs_ and the
// resource roots are not set up yet, so it may keep the reference but should not use them.
Engine::Engine(Backend& backend, const EngineConfig& config)
    : backend_(backend),
      view_(config.ui.view ? config.ui.view() : nullptr),
      focus_(config.ui.focus ? config.ui.focus(*this) : nullptr),
      random_(config.seed) {
    // Without the layer nothing could be drawn or pressed: a construction fault, said at once.
    if (!view_ || !focus_)
        throw std::invalid_argument("an engine needs its UI layer (EngineConfig::ui)");
    for (auto& root : config.resourceRoots) resources_.AddRoot(root);
    storage_ = std::make_unique<SaveStorage>(config.dataFolder);
    prefs_ = std::make_unique<Prefs>(*storage_);
    locale_ = MakeSystemLocale(config.locale);
    log_.SetEcho(config.echoLog);
    // Set only after the checks above, so a failed construction leaves the current engine as it
    // was. The engine constructed last becomes the current one.
    g_current = this;
    backend_.Attach({&resources_, &log_, this});
}

Engine::~Engine() {
    // The hooks run while the objects still exist. After a quit carried out in a frame the list is
    // already empty, so no hook runs twice.
    for (auto& hook : shutdownHooks_) hook();
    shutdownHooks_.clear();
    for (auto& root : roots_) MarkDead(root.get());
    Sweep();
    // Cleared after Sweep, so OnDestroy can still reach Engine::Current(). If another engine has
    // become current since, it stays so.
    if (g_current == this) g_current = nullptr;
    backend_.Attach({});
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

// --- errors and the queue ---------------------------------------------------------------------

void Engine::Guard(const GameObject* object, const std::string& callback,
                   const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogEscaped(object, callback, e.what());
    } catch (...) {
        LogEscaped(object, callback, "unknown exception");
    }
}

void Engine::LogEscaped(const GameObject* object, const std::string& callback, const char* what) {
    // A failing closure from the queue, which has no object, reads "error: (engine) queued
    // closure: " followed by the message.
    log_.Write("error: " + (object ? object->Path() : std::string("(engine)")) + " " + callback +
               ": " + what);
}

void Engine::Post(std::function<void()> closure) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(closure));
}

void Engine::DrainQueue() {
    // The queue is swapped out under the lock and run without it, so a closure may call Post
    // itself. What it posts lands in the emptied queue and runs in the next frame.
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(queueMutex_);
        work.swap(queue_);
    }
    for (auto& f : work) Guard(nullptr, "queued closure", f);
}

void Engine::RemoveOverlay(Overlay* overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
    // Otherwise the pointer-up of a press begun on this overlay would still be sent to it.
    if (pressedOverlay_ == overlay) pressedOverlay_ = nullptr;
}

// --- objects ----------------------------------------------------------------------------------

void Engine::Register(GameObject* object) {
    if (object->transition() != Transition::None) looks_.Watch(object, object->transition());
    // Parents are registered before their children. This order of behaviours_ is the order in
    // which Awake, Start, Update and OnDestroy are called.
    object->ForEachComponent<Behaviour>([this](Behaviour* b) { behaviours_.push_back(b); });
    object->ForEachComponent<Animator>([this](Animator* a) { animators_.push_back(a); });
    for (auto& child : object->children()) Register(child.get());
}

void Engine::AwakeNew(size_t firstIndex) {
    // Uses an index and reads the size each time, because an Awake may instantiate objects and so
    // grow behaviours_. The flag is set before the call, so a nested AwakeNew and this loop never
    // wake the same behaviour twice. Those not runnable yet are left for StartPending.
    for (size_t i = firstIndex; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->awoken_ || !b->Runnable()) continue;
        b->awoken_ = true;
        GuardCall(b, ".Awake", [b] { b->Awake(); });
    }
}

// On return, Awake has run on the runnable behaviours but Start has not. StartPending calls it, in
// this frame if that phase is still ahead or under way, otherwise in the next.
GameObject* Engine::Instantiate(std::unique_ptr<GameObject> root) {
    GameObject* raw = root.get();
    roots_.push_back(std::move(root));
    size_t first = behaviours_.size();
    Register(raw);
    AwakeNew(first);
    return raw;
}

// Marks the whole subtree but frees nothing, so a callback that destroys its own object can
// finish. Null or an object already dead is ignored, which also ends the recursion at subtrees
// marked earlier.
void Engine::MarkDead(GameObject* object) {
    if (!object || object->dead_) return;
    object->dead_ = true;
    needsSweep_ = true;
    object->ForEachComponent<Behaviour>([](Behaviour* b) { b->OnMarkedDead(); });
    for (auto& child : object->children()) MarkDead(child.get());
    // The release that follows must not reach a destroyed element.
    if (pressed_ == object) pressed_ = nullptr;
    looks_.Forget(object);
}

void Engine::Destroy(GameObject* object) { MarkDead(object); }

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->parent()) object = object->parent();
    // Set on the root, since a scene load asks only the roots whether they survive; the whole tree
    // is kept, not just the object passed in.
    object->survivesLoad_ = true;
}

void Engine::Sweep() {
    if (!needsSweep_) return;
    needsSweep_ = false;
    // Commands in the last display list may now name freed objects; the flag lasts until the list
    // is rebuilt.
    sweptSinceList_ = true;
    // OnDestroy for every dead behaviour, in creation order.
    for (Behaviour* b : std::vector<Behaviour*>(behaviours_)) {
        if (b->gameObject()->dead()) GuardCall(b, ".OnDestroy", [b] { b->OnDestroy(); });
    }
    // The three lists are filtered before anything is freed, because the tests read the dead flag
    // from the owning object.
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                     [](Behaviour* b) { return b->gameObject()->dead(); }),
                      behaviours_.end());
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const Tween& t) { return t.object->dead(); }),
                  tweens_.end());
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                    [](const Animator* a) { return a->gameObject()->dead(); }),
                     animators_.end());
    // Free dead subtrees: dead roots, and dead children of live objects.
    std::function<void(GameObject*)> prune = [&](GameObject* o) {
        auto& kids = o->children_;
        kids.erase(std::remove_if(kids.begin(), kids.end(), [](auto& k) { return k->dead(); }),
                   kids.end());
        for (auto& k : kids) prune(k.get());
    };
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [](auto& r) { return r->dead(); }),
                 roots_.end());
    for (auto& r : roots_) prune(r.get());
}

// Takes the first live match at each level and never backtracks: with two roots "A" of which only
// the second has a child "B", "A/B" gives null. Inactive objects are found too.
GameObject* Engine::FindByPath(const std::string& path) const {
    size_t start = 0;
    GameObject* current = nullptr;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        GameObject* next = nullptr;
        if (!current) {
            for (auto& r : roots_)
                if (!r->dead() && r->name() == part) {
                    next = r.get();
                    break;
                }
        } else {
            for (auto& c : current->children())
                if (!c->dead() && c->name() == part) {
                    next = c.get();
                    break;
                }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return current;
}

// --- tweens -----------------------------------------------------------------------------------

void Engine::MoveLocal(GameObject* object, Vec3 target, float duration, Ease ease,
                       std::function<void()> done) {
    if (!object || object->dead()) return;
    // A new move of the same object replaces one still running.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [object](const Tween& t) { return t.object == object; }),
                  tweens_.end());
    // The completion of a replaced move is dropped without being called. Recording frame_ makes
    // the first step come in the next frame.
    tweens_.push_back(
        Tween{object, object->localPosition(), target, duration, 0, ease, std::move(done), frame_});
}

// --- the frame --------------------------------------------------------------------------------

void Engine::RunFrame() {
    if (!running_) return;
    // Called at the start of the next frame rather than after Present, so the caller of RunFrame
    // gets control in between, with the picture presented but its frame not yet ended.
    if (frame_ > 0 && !quitRequested_) backend_.EndFrame();
    // Key presses walk what the last frame showed.
    if (listStale_ && input_.PressesPending()) BuildDisplayList();
    ++frame_;
    // A negative delta counts as zero. After a long stall game time advances by kMaxFrameTime at
    // most, while clockTime_ takes the full amount.
    const double elapsed = std::max(backend_.FrameDelta(), 0.0);
    const double dt = std::min(elapsed, kMaxFrameTime);
    deltaTime_ = static_cast<float>(dt);
    time_ += dt;
    clockTime_ += elapsed;

    if (!backend_.PollEvents(input_)) quitRequested_ = true;

    CarryOutLoadOrQuit();
    // A fatal error noted during the load gets a second pass, so a quit requested along with it is
    // carried out before any Start runs.
    if (running_ && !fatalError_.empty()) CarryOutLoadOrQuit();
    if (!running_) return;
    DrainQueue();
    Sweep();
    // Comes before input and Update, so both meet behaviours that have already started.
    StartPending();
    Sweep();
    HandleInput();
    Sweep();
    UpdateBehaviours();
    Sweep();
    AdvanceRoutinesTweensAnimators();
    Sweep();
    RunGUI();
    Sweep();
    // Windows that opened or closed this frame; a closing one's last picture is in the last list,
    // unless that list is out of date or its objects may have been freed since.
    looks_.Notice(listStale_ || sweptSinceList_ ? nullptr : &displayList_, screen_, time_);
    if (backend_.Paints()) {
        BuildDisplayList();
        backend_.Present(displayList_);
    } else {
        // Without painting, the screen and the places of the overlays are still kept current,
        // because hit testing depends on them. The list is only marked stale, and is built when
        // something such as a key press needs it.
        screen_ = backend_.CurrentScreen();
        for (Overlay* ov : overlays_)
            if (ov->Visible()) ov->Place(screen_);
        ExpireNotice();
        listStale_ = true;
    }
}

void Engine::CarryOutLoadOrQuit() {
    // Checked first, so a quit wins over a load requested in the same frame.
    if (quitRequested_) {
        for (Behaviour* b : std::vector<Behaviour*>(behaviours_)) {
            if (b->gameObject()->dead()) continue;
            GuardCall(b, ".OnApplicationQuit", [b] { b->OnApplicationQuit(); });
        }
        for (auto& hook : shutdownHooks_) hook();
        shutdownHooks_.clear();
        for (auto& root : roots_) MarkDead(root.get());
        Sweep();
        running_ = false;
        return;
    }
    if (pendingLoad_.empty()) return;
    // Taken out before any callback runs, so a load requested by an OnDestroy or Awake below is
    // kept for a later pass.
    std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();

    for (auto& root : roots_)
        if (!root->survivesLoad()) MarkDead(root.get());
    // The old scene gets its OnDestroy calls and is freed before the new one is created.
    Sweep();
    // One press acts once: a Back press that is still held when the new scene starts belongs to
    // the scene it left (a human press lasts several frames).
    if (backForScene_ || input_.Down(Key::Escape)) backFromLastScene_ = true;

    std::vector<std::unique_ptr<GameObject>> created;
    try {
        if (!sceneFactory_) throw std::runtime_error("no scene loader is set");
        created = sceneFactory_(name);
    } catch (const std::exception& e) {
        Fail(e.what());
        // pendingLoad_ is already empty, so this call can carry out a quit but does not retry the
        // load. The old scene is gone by now.
        CarryOutLoadOrQuit();
        return;
    }
    sceneName_ = name;
    ++sceneLoads_;
    looks_.SceneStarted(time_);
    if (!noticeLasts_) notice_.clear();  // a notice belongs to the scene it was shown on
    // All roots are registered before the first Awake, so an Awake can find objects of any other
    // root in the scene. Starting at this index leaves out the behaviours that survived the load.
    size_t first = behaviours_.size();
    for (auto& root : created) {
        GameObject* raw = root.get();
        roots_.push_back(std::move(root));
        Register(raw);
    }
    AwakeNew(first);
    Sweep();
}

void Engine::StartPending() {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->Runnable()) continue;
        if (!b->awoken_) {
            b->awoken_ = true;
            GuardCall(b, ".Awake", [b] { b->Awake(); });
            // Awake may have disabled or destroyed the behaviour, so Start needs a fresh check.
            if (!b->Runnable()) continue;
        }
        if (b->started_) continue;
        b->started_ = true;
        GuardCall(b, ".Start", [b] { b->Start(); });
    }
}

void Engine::UpdateBehaviours() {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        // A behaviour created by an Update in this loop is reached but not started yet, so its
        // first Update comes in the next frame.
        if (!b->started_ || !b->Runnable()) continue;
        GuardCall(b, ".Update", [b] { b->Update(); });
    }
}

void Engine::RunGUI() {
    // Runs after routines and tweens, so OnGUI sees the positions this frame will show.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->started_ || !b->Runnable()) continue;
        GuardCall(b, ".OnGUI", [b] { b->OnGUI(); });
    }
}

void Engine::AdvanceRoutinesTweensAnimators() {
    // Routines whose wait has ended; a wait registered in this frame ends in a later one.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->gameObject()->dead()) continue;
        // Fixed before the loop: routines started by a resumed one are added behind this count and
        // wait for the next frame.
        const size_t count = b->routines_.size();
        for (size_t r = 0; r < count && r < b->routines_.size(); ++r) {
            Routine* routine = b->routines_[r].get();
            if (routine->Done()) continue;
            RoutineWait& w = routine->Promise().wait;
            if (w.registeredFrame >= frame_) continue;
            bool resume = false;
            if (w.kind == RoutineWait::Kind::Frame) {
                resume = true;
            } else if (w.kind == RoutineWait::Kind::Seconds) {
                w.elapsed += deltaTime_;
                // The margin absorbs rounding in the summed frame times: at 0.4999995 s a wait of
                // 0.5 s is over.
                resume = w.elapsed + 1e-6 >= w.seconds;
            }
            if (!resume) continue;
            // Cleared before resuming, so the finished wait cannot fire again; the routine
            // registers its next one while it runs.
            w.kind = RoutineWait::Kind::None;
            GuardCall(b, " routine", [routine] {
                routine->Resume();
                routine->RethrowIfFailed();
            });
            // Its remaining routines are not resumed; Sweep drops the behaviour after this phase.
            if (b->gameObject()->dead()) break;
        }
        auto& rs = b->routines_;
        rs.erase(std::remove_if(rs.begin(), rs.end(), [](auto& r) { return r->Done(); }), rs.end());
    }

    // Tweens: a completion may start another tween, so walk a snapshot.
    std::vector<Tween> running;
    running.swap(tweens_);
    // Called only after every tween has moved, so a completion sees the positions of the whole
    // frame and may change tweens_ through MoveLocal.
    std::vector<std::function<void()>> completions;
    std::vector<const GameObject*> completed;
    for (auto& t : running) {
        if (t.object->dead()) continue;
        if (t.startFrame >= frame_) {
            tweens_.push_back(std::move(t));
            continue;
        }
        t.elapsed += deltaTime_;
        // A duration of zero or less jumps to the end without dividing by it. Halfway through, f
        // is 0.5 and CubicIn gives 0.125, so a move from 0 to 100 stands at 12.5.
        float f = t.duration <= 0 || t.elapsed + 1e-6 >= t.duration
                      ? 1.0f
                      : static_cast<float>(t.elapsed / t.duration);
        float e = t.ease == Ease::CubicIn ? f * f * f : f;
        t.object->SetLocalPosition({t.from.x + (t.to.x - t.from.x) * e,
                                    t.from.y + (t.to.y - t.from.y) * e,
                                    t.from.z + (t.to.z - t.from.z) * e});
        if (f >= 1.0f) {
            completions.push_back(std::move(t.done));
            completed.push_back(t.object);
        } else {
            tweens_.push_back(std::move(t));
        }
    }
    for (size_t i = 0; i < completions.size(); ++i)
        if (completions[i]) Guard(completed[i], "tween completion", completions[i]);

    // Animators and overlays count game time; an animator under an inactive object holds.
    for (Animator* a : animators_)
        if (!a->gameObject()->dead() && a->gameObject()->activeInHierarchy())
            a->Advance(deltaTime_);
    for (Overlay* ov : std::vector<Overlay*>(overlays_)) ov->Advance(deltaTime_);
}

// --- input ------------------------------------------------------------------------------------

static Overlay* TopModal(const std::vector<Overlay*>& overlays) {
    // Overlays are drawn in list order, so the search from the back finds the topmost one.
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
        if ((*it)->Visible() && (*it)->Modal()) return *it;
    return nullptr;
}

const Overlay* Engine::ModalOverlay() const { return TopModal(overlays_); }

GameObject* Engine::HitTest(float x, float y) const {
    return view_->HitTest(roots_, screen_, x, y);
}

void Engine::Press(GameObject* element) {
    if (!element || element->dead()) return;
    // The view only names the handler here; the Release below calls it. The look is started first
    // because the handler may destroy the object.
    if (PressHandler h = view_->Release(element); h.call) looks_.Tap(h.object, time_);
    Release(element, element);
}

void Engine::PressOverlay(float x, float y) {
    if (Overlay* modal = TopModal(overlays_))
        Guard(nullptr, "overlay press", [&] { modal->Press(x, y); });
}

void Engine::HandleInput() {
    input_.BeginFrame();
    bool held = input_.Held(Key::Escape);
    if (backFromLastScene_) {
        // A Back press carried over from the last scene is ignored until the key is up.
        if (!input_.Down(Key::Escape)) backFromLastScene_ = false;
        held = false;
    }
    if (!held) backSwallowed_ = false;
    Overlay* modal = TopModal(overlays_);
    // A modal gets Back once per hold. If that closes it while the key is still down,
    // backSwallowed_ keeps the same hold from reaching the scene; only a new press does.
    if (modal && held && !backSwallowed_) {
        backSwallowed_ = true;
        Guard(nullptr, "overlay Back", [modal] { modal->Back(); });
    }
    backForScene_ = held && !backSwallowed_ && !modal;

    if (!input_.Presses().empty()) {
        // The focus walks what the player saw; if objects went since it was drawn, it is drawn
        // again first, so no element it names is gone.
        if (sweptSinceList_) BuildDisplayList();
        focus_->HandleKeys(input_);
    }

    for (const Input::Pointer& p : input_.TakePointers()) {
        // Looked up again for each pointer event, since handling the one before may have opened or
        // closed a modal.
        modal = TopModal(overlays_);
        if (p.phase == Input::Pointer::Phase::Down) {
            if (noticeLasts_) notice_.clear();
            focus_->PointerUsed();
            pressed_ = nullptr;
            pressedOverlay_ = nullptr;
            // A modal takes every press, wherever it lands, so nothing beneath it is hit.
            if (modal) {
                pressedOverlay_ = modal;
                continue;
            }
            for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it)
                if ((*it)->Visible() && (*it)->Covers(p.x, p.y)) {
                    pressedOverlay_ = *it;
                    break;
                }
            if (!pressedOverlay_) pressed_ = HitTest(p.x, p.y);
            // What the press would call looks pressed; a disabled button does not.
            if (pressed_)
                if (PressHandler h = view_->Release(pressed_); h.call)
                    looks_.PressDown(h.object, time_);
        } else {
            // The overlay that took the down also gets the up, even if the pointer has moved off
            // it. The field is cleared first because Press may remove the overlay.
            if (pressedOverlay_) {
                Overlay* ov = pressedOverlay_;
                pressedOverlay_ = nullptr;
                Guard(nullptr, "overlay press", [&] { ov->Press(p.x, p.y); });
                continue;
            }
            looks_.PressUp(time_);
            // A modal that opened between down and up cancels the press on the element beneath.
            if (modal) continue;
            GameObject* released = HitTest(p.x, p.y);
            Release(pressed_, released);
            pressed_ = nullptr;
        }
    }
}

void Engine::Release(GameObject* pressed, GameObject* released) {
    // Down and up must land on the same element, so sliding off a button before letting go cancels
    // the press.
    if (!pressed || pressed != released || pressed->dead()) return;
    PressHandler handler = view_->Release(pressed);
    if (handler.call) Guard(handler.object, handler.callback, handler.call);
}

// --- drawing ----------------------------------------------------------------------------------

void Engine::ShowNotice(const std::string& text) {
    notice_ = text;
    // Counted in game time, so a long stall uses up at most one capped frame of the notice. A
    // newer notice replaces the one showing.
    noticeUntil_ = time_ + kNoticeSeconds;
    noticeLasts_ = false;
}

void Engine::ShowLastingNotice(const std::string& text) {
    notice_ = text;
    noticeUntil_ = time_ + kLastingSeconds;
    noticeLasts_ = true;
}

void Engine::ExpireNotice() {
    if (!notice_.empty() && noticeUntil_ - time_ <= 0) notice_.clear();
}

// Commands are painted in the order they are added: the scene, then overlays, the focus and last
// the notice, on top of them all. Text scaling comes before the overlays draw, so their text is
// not scaled here.
void Engine::BuildDisplayList() {
    displayList_.Clear();
    screen_ = backend_.CurrentScreen();
    view_->Draw(roots_, screen_, displayList_);
    if (textScale_ != 1.0f)
        for (DrawCommand& c : displayList_.commands)
            if (c.kind == DrawCommand::Kind::Text) {
                // The larger text raises the floor with the size.
                c.minSize = c.FloorSize() * textScale_;
                // Must follow the line above, where FloorSize() still needs the unscaled size. At
                // scale 1.5 a text of 40 without its own floor has a floor of 24, which becomes a
                // minSize of 36 with a size of 60.
                c.size *= textScale_;
            }
    looks_.Apply(displayList_, screen_, time_);
    for (Overlay* ov : overlays_)
        if (ov->Visible()) ov->Draw(displayList_, screen_);
    focus_->Draw(displayList_);
    sweptSinceList_ = false;
    listStale_ = false;
    // Run before the remaining time is read, so a notice that gets past here has time left and its
    // fade is above zero. With 0.15 s left the fade is 0.5 and the pill's alpha 0.43.
    ExpireNotice();
    if (notice_.empty()) return;
    const double left = noticeUntil_ - time_;
    // A dark pill with white bold text, fading out over its last moments.
    const float fade =
        left < kNoticeFadeSeconds ? static_cast<float>(left / kNoticeFadeSeconds) : 1.0f;
    Rect box = noticeLasts_ ? kLastingNoticeRect : kNoticeRect;
    // Moves the notice down past the safe area at the top of the screen.
    box.y += screen_.SafeTop();
    DrawCommand pill;
    pill.kind = DrawCommand::Kind::Fill;
    pill.rect = box;
    pill.color = {0x2b / 255.0f, 0x21 / 255.0f, 0x18 / 255.0f, 0.86f * fade};
    DrawCommand line;
    line.kind = DrawCommand::Kind::Text;
    line.rect = {box.x + 24, box.y + 8, box.w - 48, box.h - 16};
    line.color = {1, 1, 1, fade};
    line.text = notice_;
    line.size = noticeLasts_ ? 30 : 34;
    line.bold = true;
    // The pill goes in first so that the text is painted over it.
    displayList_.commands.push_back(std::move(pill));
    displayList_.commands.push_back(std::move(line));
}

}  // namespace engine
