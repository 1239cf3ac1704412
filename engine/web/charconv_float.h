// Emscripten's libc++ (the Debian package's) has only the integer std::from_chars and
// std::to_chars. The game reads and writes plain numbers ("123.45e-6") with the floating-point
// ones, so the web build supplies those on strtof and snprintf, which never depend on a C locale
// there. Forced into every C++ file of the web build by web.cmake.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    const float parsed = strtof(text.c_str(), &end);
    const ptrdiff_t used = end - text.c_str();
    if (used == 0) return {first, errc::invalid_argument};
    if (errno == ERANGE) return {first + used, errc::result_out_of_range};
    value = parsed;
    return {first + used, errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double parsed = strtod(text.c_str(), &end);
    const ptrdiff_t used = end - text.c_str();
    if (used == 0) return {first, errc::invalid_argument};
    if (errno == ERANGE) return {first + used, errc::result_out_of_range};
    value = parsed;
    return {first + used, errc()};
}

// The general format with a precision is printf's %.*g, by the standard's own definition.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    const char* pattern = format == chars_format::scientific ? "%.*e"
                          : format == chars_format::fixed    ? "%.*f"
                                                             : "%.*g";
    const ptrdiff_t room = last - first;
    char buffer[512];
    const int n = snprintf(buffer, sizeof buffer, pattern, precision, value);
    if (n < 0 || n >= static_cast<int>(sizeof buffer) || n > room)
        return {last, errc::value_too_large};
    for (int i = 0; i < n; ++i) first[i] = buffer[i];
    return {first + n, errc()};
}

}  // namespace std
