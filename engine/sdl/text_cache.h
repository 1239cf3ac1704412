// Rendered text for the desktop window: one face per weight, set to each pixel size as it is
// measured or drawn at it, and one texture per distinct text, size, colour, wrap width, alignment
// and weight, kept while it is drawn and dropped a few seconds after it was last drawn, and at
// most kMaxTexts of them beyond the current frame's.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/core/display_list.h"
#include "engine/present/text_layout.h"
#include "engine/sdl/font_lookup.h"

namespace engine {

class TextCache {
public:
    struct Rendered {
        SDL_Texture* texture = nullptr;  // null when the text draws nothing (only spaces)
        int w = 0, h = 0;
    };

    TextCache(SDL_Renderer* renderer, FontFiles fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Opens the regular face once; false with the SDL_ttf message when the file cannot be used.
    bool Open(std::string& error);

    // The texture of `text` at `pixelSize` in opaque `rgba`'s colour (alpha is applied when it is
    // drawn). `wrapWidth` > 0 wraps at that width in pixels; lines are aligned inside the block.
    // `now` is in milliseconds and marks the entry as used.
    const Rendered& Get(const std::string& text, int pixelSize, uint32_t rgba, int wrapWidth,
                        HAlign align, bool bold, uint64_t now);
    // The best fit of `text` in a `boxW` x `boxH` pixel box, from `maxSize` down to `minSize`,
    // measured as Get lays it out; kept as long as the texts.
    const FittedText& Fit(const std::string& text, int boxW, int boxH, int maxSize, int minSize,
                          bool wrap, bool bold, uint64_t now);
    // Drops what was last used more than maxAgeMs before `now`, except what was used at `shownAt`
    // (the frame still on screen, which later frames showed again without painting it).
    void Evict(uint64_t now, uint64_t maxAgeMs, uint64_t shownAt = UINT64_MAX);
    size_t size() const { return entries_.size(); }
    size_t fits() const { return fits_.size(); }
    // Beyond what one frame draws, whatever the lifetime: a screen shows well under a hundred
    // texts, and a timer or counter that changes every frame must not fill the cache.
    static constexpr size_t kMaxTexts = 512;
    static constexpr size_t kMaxFits = 2048;

private:
    struct Key {
        std::string text;
        int pixelSize;
        uint32_t rgb;
        int wrapWidth;
        HAlign align;
        bool bold;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Rendered rendered;
        uint64_t lastUsed = 0;
    };

    struct FitKey {
        std::string text;
        int boxW, boxH, maxSize, minSize;
        bool wrap, bold;
        bool operator==(const FitKey&) const = default;
    };
    struct FitKeyHash {
        size_t operator()(const FitKey& k) const;
    };
    struct FitEntry {
        FittedText fitted;
        uint64_t lastUsed = 0;
    };

    // The weight's one face at `pixelSize`: opened once and resized, so a screen of many sizes
    // holds one copy of the font's tables, not one per size; null when the file cannot be used.
    TTF_Font* Face(int pixelSize, bool bold);
    TextMeasure MeasureWith(bool bold);
    Rendered Render(const Key& key);

    SDL_Renderer* renderer_;
    FontFiles files_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::unordered_map<FitKey, FitEntry, FitKeyHash> fits_;
    TTF_Font* faces_[2] = {nullptr, nullptr};  // regular, bold
    int faceSize_[2] = {0, 0};
};

}  // namespace engine
