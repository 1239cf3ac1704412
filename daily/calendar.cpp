/*
 * Converts dates between text, year-month-day and a running day number, and supplies today's date.
 * Both day-number conversions count years from March, so a leap day falls at the end of a year and
 * needs no special case. A date set through SetTodayOverride takes precedence over the clock until
 * an empty value clears it.
 */
#include "daily/calendar.h"

#include <cstdio>
#include <ctime>

namespace daily {

namespace {

std::optional<Date> g_override;

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Leap(y) ? 29 : days[m - 1];
}

}  // namespace

std::optional<Date> ParseDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            parts[p] = parts[p] * 10 + (text[i] - '0');
        }
    Date d{parts[0], parts[1], parts[2]};
    // The month is checked before DaysIn uses it as an array index. Four digits cannot exceed
    // 9999, so the year needs only a lower bound.
    if (d.year < kFirstDate.year || d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > DaysIn(d.year, d.month))
        return std::nullopt;
    return d;
}

std::string ToString(const Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

// Howard Hinnant's days_from_civil and civil_from_days.
long DayNumber(const Date& d) {
    const long y = d.year - (d.month <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long mp = (d.month + 9) % 12;
    // Day of the March-based year, from 0: 2024-02-29 has mp 11, so 337 + 28 gives 365.
    const long doy = (153 * mp + 2) / 5 + d.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date FromDayNumber(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Takes the leap days out before dividing: day 8765 of an era gives 8759 / 365 = 23, where
    // 8765 / 365 would already give 24.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

Date Today() {
    if (g_override) return *g_override;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    if (!localtime_r(&now, &tm)) return kLastDate;
    // A clock set before 1970 or past the year 9999 still names a date the record can hold and
    // read back.
    const Date today{static_cast<int>(tm.tm_year + 1900LL), tm.tm_mon + 1, tm.tm_mday};
    // Date defines only equality, so order is compared through day numbers.
    if (DayNumber(today) < DayNumber(kFirstDate)) return kFirstDate;
    if (DayNumber(today) > DayNumber(kLastDate)) return kLastDate;
    return today;
}

void SetTodayOverride(std::optional<Date> date) { g_override = date; }

}  // namespace daily
