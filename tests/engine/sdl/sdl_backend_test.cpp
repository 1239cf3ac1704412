// The desktop backend in a real window (run under Xvfb): what it paints, read back from its own
// screenshots; presses, keys and the close button sent as SDL events; the letterbox after a
// resize; the platform calls; the mixer behind AudioSource; and the Korean font lookup.
#include "engine/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/headless/headless_backend.h"
#include "engine/present/text_layout.h"
#include "engine/sdl/font_lookup.h"
#include "engine/sdl/raster_cache.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sprite_cache.h"
#include "engine/sdl/text_cache.h"
#include "engine/sdl/x11_probe.h"
#include "engine/services/resources.h"
#include "engine/ui/drawable.h"
#include "engine/ui/widget_layer.h"
#include "engine/ui/widgets.h"
#include "tests/support/game_fixture.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::GameObject;
using engine::HAlign;
using engine::Rect;
using engine::VAlign;

namespace {

struct RGB {
    int r, g, b;
};

RGB Hex(uint32_t rgb) {
    return {static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
            static_cast<int>(rgb & 0xff)};
}

Color ToColor(uint32_t rgb, float a = 1) {
    RGB c = Hex(rgb);
    return Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, a};
}

bool Near(RGB a, RGB b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult ColourNear(RGB actual, RGB expected, int tolerance = 12) {
    if (Near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << actual.r << "," << actual.g << "," << actual.b << ") instead of ("
           << expected.r << "," << expected.g << "," << expected.b << ")";
}

constexpr uint32_t kBackground = 0x3060c0;
constexpr uint32_t kRed = 0xe02020;
constexpr uint32_t kGreen = 0x20a040;
constexpr uint32_t kMagenta = 0xd020d0;
constexpr uint32_t kYellow = 0xffe000;

// A screenshot read back from its PNG file.
class Picture {
public:
    explicit Picture(const fs::path& png) {
        if (SDL_Surface* loaded = IMG_Load(png.string().c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int w() const { return surface_->w; }
    int h() const { return surface_->h; }
    RGB At(int x, int y) const {
        auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        return Hex(p & 0xffffff);
    }
    // The bounding box of the pixels near `colour` inside `area` (the whole picture when empty);
    // w == 0 when there are none.
    SDL_Rect Find(RGB colour, int tolerance = 24, SDL_Rect area = {0, 0, 0, 0}) const {
        if (area.w == 0) area = {0, 0, w(), h()};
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
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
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
    SDL_Rect box;
    float sx() const { return box.w / engine::kCanvasWidth; }
    float sy() const { return box.h / engine::kCanvasHeight; }
    int X(float cx) const { return box.x + static_cast<int>(std::lround(cx * sx())); }
    int Y(float cy) const { return box.y + static_cast<int>(std::lround(cy * sy())); }
    SDL_Rect Pixels(const Rect& r) const {
        return {X(r.x), Y(r.y), X(r.x + r.w) - X(r.x), Y(r.y + r.h) - Y(r.y)};
    }
    // Canvas rectangle of a pixel box.
    Rect Units(const SDL_Rect& p) const {
        return {(p.x - box.x) / sx(), (p.y - box.y) / sy(), p.w / sx(), p.h / sy()};
    }
};

class TriangleProbe : public engine::Drawable {
public:
    void Draw(const Rect&, engine::DisplayList& list) const override {
        engine::DrawCommand cmd;
        cmd.kind = engine::DrawCommand::Kind::Triangles;
        engine::Triangle2D t;
        t.x[0] = 40, t.y[0] = 600, t.x[1] = 280, t.y[1] = 600, t.x[2] = 40, t.y[2] = 840;
        t.color = ToColor(kMagenta);
        cmd.triangles.push_back(t);
        list.commands.push_back(std::move(cmd));
    }
};

// Records what the scene saw of the Back key, and the quit.
class Recorder : public engine::Behaviour {
public:
    void Update() override { backHeld.push_back(engine::Engine::Current().BackHeld()); }
    void OnApplicationQuit() override { *quitCalled = true; }
    std::vector<bool> backHeld;
    bool* quitCalled = nullptr;
};

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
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
void WriteTone(const fs::path& file, double seconds) {
    const int rate = 22050;
    const int n = static_cast<int>(rate * seconds);
    std::vector<int16_t> samples(n);
    for (int i = 0; i < n; ++i)
        samples[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440 * i / rate));
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    fs::create_directories(file.parent_path());
    std::ofstream o(file, std::ios::binary);
    o.write("RIFF", 4);
    u32(o, 36 + n * 2);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, rate);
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
        ASSERT_TRUE(backend_) << error;
        engine::EngineConfig config;
        config.ui = engine::WidgetLayer();
        config.resourceRoots = {testing_support::SourceResources(),
                                testing_support::GeneratedResources()};
        config.dataFolder = folder_ / "data";
        config.locale = "en_US";
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(*backend_, config);
        auto root = std::make_unique<GameObject>("Canvas");
        root->SetRect({0, 0, engine::kCanvasWidth, engine::kCanvasHeight});
        root->AddComponent<engine::Image>()->color = ToColor(kBackground);
        root_ = engine_->Instantiate(std::move(root));
    }
    void TearDown() override {
        engine_.reset();
        backend_.reset();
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
    std::unique_ptr<Picture> Shot() {
        fs::path file = folder_ / ("shot" + std::to_string(shots_++) + ".png");
        EXPECT_TRUE(backend_->Screenshot(file.string()));
        auto p = std::make_unique<Picture>(file);
        EXPECT_TRUE(p->ok()) << IMG_GetError();
        return p;
    }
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
        Ink ink{Canvas(*shot), shot->Find(Hex(kYellow), 40), {}};
        if (ink.pixels.w == 0) return std::nullopt;
        ink.units = ink.canvas.Units(ink.pixels);
        return ink;
    }
    // Window coordinates of a screenshot pixel (the drawable may have more pixels than points).
    SDL_FPoint ToWindow(const Picture& p, int px, int py) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(backend_->window(), &ww, &wh);
        return {(px + 0.5f) * ww / p.w(), (py + 0.5f) * wh / p.h()};
    }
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
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 1;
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
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }
    // Resizes the window and runs frames until the drawable has the new size.
    bool Resize(int w, int h) {
        SDL_SetWindowSize(backend_->window(), w, h);
        for (int i = 0; i < 200; ++i) {
            Frames(1);
            int pw = 0, ph = 0;
            SDL_GetWindowSizeInPixels(backend_->window(), &pw, &ph);
            if (pw == w && ph == h) {
                Frames(2);
                return true;
            }
            SDL_Delay(10);
        }
        return false;
    }

    fs::path folder_;
    std::unique_ptr<engine::SdlBackend> backend_;
    std::unique_ptr<engine::Engine> engine_;
    GameObject* root_ = nullptr;
    int shots_ = 0;
};

// --- painting ---------------------------------------------------------------------------------

TEST_F(SdlWindowTest, PaintsFillsSpritesAndTrianglesWhereTheCanvasPutsThem) {
    const Rect red{40, 40, 200, 120}, veil{40, 200, 200, 120}, flag{300, 40, 400, 150},
        tinted{300, 220, 400, 150}, missing{300, 400, 200, 100};
    Fill("Red", red, ToColor(kRed));
    Fill("Veil", veil, Color{1, 1, 1, 0.5f});
    const bool haveFlag =
        engine_->resources().FindSprite("Images/QuizData/b1_flag_france").has_value();
    Fill("Flag", flag, Color{1, 1, 1, 1})->sprite = "Images/QuizData/b1_flag_france";
    Fill("Tinted", tinted, ToColor(0x808080))->sprite = "Images/QuizData/b1_flag_france";
    Fill("Missing", missing, Color{1, 1, 1, 1})->sprite = "Images/NoSuchFolder/no_such_sprite";
    Add("Triangle", {0, 0, 10, 10})->AddComponent<TriangleProbe>();
    Frames(3);

    auto shot = Shot();
    ASSERT_TRUE(shot->ok());
    int pw = 0, ph = 0;
    SDL_GetWindowSizeInPixels(backend_->window(), &pw, &ph);
    EXPECT_EQ(shot->w(), pw);
    EXPECT_EQ(shot->h(), ph);

    CanvasOnScreen canvas = Canvas(*shot);
    // The window keeps the canvas's 9:16 shape at its default size, so the canvas fills it.
    EXPECT_EQ(canvas.box.w, pw);
    EXPECT_EQ(canvas.box.h, ph);

    SDL_Rect redBox = shot->Find(Hex(kRed), 8);
    SDL_Rect expected = canvas.Pixels(red);
    EXPECT_NEAR(redBox.x, expected.x, 1);
    EXPECT_NEAR(redBox.y, expected.y, 1);
    EXPECT_NEAR(redBox.w, expected.w, 1);
    EXPECT_NEAR(redBox.h, expected.h, 1);

    // Half-transparent white over the blue background.
    EXPECT_TRUE(ColourNear(shot->At(canvas.X(veil.CenterX()), canvas.Y(veil.CenterY())),
                           {(0x30 + 255) / 2, (0x60 + 255) / 2, (0xc0 + 255) / 2}, 4));

    if (haveFlag) {
        // The drawing is stretched to its rectangle: its three bands sit at a quarter, a half and
        // three quarters of the width, its margin at the very left.
        auto at = [&](const Rect& r, float fx, float fy) {
            return shot->At(canvas.X(r.x + r.w * fx), canvas.Y(r.y + r.h * fy));
        };
        EXPECT_TRUE(ColourNear(at(flag, 0.25f, 0.5f), Hex(0x0055a4)));
        EXPECT_TRUE(ColourNear(at(flag, 0.5f, 0.5f), Hex(0xffffff)));
        EXPECT_TRUE(ColourNear(at(flag, 0.75f, 0.5f), Hex(0xef4135)));
        EXPECT_TRUE(ColourNear(at(flag, 0.03f, 0.5f), Hex(0xe9eef2)));
        EXPECT_TRUE(ColourNear(at(flag, 0.5f, 0.08f), Hex(0xe9eef2)));
        // The image colour tints the sprite.
        EXPECT_TRUE(ColourNear(at(tinted, 0.5f, 0.5f), Hex(0x808080)));
    }
    // A sprite that does not exist draws nothing.
    EXPECT_TRUE(ColourNear(shot->At(canvas.X(missing.CenterX()), canvas.Y(missing.CenterY())),
                           Hex(kBackground), 2));

    // The triangle covers the corner at its right angle and not the far side of its long edge.
    EXPECT_TRUE(ColourNear(shot->At(canvas.X(70), canvas.Y(630)), Hex(kMagenta)));
    EXPECT_TRUE(ColourNear(shot->At(canvas.X(250), canvas.Y(810)), Hex(kBackground), 2));
}

// A window with no engine on it paints and plays with what it was handed, and finds nothing once
// that is taken back.
TEST(SdlHandOver, AWindowWithoutAnEngineUsesTheResourcesAndLogItWasHanded) {
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "dummy");
    const fs::path folder = testing_support::MakeTempFolder("sdl-handed");
    fs::create_directories(folder / "Images");
    std::ofstream(folder / "Images" / "red.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
           "<rect width=\"10\" height=\"10\" fill=\"#e02020\"/></svg>";
    WriteTone(folder / "Audio" / "beep.wav", 0.5);
    engine::Resources resources;
    resources.AddRoot(folder);
    engine::Log log;
    log.SetEcho(false);
    std::string error;
    auto window = engine::SdlBackend::Create("", error);
    ASSERT_TRUE(window) << error;
    ASSERT_EQ(engine::Engine::CurrentOrNull(), nullptr);

    // The background, and the drawing over the middle of the canvas.
    engine::DisplayList list;
    list.commands.resize(2);
    list.commands[0].rect = {0, 0, engine::kCanvasWidth, engine::kCanvasHeight};
    list.commands[0].color = ToColor(kBackground);
    list.commands[1].kind = engine::DrawCommand::Kind::Sprite;
    list.commands[1].rect = {160, 440, 400, 400};
    list.commands[1].color = Color{1, 1, 1, 1};
    list.commands[1].sprite = "Images/red";
    auto middle = [&] {
        window->Present(list);
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(window->ReadFrame(pixels, w, h));
        return pixels.empty() ? RGB{} : Hex(pixels[static_cast<size_t>(h / 2) * w + w / 2]);
    };

    window->Attach({&resources, &log});
    EXPECT_TRUE(ColourNear(middle(), Hex(kRed)));
    window->audio().Play(1, "Audio/beep", false, 1.0f);
    EXPECT_TRUE(window->audio().IsPlaying(1));
    window->audio().Play(2, "Audio/no_such_clip", false, 1.0f);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"audio: clip Audio/no_such_clip not found"});

    window->Attach({});
    EXPECT_TRUE(ColourNear(middle(), Hex(kBackground), 2)) << "the kept frame was shown again";
    window->audio().Play(3, "Audio/beep", false, 1.0f);
    EXPECT_FALSE(window->audio().IsPlaying(3));
    window.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
}

TEST_F(SdlWindowTest, TextIsAlignedInsideItsRectangle) {
    const Rect box{60, 300, 600, 500};
    engine::Text* text = Label("Label", box, "가나다", 60);
    text->wrap = false;
    struct Case {
        HAlign h;
        VAlign v;
    };
    const Case cases[] = {{HAlign::Left, VAlign::Top},
                          {HAlign::Center, VAlign::Middle},
                          {HAlign::Right, VAlign::Bottom},
                          {HAlign::Left, VAlign::Bottom},
                          {HAlign::Right, VAlign::Top}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "halign " << static_cast<int>(c.h) << " valign " << static_cast<int>(c.v));
        text->align = c.h;
        text->valign = c.v;
        const std::optional<Ink> drawn = LabelInk();
        ASSERT_TRUE(drawn) << "no text drawn";
        const Rect& ink = drawn->units;
        // Three syllables at 60 units are about 180 wide and 60 high.
        EXPECT_GT(ink.w, 120);
        EXPECT_LT(ink.w, 240);
        EXPECT_GT(ink.h, 35);
        EXPECT_LT(ink.h, 80);
        switch (c.h) {
            case HAlign::Left:
                EXPECT_NEAR(ink.x, box.x, 12);
                break;
            case HAlign::Center:
                EXPECT_NEAR(ink.CenterX(), box.CenterX(), 8);
                break;
            case HAlign::Right:
                EXPECT_NEAR(ink.x + ink.w, box.x + box.w, 12);
                break;
        }
        switch (c.v) {
            case VAlign::Top:
                EXPECT_NEAR(ink.y, box.y, 25);
                break;
            case VAlign::Middle:
                EXPECT_NEAR(ink.CenterY(), box.CenterY(), 12);
                break;
            case VAlign::Bottom:
                EXPECT_NEAR(ink.y + ink.h, box.y + box.h, 25);
                break;
        }
        EXPECT_GE(ink.y, box.y - 1);
        EXPECT_LE(ink.y + ink.h, box.y + box.h + 1);
    }
}

TEST_F(SdlWindowTest, TextWrapsInsideItsWidthAndBreaksAtNewlines) {
    const Rect narrow{60, 200, 300, 900};
    engine::Text* text = Label("Label", narrow, "", 40);
    text->align = HAlign::Left;
    text->valign = VAlign::Top;
    struct Case {
        const char* text;
        bool wrap;
        int minLines, maxLines;
    };
    const Case cases[] = {
        {"오늘의 초성 퀴즈를 함께 풀어 봐요 정답을 맞히면 골드를 받아요", true, 3, 8},
        {"가나다라마바사아자차카타파하", true, 0, 1},  // one word: smaller, never split
        {"첫째 줄\n둘째 줄", false, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text->text = c.text;
        text->wrap = c.wrap;
        const std::optional<Ink> drawn = LabelInk();
        ASSERT_TRUE(drawn) << "no text drawn";
        const Rect& ink = drawn->units;
        // A line of 40-unit text is about 40 high and the next starts about 46 lower.
        const float lines = (ink.h + 10) / 46.0f;
        EXPECT_GE(lines, c.minLines - 0.3f);
        EXPECT_LE(lines, c.maxLines + 0.3f);
        EXPECT_GE(ink.x, narrow.x - 1);
        EXPECT_LE(ink.x + ink.w, narrow.x + narrow.w + 1);
    }
}

// Best fit: the hint button's box with texts of every length; a text keeps its size while it
// fits, shrinks (wrapping if it may) until it does, and what cannot fit at the floor is cut at
// the box.
TEST_F(SdlWindowTest, TextShrinksToFitItsRectangleAndNeverLeavesIt) {
    const Rect box{150, 500, 420, 72};
    engine::Text* text = Label("Hint", box, "", 28);
    struct Case {
        const char* text;
        bool wrap;
        float minSize;     // 0: the default floor
        float inkAtLeast;  // the height of the drawn glyphs, in canvas units
        float inkAtMost;
    };
    const std::string longHint =
        "해가 뜨는 나라라는 별명이 있고 벚꽃과 후지산으로 유명한 섬나라예요";
    const std::string endless =
        "가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라마바사아자차카타파하";
    const Case cases[] = {
        {"광고 보고 힌트", true, 0, 18, 32},   // fits at 28: drawn at 28
        {longHint.c_str(), true, 0, 30, 72},   // two lines of smaller text
        {longHint.c_str(), false, 0, 8, 24},   // one line, much smaller
        {endless.c_str(), false, 28, 18, 72},  // cannot shrink: cut at the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << (c.wrap ? " wrapped" : " on one line"));
        text->text = c.text;
        text->wrap = c.wrap;
        text->minSize = c.minSize;
        const std::optional<Ink> drawn = LabelInk();
        ASSERT_TRUE(drawn) << "no text drawn";
        const SDL_Rect& inkPx = drawn->pixels;
        const SDL_Rect boxPx = drawn->canvas.Pixels(box);
        EXPECT_GE(inkPx.x, boxPx.x);
        EXPECT_GE(inkPx.y, boxPx.y);
        EXPECT_LE(inkPx.x + inkPx.w, boxPx.x + boxPx.w);
        EXPECT_LE(inkPx.y + inkPx.h, boxPx.y + boxPx.h);
        const Rect& ink = drawn->units;
        EXPECT_GE(ink.h, c.inkAtLeast);
        EXPECT_LE(ink.h, c.inkAtMost);
    }
}

TEST(TextLayout, BreaksAtSpacesAndNeverInsideAWord) {
    // One unit per character, so widths read as counts of syllables.
    auto width = [](const std::string& s) {
        int n = 0;
        for (unsigned char c : s)
            if ((c & 0xC0) != 0x80) ++n;
        return n;
    };
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"가나 다라 마바", 5, {"가나 다라", "마바"}},
        {"가나 다라 마바", 4, {"가나", "다라", "마바"}},
        {"abc def", 7, {"abc def"}},
        // A word wider than the line keeps a line of its own, whole.
        {"가나다라마바사", 3, {"가나다라마바사"}},
        {"가 나다라마바 사", 3, {"가", "나다라마바", "사"}},
        {"100", 2, {"100"}},
        {"가나\n다라 마바", 0, {"가나", "다라 마바"}},
        {"가나\n\n다라", 9, {"가나", "", "다라"}},
        {"가나 다라", 0, {"가나 다라"}},
        {"", 5, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::BreakLines(c.text, c.width, width), c.lines) << c.text;
}

TEST_F(SdlWindowTest, TextTexturesAreReusedWhileDrawnAndDroppedAfterwards) {
    backend_->SetCacheLifetime(100);
    engine::Text* text = Label("Label", {60, 300, 600, 120}, "초성 퀴즈", 48);
    Frames(5);
    EXPECT_EQ(backend_->cachedTexts(), 1u);
    text->text = "하나";
    Frames(1);
    text->text = "둘";
    Frames(1);
    EXPECT_EQ(backend_->cachedTexts(), 3u);
    FramesFor(1.3);
    // Only the text still on screen is kept.
    EXPECT_EQ(backend_->cachedTexts(), 1u);
}

// A text that changes every frame (a timer, a counter) must not fill the cache within its lifetime.
TEST_F(SdlWindowTest, TextTexturesStopAtTheirBoundWhateverTheirLifetime) {
    backend_->SetCacheLifetime(3600 * 1000);
    backend_->platform().SetTargetFrameRate(1000);  // each frame its own millisecond, and quickly
    engine::Text* text = Label("Label", {60, 300, 600, 120}, "0", 48);
    for (size_t i = 0; i < engine::TextCache::kMaxTexts + 100; ++i) {
        text->text = std::to_string(i);
        Frames(1);
    }
    EXPECT_LE(backend_->cachedTexts(), engine::TextCache::kMaxTexts + 1);
    EXPECT_GT(backend_->cachedTexts(), engine::TextCache::kMaxTexts / 2)
        << "the lifetime no longer keeps texts";
}

// --- window, input ------------------------------------------------------------------------------

// A window of another shape than the canvas: the background reaches every edge, a top bar keeps
// to the top, a bottom strip to the bottom, and the rest stays centred at the canvas's scale.
TEST_F(SdlWindowTest, AResizedWindowIsFilledAroundTheCentredCanvas) {
    GameObject* top = Add("TopBar", {0, 0, 720, 100});
    top->SetAnchor(engine::Anchor::Top);
    top->AddComponent<engine::Image>()->color = ToColor(kGreen);
    GameObject* bottom = Add("Strip", {0, 1180, 720, 100});
    bottom->SetAnchor(engine::Anchor::Bottom);
    bottom->AddComponent<engine::Image>()->color = ToColor(kMagenta);
    Fill("Content", {260, 590, 200, 100}, ToColor(kRed));
    Frames(2);

    struct Case {
        int w, h;
        SDL_Rect topBar, strip, content;  // where each is expected, in pixels
    };
    // 800 x 800 shows the canvas at 0.625 with 175 px to spare at each side; 450 x 1000 at 0.625
    // with 100 px above and below.
    const Case cases[] = {
        {800, 800, {175, 0, 450, 63}, {175, 738, 450, 62}, {338, 369, 125, 62}},
        {450, 1000, {0, 0, 450, 63}, {0, 938, 450, 62}, {163, 469, 125, 62}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ASSERT_TRUE(Resize(c.w, c.h)) << "the window did not take the new size";
        auto shot = Shot();
        ASSERT_TRUE(shot->ok());
        const RGB background = Hex(kBackground);
        // Beside the canvas, and between the moved bars and where the canvas begins and ends.
        const SDL_Point around[] = {
            {0, c.h / 2}, {c.w - 1, c.h / 2}, {c.w / 2, 70}, {c.w / 2, c.h - 70}};
        for (const SDL_Point& p : around)
            EXPECT_TRUE(ColourNear(shot->At(p.x, p.y), background, 4)) << p.x << "," << p.y;
        auto near = [](const SDL_Rect& got, const SDL_Rect& want) {
            return std::abs(got.x - want.x) <= 1 && std::abs(got.y - want.y) <= 1 &&
                   std::abs(got.w - want.w) <= 1 && std::abs(got.h - want.h) <= 1;
        };
        auto show = [](const SDL_Rect& r) {
            return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) +
                   "x" + std::to_string(r.h);
        };
        const SDL_Rect topBar = shot->Find(Hex(kGreen), 8);
        const SDL_Rect strip = shot->Find(Hex(kMagenta), 8);
        const SDL_Rect content = shot->Find(Hex(kRed), 8);
        EXPECT_TRUE(near(topBar, c.topBar)) << "top bar at " << show(topBar);
        EXPECT_TRUE(near(strip, c.strip)) << "bottom strip at " << show(strip);
        EXPECT_TRUE(near(content, c.content)) << "content at " << show(content);
    }
}

TEST_F(SdlWindowTest, PressesOnTheDrawnButtonReachItsHandler) {
    int clicks = 0;
    GameObject* button = Add("Button", {200, 1000, 320, 140});
    button->AddComponent<engine::Image>()->color = ToColor(kGreen);
    button->AddComponent<engine::Button>()->onClick = [&clicks] { ++clicks; };

    auto pressDrawnButton = [&](bool finger) {
        // Past the last press's pressed look.
        Frames(10);
        auto shot = Shot();
        SDL_Rect box = shot->Find(Hex(kGreen), 8);
        if (box.w == 0) return false;
        SDL_FPoint at = ToWindow(*shot, box.x + box.w / 2, box.y + box.h / 2);
        // Down and up in separate frames, as a player's press arrives.
        if (finger)
            PushFinger(SDL_FINGERDOWN, at);
        else
            PushMouse(SDL_MOUSEBUTTONDOWN, at);
        Frames(1);
        if (finger)
            PushFinger(SDL_FINGERUP, at);
        else
            PushMouse(SDL_MOUSEBUTTONUP, at);
        Frames(1);
        return true;
    };

    ASSERT_TRUE(pressDrawnButton(false));
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(pressDrawnButton(true));
    EXPECT_EQ(clicks, 2);

    // With bars at the sides the press must still land where the button is drawn.
    ASSERT_TRUE(Resize(800, 800));
    ASSERT_TRUE(pressDrawnButton(false));
    EXPECT_EQ(clicks, 3);
    ASSERT_TRUE(pressDrawnButton(true));
    EXPECT_EQ(clicks, 4);

    // A press on the bar beside the button reaches nothing.
    auto shot = Shot();
    SDL_Rect box = shot->Find(Hex(kGreen), 8);
    SDL_FPoint bar = ToWindow(*shot, 20, box.y + box.h / 2);
    PushMouse(SDL_MOUSEBUTTONDOWN, bar);
    PushMouse(SDL_MOUSEBUTTONUP, bar);
    Frames(1);
    EXPECT_EQ(clicks, 4);
}

TEST_F(SdlWindowTest, EscapeIsTheBackKeyAndClosingTheWindowQuits) {
    bool quit = false;
    // Its own root, so the engine registers the behaviour when it is added.
    auto object = std::make_unique<GameObject>("Recorder");
    auto* recorder = object->AddComponent<Recorder>();
    recorder->quitCalled = &quit;
    engine_->Instantiate(std::move(object));
    Frames(1);
    recorder->backHeld.clear();

    // Down and up between two frames still counts as held in that frame.
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    Frames(1);
    // Other keys are not the Back key.
    PushKey(SDL_KEYDOWN, SDLK_a);
    Frames(2);
    PushKey(SDL_KEYUP, SDLK_a);
    EXPECT_EQ(recorder->backHeld, (std::vector<bool>{true, false, false}));

    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
    Frames(1);
    EXPECT_FALSE(engine_->running());
    EXPECT_TRUE(quit);
}

// Records the key presses and typed text each frame brings the scene.
class KeyRecorder : public engine::Behaviour {
public:
    void Update() override {
        const engine::Input& in = engine::Engine::Current().input();
        for (const engine::KeyPress& p : in.Presses()) presses.push_back(p.key);
        typed += in.Typed();
    }
    std::vector<engine::Key> presses;
    std::string typed;
};

TEST_F(SdlWindowTest, PlayKeysArriveOncePerPressByTheirPlaceAndTypedTextWhole) {
    auto object = std::make_unique<GameObject>("KeyRecorder");
    auto* recorder = object->AddComponent<KeyRecorder>();
    engine_->Instantiate(std::move(object));
    Frames(1);
    auto push = [&](SDL_Scancode code, bool repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(backend_->window());
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = code;
        // A Korean layout: the O key types ㅐ, so its key code is not 'o'.
        e.key.keysym.sym = code == SDL_SCANCODE_O ? 0x1161 : SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&e);
    };
    push(SDL_SCANCODE_O, false);
    push(SDL_SCANCODE_O, true);  // held: the repeat is not a press
    push(SDL_SCANCODE_3, false);
    push(SDL_SCANCODE_BACKSPACE, false);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = SDL_GetWindowID(backend_->window());
    std::strcpy(text.text.text, "고");
    SDL_PushEvent(&text);
    Frames(1);
    EXPECT_EQ(recorder->presses, (std::vector<engine::Key>{engine::Key::O, engine::Key::Digit3,
                                                           engine::Key::Backspace}));
    EXPECT_EQ(recorder->typed, "고");
    EXPECT_TRUE(SDL_IsTextInputActive());
}

// --- platform -----------------------------------------------------------------------------------

TEST_F(SdlWindowTest, ShareCopiesTheTextAndANoticeShowsForAboutTwoSeconds) {
    Frames(2);
    auto before = Shot();
    CanvasOnScreen canvas = Canvas(*before);
    const SDL_Rect noticeArea = canvas.Pixels({60, 0, 600, 140});  // the top bar's middle
    const RGB background = Hex(kBackground);
    ASSERT_EQ(before->Count(background, noticeArea, 2), noticeArea.w * noticeArea.h);

    std::optional<engine::Platform::ShareResult> result;
    backend_->platform().Share("초성 퀴즈를 함께 해요",
                               [&](engine::Platform::ShareResult r) { result = r; });
    char* clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "초성 퀴즈를 함께 해요");
    SDL_free(clip);
    EXPECT_EQ(result, engine::Platform::ShareResult::Copied);

    // The game tells the player; the window paints the notice the engine draws.
    engine_->ShowNotice("복사했어요");
    Frames(2);
    auto during = Shot();
    EXPECT_GT(during->Count(Hex(0xffffff), noticeArea, 30), 50) << "no notice text";
    EXPECT_LT(during->Count(background, noticeArea, 2), noticeArea.w * noticeArea.h * 9 / 10);

    FramesFor(2.2);
    auto after = Shot();
    EXPECT_EQ(engine_->notice(), "");
    EXPECT_EQ(after->Count(background, noticeArea, 2), noticeArea.w * noticeArea.h);
}

// Frames that show the same picture are not painted again, and the window keeps showing it; the
// first frame that differs is painted whole.
TEST_F(SdlWindowTest, AnUnchangedFrameKeepsItsPictureAndAChangeIsPainted) {
    engine::Image* box = Fill("Box", {200, 500, 200, 200}, ToColor(kRed));
    Frames(3);
    const SDL_Rect red = Shot()->Find(Hex(kRed), 8);
    EXPECT_GT(red.w, 0);
    Frames(3);
    EXPECT_EQ(Shot()->Find(Hex(kRed), 8).w, red.w);
    box->color = ToColor(kYellow);
    Frames(1);
    auto changed = Shot();
    EXPECT_EQ(changed->Find(Hex(kRed), 8).w, 0);
    EXPECT_EQ(changed->Find(Hex(kYellow), 8).w, red.w);
}

TEST_F(SdlWindowTest, VibrateShakesTheCanvasBrieflyInsideItsBounds) {
    const Rect red{200, 500, 200, 200};
    Fill("Red", red, ToColor(kRed));
    Frames(2);
    auto still = Shot();
    const SDL_Rect home = still->Find(Hex(kRed), 8);

    backend_->platform().Vibrate();
    bool moved = false;
    for (int i = 0; i < 6 && !moved; ++i) {
        Frames(1);
        auto shot = Shot();
        SDL_Rect now = shot->Find(Hex(kRed), 8);
        moved = now.x != home.x || now.y != home.y;
        // Whole, and near home.
        EXPECT_EQ(now.w, home.w);
        EXPECT_LE(std::abs(now.x - home.x), 12);
        EXPECT_LE(std::abs(now.y - home.y), 12);
    }
    EXPECT_TRUE(moved) << "the canvas did not shake";

    FramesFor(0.3);
    auto settled = Shot();
    SDL_Rect back = settled->Find(Hex(kRed), 8);
    EXPECT_EQ(back.x, home.x);
    EXPECT_EQ(back.y, home.y);
}

TEST_F(SdlWindowTest, FramesArePacedToTheTargetRateWithoutSpinning) {
    struct Case {
        int fps;
        int frames;
    };
    for (const Case c : {Case{60, 30}, Case{20, 10}}) {
        SCOPED_TRACE(c.fps);
        backend_->platform().SetTargetFrameRate(c.fps);
        Frames(2);
        timespec cpu0{}, cpu1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
        const double gameTime0 = engine_->time();
        auto start = std::chrono::steady_clock::now();
        Frames(c.frames);
        double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
        double cpu = (cpu1.tv_sec - cpu0.tv_sec) + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e9;
        const double expected = static_cast<double>(c.frames) / c.fps;
        EXPECT_GE(wall, expected * 0.9);
        EXPECT_LE(wall, expected * 3 + 0.5);
        EXPECT_LT(cpu, wall * 0.5) << "the wait spins";
        // The game sees the real time that passed, each frame capped by the engine.
        const double gameTime = engine_->time() - gameTime0;
        EXPECT_GE(gameTime, 0.8 * c.frames * std::min(1.0 / c.fps, engine::Engine::kMaxFrameTime));
        EXPECT_LE(gameTime, wall + 0.02);
    }
}

// --- opening the window -------------------------------------------------------------------------

TEST(SdlOpen, FailsWithOneLineNamingTheRemedy) {
    std::string error;
    EXPECT_EQ(engine::MakeSdlBackend("no-such-font-file.ttf", error), nullptr);
    EXPECT_NE(error.find("no-such-font-file.ttf"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);

    ScopedEnv env;
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    error.clear();
    // SDL would otherwise fall back to a window nobody can see.
    EXPECT_EQ(engine::MakeSdlBackend("", error), nullptr);
    EXPECT_NE(error.find("xvfb-run"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(SdlFonts, FindsAFontThatDrawsHangulAndRefusesOneThatCannot) {
    engine::FontFiles fonts;
    std::string error;
    ASSERT_TRUE(engine::FindKoreanFont("", fonts, error)) << error;
    ASSERT_EQ(TTF_Init(), 0);
    for (auto [file, index] :
         {std::pair{fonts.regular, fonts.regularIndex}, std::pair{fonts.bold, fonts.boldIndex}}) {
        if (file.empty()) continue;
        SCOPED_TRACE(file);
        TTF_Font* font = TTF_OpenFontIndex(file.c_str(), 24, index);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0xAC00));  // 가
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0xD7A3));  // 힣
        TTF_CloseFont(font);
    }
    TTF_Quit();
    if (!fonts.bold.empty()) {
        EXPECT_NE(fonts.bold, fonts.regular);
    }

    // A font without Hangul, given on the command line, is refused with the package to install.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    FcCharSet* chars = nullptr;
    std::string latin;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
        !FcCharSetHasChar(chars, 0xAC00))
        latin = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    if (latin.empty()) {
        GTEST_SKIP() << "no font without Hangul on this machine";
    }
    EXPECT_FALSE(engine::FindKoreanFont(latin, fonts, error));
    EXPECT_NE(error.find("fonts-nanum"), std::string::npos) << error;
}

// --- audio --------------------------------------------------------------------------------------

// The mixer without a window or an engine: it is handed the resources its clips are found in
// and the log it reports to.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testing_support::MakeTempFolder("sdl-audio");
        WriteTone(folder_ / "res" / "Audio" / "beep.wav", 0.3);
        WriteTone(folder_ / "res" / "Audio" / "tune.wav", 2.0);
        resources_.AddRoot(folder_ / "res");
        log_.SetEcho(false);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    engine::BackendServices Services() { return {&resources_, &log_}; }
    int LogLinesWith(const std::string& fragment) {
        int n = 0;
        for (auto& line : log_.Lines())
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }

    fs::path folder_;
    engine::Resources resources_;
    engine::Log log_;
};

TEST_F(SdlAudioTest, OneMusicAtATimeAndAnEffectChannelPerSource) {
    ScopedEnv env;
    // SDL's file-writing driver stands in for a sound card and keeps real time.
    const fs::path out = folder_ / "out.raw";
    env.Set("SDL_AUDIODRIVER", "disk");
    env.Set("SDL_DISKAUDIOFILE", out.string().c_str());
    engine::SdlAudio audio(Services());
    if (audio.silent()) {
        GTEST_SKIP() << "this SDL has no file audio driver";
    }

    audio.Play(1, "Audio/tune", true, 1.0f);
    EXPECT_TRUE(audio.IsPlaying(1));
    audio.Play(2, "Audio/tune", true, 0.5f);
    EXPECT_TRUE(audio.IsPlaying(2));
    EXPECT_FALSE(audio.IsPlaying(1)) << "two musics at once";
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    audio.Play(3, "Audio/beep", false, 1.0f);
    audio.Play(4, "Audio/beep", false, 0.25f);
    EXPECT_TRUE(audio.IsPlaying(3));
    EXPECT_TRUE(audio.IsPlaying(4)) << "a second source cut off the first";
    EXPECT_TRUE(audio.IsPlaying(2)) << "an effect stopped the music";

    // A one-shot on the source that plays the music replaces the music.
    audio.Play(2, "Audio/beep", false, 1.0f);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_TRUE(audio.IsPlaying(2));

    audio.Stop(3);
    EXPECT_FALSE(audio.IsPlaying(3));
    EXPECT_TRUE(audio.IsPlaying(4));

    // A one-shot ends by itself.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (audio.IsPlaying(4) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(audio.IsPlaying(4));

    // A clip that is not there is reported once and plays nothing.
    audio.Play(5, "Audio/no_such_clip", false, 1.0f);
    audio.Play(5, "Audio/no_such_clip", false, 1.0f);
    EXPECT_FALSE(audio.IsPlaying(5));
    EXPECT_EQ(LogLinesWith("Audio/no_such_clip"), 1);

    // What was played reached the device.
    std::ifstream raw(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(raw)),
                            std::istreambuf_iterator<char>());
    EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; }));
}

TEST_F(SdlAudioTest, NoAudioDeviceMeansOneLogLineAndSilence) {
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "no-such-driver");
    engine::SdlAudio audio(Services());
    EXPECT_TRUE(audio.silent());
    EXPECT_EQ(LogLinesWith("audio"), 1);
    audio.Play(1, "Audio/tune", true, 1.0f);
    audio.Play(2, "Audio/beep", false, 1.0f);
    audio.SetVolume(1, 0.3f);
    EXPECT_FALSE(audio.IsPlaying(1));
    EXPECT_FALSE(audio.IsPlaying(2));
    audio.Stop(1);
    EXPECT_EQ(LogLinesWith("audio"), 1);
}

// The game's own clips as the desktop plays them: the encoded files, decoded by the mixer, last as
// long as their WAV originals, start where they start and sound as loud.
struct DecodedClip {
    double seconds = 0;
    double rmsDb = -200;
    double onset = -1;  // seconds to the first sample above a whisper
};

DecodedClip Decode(const fs::path& file) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    EXPECT_NE(chunk, nullptr) << file << ": " << Mix_GetError();
    DecodedClip c;
    if (!chunk) return c;
    // The mixer was opened at 44.1 kHz, 16-bit stereo; both channels carry the mono clip.
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    const size_t frames = chunk->alen / 4;
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double v = s[2 * i] / 32768.0;
        sum += v * v;
        if (c.onset < 0 && std::abs(v) > 0.01) c.onset = i / 44100.0;
    }
    c.seconds = frames / 44100.0;
    if (frames > 0 && sum > 0) c.rmsDb = 10 * std::log10(sum / frames);
    Mix_FreeChunk(chunk);
    return c;
}

TEST(EncodedClips, TheMixerDecodesThemToTheLengthAndLevelOfTheOriginals) {
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << "this SDL_mixer cannot decode MP3";
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();

    const fs::path folder = fs::path(CHOSEONG_GENERATED_RESOURCES) / "Audio";
    std::uintmax_t encodedBytes = 0;
    bool any = false;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".wav") continue;
        const fs::path mp3 = fs::path(entry.path()).replace_extension(".mp3");
        SCOPED_TRACE(mp3.filename().string());
        ASSERT_TRUE(fs::exists(mp3)) << "no encoded clip beside " << entry.path();
        any = true;
        encodedBytes += fs::file_size(mp3);
        const DecodedClip original = Decode(entry.path()), encoded = Decode(mp3);
        // A loop that came back longer would stall at its seam.
        EXPECT_NEAR(encoded.seconds, original.seconds, 0.002);
        EXPECT_NEAR(encoded.onset, original.onset, 0.002);
        EXPECT_NEAR(encoded.rmsDb, original.rmsDb, 1.0);
    }
    EXPECT_TRUE(any) << "no clips in " << folder;
    EXPECT_LT(encodedBytes, 300u * 1000u);

    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(EncodedClips, TheGamePlaysTheEncodedClips) {
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "dummy");
    engine::Resources resources;
    resources.AddRoot(CHOSEONG_GENERATED_RESOURCES);
    engine::Log log;
    log.SetEcho(false);
    ASSERT_EQ(resources.FindAudio("Audio/bgm_main")->extension(), ".mp3");
    engine::SdlAudio audio({&resources, &log});
    ASSERT_FALSE(audio.silent());
    audio.Play(1, "Audio/bgm_main", true, 1.0f);
    audio.Play(2, "Audio/effect_win", false, 1.0f);
    EXPECT_TRUE(audio.IsPlaying(1));
    EXPECT_TRUE(audio.IsPlaying(2));
    for (const std::string& line : log.Lines()) ADD_FAILURE() << line;
}

TEST(X11Probe, XvfbOffersNoHardwareOpenGl) {
    // The tests run on Xvfb, which has no DRI: the backend goes straight to SDL's own renderer.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        EXPECT_TRUE(engine::X11WithoutHardwareGl(window));
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// --- sprites ------------------------------------------------------------------------------------

// The pixels of one sprite texture, as the software renderer copies it onto a surface.
std::vector<uint32_t> PixelsOf(engine::SpriteCache& cache, SDL_Renderer* renderer,
                               const engine::Resources& res, const std::string& path, int w,
                               int h) {
    SDL_Texture* texture = cache.Get(res, path, w, h, 0);
    if (!texture) return {};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_Rect all{0, 0, w, h};
    SDL_RenderCopy(renderer, texture, nullptr, &all);
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
    return out;
}

// Every window size draws a drawing anew; the cache keeps a bounded number however many.
TEST(SpriteCache, StopsAtItsBoundAcrossManySizes) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    engine::Resources res;
    res.AddRoot(testing_support::SourceResources());
    {
        engine::SpriteCache cache(renderer);
        uint64_t now = 0;
        for (int size = 1; size <= static_cast<int>(engine::SpriteCache::kMaxTextures) + 50; ++size)
            ASSERT_NE(cache.Get(res, "Images/UI/icon_close", size, size, ++now), nullptr) << size;
        EXPECT_EQ(cache.size(), engine::SpriteCache::kMaxTextures);
        // The newest stays; the oldest went.
        const size_t before = cache.size();
        cache.Get(res, "Images/UI/icon_close",
                  static_cast<int>(engine::SpriteCache::kMaxTextures) + 50,
                  static_cast<int>(engine::SpriteCache::kMaxTextures) + 50, ++now);
        EXPECT_EQ(cache.size(), before);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST(SpriteCache, AScreenRasterisedInBandsAtOnceMatchesItRasterisedWhole) {
    // A screen-sized background has gradients and shapes across the band edges.
    const int w = 450, h = 800;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    engine::Resources res;
    res.AddRoot(testing_support::SourceResources());
    for (const char* path : {"Images/UI/bg_main", "Images/UI/bg_game"}) {
        engine::SpriteCache whole(renderer), banded(renderer);
        banded.Prepare(res, {{path, w, h}, {"Images/UI/icon_close", 40, 40}}, 0);
        const std::vector<uint32_t> a = PixelsOf(whole, renderer, res, path, w, h);
        const std::vector<uint32_t> b = PixelsOf(banded, renderer, res, path, w, h);
        ASSERT_EQ(a.size(), b.size());
        ASSERT_FALSE(a.empty()) << path;
        int worst = 0, worstRow = -1;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                       static_cast<int>((b[i] >> shift) & 0xFF));
                if (d > worst) {
                    worst = d;
                    worstRow = static_cast<int>(i) / w;
                }
            }
        EXPECT_LE(worst, 2) << path << ": the bands differ most in row " << worstRow;
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace

namespace {

// A software renderer on a surface of its own: the sprite cache without a window.
struct OffscreenRenderer {
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    ~OffscreenRenderer() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
};

// A raster kept on disk is found again by the drawing's content and size only; what lies under
// its name that is not a whole raster of ours (cut short, of another kind, a link) is passed over.
TEST(RasterCache, FindsWhatItKeptAndPassesOverWhatIsNotARaster) {
    const fs::path folder = testing_support::MakeTempFolder("rasters");
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(red, nullptr);
    SDL_FillRect(red, nullptr, 0xffe02020);
    engine::RasterCache cache(folder);
    cache.Keep("<svg/>", 3, 2, red);
    SDL_Surface* found = cache.Find("<svg/>", 3, 2);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->w, 3);
    EXPECT_EQ(found->h, 2);
    EXPECT_EQ(static_cast<uint32_t*>(found->pixels)[5], 0xffe02020u);
    SDL_FreeSurface(found);
    EXPECT_EQ(cache.Find("<svg />", 3, 2), nullptr);
    EXPECT_EQ(cache.Find("<svg/>", 3, 3), nullptr);
    EXPECT_EQ(engine::RasterCache().Find("<svg/>", 3, 2), nullptr);

    fs::path kept;
    for (const auto& entry : fs::directory_iterator(folder)) kept = entry.path();
    ASSERT_FALSE(kept.empty());
    const fs::path whole = folder / "whole";
    fs::copy_file(kept, whole);
    const std::vector<std::pair<const char*, std::function<void()>>> spoilt = {
        {"cut short", [&] { fs::resize_file(kept, fs::file_size(kept) - 1); }},
        {"another kind of file", [&] { std::ofstream(kept, std::ios::binary) << "CQRAST99"; }},
        {"a link to a raster",
         [&] {
             fs::remove(kept);
             fs::create_symlink(whole, kept);
         }},
    };
    for (const auto& [what, spoil] : spoilt) {
        fs::remove(kept);
        fs::copy_file(whole, kept);
        spoil();
        EXPECT_EQ(cache.Find("<svg/>", 3, 2), nullptr) << what;
    }
    SDL_FreeSurface(red);
    fs::remove_all(folder);
}

// A drawing once rasterised comes from the disk in a later run, whether it is drawn on its own or
// with a screen of others at once.
TEST(SpriteCache, ADrawingKeptOnDiskIsNotRasterisedAgain) {
    const fs::path folder = testing_support::MakeTempFolder("rasters");
    OffscreenRenderer off;
    engine::Resources res;
    res.AddRoot(testing_support::SourceResources());
    const std::string path = "Images/UI/icon_close";
    const std::optional<std::string> svg = engine::Resources::ReadFile(*res.FindSprite(path));
    ASSERT_TRUE(svg);
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(red, nullptr, 0xffe02020);
    engine::RasterCache(folder).Keep(*svg, 40, 40, red);
    SDL_FreeSurface(red);
    for (const bool prepared : {false, true}) {
        engine::SpriteCache cache(off.renderer, {}, engine::RasterCache(folder));
        if (prepared) cache.Prepare(res, {{path, 40, 40}, {"Images/UI/bg_main", 45, 80}}, 0);
        const std::vector<uint32_t> pixels = PixelsOf(cache, off.renderer, res, path, 40, 40);
        ASSERT_EQ(pixels.size(), 1600u);
        EXPECT_EQ(pixels[0], 0xffe02020u) << (prepared ? "prepared" : "drawn alone");
        EXPECT_EQ(pixels[1599], 0xffe02020u) << (prepared ? "prepared" : "drawn alone");
    }
    fs::remove_all(folder);
}

TEST(SpriteCache, APictureRasterisedInBandsIsDrawnAtEveryRectangleSize) {
    // A quiz picture in the picture rectangle's proportions (380 x 285) at every width a window
    // can give it; SDL_image rounds some band widths up by a pixel.
    OffscreenRenderer off;
    ASSERT_NE(off.renderer, nullptr);
    engine::Resources res;
    res.AddRoot(testing_support::SourceResources());
    const std::string picture = "Images/QuizData/b1_flag_france";
    std::vector<std::string> missing;
    for (int w = 100; w <= 640; ++w) {
        const int h = (w * 285 + 190) / 380;
        std::vector<std::string> lines;
        engine::SpriteCache cache(off.renderer, [&](const std::string& l) { lines.push_back(l); });
        cache.Prepare(res, {{picture, w, h}, {"Images/UI/icon_close", 40, 40}}, 0);
        const std::vector<uint32_t> px = PixelsOf(cache, off.renderer, res, picture, w, h);
        // The flag's blue stripe fills about a sixth of the picture.
        const auto blue = std::count_if(px.begin(), px.end(),
                                        [](uint32_t p) { return (p & 0xffffff) == 0x0055a4; });
        if (blue < static_cast<long>(px.size()) / 10 || !lines.empty())
            missing.push_back(std::to_string(w) + "x" + std::to_string(h));
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " sizes without the picture, the first "
                                 << (missing.empty() ? "" : missing.front());
}

TEST(SpriteCache, AFailedRasterIsLoggedOnceByNameAndSizeAndNeverCached) {
    OffscreenRenderer off;
    ASSERT_NE(off.renderer, nullptr);
    engine::Resources res;
    res.AddRoot(fs::path(CHOSEONG_TEST_DATA) / "fixtures");
    res.AddRoot(testing_support::SourceResources());
    std::vector<std::string> lines;
    engine::SpriteCache cache(off.renderer, [&](const std::string& l) { lines.push_back(l); });
    // Once through the threads that rasterise a new screen, once drawn on its own.
    cache.Prepare(res, {{"Images/broken", 300, 200}, {"Images/UI/icon_close", 40, 40}}, 0);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(cache.Get(res, "Images/broken", 300, 200, frame), nullptr);
        EXPECT_EQ(cache.Get(res, "Images/broken", 120, 80, frame), nullptr);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Images/broken 300x200"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Images/broken 120x80"), std::string::npos) << lines[1];
    EXPECT_EQ(cache.failures().size(), 2u);
    EXPECT_NE(cache.Get(res, "Images/UI/icon_close", 40, 40, 3), nullptr);
    EXPECT_EQ(cache.size(), 1u) << "a failed raster is kept among the textures";
}

// A window resized again and again over a broken picture fails at every size: each is logged, and
// the cache keeps only the latest of them.
TEST(SpriteCache, KeepsABoundedNumberOfFailuresAndLogsEach) {
    OffscreenRenderer off;
    ASSERT_NE(off.renderer, nullptr);
    engine::Resources res;
    res.AddRoot(fs::path(CHOSEONG_TEST_DATA) / "fixtures");
    std::vector<std::string> lines;
    engine::SpriteCache cache(off.renderer, [&](const std::string& l) { lines.push_back(l); });
    const int sizes = static_cast<int>(engine::SpriteCache::kMaxFailures) + 50;
    for (int w = 1; w <= sizes; ++w)
        EXPECT_EQ(cache.Get(res, "Images/broken", w, 10, static_cast<uint64_t>(w)), nullptr);
    EXPECT_EQ(lines.size(), static_cast<size_t>(sizes));
    ASSERT_EQ(cache.failures().size(), engine::SpriteCache::kMaxFailures);
    EXPECT_EQ(cache.failures().front(), "Images/broken 51x10");
    EXPECT_EQ(cache.failures().back(), "Images/broken " + std::to_string(sizes) + "x10");
    // A size still kept is not tried again; one that dropped out is, and is logged again.
    cache.Get(res, "Images/broken", sizes, 10, 0);
    EXPECT_EQ(lines.size(), static_cast<size_t>(sizes));
    cache.Get(res, "Images/broken", 1, 10, 0);
    EXPECT_EQ(lines.size(), static_cast<size_t>(sizes) + 1);
    EXPECT_EQ(cache.failures().size(), engine::SpriteCache::kMaxFailures);
}

}  // namespace
