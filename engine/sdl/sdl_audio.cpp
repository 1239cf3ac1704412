/*
 * Plays the game's clips through SDL2_mixer, with the state of each sound kept under its source
 * id. Play turns a clip name into a file, loads that file through a cache and sends a loop to the
 * music stream or a one-shot to the source's channel. sources_, freeChannels_ and channelCount_
 * together record which channel belongs to whom, and musicOwner_ says whose volume and stop calls
 * reach the music. The playback calls first check open_, which is set only once the mixer has
 * opened.
 */
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>

namespace engine {

namespace {

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own lines to stderr while SDL looks for a sound card; a machine without one
// should see only the single line below. SDL loads the same library later and keeps the handler.
void QuietAlsa() {
    // The handle is not closed, since unloading the library would lose the handler set in it.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(IgnoreAlsaMessage);
}

int MixerVolume(float v) {
    // Adding a half before the cast rounds to the nearest step: 0.7 gives 89.6 + 0.5 = 90.1, so 90
    // of 128.
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

SdlAudio::SdlAudio(const BackendServices& services) : services_(services) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        services_.Report(std::string("audio: no audio device (") + SDL_GetError() +
                         "); the game runs silent");
        return;
    }
    subsystem_ = true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The subsystem is shut down with the backend, not here: closing SDL's ALSA driver waits
        // out its device-watching thread, a tenth of a second that start-up should not pay.
        services_.Report(std::string("audio: no audio device (") + Mix_GetError() +
                         "); the game runs silent");
        return;
    }
    open_ = true;
    // SDL_mixer opens with channels of its own; dropping them makes the real number match
    // channelCount_, which starts at 0 and grows in ChannelFor.
    Mix_AllocateChannels(0);
}

SdlAudio::~SdlAudio() {
    if (!subsystem_) return;
    if (!open_) {
        Mix_Quit();
        if (!leaveUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Everything is halted before the clips are freed, and they are freed while the mixer is still
    // open. Failed loads left null entries in both maps.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    for (auto& [file, music] : music_)
        if (music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    if (!leaveUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::Resolve(const std::string& clip) {
    if (services_.resources)
        if (auto file = services_.resources->FindAudio(clip)) return file->string();
    if (!reportedMissing_[clip]) {
        reportedMissing_[clip] = true;
        services_.Report("audio: clip " + clip + " not found");
    }
    return {};
}

Mix_Chunk* SdlAudio::Chunk(const std::string& file) {
    auto it = chunks_.find(file);
    // A null entry counts as found, so an unreadable file is tried and reported once and later
    // calls get null straight away.
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) services_.Report("audio: cannot read " + file + ": " + Mix_GetError());
    chunks_[file] = chunk;
    return chunk;
}

Mix_Music* SdlAudio::Music(const std::string& file) {
    auto it = music_.find(file);
    if (it != music_.end()) return it->second;
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    if (!music) services_.Report("audio: cannot read " + file + ": " + Mix_GetError());
    music_[file] = music;
    return music;
}

int SdlAudio::ChannelFor(Source& source) {
    if (source.channel >= 0) return source.channel;
    // Channels given back by Stop are reused before the mixer grows, so the count follows the most
    // sources that held one at the same time.
    if (!freeChannels_.empty()) {
        source.channel = freeChannels_.back();
        freeChannels_.pop_back();
    } else {
        source.channel = channelCount_++;
        Mix_AllocateChannels(channelCount_);
    }
    return source.channel;
}

void SdlAudio::StopSource(int sourceId, Source& source) {
    if (musicOwner_ == sourceId) {
        Mix_HaltMusic();
        musicOwner_ = 0;
    }
    // The source keeps its channel after the halt; only Stop returns it to the free list.
    if (source.channel >= 0) Mix_HaltChannel(source.channel);
}

void SdlAudio::Play(int sourceId, const std::string& clip, bool loop, float volume) {
    if (!open_) return;
    Source& source = sources_[sourceId];
    // Whatever the source was playing ends first, even if the new clip turns out to be missing.
    StopSource(sourceId, source);
    std::string file = Resolve(clip);
    if (file.empty()) return;
    if (loop) {
        Mix_Music* music = Music(file);
        if (!music || Mix_PlayMusic(music, -1) != 0) return;
        Mix_VolumeMusic(MixerVolume(volume));
        musicOwner_ = sourceId;
        return;
    }
    Mix_Chunk* chunk = Chunk(file);
    if (!chunk) return;
    int channel = ChannelFor(source);
    Mix_Volume(channel, MixerVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudio::Stop(int sourceId) {
    if (!open_) return;
    auto it = sources_.find(sourceId);
    if (it == sources_.end()) return;
    StopSource(sourceId, it->second);
    // StopSource has already halted this channel, so its next owner does not inherit a sound.
    if (it->second.channel >= 0) freeChannels_.push_back(it->second.channel);
    sources_.erase(it);
}

void SdlAudio::SetVolume(int sourceId, float volume) {
    if (!open_) return;
    if (musicOwner_ == sourceId) Mix_VolumeMusic(MixerVolume(volume));
    auto it = sources_.find(sourceId);
    if (it != sources_.end() && it->second.channel >= 0)
        Mix_Volume(it->second.channel, MixerVolume(volume));
}

bool SdlAudio::IsPlaying(int sourceId) const {
    if (!open_) return false;
    if (musicOwner_ == sourceId && Mix_PlayingMusic()) return true;
    auto it = sources_.find(sourceId);
    return it != sources_.end() && it->second.channel >= 0 && Mix_Playing(it->second.channel) != 0;
}

}  // namespace engine
