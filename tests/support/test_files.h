// What every test program shares, the engine's alone included: the source tree's resource
// folders, fresh temporary folders, and a cap on the size of the files a process writes.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

std::filesystem::path SourceResources();
std::filesystem::path GeneratedResources();
// A fresh, empty folder under the system's temporary folder, removed by the fixture.
std::filesystem::path MakeTempFolder(const std::string& tag);

// Caps the size of any file this process writes (RLIMIT_FSIZE) while it lives, so that a write
// past `bytes` fails as on a full disk (EFBIG, with SIGXFSZ ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long previous_[2];
    void (*previousHandler_)(int);
};

}  // namespace testing_support
