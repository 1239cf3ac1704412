// The game's data on disk: the five shipped tables (target < 2 ms together), one save of the
// record with the disk flush off (target < 200 us), and one load of a save file in which all
// 100 stages are played.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/bench_support.h"
#include "data/csv_reader.h"
#include "data/util_controller.h"

namespace {

// A player who has cleared every stage.
void FillEveryStage(SaveData& save) {
    save.level = 60;
    save.motion = 12;
    save.gold = 123456;
    save.exp = 98765.5f;
    save.nowStage = Globals::MAX_STAGE;
    save.lastStage = Globals::MAX_STAGE;
    save.enchatExpLevel = 9;
    save.LastGameTime = "2026-12-23 07:30:00";
    for (int s = 0; s < Globals::MAX_STAGE; ++s) {
        Stage& stage = save.stageArray.at(static_cast<size_t>(s));
        stage.clear = true;
        stage.getGold = 40 + s;
        stage.getExp = 55.25f + static_cast<float>(s);
    }
}

bool EveryStageCleared(const SaveData& save) {
    return save.stageArray.size() == static_cast<size_t>(Globals::MAX_STAGE) &&
           std::all_of(save.stageArray.begin(), save.stageArray.end(),
                       [](const Stage& s) { return s.clear; });
}

void BM_ReadTables(benchmark::State& state) {
    bench::TempFolder data("data-tables");
    bench::HeadlessRun run(data.path(), false);
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const char* table : {"Data/quizdata_onset", "Data/stringinfo", "Data/popupwindow",
                                  "Data/motionInfo", "Data/hangul"}) {
            CsvTable t = CSVReader::Read(table);
            rows += t.size();
            benchmark::DoNotOptimize(t.data());
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetLabel("five tables; target < 2 ms");
}
BENCHMARK(BM_ReadTables)->Unit(benchmark::kMillisecond);

// A running game's data service, its record filled with every stage.
struct Service {
    bench::TempFolder data{"data-save"};
    bench::HeadlessRun run{data.path(), true};
    UtilController* util = nullptr;
    std::string error;

    Service() {
        if (!run.Start("Main", error)) return;
        util = UtilController::instance;
        if (!util) {
            error = "no data service in Main";
            return;
        }
        FillEveryStage(util->mySaveData);
    }
};

void BM_SavePrefs(benchmark::State& state) {
    Service s;
    if (!s.util) return state.SkipWithError(s.error.c_str());
    s.run.engine().storage().SetSync(false);
    for (auto _ : state) s.util->savePrefs();
    state.counters["bytes"] = static_cast<double>(
        s.run.engine().storage().Read(UtilController::identifier).value_or("").size());
    state.SetLabel("no fsync; target < 200 us");
}
BENCHMARK(BM_SavePrefs)->Unit(benchmark::kMicrosecond);

// Read the file, parse it over a new record, read the preferences.
void BM_LoadFullSave(benchmark::State& state) {
    Service s;
    if (!s.util) return state.SkipWithError(s.error.c_str());
    s.util->savePrefs();
    for (auto _ : state) s.util->loadPrefs();
    if (!EveryStageCleared(s.util->mySaveData))
        return state.SkipWithError("the loaded record lost stages");
    state.SetLabel("100 stages filled");
}
BENCHMARK(BM_LoadFullSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
