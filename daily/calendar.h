// Dates of the daily set: a calendar day in the player's time zone, its text form YYYY-MM-DD and
// its day number, so that consecutive days differ by one whatever the month.
#pragma once

#include <optional>
#include <string>

namespace daily {

struct Date {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to the month's length

    friend bool operator==(const Date&, const Date&) = default;
};

// The dates a record can hold and read back: ParseDate takes exactly these, and Today() stays
// within them whatever the clock says.
inline constexpr Date kFirstDate{1970, 1, 1};
inline constexpr Date kLastDate{9999, 12, 31};

// "2026-12-24" as a date; nothing for any other text or for a day the calendar does not have.
std::optional<Date> ParseDate(const std::string& text);
std::string ToString(const Date& date);

// Days since 1970-01-01 (proleptic Gregorian), and back.
long DayNumber(const Date& date);
Date FromDayNumber(long days);

// Today in the player's time zone, or the date the command line chose (--date).
Date Today();
void SetTodayOverride(std::optional<Date> date);

}  // namespace daily
