#include "engine/services/log.h"

#include <cstdio>

namespace engine {

void Log::Write(const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
    if (lines_.size() > 10000) lines_.erase(lines_.begin(), lines_.begin() + 5000);
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
}

std::vector<std::string> Log::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool Log::Contains(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
