// A computer player's turn on two_fords' play screen, in a network game of our stand-in web
// service, with agents that take their time (the turn lasts many frames): the player's Ctrl+Q,
// Ctrl+T, Ctrl+D, a click on End Turn and one on the Game menu's "Resign!" do nothing. No
// question is asked (the runner would answer it yes unasked and quit, disband or surrender),
// the turn is not ended from inside itself, and Men's turn comes back. The keys typed meanwhile
// are not run in Men's next turn.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/common/end_turn.h"
#include "app/common/turn_services.h"
#include "app/resolution_config.h"
#include "menu_watch.h"
#include "play/score_dialogs.h"
#include "network_play.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/log_capture.h"

namespace computer_turn_input_test {

// Agents that play on, an order every 20 ms, until told to finish (or a minute has gone); their
// end is logged.
class SlowAgents : public qvx::ComputerPlayerService {
public:
    void executeCommandsForPlayer(Player&) override {}
    void runPatternsAndCommands(Player&) override {}
    void startAgentThread(int) override {
        started_ = std::chrono::steady_clock::now();
        finish = false;
        ended_ = false;
        ++turns;
    }
    bool isAiTurnRunning() override {
        const bool running = !finish && std::chrono::steady_clock::now() - started_ < std::chrono::minutes(1);
        if (!running && !ended_)
            ZUL_LOG_INFO("SlowAgents") << "the slow agents end their turn";
        ended_ = !running;
        playing = running;
        return running;
    }
    void runNextAiOrder() override { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

    std::atomic<int> turns{0};
    std::atomic<bool> playing{false};
    std::atomic<bool> finish{false};

private:
    std::chrono::steady_clock::time_point started_;
    bool ended_ = false;
};

class ComputerTurnInput : public qvtest::NetworkPlayHands {
protected:
    void SetUp() override {
        NetworkPlayHands::SetUp();
        PlayerUtil::getPlayerById(2)->setControl(Player::kComputer);
        agentsInstalled_ = std::make_unique<qvx::ScopedComputerPlayerService>(agents_);
        scene().addTicker(&menu_);
    }
    void TearDown() override {
        agents_.finish = true;
        scene().removeTicker(&menu_);
        agentsInstalled_.reset();
        NetworkPlayHands::TearDown();
    }

    // Ctrl with the key, each held until Allegro sees it. When the bar listens (`read`), the
    // frames empty the key buffer.
    void ctrlPress(const std::string& name, int scancode, bool read) {
        ASSERT_TRUE(qvtest::xdo("keydown Control_L"));
        ASSERT_TRUE(qvtest::wait_until([] { return ctrl_held.load(); }));
        ASSERT_TRUE(qvtest::xdo("keydown " + name));
        ASSERT_TRUE(qvtest::wait_until([scancode] { return ::key[scancode] != 0; }));
        ASSERT_TRUE(qvtest::xdo("keyup " + name));
        if (read) {
            EXPECT_TRUE(qvtest::wait_until([] { return !keypressed(); }, 5000)) << name << " was not read";
        }
        ASSERT_TRUE(qvtest::xdo("keyup Control_L"));
        ASSERT_TRUE(qvtest::wait_until([] { return !ctrl_held.load(); }));
    }

    SlowAgents agents_;
    std::unique_ptr<qvx::ScopedComputerPlayerService> agentsInstalled_;
    qvtest::MenuWatch menu_;
};

// The computer's turn begun by Men's End Turn (its frames run inside the bar's own, which hears
// nothing then) and by the play state, as a game loaded with its end-of-turn board open goes on
// (the bar hears every key and click).
TEST_F(ComputerTurnInput, ThePlayersKeysEndTurnAndResignDoNothing) {
    const auto service = startService({});
    const zul::Point endTurn = get_resolution_config()->endTurnPos + zul::Point(35, 7);
    const zul::Point gameMenu = get_resolution_config()->gameMenuPos + zul::Point(66 + 32, 7);
    // Men's turn: the Game menu opens, "Resign!" is its ninth entry; Escape closes it.
    zul::Point resign;
    withHands([&] {
        for (int attempt = 0; attempt < 4 && !menu_.open; ++attempt) {
            click(gameMenu);
            qvtest::wait_until([&] { return menu_.open.load(); });
        }
        ASSERT_TRUE(menu_.open) << "the Game menu in Men's turn";
        resign = menu_.item(8);
        for (int attempt = 0; attempt < 4 && menu_.open; ++attempt) {
            key("Escape");
            qvtest::wait_until([&] { return !menu_.open; });
        }
        ASSERT_FALSE(menu_.open);
    });
    ASSERT_FALSE(HasFatalFailure());

    const struct {
        const char* name;
        bool byEndTurn;  // else by the play state
    } cases[] = {{"begun by End Turn", true}, {"begun by the play state", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::LogCapture log;
        const int turnsBefore = agents_.turns;
        bool menuInComputerTurn = true;
        bool stillPlaying = false;
        int framesInComputerTurn = 0;
        withHands(
            [&] {
                for (int attempt = 0; attempt < 4 && agents_.turns == turnsBefore; ++attempt) {
                    if (c.byEndTurn)
                        click(endTurn);
                    qvtest::wait_until([&] { return agents_.turns > turnsBefore; });
                }
                ASSERT_EQ(turnsBefore + 1, agents_.turns.load()) << "the computer's turn did not begin";
                const int framesBefore = watch_->frames;
                ASSERT_TRUE(settle());

                ctrlPress("q", KEY_Q, !c.byEndTurn);
                ctrlPress("t", KEY_T, !c.byEndTurn);
                ctrlPress("d", KEY_D, !c.byEndTurn);
                click(endTurn);
                click(gameMenu);
                menuInComputerTurn = menu_.open;
                // An open menu may miss a quick click: pressed again while it stays open.
                click(resign);
                for (int attempt = 0; attempt < 3 && menu_.open; ++attempt)
                    click(resign);
                ASSERT_TRUE(settle());
                stillPlaying = agents_.playing;
                framesInComputerTurn = watch_->frames - framesBefore;
                shot(std::string("computer_turn_input_") + (c.byEndTurn ? "end_turn" : "play_state"));

                agents_.finish = true;
                EXPECT_TRUE(qvtest::wait_until([&] { return !agents_.playing; }, 10000));
            },
            90000, c.byEndTurn ? std::function<void()>() : [] { end_turn(true); });
        EXPECT_TRUE(stillPlaying) << "all was done while the agents played";
        EXPECT_GT(framesInComputerTurn, 20);
        EXPECT_FALSE(menuInComputerTurn) << "no menu opens in a computer's turn";

        const std::string text = log.text();
        const std::string::size_type begin = text.find("COMPUTER TURN");
        const std::string::size_type end = text.find("the slow agents end their turn");
        ASSERT_NE(std::string::npos, begin);
        ASSERT_NE(std::string::npos, end);
        const std::string computerTurn = text.substr(begin, end - begin);
        EXPECT_EQ(std::string::npos, computerTurn.find("UIManager::handleNow(dialog=")) << computerTurn;
        EXPECT_EQ(std::string::npos, computerTurn.find("end_turn() - BEGIN")) << computerTurn;
        int ends = 0;
        for (std::string::size_type at = text.find("end_turn() - BEGIN"); at != std::string::npos;
             at = text.find("end_turn() - BEGIN", at + 1))
            ++ends;
        EXPECT_EQ(1, ends) << "the one end of Men's turn";

        EXPECT_EQ(turnsBefore + 1, agents_.turns.load());
        EXPECT_TRUE(service->logLines("/rest/bs/surrender").empty()) << "no surrender sent";
        EXPECT_EQ("Play Game", stateName());
        EXPECT_FALSE(app_->isFinished()) << "not quit";
        ASSERT_TRUE(current_player);
        EXPECT_EQ(1, current_player->getId()) << "Men's turn again";
    }
}

// Keys typed while a computer player's turn runs inside the frame of Men's End Turn wait in
// Allegro's buffer, unread. When the turn ends they are dropped: N does not select an army in
// Men's next turn, and Ctrl+S (its Ctrl let go long before) asks for no save's name; F1,
// which acts in any turn, is kept and takes its picture in Men's turn.
TEST_F(ComputerTurnInput, KeysTypedWhileTheComputerPlaysAreDroppedButF1) {
    const auto service = startService({});
    const zul::Point endTurn = get_resolution_config()->endTurnPos + zul::Point(35, 7);
    std::filesystem::remove("replay/screen.jpg");
    const int turnsBefore = agents_.turns;
    std::size_t base = 0;
    qvtest::LogCapture log;
    bool typedInTurn = false;
    bool f1Kept = false;
    withHands([&] {
        base = layers();
        for (int attempt = 0; attempt < 4 && agents_.turns == turnsBefore; ++attempt) {
            click(endTurn);
            qvtest::wait_until([&] { return agents_.turns > turnsBefore; });
        }
        ASSERT_EQ(turnsBefore + 1, agents_.turns.load()) << "the computer's turn did not begin";
        ASSERT_TRUE(settle());
        key("n g");
        ctrlPress("s", KEY_S, false);
        key("F1");
        typedInTurn = qvtest::wait_until([] { return keypressed() != 0; }) && agents_.playing;

        agents_.finish = true;
        ASSERT_TRUE(qvtest::wait_until([&] { return !agents_.playing; }, 10000));
        ASSERT_TRUE(qvtest::wait_until([] { return current_player && current_player->getId() == 1; }, 10000));
        // F1 shows its report in Men's turn; Esc closes it.
        f1Kept = waitForDialog(base) && watch_->dialog<AfterActionReportDialog>() != nullptr;
        if (f1Kept)
            for (int attempt = 0; attempt < 3 && layers() > base; ++attempt) {
                key("Escape");
                waitForClose(base);
            }
        ASSERT_TRUE(qvtest::wait_until([] { return !keypressed(); }));
        ASSERT_TRUE(settle(10));
    });
    EXPECT_TRUE(typedInTurn) << "the keys were typed while the agents played";
    EXPECT_TRUE(f1Kept) << "F1's report in Men's turn";
    EXPECT_TRUE(std::filesystem::is_regular_file("replay/screen.jpg"));
    ASSERT_TRUE(current_player);
    EXPECT_EQ(1, current_player->getId()) << "Men's turn again";
    EXPECT_EQ(nullptr, selected_army) << "N selected an army";
    EXPECT_EQ(base, layers());
    // No dialog but F1's report after the computer's turn: Ctrl+S asked for no name.
    const std::string text = log.text();
    const std::string::size_type end = text.find("the slow agents end their turn");
    ASSERT_NE(std::string::npos, end);
    std::vector<std::string> dialogs;
    const std::string opened = "UIManager::handleNow(dialog=";
    for (std::string::size_type at = text.find(opened, end); at != std::string::npos; at = text.find(opened, at + 1))
        dialogs.push_back(text.substr(at + opened.size(), text.find(',', at) - at - opened.size()));
    EXPECT_EQ(std::vector<std::string>{"After Action Report"}, dialogs);
}

}  // namespace computer_turn_input_test
