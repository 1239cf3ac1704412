// Number parsing, digit grouping and the local date-time text of the current locale.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Locale {
public:
    virtual ~Locale() = default;
    virtual std::string name() const = 0;
    // Optional white space, an optional sign, decimal digits only; false when it does not fit or
    // overflows 32 bits.
    bool ParseInt32(const std::string& text, int32_t& out) const;
    // Optional white space, sign, digits with group separators, a decimal point and an exponent,
    // or the locale's not-a-number and infinity symbols.
    bool ParseFloat(const std::string& text, float& out) const;
    // Digits grouped by threes with the locale's separator ("1,234,567", "-1,234").
    virtual std::string FormatGrouped(int64_t value) const = 0;
    // The current local date and time in the locale's general (short date, long time) form.
    virtual std::string NowText() const = 0;

    struct Symbols {
        std::string decimal = ".", group = ",", minus = "-", plus = "+", nan = "NaN",
                    infinity = "\xE2\x88\x9E", exponent = "E";
    };
    virtual const Symbols& symbols() const = 0;
};

// The platform's locale service: ICU on the desktop, the browser's Intl on the web. An empty
// name takes the default from the environment; a name the platform does not know (there or in the
// environment) falls back to the plain POSIX conventions.
std::unique_ptr<Locale> MakeSystemLocale(const std::string& name);
// Whether the platform has the conventions of a locale of that name (its language, at least).
bool KnownLocale(const std::string& name);

}  // namespace engine
