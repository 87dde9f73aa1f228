// The turn engine's outside services: the quiet defaults, and the clamped loop settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/common/game_logic.h"
#include "app/common/quorvane_config.h"
#include "app/common/turn_services.h"
#include "army/unit.h"
#include "world/player.h"
#include "support/fake_turn_services.h"
#include "zul/log_capture.h"
#include "support/temp_dir.h"

namespace {

// `LogCapture` collects what is logged while it lives, so the default's debug notice can be looked
// for.
TEST(TurnServicesTest, DefaultsDoNothingAndSaySoAtDebug) {
    qvtest::LogCapture log;
    // The default end-turn dialog answers true.
    EXPECT_TRUE(qvx::play_screen().endTurnDialog(true));
    Player player;
    EXPECT_TRUE(qvx::play_screen().enterPasswordDialog(player));  // a game without its screen admits
    EXPECT_FALSE(qvx::computer_players().isAiTurnRunning());
    EXPECT_EQ(0, qvx::game_logic().gameMode());
    EXPECT_TRUE(qvx::game_logic().profile().isGuest());
    qvx::play_screen().victoryDialog();
    // The default names the method that was called and says no service is installed.
    EXPECT_TRUE(log.contains("qvx::PlayScreenService::victoryDialog"));
    EXPECT_TRUE(log.contains("no service installed - nothing done"));
    // A question is answered with its first answer; a marker is not shown.
    EXPECT_EQ(0, qvx::play_screen().askQuestion("Which way?", {"North", "South"}));
    // -1 stands for no marker shown.
    EXPECT_EQ(-1, qvx::play_screen().postObjectiveMarker(zul::Point(1, 2), "Road", 1));
}

// The campaign belongs to the global game logic; it is cleared at the start and the end, so the
// test neither sees nor leaves welcomes.
TEST(TurnServicesTest, TheCampaignsDoorsAnswerFromTheRunningCampaign) {
    qvx::campaign::Campaign& campaign = game::current_game_logic().campaign;
    campaign.clear();
    qvx::PlayerWelcome welcome;
    EXPECT_FALSE(qvx::world_turn().findWelcome(1, welcome));
    campaign.welcomes[1].title = "Welcome";
    campaign.welcomes[1].text = "Go north.";
    // A dialog configuration of "eLarge" is read back as `large` being true.
    campaign.welcomes[1].dialogConfig = "eLarge";
    ASSERT_TRUE(qvx::world_turn().findWelcome(1, welcome));
    EXPECT_EQ(welcome.title, "Welcome");
    EXPECT_EQ(welcome.text, "Go north.");
    EXPECT_TRUE(welcome.large);
    // Only player 1 has a welcome, so player 2 finds none.
    EXPECT_FALSE(qvx::world_turn().findWelcome(2, welcome));
    // The end of a turn asks for the precondition check.
    EXPECT_FALSE(campaign.needsPreconditionCheck());
    // Posting the new-turn hooks is what sets the precondition check flag.
    qvx::world_turn().postNewTurnHooks(2);
    EXPECT_TRUE(campaign.needsPreconditionCheck());
    campaign.clear();
}

TEST(TurnServicesTest, ModeAndNetworkFlagComeFromTheRunningGamesType) {
    game::GameType& type = game::current_game_logic().gameType;
    // Saves the global game type, so it can be restored and later tests see mode 0 and no network
    // game.
    const game::GameType before = type;
    type.mode = game::GameType::kTutorialMission;
    type.network = true;
    // The tutorial mission is reported as mode 2.
    EXPECT_EQ(2, qvx::game_logic().gameMode());
    EXPECT_TRUE(qvx::game_logic().isNetworkGame());
    type = before;
    EXPECT_EQ(0, qvx::game_logic().gameMode());
    EXPECT_FALSE(qvx::game_logic().isNetworkGame());
}

TEST(TurnServicesTest, SitesStepsRunTheRegisterByDefault) {
    qvtest::LogCapture log;
    // Unlike the other defaults, the sites step still runs with no service installed: it logs its
    // EVOLVE line and no missing-service notice.
    qvx::world_turn().sitesEvolveTurn();
    EXPECT_TRUE(log.contains("EVOLVE all static objects at turn"));
    EXPECT_FALSE(log.contains("no service installed"));
}

TEST(TurnServicesTest, GuestProfileIsMatchedWithoutCase) {
    qvx::ProfileInfo profile;
    for (const char* name : {"guest", "Guest", "GUEST"}) {
        profile.name = name;
        EXPECT_TRUE(profile.isGuest()) << name;
    }
    profile.name = "guests";
    // Only the exact name matches, in any letter case; a longer name such as "guests" does not.
    EXPECT_FALSE(profile.isGuest());
}

// One configuration case: the text of config.ini, the expected FPS and loop sleep, and whether a
// warning is logged.
struct LoopSetting {
    const char* file;  // config.ini's text
    std::int32_t fps;
    std::int32_t sleep;
    bool warned;
};

TEST(TurnServicesTest, LoopSettingsAreClampedWithAWarning) {
    // Missing keys give 60 and 1 with no warning. FPS 0 and -20 become 1, and 5000 becomes 1000.
    // Words instead of numbers fall back to 60 and 1 with a warning. An FPS too large for 32 bits
    // falls back to 60, and a sleep of -4 becomes 0.
    const LoopSetting cases[] = {
        {"OTHER = 1", 60, 1, false},
        {"FPS = 30\nGAME_LOOP_SLEEP = 5", 30, 5, false},
        {"FPS = 0\nGAME_LOOP_SLEEP = 0", 1, 0, true},
        {"FPS = -20", 1, 1, true},
        {"FPS = 5000", 1000, 1, true},
        {"FPS = fast\nGAME_LOOP_SLEEP = 2ms", 60, 1, true},
        {"FPS = 99999999999\nGAME_LOOP_SLEEP = -4", 60, 0, true},
    };
    for (const LoopSetting& setting : cases) {
        qvtest::TempDir dir;
        const std::string path = dir.write("config.ini", setting.file);
        // `configuration` is the global the getters read; each case replaces it and resets it
        // afterwards.
        configuration = std::make_shared<QuorvaneConfig>(path);
        qvtest::LogCapture log;
        EXPECT_EQ(setting.fps, get_config_fps()) << setting.file;
        EXPECT_EQ(setting.sleep, get_config_game_loop_sleep()) << setting.file;
        // A warning counts in either letter case of its word.
        EXPECT_EQ(setting.warned, log.contains("WARNING") || log.contains("Warning"))
            << setting.file << "\n" << log.text();
        configuration.reset();
    }
    // With no configuration loaded, the getters give the defaults 60 and 1.
    EXPECT_EQ(60, get_config_fps());
    EXPECT_EQ(1, get_config_game_loop_sleep());
}

}  // namespace

// The army orders' dialogs: the quiet defaults choose nothing; the list dialog is not shown for
// an empty list, and an answer that names no entry counts as no choice; a null army or city
// opens nothing.
TEST(TurnServicesTest, ArmyDialogDoorsChooseNothingByDefaultAndGuardTheirAnswers) {
    // With no play screen installed, the list dialog chooses -1, the sacrifice is refused and the
    // equipment is all zero.
    EXPECT_EQ(-1, launch_list_control_dialog("Use skill!", {"Heal", "Scout"}));
    EXPECT_FALSE(launch_sacrifice_dialog(12));
    const qvx::EquipChoice none = launch_city_equip_dialog(nullptr);
    EXPECT_EQ(0, none.shield + none.helmet + none.mail + none.boots);

    qvtest::TurnJournal journal;
    qvtest::FakePlayScreen screen(journal);
    qvx::ScopedPlayScreenService scoped(screen);
    EXPECT_EQ(-1, launch_list_control_dialog("Cast spell!", {}));
    // The list dialog returns -1 before calling the screen, so nothing reaches the journal.
    EXPECT_TRUE(journal.lines.empty()) << "an empty list is not shown";
    struct Case {
        int answer;
        int chosen;
    };
    // On a two-entry list, the answers 1 and 0 name entries and come back as they are; 2, -1 and
    // -7 name none and become -1.
    for (const Case c : {Case{1, 1}, Case{0, 0}, Case{2, -1}, Case{-1, -1}, Case{-7, -1}}) {
        screen.listPicks = {c.answer};
        EXPECT_EQ(c.chosen, launch_list_control_dialog("Use skill!", {"Heal", "Scout"})) << c.answer;
    }
    // The fake keeps every list it was shown; the last one carried its entries and could be
    // cancelled.
    EXPECT_FALSE(screen.lists.back().entries.empty());
    EXPECT_TRUE(screen.lists.back().cancellable);

    // Cleared so that any call made by the null-argument dialogs below would show up.
    journal.lines.clear();
    launch_move_army_dialog(nullptr);
    launch_change_weapon_dialog(nullptr);
    launch_rebuild_dialog(nullptr);
    launch_indirect_fire_dialog(nullptr, 2, 1);
    launch_embark_dialog(nullptr, 1);
    launch_city_equip_dialog(nullptr);
    EXPECT_TRUE(journal.lines.empty());
}
