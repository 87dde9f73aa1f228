// One frame of the program (the scene manager's doUpdate) on the main menu and on the sound
// options board, at 1024 x 768 in a real window (run under Xvfb): the application object made
// as the program makes it, in a data folder of its own, its menu skin, build text and credits,
// the screen's dialog and a tooltip shown over it.
//
// Run by hand in the build folder:
//   xvfb-run -a -s "-screen 0 1280x1024x24" bin/bench_app_menu
// Goal: at most 5 ms of CPU a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "../tests/app_shell/game_process.h"
#include "../tests/app_states/answered_update_check.h"
#include "alw/text_input.h"
#include "alw/ui_manager.h"
#include "app/application.h"
#include "app/game_menu.h"
#include "app/options_states.h"
#include "app/scene.h"
#include "zul/log.h"

namespace {

game::QuorVane& application_in_folder() {
    static qvtest::GameFolder folder;
    if (!game::application) {
        folder.write("config/config.ini", "SCREEN_X=1024\nSCREEN_Y=768\n");
        std::filesystem::current_path(folder.dir.path());
        for (const char* name : {"logs", "config", "saves", "replay"})
            std::filesystem::create_directories(name);
        {
            // The first menu's version check finds no service here and waits for its Ok.
            qvtest::AnsweredUpdateCheck check;
            game::create_application();
        }
        zul::get_log().enabled = false;
    }
    return *game::application;
}

// Replaces the screen's dialog by the given one with the named widget's tooltip shown, and runs
// frames of the scene.
void run_frames(benchmark::State& state, alw::AllegroDialogBase* dialog, const std::string& tipped) {
    game::QuorVane& app = application_in_folder();
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    game::QuorvaneSceneManager& scene = app.getSceneManager();
    scene.getUIManager()->deleteAllEvents();
    if (alw::DialogComponent* widget = dialog->findComponent(tipped))
        widget->showToolTip();
    scene.getUIManager()->postEvent(new alw::UIEvent(dialog, true));
    scene.doUpdate();
    for (auto _ : state)
        scene.doUpdate();
}

void BM_MainMenuFrame(benchmark::State& state) {
    game::QuorVane& app = application_in_folder();
    if (app.getCurrentState()->getName() != "Game Menu") {
        app.performAction("Game Menu");
        app.dispatchPendingEvent();
    }
    run_frames(state, new game::GameMenuDialog(false), "Network");
}

void BM_SoundOptionsFrame(benchmark::State& state) {
    game::QuorVane& app = application_in_folder();
    if (app.getCurrentState()->getName() == "Game Menu") {
        app.performAction("Options");
        app.dispatchPendingEvent();
        app.performAction("SoundOptions");
        app.dispatchPendingEvent();
    }
    run_frames(state, new game::SoundOptionsDialog(), "MusicVolume");
}

BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoundOptionsFrame)->Unit(benchmark::kMillisecond);

}  // namespace
