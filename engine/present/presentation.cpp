/*
 * Turns canvas units into whole pixels, places measured text in its box, and supplies the shake
 * offset and length of a frame. The shake's offset goes into CanvasPixels, whose Rect gives the
 * pixel box that PlaceText aligns in.
 */
#include "engine/present/presentation.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Shake::Offset(double nowMs, float& dx, float& dy) {
    dx = dy = 0;
    if (nowMs >= until_) return;
    // A shaking frame takes x, then y from the generator; a still frame takes nothing.
    std::uniform_real_distribution<float> d(-kUnits, kUnits);
    dx = d(random_);
    dy = d(random_);
}

PixelRect CanvasPixels::Rect(const engine::Rect& r) const {
    const int x0 = static_cast<int>(std::lround(X(r.x)));
    const int y0 = static_cast<int>(std::lround(Y(r.y)));
    const int x1 = static_cast<int>(std::lround(X(r.x + r.w)));
    const int y1 = static_cast<int>(std::lround(Y(r.y + r.h)));
    return {x0, y0, x1 - x0, y1 - y0};
}

int CanvasPixels::TextSize(const DrawCommand& cmd) const {
    return static_cast<int>(std::lround(cmd.size * scale_));
}

int CanvasPixels::TextFloor(const DrawCommand& cmd) const {
    // The upper bound is at least 1, so clamp's limits stay in order even when the size rounds to
    // 0.
    return std::clamp(static_cast<int>(std::lround(cmd.FloorSize() * scale_)), 1,
                      std::max(TextSize(cmd), 1));
}

TextPlacement PlaceText(const DrawCommand& cmd, const PixelRect& box, int w, int h, bool fits) {
    TextPlacement p{box.x, box.y, false};
    // Text wider than its box starts left of it: 120 in 100 gives -10, which marks an overflow.
    if (cmd.align == HAlign::Center) p.x += (box.w - w) / 2;
    if (cmd.align == HAlign::Right) p.x += box.w - w;
    if (cmd.valign == VAlign::Middle) p.y += (box.h - h) / 2;
    if (cmd.valign == VAlign::Bottom) p.y += box.h - h;
    p.overflows =
        !fits || p.x < box.x || p.y < box.y || p.x + w > box.x + box.w || p.y + h > box.y + box.h;
    return p;
}

double FrameClock::Tick(double nowSeconds) {
    double dt = 1.0 / fps_;
    if (!first_) dt = nowSeconds - last_;
    first_ = false;
    last_ = nowSeconds;
    return dt;
}

}  // namespace engine
