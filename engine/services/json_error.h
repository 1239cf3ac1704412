// Messages about broken JSON files, for the lines that name the file and the place in it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The JSON library's message without its "[json.exception.type_error.302] " tag.
inline std::string JsonErrorText(const nlohmann::json::exception& e) {
    std::string message = e.what();
    if (size_t end = message.find("] ");
        message.rfind("[json.exception.", 0) == 0 && end != std::string::npos)
        message.erase(0, end + 2);
    return message;
}

}  // namespace engine
