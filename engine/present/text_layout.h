// Line breaking for drawn text: '\n' always breaks; with a width, Korean and Latin text breaks at
// spaces, and a run too long for the width breaks between characters.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// `width` measures a UTF-8 string in the same unit as `maxWidth`. A `maxWidth` of 0 or less
// breaks only at '\n'. Spaces where a line was broken are dropped.
std::vector<std::string> BreakLines(const std::string& text, int maxWidth,
                                    const std::function<int(const std::string&)>& width);

}  // namespace engine
