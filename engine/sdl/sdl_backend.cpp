/*
 * Runs the game's window on SDL2: input, frame pacing, painting and screenshots. Create builds the
 * parts in order of dependence, and the destructor takes down whatever part of them exists.
 * Present compares the new display list with the last one painted, repaints all, a region or
 * nothing of the kept texture frame_, and copies the result to the window. The painted_ fields
 * describe what that texture holds, and repaint_ declares it stale. Pointer events travel the
 * other way through the same letterbox layout, from window points to canvas units, and ReadFrame
 * reads the kept texture rather than the window.
 */
#include "engine/sdl/sdl_backend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/input.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sprite_cache.h"
#include "engine/sdl/text_cache.h"
#include "engine/sdl/x11_probe.h"

namespace engine {

namespace {

// Present sweeps the text and sprite caches at most this often, not on each frame.
constexpr uint64_t kEvictEveryMs = 1000;

// The keys of keyboard play, by their place on the keyboard (scancode), so the O and X keys are
// the same keys under a Korean layout (ㅐ and ㅌ).
std::optional<Key> PlayKey(const SDL_Keysym& k) {
    switch (k.scancode) {
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_1:
        case SDL_SCANCODE_KP_1:
            return Key::Digit1;
        case SDL_SCANCODE_2:
        case SDL_SCANCODE_KP_2:
            return Key::Digit2;
        case SDL_SCANCODE_3:
        case SDL_SCANCODE_KP_3:
            return Key::Digit3;
        case SDL_SCANCODE_4:
        case SDL_SCANCODE_KP_4:
            return Key::Digit4;
        case SDL_SCANCODE_O:
            return Key::O;
        case SDL_SCANCODE_X:
            return Key::X;
        default:
            return std::nullopt;
    }
}

// Whether `now` paints what `before` painted but for the triangles of some of its commands; then
// `region` (the whole frame on entry) becomes the pixels those triangles cover in either, with a
// pixel to spare on every side. A region of most of the frame is not worth cutting out.
bool TrianglesMovedOnly(const DisplayList& now, const DisplayList& before,
                        const CanvasPixels& canvas, SDL_Rect& region) {
    if (now.commands.size() != before.commands.size()) return false;
    // The bounds start inside out, so if no triangles are added x0 stays above x1 and the test
    // after the loop refuses the region.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    auto cover = [&](const DrawCommand& cmd) {
        for (const Triangle2D& t : cmd.triangles)
            for (int k = 0; k < 3; ++k) {
                const float x = canvas.X(t.x[k]), y = canvas.Y(t.y[k]);
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    };
    for (size_t i = 0; i < now.commands.size(); ++i) {
        // Commands are paired by index, so one that was inserted, removed or reordered makes the
        // lists differ and leads to a full repaint.
        const DrawCommand &a = now.commands[i], &b = before.commands[i];
        if (!PaintsTheSameButTriangles(a, b)) return false;
        if (a.triangles == b.triangles) continue;
        // The old place has to be covered as well as the new one, or the figure would leave its
        // former pixels behind.
        cover(a);
        cover(b);
    }
    // An infinite coordinate makes this sum infinite or NaN, and casting such a value to int below
    // would be undefined.
    if (!(x0 <= x1 && y0 <= y1) || !std::isfinite(x0 + y0 + x1 + y1)) return false;
    // right and bottom are exclusive. With x0 = 10.3 and x1 = 20.2, left is 10 - 1 = 9 and right
    // is 21 + 2 = 23, so pixels 9 to 22 are repainted. The clamps keep the region inside the
    // frame, and one wholly outside it comes out empty and is refused.
    const int left = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int top = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int right = std::min(region.w, static_cast<int>(std::ceil(x1)) + 2);
    const int bottom = std::min(region.h, static_cast<int>(std::ceil(y1)) + 2);
    if (right <= left || bottom <= top) return false;
    const long area = static_cast<long>(right - left) * (bottom - top);
    // The limit is three quarters of the frame, kept in whole numbers. In a frame of 100 by 100, a
    // region of 75 by 100 gives 30000 against 30000 and is accepted, while 80 by 95 gives 30400
    // and is refused.
    if (area * 4 > static_cast<long>(region.w) * region.h * 3) return false;
    region = {left, top, right - left, bottom - top};
    return true;
}

Uint8 Channel(float v) {
    // Clamping comes first because a Uint8 would wrap on values outside 0 to 255. An input of 0.5
    // becomes 127.5 and rounds to 128.
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void SetDrawColor(SDL_Renderer* r, uint32_t rgb) {
    SDL_SetRenderDrawColor(r, (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, 255);
}

std::string NoDisplayLine(const std::string& why) {
    return why + "; run it under xvfb-run, or pass --headless";
}

const char* Env(const char* name) {
    // A variable that is set but empty counts as unset, so DISPLAY="" is treated as having no
    // display.
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// True when the OpenGL renderer is a software rasteriser (Mesa's llvmpipe under Xvfb or on a
// machine without a GPU driver). There SDL's own 2D renderer costs a quarter of the CPU.
bool SoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // Comparing six characters also accepts SDL's OpenGL ES drivers, whose names begin the same
    // way.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // The function is looked up through SDL, so the program needs no link to an OpenGL library of
    // its own. If the lookup or the query fails, the renderer is taken to be hardware and kept.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (std::strstr(name, soft)) return true;
    return false;
}

int RenderDriverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    // SDL_CreateRenderer reads -1 as "pick any driver", so a caller has to test for it before
    // passing the index on.
    return -1;
}

SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
    const int software = RenderDriverIndex("software");
    if (software < 0) return nullptr;
    // The window's own framebuffer, not another OpenGL context to upload it through.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Render target support is asked for because Present paints into a texture.
    return SDL_CreateRenderer(window, software, SDL_RENDERER_TARGETTEXTURE);
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
    // A renderer the player chose through SDL_RENDER_DRIVER is kept as it is.
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    // This check comes before any renderer exists, which avoids creating an OpenGL one only to
    // throw it away. When it does not apply, or the software renderer fails, the ordinary path
    // below still runs.
    if (!chosen && X11WithoutHardwareGl(window))
        if (SDL_Renderer* renderer = SoftwareRenderer(window)) return renderer;
    // SDL chooses the driver here. If none offers render targets, a plain renderer is accepted,
    // and Present can then paint straight to the window.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer || chosen || !SoftwareOpenGl(renderer)) return renderer;
    // The OpenGL renderer has to go before another is made, as a window holds one renderer at a
    // time. If the software one then fails, SDL chooses again, so the window is not left without a
    // renderer for that reason alone.
    SDL_DestroyRenderer(renderer);
    renderer = SoftwareRenderer(window);
    return renderer ? renderer : SDL_CreateRenderer(window, -1, 0);
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const std::string& fontFile, std::string& error) {
    return SdlBackend::Create(fontFile, error);
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const std::string& fontFile, std::string& error) {
    FontFiles fonts;
    // The font is looked for before SDL starts, so this failure has nothing to shut down.
    if (!FindKoreanFont(fontFile, fonts, error)) return nullptr;

    // The game takes presses only: no IME window, and a desktop compositor stays on for it.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Sprites drawn a little smaller or larger than rasterised stay smooth.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Without a display SDL falls back to windows nobody can see; only a driver asked for by name
    // (SDL_VIDEODRIVER=offscreen, kmsdrm) may do without one.
    const bool driverChosen = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
    if (!driverChosen && !Env("DISPLAY") && !Env("WAYLAND_DISPLAY")) {
        error = NoDisplayLine("no display found");
        return nullptr;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = NoDisplayLine(std::string("cannot open a window (") + SDL_GetError() + ")");
        return nullptr;
    }
    // From here on SDL is running and b owns the shutdown: each early return below destroys it,
    // and the destructor skips the window, renderer and texture that were not yet made.
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL_Init can succeed although the display named in the environment cannot be reached, by
    // settling on a driver that shows nothing. That counts as a failure unless the player asked
    // for a driver.
    if (!driverChosen && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        const char* display = Env("DISPLAY") ? Env("DISPLAY") : Env("WAYLAND_DISPLAY");
        error = NoDisplayLine(std::string("cannot reach the display ") + (display ? display : ""));
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG);
    b->window_ =
        SDL_CreateWindow("초성 퀴즈", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                         kWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b->window_) {
        error = NoDisplayLine(std::string("cannot open a window (") + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_SetWindowMinimumSize(b->window_, 180, 320);
    b->renderer_ = CreateRenderer(b->window_);
    if (!b->renderer_) {
        error = std::string("cannot draw in the window (") + SDL_GetError() + "); try --headless";
        return nullptr;
    }
    SDL_RendererInfo info;
    // The software renderer draws into the window's own framebuffer, which still holds the last
    // frame at the next one. Present relies on this to copy only a region, or nothing at all.
    b->windowKeeps_ =
        SDL_GetRendererInfo(b->renderer_, &info) == 0 && std::strcmp(info.name, "software") == 0;
    // Syllables typed through the input method press the tiles that show them.
    SDL_StartTextInput();
    b->texts_ = std::make_unique<TextCache>(b->renderer_, fonts);
    if (!b->texts_->Open(error)) return nullptr;
    // The callback holds a plain pointer to the backend, which stays valid because moving the
    // unique_ptr does not move the object. It reads services_ when called, so a log handed over
    // later through Attach is used.
    SdlBackend* self = b.get();
    b->sprites_ = std::make_unique<SpriteCache>(
        b->renderer_, [self](const std::string& line) { self->services_.Report(line); },
        RasterCache(RasterCache::DefaultFolder()));
    b->audio_ = std::make_unique<SdlAudio>();
    return b;
}

SdlBackend::~SdlBackend() {
    // The caches and the frame texture belong to the renderer, and the renderer to the window, so
    // they are released in that order. SDL_ttf is closed only after the text cache is gone, and
    // the video subsystem last.
    audio_.reset();
    texts_.reset();
    sprites_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::Attach(const BackendServices& services) {
    services_ = services;
    // The audio device keeps its own copy of the services, so updating services_ alone would leave
    // it searching the old resources.
    audio_->Attach(services);
    // Its sprites may now be found elsewhere, or nowhere.
    repaint_ = true;
}

AudioDevice& SdlBackend::audio() { return *audio_; }

void SdlBackend::LeaveAudioToProcessEnd() { audio_->LeaveSubsystemUp(); }

size_t SdlBackend::cachedTexts() const { return texts_->size(); }
size_t SdlBackend::cachedSprites() const { return sprites_->size(); }
const std::deque<std::string>& SdlBackend::spriteFailures() const { return sprites_->failures(); }

// --- layout and input ---------------------------------------------------------------------------

SdlBackend::Layout SdlBackend::CurrentLayout() const {
    Layout l;
    SDL_GetWindowSize(window_, &l.windowW, &l.windowH);
    // With a render target set, SDL reports the size of that texture instead of the window's.
    // Present therefore clears the target before it asks for the layout.
    if (SDL_GetRendererOutputSize(renderer_, &l.pixelW, &l.pixelH) != 0) {
        l.pixelW = l.windowW;
        l.pixelH = l.windowH;
    }
    // A size of at least one pixel keeps the fit from working with an empty area.
    l.pixelW = std::max(l.pixelW, 1);
    l.pixelH = std::max(l.pixelH, 1);
    static_cast<Letterbox&>(l) = FitCanvas(l.pixelW, l.pixelH);
    return l;
}

// Goes from points to pixels, then takes off the letterbox offset and scale. With a window 360
// points wide, a drawable of 720 pixels, l.x = 40 and l.scale = 2, wx = 100 becomes pixel 200 and
// canvas (200 - 40) / 2 = 80. A point on the bars falls outside the canvas and is not clamped.
void SdlBackend::WindowToCanvas(float wx, float wy, float& cx, float& cy) const {
    Layout l = CurrentLayout();
    // On HiDPI screens the drawable has more pixels than the window has points.
    float px = wx * l.pixelW / std::max(l.windowW, 1);
    float py = wy * l.pixelH / std::max(l.windowH, 1);
    cx = (px - l.x) / l.scale;
    cy = (py - l.y) / l.scale;
}

bool SdlBackend::PollEvents(Input& input) {
    SDL_Event e;
    float cx = 0, cy = 0;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                // A window event may mean that the window's contents were lost or resized, so the
                // next Present repaints in full even if the list is unchanged.
                repaint_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events too; their mouse copies would press twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y), cx,
                               cy);
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input.PointerDown(cx, cy);
                else
                    input.PointerUp(cx, cy);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP: {
                Layout l = CurrentLayout();
                // Finger positions run from 0 to 1 across the window, so they are scaled to points
                // first and then take the same path as the mouse.
                WindowToCanvas(e.tfinger.x * l.windowW, e.tfinger.y * l.windowH, cx, cy);
                if (e.type == SDL_FINGERDOWN)
                    input.PointerDown(cx, cy);
                else
                    input.PointerUp(cx, cy);
                break;
            }
            case SDL_TEXTINPUT:
                // Through the text input, so a Korean input method's syllables arrive whole.
                input.Type(e.text.text);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Play keys act once, on the first press. Their repeats and releases fall through
                // to the Escape test below and are dropped there.
                if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                    if (std::optional<Key> key = PlayKey(e.key.keysym)) {
                        input.Press(*key, (e.key.keysym.mod & KMOD_SHIFT) != 0);
                        break;
                    }
                }
                // Escape on a keyboard, the Back button on a phone.
                if (e.key.keysym.sym != SDLK_ESCAPE &&
                    e.key.keysym.scancode != SDL_SCANCODE_AC_BACK)
                    break;
                if (e.type == SDL_KEYDOWN)
                    input.KeyDown(Key::Escape);
                else
                    input.KeyUp(Key::Escape);
                break;
            default:
                break;
        }
    }
    // quit_ is not reset here, so after one quit event each later call returns false too, though
    // it still empties the queue.
    return !quit_;
}

// --- time ---------------------------------------------------------------------------------------

double SdlBackend::FrameDelta() {
    // The counter is divided by its frequency to hand the clock a time in seconds.
    return clock_.Tick(static_cast<double>(SDL_GetPerformanceCounter()) /
                       static_cast<double>(SDL_GetPerformanceFrequency()));
}

void SdlBackend::EndFrame() {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    // The length of one frame in counter ticks: at 60 frames a second and a frequency of
    // 1,000,000,000 it is 16,666,666.
    const uint64_t period = freq / static_cast<uint64_t>(clock_.targetFrameRate());
    uint64_t now = SDL_GetPerformanceCounter();
    // Frames are paced against a running deadline so the rate holds on average; after a stall
    // the deadline restarts from now instead of racing to catch up.
    if (deadline_ == 0 || now > deadline_ + period)
        deadline_ = now + period;
    else
        deadline_ += period;
    if (deadline_ > now) {
        // The wait is cut to whole milliseconds, so 10.7 ms left sleeps 10. The part lost does not
        // add up, because the next deadline is counted from this deadline and not from the moment
        // of waking.
        const uint64_t ms = (deadline_ - now) * 1000 / freq;
        if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
    }
}

void SdlBackend::SetTargetFrameRate(int fps) { clock_.SetTargetFrameRate(fps); }

// --- platform -----------------------------------------------------------------------------------

void SdlBackend::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        services_.Report("cannot open " + url + ": " + SDL_GetError());
}

// The start time comes from the same millisecond clock that Present passes to shake_.Offset. The
// two have to stay on one clock.
void SdlBackend::Vibrate() { shake_.Start(static_cast<double>(SDL_GetTicks64())); }

void SdlBackend::Share(const std::string& text, std::function<void(ShareResult)> done) {
    // Sharing here means copying to the clipboard. done is called before this returns, with Copied
    // or Failed, and may be empty.
    const bool copied = SDL_SetClipboardText(text.c_str()) == 0;
    if (!copied) services_.Report(std::string("cannot copy to the clipboard: ") + SDL_GetError());
    if (done) done(copied ? ShareResult::Copied : ShareResult::Failed);
}

// --- painting -----------------------------------------------------------------------------------

bool SdlBackend::EnsureFrameTexture(int w, int h) {
    // Only a change of size makes a new texture. Its contents are then undefined, and Present
    // repaints in full because the layout no longer matches paintedLayout_.
    if (frame_ && frameW_ == w && frameH_ == h) return true;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    // When this returns false, Present paints directly to the window on each frame and ReadFrame
    // has nothing to read.
    if (!SDL_RenderTargetSupported(renderer_)) return false;
    // The window's own format, so showing the frame is a straight copy and not a conversion.
    Uint32 format = SDL_GetWindowPixelFormat(window_);
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format))
        format = SDL_PIXELFORMAT_ARGB8888;
    frame_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frame_)
        frame_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frame_) return false;
    // The frame replaces what is in the window, so blending it would only cost time.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    frameW_ = w;
    frameH_ = h;
    return true;
}

void SdlBackend::Present(const DisplayList& list) {
    const uint64_t now = SDL_GetTicks64();
    SDL_SetRenderTarget(renderer_, nullptr);
    const Layout layout = CurrentLayout();
    // Painting into a texture keeps a copy of what the window shows: the window's own buffer is
    // undefined once presented, and a screenshot must match the screen.
    const bool kept = EnsureFrameTexture(layout.pixelW, layout.pixelH);
    float ox = 0, oy = 0;
    // A shake moves everything, so any change in its offset rules out reuse of the kept frame
    // below.
    shake_.Offset(static_cast<double>(now), ox, oy);
    // A frame that shows what the kept frame already holds is not painted again; one in which
    // only a figure's triangles moved is painted again only where they were and are.
    const bool placed = kept && presented_ && !repaint_ && ox == paintedShakeX_ &&
                        oy == paintedShakeY_ && layout.pixelW == paintedLayout_.pixelW &&
                        layout.pixelH == paintedLayout_.pixelH &&
                        layout.scale == paintedLayout_.scale && layout.x == paintedLayout_.x &&
                        layout.y == paintedLayout_.y;
    const bool same = placed && PaintsTheSame(list, painted_);
    SDL_Rect region{0, 0, layout.pixelW, layout.pixelH};
    // Both lists can be measured with one canvas because placed has already established that the
    // layout and the shake offset are unchanged.
    const bool partial =
        placed && !same && TrianglesMovedOnly(list, painted_, CanvasPixels(layout, ox, oy), region);
    if (!same) {
        if (kept) SDL_SetRenderTarget(renderer_, frame_);
        Paint(list, layout, now, ox, oy, partial ? &region : nullptr);
        if (kept) {
            // The list is copied, as the next call compares against it and the caller may have
            // changed its own by then. These fields are updated together, and only when frame_ was
            // painted, so that they describe its contents.
            painted_ = list;
            paintedLayout_ = layout;
            paintedShakeX_ = ox;
            paintedShakeY_ = oy;
            paintedAt_ = now;
            repaint_ = false;
        }
    }
    // An unchanged frame needs no copy if the window still holds it. Other renderers may lose
    // their buffer on presenting, so they get the whole texture again, even when only a region was
    // repainted.
    if (kept && !(same && windowKeeps_)) {
        SDL_SetRenderTarget(renderer_, nullptr);
        if (partial && windowKeeps_)
            SDL_RenderCopy(renderer_, frame_, &region, &region);
        else
            SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    presented_ = kept;
    if (now - lastEviction_ >= kEvictEveryMs) {
        lastEviction_ = now;
        // While the picture stands still Paint does not run, so the entries the kept frame uses
        // were last asked for at paintedAt_. Evict is given that time beside now, since their age
        // alone would make them look unused.
        const uint64_t shown = kept ? paintedAt_ : now;
        texts_->Evict(now, cacheLifetimeMs_, shown);
        sprites_->Evict(now, cacheLifetimeMs_, shown);
    }
}

void SdlBackend::Paint(const DisplayList& list, const Layout& l, uint64_t now, float ox, float oy,
                       const SDL_Rect* region) {
    // The scene's backgrounds reach every edge of the window (see Screen). Painting a region
    // again, every command is cut at it.
    SDL_RenderSetClipRect(renderer_, region);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SetDrawColor(renderer_, kCanvasColor);
    // SDL_RenderClear ignores the clip rectangle and would wipe the rest of the kept frame, so a
    // region is filled instead.
    if (region)
        SDL_RenderFillRect(renderer_, region);
    else
        SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const SDL_Rect surface = region ? *region : SDL_Rect{0, 0, l.pixelW, l.pixelH};

    const CanvasPixels canvas(l, ox, oy);
    auto pixels = [&](const Rect& r) {
        const PixelRect p = canvas.Rect(r);
        return SDL_Rect{p.x, p.y, p.w, p.h};
    };

    const Resources* resources = services_.resources;
    if (resources) {
        // The sprites of the whole list are gathered with their pixel sizes and handed over
        // together before the first is drawn. The sizes come from the same conversion as in the
        // drawing loop, so both ask for the same ones.
        std::vector<SpriteCache::Request> wanted;
        for (const DrawCommand& cmd : list.commands) {
            if (cmd.kind != DrawCommand::Kind::Sprite) continue;
            SDL_Rect r = pixels(cmd.rect);
            wanted.push_back({cmd.sprite, r.w, r.h});
        }
        sprites_->Prepare(*resources, wanted, now);
    }
    std::vector<SDL_Vertex> vertices;
    for (const DrawCommand& cmd : list.commands) {
        switch (cmd.kind) {
            case DrawCommand::Kind::Fill: {
                SDL_Rect r = pixels(cmd.rect);
                const Uint8 alpha = Channel(cmd.color.a);
                // The test is on the rounded value: an alpha below about 0.002 becomes 0 and the
                // fill is skipped.
                if (alpha == 0) break;
                // Opaque fills skip blending, which a software renderer does pixel by pixel.
                SDL_SetRenderDrawBlendMode(renderer_,
                                           alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, Channel(cmd.color.r), Channel(cmd.color.g),
                                       Channel(cmd.color.b), alpha);
                SDL_RenderFillRect(renderer_, &r);
                break;
            }
            case DrawCommand::Kind::Sprite: {
                if (!resources) break;
                SDL_Rect r = pixels(cmd.rect);
                if (r.w <= 0 || r.h <= 0) break;
                SDL_Texture* t = sprites_->Get(*resources, cmd.sprite, r.w, r.h, now);
                if (!t) break;
                // Colour and alpha modulation stay on a texture, and a cached one may serve
                // several commands, so both are set before each copy.
                SDL_SetTextureColorMod(t, Channel(cmd.color.r), Channel(cmd.color.g),
                                       Channel(cmd.color.b));
                SDL_SetTextureAlphaMod(t, Channel(cmd.color.a));
                SDL_RenderCopy(renderer_, t, nullptr, &r);
                break;
            }
            case DrawCommand::Kind::Text:
                PaintText(cmd, canvas, pixels(cmd.rect), surface, now);
                break;
            case DrawCommand::Kind::Triangles: {
                // One buffer serves all triangle commands and keeps its capacity. Each triangle
                // adds three vertices of one colour, and a single translucent triangle turns on
                // blending for its whole command.
                vertices.clear();
                bool opaque = true;
                for (const Triangle2D& t : cmd.triangles) {
                    SDL_Color c{Channel(t.color.r), Channel(t.color.g), Channel(t.color.b),
                                Channel(t.color.a)};
                    opaque = opaque && c.a == 255;
                    for (int i = 0; i < 3; ++i)
                        vertices.push_back(
                            SDL_Vertex{{canvas.X(t.x[i]), canvas.Y(t.y[i])}, c, {0, 0}});
                }
                // Opaque triangles cover what is under them whether blended or not; unblended,
                // a software renderer fills each a row at a time rather than pixel by pixel.
                SDL_SetRenderDrawBlendMode(renderer_,
                                           opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                if (!vertices.empty())
                    SDL_RenderGeometry(renderer_, nullptr, vertices.data(),
                                       static_cast<int>(vertices.size()), nullptr, 0);
                break;
            }
        }
    }
    // The clip is lifted again so that it does not affect later drawing.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlBackend::PaintText(const DrawCommand& cmd, const CanvasPixels& canvas, const SDL_Rect& box,
                           const SDL_Rect& clip, uint64_t now) {
    const int pixelSize = canvas.TextSize(cmd);
    if (pixelSize < 1 || cmd.color.a <= 0 || box.w <= 0 || box.h <= 0) return;
    const int floor = canvas.TextFloor(cmd);
    // Fit picks the size, starting from pixelSize with floor as the lower limit, and Get then
    // renders at that size. fit is held by reference and read again after Get, so Get must leave
    // it valid.
    const FittedText& fit =
        texts_->Fit(cmd.text, box.w, box.h, pixelSize, floor, cmd.wrap, cmd.bold, now);
    // 0 stands for text that is not wrapped.
    const int wrapWidth = cmd.wrap ? std::max(box.w, 1) : 0;
    const TextCache::Rendered& r = texts_->Get(cmd.text, fit.pixelSize, cmd.color.ToRGBA8(),
                                               wrapWidth, cmd.align, cmd.bold, now);
    if (!r.texture) return;
    const TextPlacement at = PlaceText(cmd, {box.x, box.y, box.w, box.h}, r.w, r.h, fit.fits);
    SDL_Rect dst{at.x, at.y, r.w, r.h};
    SDL_SetTextureAlphaMod(r.texture, Channel(cmd.color.a));
    // A text too long even at its smallest size is cut at its own rectangle.
    const bool overflows = at.overflows;
    SDL_Rect inside;
    if (overflows) {
        // The text's box is narrowed to the area being repainted, or a long text could draw over
        // pixels outside the region. With nothing in common there is nothing to draw.
        if (!SDL_IntersectRect(&box, &clip, &inside)) return;
        SDL_RenderSetClipRect(renderer_, &inside);
    }
    SDL_RenderCopy(renderer_, r.texture, nullptr, &dst);
    // Goes back to the caller's area, not to no clip, because the commands that follow must still
    // be cut at it.
    if (overflows) SDL_RenderSetClipRect(renderer_, &clip);
}

// --- screenshots --------------------------------------------------------------------------------

void SdlBackend::SetWindowSize(int w, int h) {
    SDL_SetWindowSize(window_, w, h);
    // A window manager may apply the size late or not at all, so this waits for it in steps of 10
    // ms and gives up after about a second.
    for (int i = 0; i < 100; ++i) {
        SDL_PumpEvents();
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww == w && wh == h) return;
        SDL_Delay(10);
    }
}

bool SdlBackend::ReadFrame(std::vector<uint32_t>& pixels, int& w, int& h) {
    // presented_ is true only if the last Present kept its frame, so before the first one, or
    // without a frame texture, there is nothing to read.
    if (!presented_ || !frame_) return false;
    pixels.resize(static_cast<size_t>(frameW_) * frameH_);
    SDL_SetRenderTarget(renderer_, frame_);
    // Rows are packed without padding at four bytes a pixel, which matches the size given to the
    // vector. SDL converts from the texture's own format to ARGB8888.
    const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                         pixels.data(), frameW_ * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    w = frameW_;
    h = frameH_;
    return ok;
}

bool SdlBackend::Screenshot(const std::string& file) {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!ReadFrame(pixels, w, h)) return false;
    // The surface borrows the vector's memory and does not copy it, so pixels has to outlive it.
    // Freeing the surface leaves the vector's memory alone.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    const bool ok = IMG_SavePNG(shot, file.c_str()) == 0;
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
