// The inputs kept under tests/corpus/<fuzzer>/ (ones a fuzzer crashed on, and a few hand-made
// edge cases) replayed through the fuzzers' own checks, so a fixed fault stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "fuzz/entries.h"

namespace {

namespace fs = std::filesystem;

void Replay(const std::string& fuzzer, const std::function<std::string(std::string_view)>& check) {
    const fs::path folder = fs::path(CHOSEONG_TEST_DATA) / "corpus" / fuzzer;
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(check(bytes), "") << entry.path().filename();
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "nothing kept under " << folder;
}

TEST(FuzzCorpus, TableReaderInputs) { Replay("csv_reader", fuzzing::CheckCsvInput); }

TEST(FuzzCorpus, SaveFileInputs) { Replay("save_file", fuzzing::CheckSaveInput); }

// The one fault the save-file fuzzer found: a number beyond the float range read into a float
// field became infinity, the next save wrote it as a word no JSON reader takes, and the start
// after that lost the whole record. Such a number now keeps the field's default.
TEST(FuzzCorpus, AnExperienceBeyondTheFloatRangeKeepsTheDefault) {
    auto record = SaveDataFromFile(
        "\xEF\xBB\xBF{\"level\":3,\"exp\":1e39,\"stageArray\":[{\"getExp\":-4e38}]}");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->level, 3);
    EXPECT_EQ(record->exp, 0.0f);
    EXPECT_EQ(record->stageArray[0].getExp, 0.0f);
    // The largest float itself is kept, and survives its own file form.
    record = SaveDataFromFile("{\"exp\":3.4028234663852886e38}");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->exp, std::numeric_limits<float>::max());
    EXPECT_EQ(fuzzing::CheckSaveInput(SaveDataToFile(*record)), "");
}

}  // namespace
