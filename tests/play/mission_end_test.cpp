// A campaign mission on two_fords' play screen, through the program's own doors: its
// objective's marker stands on the map with its caption, and the winning objective
// met shows the victory's picture, then the game score, then leaves for the menu with the
// mission kept in the profile.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "app/common/army_services.h"
#include "app/common/game_logic.h"
#include "app_states/built_dialogs.h"
#include "campaign/campaign.h"
#include "play/outcome_dialogs.h"
#include "play/score_dialogs.h"
#include "play_hands.h"
#include "support/temp_dir.h"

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
            auto* shown = dialogs.wait<VictoryDialog>(0);
            ASSERT_TRUE(shown) << "the victory's picture";
            victory = true;
            ASSERT_TRUE(settle(6));
            shot("mission_victory");
            click(kPictureOk);
            ASSERT_TRUE(qvtest::BuiltDialogs::gone(shown));
            auto* table = dialogs.wait<GameScoreDialog>(0);
            ASSERT_TRUE(table) << "the score after the victory";
            score = true;
            ASSERT_TRUE(settle(6));
            parchment = screenPixels(272, 204, 751, 563, [](const qvtest::Rgb& c) { return c.r > 150 && c.g > 130; });
            key("Return");
            ASSERT_TRUE(qvtest::BuiltDialogs::gone(table));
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

}  // namespace mission_end_test
