// The main menu's Load and Replay in the program's window, by clicks: Load opens the load
// dialog over saves/ and goes on to the game loaded from it; Replay opens the replay dialog over
// replay/, fights the chosen battle again on the battle screen and comes back to the menu.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "app/battle_view.h"
#include "app/common/battle_screen.h"
#include "app/common/end_turn.h"
#include "app/common/game_mutex.h"
#include "app/scene.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/battle/battle_replay.h"
#include "army/battle/replay_file.h"
#include "built_dialogs.h"
#include "play/file_dialogs.h"
#include "play/play_state.h"
#include "play_world.h"
#include "running_application.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "world/saved_game.h"

namespace menu_loads_test {

using qvtest::BuiltDialogs;

// The main menu's column at 1024 x 768: Load and Replay, the sixth and seventh buttons.
constexpr int kLoadX = 477 + 35;
constexpr int kLoadY = 200 + 5 * 50 + 15;
constexpr int kReplayX = kLoadX;
constexpr int kReplayY = 200 + 6 * 50 + 15;
// The file choosers' Load (640 x 480, in the middle of the screen).
constexpr int kChooserLoadX = 192 + 575;
constexpr int kChooserLoadY = 144 + 65;

// The program's battle screen, counting the redraws of a fight with its armies' sizes.
class WatchedBattleScreen : public game::ShellBattleScreenService {
public:
    void showField(const battle::Battle& fight) override {
        game::ShellBattleScreenService::showField(fight);
        if (fight.attackerUnits.size() == 3 && fight.defenderUnits.size() == 1) {
            ++shown;
            if (game::battle_holds_screen())
                heldScreen = true;
        }
    }
    std::atomic<int> shown{0};
    // The fight was drawn while the battle screen held the window.
    std::atomic<bool> heldScreen{false};
};

// Two_fords loaded with two human players, the main menu up in the window.
class MenuLoads : public qvtest::RunningApplication {
protected:
    void SetUp() override {
        qvtest::RunningApplication::SetUp();
        ASSERT_TRUE(waitFor([this] { return stateName() == "Game Menu"; }));
        std::lock_guard<std::recursive_mutex> scene(game::get_scene_mutex());
        std::lock_guard<std::recursive_mutex> game(game::get_game_mutex());
        ASSERT_TRUE(qvtest::load_play_map("maps/two_fords.map", "hh"));
        dialogs_ = std::make_unique<BuiltDialogs>();
    }
    void TearDown() override {
        qvtest::RunningApplication::TearDown();
        dialogs_.reset();
    }
    // The menu's button clicked until a dialog of the type is built; null when none comes.
    template <class T>
    T* open(int x, int y) {
        const std::size_t before = dialogs_->count();
        EXPECT_TRUE(clickUntil(x, y, [&] { return dialogs_->count() > before; }, false));
        return dialogs_->wait<T>(before);
    }
    // The chooser's Load clicked until the chooser is gone.
    bool choose(const QuorvaneInGameDialog* chooser) {
        return clickUntil(kChooserLoadX, kChooserLoadY, [chooser] { return !BuiltDialogs::alive(chooser); }, false);
    }
    // Two free plains cells side by side: (x, y) and (x + 1, y).
    static std::pair<int, int> freeCells() {
        for (int y = 1; y + 1 < map_height; ++y)
            for (int x = 1; x + 2 < map_width; ++x) {
                const MapPos* a = get_map_pos(x, y);
                const MapPos* b = get_map_pos(x + 1, y);
                if (a && b && !a->getStaticObject() && !b->getStaticObject() && !a->getArmy() && !b->getArmy())
                    return {x, y};
            }
        ADD_FAILURE() << "no free cells";
        return {1, 1};
    }

    std::unique_ptr<BuiltDialogs> dialogs_;
};

TEST_F(MenuLoads, LoadOpensTheSavesAndGoesOnToTheGameLoaded) {
    {
        std::lock_guard<std::recursive_mutex> scene(game::get_scene_mutex());
        std::lock_guard<std::recursive_mutex> game(game::get_game_mutex());
        turn_counter = 7;
        PlayerUtil::getPlayerById(1)->setGold(4321);
        // Saved in player 1's turn, as a player saves (a game saved in another's turn plays
        // that turn on when loaded).
        current_player_index = 1;
        current_player = PlayerUtil::getPlayerById(1);
        save_game("saves/Menu1.sav");
        // What the load must replace.
        turn_counter = 2;
        PlayerUtil::getPlayerById(1)->setGold(5);
    }
    auto* chooser = open<LoadGameDialog>(kLoadX, kLoadY);
    ASSERT_TRUE(chooser) << "the load dialog";
    EXPECT_TRUE(BuiltDialogs::holds<LoadGameDialog>(chooser, [](LoadGameDialog& d) {
        return d.getFileNames() == std::vector<std::string>{"Menu1.sav"} && d.getVersionStatus() == LoadGameDialog::eSame;
    }));
    ASSERT_TRUE(choose(chooser));
    ASSERT_TRUE(waitFor([this] { return stateName() == "Play Game"; })) << stateName();
    std::lock_guard<std::recursive_mutex> scene(game::get_scene_mutex());
    std::lock_guard<std::recursive_mutex> game(game::get_game_mutex());
    auto* play = dynamic_cast<game::StatePlayGame*>(app_->getCurrentState().get());
    ASSERT_TRUE(play);
    EXPECT_EQ(game::StatePlayGame::eLoadGame, play->getMode());
    EXPECT_EQ(7, turn_counter);
    ASSERT_TRUE(PlayerUtil::getPlayerById(1));
    EXPECT_EQ(4321.0f, PlayerUtil::getPlayerById(1)->getGold());
}

TEST_F(MenuLoads, ReplayFightsTheChosenBattleAgainAndComesBackToTheMenu) {
    WatchedBattleScreen watched;
    {
        std::lock_guard<std::recursive_mutex> scene(game::get_scene_mutex());
        std::lock_guard<std::recursive_mutex> game(game::get_game_mutex());
        // The battle fought unseen, its replay stored.
        qvx::BattleScreenService quiet;
        qvx::ScopedBattleScreenService unseen(quiet);
        const std::pair<int, int> at = freeCells();
        Army* attacker = qvtest::make_swordsmen(at.first, at.second, PlayerUtil::getPlayerById(1), 3);
        Army* defender = qvtest::make_swordsmen(at.first + 1, at.second, PlayerUtil::getPlayerById(2), 1);
        attacker->selectAll();
        defender->selectAll();
        battle::Battle fight;
        fight.run_battle(attacker, defender, nullptr);
        ASSERT_TRUE(fight.replay);
        battle::save_replay("replay/Fight.rep", *fight.replay);
    }
    qvx::ScopedBattleScreenService shown(watched);
    auto* chooser = open<LoadReplayDialog>(kReplayX, kReplayY);
    ASSERT_TRUE(chooser) << "the replay dialog";
    EXPECT_TRUE(BuiltDialogs::holds<LoadReplayDialog>(
        chooser, [](LoadReplayDialog& d) { return d.getFileNames() == std::vector<std::string>{"Fight.rep"}; }));
    // The click waits for frames after its release, which the battle screen holds back: the
    // fight may be over when it returns, so what the fight drew is counted as it is drawn.
    ASSERT_TRUE(choose(chooser));
    ASSERT_TRUE(waitFor([&] { return watched.shown > 0; }, 60)) << "the replayed fight drawn";
    EXPECT_TRUE(watched.heldScreen) << "the battle screen";
    // Esc hurries the fight to its end, if it still runs.
    if (game::battle_holds_screen())
        EXPECT_TRUE(qvtest::xdo("windowfocus --sync " + window_ + " key Escape"));
    ASSERT_TRUE(waitFor([] { return !game::battle_holds_screen(); }, 120)) << "the fight's end";
    EXPECT_TRUE(waitFor([this] { return stateName() == "Game Menu"; })) << stateName();
}

}  // namespace menu_loads_test
