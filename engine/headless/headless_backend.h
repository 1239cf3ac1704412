// The backend for tests and batch runs: no window, a fixed time step, and a record of what the
// game asked of the device and the audio.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/backend.h"
#include "engine/core/input.h"

namespace engine {

class HeadlessPlatform : public Platform {
public:
    void OpenURL(const std::string& url) override { urls.push_back(url); }
    bool OpensScheme(const std::string& scheme) const override { return schemes.count(scheme) > 0; }
    void Vibrate() override { ++vibrations; }
    void Share(const std::string& text, std::function<void(ShareResult)> done) override {
        shares.push_back(text);
        if (done) done(shareResult);
    }
    void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
    void Announce(const std::string& text) override { announcements.push_back(text); }

    std::vector<std::string> urls;
    std::set<std::string> schemes{"https", "http"};  // a desktop's; a test adds a phone's
    std::vector<std::string> announcements;
    std::vector<std::string> shares;
    ShareResult shareResult = ShareResult::Copied;
    int vibrations = 0;
    int targetFrameRate = 0;
};

class HeadlessAudio : public AudioDevice {
public:
    struct Call {
        std::string op;  // "play", "stop", "volume"
        int source;
        std::string clip;
        bool loop;
        float volume;
    };
    // The log keeps the latest calls only, so a long run (a soak, a bot answering wrong for
    // hours) does not grow with play: at 2 * kKeptCalls the older half goes.
    static constexpr size_t kKeptCalls = 4096;

    void Play(int source, const std::string& clip, bool loop, float volume) override {
        Record({"play", source, clip, loop, volume});
        playing[source] = clip;
    }
    void Stop(int source) override {
        Record({"stop", source, "", false, 0});
        playing.erase(source);
    }
    void SetVolume(int source, float volume) override {
        Record({"volume", source, "", false, volume});
    }
    bool IsPlaying(int source) const override { return playing.count(source) != 0; }
    // Clips played among the calls kept, in order.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (auto& c : calls)
            if (c.op == "play") out.push_back(c.clip);
        return out;
    }

    std::vector<Call> calls;  // the latest calls, oldest first
    std::map<int, std::string> playing;

private:
    void Record(Call call) {
        if (calls.size() >= 2 * kKeptCalls)
            calls.erase(calls.begin(), calls.begin() + static_cast<long>(kKeptCalls));
        calls.push_back(std::move(call));
    }
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(double step = 1.0 / 60.0) : step_(step) {}
    bool PollEvents(Input&) override { return !windowClosed; }
    double FrameDelta() override { return step_; }
    void Present(const DisplayList&) override {}
    bool Paints() const override { return false; }
    Platform& platform() override { return platform_; }
    AudioDevice& audio() override { return audio_; }
    bool headless() const override { return true; }

    void SetStep(double step) { step_ = step; }
    // Lays frames out as on a screen of this many pixels (and safe insets), not the bare canvas.
    void SetScreen(int pixelW, int pixelH, float safeTop = 0, float safeBottom = 0) {
        screen_ = FitCanvas(pixelW, pixelH, safeTop, safeBottom).screen;
    }
    Screen CurrentScreen() override { return screen_; }
    HeadlessPlatform& headlessPlatform() { return platform_; }
    HeadlessAudio& headlessAudio() { return audio_; }

    // Set to make the next frame quit as if the window were closed.
    bool windowClosed = false;

private:
    double step_;
    Screen screen_;
    HeadlessPlatform platform_;
    HeadlessAudio audio_;
};

}  // namespace engine
