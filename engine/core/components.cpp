/*
 * Keeps animator parameters and forwards audio source calls to the current engine's audio device,
 * which tells sources apart by id.
 */
#include "engine/core/components.h"

#include "engine/core/engine.h"

namespace engine {

void Animator::SetInteger(const std::string& name, int value) {
    auto it = params_.find(name);
    // Setting an unchanged value every frame lets the clip run on; a first set restarts it, even
    // to 0.
    if (it != params_.end() && it->second == value) return;
    params_[name] = value;
    clipTime_ = 0;
}

int Animator::GetInteger(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0 : it->second;
}

static int NextAudioSourceId() {
    static int next = 1;
    return next++;
}

AudioSource::AudioSource() : id_(NextAudioSourceId()) {}

AudioSource::~AudioSource() {
    // Unlike the other calls, this one tolerates there being no current engine.
    if (Engine* e = Engine::CurrentOrNull()) e->audio().Stop(id_);
}

void AudioSource::Play() {
    if (!clip.empty()) Engine::Current().audio().Play(id_, clip, loop, volume);
}

void AudioSource::Stop() { Engine::Current().audio().Stop(id_); }

void AudioSource::PlayOneShot(const std::string& oneShotClip) {
    // Shares id_ with Play, so Stop and isPlaying address both.
    if (!oneShotClip.empty()) Engine::Current().audio().Play(id_, oneShotClip, false, volume);
}

bool AudioSource::isPlaying() const { return Engine::Current().audio().IsPlaying(id_); }

void AudioSource::SetVolume(float v) {
    volume = v;
    Engine::Current().audio().SetVolume(id_, v);
}

}  // namespace engine
