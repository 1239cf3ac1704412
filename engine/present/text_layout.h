// Line breaking and best fit for drawn text, the one layout every backend uses: '\n' always
// breaks; with a width, Korean and Latin text breaks at spaces only, so a word (a number) is never
// split. Best fit shrinks a text that does not fit its rectangle.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// `width` measures a UTF-8 string in the same unit as `maxWidth`. A `maxWidth` of 0 or less
// breaks only at '\n'. Spaces where a line was broken are dropped; a word wider than `maxWidth`
// takes a line of its own, whole.
std::vector<std::string> BreakLines(const std::string& text, int maxWidth,
                                    const std::function<int(const std::string&)>& width);

// How a backend's font measures at a pixel size.
struct TextMeasure {
    std::function<int(const std::string&, int pixelSize)> width;
    std::function<int(int pixelSize)> lineSkip;  // from one line's top to the next one's
    std::function<int(int pixelSize)> height;    // one line, ascent to descent
};

struct FittedText {
    int pixelSize = 0;
    std::vector<std::string> lines;
    int width = 0, height = 0;  // the block of lines
    bool fits = false;          // false: even at the smallest size it is larger than the box
};

// The largest size from `maxSize` down to `minSize` at which `text` fits a `boxW` x `boxH` box,
// wrapped at the box's width when `wrap` is set; a text that fits nowhere comes back at `minSize`
// (the painter clips it to the box).
// A measure of text never narrower or shorter than the game's font draws it (a Hangul syllable a
// whole size wide, lines 1.3 sizes apart): what fits by it fits on every backend, for deciding
// where a text goes before any backend has measured it.
TextMeasure GenerousMeasure();

FittedText FitText(const std::string& text, int boxW, int boxH, int maxSize, int minSize, bool wrap,
                   const TextMeasure& measure);

}  // namespace engine
