#include "engine/services/save_storage.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

std::filesystem::path DefaultDataFolder(const std::string& appName) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / appName;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / appName;
    return std::filesystem::path(".") / appName;
}

bool SaveStorage::Exists(const std::string& identifier) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(identifier), ec);
}

std::optional<std::string> SaveStorage::Read(const std::string& identifier) const {
    std::ifstream in(PathOf(identifier), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

static bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

// A save cut off by a crash or a kill leaves its temporary file behind, named after its process.
// The next save of the same file removes those whose process is gone, so they never pile up.
static void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& prefix) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code removeError;
        if (it->is_regular_file(removeError)) std::filesystem::remove(it->path(), removeError);
    }
}

// Swaps the two names in one step where the kernel can (Linux 3.15 on, most file systems): the new
// file takes the old one's name and the old file stays behind under the temporary name, so no file
// is made or freed per save, which is most of a save's cost. False when the target does not exist
// yet or the file system cannot swap; a plain rename over the target does then.
static bool SwapNames(const std::string& temp, const std::string& target) {
#if defined(__linux__) && defined(RENAME_EXCHANGE) && !defined(__EMSCRIPTEN__)
    return ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
#else
    (void)temp;
    (void)target;
    return false;
#endif
}

bool SaveStorage::Write(const std::string& identifier, const std::string& content,
                        std::string* error) {
    // Leftovers of killed runs can only predate this one: one look per file and run is enough.
    if (tidied_.insert(identifier).second) RemoveStaleTemporaries(folder_, "." + identifier + ".tmp-");
    const std::filesystem::path target = PathOf(identifier);
    const std::string temp = (folder_ / ("." + identifier + ".tmp-" + std::to_string(::getpid()))).string();

    // The temporary file may be the previous record, left by the last swap: it is written over
    // from the start and cut to length, which reuses its blocks.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        // The first save of a new data folder makes the folder.
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    }
    if (fd < 0) return Fail(error, "cannot create " + temp);
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(error, "cannot write " + temp);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::ftruncate(fd, static_cast<off_t>(content.size())) != 0) {
        Fail(error, "cannot cut " + temp + " to length");
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (sync_ && ::fsync(fd) != 0) {
        Fail(error, "cannot flush " + temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        Fail(error, "cannot close " + temp);
        ::unlink(temp.c_str());
        return false;
    }
    if (!SwapNames(temp, target.string()) && ::rename(temp.c_str(), target.c_str()) != 0) {
        Fail(error, "cannot replace " + target.string());
        ::unlink(temp.c_str());
        return false;
    }
    if (sync_) {
        // Make the rename itself durable.
        int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    if (onWritten_) onWritten_(identifier);
    return true;
}

std::filesystem::path SaveStorage::MoveAside(const std::string& identifier, const std::string& suffix) {
    const std::filesystem::path from = PathOf(identifier);
    std::filesystem::path to = PathOf(identifier + suffix);
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(to, ec); ++n)
        to = PathOf(identifier + suffix + "-" + std::to_string(n));
    std::filesystem::rename(from, to, ec);
    return ec ? std::filesystem::path() : to;
}

void SaveStorage::DeleteAll() {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec)) return;
    for (auto& entry : std::filesystem::directory_iterator(folder_, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace engine
