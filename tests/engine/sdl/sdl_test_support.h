// What the desktop backend's tests share: colours, a screenshot read back from its PNG and the
// canvas found in it, environment variables set for one test, a tone written as a WAV file, and
// one window with an engine on it and a scene built by code on the full canvas background.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/ui/widget_layer.h"
#include "engine/ui/widgets.h"
#include "tests/support/test_files.h"

namespace sdl_testing {

namespace fs = std::filesystem;
using engine::Color;
using engine::GameObject;
using engine::Rect;

// Channels are plain ints rather than bytes, so the differences taken in Near can go below zero
// without wrapping.
struct RGB {
    int r, g, b;
};

// Reads 0xRRGGBB and ignores anything above the low 24 bits: 0x3060c0 gives 48, 96, 192.
inline RGB Hex(uint32_t rgb) {
    return {static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
            static_cast<int>(rgb & 0xff)};
}

// Alpha is a parameter of its own because Hex drops the top byte; a channel of 0xff becomes
// exactly 1.
inline Color ToColor(uint32_t rgb, float a = 1) {
    RGB c = Hex(rgb);
    return Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, a};
}

// Each channel is judged by itself and the limit is inclusive: at tolerance 12 a colour off by 12
// in all three passes, one off by 13 in a single channel does not.
inline bool Near(RGB a, RGB b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline ::testing::AssertionResult ColourNear(RGB actual, RGB expected, int tolerance = 12) {
    if (Near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << actual.r << "," << actual.g << "," << actual.b << ") instead of ("
           << expected.r << "," << expected.g << "," << expected.b << ")";
}

// Every pair of these five differs by at least 128 in some channel, so even the widest tolerance
// used here, 40 for label ink, cannot take one for another. A new colour needs a similar gap.
constexpr uint32_t kBackground = 0x3060c0;
constexpr uint32_t kRed = 0xe02020;
constexpr uint32_t kGreen = 0x20a040;
constexpr uint32_t kMagenta = 0xd020d0;
constexpr uint32_t kYellow = 0xffe000;

// A screenshot read back from its PNG file.
class Picture {
public:
    // A file that cannot be loaded or converted leaves surface_ null, so check ok() before calling
    // anything else.
    explicit Picture(const fs::path& png) {
        if (SDL_Surface* loaded = IMG_Load(png.string().c_str())) {
            // One fixed format of four bytes a pixel is what lets At read a pixel as a single
            // uint32_t.
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    // The destructor frees the surface, so a copy would free it a second time.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int w() const { return surface_->w; }
    int h() const { return surface_->h; }
    // Does no bounds check; Find and Count clamp their area to the picture before calling it.
    RGB At(int x, int y) const {
        // The pitch counts bytes and may exceed four times the width, so the row is found in bytes
        // before the cast to pixels.
        auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        return Hex(p & 0xffffff);
    }
    // The bounding box of the pixels near `colour` inside `area` (the whole picture when empty);
    // w == 0 when there are none.
    SDL_Rect Find(RGB colour, int tolerance = 24, SDL_Rect area = {0, 0, 0, 0}) const {
        // Width alone marks the area as empty, so a rectangle rounded down to zero width searches
        // the whole picture.
        if (area.w == 0) area = {0, 0, w(), h()};
        // The box starts inside out, so the first match sets all four edges and an x1 still at -1
        // means there was none.
        int x0 = w(), y0 = h(), x1 = -1, y1 = -1;
        for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, h()); ++y)
            for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, w()); ++x)
                if (Near(At(x, y), colour, tolerance)) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        if (x1 < 0) return {0, 0, 0, 0};
        // Both edges are inclusive, hence the 1: matches in columns 10 to 14 give a width of 5.
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    // Unlike Find, an empty area counts nothing here.
    int Count(RGB colour, SDL_Rect area, int tolerance = 24) const {
        int n = 0;
        for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, h()); ++y)
            for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, w()); ++x)
                if (Near(At(x, y), colour, tolerance)) ++n;
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// Maps canvas units to screenshot pixels through where the full-canvas background was painted,
// so the tests do not borrow the backend's own arithmetic.
struct CanvasOnScreen {
    // Units divides by the scales taken from this box, so its width and height must be above zero.
    SDL_Rect box;
    float sx() const { return box.w / engine::kCanvasWidth; }
    float sy() const { return box.h / engine::kCanvasHeight; }
    int X(float cx) const { return box.x + static_cast<int>(std::lround(cx * sx())); }
    int Y(float cy) const { return box.y + static_cast<int>(std::lround(cy * sy())); }
    SDL_Rect Pixels(const Rect& r) const {
        // The size is the difference of rounded edges, not a rounded size, so rectangles that
        // touch on the canvas also touch in pixels. At scale 0.5 with the box at 0, x 3 and width
        // 3 give edges 2 and 3, one pixel wide, where rounding 1.5 would give 2.
        return {X(r.x), Y(r.y), X(r.x + r.w) - X(r.x), Y(r.y + r.h) - Y(r.y)};
    }
    // Canvas rectangle of a pixel box.
    Rect Units(const SDL_Rect& p) const {
        return {(p.x - box.x) / sx(), (p.y - box.y) / sy(), p.w / sx(), p.h / sy()};
    }
};

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    // A null value unsets the variable.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied before the change, since the pointer from getenv may not outlive
        // it; nullopt keeps "was not set" apart from an empty string.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // Undone newest first: a variable set twice has its original value saved first, so that
        // one must be restored last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A sine tone as a WAV file.
inline void WriteTone(const fs::path& file, double seconds) {
    const int rate = 22050;
    // The fraction of a sample is cut off: 0.5 seconds gives 11025 samples.
    const int n = static_cast<int>(rate * seconds);
    std::vector<int16_t> samples(n);
    for (int i = 0; i < n; ++i)
        samples[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440 * i / rate));
    // Bytes go out in the machine's own order, which matches WAV's little-endian fields on a
    // little-endian host.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    fs::create_directories(file.parent_path());
    std::ofstream o(file, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 of header plus two per sample, so 22086
    // for half a second.
    u32(o, 36 + n * 2);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    // Format 1 is plain PCM, and the next 1 is a single channel.
    u16(o, 1);
    u16(o, 1);
    u32(o, rate);
    // Bytes per second, then bytes per sample frame and bits per sample; all three must change
    // together with the sample type or the channel count.
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, n * 2);
    o.write(reinterpret_cast<const char*>(samples.data()), n * 2);
}

// One window with an engine on it, and a scene built by code on the full canvas background.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testing_support::MakeTempFolder("sdl");
        std::string error;
        backend_ = engine::SdlBackend::Create("", error);
        // A failure here skips the test body, but TearDown still runs, with engine_ null.
        ASSERT_TRUE(backend_) << error;
        engine::EngineConfig config;
        config.ui = engine::WidgetLayer();
        config.resourceRoots = {testing_support::SourceResources(),
                                testing_support::GeneratedResources()};
        // Inside the temporary folder, so TearDown deletes whatever the engine stores there.
        config.dataFolder = folder_ / "data";
        config.locale = "en_US";
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(*backend_, config);
        auto root = std::make_unique<GameObject>("Canvas");
        root->SetRect({0, 0, engine::kCanvasWidth, engine::kCanvasHeight});
        root->AddComponent<engine::Image>()->color = ToColor(kBackground);
        // Ownership moves to the engine; root_ merely points at the object.
        root_ = engine_->Instantiate(std::move(root));
    }
    void TearDown() override {
        // The engine was built on a reference to the backend, so it has to go first.
        engine_.reset();
        backend_.reset();
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    GameObject* Add(const std::string& name, const Rect& r) {
        auto o = std::make_unique<GameObject>(name);
        o->SetRect(r);
        return root_->AddChild(std::move(o));
    }
    engine::Image* Fill(const std::string& name, const Rect& r, Color c) {
        auto* image = Add(name, r)->AddComponent<engine::Image>();
        image->color = c;
        return image;
    }
    // Yellow is what LabelInk searches for, so anything else yellow in the scene would widen the
    // box it reports.
    engine::Text* Label(const std::string& name, const Rect& r, const std::string& text,
                        float size) {
        auto* t = Add(name, r)->AddComponent<engine::Text>();
        t->text = text;
        t->size = size;
        t->color = ToColor(kYellow);
        return t;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->RunFrame();
    }
    void FramesFor(double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) engine_->RunFrame();
    }
    // Each shot gets its own file name. The checks are EXPECTs because ASSERT cannot be used in a
    // function returning a value, so callers still receive a Picture on failure and must test
    // ok().
    std::unique_ptr<Picture> Shot() {
        fs::path file = folder_ / ("shot" + std::to_string(shots_++) + ".png");
        EXPECT_TRUE(backend_->Screenshot(file.string()));
        auto p = std::make_unique<Picture>(file);
        EXPECT_TRUE(p->ok()) << IMG_GetError();
        return p;
    }
    // Finds a bounding box, so objects in the middle do no harm, but one that hides a whole edge
    // of the background would shrink the box and skew every conversion.
    CanvasOnScreen Canvas(const Picture& p) { return {p.Find(Hex(kBackground), 4)}; }
    // Where the labels' (yellow) glyphs land after two frames; none when nothing was drawn.
    struct Ink {
        CanvasOnScreen canvas;
        SDL_Rect pixels;
        Rect units;
    };
    std::optional<Ink> LabelInk() {
        Frames(2);
        auto shot = Shot();
        if (!shot->ok()) return std::nullopt;
        // The wide tolerance lets in partly blended glyph edges: with linear blending over the
        // background, pixels about 81% yellow or more count.
        Ink ink{Canvas(*shot), shot->Find(Hex(kYellow), 40), {}};
        if (ink.pixels.w == 0) return std::nullopt;
        ink.units = ink.canvas.Units(ink.pixels);
        return ink;
    }
    // Window coordinates of a screenshot pixel (the drawable may have more pixels than points).
    SDL_FPoint ToWindow(const Picture& p, int px, int py) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(backend_->window(), &ww, &wh);
        // Aims at the pixel's centre: with a 450 point window and a 900 pixel picture, pixel 101
        // lands at 50.75.
        return {(px + 0.5f) * ww / p.w(), (py + 0.5f) * wh / p.h()};
    }
    // Only queues the event, so nothing reacts until the queue is read. Any type other than
    // SDL_MOUSEBUTTONDOWN is sent as released, and fractions of a point are cut off.
    void PushMouse(Uint32 type, SDL_FPoint at) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(backend_->window());
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        SDL_PushEvent(&e);
    }
    void PushFinger(Uint32 type, SDL_FPoint at) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(backend_->window(), &ww, &wh);
        SDL_Event e{};
        e.type = type;
        // The ids stay fixed so that successive events belong to the same finger.
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 1;
        // SDL gives touch positions as fractions of the window, so 225 in a 450 point window
        // becomes 0.5.
        e.tfinger.x = at.x / ww;
        e.tfinger.y = at.y / wh;
        e.tfinger.pressure = 1;
        e.tfinger.windowID = SDL_GetWindowID(backend_->window());
        SDL_PushEvent(&e);
    }
    void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(backend_->window());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        // Looked up through the current keyboard layout, so the scancode agrees with the key.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }
    // Resizes the window and runs frames until the drawable has the new size.
    bool Resize(int w, int h) {
        SDL_SetWindowSize(backend_->window(), w, h);
        // Allows 200 tries with a 10 ms pause after each, so at least about two seconds pass
        // before it gives up and returns false.
        for (int i = 0; i < 200; ++i) {
            Frames(1);
            int pw = 0, ph = 0;
            SDL_GetWindowSizeInPixels(backend_->window(), &pw, &ph);
            // The request was in window points but the check is in pixels, so this holds where one
            // point is one pixel.
            if (pw == w && ph == h) {
                Frames(2);
                return true;
            }
            SDL_Delay(10);
        }
        return false;
    }

    fs::path folder_;
    // Declared before engine_, so even without TearDown the backend would be destroyed after the
    // engine that uses it.
    std::unique_ptr<engine::SdlBackend> backend_;
    std::unique_ptr<engine::Engine> engine_;
    GameObject* root_ = nullptr;
    int shots_ = 0;
};

}  // namespace sdl_testing
