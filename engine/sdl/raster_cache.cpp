/*
 * Stores rasterised drawings as files, each a fixed header followed by tightly packed 32-bit rows.
 * Find and Keep derive the same file name from the drawing's bytes and the size asked for, so a
 * lookup is one open with no index. Find accepts a file only if its type, header and exact length
 * agree. Keep counts the folder on its first store, holds later stores within the bounds and puts
 * finished files in place by a rename. Disk failures are not reported: they end as a miss or as
 * nothing kept.
 */
#include "engine/sdl/raster_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {

constexpr char kMagic[8] = {'C', 'Q', 'R', 'A', 'S', 'T', '0', '1'};
constexpr int kMaxSide = 4096;

// The header before the rows: magic, width, height, SDL pixel format, each number 32 bits.
struct Header {
    // Written as it lies in memory: 8 + 3 * 4 = 20 bytes, numbers in the machine's own byte order.
    // A changed layout needs a different magic, or files already kept would be misread.
    char magic[8];
    uint32_t w, h, format;
};

uint64_t Fnv1a(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

bool ReadAll(int fd, void* to, size_t size) {
    auto* at = static_cast<char*>(to);
    // read may return less than asked, so this goes on until all is in. End of file counts as
    // failure, just like an error.
    while (size > 0) {
        const ssize_t got = ::read(fd, at, size);
        if (got <= 0) return false;
        at += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const void* from, size_t size) {
    const auto* at = static_cast<const char*>(from);
    while (size > 0) {
        const ssize_t put = ::write(fd, at, size);
        if (put <= 0) return false;
        at += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

}  // namespace

std::filesystem::path RasterCache::DefaultFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A value that does not start with '/' is treated as unset.
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "choseong-quiz" / "rasters";
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return std::filesystem::path(home) / ".cache" / "choseong-quiz" / "rasters";
    return {};
}

std::filesystem::path RasterCache::FileOf(const std::string& svg, int w, int h) const {
    // The longest name is 16 + 20 + 11 + 11 characters plus 10 fixed ones, 68 in all, so it fits.
    char name[96];
    std::snprintf(name, sizeof name, "%016llx-%zu-%dx%d.raster",
                  static_cast<unsigned long long>(Fnv1a(svg)), svg.size(), w, h);
    return folder_ / name;
}

SDL_Surface* RasterCache::Find(const std::string& svg, int w, int h) const {
    if (folder_.empty()) return nullptr;
    // Not through a link, and never blocking on something that is not a file.
    const int fd =
        ::open(FileOf(svg, w, h).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    SDL_Surface* surface = nullptr;
    struct stat st {};
    Header head{};
    // The length is compared before a surface is made: a 10 x 10 raster must be exactly 20 + 400 =
    // 420 bytes, so a cut or lengthened file is a miss.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAll(fd, &head, sizeof head) &&
        std::memcmp(head.magic, kMagic, sizeof kMagic) == 0 && head.w >= 1 && head.h >= 1 &&
        head.w <= kMaxSide && head.h <= kMaxSide && SDL_BITSPERPIXEL(head.format) == 32 &&
        static_cast<uint64_t>(st.st_size) == sizeof head + uint64_t{head.w} * head.h * 4) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(head.w),
                                                 static_cast<int>(head.h), 32, head.format);
        bool whole = surface != nullptr;
        // Goes row by row because the surface's pitch may be larger than width * 4.
        for (uint32_t row = 0; whole && row < head.h; ++row)
            whole = ReadAll(fd, static_cast<char*>(surface->pixels) + size_t{row} * surface->pitch,
                            size_t{head.w} * 4);
        if (!whole && surface) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }
    ::close(fd);
    return surface;
}

void RasterCache::Keep(const std::string& svg, int w, int h, const SDL_Surface* surface) {
    // Larger sides are refused because Find would not accept them back.
    if (folder_.empty() || !surface || !surface->format || surface->format->BytesPerPixel != 4 ||
        surface->w > kMaxSide || surface->h > kMaxSide)
        return;
    std::error_code ec;
    if (files_ < 0) {
        std::filesystem::create_directories(folder_, ec);
        std::vector<std::filesystem::path> ours;
        for (auto it = std::filesystem::directory_iterator(folder_, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            if (it->path().extension() != ".raster" || !it->is_regular_file(ec) ||
                it->is_symlink(ec))
                continue;
            ours.push_back(it->path());
            bytes_ += it->file_size(ec);
        }
        files_ = static_cast<long>(ours.size());
        // Removes just the rasters gathered above; other files in the folder stay.
        if (static_cast<size_t>(files_) >= kMaxFiles || bytes_ >= kMaxBytes) {
            for (const auto& file : ours) std::filesystem::remove(file, ec);
            files_ = 0;
            bytes_ = 0;
        }
    }
    const uintmax_t size = sizeof(Header) + uintmax_t(surface->w) * surface->h * 4;
    // For 1024 x 1024 rasters of 4 MiB + 20 bytes, 15 fit and the 16th would pass 64 MiB, so it is
    // not kept.
    if (static_cast<size_t>(files_) >= kMaxFiles || bytes_ + size > kMaxBytes) return;
    static std::atomic<unsigned> unique{0};
    const std::filesystem::path final = FileOf(svg, w, h);
    // Process id and counter keep concurrent writers apart. Being in the same folder lets the
    // rename replace the final name in one step, so a reader does not meet a half-written raster
    // there.
    const std::filesystem::path temp =
        folder_ / (".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(unique++));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    Header head{};
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    head.w = static_cast<uint32_t>(surface->w);
    head.h = static_cast<uint32_t>(surface->h);
    head.format = surface->format->format;
    bool ok = WriteAll(fd, &head, sizeof head);
    for (int row = 0; ok && row < surface->h; ++row)
        ok = WriteAll(fd, static_cast<const char*>(surface->pixels) + size_t(row) * surface->pitch,
                      size_t(surface->w) * 4);
    // close stands first so that it runs even after a failed write; its own error also discards
    // the file.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), final.c_str()) == 0) {
        ++files_;
        bytes_ += size;
    } else {
        ::unlink(temp.c_str());
    }
}

}  // namespace engine
