/*
 * Draws each piece from its index and the time, so equal times give equal pictures. Scatter
 * supplies the fixed differences between pieces, with its own property number for each use. DrawAt
 * gathers the whole picture into one command of two triangles per piece, and Draw calls it with
 * the engine's time.
 */
#include "screens/confetti.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/scene/registry.h"

namespace {

// The colours of the confetti printed on the ending's background.
constexpr std::array<engine::Color, 6> kColours{{
    {0xff / 255.0f, 0x8a / 255.0f, 0x80 / 255.0f, 1},
    {0x80 / 255.0f, 0xde / 255.0f, 0xea / 255.0f, 1},
    {0xff / 255.0f, 0xd5 / 255.0f, 0x4f / 255.0f, 1},
    {0xce / 255.0f, 0x93 / 255.0f, 0xd8 / 255.0f, 1},
    {0xa5 / 255.0f, 0xd6 / 255.0f, 0xa7 / 255.0f, 1},
    {0x90 / 255.0f, 0xca / 255.0f, 0xf9 / 255.0f, 1},
}};

// A fixed number in [0, 1) for piece `i` and property `k`.
float Scatter(int i, int k) {
    // Unsigned arithmetic wraps on overflow, which this mixing relies on; signed integers would
    // make it undefined.
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(k) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // The largest result is 9999 / 10000 = 0.9999, so 1 is never reached.
    return static_cast<float>(h % 10000) / 10000.0f;
}

}  // namespace

void Confetti::DrawAt(double seconds, const engine::Rect& rect, engine::DisplayList& list) const {
    constexpr float kHalfW = 9, kHalfH = 5, kMargin = 30;
    engine::DrawCommand cmd;
    cmd.kind = engine::DrawCommand::Kind::Triangles;
    cmd.rect = rect;
    cmd.color = {1, 1, 1, 1};
    cmd.source = gameObject();
    const float t = static_cast<float>(seconds);
    for (int i = 0; i < pieces; ++i) {
        const float speed = 70 + 80 * Scatter(i, 1);  // canvas units a second
        const float fall = rect.h + 2 * kMargin;
        // The fall wraps around. In a rectangle 1000 high the travel is 1060, from 30 above the
        // top to 30 below the bottom; a piece reaches about 10 from its centre, so the jump back
        // happens outside the rectangle.
        const float y = rect.y - kMargin + std::fmod(Scatter(i, 2) * fall + speed * t, fall);
        const float sway = 14 + 18 * Scatter(i, 3);
        const float x = rect.x + Scatter(i, 4) * rect.w +
                        sway * std::sin(t * (1.2f + Scatter(i, 5)) + 6.28f * Scatter(i, 6));
        const float turn = t * (2 + 3 * Scatter(i, 7)) + 6.28f * Scatter(i, 8);
        // Turning over: the piece's height shrinks and grows as it spins about its long side.
        const float c = std::cos(turn), s = std::sin(turn);
        // The half height runs between 1.5 and 5, so a piece thins but never vanishes.
        const float hh = kHalfH * (0.3f + 0.7f * std::fabs(std::cos(turn * 0.7f)));
        const float cx[4] = {-kHalfW, kHalfW, kHalfW, -kHalfW};
        const float cy[4] = {-hh, -hh, hh, hh};
        float px[4], py[4];
        // Rotates each corner by `turn` about the piece's centre, then moves it to (x, y).
        for (int k = 0; k < 4; ++k) {
            px[k] = x + cx[k] * c - cy[k] * s;
            py[k] = y + cx[k] * s + cy[k] * c;
        }
        const engine::Color colour = kColours[static_cast<size_t>(i) % kColours.size()];
        // Corners 0, 1, 2 and 0, 2, 3 share a diagonal and together cover the piece.
        cmd.triangles.push_back({{px[0], px[1], px[2]}, {py[0], py[1], py[2]}, colour});
        cmd.triangles.push_back({{px[0], px[2], px[3]}, {py[0], py[2], py[3]}, colour});
    }
    list.commands.push_back(std::move(cmd));
}

void Confetti::Draw(const engine::Rect& rect, engine::DisplayList& list) const {
    DrawAt(engine::Engine::Current().time(), rect, list);
}

void Confetti::Register(engine::Registry& registry) {
    registry.RegisterComponent(
        "confetti",
        [](engine::GameObject& object, const nlohmann::json& entry, const engine::PathResolver&) {
            if (!entry.is_object()) throw std::runtime_error("\"confetti\" must be an object");
            // An unknown key is an error, so a misspelt "pieces" cannot quietly leave the default
            // count.
            for (auto& [k, v] : entry.items())
                if (k != "pieces")
                    throw std::runtime_error("unknown key \"" + k + "\" in \"confetti\"");
            auto* confetti = object.AddComponent<Confetti>();
            if (entry.contains("pieces")) {
                // The type is tested first, since get<int>() alone would cut 2.5 down to 2.
                if (!entry["pieces"].is_number_integer() || entry["pieces"].get<int>() < 0 ||
                    entry["pieces"].get<int>() > 500)
                    throw std::runtime_error("\"pieces\" must be a whole number from 0 to 500");
                confetti->pieces = entry["pieces"].get<int>();
            }
        });
}
