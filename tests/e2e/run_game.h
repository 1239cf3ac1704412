// Runs the built game as a player's shell would, with its output caught in a file.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

// A null device of the test's own in `folder` where one can be made (as root, who could also
// replace the machine's /dev/null were the game ever to write through a link to it); else
// /dev/null, which no other user can replace.
inline std::filesystem::path OwnNullDevice(const std::filesystem::path& folder) {
    const std::filesystem::path own = folder / "null-device";
    if (std::filesystem::is_character_file(own)) return own;
    if (::mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return own;
    return "/dev/null";
}

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteAll(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// The files in `folder` whose name starts with `prefix` (a record set aside, a copy kept).
inline std::vector<std::filesystem::path> FilesStarting(const std::filesystem::path& folder,
                                                        const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
    return found;
}

struct GameRun {
    bool exited = false;
    int code = -1;
    std::string output;

    // True when one line of the output holds every fragment.
    bool HasLine(const std::vector<std::string>& fragments) const {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            bool all = true;
            for (const std::string& f : fragments) all = all && line.find(f) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
};

// `env` is put before the command ("NAME=value"); `redirect` replaces the default capture of
// stdout and stderr into `out` (for runs with a stream closed).
inline GameRun RunGame(const std::filesystem::path& out, const std::vector<std::string>& args,
                       const std::vector<std::string>& env = {}, const std::string& redirect = "") {
    // A run that hangs (a start waiting on a pipe) ends as a failure instead of stalling the suite.
    std::string command = "timeout -k 5 120 env";
    for (const std::string& e : env) command += " '" + e + "'";
    command += " '" + std::string(CHOSEONG_GAME_BINARY) + "' --headless";
    for (const std::string& a : args) command += " '" + a + "'";
    command += redirect.empty() ? " > '" + out.string() + "' 2>&1" : " " + redirect;
    const int status = std::system(command.c_str());
    GameRun run;
    run.exited = status != -1 && WIFEXITED(status);
    run.code = run.exited ? WEXITSTATUS(status) : -1;
    run.output = ReadAll(out);
    return run;
}

}  // namespace e2e
