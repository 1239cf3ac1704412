// The engine on its own, headless: one frame of a 300-object screen (Update, layout, display
// list) and building that screen from its scene file. Targets: < 50 us a frame, < 3 ms a load.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/core/behaviour.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/widgets.h"

namespace {

constexpr const char* kCrowd = "Crowd";  // bench/fixtures/Scenes/Crowd.json: 300 objects

// Rewrites every card's score each frame, as a screen with running counters does.
class ScoreTicker : public engine::Behaviour {
public:
    std::vector<engine::Text*> scores;
    void Update() override {
        ++frame_;
        for (size_t i = 0; i < scores.size(); ++i)
            scores[i]->text = std::to_string((frame_ + i * 37) % 1000) + "점";
    }

private:
    size_t frame_ = 0;
};

void AddTicker(engine::Engine& engine) {
    auto object = std::make_unique<engine::GameObject>("Ticker");
    auto* ticker = object->AddComponent<ScoreTicker>();
    ticker->SetClassName("ScoreTicker");
    for (auto& root : engine.roots())
        for (auto& child : root->children())
            if (engine::GameObject* value = child->FindDescendant("Value"))
                if (auto* text = value->GetComponent<engine::Text>())
                    ticker->scores.push_back(text);
    engine.Instantiate(std::move(object));
}

long CountObjects(const engine::GameObject& o) {
    long n = 1;
    for (auto& c : o.children()) n += CountObjects(*c);
    return n;
}

void BM_CrowdFrame(benchmark::State& state) {
    bench::TempFolder data("engine-frame");
    bench::HeadlessRun run(data.path(), false);
    std::string error;
    if (!run.Start(kCrowd, error))
        return state.SkipWithError(("Crowd did not load: " + error).c_str());
    AddTicker(run.engine());
    run.engine().RunFrame();
    long objects = 0;
    for (auto& root : run.engine().roots()) objects += CountObjects(*root);
    for (auto _ : state) run.engine().RunFrame();
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["draws"] = static_cast<double>(run.engine().displayList().commands.size());
    state.SetLabel("target < 50 us");
}
BENCHMARK(BM_CrowdFrame)->Unit(benchmark::kMicrosecond);

// The scene file to objects: read, parse, build, bind, sprite look-ups.
void BM_CrowdLoad(benchmark::State& state) {
    bench::TempFolder data("engine-load");
    bench::HeadlessRun run(data.path(), false);
    engine::SceneLoader loader(run.engine().resources(), run.registry());
    for (auto _ : state) {
        auto roots = loader.Load(kCrowd);
        benchmark::DoNotOptimize(roots.data());
        state.PauseTiming();
        roots.clear();
        state.ResumeTiming();
    }
    state.SetLabel("target < 3 ms");
}
BENCHMARK(BM_CrowdLoad)->Unit(benchmark::kMillisecond);

// A scene change as the player waits for it: the old screen destroyed, the new one built and
// awoken, and its first frame.
void BM_CrowdSceneChange(benchmark::State& state) {
    bench::TempFolder data("engine-change");
    bench::HeadlessRun run(data.path(), false);
    std::string error;
    if (!run.Start(kCrowd, error))
        return state.SkipWithError(("Crowd did not load: " + error).c_str());
    for (auto _ : state) {
        run.engine().LoadScene(kCrowd);
        run.engine().RunFrame();
    }
    if (!run.engine().fatalError().empty()) state.SkipWithError(run.engine().fatalError().c_str());
}
BENCHMARK(BM_CrowdSceneChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
