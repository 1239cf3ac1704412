/* A fault injector for tests of the built game, loaded with LD_PRELOAD: opening for reading a file
 * whose name is CHOSEONG_FAULT_FILE fails with the errno CHOSEONG_FAULT_ERRNO. Every other open
 * goes through untouched, so the game can still write beside the file. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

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
