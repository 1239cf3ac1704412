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

double FrameClock::Tick(double nowSeconds) {
    double dt = 1.0 / fps_;
    if (!first_) dt = nowSeconds - last_;
    first_ = false;
    last_ = nowSeconds;
    return dt;
}

}  // namespace engine
