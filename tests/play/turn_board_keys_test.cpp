// The army keys under the "Turn N" board on two_fords' play screen, by real keys in the
// program's window: while the board hides the map, N (next army), P (previous army) and D
// (standby) change nothing of the game, whether the board came from End Turn (Ctrl+T) or
// stands over a selected army; F1, typed after them, shows that the board's frames read them.
#include <gtest/gtest.h>

#include <allegro.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/common/end_turn.h"
#include "app/common/selection.h"
#include "app_states/play_world.h"
#include "army/army.h"
#include "play/map_view.h"
#include "play/score_dialogs.h"
#include "play/turn_dialogs.h"
#include "play_hands.h"
#include "world/player.h"

namespace turn_board_keys_test {

class TurnBoardKeys : public qvtest::PlayHands {
protected:
    void SetUp() override {
        PlayHands::SetUp();
        startTwoFords();
        // End Turn shows the program's own board; the next turn's offers are closed unread.
        scopedScreen_.reset();
        scopedScreen_ = std::make_unique<qvx::ScopedPlayScreenService>(screen_);
    }

    // What the army keys could change, as one text (read in a frame).
    static std::string world() {
        std::ostringstream text;
        text << "player " << (current_player ? current_player->getId() : -1) << ", turn " << turn_counter
             << ", selected " << (selected_army ? selected_army->id : -1) << ", entry " << selected_stack_entry
             << ", move mode " << move_mode << ", view " << map_view_x << "," << map_view_y << "\n";
        for (const Player* player : Player::list)
            if (player != nullptr)
                for (const Army* army : PlayerUtil::getPlayerArmies(*player))
                    text << "army " << army->id << " of " << army->owner << " at " << army->x << "," << army->y
                         << (army->done ? " done" : "") << ", " << army->getUnits().size() << " units\n";
        return text.str();
    }

    qvtest::UnattendedTurnsPlayScreen screen_;
};

TEST_F(TurnBoardKeys, NPAndDChangeNothingWhileTheBoardIsUp) {
    struct Case {
        const char* name;
        // Run on the frames' thread; null: Ctrl+T typed by the hands (the turn then passes on,
        // so that case comes last).
        std::function<void()> door;
    };
    const Case cases[] = {
        {"the board over a selected army", [] { run_end_turn_dialog(true); }},
        {"End Turn's board", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(current_player);
        const auto armies = PlayerUtil::getPlayerArmies(*current_player);
        ASSERT_GE(armies.size(), 2u) << "N and P would have nowhere to go";
        selected_army = armies.front();
        std::string before;
        std::string after;
        bool keysRead = false;
        // Before the hands (after a frame): the door may have opened the board by the time they
        // begin.
        qvx::play_screen().doFrame();
        const std::size_t base = layers();
        withHands(
            [&] {
                if (!c.door) {
                    ASSERT_TRUE(ctrlKeyOpens("t", base));
                }
                ASSERT_TRUE(waitFor<EndTurnStateDialog>()) << "no turn board came";
                ASSERT_TRUE(reads_.inFrame([&] { before = world(); }));
                key("n p d");
                // F1 after them: its report comes once the board has read the three keys.
                for (int attempt = 0; attempt < 3 && !keysRead; ++attempt) {
                    key("F1");
                    keysRead = qvtest::wait_until([&] { return watch_->dialog<AfterActionReportDialog>(); }, 5000);
                }
                for (int attempt = 0; attempt < 3 && !watch_->dialog<EndTurnStateDialog>(); ++attempt) {
                    key("Escape");
                    qvtest::wait_until([&] { return watch_->dialog<EndTurnStateDialog>(); }, 5000);
                }
                ASSERT_TRUE(waitFor<EndTurnStateDialog>()) << "the board after the report";
                ASSERT_TRUE(reads_.inFrame([&] { after = world(); }));
                // Begin.
                for (int attempt = 0; attempt < 3 && layers() > base; ++attempt) {
                    key("Return");
                    qvtest::wait_until([&] { return layers() <= base; }, 5000);
                }
            },
            90000, c.door);
        end_turn_dialog_open = false;
        EXPECT_TRUE(keysRead) << "F1's report over the board";
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(before, after);
    }
}

}  // namespace turn_board_keys_test
