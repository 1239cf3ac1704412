// What each fuzzer does with one input, shared with the test that replays the inputs kept under
// tests/corpus/: an empty string when the input was handled as the game handles it, else what
// went wrong. Memory faults are the sanitizers' to find; these checks add the properties a plain
// crash would not show.
#pragma once

#include <string>
#include <string_view>

#include "data/csv_reader.h"
#include "data/save_data.h"
#include "engine/services/locale.h"

namespace fuzzing {

// A table as the game reads one from its resources: bytes that are not UTF-8 are refused with a
// message; anything else parses into rows that hold only header columns, each from a later line.
inline std::string CheckCsvInput(std::string_view bytes) {
    static const auto locale = engine::MakeSystemLocale("ko_KR");
    CsvSheet sheet;
    try {
        sheet = CSVReader::Decode("Data/fuzz.csv", std::string(bytes), *locale);
    } catch (const CsvResourceError& e) {
        if (std::string_view(e.what()).rfind("Data/fuzz.csv:", 0) != 0)
            return std::string("the refusal does not name the file: ") + e.what();
        return {};
    }
    if (sheet.rows.size() != sheet.lines.size())
        return "rows and their line numbers differ in count";
    size_t previous = 2;
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        if (sheet.lines[r] <= previous) return "row line numbers do not increase past the header";
        previous = sheet.lines[r];
        if (sheet.rows[r].size() > sheet.columns.size())
            return "a row holds more cells than the header names";
        for (const auto& [column, value] : sheet.rows[r]) {
            bool named = false;
            for (const std::string& c : sheet.columns) named = named || c == column;
            if (!named) return "a row holds a column the header does not name: " + column;
            (void)TextOf(value);
        }
    }
    return {};
}

// A save file as the game loads one: unreadable bytes give no record; a record that was read
// must write a file that reads back as the same record, byte for byte on the next write, or the
// player's progress would be lost at the following start.
inline std::string CheckSaveInput(std::string_view bytes) {
    std::string error;
    auto record = SaveDataFromFile(std::string(bytes), &error);
    if (!record) return {};
    const std::string written = SaveDataToFile(*record);
    auto again = SaveDataFromFile(written, &error);
    if (!again)
        return "the record read from the input writes a file that does not read back: " + error;
    if (!(*again == *record))
        return "the record read from the input changes through a write and a read";
    if (SaveDataToFile(*again) != written) return "the written file changes on the next write";
    return {};
}

}  // namespace fuzzing
