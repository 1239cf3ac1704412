/* Preloaded (LD_PRELOAD) into a windowed program by measure.sh, so the program itself stays as
   shipped. Each SDL_RenderPresent is passed on; the wall-clock moment the first frame has been
   handed to the display goes to the file named by CHOSEONG_PROBE_OUT at once, and at exit the
   CPU the process (and its main thread) spent from the first to the last presented frame, the
   CPU of the whole run and its peak resident memory. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

typedef void (*PresentFn)(void*);

static PresentFn realPresent;
static long presents;
static struct timespec firstCpu, lastCpu, firstThread, lastThread;

static long long Micros(struct timespec t) {
    return (long long)t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

/* One "key value" line, appended, so a crash after the first frame still leaves it written. */
static void Note(const char* key, long long value) {
    const char* out = getenv("CHOSEONG_PROBE_OUT");
    if (!out || !*out) return;
    FILE* f = fopen(out, "a");
    if (!f) return;
    fprintf(f, "%s %lld\n", key, value);
    fclose(f);
}

void SDL_RenderPresent(void* renderer) {
    if (!realPresent) {
        /* ISO C has no cast from an object pointer to a function pointer; POSIX guarantees the
         * copy. */
        void* symbol = dlsym(RTLD_NEXT, "SDL_RenderPresent");
        memcpy(&realPresent, &symbol, sizeof symbol);
    }
    if (realPresent) realPresent(renderer);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &lastCpu);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &lastThread);
    if (presents++ == 0) {
        struct timespec wall;
        clock_gettime(CLOCK_REALTIME, &wall);
        firstCpu = lastCpu;
        firstThread = lastThread;
        Note("first_present_us", Micros(wall));
        Note("startup_cpu_us", Micros(lastCpu));
    }
}

__attribute__((destructor)) static void Report(void) {
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
        const struct timespec user = {usage.ru_utime.tv_sec, usage.ru_utime.tv_usec * 1000};
        const struct timespec sys = {usage.ru_stime.tv_sec, usage.ru_stime.tv_usec * 1000};
        Note("exit_cpu_us", Micros(user) + Micros(sys));
        Note("peak_kb", usage.ru_maxrss);
    }
    if (presents == 0) return;
    Note("presents", presents);
    Note("cpu_us", Micros(lastCpu) - Micros(firstCpu));
    Note("thread_cpu_us", Micros(lastThread) - Micros(firstThread));
}
