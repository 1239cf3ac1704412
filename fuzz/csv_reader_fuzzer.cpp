// The table reader on arbitrary bytes, as a table resource would hand them to it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = fuzzing::CheckCsvInput({reinterpret_cast<const char*>(data), size});
    if (!problem.empty()) {
        std::fprintf(stderr, "csv_reader: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
