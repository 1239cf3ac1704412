// make_sounds OUTDIR: renders the game's effects and music loops into OUTDIR as WAV files.
#include <cstdio>
#include <exception>

#include "synth.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds OUTDIR\n");
        return 1;
    }
    try {
        synth::WriteClips(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sounds: %s\n", e.what());
        return 1;
    }
    return 0;
}
