// AudioSource on SDL2_mixer. A source playing a looping clip owns the one music stream; a one-shot
// plays on a mixer channel of its own per source. With no audio device the game runs silent.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/backend.h"
#include "engine/services/platform.h"

namespace engine {

class SdlAudio : public AudioDevice {
public:
    // Opens the default audio device; when there is none, reports it in one line (to the log
    // handed over, else stderr) and every later call does nothing. Clips are found in the
    // resources handed over, here or later through Attach.
    explicit SdlAudio(const BackendServices& services = {});
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(int sourceId, const std::string& clip, bool loop, float volume) override;
    void Stop(int sourceId) override;
    void SetVolume(int sourceId, float volume) override;
    bool IsPlaying(int sourceId) const override;

    void Attach(const BackendServices& services) { services_ = services; }
    bool silent() const { return !open_; }
    // On destruction the device is closed but SDL's audio subsystem is left up, for a process
    // that ends right after (see SdlBackend::LeaveAudioToProcessEnd).
    void LeaveSubsystemUp() { leaveUp_ = true; }

private:
    struct Source {
        int channel = -1;  // -1: no channel yet
    };
    Mix_Chunk* Chunk(const std::string& file);
    Mix_Music* Music(const std::string& file);
    // The clip's file, or empty (logged once per clip) when it does not exist.
    std::string Resolve(const std::string& clip);
    int ChannelFor(Source& source);
    void StopSource(int sourceId, Source& source);

    BackendServices services_;
    bool subsystem_ = false;  // SDL's audio subsystem is up (even when no device opened)
    bool leaveUp_ = false;
    bool open_ = false;
    std::map<int, Source> sources_;
    std::vector<int> freeChannels_;
    int channelCount_ = 0;
    int musicOwner_ = 0;  // the source id playing music, 0 for none
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, bool> reportedMissing_;
};

}  // namespace engine
