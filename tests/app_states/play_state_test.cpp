// The "Play Game" state in the program's own window: how it is entered (the mode of the state
// left), its tick under the game mutex, its tear-down, and the doors of the turn engine that
// it fills.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "alw/bitmap.h"
#include "alw/dialog_component.h"
#include "alw/input_handler.h"
#include "alw/pointer_input.h"
#include "alw/sprite.h"
#include "app/common/game_mutex.h"
#include "app/common/turn_services.h"
#include "app/game_states.h"
#include "app/load_states.h"
#include "app/new_game_state.h"
#include "app/resolution_config.h"
#include "app/scene.h"
#include "app/shell_services.h"
#include "app/skins.h"
#include "army/army.h"
#include "campaign/action_hook.h"
#include "play/map_hover.h"
#include "play/map_input.h"
#include "play/map_sprites.h"
#include "play/stack_area.h"
#include "play_fixture.h"
#include "world/message_log.h"

namespace {

// The shell's play screen doors, counting the end-turn dialogs (each answered "go on").
class CountingPlayScreen : public qvtest::UnattendedTurnsPlayScreen {
public:
    // Counts each request for the end-turn dialog and answers true, the "go on" answer; the flag
    // passed in is not looked at.
    bool endTurnDialog(bool) override {
        ++endTurnDialogs;
        return true;
    }
    // Read by the tests to tell how many turns the engine has begun; a fresh fixture starts it at
    // zero.
    int endTurnDialogs = 0;
};

// Puts the counting doors over the ones the base fixture installs, so every turn the tests run is
// counted here.
class PlayStateTest : public qvtest::PlayScreen {
protected:
    void SetUp() override {
        qvtest::PlayScreen::SetUp();
        // Made after the base set-up, so it stacks on the base's scoped service; it is reset first
        // in TearDown so the two unwind in the reverse order.
        scoped_ = std::make_unique<qvx::ScopedPlayScreenService>(screen_);
    }
    void TearDown() override {
        scoped_.reset();
        game::StateLoadGame::setLoader(nullptr);
        qvtest::PlayScreen::TearDown();
    }

    // Declared before scoped_, so scoped_ is destroyed first and never outlives the doors it
    // points to.
    CountingPlayScreen screen_;
    std::unique_ptr<qvx::ScopedPlayScreenService> scoped_;
};

TEST_F(PlayStateTest, EachStateLeftGivesItsModeAndOnlyANewGameBeginsItsFirstTurn) {
    // From "New Game", with the end-turn flag set as a game left at its dialog leaves it: the
    // first turn begins once (its own end_turn), the flag does not run a second one.
    ASSERT_TRUE(loadMap("maps/two_fords.map"));
    // Set before entering, as a game left at its dialog leaves it; the test checks that this flag
    // does not start a second turn.
    end_turn_dialog_open = true;
    // The play state adds one ticker while it is up and removes it on leaving, so the count taken
    // here is the baseline for both checks.
    const std::size_t tickers = scene().getTickerCount();
    enterPlay(game::kStateNewGame);
    ASSERT_TRUE(play());
    EXPECT_EQ(game::StatePlayGame::eNewGame, play()->getMode());
    // Exactly one dialog: the new game's own first end_turn, not one more for the flag.
    EXPECT_EQ(1, screen_.endTurnDialogs);
    ASSERT_TRUE(current_player);
    EXPECT_EQ(1, current_player->getId()) << "Men, the first human player";
    EXPECT_TRUE(app_->isResumable());
    EXPECT_EQ(app_->getSceneManager().getSkin(), std::static_pointer_cast<zul::gfx::Skin>(play()->getSkin()));
    EXPECT_EQ(tickers + 1, scene().getTickerCount());

    // Back in the menu the game is suspended; Resume enters with mode 4 (the dialog closed).
    end_turn_dialog_open = false;
    // Going to the menu suspends the game: the play state and its ticker go, but the game stays
    // resumable.
    perform(game::kStateGameMenu);
    EXPECT_FALSE(play());
    EXPECT_TRUE(app_->isResumable());
    EXPECT_EQ(tickers, scene().getTickerCount());
    perform(game::kStatePlayGame);
    ASSERT_TRUE(play());
    EXPECT_EQ(game::StatePlayGame::eOther, play()->getMode());
    // Still one, so Resume does not begin a turn.
    EXPECT_EQ(1, screen_.endTurnDialogs);
}

TEST_F(PlayStateTest, ALoadedGameLeftAtItsEndTurnDialogShowsItAgain) {
    ASSERT_TRUE(loadMap("maps/two_fords.map"));
    // Player 1 current, as a saved game left mid-game would hold it.
    current_player_index = 1;
    current_player = Player::list.at(1);
    end_turn_dialog_open = true;
    // A loader returning false stands for a load that succeeded, without reading a file.
    game::StateLoadGame::setLoader([] { return false; });  // "loaded"
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        zul::fsm::FSMEvent load(std::make_shared<game::StateLoadGame>(app_, &scene(), ""));
        app_->respondToEvent(&load);
        // One dispatch takes the "Load Game" state on to "Play Game" in load mode.
        app_->dispatchPendingEvent();
    }
    ASSERT_TRUE(play());
    EXPECT_EQ(game::StatePlayGame::eLoadGame, play()->getMode());
    // The flag left set by the saved game brings the dialog back once.
    EXPECT_EQ(1, screen_.endTurnDialogs);
}

TEST_F(PlayStateTest, AFrameWithTheGameMutexHeldElsewhereSkipsTheTickAndTheNextCatchesUpOnce) {
    startTwoFords();
    ASSERT_TRUE(messanger);
    // A message and a posted hook give the tick work that can be seen: the message's shown flag
    // and the hook queue.
    messanger->clear();
    qvx::Msg::post("A line to age");
    ASSERT_EQ(1u, messanger->getEntries().size());
    qvx::actionhook::post_select_army(3, 3);
    ASSERT_FALSE(qvx::game_hook_tracker().getPostedQueue().empty());

    std::mutex m;
    std::condition_variable changed;
    bool held = false;
    bool release = false;
    // Holds the game mutex on another thread until told to let go; the handshake on m and changed
    // makes the main thread tick only while the mutex is surely held.
    std::thread holder([&] {
        std::lock_guard<std::recursive_mutex> game(game::get_game_mutex());
        std::unique_lock<std::mutex> lock(m);
        held = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
    });
    {
        std::unique_lock<std::mutex> lock(m);
        changed.wait(lock, [&] { return held; });
    }
    // The game mutex is held by the other thread, so this tick cannot take it and must skip its
    // map view step and hook processing.
    play()->tick();
    EXPECT_FALSE(messanger->getEntries().at(0).shown) << "no map view step";
    EXPECT_FALSE(qvx::game_hook_tracker().getPostedQueue().empty()) << "no hook processing";
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    changed.notify_all();
    // Joined so the game mutex is free before the next tick.
    holder.join();

    play()->tick();
    const qvx::MessageEntry& entry = messanger->getEntries().at(0);
    EXPECT_TRUE(entry.shown);
    // Starting at kTextHold, one step down shows the skipped frame is not made up on top of this
    // one.
    EXPECT_EQ(qvx::MessageEntry::kTextHold - 1, entry.textHold) << "aged by one frame, not two";
    EXPECT_TRUE(qvx::game_hook_tracker().getPostedQueue().empty());
}

TEST_F(PlayStateTest, AfterTearDownNoPressReachesThePlayCallbacks) {
    startTwoFords();
    Army* army = makeArmy(6, 6, current_player);
    ASSERT_FALSE(get_map_pos(6, 6)->army_picture.empty());
    // With a 19 x 15 view, 9 - 19 / 2 = 0 and 7 - 15 / 2 = 0, so cell (6, 6) starts at pixel 240.
    center_map_view_on(zul::Point(9, 7));  // the origin (0, 0)
    ASSERT_EQ(0, map_view_x);
    // The middle of cell (6, 6): 6 * 40 + 20 = 260 on each axis.
    position_mouse(6 * 40 + 20, 6 * 40 + 20);
    ASSERT_TRUE(qvtest::wait_until([] { return alw::mouse::get_x() == 260; }));
    auto input = std::dynamic_pointer_cast<alw::AllegroInputHandler>(scene().getInputHandler());
    ASSERT_TRUE(input);

    // The handler is called directly, so the press reaches whatever callbacks are installed, with
    // no frame in between.
    input->onLeftPressed();
    EXPECT_EQ(army, selected_army) << "the press reaches the map while the play state is up";
    clear_selection();

    // Once the play state is torn down, none of these presses may select the army under the
    // pointer.
    perform(game::kStateGameMenu);
    input->onLeftPressed();
    input->onRightPressed();
    input->onLeftHeld();
    EXPECT_EQ(nullptr, selected_army);
}

TEST_F(PlayStateTest, TheEngineDoorsReachThePlayScreen) {
    startTwoFords();
    qvx::PlayScreenService& doors = qvx::play_screen();

    doors.centerCameraOn(20, 10);
    // Centring on (20, 10) puts the origin at 20 - 9 = 11 and 10 - 7 = 3.
    EXPECT_EQ(20 - 19 / 2, map_view_x);
    EXPECT_EQ(10 - 15 / 2, map_view_y);

    doors.setSkinMode(3);
    EXPECT_EQ(3, play()->getSkin()->getMode());

    messanger->clear();
    doors.postMessage("Hello");
    ASSERT_EQ(1u, messanger->getEntries().size());
    EXPECT_EQ("Hello", messanger->getEntries()[0].getText());
    doors.clearMessageWindow();
    EXPECT_TRUE(messanger->getEntries().empty());

    Army* army = Army::createItemAt(6, 6, current_player);
    army->path = {zul::Point(7, 6), zul::Point(8, 6)};
    selected_army = army;
    move_mode = true;
    path_planned = true;
    // Clears both flags and the selected army's planned path.
    clear_planned_walk();
    EXPECT_FALSE(move_mode);
    EXPECT_FALSE(path_planned);
    EXPECT_TRUE(army->path.empty());

    const std::size_t tickers = scene().getTickerCount();
    qvx::Msg::post("Aged by the tick");
    doors.tickPlayState();
    EXPECT_TRUE(messanger->getEntries().back().shown);
    doors.doFrame();
    // A frame run through the doors leaves the ticker count unchanged.
    EXPECT_EQ(tickers, scene().getTickerCount());
}

TEST_F(PlayStateTest, TheMenuBarAndTheScreenAreasLiveExactlyWhileThePlayScreenIsUp) {
    startTwoFords();
    const auto& areas = scene().getAreaRegistry().getAreas();
    // Exactly two areas while in play, Map then Stack, in the order the loop below expects.
    ASSERT_EQ(2u, areas.size());
    const struct {
        const char* name;
        zul::Rect rect;
        zul::AreaOwner* owner;
    } expected[] = {
        {"Map", get_map_view_rect(), play()->getMapAreaOwner().get()},
        {"Stack", get_stack_panel_rect(), play()->getStackAreaOwner().get()},
    };
    for (std::size_t i = 0; i < areas.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(expected[i].name, areas[i]->getName());
        auto rectangle = std::dynamic_pointer_cast<zul::RectangularArea>(areas[i]->getArea());
        ASSERT_TRUE(rectangle);
        EXPECT_EQ(expected[i].rect, rectangle->getRect());
        ASSERT_TRUE(expected[i].owner);
        EXPECT_EQ(expected[i].owner, areas[i]->getOwner().lock().get());
    }
    // The global owner is the play state's own, so code outside the state reaches the same stack
    // area.
    EXPECT_EQ(play()->getStackAreaOwner().get(), stack_area_owner);

    // The menu bar is up: its End Turn, clicked in the program's window, ends Men's turn, and
    // its Escape key leaves the move mode.
    const zul::Point endTurn = get_resolution_config()->endTurnPos + zul::Point(35, 7);
    ASSERT_TRUE(qvtest::move_pointer(endTurn.x, endTurn.y));
    frame();
    ASSERT_TRUE(qvtest::xdo("mousedown 1"));
    // Waits until Allegro sees the button down before the frame, so that frame sees the press.
    ASSERT_TRUE(qvtest::wait_until([] { return (mouse_b & 1) != 0; }));
    frame();
    ASSERT_TRUE(qvtest::xdo("mouseup 1"));
    ASSERT_TRUE(qvtest::wait_until([] { return (mouse_b & 1) == 0; }));
    // Up to ten frames for the second dialog: the first came with the new game's first turn.
    for (int i = 0; i < 10 && screen_.endTurnDialogs < 2; ++i)
        frame();
    EXPECT_EQ(2, screen_.endTurnDialogs);
    ASSERT_TRUE(current_player);
    // Ending Men's turn makes player 2 current.
    EXPECT_EQ(2, current_player->getId());

    move_mode = true;
    ASSERT_TRUE(qvtest::xdo("key Escape"));
    // Up to 20 frames, 20 ms apart, for the Escape key to arrive through X.
    for (int i = 0; i < 20 && move_mode; ++i) {
        qvtest::sleep_ms(20);
        frame();
    }
    EXPECT_FALSE(move_mode);

    perform(game::kStateGameMenu);
    // Leaving play unregisters both areas and clears the global owner.
    EXPECT_TRUE(scene().getAreaRegistry().getAreas().empty());
    EXPECT_EQ(nullptr, stack_area_owner);
}

// A sprite of the play screen (a square of its own colour on cell (2, 5)): shown in play, not
// over the menu while the game is suspended, shown again by Resume, and gone with a game that
// stops (a finished mission's were drawn over the menus).
TEST_F(PlayStateTest, ASuspendedGameHidesItsSpritesAndAStoppedOneTakesThemAlong) {
    startTwoFords();
    origin(0, 0);
    // Masked to 24 bits so it compares with pixel(), which drops the alpha byte.
    const int mark = makecol(3, 251, 7) & 0xFFFFFF;
    alw::albitmap picture(create_bitmap(40, 40));
    clear_to_color(picture.get(), mark);
    auto* sprite = new alw::FrameSprite();
    sprite->setBitmap(picture.get());
    // The returned id is used below to look the sprite up and to remove it.
    const unsigned id = post_map_sprite_event(new game::MapPosSpriteEvent(zul::Point(2, 5), sprite, true));
    // The sprite's pixels in the frame just drawn.
    const auto shown = [&] {
        frame();
        int set = 0;
        // With the origin at (0, 0) and 40-pixel cells, cell (2, 5) covers x 80 to 119 and y 200
        // to 239, 1600 pixels.
        for (int y = 200; y < 240; ++y)
            for (int x = 80; x < 120; ++x)
                set += pixel(x, y) == mark;
        return set;
    };
    // More than 1000 of the cell's 1600 pixels carry the mark.
    EXPECT_GT(shown(), 1000) << "on the play screen";
    perform(game::kStateGameMenu);
    ASSERT_TRUE(app_->isResumable());
    EXPECT_EQ(0, shown()) << "the menu over a suspended game";
    perform(game::kStatePlayGame);
    ASSERT_TRUE(play());
    EXPECT_GT(shown(), 1000) << "resumed";

    // No longer resumable, so going to the menu stops the game instead of suspending it.
    app_->setResumable(false);
    perform(game::kStateGameMenu);
    EXPECT_EQ(0, shown()) << "the menu after the game stopped";
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        // Display events are looked up under the scene mutex.
        EXPECT_EQ(nullptr, find_display_event(id)) << "the stopped game's sprite is gone";
    }
    // (Gone before its picture is, whatever happened above.)
    remove_display_event(id);
    frame();
}

// "Start!" of the new-game screens begins the game on the play screen.
TEST_F(PlayStateTest, StartOfTheNewGameScreensEntersThePlayScreen) {
    // No controls given, so each slot keeps the map's own choice.
    game::NewGameSharedData* record = newGameRecord("maps/two_fords.map");
    ASSERT_TRUE(record);
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        // The second settings page, built on the record; its onNext is the "Start!" button.
        game::NewGameSettingsDialog_2 page(record);
        ASSERT_TRUE(page.findComponent("Start!")->isEnabled());
        page.onNext();
        // One dispatch enters the play state that "Start!" asked for.
        app_->dispatchPendingEvent();
    }
    ASSERT_TRUE(play());
    EXPECT_EQ(game::StatePlayGame::eNewGame, play()->getMode());
    EXPECT_EQ(1, screen_.endTurnDialogs);
    ASSERT_TRUE(current_player);
    // The first turn has passed play from the neutral player to a side.
    EXPECT_FALSE(current_player->isNeutral());
}

}  // namespace
