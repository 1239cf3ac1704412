// The desktop window itself (run under Xvfb): what it paints, read back from its own screenshots,
// and with what it was handed; presses, keys and the close button sent as SDL events; the
// letterbox after a resize; the platform calls; frame pacing; and why a window cannot open.
#include "engine/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/drawable.h"
#include "engine/ui/widgets.h"
#include "tests/engine/sdl/sdl_test_support.h"

namespace {

using namespace sdl_testing;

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

}  // namespace
