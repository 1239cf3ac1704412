/*
 * Converts colour text to floats and packed integers, and relates the fixed canvas to the surface
 * showing it. FitCanvas picks the scale at which the whole canvas fits, while CoverScreen picks
 * the growth at which nothing stays bare.
 */
#include "engine/core/types.h"

#include <algorithm>
#include <cmath>

namespace engine {

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Color::Parse(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha stays 1 when the text has only six digits.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has passed, so a failed parse leaves the caller's colour
    // alone.
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
}

uint32_t Color::ToRGBA8() const {
    auto q = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return (q(r) << 24) | (q(g) << 16) | (q(b) << 8) | q(a);
}

Letterbox FitCanvas(int pixelW, int pixelH, float safeTopPixels, float safeBottomPixels) {
    Letterbox l;
    // Sizes below 1 count as 1, which keeps the scale above zero for the divisions below.
    const float pw = static_cast<float>(std::max(pixelW, 1));
    const float ph = static_cast<float>(std::max(pixelH, 1));
    // On 1080 x 2400 pixels the scale is min(1.5, 1.875) = 1.5, so l.y is 240 and the area starts
    // at y = -160.
    l.scale = std::min(pw / kCanvasWidth, ph / kCanvasHeight);
    l.w = kCanvasWidth * l.scale;
    l.h = kCanvasHeight * l.scale;
    l.x = std::floor((pw - l.w) / 2);
    l.y = std::floor((ph - l.h) / 2);
    l.screen.area = {-l.x / l.scale, -l.y / l.scale, pw / l.scale, ph / l.scale};
    l.screen.safeTop = std::max(safeTopPixels, 0.0f) / l.scale;
    l.screen.safeBottom = std::max(safeBottomPixels, 0.0f) / l.scale;
    return l;
}

Rect CoverScreen(const Screen& screen) {
    const Rect& a = screen.area;
    const float grow = std::max(a.w / kCanvasWidth, a.h / kCanvasHeight);
    const float w = kCanvasWidth * grow, h = kCanvasHeight * grow;
    return {a.CenterX() - w / 2, a.CenterY() - h / 2, w, h};
}

bool IsWholeCanvas(const Rect& r) { return r == Rect{0, 0, kCanvasWidth, kCanvasHeight}; }

}  // namespace engine
