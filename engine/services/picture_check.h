// Whether a sprite path names a picture that can be drawn: found under the resources, and an SVG
// that is well formed XML with an <svg> root (or a PNG with its signature). Start-up checks the
// pictures a table names this way, so a broken one is reported before play reaches it.
#pragma once

#include <string>
#include <string_view>

#include "engine/services/resources.h"

namespace engine {

// Empty when the text is a well-formed SVG document; otherwise what is wrong, in a few words.
std::string SvgProblem(std::string_view text);

// Empty when `sprite` ("Images/QuizData/apple") resolves to a drawable picture.
std::string PictureProblem(const Resources& resources, const std::string& sprite);

}  // namespace engine
