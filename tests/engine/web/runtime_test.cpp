// What the web build supplies itself: the locale (the browser's Intl behind the engine's locale
// interface), the floating-point text conversions the web's libc++ lacks, and exceptions that are
// caught (the engine's error containment catches what a frame throws). Run under node, whose Intl
// and WebAssembly are the browsers' ones.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/services/locale.h"

namespace {

// Checks the web build's locale, number conversions and exceptions from a plain main, with no test
// framework. Each check goes through Expect, which counts it here and prints only failures, so one
// failure does not stop those after it. The final tally sets the exit status.
int passed = 0, failed = 0;

void Expect(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAIL  %s\n", what.c_str());
    }
}

// Thrown a call away from its catch, as a table's reader throws to the frame that loads it.
[[gnu::noinline]] int Throws(volatile int n) {
    // The volatile parameter and noinline keep this a real call decided at run time, so the
    // exception has to unwind out of one function into another.
    if (n > 0) throw std::runtime_error("a broken row " + std::to_string(n));
    return n;
}

}  // namespace

int main() {
    struct Grouping {
        const char* locale;
        long long value;
        const char* text;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: a value passed through a
    // JavaScript Number would come out ending in 992.
    for (const Grouping& c : {Grouping{"ko_KR", 1234567, "1,234,567"},
                              Grouping{"ko_KR", -1234, "-1,234"}, Grouping{"ko_KR", 999, "999"},
                              Grouping{"en_US", 9007199254740993LL, "9,007,199,254,740,993"},
                              Grouping{"de_DE", 1234567, "1.234.567"}}) {
        auto locale = engine::MakeSystemLocale(c.locale);
        const std::string got = locale->FormatGrouped(c.value);
        Expect(got == c.text, std::string(c.locale) + " groups " + std::to_string(c.value) +
                                  " as " + c.text + ", not " + got);
    }

    struct Parse {
        const char* locale;
        const char* text;
        bool ok;
        float value;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Out of float's range is still a successful parse: 1e40 exceeds the largest float, about
    // 3.4e38, and gives infinity, while 1e-60 gives zero. Trailing letters, a bare exponent and
    // empty text are refused.
    for (const Parse& c :
         {Parse{"en_US", "1,234.5", true, 1234.5f}, Parse{"de_DE", "1.234,5", true, 1234.5f},
          Parse{"ko_KR", " -0.25 ", true, -0.25f}, Parse{"ko_KR", "2.5e-3", true, 0.0025f},
          Parse{"ko_KR", "1e40", true, inf}, Parse{"ko_KR", "1e-60", true, 0.0f},
          Parse{"ko_KR", "12abc", false, 0}, Parse{"ko_KR", "e5", false, 0},
          Parse{"ko_KR", "", false, 0}}) {
        auto locale = engine::MakeSystemLocale(c.locale);
        float out = -7;
        const bool ok = locale->ParseFloat(c.text, out);
        // For a refusal only the returned flag counts. The equality test comes first because
        // infinity minus infinity is NaN, which fails the tolerance comparison; the tolerance is
        // relative, so 0.0025 may be off by 2.5e-9.
        const bool right = ok == c.ok && (!ok || out == c.value ||
                                          std::fabs(out - c.value) <= 1e-6f * std::fabs(c.value));
        Expect(right, std::string(c.locale) + " parses \"" + c.text + "\" as " +
                          (c.ok ? std::to_string(c.value) : "nothing") + ", got " +
                          (ok ? std::to_string(out) : "nothing"));
    }

    auto korean = engine::MakeSystemLocale("ko_KR");
    Expect(korean->name() == "ko_KR", "the Korean locale is named " + korean->name());
    int32_t n = 0;
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type.
    Expect(korean->ParseInt32("-2147483648", n) && n == -2147483647 - 1,
           "the smallest int32 parses");
    Expect(!korean->ParseInt32("2147483648", n), "int32 overflow is refused");
    // The text changes with the clock, so only its shape is checked: a digit somewhere and more
    // than eight bytes.
    const std::string now = korean->NowText();
    Expect(now.find_first_of("0123456789") != std::string::npos && now.size() > 8,
           "the Korean date-time text is \"" + now + "\"");
    Expect(!engine::MakeSystemLocale("")->name().empty(), "an empty name takes the host's locale");
    // Four is the digit count of 1000, so the check holds with or without a separator.
    Expect(engine::MakeSystemLocale("xx_NOT_A_LOCALE")->FormatGrouped(1000).size() >= 4,
           "an unknown locale still formats");

    struct Written {
        double value;
        int precision;
        const char* text;
    };
    // At 15 digits the float 0.1f shows its widening error. The general format drops trailing
    // zeros, and turns to an exponent for 1e20 because 20 is not below the precision.
    for (const Written& c :
         {Written{0.1f, 15, "0.100000001490116"}, Written{1e20, 15, "1e+20"},
          Written{-2.5, 15, "-2.5"}, Written{100, 15, "100"}, Written{1.0 / 3, 6, "0.333333"}}) {
        char buf[40];
        auto [end, ec] =
            std::to_chars(buf, buf + sizeof buf, c.value, std::chars_format::general, c.precision);
        // to_chars writes no terminating zero, so the string ends at the returned pointer.
        const std::string got = ec == std::errc() ? std::string(buf, end) : "(error)";
        Expect(got == c.text, std::string("to_chars writes ") + c.text + ", not " + got);
    }
    // 123456 needs six characters and the buffer has four.
    char tiny[4];
    Expect(std::to_chars(tiny, tiny + sizeof tiny, 123456.0, std::chars_format::general, 15).ec ==
               std::errc::value_too_large,
           "to_chars refuses a buffer too small");

    // Stays empty if nothing is thrown, which fails the comparison below.
    std::string caught;
    try {
        Throws(3);
    } catch (const std::runtime_error& error) {
        caught = error.what();
    }
    Expect(caught == "a broken row 3",
           "an exception is caught where it is meant to be, not \"" + caught + "\"");

    std::printf("web runtime: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
