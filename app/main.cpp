// choseong-quiz: the command line, the backend, the frame loop.
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>

#include "app/bot_runs.h"
#include "app/game_setup.h"
#include "app/options.h"
#include "engine/core/driver.h"
#include "engine/headless/headless_backend.h"
#include "engine/services/folder_lock.h"
#include "engine/services/locale.h"
#include "engine/services/log.h"
#include "outreach/ad_mob_manager.h"
#include "outreach/simulated_network.h"
#ifdef CHOSEONG_HAVE_SDL
#include "engine/sdl/sdl_backend.h"
#include "engine/ui/widget_layer.h"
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

// Why a folder named by --data-dir cannot hold the game's files, or nothing: it must be a folder
// (or not exist yet, to be made) and not on the kernel's file systems of processes and devices.
static std::optional<std::string> UnfitDataFolder(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status st = fs::status(folder, ec);
    if (fs::exists(st) && !fs::is_directory(st)) return "not a folder";
    // The nearest folder that exists decides the file system the data would live on.
    fs::path probe = fs::absolute(folder, ec);
    while (!probe.empty() && !fs::exists(probe, ec) && probe != probe.parent_path())
        probe = probe.parent_path();
    struct statfs info {};
    if (::statfs(probe.c_str(), &info) == 0 &&
        (info.f_type == PROC_SUPER_MAGIC || info.f_type == SYSFS_MAGIC ||
         info.f_type == DEVPTS_SUPER_MAGIC))
        return "a folder of the kernel's, not one for files";
    return std::nullopt;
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

static int Run(int argc, char** argv) {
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
    if (opt.scriptGiven) {
        if (!fs::is_regular_file(opt.script, ec))
            return Fail("--script " + opt.script + ": not a file");
        std::ifstream in(opt.script);
        if (!in) return Fail("--script " + opt.script + ": cannot be read");
        std::stringstream ss;
        ss << in.rdbuf();
        script = ss.str();
    }

    engine::EngineConfig config;

    config.ui = engine::WidgetLayer();
    config.resourceRoots = {resources};
    // Generated clips live beside the build; a packaged install keeps them under resources/.
    if (fs::is_directory(CHOSEONG_GENERATED_RESOURCES, ec))
        config.resourceRoots.push_back(CHOSEONG_GENERATED_RESOURCES);
    config.dataFolder =
        opt.dataDir.empty() ? engine::DefaultDataFolder("choseong-quiz") : fs::path(opt.dataDir);
    if (!opt.dataDir.empty()) {
        if (auto why = UnfitDataFolder(config.dataFolder))
            return Fail("--data-dir " + opt.dataDir + ": " + *why);
    }
    config.seed = opt.seed;
    if (!opt.locale.empty() && !engine::KnownLocale(opt.locale))
        return Fail("--locale " + opt.locale + ": not a locale this system knows (such as ko_KR)");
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
        // The window closes as the process ends: nothing waits for the audio driver.
        window->LeaveAudioToProcessEnd();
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
    } else if (opt.scriptGiven) {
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

int main(int argc, char** argv) {
    OpenClosedStandardStreams();
    // Memory running out anywhere at start-up or in play (a record, the character model, the
    // window) ends the run with one line, never an abort; the record files stay as they are.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory; the game stops, and its files are left as they were");
    }
}
