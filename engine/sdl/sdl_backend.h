// The desktop backend: a real window on SDL2 that paints the display list with SDL2_ttf text and
// SDL2_image sprites, turns mouse, touch and keys into engine input, and plays sound on
// SDL2_mixer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/backend.h"
#include "engine/present/presentation.h"

namespace engine {

class SdlAudio;
class SpriteCache;
class TextCache;

// Opens the window; on failure returns null with one line in `error` (no display: suggests
// `xvfb-run` or `--headless`; no Korean font: names the package fonts-nanum).
std::unique_ptr<Backend> MakeSdlBackend(const std::string& fontFile, std::string& error);

class SdlBackend : public Backend, public Platform {
public:
    static constexpr int kWindowWidth = 450;
    static constexpr int kWindowHeight = 800;

    // Where the 720 x 1280 canvas lies in the window's drawable, in pixels.
    struct Layout : Letterbox {
        int pixelW = 0, pixelH = 0;    // the drawable
        int windowW = 0, windowH = 0;  // the window in its own coordinates (points)
    };

    // As MakeSdlBackend, with the concrete type (tests reach the window through it).
    static std::unique_ptr<SdlBackend> Create(const std::string& fontFile, std::string& error);
    ~SdlBackend() override;

    void Attach(const BackendServices& services) override;
    bool PollEvents(Input& input) override;
    double FrameDelta() override;
    Screen CurrentScreen() override { return CurrentLayout().screen; }
    void Present(const DisplayList& list) override;
    void EndFrame() override;
    Platform& platform() override { return *this; }
    AudioDevice& audio() override;
    bool Screenshot(const std::string& file) override;
    // The process ends soon after this backend: SDL's audio driver is then left for the process's
    // end to stop, as shutting it down waits out its device-watching thread (up to a tenth of a
    // second). The device itself is still closed.
    void LeaveAudioToProcessEnd();
    // Resizes the window and waits until the window system has given it the new size.
    void SetWindowSize(int w, int h);
    // The last presented frame as 0xAARRGGBB pixels, row by row; false before the first.
    bool ReadFrame(std::vector<uint32_t>& pixels, int& w, int& h);
    bool headless() const override { return false; }

    void OpenURL(const std::string& url) override;
    void Vibrate() override;
    void Share(const std::string& text, std::function<void(ShareResult)> done) override;
    // 0 or less restores the default of 60.
    void SetTargetFrameRate(int fps) override;

    Layout CurrentLayout() const;
    // A point in window coordinates to canvas units, undoing the letterbox.
    void WindowToCanvas(float wx, float wy, float& cx, float& cy) const;
    SDL_Window* window() const { return window_; }
    int targetFrameRate() const { return clock_.targetFrameRate(); }
    // How long a rendered text or sprite is kept after it was last drawn.
    void SetCacheLifetime(uint64_t ms) { cacheLifetimeMs_ = ms; }
    size_t cachedTexts() const;
    size_t cachedSprites() const;
    // The latest sprites and pixel sizes that could not be drawn (a bounded number), as "path WxH".
    const std::deque<std::string>& spriteFailures() const;

private:
    SdlBackend() = default;
    bool EnsureFrameTexture(int w, int h);
    // `region`: the pixels to paint again, the rest of the kept frame standing; null for all.
    void Paint(const DisplayList& list, const Layout& layout, uint64_t now, float ox, float oy,
               const SDL_Rect* region);
    void PaintText(const DrawCommand& cmd, const CanvasPixels& canvas, const SDL_Rect& box,
                   const SDL_Rect& clip, uint64_t now);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;  // the last painted frame, read back for screenshots
    int frameW_ = 0, frameH_ = 0;
    bool presented_ = false;
    // What the kept frame shows, so a frame that would paint the same pixels is not painted.
    DisplayList painted_;
    Layout paintedLayout_;
    float paintedShakeX_ = 0, paintedShakeY_ = 0;
    uint64_t paintedAt_ = 0;  // the milliseconds the kept frame was painted at
    bool repaint_ = true;     // the window was shown, exposed or resized since the last paint
    // The software renderer's window keeps what it was last given, so an unchanged frame needs
    // no copy into it either.
    bool windowKeeps_ = false;
    bool quit_ = false;
    BackendServices services_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<SdlAudio> audio_;

    FrameClock clock_;
    uint64_t deadline_ = 0;  // performance counter at which the next frame should start

    uint64_t cacheLifetimeMs_ = 3000;
    uint64_t lastEviction_ = 0;
    Shake shake_;
};

}  // namespace engine
