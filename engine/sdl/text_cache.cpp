/*
 * Lays out and renders UTF-8 text with SDL_ttf and keeps the results. Fit finds the size and
 * layout for a box, and Get turns a text at a given size into one texture, with Render breaking
 * lines by the same measure. Both reach the font through Face, which keeps a single font object
 * per weight and changes its size as needed, so a font pointer holds its size only until Face is
 * asked for another. Each lookup stamps its entry with `now`, which decides what is dropped.
 */
#include "engine/sdl/text_cache.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/present/text_layout.h"
#include "engine/sdl/cache_bound.h"

namespace engine {

// Folds the fields in one after another; the shifts of the running hash make their order count.
// Keys that compare equal must hash equal, so nothing outside the comparison may be mixed in.
size_t TextCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<std::string>{}(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(static_cast<size_t>(k.pixelSize));
    mix(k.rgb);
    mix(static_cast<size_t>(k.wrapWidth));
    mix(static_cast<size_t>(k.align));
    mix(k.bold ? 1 : 0);
    return h;
}

size_t TextCache::FitKeyHash::operator()(const FitKey& k) const {
    size_t h = std::hash<std::string>{}(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    for (int v : {k.boxW, k.boxH, k.maxSize, k.minSize}) mix(static_cast<size_t>(v));
    // Two flags in two bits: wrap alone gives 2, bold alone 1, both 3.
    mix((k.wrap ? 2 : 0) | (k.bold ? 1 : 0));
    return h;
}

TextCache::TextCache(SDL_Renderer* renderer, FontFiles fonts)
    : renderer_(renderer), files_(std::move(fonts)) {}

// Must run before the renderer is destroyed and before TTF_Quit, as both the textures and the
// fonts depend on them.
TextCache::~TextCache() {
    for (auto& [key, entry] : entries_)
        if (entry.rendered.texture) SDL_DestroyTexture(entry.rendered.texture);
    for (TTF_Font* f : faces_)
        if (f) TTF_CloseFont(f);
}

bool TextCache::Open(std::string& error) {
    // The size is only a starting value, since Face resizes the font at the next request.
    if (!Face(32, false)) {
        error = "cannot open font " + files_.regular + ": " + TTF_GetError();
        return false;
    }
    return true;
}

// The font stays owned by the cache, and the caller must not close it.
TTF_Font* TextCache::Face(int pixelSize, bool bold) {
    const int i = bold ? 1 : 0;
    if (!faces_[i]) {
        const bool boldFile = bold && !files_.bold.empty();
        const std::string& file = boldFile ? files_.bold : files_.regular;
        faces_[i] = TTF_OpenFontIndex(file.c_str(), pixelSize,
                                      boldFile ? files_.boldIndex : files_.regularIndex);
        if (!faces_[i]) return nullptr;
        // With no bold file the regular one is opened a second time and thickened by SDL_ttf; the
        // separate object keeps that style off regular text.
        if (bold && !boldFile) TTF_SetFontStyle(faces_[i], TTF_STYLE_BOLD);
        faceSize_[i] = pixelSize;
    }
    if (faceSize_[i] != pixelSize && TTF_SetFontSize(faces_[i], pixelSize) == 0)
        faceSize_[i] = pixelSize;
    // After a failed resize faceSize_ still holds the old size, so the caller gets null, not a
    // font of the wrong size, and the next call tries again.
    return faceSize_[i] == pixelSize ? faces_[i] : nullptr;
}

// The functions hold `this`, so they must not outlive the cache. They ask Face on every call
// because the fit tries several sizes on one font. Without a font, a width is 0 and a line is as
// high as the size.
TextMeasure TextCache::MeasureWith(bool bold) {
    TextMeasure m;
    m.width = [this, bold](const std::string& s, int size) {
        int w = 0, h = 0;
        TTF_Font* font = Face(size, bold);
        if (font && !s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return w;
    };
    m.lineSkip = [this, bold](int size) {
        TTF_Font* font = Face(size, bold);
        return font ? TTF_FontLineSkip(font) : size;
    };
    m.height = [this, bold](int size) {
        TTF_Font* font = Face(size, bold);
        return font ? TTF_FontHeight(font) : size;
    };
    return m;
}

// The sizes are clamped inside the key, so requests for 3000 and 2048 share an entry. The
// reference lasts until the entry is dropped, as growth of an unordered_map does not move its
// elements.
const FittedText& TextCache::Fit(const std::string& text, int boxW, int boxH, int maxSize,
                                 int minSize, bool wrap, bool bold, uint64_t now) {
    FitKey key{text, boxW, boxH, std::clamp(maxSize, 1, 2048), std::clamp(minSize, 1, 2048),
               wrap, bold};
    auto it = fits_.find(key);
    if (it == fits_.end()) {
        FittedText f = FitText(text, boxW, boxH, key.maxSize, key.minSize, wrap, MeasureWith(bold));
        it = fits_.emplace(std::move(key), FitEntry{std::move(f), now}).first;
        TrimOldest(fits_, kMaxFits, now, [](FitEntry&) {});
    }
    it->second.lastUsed = now;
    return it->second.fitted;
}

const TextCache::Rendered& TextCache::Get(const std::string& text, int pixelSize, uint32_t rgba,
                                          int wrapWidth, HAlign align, bool bold, uint64_t now) {
    // Shifting out the alpha lets a fading text keep one texture: 0xFF0000FF and 0xFF000080 both
    // become 0xFF0000.
    Key key{text, std::clamp(pixelSize, 1, 2048), rgba >> 8, std::max(wrapWidth, 0), align, bold};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        // A result without a texture is kept as well, so a text that draws nothing is not laid out
        // again on each frame.
        Rendered r = Render(key);
        it = entries_.emplace(std::move(key), Entry{r, now}).first;
        TrimOldest(entries_, kMaxTexts, now, [](Entry& e) {
            if (e.rendered.texture) SDL_DestroyTexture(e.rendered.texture);
        });
    }
    it->second.lastUsed = now;
    return it->second.rendered;
}

TextCache::Rendered TextCache::Render(const Key& key) {
    Rendered out;
    TTF_Font* font = Face(key.pixelSize, key.bold);
    if (!font) return out;
    // Broken with the measure the best fit used, so the lines are the ones it counted.
    const TextMeasure measure = MeasureWith(key.bold);
    // Must measure at key.pixelSize and key.bold only: another size would resize the very font
    // that `font` points to.
    auto width = [&](const std::string& s) {
        return s.empty() ? 0 : measure.width(s, key.pixelSize);
    };
    std::vector<std::string> lines = BreakLines(key.text, key.wrapWidth, width);
    const SDL_Color colour{static_cast<Uint8>(key.rgb >> 16), static_cast<Uint8>(key.rgb >> 8),
                           static_cast<Uint8>(key.rgb), 255};

    // Indexed like `lines`, so an empty line has no surface but still takes up its row.
    std::vector<SDL_Surface*> rendered(lines.size(), nullptr);
    int blockW = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        rendered[i] = TTF_RenderUTF8_Blended(font, lines[i].c_str(), colour);
        if (rendered[i]) blockW = std::max(blockW, rendered[i]->w);
    }
    const int skip = TTF_FontLineSkip(font);
    // The last line counts with its full height: 3 lines with a skip of 20 and a height of 24 make
    // 2 * 20 + 24 = 64.
    const int blockH = static_cast<int>(lines.size() - 1) * skip + TTF_FontHeight(font);
    if (blockW > 0) {
        SDL_Surface* block =
            SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (block) {
            SDL_FillRect(block, nullptr, 0);
            for (size_t i = 0; i < lines.size(); ++i) {
                SDL_Surface* line = rendered[i];
                if (!line) continue;
                int x = 0;
                // In a block 100 wide, a line of 60 starts at 20 when centred and at 40 when
                // right-aligned.
                if (key.align == HAlign::Center) x = (blockW - line->w) / 2;
                if (key.align == HAlign::Right) x = blockW - line->w;
                SDL_Rect dst{x, static_cast<int>(i) * skip, line->w, line->h};
                // Lines never overlap, so a straight copy keeps the glyphs' own alpha; blending
                // onto the transparent block would darken their edges.
                SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(line, nullptr, block, &dst);
            }
            out.texture = SDL_CreateTextureFromSurface(renderer_, block);
            if (out.texture) {
                SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
                out.w = blockW;
                out.h = blockH;
            }
            SDL_FreeSurface(block);
        }
    }
    for (SDL_Surface* s : rendered)
        if (s) SDL_FreeSurface(s);
    // A text of blank lines has no texture and a width of 0, yet still reports the height it takes
    // up.
    if (!out.texture) out.h = blockH;
    return out;
}

void TextCache::Evict(uint64_t now, uint64_t maxAgeMs, uint64_t shownAt) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (now - it->second.lastUsed > maxAgeMs && it->second.lastUsed != shownAt) {
            if (it->second.rendered.texture) SDL_DestroyTexture(it->second.rendered.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    // Fits own no texture, so erasing them is enough; they follow the same age rule as the texts.
    for (auto it = fits_.begin(); it != fits_.end();) {
        if (now - it->second.lastUsed > maxAgeMs && it->second.lastUsed != shownAt)
            it = fits_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
