// The daily set's calendar, the five of a date, the record with its streaks, and the share text.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "daily/calendar.h"
#include "daily/daily_record.h"
#include "daily/daily_table.h"
#include "daily/share_text.h"
#include "engine/services/log.h"
#include "engine/services/resources.h"
#include "engine/services/save_storage.h"
#include "tests/support/game_fixture.h"

namespace {

using daily::Date;

// Dereferences the parse result unchecked, so it is only for dates known to be valid; text that
// may be refused goes to ParseDate directly, as in the first test.
Date D(const char* text) { return *daily::ParseDate(text); }

// One mark per character, where anything but '1' is a miss. The length is kept as given, so a
// string shorter than five, such as "11", makes a day left part way.
daily::DayResult Marks(const std::string& digits) {
    daily::DayResult r;
    for (char c : digits) r.marks.push_back(c == '1');
    return r;
}

TEST(DailyCalendar, ReadsOnlyRealDatesInTheirOneForm) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"2026-12-24", true},  {"2028-02-29", true},  {"2000-02-29", true},  {"2026-02-29", false},
        {"1900-02-29", false}, {"2026-13-01", false}, {"2026-04-31", false}, {"2026-00-10", false},
        {"2026-1-5", false},   {"2026/12/24", false}, {"", false},           {"2026-12-24x", false},
    };
    for (const Case& c : cases) {
        const auto date = daily::ParseDate(c.text);
        EXPECT_EQ(date.has_value(), c.valid) << c.text;
        // Writing an accepted date back must give the same text, so a date has a single spelling
        // and can serve as a key.
        if (date) {
            EXPECT_EQ(daily::ToString(*date), c.text);
        }
    }
}

TEST(DailyCalendar, ConsecutiveDaysDifferByOneAcrossMonthsAndYears) {
    const std::pair<const char*, const char*> nextDays[] = {
        {"2026-12-31", "2027-01-01"}, {"2028-02-28", "2028-02-29"}, {"2028-02-29", "2028-03-01"},
        {"2026-02-28", "2026-03-01"}, {"2026-04-30", "2026-05-01"},
    };
    // Checked in both directions, since counting forward and turning a number back into a date
    // could each go wrong at a month's end or a leap day.
    for (auto [day, next] : nextDays) {
        EXPECT_EQ(daily::DayNumber(D(next)) - daily::DayNumber(D(day)), 1) << day;
        EXPECT_EQ(daily::FromDayNumber(daily::DayNumber(D(day)) + 1), D(next)) << day;
    }
    // The differences above would hold for any starting point; this one fixes which day is number
    // 0.
    EXPECT_EQ(daily::DayNumber(D("1970-01-01")), 0);
}

// A table of `days` days in the daily shape, each day's rows given hardest first so that the draw
// has to put them in order.
std::vector<daily::Puzzle> TableOfDays(int days, size_t extraRows = 0) {
    std::vector<daily::Puzzle> table;
    // Day d fills rows 5d to 5d+4 and carries one label, "d0", "d1" and so on, so that a date
    // drawing from two days can be told by its answers.
    for (int d = 0; d < days; ++d)
        for (int difficulty : {3, 2, 1, 2, 1})
            table.push_back({"", "", "d" + std::to_string(d), "", difficulty});
    // These rows have difficulty 1, so they would pass for easy puzzles if drawn; only their
    // index, days * 5 or more, gives them away.
    for (size_t k = 0; k < extraRows; ++k) table.push_back({"", "", "tail", "", 1});
    return table;
}

TEST(DailySet, NoPuzzleComesBackWithinACycleAndTwoDatesOfItNeverShareOne) {
    // A year's table, one a day longer, and one with rows after its last whole day.
    for (auto [days, extra] : {std::pair{365, 0}, {366, 0}, {400, 3}}) {
        const std::vector<daily::Puzzle> table = TableOfDays(days, static_cast<size_t>(extra));
        std::map<int, long> lastSeen;
        long shortestGap = 1L << 30, longestGap = 0;
        const long first = daily::DayNumber(D("2026-12-24"));
        // Three whole cycles, so that each row should turn up three times and its gap is measured
        // twice.
        for (long d = first; d < first + 3L * days; ++d) {
            const auto rows = daily::RowsOfDay(daily::FromDayNumber(d), table);
            std::set<std::string> dayNames;
            for (size_t k = 0; k < rows.size(); ++k) {
                ASSERT_LT(rows[k], days * 5) << "a row after the last whole day is drawn";
                const daily::Puzzle& p = table[static_cast<size_t>(rows[k])];
                EXPECT_EQ(p.difficulty, daily::kDayShape[k]) << days << " " << d << " " << k;
                dayNames.insert(p.answer);
                // The gap is taken before the row's last date is overwritten. A row drawn twice on
                // one date would give a gap of 0 and fail the shortest-gap check.
                if (lastSeen.count(rows[k])) {
                    shortestGap = std::min(shortestGap, d - lastSeen[rows[k]]);
                    longestGap = std::max(longestGap, d - lastSeen[rows[k]]);
                }
                lastSeen[rows[k]] = d;
            }
            EXPECT_EQ(dayNames.size(), 1u) << "a date mixes two days of the table";
        }
        EXPECT_EQ(static_cast<int>(lastSeen.size()), days * 5) << "every row is drawn";
        // Shortest and longest both equal to the cycle mean that every row returns exactly `days`
        // dates later, neither sooner nor later.
        EXPECT_EQ(shortestGap, days);
        EXPECT_EQ(longestGap, days);
    }
    // The same five for everyone: nothing but the date and the table decide, so a date's rows are
    // where its day number puts them (day 20811 is day 6 of a 365-day table, rows 30 to 34, easy
    // first), and dates before the calendar's day 0 too.
    const std::vector<daily::Puzzle> table = TableOfDays(365);
    // Rows 30 to 34 have difficulties 3, 2, 1, 2, 1: the easy ones are 32 and 34, the middle ones
    // 31 and 33, the hard one 30. Rows of equal difficulty stay in table order.
    EXPECT_EQ(daily::RowsOfDay(D("2026-12-24"), table), (std::array<int, 5>{32, 34, 31, 33, 30}));
    // In C++ -1 % 365 is -1, not 364, so a plain remainder would not find the last day of the
    // table here.
    EXPECT_EQ(daily::RowsOfDay(daily::FromDayNumber(-1), table),
              daily::RowsOfDay(daily::FromDayNumber(364), table));
}

TEST(DailyRecord, StreaksCountPlayedDaysInARowAndAMissedDayEndsThem) {
    daily::Record r;
    r.Add(D("2026-12-24"), Marks("11011"));
    r.Add(D("2026-12-25"), Marks("11111"));
    daily::Statistics s = r.StatisticsAt(D("2026-12-25"));
    EXPECT_EQ(s.daysPlayed, 2);
    EXPECT_EQ(s.currentStreak, 2);
    EXPECT_EQ(s.bestStreak, 2);

    r.Add(D("2026-12-27"), Marks("00000"));  // the 26th missed
    s = r.StatisticsAt(D("2026-12-27"));
    EXPECT_EQ(s.daysPlayed, 3);
    EXPECT_EQ(s.currentStreak, 1);
    EXPECT_EQ(s.bestStreak, 2);
    // Indexed by the number of right answers: "00000" counts at 0, "11011" at 4 and "11111" at 5.
    // A day with no right answer is still a day played.
    EXPECT_EQ(s.scores, (std::array<int, 6>{1, 0, 0, 0, 1, 1}));

    // Added after the 27th, so the streaks must follow the calendar and not the order in which
    // days were added.
    r.Add(D("2026-12-26"), Marks("10000"));  // the gap filled: one run of four
    s = r.StatisticsAt(D("2026-12-27"));
    EXPECT_EQ(s.currentStreak, 4);
    EXPECT_EQ(s.bestStreak, 4);
    // Across a year's end the days still follow one another.
    r.Add(D("2026-12-28"), Marks("11111"));
    // The 29th and 30th are missing, so the run up to 1 January is two days long, not five.
    r.Add(D("2026-12-31"), Marks("11111"));
    r.Add(D("2027-01-01"), Marks("11111"));
    EXPECT_EQ(r.StatisticsAt(D("2027-01-01")).currentStreak, 2);
    // A day left part way counts for nothing: neither played nor in a streak.
    r.Add(D("2027-01-02"), Marks("11"));
    s = r.StatisticsAt(D("2027-01-02"));
    // The finished days are 24 to 28 December, 31 December and 1 January. The streak asked for on
    // 2 January is 0, although the day before it was played.
    EXPECT_EQ(s.daysPlayed, 7);
    EXPECT_EQ(s.currentStreak, 0);
}

TEST(DailyRecord, ItsFileReadsBackAndABrokenOneIsRefusedWithAReason) {
    daily::Record r;
    r.Add(D("2026-12-24"), Marks("11011"));
    r.Add(D("2027-01-02"), Marks("00100"));
    const std::string json = r.ToJson();
    // Compared as exact text, which pins the member names, their order and the
    // one-digit-per-puzzle form that a saved file has to keep.
    EXPECT_EQ(json, R"({"version":1,"days":{"2026-12-24":"11011","2027-01-02":"00100"}})");
    const auto back = daily::Record::FromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->days, r.days);

    // In turn: no text, an array for the whole, a number for the days, a date that does not exist,
    // a mark other than 0 or 1, and marks given as a number instead of a string.
    for (const char* broken :
         {"", "[]", "{\"days\":3}", "{\"days\":{\"2026-02-30\":\"1\"}}",
          "{\"days\":{\"2026-12-24\":\"12\"}}", "{\"days\":{\"2026-12-24\":11}}"}) {
        std::string error;
        EXPECT_FALSE(daily::Record::FromJson(broken, &error)) << broken;
        EXPECT_FALSE(error.empty()) << broken;
    }
}

TEST(DailyRecord, AnUnreadableFileIsKeptAsideAndANewRecordStarts) {
    const auto folder = testing_support::MakeTempFolder("daily-record");
    engine::SaveStorage storage(folder);
    engine::Log log;
    log.SetEcho(false);
    ASSERT_TRUE(storage.Write("daily.json", "{not json"));
    daily::Store store = daily::Store::Load(storage, log);
    EXPECT_TRUE(store.record.days.empty());
    EXPECT_TRUE(log.Contains("daily.json is unreadable"));
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("daily.json.unreadable-", 0) == 0) {
            // Only the start of the name is matched, as rfind from position 0 does, because the
            // rest of it is not fixed here. The copy must hold the broken text unchanged.
            ++kept;
            EXPECT_EQ(engine::Resources::ReadFile(entry.path()).value_or(""), "{not json");
        }
    EXPECT_EQ(kept, 1);
    // The second load must find this one day, which shows that the new record took the broken
    // file's place. An unfinished day is stored too, though the statistics leave it out.
    store.record.Add(D("2026-12-24"), Marks("1"));
    EXPECT_TRUE(store.Save(storage, log));
    EXPECT_EQ(daily::Store::Load(storage, log).record.days.size(), 1u);
    std::filesystem::remove_all(folder);
}

TEST(DailyShare, TheTextHasTheDateScoreSquaresAndStreakAndNoAnswer) {
    // The streak is handed in and printed as given: one day's marks here go with a streak of 3.
    EXPECT_EQ(daily::ShareText(D("2026-12-24"), Marks("11011"), 3),
              "오늘의 초성 12월 24일 4/5\n🟩🟩🟥🟩🟩\n연속 3일");
    // Month and day lose their leading zeros, and a score of 0 still prints its squares and
    // streak.
    EXPECT_EQ(daily::ShareText(D("2027-01-05"), Marks("00000"), 1),
              "오늘의 초성 1월 5일 0/5\n🟥🟥🟥🟥🟥\n연속 1일");
}

}  // namespace
