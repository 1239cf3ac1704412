/*
 * Turns a string into lines and picks the pixel size they are drawn at, with every measurement
 * coming from callbacks the caller passes in. FitText lays the whole text out afresh at each size
 * it tries. Each layout goes through BreakLines, which cuts paragraphs at '\n' and leaves wrapping
 * to BreakParagraph. GenerousMeasure offers callbacks that estimate from code points, with no font
 * involved.
 */
#include "engine/present/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/utf8.h"

namespace engine {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    // Starting with one empty part means empty text still yields one line; "a  b" split at spaces
    // gives "a", "", "b".
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

void BreakParagraph(const std::string& paragraph, int maxWidth,
                    const std::function<int(const std::string&)>& width,
                    std::vector<std::string>& lines) {
    std::string line;
    for (const std::string& word : Split(paragraph, ' ')) {
        // Empty words put repeated spaces back inside a line, but leading ones vanish because
        // `line` is still empty.
        std::string candidate = line.empty() ? word : line + " " + word;
        if (width(candidate) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        // A word wider than the line keeps a line of its own: a word (a number above all) is never
        // split, the best fit shrinks it instead.
        line = word;
    }
    // Pushed even when empty, so a blank paragraph keeps its line.
    lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> BreakLines(const std::string& text, int maxWidth,
                                    const std::function<int(const std::string&)>& width) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\r') clean.push_back(c);
    std::vector<std::string> lines;
    for (std::string& paragraph : Split(clean, '\n')) {
        if (maxWidth <= 0)
            lines.push_back(std::move(paragraph));
        else
            BreakParagraph(paragraph, maxWidth, width, lines);
    }
    return lines;
}

TextMeasure GenerousMeasure() {
    TextMeasure m;
    m.width = [](const std::string& s, int size) {
        double w = 0;
        for (size_t i = 0; i < s.size();) {
            const Utf8Char c = DecodeUtf8(s, i);
            w += c.codePoint >= 0x1100 ? 1.0 : c.codePoint == ' ' ? 0.4 : 0.7;
            i += c.length;
        }
        return static_cast<int>(std::ceil(w * size));
    };
    m.lineSkip = [](int size) { return static_cast<int>(std::ceil(1.3 * size)); };
    m.height = [](int size) { return static_cast<int>(std::ceil(1.25 * size)); };
    return m;
}

FittedText FitText(const std::string& text, int boxW, int boxH, int maxSize, int minSize, bool wrap,
                   const TextMeasure& measure) {
    // The floor gives way to the maximum: 20 and 30 become 20 and 20.
    minSize = std::max(1, std::min(minSize, maxSize));
    maxSize = std::max(maxSize, minSize);
    auto layout = [&](int size) {
        FittedText f;
        f.pixelSize = size;
        auto width = [&](const std::string& s) { return s.empty() ? 0 : measure.width(s, size); };
        // A box width of 0 is passed as 1, since 0 would turn wrapping off.
        f.lines = BreakLines(text, wrap ? std::max(boxW, 1) : 0, width);
        for (const std::string& line : f.lines) f.width = std::max(f.width, width(line));
        // Three lines at size 20 under GenerousMeasure take 2 * 26 + 25 = 77.
        f.height =
            static_cast<int>(f.lines.size() - 1) * measure.lineSkip(size) + measure.height(size);
        f.fits = f.width <= boxW && f.height <= boxH;
        return f;
    };
    FittedText best = layout(maxSize);
    if (best.fits || maxSize == minSize) return best;
    // Most texts fit at their own size; the rest are searched by halves (a smaller size never
    // needs more room, give or take a hinted pixel).
    FittedText smallest = layout(minSize);
    if (!smallest.fits) return smallest;
    // `best` stays the layout at `lo`. With sizes 10 to 20 and 13 the largest that fits, it tries
    // 15, 12, 13, 14 and keeps 13.
    int lo = minSize, hi = maxSize;  // fits at lo, not at hi
    best = std::move(smallest);
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        FittedText f = layout(mid);
        if (f.fits) {
            lo = mid;
            best = std::move(f);
        } else {
            hi = mid;
        }
    }
    return best;
}

}  // namespace engine
