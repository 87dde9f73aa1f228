// The boards between two human players' turns on two_fords' play screen, by real clicks and keys
// in the program's window: the battle reports that Men's new turn opens after the dark side
// attacked (the defeat listed, its replay shown, the board still there afterwards).
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "alw/list_box.h"
#include "app/battle_view.h"
#include "app/common/battle_screen.h"
#include "app/common/end_turn.h"
#include "app_states/built_dialogs.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/battle/battle_report_manager.h"
#include "play/report_dialogs.h"
#include "play_hands.h"
#include "world/player.h"

namespace turn_boards_test {

using qvtest::BuiltDialogs;

// The program's battle screen, counting the fights it has shown to their end; a key it waits
// for (a fight's last line) comes at once.
class CountingBattleScreen : public game::ShellBattleScreenService {
public:
    int readKey() override { return (KEY_SPACE << 8) | ' '; }
    void drawBackground(const battle::Battle& battle) override {
        ++begun;
        game::ShellBattleScreenService::drawBackground(battle);
    }
    void endBattle() override {
        game::ShellBattleScreenService::endBattle();
        ++ended;
    }
    std::atomic<int> begun{0};
    std::atomic<int> ended{0};
};

class TurnBoards : public qvtest::PlayHands {
protected:
    void SetUp() override {
        PlayHands::SetUp();
        startTwoFords();
        men_ = current_player;
        dark_ = PlayerUtil::getPlayerById(2);
        ASSERT_TRUE(dark_);
        ASSERT_FALSE(dark_->isComputer());
        battle::BattleReportManager::instance().clear();
        dialogs_ = std::make_unique<BuiltDialogs>();
        // A fight the turns bring (a site's ambush, a wandering army) is not shown: watched,
        // it would wait for a key at its end.
        unseenFights_ = std::make_unique<qvx::ScopedBattleScreenService>(unseen_);
        scopedScreen_.reset();
        scopedScreen_ = std::make_unique<qvx::ScopedPlayScreenService>(screen_);
    }
    void TearDown() override {
        dialogs_.reset();
        unseenFights_.reset();
        battle::BattleReportManager::instance().clear();
        PlayHands::TearDown();
    }

    // The current player's turn ends and the next human's begins (the neutral turn between).
    void nextTurn(Player* expected) {
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            end_turn(true);
        }
        ASSERT_EQ(current_player, expected);
    }

    // On the hands' thread: clicks the point while the condition does not follow (at most four
    // times); false when it never did.
    bool clickUntil(const zul::Point& at, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            click(at);
            if (qvtest::wait_until(done, 3000))
                return true;
        }
        return false;
    }
    template <class T>
    static bool holds(T* dialog, const std::function<bool(T&)>& condition) {
        return BuiltDialogs::holds<T>(dialog, condition, 5);
    }

    qvtest::BeginningPlayScreen screen_;
    qvx::BattleScreenService unseen_;
    std::unique_ptr<qvx::ScopedBattleScreenService> unseenFights_;
    std::unique_ptr<BuiltDialogs> dialogs_;
    Player* men_ = nullptr;
    Player* dark_ = nullptr;
};

// The dark side attacks Men's lone swordsman by their castle in its turn; Men's next turn
// opens the reports on their defeat.
TEST_F(TurnBoards, MensNewTurnOpensTheReportsOfTheDefeatAndItsReplayLeavesThemOpen) {
    Army* defender = makeArmy(4, 2, men_, 1);
    nextTurn(dark_);
    Army* attacker = makeArmy(5, 2, dark_, 8);
    {
        battle::Battle fight;
        attacker->selectAll();
        fight.run_battle(attacker, defender, nullptr);
    }
    ASSERT_FALSE(defender->isInUse()) << "the lone swordsman fell";

    CountingBattleScreen battleScreen;
    qvx::ScopedBattleScreenService shownFights(battleScreen);
    std::vector<std::string> titles;
    zul::Point replay;
    zul::Point close;
    bool replayOn = false;
    bool openAfterReplay = false;
    withHands(
        [&] {
            auto* board = dialogs_->wait<BattleReportsDialog>();
            ASSERT_TRUE(board) << "the reports at the new turn";
            ASSERT_TRUE(holds<BattleReportsDialog>(board, [&](BattleReportsDialog& d) {
                titles = dynamic_cast<alw::ListProc*>(d.findComponent("Reports"))->getItems();
                const alw::DialogComponent* button = d.findComponent("Replay");
                replayOn = button->isEnabled();
                replay = zul::Point(button->x + 10, button->y + 10);
                // Close's upper part, beside the casualties line.
                const alw::DialogComponent* exit = d.findComponent("Close");
                close = zul::Point(exit->x + 10, exit->y + 10);
                return true;
            }));
            // Counted from here: the turns before the board may have brought fights of their own.
            const int begun = battleScreen.begun;
            const int ended = battleScreen.ended;
            ASSERT_TRUE(clickUntil(replay, [&] { return battleScreen.begun > begun; })) << "the replay began";
            ASSERT_TRUE(qvtest::wait_until([&] { return battleScreen.ended > ended; }, 90000))
                << "the replay was shown to its end";
            settle(6);
            openAfterReplay = BuiltDialogs::alive(board);
            shot("reports_after_replay");
            ASSERT_TRUE(clickUntil(close, [&] { return !BuiltDialogs::alive(board); }))
                << "Close";
        },
        120000, [&] { end_turn(true); });
    EXPECT_EQ(current_player, men_);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles[0], "Defeat from " + dark_->getName());
    EXPECT_TRUE(replayOn);
    EXPECT_TRUE(openAfterReplay) << "the board stays after the replay";
}

}  // namespace turn_boards_test
