#include "engine/present/presentation.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Shake::Offset(double nowMs, float& dx, float& dy) {
    dx = dy = 0;
    if (nowMs >= until_) return;
    std::uniform_real_distribution<float> d(-kUnits, kUnits);
    dx = d(random_);
    dy = d(random_);
}

Notice::Placement Notice::Place(const Letterbox& l, double nowMs) const {
    auto round = [](float v) { return static_cast<int>(std::lround(v)); };
    Placement p;
    const double left = until_ - nowMs;
    p.fade = left < kFadeMs ? static_cast<float>(left / kFadeMs) : 1.0f;
    p.pixelSize = std::max(1, round(34 * l.scale));
    p.padX = round(36 * l.scale);
    p.padY = round(18 * l.scale);
    p.centerX = round(l.x + l.w / 2);
    p.centerY = round(l.y + l.h * 0.82f);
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
