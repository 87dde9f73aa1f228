// The game's input under the play screen's boards on two_fords, driven by real clicks: the
// click that closes a board is spent on the board (the castle manager's castle picture, which
// closes on the press; a message's Ok and a row of the army's menu, which close on the release),
// so that neither the map nor the side panel hears it; a castle's own board, opened by the
// Shift+click that the game heard, leaves no press held for the game after it, so a button
// down over the minimap as it closes moves no view; and while the game score is open, the
// pointer resting on a unit of the stack opens no unit sheet over it, while the board's own
// button still answers.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alw/button.h"
#include "alw/input_handler.h"
#include "alw/list_box.h"
#include "app/game_states.h"
#include "app/resolution_config.h"
#include "army/army.h"
#include "play/info_panel.h"
#include "play/map_input.h"
#include "play/message_launchers.h"
#include "play/stack_area.h"
#include "sites/city.h"
#include "play_hands.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"

namespace board_input_test {

// The game's own left presses, as the play screen's listeners hear them.
std::atomic<int> g_presses{0};
void count_press(void*) { ++g_presses; }
// And the frames in which they hear the left button held.
std::atomic<int> g_holds{0};
void count_hold(void*) { ++g_holds; }

zul::Point middle(const zul::Rect& r) { return zul::Point((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2); }

// Where a board is closed: the middle of the widget, (-1, -1) when the board has none.
using CloserLookup = std::function<zul::Point(alw::AllegroDialogBase&)>;

zul::Point named(alw::AllegroDialogBase& board, const std::string& name) {
    const alw::DialogComponent* widget = board.findComponent(name);
    return widget ? middle(widget->getRect()) : zul::Point(-1, -1);
}

zul::Point button(alw::AllegroDialogBase& board, const std::string& caption) {
    for (alw::DialogComponent* component : board.getComponents())
        if (auto* b = dynamic_cast<alw::ButtonBase*>(component))
            if (b->getCaption() == caption)
                return middle(b->getRect());
    return zul::Point(-1, -1);
}

// The middle of the list's first empty row (a separator, which runs nothing).
zul::Point separator_row(alw::AllegroDialogBase& board) {
    for (alw::DialogComponent* component : board.getComponents())
        if (auto* list = dynamic_cast<alw::ListProc*>(component)) {
            const std::vector<std::string>& items = list->items();
            int index = 0;
            while (index < static_cast<int>(items.size()) && !items[index].empty())
                ++index;
            const zul::Rect box = list->getRect();
            const int x = (box.x1 + box.x2) / 2;
            int top = -1;
            int bottom = -1;
            for (int y = box.y1; y <= box.y2; ++y)
                if (list->itemAt(box, zul::Point(x, y)) == index) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            if (top >= 0)
                return zul::Point(x, (top + bottom) / 2);
        }
    return zul::Point(-1, -1);
}

class BoardInput : public qvtest::PlayHands {
protected:
    void SetUp() override {
        PlayHands::SetUp();
        startTwoFords();
        origin(0, 0);
        // Every cell explored: a click that reached the map would describe the cell it fell on.
        for (int y = 0; y < map_height; ++y)
            for (int x = 0; x < map_width; ++x)
                get_map_pos(x, y)->visibility = 1;
        input()->addListener(alw::eLeftPressed, &count_press, nullptr);
        input()->addListener(alw::eLeftHeld, &count_hold, nullptr);
    }
    void TearDown() override {
        input()->removeListener(alw::eLeftHeld, &count_hold);
        input()->removeListener(alw::eLeftPressed, &count_press);
        PlayHands::TearDown();
    }
    std::shared_ptr<alw::AllegroInputHandler> input() {
        return std::dynamic_pointer_cast<alw::AllegroInputHandler>(scene().getInputHandler());
    }
    // On the hands' thread: where the board on top is closed.
    zul::Point closerOfTopBoard(const CloserLookup& lookup) {
        zul::Point at(-1, -1);
        reads_.atTop<alw::AllegroDialogBase>([&](alw::AllegroDialogBase& board) { at = lookup(board); });
        return at;
    }
};

// What the game knows of the selection and the side panel.
struct PlayState {
    Army* selected;
    bool panelEmpty;
    bool pathPlanned;
    bool moving;
    zul::Point armyAt;
    bool operator==(const PlayState& o) const {
        return selected == o.selected && panelEmpty == o.panelEmpty && pathPlanned == o.pathPlanned &&
               moving == o.moving && armyAt == o.armyAt;
    }
};

PlayState read_play_state() {
    return PlayState{selected_army, info_panel == nullptr, path_planned, move_mode,
                     selected_army ? zul::Point(selected_army->x, selected_army->y) : zul::Point(-1, -1)};
}

// Each board closed by a click of the pointer over the map view: the game hears no press from
// it, and the selection, its path and the side panel stay as they were. The castle manager
// closes on the press of its castle's picture, with the button still down when the map's
// frames come back.
TEST_F(BoardInput, TheClickThatClosesABoardNeverReachesTheMap) {
    struct Case {
        const char* board;
        bool army;                      // an army of the current player selected first
        std::function<void()> door;     // opens the board on the frames' thread; null: the bar
        int gameMenuEntry;              // the Game menu's entry that opens it, when no door
        CloserLookup closer;
    };
    const Case cases[] = {
        {"the castle manager's castle picture", false, nullptr, 0,
         [](alw::AllegroDialogBase& b) { return named(b, "CityIcon"); }},
        {"the castle manager's castle picture, an army selected", true, nullptr, 0,
         [](alw::AllegroDialogBase& b) { return named(b, "CityIcon"); }},
        {"a message's Ok", true, [] { show_picture_message("A message", "Read, then Ok.", qvx::DialogPicture(), 0); },
         -1, [](alw::AllegroDialogBase& b) { return button(b, "Ok"); }},
        {"a row of the army's menu", true, [] { army_menu_requested = true; }, -1, &separator_row},
    };
    const zul::Point view(19 * 40, 15 * 40);
    int column = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        Army* army = c.army ? makeArmy(column++, 2, current_player, 2) : nullptr;
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            selected_army = army;
            clear_info_panel();
            path_planned = false;
        }
        const PlayState before = read_play_state();
        PlayState after = before;
        int presses = -1;
        // Counted before the door runs: the door's board may be up before the hands start.
        const std::size_t base = scene().getUIManagerCount();
        withHands(
            [&] {
                if (!c.door) {
                    ASSERT_NO_FATAL_FAILURE(chooseFromBar(1, c.gameMenuEntry));
                }
                ASSERT_TRUE(waitForDialog(base));
                const zul::Point at = closerOfTopBoard(c.closer);
                ASSERT_TRUE(at.x >= 0 && at.x < view.x && at.y >= 0 && at.y < view.y)
                    << "the closing widget over the map view: " << at.x << ", " << at.y;
                g_presses = 0;
                click(at);
                ASSERT_TRUE(waitForClose(base));
                ASSERT_TRUE(settle(6));
                presses = g_presses;
                reads_.inFrame([&] { after = read_play_state(); });
            },
            90000, c.door);
        EXPECT_EQ(0, presses) << "no press heard by the game";
        EXPECT_TRUE(after == before) << "selected " << after.selected << " (was " << before.selected
                                     << "), side panel empty " << after.panelEmpty << ", path planned "
                                     << after.pathPlanned << ", walking " << after.moving;
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        selected_army = nullptr;
        clear_info_panel();
    }
}

// An army of the player selected, Shift+click on his castle opens its board inside the press
// that the game heard. The button is let go on the board, then pressed again over the minimap
// and held there while Enter (the board's Ok) closes it: with the board gone the game hears that
// button neither pressed nor held, so the view stays where it was, and the minimap answers the
// next press as ever.
TEST_F(BoardInput, APressHeardBeforeACastlesBoardIsNotHeldAfterItOverTheMinimap) {
    City* castle = nullptr;
    Army* army = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const std::vector<City*> castles = PlayerUtil::getPlayerCities(current_player);
        ASSERT_FALSE(castles.empty());
        castle = castles.front();
        army = makeArmy(castle->x + 2, castle->y + 1, current_player, 2);
        selected_army = army;
        clear_info_panel();
    }
    ASSERT_TRUE(castle->x < 19 && castle->y < 15) << "the castle in the view from (0, 0)";
    const zul::Point onCastle(castle->x * 40 + 20, castle->y * 40 + 20);
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    // The minimap's bottom right: the view would go to the map's last columns and rows.
    const zul::Point onMinimap = layout->minimapPos + layout->minimapSize - zul::Point(10, 10);
    const auto view = [] { return zul::Point(map_view_x, map_view_y); };
    zul::Point underBoard(-1, -1);
    zul::Point after(-1, -1);
    zul::Point afterNextPress(-1, -1);
    int presses = -1;
    int holds = -1;
    bool boardOpened = false;
    const std::size_t base = scene().getUIManagerCount();
    withHands([&] {
        ASSERT_TRUE(qvtest::xdo("keydown Shift_L"));
        ASSERT_TRUE(qvtest::wait_until([] { return shift_held.load(); }, 5000));
        ASSERT_TRUE(qvtest::move_pointer(onCastle.x, onCastle.y));
        settle(2);
        ASSERT_TRUE(qvtest::xdo("mousedown 1"));
        boardOpened = waitForDialog(base);
        ASSERT_TRUE(qvtest::xdo("keyup Shift_L"));
        ASSERT_TRUE(qvtest::xdo("mouseup 1"));
        ASSERT_TRUE(qvtest::wait_until([] { return (mouse_b & 1) == 0; }, 5000));
        ASSERT_TRUE(boardOpened) << "the castle's board";
        ASSERT_TRUE(settle());
        reads_.inFrame([&] { underBoard = view(); });

        ASSERT_TRUE(qvtest::move_pointer(onMinimap.x, onMinimap.y));
        ASSERT_TRUE(qvtest::xdo("mousedown 1"));
        ASSERT_TRUE(qvtest::wait_until([] { return (mouse_b & 1) != 0; }, 5000));
        ASSERT_TRUE(settle(2));
        g_holds = 0;
        key("Return");
        const bool closed = waitForClose(base);
        // The Shift+click's own press reaches this listener, registered after the play
        // screen's, once the board that the play screen opened on it has closed.
        g_presses = 0;
        // Frames of the play screen with the button still down over the minimap.
        ASSERT_TRUE(settle(6));
        presses = g_presses;
        holds = g_holds;
        reads_.inFrame([&] { after = view(); });
        ASSERT_TRUE(qvtest::xdo("mouseup 1"));
        ASSERT_TRUE(qvtest::wait_until([] { return (mouse_b & 1) == 0; }, 5000));
        ASSERT_TRUE(closed) << "Enter closes the board";

        // A press of its own over the minimap moves the view.
        ASSERT_TRUE(settle(2));
        click(onMinimap);
        reads_.inFrame([&] { afterNextPress = view(); });
    });
    EXPECT_EQ(0, presses) << "no press heard by the game";
    EXPECT_EQ(0, holds) << "no press held for the game";
    EXPECT_EQ(underBoard, after) << "the view where it was under the board";
    EXPECT_NE(underBoard, afterNextPress) << "the minimap answers a press of the game's own";
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    selected_army = nullptr;
    clear_info_panel();
}

// With the game score open, the pointer resting on the first unit of the selected army's stack
// shows no unit sheet over the board; the board's Close still closes it, and then the same
// pointer shows the sheet.
TEST_F(BoardInput, UnderTheGameScoreTheStackOpensNoUnitSheetAndTheBoardsCloseAnswers) {
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        selected_army = makeArmy(2, 2, current_player, 2);
    }
    const zul::Point slot = get_resolution_config()->stackPos + zul::Point(20, 20);
    struct Sheet {
        int slot = -2;
        std::size_t pictures = 0;
    };
    const auto sheet = [this] {
        Sheet seen;
        reads_.inFrame([&] {
            seen.slot = play()->getStackAreaOwner()->getSlot();
            seen.pictures = game::get_hover_popup()->attachedIds().size();
        });
        return seen;
    };
    Sheet under;
    bool closed = false;
    bool shownAfter = false;
    const std::size_t base = scene().getUIManagerCount();
    withHands([&] {
        ASSERT_NO_FATAL_FAILURE(chooseFromBar(1, 2));
        ASSERT_TRUE(waitForDialog(base));
        ASSERT_TRUE(qvtest::move_pointer(slot.x, slot.y));
        // Frames with the pointer resting there, each of which would have opened the sheet.
        ASSERT_TRUE(settle(8));
        shot("stack_under_game_score");
        under = sheet();
        const zul::Point close = closerOfTopBoard([](alw::AllegroDialogBase& b) { return button(b, "Close"); });
        ASSERT_GE(close.x, 0) << "the board's Close";
        click(close);
        closed = waitForClose(base);
        ASSERT_TRUE(qvtest::move_pointer(slot.x, slot.y));
        shownAfter = reads_.waitUntil(
            [&] {
                return play()->getStackAreaOwner()->getSlot() == 0 &&
                       !game::get_hover_popup()->attachedIds().empty();
            },
            10000);
    });
    EXPECT_EQ(-1, under.slot) << "no unit taken under the board";
    EXPECT_EQ(0u, under.pictures) << "no unit sheet over the board";
    EXPECT_TRUE(closed) << "the board's Close answers";
    EXPECT_TRUE(shownAfter) << "with the board gone the unit's sheet shows";
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    selected_army = nullptr;
}

}  // namespace board_input_test
