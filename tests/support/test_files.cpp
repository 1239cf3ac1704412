/*
 * Returns the configured resource folders, makes temporary folders whose names carry two random
 * numbers, and caps this process's file size while an object lives, restoring limit and signal
 * handler afterwards.
 */
#include "tests/support/test_files.h"

#include <signal.h>
#include <sys/resource.h>

#include <random>

namespace testing_support {

std::filesystem::path SourceResources() { return CHOSEONG_SOURCE_RESOURCES; }
std::filesystem::path GeneratedResources() { return CHOSEONG_GENERATED_RESOURCES; }

std::filesystem::path MakeTempFolder(const std::string& tag) {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path() /
                ("choseong-test-" + tag + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(base);
    return base;
}

FileSizeLimit::FileSizeLimit(size_t bytes) {
    rlimit now{};
    ::getrlimit(RLIMIT_FSIZE, &now);
    previous_[0] = now.rlim_cur;
    previous_[1] = now.rlim_max;
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    // Just the soft limit drops: an unprivileged process may raise it again up to the hard limit,
    // which the destructor relies on.
    now.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &now);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit was{previous_[0], previous_[1]};
    ::setrlimit(RLIMIT_FSIZE, &was);
    ::signal(SIGXFSZ, previousHandler_);
}

}  // namespace testing_support
