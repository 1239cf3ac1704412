// The game itself, headless and in-process: the CPU of one frame of the "Game" scene while a
// question waits for an answer (target < 50 us), and start-up to the first frame of "Main".
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench/bench_support.h"

namespace {

void BM_GameFrame(benchmark::State& state) {
    bench::TempFolder data("game-frame");
    bench::HeadlessRun run(data.path(), true);
    std::string error;
    if (!run.Start("Game", error))
        return state.SkipWithError(("Game did not start: " + error).c_str());
    // Past the question's entrance, so the frames measured are the waiting ones.
    for (int i = 0; i < 120; ++i) run.engine().RunFrame();
    for (auto _ : state) run.engine().RunFrame();
    if (run.engine().sceneName() != "Game" || !run.engine().running())
        return state.SkipWithError(("the run left Game for " + run.engine().sceneName()).c_str());
    state.counters["draws"] = static_cast<double>(run.engine().displayList().commands.size());
    state.SetLabel("target < 50 us");
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// A returning player's start: engine, services, tables, save file, the Main scene and its first
// frame. Quitting is not counted.
void BM_StartupToMainFirstFrame(benchmark::State& state) {
    bench::TempFolder data("game-startup");
    {
        bench::HeadlessRun first(data.path(), true);
        std::string error;
        if (!first.Start("Main", error))
            return state.SkipWithError(("Main did not start: " + error).c_str());
    }
    for (auto _ : state) {
        std::optional<bench::HeadlessRun> run;
        run.emplace(data.path(), true);
        std::string error;
        const bool started = run->Start("Main", error);
        state.PauseTiming();
        if (!started) {
            state.SkipWithError(("Main did not start: " + error).c_str());
            break;
        }
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToMainFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
