// What the two painting backends (the desktop window and the web page) show the same way: the
// colour under the scene, the shake that stands in for a vibration, and the clock that measures a
// frame.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "engine/core/display_list.h"
#include "engine/core/types.h"

namespace engine {

constexpr uint32_t kCanvasColor = 0xfdf3e1;  // the screen where the scene draws nothing, 0xRRGGBB

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The canvas on the screen for one frame: where the layout puts it, moved by the shake.
class CanvasPixels {
public:
    // `dx`, `dy`: the shake's offset in canvas units.
    CanvasPixels(const Letterbox& l, float dx, float dy)
        : x0_(l.x + dx * l.scale), y0_(l.y + dy * l.scale), scale_(l.scale) {}
    float X(float canvasX) const { return x0_ + canvasX * scale_; }
    float Y(float canvasY) const { return y0_ + canvasY * scale_; }
    // Edges are rounded one by one, so rectangles that touch on the canvas touch on the screen.
    PixelRect Rect(const engine::Rect& r) const;
    // A text's size and the floor its best fit may shrink to, in pixels.
    int TextSize(const DrawCommand& cmd) const;
    int TextFloor(const DrawCommand& cmd) const;

private:
    float x0_, y0_, scale_;
};

// Where a block of laid-out text (w x h pixels) sits in its box by the command's alignment, and
// whether it spills out of the box, where it is cut.
struct TextPlacement {
    int x = 0, y = 0;
    bool overflows = false;
};
TextPlacement PlaceText(const DrawCommand& cmd, const PixelRect& box, int w, int h, bool fits);

// The whole canvas jumps by a few units each frame for a moment. Its seed is fixed so two runs of
// the same frames paint the same pixels.
class Shake {
public:
    static constexpr double kDurationMs = 200;
    static constexpr float kUnits = 10;  // canvas units

    void Start(double nowMs) { until_ = nowMs + kDurationMs; }
    // The canvas offset, in canvas units, of a frame painted at `nowMs`.
    void Offset(double nowMs, float& dx, float& dy);

private:
    double until_ = 0;
    std::minstd_rand random_{20240611};
};

// The length of each frame for a backend whose clock runs in real time: the first frame counts as
// one frame at the target rate. The engine caps what this returns.
class FrameClock {
public:
    // The frame that starts at `nowSeconds`.
    double Tick(double nowSeconds);
    // 0 or less restores the default of 60; at most 1000.
    void SetTargetFrameRate(int fps) { fps_ = fps > 0 ? (fps < 1000 ? fps : 1000) : 60; }
    int targetFrameRate() const { return fps_; }

private:
    int fps_ = 60;
    double last_ = 0;
    bool first_ = true;
};

}  // namespace engine
