// The base of every controller: the engine's callbacks, owned routines, and the two singleton
// shapes the game uses (a per-scene instance and a run-long service).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {

class Behaviour : public Component {
public:
    ~Behaviour() override;

    // Called once when the behaviour's object is first active after creation, in scene-file order.
    virtual void Awake() {}
    // Called once before the behaviour's first input and Update.
    virtual void Start() {}
    virtual void Update() {}
    // The immediate-mode GUI pass, after routines, tweens and animators.
    virtual void OnGUI() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // A tap on this behaviour's object; only behaviours that answer true to WantsTaps get it.
    virtual bool WantsTaps() const { return false; }
    virtual void OnTap() {}

    bool enabled = true;
    // Enabled, on a live object that is active in the hierarchy: the engine calls it.
    bool Runnable() const {
        const GameObject* o = gameObject();
        return enabled && o && !o->dead() && o->activeInHierarchy();
    }

    // Owns the routine until it ends or the behaviour is destroyed.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines() { routines_.clear(); }

    const std::string& className() const { return className_; }
    void SetClassName(std::string n) { className_ = std::move(n); }

protected:
    // Called when the object is marked dead, before any later lookup can see it.
    virtual void OnMarkedDead() {}

private:
    friend class Engine;
    std::string className_ = "Behaviour";
    bool awoken_ = false;
    bool started_ = false;
    std::vector<std::unique_ptr<Routine>> routines_;
};

// A controller registered per scene: the first live one registers in `instance`; the pointer is
// cleared when that object is destroyed, so the next scene's controller registers again.
template <class T>
class SceneSingleton : public Behaviour {
public:
    static inline T* instance = nullptr;

protected:
    void RegisterInstance() {
        if (!instance) instance = static_cast<T*>(this);
    }
    void OnMarkedDead() override {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }
};

// A service that lives for the whole run: the first copy registers and survives scene loads,
// a later copy destroys its own object at once.
template <class T>
class RunLongService : public Behaviour {
public:
    static inline T* instance = nullptr;

protected:
    // Returns true for the copy that stays. Call from Awake.
    bool ClaimService();
    void OnMarkedDead() override {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }
};

void DontDestroyOnLoad(GameObject* object);
void Destroy(GameObject* object);

template <class T>
bool RunLongService<T>::ClaimService() {
    bool first = false;
    if (!instance) {
        instance = static_cast<T*>(this);
        first = true;
    } else if (instance != static_cast<T*>(this)) {
        Destroy(gameObject());
    }
    DontDestroyOnLoad(gameObject());
    return first;
}

}  // namespace engine
