// The engine log: one line per message, echoed to stderr and kept for tests.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

// `text` with every byte that is not part of a well-formed UTF-8 sequence written as \xHH.
std::string EscapeInvalidUtf8(const std::string& text);

class Log {
public:
    void Write(const std::string& line);
    std::vector<std::string> Lines() const;
    bool Contains(const std::string& fragment) const;
    void SetEcho(bool echo) { echo_ = echo; }
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    bool echo_ = true;
};

}  // namespace engine
