#include "engine/services/log.h"

#include <cstdio>

namespace engine {

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 when the bytes there are not one
// (a stray continuation byte, an overlong form, a surrogate, a code point past U+10FFFF, a cut).
size_t SequenceLength(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) return 1;
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF)
        n = 2;
    else if (b == 0xE0)
        n = 3, lo = 0xA0;
    else if (b == 0xED)
        n = 3, hi = 0x9F;
    else if (b >= 0xE1 && b <= 0xEF)
        n = 3;
    else if (b == 0xF0)
        n = 4, lo = 0x90;
    else if (b >= 0xF1 && b <= 0xF3)
        n = 4;
    else if (b == 0xF4)
        n = 4, hi = 0x8F;
    else
        return 0;
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

std::string EscapeInvalidUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (const size_t n = SequenceLength(text, i)) {
            out.append(text, i, n);
            i += n;
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            const auto b = static_cast<unsigned char>(text[i++]);
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out;
}

void Log::Write(const std::string& raw) {
    // A broken file's bytes reach messages (a UTF-16 save, a table in another encoding); the
    // terminal and anything reading the log get text, with those bytes spelled out.
    const std::string line = EscapeInvalidUtf8(raw);
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
    if (lines_.size() > 10000) lines_.erase(lines_.begin(), lines_.begin() + 5000);
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
}

std::vector<std::string> Log::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool Log::Contains(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
