// Benchmark helper: the game made once in a scratch data folder of its own, with its log off
// (the frames would write its lines), and let go at exit before Allegro's own exit handler, so
// that the game's pictures go while Allegro still runs.
#ifndef QV_BENCH_PLAY_BENCH_APPLICATION_H
#define QV_BENCH_PLAY_BENCH_APPLICATION_H

#include <cstdlib>
#include <filesystem>

#include "../tests/app_shell/game_process.h"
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
        game::create_application();
        zul::get_log().enabled = false;
        std::atexit([] {
            delete game::application;
            game::application = nullptr;
            deinit_game();
        });
    }
    return *game::application;
}

}  // namespace qvbench

#endif
