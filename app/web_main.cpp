// choseong-quiz in a browser: the page's query string as the command line, the web backend, and
// the frame loop driven by the browser's animation frames.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/ui/semantics.h"
#include "engine/ui/widget_layer.h"
#include "engine/web/web_backend.h"
#include "outreach/ad_mob_manager.h"
#include "outreach/simulated_network.h"

namespace fs = std::filesystem;

extern "C" {
// web_canvas.js: what the page shows once the player has quit.
void choseong_page_quit(const char* error);
}

namespace {

// Where the page's packaged files and the IndexedDB-backed data folder are mounted.
constexpr const char* kResources = "/resources";
constexpr const char* kGenerated = "/generated";
constexpr const char* kDataFolder = "/data";

// How long frames take, per scene, for the page to report.
struct SceneFrames {
    static constexpr size_t kKept = 1200;
    double firstFrameAt = 0;  // ms since navigation
    long frames = 0;
    std::vector<double> recentMs;  // the last kKept frames, oldest overwritten first
};

struct WebGame {
    std::unique_ptr<engine::WebBackend> backend;
    std::unique_ptr<engine::Engine> engine;
    std::map<std::string, SceneFrames> scenes;
    int appliedFps = 0;
    std::string reply;  // the last JSON handed to the page
};

WebGame* g_game = nullptr;

void ApplyFrameRate(WebGame& game) {
    const int fps = game.backend->targetFrameRate();
    if (fps == game.appliedFps) return;
    game.appliedFps = fps;
    // Animation frames come at the display's rate (60 on phones); a lower target skips some.
    const int interval = std::max(1, static_cast<int>(60.0 / fps + 0.5));
    emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
}

void Frame() {
    WebGame& game = *g_game;
    const double start = emscripten_get_now();
    game.engine->RunFrame();
    const double end = emscripten_get_now();
    if (!game.engine->running()) {
        emscripten_cancel_main_loop();
        choseong_page_quit(game.engine->fatalError().c_str());
        return;
    }
    SceneFrames& s = game.scenes[game.engine->sceneName()];
    // The first frame shown: one that waited for its drawings to decode showed nothing new.
    if (s.firstFrameAt == 0 && game.backend->painted()) s.firstFrameAt = end;
    if (s.recentMs.size() < SceneFrames::kKept)
        s.recentMs.push_back(end - start);
    else
        s.recentMs[static_cast<size_t>(s.frames) % SceneFrames::kKept] = end - start;
    ++s.frames;
    ApplyFrameRate(game);
}

nlohmann::json PixelRect(const engine::Rect& r) {
    const engine::WebBackend& b = *g_game->backend;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    b.CanvasToPixels(r.x, r.y, x0, y0);
    b.CanvasToPixels(r.x + r.w, r.y + r.h, x1, y1);
    return {{"x", x0}, {"y", y0}, {"w", x1 - x0}, {"h", y1 - y0}};
}

const char* Reply(const nlohmann::json& j) {
    g_game->reply = j.dump();
    return g_game->reply.c_str();
}

}  // namespace

extern "C" {

// What the last frame drew, for the page's tests: the scene, and each text and sprite with its
// rectangle in device pixels of the canvas element. Tests press what a player would see.
EMSCRIPTEN_KEEPALIVE const char* choseong_web_texts() {
    if (!g_game) return "{}";
    nlohmann::json texts = nlohmann::json::array(), sprites = nlohmann::json::array();
    for (const engine::DrawCommand& c : g_game->engine->displayList().commands) {
        if (c.kind == engine::DrawCommand::Kind::Text && !c.text.empty()) {
            nlohmann::json t = PixelRect(c.rect);
            t["text"] = c.text;
            texts.push_back(std::move(t));
        } else if (c.kind == engine::DrawCommand::Kind::Sprite) {
            nlohmann::json t = PixelRect(c.rect);
            t["sprite"] = c.sprite;
            sprites.push_back(std::move(t));
        }
    }
    // What the keyboard's focus ring is on, by the name a reader hears.
    std::string focused;
    if (const engine::GameObject* f = g_game->engine->focusedElement())
        for (const engine::SemanticNode& n :
             engine::BuildSemantics(*g_game->engine, g_game->engine->displayList()))
            if (n.object == f) focused = n.label;
    return Reply({{"scene", g_game->engine->sceneName()},
                  {"frame", g_game->engine->frameCount()},
                  {"focused", focused},
                  {"texts", std::move(texts)},
                  {"sprites", std::move(sprites)}});
}

// The rectangle of a live object by path ("Canvas/GameWindow/Back"), or null.
EMSCRIPTEN_KEEPALIVE const char* choseong_web_find(const char* path) {
    if (!g_game) return "null";
    engine::GameObject* o = g_game->engine->FindByPath(path);
    if (!o || !o->activeInHierarchy()) return "null";
    return Reply(PixelRect(o->CanvasRect(g_game->engine->screen())));
}

// Frame times per scene (CPU time of the engine's frame and its painting calls, over the last
// frames shown) and when each scene first showed, in ms since navigation.
EMSCRIPTEN_KEEPALIVE const char* choseong_web_stats() {
    if (!g_game) return "{}";
    nlohmann::json scenes = nlohmann::json::object();
    for (auto& [name, s] : g_game->scenes) {
        std::vector<double> ms = s.recentMs;
        std::sort(ms.begin(), ms.end());
        auto at = [&ms](double q) {
            return ms.empty() ? 0.0
                              : ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))];
        };
        double total = 0;
        for (double m : ms) total += m;
        scenes[name] = {{"firstFrameAt", s.firstFrameAt},
                        {"frames", s.frames},
                        {"meanMs", ms.empty() ? 0.0 : total / static_cast<double>(ms.size())},
                        {"medianMs", at(0.5)},
                        {"p95Ms", at(0.95)},
                        {"maxMs", at(1.0)}};
    }
    return Reply({{"scene", g_game->engine->sceneName()}, {"scenes", std::move(scenes)}});
}

}  // extern "C"

int main(int argc, char** argv) {
    Options opt;
    if (auto error = ParseOptions(argc, argv, opt)) {
        std::fprintf(stderr, "choseong-quiz: %s\n", error->c_str());
        choseong_page_quit(error->c_str());
        return 1;
    }

    engine::EngineConfig config;

    config.ui = engine::WidgetLayer();
    config.resourceRoots = {kResources};
    std::error_code ec;
    if (fs::is_directory(kGenerated, ec)) config.resourceRoots.push_back(kGenerated);
    config.dataFolder = kDataFolder;
    config.seed = opt.seed;
    config.locale = opt.locale;
    daily::SetTodayOverride(opt.date);

    // No worker threads in the page: the ad network counts its latency in game time.
    ads::NetworkSettings network;
    network.fill = opt.adFill;
    network.latency = opt.adLatency;
    network.threaded = false;
    ads::SimulatedNetwork::settings = network;
    ADMobManager::testMode = opt.debug;

    g_game = new WebGame();
    g_game->backend = std::make_unique<engine::WebBackend>();
    g_game->engine = std::make_unique<engine::Engine>(*g_game->backend, config);
    engine::Registry& registry = engine::Registry::Global();
    RegisterGame(registry);
    InstallSceneLoader(*g_game->engine, registry);
    g_game->engine->LoadScene(opt.scene);

    // Never returns: the browser calls Frame() on each animation frame.
    emscripten_set_main_loop(Frame, 0, true);
    return 0;
}
