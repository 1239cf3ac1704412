// The engine log: one line per message, echoed to stderr and kept for tests.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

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
