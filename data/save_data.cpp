#include "data/save_data.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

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
    dailyPaid.clear();
}

namespace {

// The mask keeps the value to four hex digits, so the six characters and the terminator fit the
// buffer.
void AppendU(std::string& out, unsigned unit) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", unit & 0xFFFFu);
    out += buf;
}

}  // namespace

// Returns the text with its surrounding quotes, ready to stand as a JSON value.
std::string EscapeSaveString(const std::string& utf8) {
    std::string out = "\"";
    for (size_t i = 0; i < utf8.size();) {
        const engine::Utf8Char ch = engine::DecodeUtf8(utf8, i);
        const char32_t cp = ch.codePoint;
        // The index moves on before the switch because the cases leave with continue, which goes
        // to the next turn of the for loop.
        i += ch.length;
        switch (cp) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\a':
                out += "\\a";
                continue;
            case '\b':
                out += "\\b";
                continue;
            case '\f':
                out += "\\f";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case 0:
                out += "\\0";
                continue;
            default:
                break;
        }
        // Code points above U+FFFF need a surrogate pair. For U+1F600 v is 0xF600; its upper bits
        // give D83D and its lower ten bits DE00.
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
    // The file holds only numbers its reader takes back: an overflowed sum is written as the
    // largest float of its sign, and a NaN as 0. Every finite value keeps its bytes.
    double d = value;
    if (std::isnan(d)) d = 0;
    if (std::isinf(d))
        d = d > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    // printf's %.15G, without the printf machinery.
    char buf[40];
    // Fifteen digits are more than a float needs to come back unchanged: 0.1f is written as
    // 0.100000001490116. to_chars also ignores the C locale, so the decimal mark is always a
    // point.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    std::string s(buf, end);
    for (char& c : s)
        if (c == 'e') c = 'E';
    // A whole number gets a fraction to stay recognisable as a float: 5 becomes "5.0". A form with
    // an exponent is left alone.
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
        Room(kIntRoom);
        used_ = static_cast<size_t>(Digits(out_.data() + used_, value) - out_.data());
        return *this;
    }
    // Numbers separated by commas: the bulk of a save, ten thousand question numbers.
    FileText& operator<<(const std::vector<int>& values) {
        Room(values.size() * (kIntRoom + 1));
        char* at = out_.data() + used_;
        for (size_t k = 0; k < values.size(); ++k) {
            if (k) *at++ = ',';
            at = Digits(at, values[k]);
        }
        used_ = static_cast<size_t>(at - out_.data());
        return *this;
    }
    FileText& operator<<(bool value) { return value ? Put("true", 4) : Put("false", 5); }
    size_t size() const { return used_; }
    std::string Since(size_t start) const { return out_.substr(start, used_ - start); }
    std::string Take() {
        out_.resize(used_);
        return std::move(out_);
    }

private:
    static constexpr size_t kIntRoom = 11;  // "-2147483648"
    static char* Digits(char* at, int value) {
        // Most of a save's numbers are -1 (a question not drawn yet) or below a thousand.
        if (value > -1000 && value < 1000) {
            const unsigned u = static_cast<unsigned>(value < 0 ? -value : value);
            if (value < 0) *at++ = '-';
            if (u >= 100) *at++ = static_cast<char>('0' + u / 100);
            if (u >= 10) *at++ = static_cast<char>('0' + u / 10 % 10);
            *at++ = static_cast<char>('0' + u % 10);
            return at;
        }
        return std::to_chars(at, at + kIntRoom, value).ptr;
    }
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

float StageExpAt(int level, int enchantLevel) {
    const float base =
        (Globals::STAGE_ADD_EXP_VALUE * static_cast<float>(level - 1) + Globals::MAX_STEP) * 10.0f;
    return base + base * (Globals::ENCHANT_ADD_EXP_VALUE * static_cast<float>(enchantLevel - 1));
}

namespace {

// A stage with its text in the file. The game saves several times a stage, and between two saves
// only the stage being played changes, so the writer and the reader each keep the stages of the
// last record they handled and copy the text or the stage of each one that is the same again.
struct KnownStage {
    Stage stage;
    std::string text;
};

// The same stage for the file: the float compared by its bits (-0 and 0 are written apart).
bool SameStage(const Stage& a, const Stage& b) {
    return a.clear == b.clear && a.getGold == b.getGold &&
           std::memcmp(&a.getExp, &b.getExp, sizeof a.getExp) == 0 &&
           a.quizIndexList == b.quizIndexList;
}

}  // namespace

std::string SaveDataToFile(const SaveData& d) {
    thread_local std::vector<KnownStage> written;
    if (written.size() < d.stageArray.size()) written.resize(d.stageArray.size());
    FileText out(48 * 1024);
    out << "\xEF\xBB\xBF{"
        << "\"LastGameTime\":" << EscapeSaveString(d.LastGameTime) << ",\"level\":" << d.level
        << ",\"motion\":" << d.motion << ",\"gold\":" << d.gold
        << ",\"exp\":" << FormatSaveFloat(d.exp) << ",\"nowStage\":" << d.nowStage
        << ",\"lastStage\":" << d.lastStage << ",\"enchatExpLevel\":" << d.enchatExpLevel
        << ",\"levelUpNotice\":" << d.levelUpNotice << ",\"bStageQuizData\":" << d.bStageQuizData
        << ",\"stageArray\":[";
    for (size_t i = 0; i < d.stageArray.size(); ++i) {
        const Stage& s = d.stageArray[i];
        if (i) out << ',';
        KnownStage& known = written[i];
        if (SameStage(known.stage, s) && !known.text.empty()) {
            out << known.text;
            continue;
        }
        const size_t start = out.size();
        out << "{\"clear\":" << s.clear << ",\"getGold\":" << s.getGold << ",\"getExp\":";
        // A stage not played yet earned nothing: its 0 is written without the float formatter.
        if (s.getExp == 0 && !std::signbit(s.getExp))
            out << "0.0";
        else
            out << FormatSaveFloat(s.getExp);
        out << ",\"quizIndexList\":[" << s.quizIndexList << "]}";
        known.stage = s;
        known.text = out.Since(start);
    }
    out << "],\"version\":" << d.version << ",\"lastStep\":" << d.lastStep;
    if (!d.dailyPaid.empty()) out << ",\"dailyPaid\":" << EscapeSaveString(d.dailyPaid);
    out << "}";
    return out.Take();
}

namespace {

using nlohmann::json;

// The two escapes of the file that JSON itself does not have, \a and \0, and the three number
// tokens earlier builds wrote for floats out of range: Infinity and -Infinity read as the largest
// float of their sign and NaN as 0, as the writer now writes them.
std::string ToStandardJson(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!inString) {
            if (c == '"') inString = true;
            auto token = [&](const char* word) {
                const size_t n = std::strlen(word);
                return text.compare(i, n, word) == 0 &&
                       (i + n == text.size() ||
                        !std::isalnum(static_cast<unsigned char>(text[i + n])));
            };
            if (token("Infinity") || token("-Infinity")) {
                if (c == '-') out += '-';
                out += "3.4028234663852886e38";
                i += c == '-' ? 8 : 7;
                continue;
            }
            if (token("NaN")) {
                out += '0';
                i += 2;
                continue;
            }
            out += c;
            continue;
        }
        if (c == '\\' && i + 1 < text.size()) {
            char n = text[i + 1];
            if (n == 'a')
                out += "\\u0007";
            else if (n == '0')
                out += "\\u0000";
            else {
                out += c;
                out += n;
            }
            ++i;
            continue;
        }
        if (c == '"') inString = false;
        out += c;
    }
    return out;
}

// A whole save holds about ten thousand values; a file of far more is refused while it is parsed,
// before it can take the memory of a record that large.
constexpr long kMaxValues = 200'000;
struct TooManyValues {};

// Reads members over the defaults and notes each value it could not take as it stands.
class Reader {
public:
    // notes may be null; Note then drops its messages.
    explicit Reader(std::vector<std::string>* notes) : notes_(notes) {}

    template <class T>
    void Overlay(const json& obj, const char* key, T& field, const std::string& where = "") {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if constexpr (std::is_same_v<T, bool>) {
            if (it->is_boolean())
                field = it->get<bool>();
            else
                Note(where + key, it->dump() + " is not true or false; kept " +
                                      (field ? std::string("true") : std::string("false")));
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (it->is_string())
                field = it->get<std::string>();
            else
                Note(where + key, it->dump() + " is not a text; kept \"" + field + "\"");
        } else if constexpr (std::is_same_v<T, float>) {
            // A number beyond the float range would become infinity, which the file cannot hold:
            // it keeps the default, as a wrong type does. (Below the limit a number rounds to at
            // most the largest float.)
            if (!it->is_number()) {
                Note(where + key, it->dump() + " is not a number; kept " + FormatSaveFloat(field));
                return;
            }
            if (std::abs(it->get<double>()) < 0x1.ffffffp127)
                field = it->get<float>();
            else
                Note(where + key,
                     it->dump() + " is beyond the float range; kept " + FormatSaveFloat(field));
        } else {
            if (!it->is_number_integer()) {
                Note(where + key,
                     Short(*it) + " is not a whole number; kept " + std::to_string(field));
                return;
            }
            if (Fits(*it))
                field = it->get<T>();
            else
                Note(where + key,
                     it->dump() + " is not a 32-bit whole number; kept " + std::to_string(field));
        }
    }

    // A value as the note quotes it, cut short when long.
    static std::string Short(const json& v) {
        std::string text = v.dump();
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return text;
    }

    // Unsigned values are compared as such, because a conversion to int64_t could wrap:
    // 18446744073709551615 would become -1 and seem to fit.
    static bool Fits(const json& v) {
        if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
        const int64_t n = v.get<int64_t>();
        return n >= INT32_MIN && n <= INT32_MAX;
    }

    void Note(const std::string& field, const std::string& what) {
        if (notes_) notes_->push_back("\"" + field + "\" " + what);
    }

    void OverlayStage(const json& obj, Stage& s, size_t index) {
        const std::string where = "stageArray/" + std::to_string(index) + "/";
        if (!obj.is_object()) {
            Note("stageArray/" + std::to_string(index),
                 Short(obj) + " is not a stage; kept a new one");
            return;
        }
        Overlay(obj, "clear", s.clear, where);
        Overlay(obj, "getGold", s.getGold, where);
        Overlay(obj, "getExp", s.getExp, where);
        if (auto it = obj.find("quizIndexList"); it != obj.end() && !it->is_array()) {
            Note(where + "quizIndexList", Short(*it) + " is not a list; kept a new one");
        } else if (it != obj.end()) {
            size_t i = 0;
            for (auto& v : *it) {
                const bool whole = v.is_number_integer() && Fits(v);
                const int value = whole ? v.get<int>() : -1;
                if (!whole && !wrongIndex_++)
                    Note(where + "quizIndexList/" + std::to_string(i),
                         Short(v) + " is not a question number; kept " +
                             std::to_string(i < s.quizIndexList.size() ? s.quizIndexList[i] : -1));
                if (i < s.quizIndexList.size()) {
                    if (whole) s.quizIndexList[i] = value;
                } else {
                    s.quizIndexList.push_back(value);
                }
                ++i;
            }
        }
    }

private:
    std::vector<std::string>* notes_;
    int wrongIndex_ = 0;  // question numbers that could not be taken (the first is noted)
};

// Brings a field into the range the game's tables and screens hold, with one note when it moved.
template <class T>
void Bound(Reader& reader, const char* name, T& field, T lo, T hi) {
    // A level of 30 becomes 25, and the note reads: "level" 30 is outside 1..25; now 25.
    if (field >= lo && field <= hi) return;
    const T was = field;
    field = std::clamp(field, lo, hi);
    auto text = [](T v) {
        if constexpr (std::is_same_v<T, float>)
            return FormatSaveFloat(v);
        else
            return std::to_string(v);
    };
    reader.Note(name,
                text(was) + " is outside " + text(lo) + ".." + text(hi) + "; now " + text(field));
}

// Per-stage fields are noted once for all the stages that held a value out of range.
template <class T, class Get>
void BoundStages(Reader& reader, const char* name, std::vector<Stage>& stages, T lo, T hi,
                 Get get) {
    int moved = 0;
    for (Stage& s : stages) {
        // get returns a reference into the stage, so the clamp below changes the stage itself.
        T& field = get(s);
        if (field >= lo && field <= hi) continue;
        field = std::clamp(field, lo, hi);
        ++moved;
    }
    if (moved)
        reader.Note(
            std::string("stageArray/*/") + name,
            "was outside its range in " + std::to_string(moved) + " stages; brought into it");
}

void BringIntoRange(Reader& r, SaveData& d) {
    const float maxFloat = std::numeric_limits<float>::max();
    // A level-up raises the level past MAX_LEVEL once, to the last row of the motion table.
    Bound(r, "level", d.level, 1, Globals::MAX_LEVEL + 1);
    Bound(r, "motion", d.motion, 1, Globals::MAX_LEVEL);
    Bound(r, "gold", d.gold, -kGoldBound, kGoldBound);
    Bound(r, "exp", d.exp, 0.0f, maxFloat);
    Bound(r, "nowStage", d.nowStage, 1, Globals::MAX_STAGE);
    Bound(r, "lastStage", d.lastStage, 1, Globals::MAX_STAGE);
    Bound(r, "enchatExpLevel", d.enchatExpLevel, 1, Globals::MAX_EXP_LEVEL);
    // An out-of-range step restarts at 0 instead of moving to the nearest bound: 7 becomes 0, not
    // 4.
    if (d.lastStep < 0 || d.lastStep >= Globals::MAX_STEP) {
        r.Note("lastStep", std::to_string(d.lastStep) + " is outside 0.." +
                               std::to_string(Globals::MAX_STEP - 1) + "; now 0");
        d.lastStep = 0;
    }
    // Surplus stages go before the per-stage passes, so the counts in later notes cover only
    // stages that are kept. A shorter list is not filled up here.
    if (d.stageArray.size() > static_cast<size_t>(Globals::MAX_STAGE)) {
        r.Note("stageArray", "holds " + std::to_string(d.stageArray.size()) +
                                 " stages; kept the first " + std::to_string(Globals::MAX_STAGE));
        d.stageArray.resize(Globals::MAX_STAGE);
    }
    // The upper bound is 5 steps of 3 gold, so 15.
    BoundStages(r, "getGold", d.stageArray, 0, Globals::MAX_STEP * Globals::STEP_GOLD,
                [](Stage& s) -> int& { return s.getGold; });
    BoundStages(r, "getExp", d.stageArray, 0.0f, maxFloat,
                [](Stage& s) -> float& { return s.getExp; });
    int lists = 0;
    for (Stage& s : d.stageArray) {
        // The length is tested before resize hides it. A list that is too long counts as moved; a
        // short one is filled with -1 without being counted.
        bool moved = s.quizIndexList.size() > static_cast<size_t>(Globals::MAX_STAGE);
        s.quizIndexList.resize(Globals::MAX_STAGE, -1);
        // Rows run from 0 to 499, 100 stages of 5 steps; -1, the filler, is left as it is.
        for (int& row : s.quizIndexList)
            if (row < -1 || row >= Globals::MAX_STAGE * Globals::MAX_STEP) {
                row = -1;
                moved = true;
            }
        lists += moved;
    }
    if (lists)
        r.Note("stageArray/*/quizIndexList", "held entries beyond the question table in " +
                                                 std::to_string(lists) +
                                                 " stages; they are -1 now");
}

// The writer's own form read in one pass, without building a document: every save the game
// wrote takes this way. It takes only what the general reader would take unchanged (members in
// the writer's order, no spaces, texts of plain printable ASCII, whole numbers that fit, floats in
// the writer's notation), so both give the same record; anything else (a hand-edited or older
// file, a value the general reader has a note for) is left to the general reader.
class WrittenForm {
public:
    explicit WrittenForm(std::string_view text)
        : p_(text.data()), end_(text.data() + text.size()) {}

    bool Read(SaveData& d) {
        Skip("\xEF\xBB\xBF");
        if (!(Skip("{\"LastGameTime\":") && Text(d.LastGameTime) && Skip(",\"level\":") &&
              Whole(d.level) && Skip(",\"motion\":") && Whole(d.motion) && Skip(",\"gold\":") &&
              Whole(d.gold) && Skip(",\"exp\":") && Float(d.exp) && Skip(",\"nowStage\":") &&
              Whole(d.nowStage) && Skip(",\"lastStage\":") && Whole(d.lastStage) &&
              Skip(",\"enchatExpLevel\":") && Whole(d.enchatExpLevel) &&
              Skip(",\"levelUpNotice\":") && Flag(d.levelUpNotice) &&
              Skip(",\"bStageQuizData\":") && Flag(d.bStageQuizData) && Skip(",\"stageArray\":[")))
            return false;
        if (!Skip("]")) {
            for (size_t i = 0;; ++i) {
                if (i >= d.stageArray.size() || !ReadStage(d.stageArray[i], i)) return false;
                if (Skip("]")) break;
                if (!Skip(",")) return false;
            }
        }
        if (!(Skip(",\"version\":") && Whole(d.version) && Skip(",\"lastStep\":") &&
              Whole(d.lastStep)))
            return false;
        if (Skip(",\"dailyPaid\":") && !Text(d.dailyPaid)) return false;
        return Skip("}") && p_ == end_;
    }

private:
    // A stage's text holds no brace but its own, so it ends at the first closing one.
    bool ReadStage(Stage& s, size_t index) {
        thread_local std::vector<KnownStage> read;
        if (read.size() <= index) read.resize(index + 1);
        KnownStage& known = read[index];
        const char* close =
            static_cast<const char*>(std::memchr(p_, '}', static_cast<size_t>(end_ - p_)));
        if (!close) return false;
        const std::string_view text(p_, static_cast<size_t>(close + 1 - p_));
        if (!known.text.empty() && text == known.text) {
            s = known.stage;
            p_ = close + 1;
            return true;
        }
        if (!ReadNewStage(s) || p_ != close + 1) return false;
        known.stage = s;
        known.text.assign(text);
        return true;
    }

    bool ReadNewStage(Stage& s) {
        if (!(Skip("{\"clear\":") && Flag(s.clear) && Skip(",\"getGold\":") && Whole(s.getGold) &&
              Skip(",\"getExp\":") && Float(s.getExp) && Skip(",\"quizIndexList\":[")))
            return false;
        if (!Skip("]")) {
            for (size_t k = 0;; ++k) {
                if (k >= s.quizIndexList.size() || !Whole(s.quizIndexList[k])) return false;
                if (Skip("]")) break;
                if (!Skip(",")) return false;
            }
        }
        return Skip("}");
    }

    template <size_t N>
    bool Skip(const char (&literal)[N]) {
        constexpr size_t n = N - 1;
        if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, literal, n) != 0) return false;
        p_ += n;
        return true;
    }

    // A JSON integer (no leading zeros) that fits 32 bits.
    bool Whole(int& field) {
        const char* start = p_;
        if (p_ < end_ && *p_ == '-') ++p_;
        const char* digits = p_;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        if (p_ == digits || (*digits == '0' && p_ - digits > 1) || p_ - digits > 10) return false;
        int64_t value = 0;
        for (const char* c = digits; c < p_; ++c) value = value * 10 + (*c - '0');
        if (*start == '-') value = -value;
        if (value < INT32_MIN || value > INT32_MAX) return false;
        field = static_cast<int>(value);
        return true;
    }

    // A JSON number with a fraction or an exponent, as the writer always writes floats, within
    // the float range.
    bool Float(float& field) {
        const char* start = p_;
        if (p_ < end_ && *p_ == '-') ++p_;
        const char* digits = p_;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        if (p_ == digits || (*digits == '0' && p_ - digits > 1)) return false;
        bool marked = false;
        if (p_ < end_ && *p_ == '.') {
            const char* fraction = ++p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
            if (p_ == fraction) return false;
            marked = true;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            const char* exponent = p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
            if (p_ == exponent) return false;
            marked = true;
        }
        if (!marked) return false;
        double value = 0;
        auto [end, ec] = std::from_chars(start, p_, value);
        if (ec != std::errc() || end != p_ || !(std::abs(value) < 0x1.ffffffp127)) return false;
        field = static_cast<float>(value);
        return true;
    }

    bool Flag(bool& field) {
        if (Skip("true")) return field = true, true;
        if (Skip("false")) return field = false, true;
        return false;
    }

    // A text of printable ASCII without escapes.
    bool Text(std::string& field) {
        if (!Skip("\"")) return false;
        const char* start = p_;
        while (p_ < end_ && *p_ != '"') {
            if (*p_ < 0x20 || *p_ > 0x7E || *p_ == '\\') return false;
            ++p_;
        }
        if (p_ == end_) return false;
        field.assign(start, p_);
        ++p_;
        return true;
    }

    const char* p_;
    const char* end_;
};

}  // namespace

std::optional<SaveData> SaveDataFromFile(const std::string& bytes, std::string* error,
                                         std::vector<std::string>* notes) {
    {
        SaveData d;
        if (WrittenForm(bytes).Read(d)) {
            Reader r(notes);
            BringIntoRange(r, d);
            return d;
        }
    }
    std::string text = bytes;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    json j;
    long values = 0;
    const json::parser_callback_t count = [&](int, json::parse_event_t event, json&) {
        if (event != json::parse_event_t::key && ++values > kMaxValues) throw TooManyValues{};
        return true;
    };
    try {
        j = json::parse(ToStandardJson(text), count);
    } catch (const json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    } catch (const TooManyValues&) {
        if (error)
            *error = "more than " + std::to_string(kMaxValues) + " values, no save is so large";
        return std::nullopt;
    }
    if (!j.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    // Any other JSON object (the options, the daily results, someone's file) is not a save.
    static const char* const kFields[] = {
        "LastGameTime",  "level",          "motion",     "gold",
        "exp",           "nowStage",       "lastStage",  "enchatExpLevel",
        "levelUpNotice", "bStageQuizData", "stageArray", "lastStep"};
    if (std::none_of(std::begin(kFields), std::end(kFields),
                     [&](const char* key) { return j.contains(key); })) {
        if (error) *error = "a JSON object with none of a save's fields";
        return std::nullopt;
    }
    SaveData d;
    Reader r(notes);
    r.Overlay(j, "LastGameTime", d.LastGameTime);
    r.Overlay(j, "level", d.level);
    r.Overlay(j, "motion", d.motion);
    r.Overlay(j, "gold", d.gold);
    r.Overlay(j, "exp", d.exp);
    r.Overlay(j, "nowStage", d.nowStage);
    r.Overlay(j, "lastStage", d.lastStage);
    r.Overlay(j, "enchatExpLevel", d.enchatExpLevel);
    r.Overlay(j, "levelUpNotice", d.levelUpNotice);
    r.Overlay(j, "bStageQuizData", d.bStageQuizData);
    if (auto it = j.find("stageArray"); it != j.end() && !it->is_array()) {
        r.Note("stageArray", Reader::Short(*it) + " is not a list of stages; kept new stages");
    } else if (it != j.end()) {
        size_t i = 0;
        for (auto& v : *it) {
            if (i < d.stageArray.size()) {
                r.OverlayStage(v, d.stageArray[i], i);
            } else {
                Stage s;
                r.OverlayStage(v, s, i);
                d.stageArray.push_back(std::move(s));
            }
            ++i;
        }
    }
    r.Overlay(j, "version", d.version);
    r.Overlay(j, "lastStep", d.lastStep);
    r.Overlay(j, "dailyPaid", d.dailyPaid);
    BringIntoRange(r, d);
    return d;
}
