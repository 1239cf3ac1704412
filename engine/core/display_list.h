// The flat list of draw commands the engine emits after each frame; backends paint it, the
// headless backend keeps it for tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace engine {

class GameObject;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct Triangle2D {
    float x[3], y[3];
    Color color;
    friend bool operator==(const Triangle2D&, const Triangle2D&) = default;
};

struct DrawCommand {
    enum class Kind { Sprite, Fill, Text, Triangles };
    Kind kind = Kind::Fill;
    Rect rect;
    Color color;
    std::string sprite;  // Sprite
    std::string text;    // Text
    float size = 0;      // Text
    float minSize = 0;   // Text: the best fit's floor; 0 for half of `size`
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = true;
    bool bold = false;
    std::vector<Triangle2D> triangles;  // Triangles
    // The object that drew it; valid until the next frame. Null for overlays.
    const GameObject* source = nullptr;
    // The last picture of something already gone, fading out (a closed window): painted, but no
    // text search or screen reader finds it.
    bool fading = false;

    // A text may shrink to half its size unless its widget sets a floor, and never below the
    // readable floor: 24 units, 12 px where the canvas is shown at half size (a 360 x 800 phone).
    // A text made smaller than that keeps its own size.
    static constexpr float kDefaultFloor = 0.5f;
    static constexpr float kReadableFloor = 24;
    static float Floor(float minSize, float size) {
        return std::min(std::max(minSize > 0 ? minSize : size * kDefaultFloor, kReadableFloor),
                        size);
    }
    float FloorSize() const { return Floor(minSize, size); }
};

struct DisplayList {
    std::vector<DrawCommand> commands;
    void Clear() { commands.clear(); }
};

// True when the two lists paint the same pixels: every field a backend draws is equal (which
// object drew a command does not count).
// Whether two commands paint the same pixels, their triangles left out.
inline bool PaintsTheSameButTriangles(const DrawCommand& x, const DrawCommand& y) {
    return x.kind == y.kind && x.rect == y.rect && x.color == y.color && x.size == y.size &&
           x.minSize == y.minSize && x.align == y.align && x.valign == y.valign &&
           x.wrap == y.wrap && x.bold == y.bold && x.sprite == y.sprite && x.text == y.text;
}

inline bool PaintsTheSame(const DisplayList& a, const DisplayList& b) {
    return std::equal(a.commands.begin(), a.commands.end(), b.commands.begin(), b.commands.end(),
                      [](const DrawCommand& x, const DrawCommand& y) {
                          return PaintsTheSameButTriangles(x, y) && x.triangles == y.triangles;
                      });
}

}  // namespace engine
