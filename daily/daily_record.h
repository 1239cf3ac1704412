// The player's daily results and the statistics drawn from them, kept in daily.json in the data
// folder (beside the save file, never inside it).
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "daily/calendar.h"

namespace engine {
class SaveStorage;
class Log;
}  // namespace engine

namespace daily {

inline constexpr int kPuzzlesPerDay = 5;

// One date: right or wrong for each of its puzzles answered so far, in order. A date left before
// its last puzzle is kept as far as it went, so that coming back goes on from there.
struct DayResult {
    std::vector<bool> marks;
    int Score() const;
    bool Finished() const { return marks.size() >= static_cast<size_t>(kPuzzlesPerDay); }

    friend bool operator==(const DayResult&, const DayResult&) = default;
};

struct Statistics {
    int daysPlayed = 0;
    int currentStreak = 0;  // played days in a row ending at the date asked about
    int bestStreak = 0;
    std::array<int, 6> scores{};  // how many days ended 0/5, 1/5 ... 5/5
};

class Record {
public:
    // Keyed by day number, so the map's order is the calendar's.
    std::map<long, DayResult> days;
    // Finished days whose pay is not yet known to be in the save (day numbers).
    std::set<long> unpaid;

    const DayResult* Find(const Date& date) const;
    void Add(const Date& date, DayResult result) { days[DayNumber(date)] = std::move(result); }
    // Statistics as of `date`, over the finished days: a day missed (or left unfinished) before it
    // ends the current streak.
    Statistics StatisticsAt(const Date& date) const;

    // {"version":1,"days":{"2026-12-24":"11011",...}}: one digit per puzzle, 1 right; with
    // "unpaid":["2026-12-24"] while a day's pay is owed.
    std::string ToJson() const;
    // Nothing (with the reason in `error`) for text that is not such a record.
    static std::optional<Record> FromJson(const std::string& text, std::string* error = nullptr);
};

// daily.json through the data folder's storage, written the way the save file is.
class Store {
public:
    static inline const char* const kIdentifier = "daily.json";

    // A missing file is a new record. A file that cannot be read or parsed is kept as it is: the
    // run goes on with a new record in memory and never writes over the file.
    static Store Load(engine::SaveStorage& storage, engine::Log& log);
    // False (and a log line) when the file could not be written or may not be.
    bool Save(engine::SaveStorage& storage, engine::Log& log) const;

    Record record;
    bool writable = true;
};

}  // namespace daily
