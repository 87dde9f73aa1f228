// Test helper: the play screen in the program's own window (1024 x 768 windowed: the layout's
// 19 x 15 cells of map at (0, 0), the minimap at (822, 10), 160 x 160). A map is set up as
// qv_turnsim sets it up (its armies placed, each slot's control as asked, no random sites) and
// "Play Game" is entered from the state named, as the program enters it.
#ifndef QV_TESTS_APP_STATES_PLAY_FIXTURE_H
#define QV_TESTS_APP_STATES_PLAY_FIXTURE_H

#include <gtest/gtest.h>

#include <allegro.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "alw/double_buffer.h"
#include "alw/mouse.h"
#include "alw/pointer_input.h"
#include "app/application.h"
#include "app/common/army_move.h"
#include "app/common/end_turn.h"
#include "app/common/quorvane_config.h"
#include "app/common/selection.h"
#include "app/load_states.h"
#include "app/new_game_state.h"
#include "app/scene.h"
#include "application_fixture.h"
#include "play_world.h"
#include "play/map_view.h"
#include "play/play_state.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "world/saved_game.h"

namespace qvtest {

class PlayScreen : public Application {
protected:
    void prepare() override {
        if (!config_.empty())
            folder_.write("config/config.ini", config_);
    }
    void SetUp() override {
        Application::SetUp();
        ASSERT_EQ(1024, SCREEN_W);
        ASSERT_EQ(768, SCREEN_H);
        set_window_title(window_title().c_str());
        buffer_ = alw::DoubleBuffer::getBuffer();
        ASSERT_TRUE(buffer_);
        // Over the desktop, away from the map view, the minimap and the screen's edges, by a real
        // move as the hands' moves after it (move_pointer says why not by position_mouse).
        ASSERT_TRUE(move_pointer(900, 700));
        ASSERT_TRUE(wait_until([] { return alw::mouse::get_x() == 900 && alw::mouse::get_y() == 700; }));
        scopedScreen_ = std::make_unique<qvx::ScopedPlayScreenService>(beginning_);
    }
    void TearDown() override {
        game::StateLoadGame::setLoader(nullptr);
        scopedScreen_.reset();
        selected_army = nullptr;
        move_mode = false;
        path_planned = false;
        end_turn_dialog_open = false;
        map_view_pixel_x = 0;
        map_view_pixel_y = 0;
        Application::TearDown();
    }

    // The configuration from now on (re-read by the getters at each call); without a host of
    // its own, the web service's is the unused one.
    void setConfig(const std::string& text) {
        folder_.write("config/config.ini", text);
        keep_off_the_default_service("config/config.ini");
        configuration = std::make_shared<QuorvaneConfig>("config/config.ini");
    }

    // The map with each slot human ('h') or computer ('c'), as qv_turnsim loads it; the
    // neutral player current, turn 1.
    bool loadMap(const std::string& map, const std::string& controls = "hh") {
        return load_play_map(map, controls);
    }

    // Performs the action on the current state and dispatches it, as the next frame would.
    void perform(const std::string& action) {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        app_->performAction(action);
        app_->dispatchPendingEvent();
    }
    // "Play Game" entered from the state of that name (made first from the main menu).
    void enterPlay(const std::string& from) {
        if (from != game::kStateGameMenu)
            perform(from);
        perform(game::kStatePlayGame);
    }
    // The saved game loaded as the main menu's Load loads it: the "Load Game" state reads the
    // file, then "Play Game" goes on with the loaded game. Returns once the play state's set-up
    // and the state change it asks for are done.
    void loadThroughTheMenu(const std::string& path) {
        game::StateLoadGame::setLoader([path] {
            load_game(path);
            return false;
        });
        zul::fsm::FSMEvent load(std::make_shared<game::StateLoadGame>(app_, &scene(), ""));
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        app_->respondToEvent(&load);
        for (int step = 0; step < 3; ++step)
            app_->dispatchPendingEvent();
    }

    // "New Game" entered, its record holding the map with each slot human ('h') or computer
    // ('c'; the map's own choice where none is given), as its screens leave it for "Start!";
    // null when that state did not come.
    game::NewGameSharedData* newGameRecord(const std::string& map, const std::string& controls = "") {
        perform(game::kStateNewGame);
        auto* state = dynamic_cast<game::StateNewGame*>(app_->getCurrentState().get());
        if (state == nullptr)
            return nullptr;
        game::NewGameSharedData& record = state->getRecord();
        record.mapFile = map;
        std::ifstream in(record.mapFile, std::ios::binary);
        MapHeaderValues values;
        load_map_header(in, values);
        record.mapHeader = MapHeader(values);
        choose_controls(record.mapHeader, controls);
        return &record;
    }

    // A new game on two_fords, both slots human: Men's first turn.
    void startTwoFords() {
        ASSERT_TRUE(loadMap("maps/two_fords.map"));
        enterPlay(game::kStateNewGame);
        ASSERT_TRUE(app_->current_play_state());
        ASSERT_TRUE(current_player);
    }

    static Army* makeArmy(int x, int y, Player* owner, int count = 1) {
        return make_swordsmen(x, y, owner, count);
    }

    // The view's top-left cell, without pixel offsets.
    static void origin(int x, int y) {
        map_view_x = x;
        map_view_y = y;
        map_view_pixel_x = 0;
        map_view_pixel_y = 0;
    }

    game::StatePlayGame* play() { return app_->current_play_state(); }
    int pixel(int x, int y) const { return getpixel(buffer_, x, y) & 0xFFFFFF; }

    std::string config_;
    BITMAP* buffer_ = nullptr;
    // The turns begin without the end-of-turn board; a test of the board installs the
    // program's own doors over these.
    BeginningPlayScreen beginning_;
    std::unique_ptr<qvx::ScopedPlayScreenService> scopedScreen_;
};

}  // namespace qvtest

#endif
