/*
 * Resolves extensionless resource paths against an ordered list of root folders and loads whole
 * files as bytes.
 */
#include "engine/services/resources.h"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::filesystem::path> Resources::Find(
    const std::string& path, const std::vector<std::string>& extensions) const {
    if (path.empty() || path.find("..") != std::string::npos) return std::nullopt;
    for (auto& root : roots_) {
        // Roots are the outer loop, so a .png in the first root beats a .svg in the second, even
        // when .svg is listed first.
        for (auto& ext : extensions) {
            std::filesystem::path candidate = root / (path + ext);
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

std::filesystem::path Resources::Expected(const std::string& path,
                                          const std::string& extension) const {
    if (roots_.empty()) return path + extension;
    return roots_.front() / (path + extension);
}

std::optional<std::string> Resources::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets failbit on ss, not on in, so it yields an empty string.
    if (in.bad()) return std::nullopt;
    return ss.str();
}

}  // namespace engine
