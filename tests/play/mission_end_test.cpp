// A campaign mission on two_fords' play screen, through the program's own doors: its
// objective's marker stands on the map with its caption, and the winning objective
// met shows the victory's picture, then the game score, then leaves for the menu with the
// mission kept in the profile. Failed, it shows a score that counts it neither completed nor
// worth its bonus. A game left without a human player says so before the menu.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "alw/button.h"
#include "app/common/army_services.h"
#include "app/common/end_turn.h"
#include "app/common/game_logic.h"
#include "app_states/built_dialogs.h"
#include "campaign/campaign.h"
#include "play/outcome_dialogs.h"
#include "play/score_dialogs.h"
#include "play/small_dialogs.h"
#include "play/turn_dialogs.h"
#include "play_hands.h"
#include "support/temp_dir.h"
#include "world/player.h"
#include "zul/log_capture.h"

namespace mission_end_test {

// The picture dialog in the middle of the screen and its Ok.
const zul::Point kPictureOk(192 + 575, 144 + 445);
// The marker's cell; its caption stands a third of a cell right of it and up.
constexpr int kMarkerColumn = 6;
constexpr int kMarkerRow = 4;

const char* const kMission =
    "<Campaign><Map>maps/two_fords.map</Map><Name>The Ford</Name><Uuid>{ford-1}</Uuid>"
    "<Description>D</Description><PlayerInitInfo>"
    "<Player><type>computer</type><side>neutral</side></Player><Player><type>human</type></Player>"
    "<Player><type>human</type></Player><Player><type>computer</type></Player>"
    "<Player><type>computer</type></Player></PlayerInitInfo><Objectives>"
    "<Objective><Id>1</Id><Phase>0</Phase><Player>1</Player><Winning>1</Winning><Name>Cross the river</Name>"
    "<SuccessMessage>The ford is ours.</SuccessMessage>"
    "<Hook>eActionHook_EnterSquare</Hook><HookParams><pos><x>6</x><y>4</y></pos></HookParams>"
    "<Marker>6|4</Marker></Objective></Objectives></Campaign>";

// One objective met on the way (it gives no box), then the winning one, which fails.
const char* const kLostMission =
    "<Campaign><Map>maps/two_fords.map</Map><Name>The Ford</Name><Uuid>{ford-2}</Uuid>"
    "<Description>D</Description><PlayerInitInfo>"
    "<Player><type>computer</type><side>neutral</side></Player><Player><type>human</type></Player>"
    "<Player><type>human</type></Player><Player><type>computer</type></Player>"
    "<Player><type>computer</type></Player></PlayerInitInfo><Objectives>"
    "<Objective><Id>1</Id><Phase>0</Phase><Player>1</Player><BonusScore>40</BonusScore><Name>Scout the ford</Name>"
    "<SuccessMessage>Scouted.</SuccessMessage>"
    "<Hook>eActionHook_SelectArmy</Hook><HookParams><pos><x>2</x><y>2</y></pos></HookParams></Objective>"
    "<Objective><Id>2</Id><Phase>0</Phase><Player>1</Player><Winning>1</Winning><BonusScore>100</BonusScore>"
    "<Name>Cross the river</Name><SuccessMessage>The ford is ours.</SuccessMessage>"
    "<Hook>eActionHook_EnterSquare</Hook><HookParams><pos><x>6</x><y>4</y></pos></HookParams>"
    "</Objective></Objectives></Campaign>";

class MissionEnd : public qvtest::PlayHands {
protected:
    void SetUp() override {
        PlayHands::SetUp();
        startTwoFords();
    }
    void TearDown() override {
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            qvx::game_campaign().clear();
            qvx::game_hook_tracker().resume();
        }
        game::current_game_logic().gameType = game::GameType();
        PlayHands::TearDown();
    }
    // Pixels that differ between two pictures of the screen where the marker stands: its
    // caption a third of a cell right of the cell's corner and up, its arrow over the cell.
    static int changed(const alw::albitmap& a, const alw::albitmap& b) {
        if (!a.get() || !b.get())
            return -1;
        int n = 0;
        for (int y = kMarkerRow * 40 - 18; y < kMarkerRow * 40 + 40; ++y)
            for (int x = kMarkerColumn * 40; x < kMarkerColumn * 40 + 130; ++x)
                n += qvtest::rgb_at(a.get(), x, y) != qvtest::rgb_at(b.get(), x, y);
        return n;
    }

    // The hands: the victory's picture closed by its Ok, then the score by Enter, each looked at
    // while it is up.
    void closeVictoryThenScore(qvtest::BuiltDialogs& dialogs, bool& victory, bool& score,
                               const std::function<void()>& atVictory = nullptr,
                               const std::function<void()>& atScore = nullptr) {
        auto* shown = dialogs.wait<VictoryDialog>(0);
        ASSERT_TRUE(shown) << "the victory's picture";
        victory = true;
        if (atVictory)
            atVictory();
        click(kPictureOk);
        ASSERT_TRUE(qvtest::BuiltDialogs::gone(shown));
        auto* table = dialogs.wait<GameScoreDialog>(0);
        ASSERT_TRUE(table) << "the score after the victory";
        score = true;
        if (atScore)
            atScore();
        key("Return");
        ASSERT_TRUE(qvtest::BuiltDialogs::gone(table));
    }

    qvtest::TempDir dir_;
};

TEST_F(MissionEnd, TheMarkerStandsOnTheMapAndTheWinningObjectiveShowsVictoryScoreThenTheMenu) {
    ASSERT_EQ(1, current_player->getId());
    origin(0, 0);
    // Next to the cell (an army already on it would meet the objective as it starts).
    Army* army = makeArmy(kMarkerColumn - 1, kMarkerRow - 1, current_player);
    game::current_game_logic().gameType.mode = game::GameType::kCampaignMission;
    alw::albitmap before;
    alw::albitmap marked;
    withHands([&] { before = watch_->grab(); });
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        qvx::game_campaign().load(dir_.write("ford.xml", kMission));
        // Phase 0 begins: the objective listens and its marker is posted.
        qvx::campaign::campaign_tick();
        ASSERT_EQ(1u, qvx::game_campaign().objectives.size());
        ASSERT_EQ(1u, qvx::game_campaign().objectives[0]->activeMarkers.size());
    }
    withHands([&] {
        ASSERT_TRUE(settle(6));
        marked = watch_->grab();
        shot("mission_marker");
    });
    EXPECT_GT(changed(before, marked), 600) << "the marker and its caption over the cell";
    qvtest::BuiltDialogs dialogs;
    bool victory = false;
    int parchment = -1;
    bool score = false;
    withHands(
        [&] {
            closeVictoryThenScore(
                dialogs, victory, score,
                [&] {
                    ASSERT_TRUE(settle(6));
                    shot("mission_victory");
                },
                [&] {
                    ASSERT_TRUE(settle(6));
                    parchment =
                        screenPixels(272, 204, 751, 563, [](const qvtest::Rgb& c) { return c.r > 150 && c.g > 130; });
                });
        },
        90000,
        [army] {
            // The army steps onto the cell; the play state's next tick hears it.
            ASSERT_TRUE(move_army(army, kMarkerColumn, kMarkerRow));
            qvx::campaign::campaign_tick();
        });
    EXPECT_TRUE(victory);
    EXPECT_TRUE(score);
    EXPECT_GT(parchment, 480 * 360 / 2) << "the score's picture";
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        app_->dispatchPendingEvent();
    }
    EXPECT_EQ("Game Menu", current() ? current()->getName() : std::string());
    EXPECT_FALSE(app_->isResumable());
    EXPECT_EQ(1, std::count(app_->getProfile().getMissions().begin(), app_->getProfile().getMissions().end(),
                            std::string("{ford-1}")));
    EXPECT_TRUE(qvx::game_campaign().objectives.empty()) << "the mission stopped with the game";
}

// The turn's last step meets the winning objective and the player ends the turn before a frame
// has handed the step's hook on: the mission ends before the end-turn board would show, and no
// turn of another player is played or saved after it (the computer's turn and its autosave
// followed the victory, and the board stayed over the menu).
TEST_F(MissionEnd, AMissionWonByTheTurnsLastStepEndsBeforeTheTurnDoes) {
    ASSERT_EQ(1, current_player->getId());
    origin(0, 0);
    Army* army = makeArmy(kMarkerColumn - 1, kMarkerRow - 1, current_player);
    game::current_game_logic().gameType.mode = game::GameType::kCampaignMission;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        qvx::game_campaign().load(dir_.write("ford.xml", kMission));
        qvx::campaign::campaign_tick();
    }
    std::filesystem::remove("saves/autosave.sav");
    qvtest::LogCapture log(zul::eLogInfo);
    qvtest::BuiltDialogs dialogs;
    bool victory = false;
    bool score = false;
    withHands([&] { closeVictoryThenScore(dialogs, victory, score); },
        90000,
        [army] {
            // The step, then End Turn in the same frame.
            ASSERT_TRUE(move_army(army, kMarkerColumn, kMarkerRow));
            end_turn(true);
        });
    EXPECT_TRUE(victory);
    EXPECT_TRUE(score);
    EXPECT_EQ(nullptr, qvtest::BuiltDialogs::wait<EndTurnStateDialog>(0, 1)) << "the end-turn board";
    EXPECT_FALSE(log.contains("COMPUTER TURN")) << "a turn after the mission's end";
    EXPECT_FALSE(log.contains("NEUTRAL TURN"));
    EXPECT_FALSE(std::filesystem::exists("saves/autosave.sav"));
    EXPECT_EQ(1, current_player->getId());
    EXPECT_TRUE(game_over);
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        app_->dispatchPendingEvent();
    }
    EXPECT_EQ("Game Menu", current() ? current()->getName() : std::string());
}

// The turns go round without a human player (both sides out of the game): the game says so and
// waits for Ok, then the main menu comes back and the game cannot be resumed.
TEST_F(MissionEnd, NoHumanPlayerLeftIsToldBeforeTheMenu) {
    for (Player* player : Player::list)
        if (player != nullptr && !player->isNeutral())
            player->setActive(false);
    qvtest::BuiltDialogs dialogs;
    std::string told;
    bool stayed = false;
    withHands(
        [&] {
            auto* message = dialogs.wait<SmallOkDialog>(0);
            ASSERT_TRUE(message) << "a message";
            ASSERT_TRUE(settle(6));
            told = message->getName();
            stayed = qvtest::BuiltDialogs::alive(message);
            shot("no_human_left");
            key("Return");
            ASSERT_TRUE(qvtest::BuiltDialogs::gone(message));
        },
        90000, [] { end_turn(true); });
    EXPECT_EQ("No active human player is left.", told);
    EXPECT_TRUE(stayed) << "it waits for the player";
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        app_->dispatchPendingEvent();
    }
    EXPECT_EQ("Game Menu", current() ? current()->getName() : std::string());
    EXPECT_FALSE(app_->isResumable());
}

// The rows read on the score after the defeat (the hands' play screen passes the defeat's own
// picture by): the failed objective is one of the two shown, not one completed, and its bonus
// is not won.
TEST_F(MissionEnd, AWinningObjectiveThatFailsShowsDefeatThenAScoreThatDoesNotCountIt) {
    game::current_game_logic().gameType.mode = game::GameType::kCampaignMission;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        qvx::game_campaign().load(dir_.write("lost.xml", kLostMission));
        qvx::campaign::campaign_tick();
        ASSERT_EQ(2u, qvx::game_campaign().objectives.size());
        // Met a turn before.
        qvx::campaign::Objective& scouted = *qvx::game_campaign().objectives[0];
        scouted.finishTurn = 1;
        scouted.succeeded = true;
    }
    qvtest::BuiltDialogs dialogs;
    std::map<std::string, std::string> rows;
    withHands(
        [&] {
            auto* table = dialogs.wait<GameScoreDialog>(0);
            ASSERT_TRUE(table) << "the score after the defeat";
            ASSERT_TRUE(qvtest::BuiltDialogs::holds<GameScoreDialog>(table, [&](GameScoreDialog& dialog) {
                for (const char* label : {"Objectives completed", "Bonus objectives score", "Total Score"})
                    if (auto* value = dynamic_cast<alw::StaticText*>(dialog.findComponent(label)))
                        rows[label] = value->getText();
                return rows.size() == 3;
            }));
            ASSERT_TRUE(settle(6));
            shot("mission_defeat_score");
            key("Return");
            ASSERT_TRUE(qvtest::BuiltDialogs::gone(table));
        },
        90000,
        [] {
            qvx::actionhook::force_complete_objective(1, 2, false);
            qvx::campaign::campaign_tick();
        });
    EXPECT_EQ("1 / 2", rows["Objectives completed"]);
    EXPECT_EQ("40 / 140", rows["Bonus objectives score"]);
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const GameScore score = compute_game_score(*current_player, qvx::game_campaign().objectives);
        EXPECT_EQ(std::to_string(score.total), rows["Total Score"]);
        EXPECT_EQ(40, score.completedBonus);
        app_->dispatchPendingEvent();
    }
    EXPECT_EQ("Game Menu", current() ? current()->getName() : std::string());
    EXPECT_TRUE(app_->getProfile().getMissions().end() ==
                std::find(app_->getProfile().getMissions().begin(), app_->getProfile().getMissions().end(),
                          std::string("{ford-2}")))
        << "a lost mission is not kept";
}

}  // namespace mission_end_test
