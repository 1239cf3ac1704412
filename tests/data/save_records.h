// Save records that tell each other apart, shared by the tests that save while something else
// happens to the file.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "data/save_data.h"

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

}  // namespace save_records
