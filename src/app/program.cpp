#include "app/program.h"

#include <allegro.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/common/version.h"
#include "app/crash.h"
#include "app/desktop_mode.h"
#include "app/logger.h"
#include "app/startup.h"
#include "sites/unit_produce_manager.h"
#include "zul/log.h"
#include "zul/platform.h"
#include "zul/system.h"

const char* const kInstanceName = "QuorvaneProject-5C1E8A42-93D7-4B6F-A0E2-7D4C19F86B35";

namespace {

constexpr const char* kLogPath = "logs/logfile.txt";

void make_folders() {
    for (const char* folder : {"logs", "config", "saves", "replay"})
        ::mkdir(folder, 0755);
    ::mkdir("profile", 0700);  // profiles may keep a login token
}

int another_instance(const zul::InstanceMutex&) {
    qvx::Logger log(kLogPath, qvx::Logger::Mode::AppendOnly);
    const std::string text =
        "Another instance of " + game_product_name(false) + " is already runnning.";
    ZUL_LOG_ERROR("quorvane_main") << text;
    // The running copy in full screen holds the keyboard and covers the screen: a box would wait
    // unseen and unanswerable behind it. The text goes to standard error, and this copy ends.
    if (keyboard_held_elsewhere()) {
        std::fprintf(stderr, "%s: %s\n", game_product_name(false).c_str(), text.c_str());
        return 1;
    }
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) == 0) {
        allegro_message("%s", text.c_str());
        allegro_exit();
    } else {
        zul::platform::message_box(game_product_name(false), text);
    }
    return 1;
}

// A file of the start that cannot be used: one Error line that names it and says what to do,
// the program taken down as at a normal end (the window goes first, so that the box is never
// hidden behind a full-screen window), the reader's message in a box, exit code 1.
int end_failed_start(const StartFileError& error) {
    ZUL_LOG_ERROR("quorvane_main") << error.logLine();
    if (allegro_installed) {
        try {
            deinit_game();
        } catch (...) {
            ZUL_LOG_WARNING("quorvane_main") << "deinit_game failed after the failed start";
        }
    }
    zul::platform::message_box("Error", error.what());
    return 1;
}

// An exception that is no file's: its text in a box, then passed on to the crash handler.
[[noreturn]] void pass_on(const std::exception& e) {
    ZUL_LOG_INFO("quorvane_main") << e.what();
    zul::platform::message_box("Error", e.what());
    throw;
}

}  // namespace

int quorvane_main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kCrashReportSwitch) == 0)
        return run_crash_reporter(argc - 2, argv + 2);

    make_folders();
    zul::InstanceMutex instance(kInstanceName);
    instance.acquire();
    if (instance.alreadyRunning())
        return another_instance(instance);

    qvx::Logger log(kLogPath);
    set_crash_lock_handle(instance.handle());
    std::shared_ptr<game::QuorVane> application;
    try {
        application.reset(game::create_application(), [](game::QuorVane* app) { delete app; });
    } catch (const StartFileError& e) {
        return end_failed_start(e);
    } catch (const std::exception& e) {
        pass_on(e);
    }
    try {
        application->run();
        // The events of a game still queued go before the application object.
        unitProduceManager.deleteAllEvents();
        application.reset();
    } catch (const std::exception& e) {
        pass_on(e);
    }
    try {
        deinit_game();
    } catch (...) {
        zul::platform::message_box("Error", "Failed to deinit game...");
    }
    return 0;
}
