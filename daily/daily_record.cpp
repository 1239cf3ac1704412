/*
 * Turns the player's daily results into statistics and into JSON text and back, and moves that
 * text through the storage. Load fills a fresh Record by way of FromJson and decides whether later
 * saves are allowed; Save consults that decision before it writes ToJson's text. In memory dates
 * are day numbers, so that neighbouring dates differ by one and the map runs in calendar order,
 * while in the file they are date texts.
 */
#include "daily/daily_record.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/services/log.h"
#include "engine/services/record_file.h"
#include "engine/services/save_storage.h"

namespace daily {

int DayResult::Score() const {
    int n = 0;
    for (bool m : marks) n += m ? 1 : 0;
    return n;
}

const DayResult* Record::Find(const Date& date) const {
    auto it = days.find(DayNumber(date));
    return it == days.end() ? nullptr : &it->second;
}

// Makes one pass in calendar order, carrying the first day of the current run. The date only picks
// currentStreak, which stays 0 when that date is not finished; the other figures cover every
// finished day of the record. With days 10, 11 and 13 finished and 11 asked about, day 13 opens a
// new run, giving daysPlayed 3, currentStreak 2 and bestStreak 2.
Statistics Record::StatisticsAt(const Date& date) const {
    Statistics s;
    const long at = DayNumber(date);
    long runStart = 0, previous = 0;
    bool first = true;
    for (const auto& [day, result] : days) {
        if (!result.Finished()) continue;
        s.daysPlayed += 1;
        // FromJson sets no limit on the number of marks, so the clamp keeps the index inside the
        // six counters: seven right marks count as 5.
        s.scores[static_cast<size_t>(std::clamp(result.Score(), 0, 5))] += 1;
        // Without `first`, day number 1 would seem to follow the initial previous of 0 and would
        // count as a run of two.
        if (first || day != previous + 1) runStart = day;
        first = false;
        previous = day;
        s.bestStreak = std::max(s.bestStreak, static_cast<int>(day - runStart + 1));
        if (day == at) s.currentStreak = static_cast<int>(day - runStart + 1);
    }
    return s;
}

std::string Record::ToJson() const {
    // The ordered type keeps keys as inserted, so the file lists its days in calendar order.
    nlohmann::ordered_json j;
    j["version"] = 1;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [day, result] : days) {
        std::string marks;
        for (bool m : result.marks) marks += m ? '1' : '0';
        out[ToString(FromDayNumber(day))] = marks;
    }
    j["days"] = std::move(out);
    if (!unpaid.empty()) {
        nlohmann::ordered_json owed = nlohmann::ordered_json::array();
        for (long day : unpaid) owed.push_back(ToString(FromDayNumber(day)));
        j["unpaid"] = std::move(owed);
    }
    return j.dump();
}

// All or nothing: the first bad entry gives up the whole text. The length of a result is not
// checked, so a short one loads as an unfinished day.
std::optional<Record> Record::FromJson(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Record> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The last argument turns exceptions off; malformed text comes back as a discarded value
    // instead.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("not JSON");
    if (!j.is_object() || !j.contains("days") || !j["days"].is_object())
        return fail("no \"days\" object");
    Record r;
    for (const auto& [key, value] : j["days"].items()) {
        const std::optional<Date> date = ParseDate(key);
        if (!date) return fail("\"" + key + "\" is not a date");
        if (!value.is_string()) return fail("the result of " + key + " is not a text");
        DayResult result;
        for (char c : value.get<std::string>()) {
            if (c != '0' && c != '1')
                return fail("the result of " + key + " holds \"" + std::string(1, c) + "\"");
            result.marks.push_back(c == '1');
        }
        r.Add(*date, std::move(result));
    }
    // The key may be absent, since ToJson leaves it out when nothing is owed.
    if (auto owed = j.find("unpaid"); owed != j.end()) {
        if (!owed->is_array()) return fail("\"unpaid\" is not a list");
        for (const auto& value : *owed) {
            const std::optional<Date> date =
                value.is_string() ? ParseDate(value.get<std::string>()) : std::nullopt;
            if (!date) return fail("\"unpaid\" holds " + value.dump() + ", not a date");
            r.unpaid.insert(DayNumber(*date));
        }
    }
    return r;
}

Store Store::Load(engine::SaveStorage& storage, engine::Log& log) {
    Store store;
    const engine::RecordRead read =
        engine::ReadRecord(storage, kIdentifier, kIdentifier, [&](const std::string& bytes) {
            std::string error;
            std::optional<Record> record = Record::FromJson(bytes, &error);
            if (!record) return std::optional<std::string>(error);
            // Assigned only once the whole text has parsed, so a refused file leaves the store's
            // record empty. The callback answers with the reason for a refusal, or with nothing to
            // accept.
            store.record = std::move(*record);
            return std::optional<std::string>();
        });
    store.writable = read.saves();
    if (!read.line.empty())
        log.Write(read.line + (store.writable ? ", starting a new record"
                                              : "; today's result will not be kept"));
    return store;
}

bool Store::Save(engine::SaveStorage& storage, engine::Log& log) const {
    if (!writable) return false;
    std::string error;
    if (storage.Write(kIdentifier, record.ToJson(), &error)) return true;
    log.Write(std::string("daily results not saved, the previous file is kept: ") + error);
    return false;
}

}  // namespace daily
