// A reader thread beside the saving one: labelled for `make test-tsan` (ctest -L threads).
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "data/save_data.h"
#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/headless/headless_backend.h"
#include "tests/data/save_records.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using save_records::ReadAll;
using save_records::Record;

// A reader that opens the file while saves replace it sees one whole record each time, never a
// mix of two or a file cut short: each save is a new file renamed over the old name, so no reader
// ever holds an inode that a later save writes into.
TEST(CrashSafeSave, AReaderDuringAThousandSavesSeesOnlyWholeRecords) {
    const fs::path folder = testing_support::MakeTempFolder("read-while-saving");
    const fs::path file = folder / UtilController::identifier;
    save_records::Saver saver(folder);
    UtilController* util = saver.util;
    util->mySaveData = Record(0);
    util->savePrefs();

    std::atomic<bool> done{false};
    int reads = 0, torn = 0;
    std::string firstTorn;
    std::thread reader([&] {
        while (!done) {
            const std::string bytes = ReadAll(file);
            auto record = SaveDataFromFile(bytes);
            ++reads;
            if (!record || bytes != SaveDataToFile(Record(record->gold))) {
                if (++torn == 1) firstTorn = std::to_string(bytes.size()) + " bytes";
            }
        }
    });
    for (int k = 1; k <= 1000; ++k) {
        util->mySaveData = Record(k);
        util->savePrefs();
    }
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads; the first: " << firstTorn;
    EXPECT_GT(reads, 0);
    EXPECT_EQ(ReadAll(file), SaveDataToFile(Record(1000)));
    fs::remove_all(folder);
}

}  // namespace
