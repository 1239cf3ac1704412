// The mascot as the window paints it: at fixed poses, pixel for pixel what painting each of its
// triangles in turn with blending over the frame gives, lit and unlit, and a see-through one still
// blended over what lies under it; and while it moves, the frame painted again only where it moved
// is the frame painted whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/character/character_view.h"
#include "engine/core/components.h"
#include "engine/core/display_list.h"
#include "engine/present/presentation.h"
#include "engine/sdl/sdl_backend.h"
#include "tests/support/test_files.h"

namespace {

using engine::DisplayList;
using engine::DrawCommand;
using engine::GameObject;

// What the frame shows, 0xRRGGBB per pixel.
std::vector<uint32_t> Frame(engine::SdlBackend& window, int& w, int& h) {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(window.ReadFrame(pixels, w, h));
    for (uint32_t& p : pixels) p &= 0xffffff;
    return pixels;
}

// Every triangle of the list, one after another with blending, over `under`, placed on the canvas
// as the window places it.
std::vector<uint32_t> PaintedOneByOne(const std::vector<uint32_t>& under, int w, int h,
                                      const DisplayList& list) {
    std::vector<uint32_t> pixels = under;
    for (uint32_t& p : pixels) p |= 0xff000000u;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    EXPECT_NE(renderer, nullptr) << SDL_GetError();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const engine::CanvasPixels canvas(engine::FitCanvas(w, h), 0, 0);
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(v * 255.0f)); };
    for (const DrawCommand& cmd : list.commands)
        for (const engine::Triangle2D& t : cmd.triangles) {
            SDL_Vertex v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = {{canvas.X(t.x[k]), canvas.Y(t.y[k])},
                        {channel(t.color.r), channel(t.color.g), channel(t.color.b),
                         channel(t.color.a)},
                        {0, 0}};
            SDL_RenderGeometry(renderer, nullptr, v, 3, nullptr, 0);
        }
    SDL_RenderFlush(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    for (uint32_t& p : pixels) p &= 0xffffff;
    return pixels;
}

long Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    long n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n + static_cast<long>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

TEST(CharacterPaint, EveryPoseIsPaintedAsItsTrianglesOneByOne) {
    std::string error;
    auto window = engine::SdlBackend::Create("", error);
    ASSERT_TRUE(window) << error;
    auto model =
        std::make_shared<const engine::character::Model>(engine::character::Model::LoadFromFile(
            (testing_support::SourceResources() / "Models" / "character.json").string()));

    const engine::Rect rect{60, 140, 600, 900};
    GameObject lamp("Lamp");
    auto* light = lamp.AddComponent<engine::Light>();
    // The figure at `seconds` into a motion, as the view draws it.
    auto drawn = [&](int motion, float seconds, bool lit) {
        GameObject figure("Figure");
        figure.SetRect(rect);
        auto* animator = figure.AddComponent<engine::Animator>();
        animator->SetInteger("motionNo", motion);
        animator->Advance(seconds);
        auto* view = figure.AddComponent<engine::character::CharacterView>();
        view->model = model;
        view->light = light;
        light->enabled = lit;
        DisplayList list;
        view->Draw(rect, list);
        for (DrawCommand& cmd : list.commands) cmd.source = nullptr;
        return list;
    };

    // The frame with nothing drawn on it, under every pose.
    int w = 0, h = 0;
    window->Present(DisplayList{});
    const std::vector<uint32_t> empty = Frame(*window, w, h);
    ASSERT_GT(w * h, 0);

    const struct {
        int motion;
        float seconds;
        bool lit;
    } poses[] = {{1, 0.0f, true},  {1, 0.45f, true},  {1, 1.3f, false}, {2, 0.2f, true},
                 {5, 0.8f, true},  {9, 0.35f, false}, {13, 1.1f, true}, {18, 0.6f, true},
                 {24, 0.9f, true}, {24, 30.0f, true}};
    for (const auto& pose : poses) {
        SCOPED_TRACE("motion " + std::to_string(pose.motion) + " at " +
                     std::to_string(pose.seconds) + " s" + (pose.lit ? "" : ", unlit"));
        const DisplayList list = drawn(pose.motion, pose.seconds, pose.lit);
        ASSERT_EQ(list.commands.size(), 1u);
        ASSERT_GT(list.commands[0].triangles.size(), 1000u);
        window->Present(list);
        const std::vector<uint32_t> painted = Frame(*window, w, h);
        EXPECT_NE(Differing(painted, empty), 0);
        EXPECT_EQ(Differing(painted, PaintedOneByOne(empty, w, h, list)), 0);
    }

    // A see-through triangle over the figure is blended with what it covers.
    DisplayList list = drawn(3, 0.5f, true);
    engine::Triangle2D veil;
    veil.x[0] = 100, veil.y[0] = 300, veil.x[1] = 620, veil.y[1] = 300, veil.x[2] = 360,
    veil.y[2] = 1000;
    veil.color = {0.9f, 0.1f, 0.2f, 0.5f};
    list.commands[0].triangles.push_back(veil);
    window->Present(list);
    const std::vector<uint32_t> veiled = Frame(*window, w, h);
    EXPECT_EQ(Differing(veiled, PaintedOneByOne(empty, w, h, list)), 0);
}

// The scene around a moving figure: a fill under it, a see-through panel and a text across it,
// and over it a dimmed veil and a text cut at its own rectangle.
DisplayList Around(const DisplayList& figure) {
    DisplayList list;
    auto fill = [&](engine::Rect r, engine::Color c) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Fill;
        cmd.rect = r;
        cmd.color = c;
        list.commands.push_back(cmd);
    };
    auto text = [&](engine::Rect r, const std::string& words, float size) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Text;
        cmd.rect = r;
        cmd.text = words;
        cmd.size = size;
        cmd.minSize = size;
        cmd.wrap = false;
        cmd.color = {0.1f, 0.1f, 0.3f, 1};
        list.commands.push_back(cmd);
    };
    fill({0, 0, 720, 1280}, {0.55f, 0.8f, 0.95f, 1});
    fill({100, 500, 520, 300}, {1, 1, 1, 0.6f});
    text({80, 600, 560, 80}, "초성 퀴즈 마스코트", 56);
    for (const DrawCommand& cmd : figure.commands) list.commands.push_back(cmd);
    fill({0, 700, 720, 200}, {0, 0, 0, 0.3f});
    text({300, 400, 120, 60}, "잘리는 아주 긴 글자", 60);
    return list;
}

TEST(CharacterPaint, AMovingFigureLeavesTheFrameAWholeRepaintWouldGive) {
    std::string error;
    auto window = engine::SdlBackend::Create("", error);
    ASSERT_TRUE(window) << error;
    auto model =
        std::make_shared<const engine::character::Model>(engine::character::Model::LoadFromFile(
            (testing_support::SourceResources() / "Models" / "character.json").string()));
    const engine::Rect rect{60, 140, 600, 900};
    auto drawn = [&](int motion, float seconds) {
        GameObject figure("Figure");
        figure.SetRect(rect);
        auto* animator = figure.AddComponent<engine::Animator>();
        animator->SetInteger("motionNo", motion);
        animator->Advance(seconds);
        auto* view = figure.AddComponent<engine::character::CharacterView>();
        view->model = model;
        DisplayList list;
        view->Draw(rect, list);
        for (DrawCommand& cmd : list.commands) cmd.source = nullptr;
        return Around(list);
    };
    // A jump and the base loop: the figure moves a long way between some frames and hardly at
    // all between others.
    DisplayList before = drawn(6, 0);
    window->Present(before);
    int moves = 0;
    for (auto [motion, seconds] : {std::pair{6, 0.3f},
                                   {6, 0.35f},
                                   {6, 0.7f},
                                   {6, 0.75f},
                                   {6, 1.6f},
                                   {1, 0.5f},
                                   {1, 0.52f},
                                   {1, 1.9f}}) {
        SCOPED_TRACE("motion " + std::to_string(motion) + " at " + std::to_string(seconds) + " s");
        const DisplayList now = drawn(motion, seconds);
        moves += !engine::PaintsTheSame(now, before);
        window->Present(now);
        int w = 0, h = 0;
        const std::vector<uint32_t> moved = Frame(*window, w, h);
        window->Present(DisplayList{});
        window->Present(now);
        const std::vector<uint32_t> whole = Frame(*window, w, h);
        EXPECT_EQ(Differing(moved, whole), 0);
        before = now;
    }
    EXPECT_GE(moves, 6);
}

}  // namespace
