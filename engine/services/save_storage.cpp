/*
 * Stores records as files in one data folder and replaces them whole. A load that finds a file but
 * cannot take it puts its identifier in held_, which makes later writes and deletions pass that
 * file by until MoveAside renames it. A write checks the hold, then that the folder is still the
 * one first seen, then where the name leads; it fills a temporary file beside the target and
 * renames it into place. The device and inode numbers that identify the folder are taken at
 * construction, or at the first write when the folder does not exist yet.
 */
#include "engine/services/save_storage.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

namespace engine {

namespace fs = std::filesystem;

fs::path DefaultDataFolder(const std::string& appName) {
    // A variable that is set but empty counts as unset here and for HOME below.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / appName;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / appName;
    return fs::path(".") / appName;
}

SaveStorage::SaveStorage(fs::path folder) : folder_(std::move(folder)) {
    struct stat st {};
    if (::stat(folder_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        pinned_ = true;
        folderDevice_ = st.st_dev;
        folderInode_ = st.st_ino;
    }
}

// Follows links, so a link to a regular file counts as existing; a dangling link, a folder or a
// failed lookup gives false.
bool SaveStorage::Exists(const std::string& identifier) const {
    std::error_code ec;
    return fs::is_regular_file(PathOf(identifier), ec);
}

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

StoredFile SaveStorage::Load(const std::string& identifier) {
    StoredFile file;
    auto fail = [&](StoredFile::Status status, std::string reason) {
        file.status = status;
        file.reason = std::move(reason);
        file.bytes.clear();
        held_.insert(identifier);
        return file;
    };
    // Without O_NONBLOCK a pipe under the name would wait for a writer forever; a regular file
    // reads the same either way.
    Fd in{::open(PathOf(identifier).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (in.fd < 0) {
        // A missing file is not held, so a later Write may create it. A dangling link also ends
        // here.
        if (errno == ENOENT) return file;
        return fail(StoredFile::Status::Unopened, std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) return fail(StoredFile::Status::Unopened, std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return fail(StoredFile::Status::Refused,
                    std::string("not a regular file but ") + KindOf(st.st_mode));
    auto tooLarge = [&] {
        return fail(StoredFile::Status::Refused,
                    "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
    };
    if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) return tooLarge();
    // The spare byte lets an unchanged file finish without growing the buffer: for 100 bytes the
    // buffer is 101, the first read normally returns 100, and the second has one byte of room and
    // returns 0 for the end.
    file.bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t used = 0;
    for (;;) {
        if (used == file.bytes.size()) {
            // The file grew while it was read: read on, up to the bound.
            if (used > kMaxFileBytes) return tooLarge();
            // Room for one byte past the limit is what shows that a file exceeds it. A full
            // 101-byte buffer grows to 101 * 2 + 4096 = 4298.
            file.bytes.resize(std::min(used * 2 + 4096, kMaxFileBytes + 1));
        }
        const ssize_t n = ::read(in.fd, file.bytes.data() + used, file.bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(StoredFile::Status::Unopened, std::strerror(errno));
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    if (used > kMaxFileBytes) return tooLarge();
    file.bytes.resize(used);
    file.status = StoredFile::Status::Read;
    return file;
}

// Failure has the same effect as in Load: anything but a missing file leaves the identifier held.
std::optional<std::string> SaveStorage::Read(const std::string& identifier) {
    StoredFile file = Load(identifier);
    if (file.status != StoredFile::Status::Read) return std::nullopt;
    return std::move(file.bytes);
}

namespace {

// The default argument takes errno at the call, so a caller that cleans up first must save errno
// and pass it in.
bool Fail(std::string* error, const std::string& what, int code = errno) {
    if (error) *error = what + ": " + std::strerror(code);
    return false;
}

// The file a name ends at: the name itself, or the last link of its chain of symlinks, so that a
// save through a link replaces the file it points to and leaves the link a link.
bool FinalTarget(const fs::path& name, fs::path& target, std::string* error) {
    target = name;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A name that does not exist also ends the chain with success; Write decides whether a
        // missing target is acceptable.
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), buf, sizeof buf);
        if (n < 0) return Fail(error, "cannot follow the link " + target.string());
        // readlink adds no terminating zero, so the length must come from n.
        const fs::path link(std::string(buf, static_cast<size_t>(n)));
        // A relative link counts from the folder that holds it: /a/save pointing to ../b/save
        // becomes /a/../b/save.
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return Fail(error, "cannot follow the link " + name.string(), ELOOP);
}

// A save cut off by a crash or a kill leaves its temporary file behind, named after its process.
// The first save of a run removes those whose process is gone, so they never pile up.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& prefix) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        // What follows the prefix starts with the process id: "4321-0000001f3" gives "4321". At
        // most nine digits are accepted, so the number fits a 32-bit id and stol cannot throw.
        const std::string digits = rest.substr(0, rest.find('-'));
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 sends nothing and just tests for the process. ESRCH alone means it is gone; a
        // failure such as EPERM means it exists under another user, so its file stays.
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code removeError;
        if (it->is_regular_file(removeError)) fs::remove(it->path(), removeError);
    }
}

// Random per process, so two processes whose ids collide (two containers on one folder) still
// name their temporary files apart; O_EXCL settles any remaining clash.
unsigned ProcessSalt() {
    static const unsigned salt = std::random_device{}();
    return salt;
}

}  // namespace

bool SaveStorage::Write(const std::string& identifier, const std::string& content,
                        std::string* error) {
    if (Held(identifier)) {
        if (error)
            *error =
                identifier +
                " could not be read at start; it is kept as it is and not written over in this run";
        return false;
    }
    if (!SameFolder(error)) return false;
    fs::path target;
    if (!FinalTarget(PathOf(identifier), target, error)) return false;
    {
        struct stat st {};
        // A missing target is fine for a plain name, which is a first save, but not at the end of
        // a link.
        if (::lstat(target.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode))
                return Fail(error,
                            "will not write over " + target.string() + ", " + KindOf(st.st_mode),
                            EEXIST);
        } else if (target != PathOf(identifier)) {
            return Fail(error, "will not write through the link " + PathOf(identifier).string() +
                                   " to " + target.string());
        }
    }
    // The temporary file goes in the target's own folder, which for a link may not be the data
    // folder, because rename cannot cross file systems.
    const fs::path folder = target.parent_path();
    const std::string prefix = "." + target.filename().string() + ".tmp-";
    // Leftovers of killed runs can only predate this one: one look per file and run is enough.
    if (tidied_.insert(identifier).second) RemoveStaleTemporaries(folder, prefix);

    // A file that exists keeps its permissions across the replace.
    mode_t mode = 0644;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) mode = old.st_mode & 07777;

    Fd out;
    std::string temp;
    for (int attempt = 0; attempt < 100 && out.fd < 0; ++attempt) {
        char suffix[48];
        // The counter rises on every attempt, so a retry after EEXIST uses a new name. Process
        // 4321 with salt 0x1f and counter 3 gives "4321-0000001f3".
        std::snprintf(suffix, sizeof suffix, "%ld-%08x%lx", static_cast<long>(::getpid()),
                      ProcessSalt(), ++writes_);
        temp = (folder / (prefix + suffix)).string();
        // Readable by the owner alone until it is complete; the final mode is set before the
        // rename.
        out.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out.fd >= 0) break;
        if (errno != EEXIST) return Fail(error, "cannot create a new copy of " + target.string());
    }
    if (out.fd < 0) return Fail(error, "cannot create a new copy of " + target.string());
    auto abandon = [&](const std::string& what) {
        // Saved first, as close and unlink may overwrite errno. Clearing out.fd below keeps the
        // destructor from closing the descriptor a second time.
        const int code = errno;
        ::close(out.fd);
        out.fd = -1;
        ::unlink(temp.c_str());
        return Fail(error, what, code);
    };
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::write(out.fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write a new copy of " + target.string());
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fchmod(out.fd, mode) != 0)
        return abandon("cannot set the permissions of a new copy of " + target.string());
    // The data must reach the disk before the rename; otherwise a power cut could leave the name
    // on a file with missing contents.
    if (sync_ && ::fsync(out.fd) != 0)
        return abandon("cannot flush a new copy of " + target.string());
    const int fd = out.fd;
    // Given up before the close, because the descriptor must not be closed again even when close
    // reports an error.
    out.fd = -1;
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        return Fail(error, "cannot close a new copy of " + target.string(), code);
    }
    // The replace is atomic: the name leads to the old record or the new one, and a failure up to
    // here leaves the old one untouched.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        return Fail(error, "cannot replace " + target.string(), code);
    }
    // Runs before the folder flush, so it is also called when that flush fails and Write returns
    // false with the new record already in place.
    if (onWritten_) onWritten_(identifier);
    if (sync_) {
        // Make the rename itself durable; until the folder is flushed a power cut may undo it.
        Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        if (dir.fd < 0 || ::fsync(dir.fd) != 0)
            return Fail(error, "the new record is in place, but the folder " + folder.string() +
                                   " cannot be flushed, so a power cut may undo it");
    }
    return true;
}

fs::path SaveStorage::MoveAside(const std::string& identifier, const std::string& suffix) {
    const fs::path from = PathOf(identifier);
    fs::path to = PathOf(identifier + suffix);
    std::error_code ec;
    // rename would silently replace an existing file, so a taken name gets "-1", then "-2" and so
    // on. Looking without following links makes a dangling link count as taken.
    for (int n = 1; fs::exists(fs::symlink_status(to, ec)); ++n)
        to = PathOf(identifier + suffix + "-" + std::to_string(n));
    fs::rename(from, to, ec);
    if (ec) {
        held_.insert(identifier);
        return {};
    }
    // The name is free again, so the hold ends and the next Write can start a new record.
    held_.erase(identifier);
    return to;
}

// Device and inode together identify the folder, so a different one under the same path is
// noticed. The folder is created only while none has been pinned; one that vanishes later makes
// writes fail.
bool SaveStorage::SameFolder(std::string* error) {
    struct stat st {};
    if (!pinned_) {
        std::error_code ec;
        // The error code is not looked at, since the stat below shows whether the folder is there.
        fs::create_directories(folder_, ec);
        if (::stat(folder_.c_str(), &st) != 0)
            return Fail(error, "cannot make " + folder_.string());
        pinned_ = true;
        folderDevice_ = st.st_dev;
        folderInode_ = st.st_ino;
        return true;
    }
    if (::stat(folder_.c_str(), &st) != 0)
        return Fail(error,
                    "the data folder " + folder_.string() + " is gone; it is not made again");
    if (st.st_dev != folderDevice_ || st.st_ino != folderInode_) {
        if (error)
            *error = "the data folder " + folder_.string() +
                     " was replaced while the game ran; nothing is saved into the new one";
        return false;
    }
    return true;
}

void SaveStorage::DeleteRecords(const std::vector<std::string>& identifiers) {
    std::error_code ec;
    for (const std::string& identifier : identifiers) {
        if (Held(identifier)) continue;
        struct stat st {};
        const fs::path path = PathOf(identifier);
        // lstat and unlink act on the name itself, so deleting a link leaves the file it points to
        // alone.
        if (::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            ::unlink(path.c_str());
        const std::string prefix = "." + identifier + ".tmp-";
        for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            // Temporary files of this record go too, whichever process made them, unlike the
            // tidying in Write, which spares those of live processes.
            if (name.rfind(prefix, 0) == 0 && ::lstat(it->path().c_str(), &st) == 0 &&
                S_ISREG(st.st_mode))
                ::unlink(it->path().c_str());
        }
    }
}

}  // namespace engine
