/* A fault injector for tests of the built game, loaded with LD_PRELOAD: opening for reading a file
 * whose name is CHOSEONG_FAULT_FILE fails with the errno CHOSEONG_FAULT_ERRNO. Every other open
 * goes through untouched, so the game can still write beside the file.
 * Besides: CHOSEONG_FAULT_FLOCK=E makes every flock fail with errno E (a file system without
 * locks), CHOSEONG_FAULT_WRITE=E every write into a save's temporary file (a full disk), and
 * CHOSEONG_FAULT_FSYNC_DIR=E every fsync of a folder, CHOSEONG_FAULT_CLOCK=S sets the clock time()
 * reads to S seconds since 1970, and CHOSEONG_FAULT_MEMORY=B limits the address space to B bytes
 * from the start. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

static int Faulty(const char* path, int flags) {
    const char* name = getenv("CHOSEONG_FAULT_FILE");
    const char* code = getenv("CHOSEONG_FAULT_ERRNO");
    if (!name || !code || !path || (flags & O_ACCMODE) != O_RDONLY) return 0;
    const char* base = strrchr(path, '/');
    base = base ? base + 1 : path;
    if (strcmp(base, name) != 0) return 0;
    errno = atoi(code);
    return 1;
}

static mode_t ModeOf(int flags, va_list ap) {
    return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(ap, int) : 0;
}

#define FORWARD_OPEN(name)                        \
    int name(const char* path, int flags, ...) {  \
        va_list ap;                               \
        va_start(ap, flags);                      \
        const mode_t mode = ModeOf(flags, ap);    \
        va_end(ap);                               \
        if (Faulty(path, flags)) return -1;       \
        int (*next)(const char*, int, ...);       \
        *(void**)&next = dlsym(RTLD_NEXT, #name); \
        return next(path, flags, mode);           \
    }
#define FORWARD_OPENAT(name)                              \
    int name(int dir, const char* path, int flags, ...) { \
        va_list ap;                                       \
        va_start(ap, flags);                              \
        const mode_t mode = ModeOf(flags, ap);            \
        va_end(ap);                                       \
        if (Faulty(path, flags)) return -1;               \
        int (*next)(int, const char*, int, ...);          \
        *(void**)&next = dlsym(RTLD_NEXT, #name);         \
        return next(dir, path, flags, mode);              \
    }

FORWARD_OPEN(open)
FORWARD_OPEN(open64)
FORWARD_OPENAT(openat)
FORWARD_OPENAT(openat64)

static int Injected(const char* variable) {
    const char* code = getenv(variable);
    if (!code || !*code) return 0;
    errno = atoi(code);
    return 1;
}

int flock(int fd, int operation) {
    if (Injected("CHOSEONG_FAULT_FLOCK")) return -1;
    int (*next)(int, int);
    *(void**)&next = dlsym(RTLD_NEXT, "flock");
    return next(fd, operation);
}

/* Whether the descriptor is open on a temporary file of a save (".NAME.tmp-..."). */
static int IsTemporary(int fd) {
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return 0;
    target[n] = 0;
    return strstr(target, ".tmp-") != NULL;
}

ssize_t write(int fd, const void* bytes, size_t count) {
    if (getenv("CHOSEONG_FAULT_WRITE") && IsTemporary(fd) && Injected("CHOSEONG_FAULT_WRITE"))
        return -1;
    ssize_t (*next)(int, const void*, size_t);
    *(void**)&next = dlsym(RTLD_NEXT, "write");
    return next(fd, bytes, count);
}

int fsync(int fd) {
    struct stat st;
    if (getenv("CHOSEONG_FAULT_FSYNC_DIR") && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) &&
        Injected("CHOSEONG_FAULT_FSYNC_DIR"))
        return -1;
    int (*next)(int);
    *(void**)&next = dlsym(RTLD_NEXT, "fsync");
    return next(fd);
}

time_t time(time_t* out) {
    const char* clock = getenv("CHOSEONG_FAULT_CLOCK");
    time_t now;
    if (clock && *clock) {
        now = (time_t)strtoll(clock, NULL, 10);
    } else {
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        now = ts.tv_sec;
    }
    if (out) *out = now;
    return now;
}

__attribute__((constructor)) static void LimitMemory(void) {
    const char* bytes = getenv("CHOSEONG_FAULT_MEMORY");
    if (!bytes || !*bytes) return;
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = (rlim_t)strtoull(bytes, NULL, 10);
    setrlimit(RLIMIT_AS, &limit);
}
