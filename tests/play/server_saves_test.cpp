// A network game saved to and loaded from our stand-in web service on two_fords' play screen,
// the service holding each request back two seconds: the "Please wait..." bar stands while the
// request runs and frames go on, the save command's upload and the download of the loading
// run off the render thread, and the end-of-turn board sends the finished turn by itself
// (sent: the board ends for the menu; refused: Save and Exit come back).
#include <gtest/gtest.h>

#include <allegro.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/common/end_turn.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/game_saves.h"
#include "alw/dialog_component.h"
#include "app_states/built_dialogs.h"
#include "army/army.h"
#include "network_play.h"
#include "play/progress_bar.h"
#include "play/turn_dialogs.h"
#include "sites/towers.h"
#include "support/sanitized.h"
#include "world/map_pos.h"
#include "world/player.h"

namespace server_saves_test {

using qvtest::BuiltDialogs;
using Clock = std::chrono::steady_clock;

constexpr const char* kSaved = "Game successfully saved to battle server...";

// How long a door behind the bar may take with the service's two seconds of delay: the game
// written, the request and the bar's last frames; a door that waits for something of its own
// (a time-out, a second request) takes longer. Writing two_fords takes up to four seconds on a
// loaded two-core machine, and several times longer under the sanitizers.
constexpr std::chrono::seconds kDoorLimit(qvtest::kSanitized ? 40 : 20);
// How long the hands wait for a board, the bar or a frame that shows what they expect.
constexpr int kSeenLimitSeconds = 30;

class ServerSaves : public qvtest::NetworkPlayHands {
protected:
    void TearDown() override {
        end_turn_dialog_open = false;
        NetworkPlayHands::TearDown();
    }
    // The door run as the render thread runs a command (its modal bar runs the frames); the
    // hands see a bar come and go and note whether the service had logged the request on the
    // path while the bar stood. Answers how long the door took.
    Clock::duration behindTheBar(const std::function<void()>& door, const qvtest::StandInService& service,
                                 const std::string& path, BuiltDialogs& dialogs) {
        const std::size_t before = dialogs.count();
        bool barSeen = false;
        bool loggedWhileShown = true;
        bool framesRan = false;
        bool barGone = false;
        Clock::duration took{};
        withHands(
            [&] {
                auto* bar = dialogs.wait<ProgressBarDialog>(before, kSeenLimitSeconds);
                barSeen = bar != nullptr;
                if (!bar)
                    return;
                loggedWhileShown = !service.logLines(path).empty();
                framesRan = BuiltDialogs::alive(bar) && settle(3);
                barGone = BuiltDialogs::gone(bar, kSeenLimitSeconds);
            },
            120000,
            [&] {
                const Clock::time_point begin = Clock::now();
                door();
                took = Clock::now() - begin;
            });
        EXPECT_TRUE(barSeen) << path;
        EXPECT_FALSE(loggedWhileShown) << "the bar stood before the service answered " << path;
        EXPECT_TRUE(framesRan) << "frames ran while the bar stood";
        EXPECT_TRUE(barGone) << "the bar goes with the answer";
        EXPECT_EQ(1u, service.logLines(path).size()) << path;
        return took;
    }
    // A free land cell of the map.
    static MapPos* freeLand() {
        for (int y = 0; y < map_height; ++y)
            for (int x = 0; x < map_width; ++x) {
                MapPos* cell = get_map_pos(x, y);
                if (cell && !cell->isWaterTile() && !cell->isMountains() && !cell->getStaticObject() &&
                    !cell->first_army && !cell->second_army)
                    return cell;
            }
        return nullptr;
    }
};

// The save command uploads the game behind the bar; the gold is then spent and the guard
// dismissed; the loading downloads the save behind the bar and loads it in the load dialog's
// server mode: the gold and the tower's guard as they were saved.
TEST_F(ServerSaves, AGameSavedToTheServiceLoadsBackWithItsGuardingWatchTower) {
    const auto service = startService({"--delay", "/rest/bs/saveGame=2000", "--delay", "/rest/bs/loadGame=2000"});
    MapPos* cell = freeLand();
    ASSERT_TRUE(cell);
    const int x = cell->getPosition().x;
    const int y = cell->getPosition().y;
    Tower* tower = Tower::createItemAt(x, y, current_player);
    Army* garrison = makeArmy(x, y, current_player, 2);
    tower->onEnter(garrison->getUnits());
    tower->performAction("Guard Area", garrison);
    ASSERT_TRUE(tower->guardMode);
    const float gold = current_player->getGold();
    const int turn = turn_counter;

    BuiltDialogs dialogs;
    SaveResult saved;
    const Clock::duration saving =
        behindTheBar([&] { saved = save_game_as(false); }, *service, "/rest/bs/saveGame", dialogs);
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(kSaved, saved.message);
    EXPECT_LT(saving, kDoorLimit);

    current_player->setGold(gold + 500);
    tower->performAction("Dismiss Guard", garrison);
    bool nothingLoaded = true;
    const Clock::duration loading =
        behindTheBar([&] { nothingLoaded = load(); }, *service, "/rest/bs/loadGame", dialogs);
    EXPECT_LT(loading, kDoorLimit);
    ASSERT_FALSE(nothingLoaded);
    ASSERT_TRUE(current_player);
    EXPECT_EQ(gold, current_player->getGold());
    EXPECT_EQ(turn, turn_counter);
    auto* loadedTower = dynamic_cast<Tower*>(get_map_pos(x, y)->getStaticObject());
    ASSERT_TRUE(loadedTower);
    EXPECT_TRUE(loadedTower->guardMode);
    EXPECT_NE(-1, loadedTower->guardSpriteId) << "the guard's icon over the loaded tower";
    EXPECT_TRUE(display_.texts().empty()) << ::testing::PrintToString(display_.texts());
}

// The end-of-turn board of a player who has finished his turn sends it at once, Save and Exit
// disabled meanwhile: sent, the board ends (for the game menu) with the service's word; refused,
// its reason pops up once and Save and Exit come back (Exit then asks, as nothing was saved).
TEST_F(ServerSaves, TheFinishedTurnIsSentByTheEndOfTurnBoard) {
    struct Case {
        const char* name;
        std::vector<std::string> switches;
        bool taken;
    };
    const Case cases[] = {
        {"taken", {"--delay", "/rest/bs/endOfTurn=2000"}, true},
        {"refused", {"--delay", "/rest/bs/endOfTurn=2000", "--status", "/rest/bs/endOfTurn=500"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto service = startService(c.switches);
        display_.clear();
        BuiltDialogs dialogs;
        bool disabledWhileSending = false;
        bool enabledAgain = false;
        bool answer = true;
        // Save and Exit of the board, read in a frame while it lives: 1 both enabled, 0 both
        // disabled, -1 else (or the board gone); where Exit is clicked.
        const auto saveAndExit = [&](EndTurnStateDialog* board, zul::Point* exitAt) {
            int state = -1;
            reads_.inFrame([&] {
                if (!BuiltDialogs::alive(board))
                    return;
                const alw::DialogComponent* save = board->findComponent("Save");
                const alw::DialogComponent* exit = board->findComponent("Exit");
                if (!save || !exit)
                    return;
                if (save->isEnabled() && exit->isEnabled())
                    state = 1;
                else if (!save->isEnabled() && !exit->isEnabled())
                    state = 0;
                if (exitAt)
                    *exitAt = zul::Point(exit->x + 35, exit->y + 15);
            });
            return state;
        };
        const Clock::duration took = behindTheBar(
            [&] {
                std::thread hands;
                if (!c.taken) {
                    // The refused board is left by Exit and "Exit without saving?" answered yes.
                    hands = std::thread([&] {
                        auto* board = dialogs.wait<EndTurnStateDialog>(0, kSeenLimitSeconds);
                        if (!board || !qvtest::wait_until([&] { return !display_.texts().empty(); }, 60000))
                            return;
                        zul::Point exit;
                        enabledAgain =
                            qvtest::wait_until([&] { return saveAndExit(board, &exit) == 1; }, kSeenLimitSeconds * 1000);
                        if (!enabledAgain)
                            return;
                        const std::size_t before = dialogs.count();
                        click(exit);
                        if (dialogs.wait<QuorvaneInGameDialog>(before, kSeenLimitSeconds))
                            key("Return");
                    });
                }
                std::thread watcher([&] {
                    auto* board = dialogs.wait<EndTurnStateDialog>(0, kSeenLimitSeconds);
                    // The board disables both in its first frame and keeps them so while the
                    // turn is written and sent; a frame of that time, however late, sees them so.
                    if (board)
                        disabledWhileSending = qvtest::wait_until(
                            [&] { return saveAndExit(board, nullptr) == 0; }, kSeenLimitSeconds * 1000);
                });
                // The program's own door (the fixture's begins every turn at once).
                answer = game::ShellPlayScreenService().endTurnDialog(false);
                watcher.join();
                if (hands.joinable())
                    hands.join();
            },
            *service, "/rest/bs/endOfTurn", dialogs);
        EXPECT_FALSE(answer) << "no turn begins here";
        EXPECT_TRUE(disabledWhileSending);
        if (c.taken) {
            EXPECT_LT(took, kDoorLimit);
            EXPECT_EQ((std::vector<std::string>{kSaved}), display_.texts());
        } else {
            EXPECT_TRUE(enabledAgain);
            ASSERT_EQ(1u, display_.texts().size()) << ::testing::PrintToString(display_.texts());
            EXPECT_EQ(0u, display_.texts()[0].rfind("Failed to save game! ", 0)) << display_.texts()[0];
        }
    }
}

}  // namespace server_saves_test
