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
    bool Contains(float px, float py) const {
        return px >= x && py >= y && px < x + w && py < y + h;
    }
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

// The whole screen in canvas units. Scenes are laid out on the canvas, which the screen shows
// whole and centred; a screen of another shape shows more around it, above and below on a tall
// phone, at the sides on a wide window. What the scenes put there: backgrounds are drawn over the
// whole screen, objects anchored to the top or bottom move to that edge of the safe area (the part
// no notch, status bar or home bar covers), everything else stays where the canvas has it.
struct Screen {
    Rect area{0, 0, kCanvasWidth, kCanvasHeight};  // holds the canvas rectangle (0, 0, 720, 1280)
    float safeTop = 0, safeBottom = 0;             // canvas units covered at the top and bottom

    float SafeTop() const { return area.y + safeTop; }
    float SafeBottom() const { return area.y + area.h - safeBottom; }
};

// How an object's place follows the screen's edges.
enum class Anchor { None, Top, Bottom };

// Where the canvas sits on a surface of pixels: as large as fits, centred, its corner on whole
// pixels so that text drawn 1:1 stays crisp; and the whole surface as the screen around it. The
// safe insets are in pixels of the surface.
struct Letterbox {
    float scale = 1;                   // pixels per canvas unit
    float x = 0, y = 0, w = 0, h = 0;  // the canvas rectangle in pixels
    Screen screen;
};
Letterbox FitCanvas(int pixelW, int pixelH, float safeTopPixels = 0, float safeBottomPixels = 0);

// The rectangle a screen-filling drawing takes: the whole screen, the drawing's own shape kept (a
// canvas-shaped drawing grows until it covers the screen, its overflow past the edges cut off).
Rect CoverScreen(const Screen& screen);
// Whether a rectangle is the whole canvas: such a drawing is a background and fills the screen.
bool IsWholeCanvas(const Rect& r);

}  // namespace engine
