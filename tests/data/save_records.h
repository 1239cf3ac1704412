// Save records that tell each other apart, shared by the tests that save while something else
// happens to the file.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "data/save_data.h"
#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/headless/headless_backend.h"
#include "engine/ui/widget_layer.h"

namespace save_records {

// Record k differs from record k - 1 in size and in many places, so a mix of the two never reads
// back as either.
inline SaveData Record(int k) {
    SaveData d;
    d.LastGameTime = "저장 " + std::to_string(k) + std::string(static_cast<size_t>(k % 7), '+');
    d.gold = k;
    d.exp = static_cast<float>(k) * 0.5f;
    d.nowStage = 1 + k % 100;
    d.lastStage = d.nowStage;
    d.bStageQuizData = true;
    for (int s = 0; s < Globals::MAX_STAGE; ++s) {
        d.stageArray[static_cast<size_t>(s)].getGold = (k + s) % 16;
        d.stageArray[static_cast<size_t>(s)].clear = (k + s) % 2 == 0;
        for (int b = 0; b < Globals::MAX_STEP; ++b)
            d.stageArray[static_cast<size_t>(s)].quizIndexList[static_cast<size_t>(b)] =
                (k * 31 + s * 5 + b) % 500;
    }
    return d;
}

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A headless engine with only a UtilController on it, saving into `folder`: no scene and no tables,
// so a thread or a child process saves as fast as the disk lets it.
struct Saver {
    explicit Saver(const std::filesystem::path& folder) : engine(backend, Config(folder)) {}

    static engine::EngineConfig Config(const std::filesystem::path& folder) {
        engine::EngineConfig config;
        config.ui = engine::WidgetLayer();
        config.dataFolder = folder;
        config.locale = "en_US";
        config.echoLog = false;
        return config;
    }

    engine::HeadlessBackend backend;
    engine::Engine engine;
    engine::GameObject holder{"UtilController"};
    UtilController* util = holder.AddComponent<UtilController>();
};

}  // namespace save_records
