// Non-visual components: animator parameters, audio sources and lights.
#pragma once

#include <map>
#include <string>

#include "engine/core/game_object.h"

namespace engine {

// Integer parameters that select an animation; setting a parameter to a new value restarts the
// clip, setting the value it already has changes nothing.
class Animator : public Component {
public:
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    // Seconds since the clip last (re)started.
    float clipTime() const { return clipTime_; }
    void Advance(float dt) { clipTime_ += dt; }

private:
    std::map<std::string, int> params_;
    float clipTime_ = 0;
};

// Plays one clip at a time through the backend's audio device.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::string clip;  // resource path without extension, e.g. "Audio/bgm_main"
    bool loop = false;
    float volume = 1.0f;

    void Play();
    void Stop();
    // Plays a clip once on this source, replacing what it plays.
    void PlayOneShot(const std::string& oneShotClip);
    bool isPlaying() const;
    void SetVolume(float v);
    int id() const { return id_; }

private:
    int id_;
};

// A light on the character; off when disabled or its object is inactive.
class Light : public Component {
public:
    bool enabled = true;
    bool IsOn() const { return enabled && gameObject() && gameObject()->activeInHierarchy(); }
};

}  // namespace engine
