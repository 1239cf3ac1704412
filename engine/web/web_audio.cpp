/*
 * Turns the engine's sound calls into calls on the page's audio functions, finding each clip's
 * file in the resources first; apart from the note of clips already reported missing, playing
 * state is left to the page.
 */
#include "engine/web/web_audio.h"

extern "C" {
// web_canvas.js
void choseong_audio_play(int source, const char* file, int loop, float volume);
void choseong_audio_stop(int source);
void choseong_audio_volume(int source, float volume);
int choseong_audio_playing(int source);
}

namespace engine {

std::string WebAudio::Resolve(const std::string& clip) {
    if (services_.resources)
        if (auto file = services_.resources->FindAudio(clip)) return file->string();
    if (!reportedMissing_[clip]) {
        reportedMissing_[clip] = true;
        if (services_.log) services_.log->Write("audio: clip " + clip + " not found");
    }
    return {};
}

void WebAudio::Play(int sourceId, const std::string& clip, bool loop, float volume) {
    const std::string file = Resolve(clip);
    // Without a file the source is stopped, so that a sound it was playing earlier does not go on
    // in place of the missing clip.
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
