// Small value types shared by the engine: vectors, rectangles, colours.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

// A rectangle on the canvas: top-left corner, y pointing down, in canvas units.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    float CenterX() const { return x + w / 2; }
    float CenterY() const { return y + h / 2; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    // "#rrggbb" or "#rrggbbaa"; returns false when the text is not such a colour.
    static bool Parse(const std::string& text, Color& out);
    uint32_t ToRGBA8() const;
};

// The fixed portrait canvas every scene is laid out on.
inline constexpr float kCanvasWidth = 720;
inline constexpr float kCanvasHeight = 1280;

// Where the canvas sits on a surface of pixels: as large as fits, centred, its corner on whole
// pixels so that text drawn 1:1 stays crisp. The bars beside or above it are the letterbox.
struct Letterbox {
    float scale = 1;                   // pixels per canvas unit
    float x = 0, y = 0, w = 0, h = 0;  // the canvas rectangle in pixels
};
Letterbox FitCanvas(int pixelW, int pixelH);

}  // namespace engine
