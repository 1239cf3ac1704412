// What the engine asks of the device: open a URL, vibrate, share a text, the frame rate; and the
// audio device behind AudioSource.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;
    virtual void OpenURL(const std::string& url) = 0;
    // Whether the device has a handler for the scheme of `url`'s kind ("market", "https"): a
    // desktop or a desktop browser opens only web pages, a phone also its store's app addresses.
    virtual bool OpensScheme(const std::string& scheme) const {
        return scheme == "https" || scheme == "http";
    }
    virtual void Vibrate() = 0;
    enum class ShareResult {
        Sheet,   // the device's share sheet took it and tells the player itself
        Copied,  // copied to the clipboard
        Failed,  // neither worked
    };
    // Hands `text` to the device's share sheet, or else copies it to the clipboard; `done` learns
    // how it went, on the main thread, at once or (where the clipboard answers later) a moment
    // later.
    virtual void Share(const std::string& text, std::function<void(ShareResult)> done) = 0;
    virtual void SetTargetFrameRate(int fps) = 0;
    // Says `text` to a screen reader, where the platform has one (the web page's live region).
    virtual void Announce(const std::string& /*text*/) {}
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Plays `clip` on the source `sourceId`, replacing what that source played.
    virtual void Play(int sourceId, const std::string& clip, bool loop, float volume) = 0;
    virtual void Stop(int sourceId) = 0;
    virtual void SetVolume(int sourceId, float volume) = 0;
    virtual bool IsPlaying(int sourceId) const = 0;
};

}  // namespace engine
