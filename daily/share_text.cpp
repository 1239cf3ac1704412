/*
 * Joins the date, score, squares and streak into one message; the squares keep the order of
 * result.marks, whose size is also the total after the slash.
 */
#include "daily/share_text.h"

namespace daily {

std::string MonthDay(const Date& date) {
    return std::to_string(date.month) + "월 " + std::to_string(date.day) + "일";
}

std::string ShareText(const Date& date, const DayResult& result, int streak) {
    std::string squares;
    for (bool right : result.marks) squares += right ? kRightSquare : kWrongSquare;
    return "오늘의 초성 " + MonthDay(date) + " " + std::to_string(result.Score()) + "/" +
           std::to_string(result.marks.size()) + "\n" + squares + "\n연속 " +
           std::to_string(streak) + "일";
}

}  // namespace daily
