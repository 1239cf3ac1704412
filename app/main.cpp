// choseong-quiz: the command line, the backend, the frame loop.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/bot_runs.h"
#include "app/game_setup.h"
#include "app/options.h"
#include "engine/core/driver.h"
#include "engine/headless/headless_backend.h"
#include "engine/services/folder_lock.h"
#include "engine/services/log.h"
#include "outreach/ad_mob_manager.h"
#include "outreach/simulated_network.h"
#ifdef CHOSEONG_HAVE_SDL
#include "engine/sdl/sdl_backend.h"
#endif

#ifndef CHOSEONG_SOURCE_RESOURCES
#define CHOSEONG_SOURCE_RESOURCES "resources"
#endif
#ifndef CHOSEONG_GENERATED_RESOURCES
#define CHOSEONG_GENERATED_RESOURCES "generated"
#endif

namespace fs = std::filesystem;

static int Fail(const std::string& line) {
    std::fprintf(stderr, "choseong-quiz: %s\n", engine::EscapeInvalidUtf8(line).c_str());
    return 1;
}

// A descriptor 0 to 2 left closed by whoever started the game would be handed to the next file
// opened (the window's X connection, a save), and a log line or a read meant for the standard
// streams would land in it.
static void OpenClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

// False (with the line said) when another copy of the game holds the folder, or when no lock can
// be taken on it at all (a link under the lock's name, a file system without locks): without the
// lock a second copy could write over this one's progress.
static bool LockDataFolder(engine::FolderLock& lock, const fs::path& folder) {
    std::string error;
    switch (lock.Take(folder, &error)) {
        case engine::FolderLock::Result::Taken:
            return true;
        case engine::FolderLock::Result::Busy:
            Fail("the game is already running with this data folder (" + folder.string() + ")");
            return false;
        case engine::FolderLock::Result::Unavailable:
            Fail("the data folder cannot be locked, so the game does not start (" + error + ")");
            return false;
    }
    return true;
}

int main(int argc, char** argv) {
    OpenClosedStandardStreams();
    Options opt;
    if (auto error = ParseOptions(argc, argv, opt)) return Fail(*error);
    if (opt.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    fs::path resources =
        opt.resources.empty() ? fs::path(CHOSEONG_SOURCE_RESOURCES) : fs::path(opt.resources);
    std::error_code ec;
    if (!fs::is_directory(resources, ec))
        return Fail("resources folder " + resources.string() + " not found (use --resources DIR)");

    std::string script;
    if (!opt.script.empty()) {
        std::ifstream in(opt.script);
        if (!in) return Fail("cannot read script " + opt.script);
        std::stringstream ss;
        ss << in.rdbuf();
        script = ss.str();
    }

    engine::EngineConfig config;
    config.resourceRoots = {resources};
    // Generated clips live beside the build; a packaged install keeps them under resources/.
    if (fs::is_directory(CHOSEONG_GENERATED_RESOURCES, ec))
        config.resourceRoots.push_back(CHOSEONG_GENERATED_RESOURCES);
    config.dataFolder =
        opt.dataDir.empty() ? engine::DefaultDataFolder("choseong-quiz") : fs::path(opt.dataDir);
    config.seed = opt.seed;
    config.locale = opt.locale;
    daily::SetTodayOverride(opt.date);

    ADMobManager::testMode = opt.debug;
    ads::SimulatedNetwork::settings.fill = opt.adFill;
    ads::SimulatedNetwork::settings.latency = opt.adLatency;
    // A window runs in real time, so ad loads wait on a worker thread; headless runs count the
    // latency in game time and replay exactly.
    ads::SimulatedNetwork::settings.threaded = !opt.headless;

    // Held until the process ends, so a second copy on the same folder cannot write over this
    // one's progress. (A soak in its own throwaway folder needs none.)
    engine::FolderLock lock;
    if (opt.soak) {
        if (!opt.dataDir.empty() && !LockDataFolder(lock, config.dataFolder)) return 1;
        return Soak(opt, config);
    }

    ScratchFolder scratch(opt.autoplay && opt.dataDir.empty(), "autoplay");
    scratch.Use(config);
    if (!LockDataFolder(lock, config.dataFolder)) return 1;

    std::unique_ptr<engine::Backend> backend;
#ifdef CHOSEONG_HAVE_SDL
    if (!opt.headless) {
        std::string error;
        auto window = engine::SdlBackend::Create(opt.font, error);
        if (!window) return Fail(error);
        if (opt.windowW > 0) window->SetWindowSize(opt.windowW, opt.windowH);
        backend = std::move(window);
    }
#else
    if (!opt.headless)
        std::fprintf(stderr, "choseong-quiz: built without a window; running headless\n");
#endif
    if (!backend) backend = std::make_unique<engine::HeadlessBackend>();

    engine::Engine engine(*backend, config);
    scratch.Use(engine);
    engine::Registry& registry = engine::Registry::Global();
    RegisterGame(registry);
    InstallSceneLoader(engine, registry);
    engine.LoadScene(opt.scene);

    engine::Driver driver(engine);
    auto screenshot = [&](const std::string& file) { return backend->Screenshot(file); };
    int status = 0;
    if (opt.autoplay) {
        status = Autoplay(opt, engine, driver);
        engine.Quit();
        engine.RunFrame();
    } else if (!script.empty()) {
        driver.Frames(1);
        std::string error;
        if (engine.running() && !driver.RunScript(script, error, screenshot)) {
            Fail(error);
            status = 1;
        }
        engine.Quit();
        engine.RunFrame();
    } else if (opt.frames >= 0) {
        driver.Frames(opt.frames);
        if (!opt.screenshot.empty() && engine.running() && !backend->Screenshot(opt.screenshot)) {
            std::fprintf(stderr, "choseong-quiz: this backend cannot take a screenshot\n");
            status = 1;
        }
        engine.Quit();
        engine.RunFrame();
    } else {
        while (engine.running()) engine.RunFrame();
    }
    // The engine's log has already put the fatal error on stderr, as its one line.
    if (!engine.fatalError().empty()) return 1;
    return status;
}
