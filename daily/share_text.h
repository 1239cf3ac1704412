// The text a player pastes into a chat after a daily set: the date and score, one square per
// puzzle, the streak. It never holds an answer.
#pragma once

#include <string>

#include "daily/calendar.h"
#include "daily/daily_record.h"

namespace daily {

inline constexpr const char* kRightSquare = "🟩";
inline constexpr const char* kWrongSquare = "🟥";

// "12월 24일".
std::string MonthDay(const Date& date);
// "오늘의 초성 12월 24일 4/5", then the squares on their own line, then "연속 3일".
std::string ShareText(const Date& date, const DayResult& result, int streak);

}  // namespace daily
