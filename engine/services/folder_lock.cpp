#include "engine/services/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

FolderLock::Result FolderLock::Take(const std::filesystem::path& folder, std::string* error) {
    auto unavailable = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        return Result::Unavailable;
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (folder / kFileName).string();
    // The lock lives on the open file, not in its bytes; a read-only folder whose lock file exists
    // can still be locked through a read-only descriptor. A link under the name is never
    // followed: whatever it points to, it is not this folder's lock.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != ELOOP) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return unavailable("cannot open " + path);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int code = errno;
        ::close(fd);
        errno = code;
        if (code == EWOULDBLOCK) return Result::Busy;
        return unavailable("cannot lock " + path);
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return Result::Taken;
}

}  // namespace engine
