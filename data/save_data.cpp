#include "data/save_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/utf8.h"

void SaveData::init() {
    LastGameTime.clear();
    level = 1;
    motion = 1;
    gold = 0;
    exp = 0;
    nowStage = 1;
    lastStage = 1;
    enchatExpLevel = 1;
    levelUpNotice = false;
    bStageQuizData = false;
    stageArray.assign(Globals::MAX_STAGE, Stage{});
    version = 0;
    lastStep = 0;
}

namespace {

void AppendU(std::string& out, unsigned unit) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", unit & 0xFFFFu);
    out += buf;
}

}  // namespace

std::string EscapeSaveString(const std::string& utf8) {
    std::string out = "\"";
    for (size_t i = 0; i < utf8.size();) {
        const engine::Utf8Char ch = engine::DecodeUtf8(utf8, i);
        const char32_t cp = ch.codePoint;
        i += ch.length;
        switch (cp) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\a': out += "\\a"; continue;
            case '\b': out += "\\b"; continue;
            case '\f': out += "\\f"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            case 0: out += "\\0"; continue;
            default: break;
        }
        if (cp > 0xFFFF) {
            char32_t v = cp - 0x10000;
            AppendU(out, 0xD800 + static_cast<unsigned>(v >> 10));
            AppendU(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
        } else if (cp > 0x7F || cp < 0x20) {
            // Other control characters are escaped too, so that every JSON reader takes the file.
            AppendU(out, static_cast<unsigned>(cp));
        } else {
            out += static_cast<char>(cp);
        }
    }
    out += '"';
    return out;
}

std::string FormatSaveFloat(float value) {
    const double d = value;
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // printf's %.15G, without the printf machinery.
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    std::string s(buf, end);
    for (char& c : s)
        if (c == 'e') c = 'E';
    if (s.find('.') == std::string::npos && s.find('E') == std::string::npos) s += ".0";
    return s;
}


namespace {

// Writes straight into one buffer: a save holds about ten thousand numbers, and a call per piece
// would cost more than the digits.
class FileText {
public:
    explicit FileText(size_t capacity) : out_(capacity, '\0') {}
    template <size_t N>
    FileText& operator<<(const char (&literal)[N]) {
        return Put(literal, N - 1);
    }
    FileText& operator<<(const std::string& text) { return Put(text.data(), text.size()); }
    FileText& operator<<(char c) {
        Room(1);
        out_[used_++] = c;
        return *this;
    }
    FileText& operator<<(int value) {
        Room(12);
        if (value >= 0 && value < 10) {  // most of a save's numbers are single digits
            out_[used_++] = static_cast<char>('0' + value);
            return *this;
        }
        auto [end, ec] = std::to_chars(out_.data() + used_, out_.data() + out_.size(), value);
        used_ = static_cast<size_t>(end - out_.data());
        return *this;
    }
    FileText& operator<<(bool value) { return value ? Put("true", 4) : Put("false", 5); }
    std::string Take() {
        out_.resize(used_);
        return std::move(out_);
    }

private:
    FileText& Put(const char* text, size_t n) {
        Room(n);
        std::memcpy(out_.data() + used_, text, n);
        used_ += n;
        return *this;
    }
    void Room(size_t n) {
        if (used_ + n > out_.size()) out_.resize(std::max(out_.size() * 2, used_ + n));
    }
    std::string out_;
    size_t used_ = 0;
};

}  // namespace

std::string SaveDataToFile(const SaveData& d) {
    FileText out(48 * 1024);
    out << "\xEF\xBB\xBF{"
        << "\"LastGameTime\":" << EscapeSaveString(d.LastGameTime) << ",\"level\":" << d.level
        << ",\"motion\":" << d.motion << ",\"gold\":" << d.gold << ",\"exp\":" << FormatSaveFloat(d.exp)
        << ",\"nowStage\":" << d.nowStage << ",\"lastStage\":" << d.lastStage
        << ",\"enchatExpLevel\":" << d.enchatExpLevel << ",\"levelUpNotice\":" << d.levelUpNotice
        << ",\"bStageQuizData\":" << d.bStageQuizData << ",\"stageArray\":[";
    for (size_t i = 0; i < d.stageArray.size(); ++i) {
        const Stage& s = d.stageArray[i];
        if (i) out << ',';
        out << "{\"clear\":" << s.clear << ",\"getGold\":" << s.getGold
            << ",\"getExp\":" << FormatSaveFloat(s.getExp) << ",\"quizIndexList\":[";
        for (size_t k = 0; k < s.quizIndexList.size(); ++k) {
            if (k) out << ',';
            out << s.quizIndexList[k];
        }
        out << "]}";
    }
    out << "],\"version\":" << d.version << ",\"lastStep\":" << d.lastStep << "}";
    return out.Take();
}

namespace {

using nlohmann::json;

// The two escapes of the file that JSON itself does not have: \a and \0.
std::string ToStandardJson(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!inString) {
            if (c == '"') inString = true;
            out += c;
            continue;
        }
        if (c == '\\' && i + 1 < text.size()) {
            char n = text[i + 1];
            if (n == 'a') out += "\\u0007";
            else if (n == '0') out += "\\u0000";
            else { out += c; out += n; }
            ++i;
            continue;
        }
        if (c == '"') inString = false;
        out += c;
    }
    return out;
}

template <class T>
void Overlay(const json& obj, const char* key, T& field) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) field = it->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) field = it->get<std::string>();
    } else if constexpr (std::is_same_v<T, float>) {
        // A number beyond the float range would become infinity, which the file cannot hold: the
        // next save would write a file that no longer reads. It keeps the default, as a wrong type
        // does. (Below the limit a number rounds to at most the largest float.)
        if (it->is_number() && std::abs(it->get<double>()) < 0x1.ffffffp127)
            field = it->get<float>();
    } else {
        if (it->is_number_integer()) field = it->get<T>();
    }
}

void OverlayStage(const json& obj, Stage& s) {
    if (!obj.is_object()) return;
    Overlay(obj, "clear", s.clear);
    Overlay(obj, "getGold", s.getGold);
    Overlay(obj, "getExp", s.getExp);
    if (auto it = obj.find("quizIndexList"); it != obj.end() && it->is_array()) {
        size_t i = 0;
        for (auto& v : *it) {
            int value = v.is_number_integer() ? v.get<int>() : -1;
            if (i < s.quizIndexList.size()) {
                if (v.is_number_integer()) s.quizIndexList[i] = value;
            } else {
                s.quizIndexList.push_back(value);
            }
            ++i;
        }
    }
}

}  // namespace

std::optional<SaveData> SaveDataFromFile(const std::string& bytes, std::string* error) {
    std::string text = bytes;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    json j;
    try {
        j = json::parse(ToStandardJson(text));
    } catch (const json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    if (!j.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    SaveData d;
    Overlay(j, "LastGameTime", d.LastGameTime);
    Overlay(j, "level", d.level);
    Overlay(j, "motion", d.motion);
    Overlay(j, "gold", d.gold);
    Overlay(j, "exp", d.exp);
    Overlay(j, "nowStage", d.nowStage);
    Overlay(j, "lastStage", d.lastStage);
    Overlay(j, "enchatExpLevel", d.enchatExpLevel);
    Overlay(j, "levelUpNotice", d.levelUpNotice);
    Overlay(j, "bStageQuizData", d.bStageQuizData);
    if (auto it = j.find("stageArray"); it != j.end() && it->is_array()) {
        size_t i = 0;
        for (auto& v : *it) {
            if (i < d.stageArray.size()) {
                OverlayStage(v, d.stageArray[i]);
            } else {
                Stage s;
                OverlayStage(v, s);
                d.stageArray.push_back(std::move(s));
            }
            ++i;
        }
    }
    Overlay(j, "version", d.version);
    Overlay(j, "lastStep", d.lastStep);
    return d;
}
