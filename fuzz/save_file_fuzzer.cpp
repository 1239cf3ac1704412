// The save-file reader on arbitrary bytes, as mySave.dat would hand them to it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem =
        fuzzing::CheckSaveInput({reinterpret_cast<const char*>(data), size});
    if (!problem.empty()) {
        std::fprintf(stderr, "save_file: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
