// Benchmark helper: the game made once in a scratch data folder of its own, with its log off
// (the frames would write its lines), and let go at exit before Allegro's own exit handler, so
// that the game's pictures go while Allegro still runs.
#ifndef QV_BENCH_PLAY_BENCH_APPLICATION_H
#define QV_BENCH_PLAY_BENCH_APPLICATION_H

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../tests/app_shell/game_process.h"
#include "../tests/app_states/answered_update_check.h"
#include "../tests/app_states/play_world.h"
#include "app/application.h"
#include "app/startup.h"
#include "zul/log.h"

namespace qvbench {

// The game; `configIni`, when given, is written as the folder's config/config.ini first.
inline game::QuorVane& application_in_folder(const char* configIni = nullptr) {
    static qvtest::GameFolder folder;
    if (!game::application) {
        if (configIni != nullptr)
            folder.write("config/config.ini", configIni);
        std::filesystem::current_path(folder.dir.path());
        for (const char* name : {"logs", "config", "saves", "replay"})
            std::filesystem::create_directories(name);
        {
            // The first menu's version check finds no service here and waits for its Ok.
            qvtest::AnsweredUpdateCheck check;
            game::create_application();
        }
        zul::get_log().enabled = false;
        std::atexit([] {
            delete game::application;
            game::application = nullptr;
            deinit_game();
        });
    }
    return *game::application;
}

// The map loaded with its slots' controls ("hhcc": h human, c computer) and begun as the
// menu's New Game and Play Game begin it. The caller holds the scene mutex.
inline void begin_game(game::QuorVane& app, const std::string& map, const std::string& controls) {
    qvtest::load_play_map(map, controls);
    app.performAction("New Game");
    app.dispatchPendingEvent();
    app.performAction("Play Game");
    app.dispatchPendingEvent();
}

}  // namespace qvbench

#endif
