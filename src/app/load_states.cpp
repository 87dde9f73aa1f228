/*
 * Runs the main menu's loading and replay as states that do all their work in setUp and then
 * perform the action to the next state. StateLoadGame sets the online game id in its constructor
 * and puts the previous one back when nothing loads. Its loading is a function-static Loader that
 * setLoader can replace; while it is empty, load() is used.
 */
#include "app/load_states.h"

#include <exception>

#include "alw/double_buffer.h"
#include "app/application.h"
#include "app/game_saves.h"
#include "app/state_dialogs.h"
#include "play/dialog_runner.h"
#include "play/small_dialogs.h"
#include "zul/log.h"

namespace game {

namespace {

// A function-local static, so setLoader works before any state exists and its replacement holds
// for every later StateLoadGame until it is set again.
StateLoadGame::Loader& loader() {
    static StateLoadGame::Loader instance;
    return instance;
}

// The game's own loading from the menu: the load dialog, or the network game's download.
bool load_from_menu() { return load(); }

}  // namespace

StateLoadGame::StateLoadGame(QuorVane* owner, QuorvaneSceneManager* scene, const std::string& gameId)
    : GameMenuStateBase(kStateLoadGame, owner, scene) {
    addApplicationAction(kStateGameMenu, &QuorVane::createGameMenuState);
    addApplicationAction(kStatePlayGame, &QuorVane::createPlayGameState);
    // Read before the new id is set, so setUp can restore it when nothing is loaded.
    previousGameId_ = application().getGameLogic().getGameId();
    application().getGameLogic().setGameId(gameId);
}

void StateLoadGame::setLoader(Loader replacement) { loader() = std::move(replacement); }

void StateLoadGame::setUp() {
    GameMenuStateBase::setUp();
    bool nothingLoaded = true;
    // Only a std::exception is caught; its text goes to the log and to an Ok dialog, and the load
    // counts as nothing loaded.
    try {
        nothingLoaded = loader() ? loader()() : load_from_menu();
    } catch (const std::exception& error) {
        ZUL_LOG_ERROR("game::StateLoadGame::setUp") << "loading failed: " << error.what();
        auto* dialog = new SmallOkDialog(error.what(), alw::DoubleBuffer::getBuffer());
        dialog->centerOnScreen();
        launch_dialog(dialog);
        nothingLoaded = true;
    }
    if (nothingLoaded) {
        application().getGameLogic().setGameId(previousGameId_);
        application().performAction(kStateGameMenu);
    } else {
        application().performAction(kStatePlayGame);
    }
}

void StateLoadGame::tearDown() {
    ZUL_LOG_INFO("game::StateLoadGame::tearDown") << " StateLoadGame::tearDown()";
    GameMenuStateBase::tearDown();
}

StateLoadReplay::StateLoadReplay(QuorVane* owner, QuorvaneSceneManager* scene)
    : GameMenuStateBase(kStateLoadReplay, owner, scene) {
    addApplicationAction(kStateGameMenu, &QuorVane::createGameMenuState);
}

void StateLoadReplay::setUp() {
    GameMenuStateBase::setUp();
    ZUL_LOG_INFO("game::StateLoadReplay::setUp") << " StateLoadReplay::setUp()";
    // The return value is ignored; the menu follows in every case.
    load_replay_from_menu();
    application().performAction(kStateGameMenu);
}

void StateLoadReplay::tearDown() {
    ZUL_LOG_INFO("game::StateLoadReplay::tearDown") << " StateLoadReplay::tearDown()";
    GameMenuStateBase::tearDown();
}

}  // namespace game
