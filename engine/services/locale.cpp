/*
 * Parses integers and floats written in a locale's conventions, taking signs and separators from
 * symbols(). Both parsers trim the text, take one optional sign and then consume a string_view
 * from the front; leftover characters make them return false, with out untouched. ParseFloat
 * rewrites what it reads into the plain form of from_chars, which does the conversion, and puts
 * the sign back last.
 */
#include "engine/services/locale.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Removes token from the front of s if it stands there. An empty token must not count as found:
// the digit loop in ParseFloat would then go round forever without consuming anything.
bool Consume(std::string_view& s, const std::string& token) {
    if (token.empty() || s.substr(0, token.size()) != token) return false;
    s.remove_prefix(token.size());
    return true;
}

// Folds ASCII letters only; other bytes must match exactly, as those of the infinity sign do.
bool EqualsIgnoreCase(std::string_view a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool Locale::ParseInt32(const std::string& text, int32_t& out) const {
    std::string_view s = Trim(text);
    bool negative = false;
    if (Consume(s, symbols().minus))
        negative = true;
    else
        Consume(s, symbols().plus);
    if (s.empty()) return false;
    int64_t value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
        // Stops long before value could overflow 64 bits, yet lets 2147483648 through: after a
        // minus it is the lowest int32_t, and without one the range check below refuses it.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool Locale::ParseFloat(const std::string& text, float& out) const {
    const Symbols& sym = symbols();
    std::string_view s = Trim(text);
    bool negative = false;
    if (Consume(s, sym.minus))
        negative = true;
    else
        Consume(s, sym.plus);

    if (EqualsIgnoreCase(s, sym.nan) && !negative) {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (EqualsIgnoreCase(s, sym.infinity) || EqualsIgnoreCase(s, "Infinity")) {
        out = negative ? -std::numeric_limits<float>::infinity()
                       : std::numeric_limits<float>::infinity();
        return true;
    }

    // Rebuild the number in the plain form from_chars reads.
    std::string plain;
    bool digits = false;
    // With the default symbols "1,234.5e+3" becomes "1234.5e3", which is 1234500. A group
    // separator counts only after a first digit, and groups may have any length: "12,34" reads as
    // 1234.
    while (!s.empty()) {
        if (IsDigit(s.front())) {
            plain += s.front();
            s.remove_prefix(1);
            digits = true;
        } else if (digits && Consume(s, sym.group)) {
            // group separators may stand between integer digits
        } else {
            break;
        }
    }
    if (Consume(s, sym.decimal)) {
        plain += '.';
        while (!s.empty() && IsDigit(s.front())) {
            plain += s.front();
            s.remove_prefix(1);
            digits = true;
        }
    }
    if (!digits) return false;
    if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
        std::string_view rest = s.substr(1);
        std::string exp = "e";
        if (Consume(rest, sym.minus))
            exp += '-';
        else
            Consume(rest, sym.plus);
        bool expDigits = false;
        while (!rest.empty() && IsDigit(rest.front())) {
            exp += rest.front();
            rest.remove_prefix(1);
            expDigits = true;
        }
        if (!expDigits) return false;
        plain += exp;
        s = rest;
    }
    if (!s.empty()) return false;

    float value = 0;
    auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // from_chars sets ptr past the whole number even when the value is out of range, so this test
    // can come before ec is looked at.
    if (ptr != plain.data() + plain.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // Out of float range: infinity for huge values, zero for tiny ones.
        value =
            plain.find("e-") != std::string::npos ? 0.0f : std::numeric_limits<float>::infinity();
    } else if (ec != std::errc()) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

}  // namespace engine
