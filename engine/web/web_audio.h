// AudioSource on Web Audio (web_canvas.js). Browsers start sound only after a touch or a key:
// until then one-shots are dropped and a looping clip waits to start with the first touch.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/backend.h"
#include "engine/services/platform.h"

namespace engine {

class WebAudio : public AudioDevice {
public:
    // Clips are found in the resources handed over; a missing one is written to the log.
    void Attach(const BackendServices& services) { services_ = services; }
    void Play(int sourceId, const std::string& clip, bool loop, float volume) override;
    void Stop(int sourceId) override;
    void SetVolume(int sourceId, float volume) override;
    bool IsPlaying(int sourceId) const override;

private:
    // The clip's file in the packaged resources, or empty (logged once per clip).
    std::string Resolve(const std::string& clip);
    BackendServices services_;
    std::unordered_map<std::string, bool> reportedMissing_;
};

}  // namespace engine
