/*
 * Hands sound requests, by source number, to the page's audio functions. Starting a sound first
 * turns the clip name into a resource file, while stop, volume and the playing query go straight
 * through, so no playing state is kept here.
 */
#include "engine/web/web_audio.h"

#include "engine/core/engine.h"

extern "C" {
// web_canvas.js
void choseong_audio_play(int source, const char* file, int loop, float volume);
void choseong_audio_stop(int source);
void choseong_audio_volume(int source, float volume);
int choseong_audio_playing(int source);
}

namespace engine {

std::string WebAudio::Resolve(const std::string& clip) {
    Engine* engine = Engine::CurrentOrNull();
    if (engine)
        if (auto file = engine->resources().FindAudio(clip)) return file->string();
    if (!reportedMissing_[clip]) {
        reportedMissing_[clip] = true;
        if (engine) engine->log().Write("audio: clip " + clip + " not found");
    }
    return {};
}

void WebAudio::Play(int sourceId, const std::string& clip, bool loop, float volume) {
    const std::string file = Resolve(clip);
    // A clip without a file still stops the source, so its previous sound does not play on.
    if (file.empty()) {
        choseong_audio_stop(sourceId);
        return;
    }
    choseong_audio_play(sourceId, file.c_str(), loop ? 1 : 0, volume);
}

void WebAudio::Stop(int sourceId) { choseong_audio_stop(sourceId); }

void WebAudio::SetVolume(int sourceId, float volume) { choseong_audio_volume(sourceId, volume); }

bool WebAudio::IsPlaying(int sourceId) const { return choseong_audio_playing(sourceId) != 0; }

}  // namespace engine
