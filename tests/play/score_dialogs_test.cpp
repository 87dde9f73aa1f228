// "Game Score" on two_fords' play screen: the figures of the current player's standing (the
// objectives shown as completed, the kills and losses, the units left, the resources with
// their cap), and the dialog opened from the Game menu's entry and closed with Enter. A
// mission's score submitted to our stand-in web service ("Thank you!" once, or the refusal's
// "Error!", whose Ok takes a click over all of it, as with no service at all), and the
// screenshot's report uploaded for a network game behind the bar.
#include <gtest/gtest.h>

#include <allegro.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "alw/button.h"
#include "alw/text_input.h"
#include "alw/widgets.h"
#include "app/common/quorvane_config.h"
#include "app/common/game_logic.h"
#include "app/scene.h"
#include "app/screenshot.h"
#include "app_states/built_dialogs.h"
#include "army/army.h"
#include "army/unit.h"
#include "campaign/campaign.h"
#include "network_play.h"
#include "play/board_dialogs.h"
#include "play/progress_bar.h"
#include "play/score_dialogs.h"
#include "play/small_dialogs.h"
#include "play_hands.h"
#include "world/game_play_settings.h"
#include "world/game_statistics.h"
#include "world/player.h"

namespace score_dialogs_test {

TEST(GameScoreFigures, TheResourcesAddAFifthOfTheTotalAtMostUnlessItIsNegative) {
    struct Case {
        const char* name;
        int before;
        float gold;
        float mana;
        int resources;
        int total;
    };
    const Case cases[] = {
        {"capped at a fifth", 1000, 5000, 2000, 200, 1200},
        {"below the cap", 1000, 100, 150, 10, 1010},
        {"fractions cut", 1000, 30.5f, 20.4f, 2, 1002},
        {"a negative total: in full", -50, 500, 0, 20, -30},
        {"a total of nothing: nothing", 0, 5000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int resources = -1;
        EXPECT_EQ(c.total, add_resources_score(c.before, c.gold, c.mana, &resources));
        EXPECT_EQ(c.resources, resources);
    }
}

// The name field's keys as they leave Submit (the field's text after the key).
TEST(SubmitScoreName, SubmitFollowsTheNameAsItIsTyped) {
    using Input = alw::TextInputProc;
    struct Case {
        const char* name;
        bool enabled;
        std::string text;
        int code;
        int character;
        bool expected;
    };
    const Case cases[] = {
        {"a letter after a name with a space enables", false, "a bc", Input::eCharacter, 'c', true},
        {"a space after it leaves it enabled", true, "a bc ", Input::eCharacter, ' ', true},
        {"a space after it leaves it disabled", false, "a b ", Input::eCharacter, ' ', false},
        {"a space into a name without one", false, "ab ", Input::eCharacter, ' ', false},
        {"a letter into a plain name", false, "abc", Input::eCharacter, 'c', true},
        {"emptied by Backspace", true, "", Input::eBackspace, 0, false},
        {"emptied by Delete", true, "", Input::eDelete, 0, false},
        {"Backspace leaving letters", false, "ab", Input::eBackspace, 0, false},
        {"a move leaving it enabled", true, "a b", Input::eLeft, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, SubmitScoreDialog::submitEnabledAfterKey(c.enabled, c.text, c.code, c.character));
    }
    const std::pair<int, const char*> levels[] = {
        {qvx::GameDifficulty::eEasy, "0"},          {qvx::GameDifficulty::eNormal, "1"},
        {qvx::GameDifficulty::eHard, "2"},          {qvx::GameDifficulty::eAny, "1"},
        {qvx::GameDifficulty::eNormalAndHard, "1"}, {qvx::GameDifficulty::eEasyAndNormal, "1"},
        {7, "0"},
    };
    for (const auto& [level, text] : levels)
        EXPECT_EQ(text, SubmitScoreDialog::difficultyText(level)) << level;
}

class GameScoreScreen : public qvtest::PlayHands {
protected:
    void SetUp() override {
        PlayHands::SetUp();
        startTwoFords();
    }
};

// Kills, losses and objectives of a fixture; the units left are the player's own.
TEST_F(GameScoreScreen, TheRowsAddUpAndTheDialogClosesWithEnter) {
    Player& men = *current_player;
    std::vector<GameStatisticsVersusPlayer>& records = men.getStatistics().getRecords();
    ASSERT_GE(records.size(), 3u);
    records[2].unitsKilled = 7;
    records[2].scoreKilled = 1400;
    records[2].unitsLost = 2;
    records[2].scoreLost = 300;
    men.setGold(5000);
    men.setMana(2000);
    std::vector<qvx::campaign::ObjectivePtr> objectives;
    // Met, open, failed, hidden and met, another player's.
    enum End { kOpen, kMet, kFailed };
    for (const auto& [player, shown, end, bonus] :
         std::vector<std::tuple<int, bool, End, int>>{{men.getId(), true, kMet, 50},
                                                      {men.getId(), true, kOpen, 30},
                                                      {men.getId(), true, kFailed, 400},
                                                      {men.getId(), false, kMet, 1000},
                                                      {men.getId() + 1, true, kMet, 1000}}) {
        auto objective = std::make_shared<qvx::campaign::Objective>();
        objective->player = player;
        objective->showAsCompleted = shown;
        objective->finishTurn = end == kOpen ? -1 : 3;
        objective->succeeded = end == kMet;
        objective->bonusScore = bonus;
        objectives.push_back(objective);
    }
    int units = 0;
    int levels = 0;
    for (const Army* army : PlayerUtil::getPlayerArmies(men))
        for (const Unit* unit : army->getUnits()) {
            ++units;
            levels += unit->getLevel();
        }

    const GameScore score = compute_game_score(men, objectives);
    EXPECT_EQ(1, score.completedObjectives) << "a failed objective is not completed";
    EXPECT_EQ(3, score.shownObjectives);
    EXPECT_EQ(50, score.completedBonus) << "nor is its bonus won";
    EXPECT_EQ(480, score.shownBonus);
    EXPECT_EQ(7, score.killedUnits);
    EXPECT_EQ(1400, score.killedScore);
    EXPECT_EQ(2, score.lostUnits);
    EXPECT_EQ(300, score.lostScore);
    EXPECT_EQ(units, score.unitsLeft);
    EXPECT_EQ(levels, score.unitsLeftScore);
    const int before = 1400 - 300 + 50 + levels;
    EXPECT_EQ(before / 5, score.resourcesScore) << "capped";
    EXPECT_EQ(before + before / 5, score.total);

    // On screen, from the Game menu's entry: the 480 x 360 picture in the middle, Enter closes.
    int drawn = -1;
    withHands(
        [&] {
            ASSERT_TRUE(settle(6));
            drawn = screenPixels(272, 204, 751, 563, [](const qvtest::Rgb& c) { return c.r > 150 && c.g > 130; });
            shot("game_score");
            key("Return");
        },
        90000, [] { menu_game_score(); });
    EXPECT_GT(drawn, 480 * 360 / 2) << "the parchment of the score's picture";
}

// The profile's name decides Submit's first state: a name with a space cannot be sent as it
// is, an empty one may.
// A screenshot that cannot be read is not offered.
TEST_F(GameScoreScreen, SubmitStartsDisabledForANameWithASpaceOrAPictureThatCannotBeRead) {
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    for (const auto& [name, enabled] : std::vector<std::pair<std::string, bool>>{
             {"ria", true}, {"ria m", false}, {"", true}, {"ria\t", false}}) {
        SubmitScoreDialog dialog(1200, name);
        EXPECT_EQ(enabled, dialog.getOkButton()->isEnabled()) << "\"" << name << "\"";
        EXPECT_EQ(name, dialog.getNameInput()->getText());
    }
    std::filesystem::create_directories("replay");
    std::ofstream("replay/cut.jpg") << "\xff\xd8\xff";
    for (const char* picture : {"replay/missing.jpg", "replay/cut.jpg"}) {
        AfterActionReportDialog report(picture, false);
        EXPECT_FALSE(report.getOkButton()->isEnabled()) << picture;
        EXPECT_FALSE(report.findComponent("picture")) << picture;
    }
}

// Submit on a mission's score: the name box holds the profile's name with the caret after it,
// so letters typed at once follow the name.
TEST_F(GameScoreScreen, ALetterTypedAtOnceFollowsTheProfilesName) {
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        app_->getProfile().setName("Rowan");
        game::current_game_logic().gameType.mode = game::GameType::kCampaignMission;
    }
    qvtest::BuiltDialogs dialogs;
    std::string name;
    withHands(
        [&] {
            auto* score = dialogs.wait<GameScoreDialog>(0, 10);
            const alw::DialogComponent* submit = nullptr;
            ASSERT_TRUE(qvtest::BuiltDialogs::holds<GameScoreDialog>(
                score, [&](GameScoreDialog& d) { return (submit = d.getSubmitButton()) != nullptr; }, 5));
            const std::size_t before = dialogs.count();
            click(zul::Point(submit->x + 35, submit->y + 15));
            auto* asking = dialogs.wait<SubmitScoreDialog>(before, 10);
            ASSERT_TRUE(asking);
            type("Rw");
            qvtest::BuiltDialogs::holds<SubmitScoreDialog>(asking, [&](SubmitScoreDialog& d) {
                name = d.getNameInput()->getText();
                return name == "RowanRw";
            }, 10);
            shot("submit_score_typed_at_once");
            key("Escape");
            ASSERT_TRUE(qvtest::BuiltDialogs::gone(asking, 10));
            key("Return");
        },
        90000, [] { launch_game_score_dialog(true); });
    EXPECT_EQ("RowanRw", name);
}

// The addresses the score's boards give for the high scores and the registration are the web
// service's, which speaks HTTPS only.
TEST_F(GameScoreScreen, TheHighScoresAndTheRegistrationAreGivenAtTheServicesHttpsAddress) {
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    const auto lines = [](const alw::AllegroDialogBase& dialog) {
        std::string all;
        for (alw::DialogComponent* c : dialog.getComponents())
            if (auto* label = dynamic_cast<alw::Label*>(c))
                all += label->getText() + "\n";
        return all;
    };
    const std::string site = "https://" + get_battle_server_host();
    GameScoreDialog score(true);
    EXPECT_NE(std::string::npos, lines(score).find("High Scores at " + site + "!")) << lines(score);
    SubmitScoreDialog submit(1200, "ria");
    EXPECT_NE(std::string::npos, lines(submit).find("If you have registered at " + site + ",")) << lines(submit);
    EXPECT_EQ(std::string::npos, (lines(score) + lines(submit)).find("http://"));
}

class ScoreSubmit : public qvtest::NetworkPlayHands {
protected:
    static void asCampaignMission() {
        game::current_game_logic().gameType.mode = game::GameType::kCampaignMission;
        game::current_game_logic().campaign.uuid = "{5B0E8C1D-2F4A-4E6B-9D3C-7A1F0E2B4C68}";
    }
    // For the hands, the score board shown: its Submit, then the Submit board's; the board that
    // answers ("Thank you!" when the score is taken, else "Error!"), null when none comes. The
    // score's total goes to `total`; the Submit board is saved as the shot, when one is named.
    QuorvaneInGameDialog* submitTheScore(qvtest::BuiltDialogs& dialogs, bool taken, int* total = nullptr,
                                         const std::string& shotName = "") {
        zul::Point submit(-1, -1);
        if (dialogs.wait<GameScoreDialog>(0, 10))
            reads_.atTop<GameScoreDialog>([&](GameScoreDialog& shown) {
                if (total)
                    *total = shown.getTotalScore();
                if (const alw::DialogComponent* button = shown.getSubmitButton())
                    submit = zul::Point(button->x + button->w / 2, button->y + button->h / 2);
            });
        if (submit.x < 0) {
            ADD_FAILURE() << "no Submit";
            return nullptr;
        }
        std::size_t before = dialogs.count();
        click(submit);
        if (!dialogs.wait<SubmitScoreDialog>(before, 10)) {
            ADD_FAILURE() << "no Submit Score board";
            return nullptr;
        }
        if (!shotName.empty())
            shot(shotName);
        before = dialogs.count();
        zul::Point send(-1, -1);
        reads_.atTop<SubmitScoreDialog>([&](SubmitScoreDialog& asking) {
            const alw::DialogComponent* ok = asking.getOkButton();
            send = zul::Point(ok->x + ok->w / 2, ok->y + ok->h / 2);
        });
        click(send);
        if (taken)
            return dialogs.wait<SmallOkDialog>(before, 15);
        return dialogs.wait<SmartInfoDialog>(before, 15);
    }
};

// A campaign mission's score of 1000 before resources, 5000 gold and 2000 mana: 1200, sent to
// the service's high scores by Submit. Taken: "Thank you!", and Submit is disabled for this
// showing. Refused: "Error!", and Submit stays.
TEST_F(ScoreSubmit, AMissionsScoreIsSubmittedOnceAndARefusalIsTold) {
    struct Case {
        const char* name;
        std::vector<std::string> switches;
        bool taken;
    };
    const Case cases[] = {
        {"taken", {}, true},
        {"refused", {"--status", "/rest/score=500"}, false},
    };
    Player& men = *current_player;
    int levels = 0;
    for (const Army* army : PlayerUtil::getPlayerArmies(men))
        for (const Unit* unit : army->getUnits())
            levels += unit->getLevel();
    std::vector<GameStatisticsVersusPlayer>& records = men.getStatistics().getRecords();
    ASSERT_GE(records.size(), 3u);
    records[2].scoreKilled = 1000 - levels;
    men.setGold(5000);
    men.setMana(2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto service = startService(c.switches);
        asCampaignMission();
        qvtest::BuiltDialogs dialogs;
        int total = 0;
        bool answerShown = false;
        bool submitAfter = !c.taken;
        withHands(
            [&] {
                auto* score = dialogs.wait<GameScoreDialog>(0, 10);
                ASSERT_TRUE(score);
                QuorvaneInGameDialog* answer =
                    submitTheScore(dialogs, c.taken, &total, std::string("submit_score_") + c.name);
                ASSERT_TRUE(answer);
                // Its title, once the answer is the dialog on top.
                std::string told;
                reads_.waitUntil(
                    [&] {
                        const auto* shown = qvtest::FrameReads::top_dialog<QuorvaneInGameDialog>();
                        if (shown != answer)
                            return false;
                        told = shown->getName();
                        return true;
                    },
                    5000);
                answerShown = told == (c.taken ? "Thank you!" : "Error!");
                key("Return");
                ASSERT_TRUE(qvtest::BuiltDialogs::gone(answer, 10));
                qvtest::BuiltDialogs::holds<GameScoreDialog>(score, [&](GameScoreDialog& d) {
                    submitAfter = d.getSubmitButton()->isEnabled();
                    return submitAfter == !c.taken;
                }, 5);
                key("Return");
            },
            90000, [] { launch_game_score_dialog(true); });
        EXPECT_EQ(1200, total);
        EXPECT_TRUE(answerShown);
        EXPECT_EQ(!c.taken, submitAfter) << "Submit after the answer";
        const std::vector<std::string> sent = service->logLines("/rest/score");
        ASSERT_EQ(1u, sent.size());
        EXPECT_NE(std::string::npos, sent[0].find(" score=\"1200\" ")) << sent[0];
        EXPECT_NE(std::string::npos, sent[0].find(" mission=\"{5B0E8C1D-2F4A-4E6B-9D3C-7A1F0E2B4C68}\" ")) << sent[0];
    }
}

// The board that answers Submit closes by a click on its Ok, at the middle and just under
// its top edge: the "Error!" board with no service to answer (its message text lies above the
// Ok) and "Thank you!" from a service that takes the score. Each click on a fresh showing of
// the score, for "Thank you!" leaves Submit disabled.
TEST_F(ScoreSubmit, TheErrorBoardTakesItsClickAndSoDoesTheThanks) {
    struct Case {
        const char* name;
        bool serviceUp;
        int belowTop;  // -1: the Ok's middle
    };
    const Case cases[] = {
        {"no service, middle", false, -1},
        {"no service, top edge", false, 2},
        {"taken, middle", true, -1},
        {"taken, top edge", true, 2},
    };
    const std::string failed = "The following error has occured while trying to perform the operation: 'Failed to "
                               "submit score'";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<qvtest::StandInService> service;
        if (c.serviceUp)
            service = startService({});
        else
            setConfig("");  // the unused host: nothing listens there
        asCampaignMission();
        qvtest::BuiltDialogs dialogs;
        std::string told;
        std::string text;
        bool closedByClick = false;
        withHands(
            [&] {
                QuorvaneInGameDialog* answer = submitTheScore(dialogs, c.serviceUp);
                ASSERT_TRUE(answer);
                // Its title, text and Ok, once it is the dialog on top.
                zul::Point ok(-1, -1);
                reads_.waitUntil(
                    [&] {
                        auto* shown = qvtest::FrameReads::top_dialog<CustomBitmapsDialogBase>();
                        if (shown != answer || !shown->getOkButton())
                            return false;
                        told = shown->getName();
                        for (alw::DialogComponent* component : shown->getComponents())
                            if (auto* body = dynamic_cast<alw::StaticText*>(component))
                                text = body->getText();
                        const alw::DialogComponent* button = shown->getOkButton();
                        ok = zul::Point(button->x + button->w / 2,
                                        c.belowTop < 0 ? button->y + button->h / 2 : button->y + c.belowTop);
                        return true;
                    },
                    5000);
                ASSERT_GE(ok.x, 0) << "no Ok";
                // Clicked again only should a loaded machine lose the first click, so that the
                // test ends; a board that takes no click is closed by Enter.
                click(ok);
                closedByClick = qvtest::BuiltDialogs::gone(answer, 5);
                if (!closedByClick) {
                    key("Return");
                    ASSERT_TRUE(qvtest::BuiltDialogs::gone(answer, 10));
                }
                ASSERT_TRUE(settle());
                key("Return");
            },
            90000, [] { launch_game_score_dialog(true); });
        EXPECT_TRUE(closedByClick) << "the answer's Ok took no click";
        if (c.serviceUp) {
            EXPECT_EQ("Thank you!", told);
            ASSERT_EQ(1u, service->logLines("/rest/score").size());
        } else {
            EXPECT_EQ("Error!", told);
            EXPECT_EQ(failed, text);
        }
    }
}

// F1 on the play screen saves the map view's screenshot and offers it: F1 again over the report
// takes none; Submit uploads it behind the bar and the report ends; a refused upload is told.
TEST_F(ScoreSubmit, TheScreenshotsReportUploadsItBehindTheBar) {
    struct Case {
        const char* name;
        std::vector<std::string> switches;
        bool taken;
    };
    const Case cases[] = {
        {"taken", {"--delay", "/rest/game/{game}/uploadScreenUrl=1000"}, true},
        {"refused", {"--status", "/rest/game/{game}/uploadScreenUrl=500"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto service = startService(c.switches);
        const std::string path = "/rest/game/" + game::current_game_logic().identity.gameId + "/uploadScreenUrl";
        std::filesystem::remove(screenshot_file);
        display_.clear();
        qvtest::BuiltDialogs dialogs;
        bool pictureShown = false;
        std::size_t reportsAfterF1 = 0;
        bool barSeen = false;
        bool loggedWhileShown = true;
        withHands([&] {
            AfterActionReportDialog* report = nullptr;
            // F1 again should a loaded machine lose it.
            for (int attempt = 0; attempt < 3 && !report; ++attempt) {
                key("F1");
                report = dialogs.wait<AfterActionReportDialog>(0, 5);
            }
            ASSERT_TRUE(report);
            EXPECT_TRUE(std::filesystem::is_regular_file(screenshot_file));
            zul::Point submit(-1, -1);
            reads_.atTop<AfterActionReportDialog>([&](AfterActionReportDialog& shown) {
                pictureShown = shown.findComponent("picture") != nullptr && shown.getOkButton()->isEnabled();
                submit = zul::Point(shown.getOkButton()->x + 35, shown.getOkButton()->y + 15);
            });
            key("F1");
            settle(10);
            reportsAfterF1 = dialogs.count();
            shot(std::string("action_report_") + c.name);
            const std::size_t before = dialogs.count();
            click(submit);
            if (c.taken) {
                auto* bar = dialogs.wait<ProgressBarDialog>(before, 5);
                barSeen = bar != nullptr;
                loggedWhileShown = !service->logLines(path).empty();
            }
            ASSERT_TRUE(qvtest::BuiltDialogs::gone(report, 10));
        });
        EXPECT_TRUE(pictureShown) << "the screenshot offered";
        EXPECT_EQ(1u, reportsAfterF1) << "F1 over the report takes no new screenshot";
        ASSERT_EQ(1u, service->logLines(path).size());
        EXPECT_EQ(std::string::npos, service->logLines(path)[0].find("hide=")) << "F1 without Shift";
        if (c.taken) {
            EXPECT_TRUE(barSeen);
            EXPECT_FALSE(loggedWhileShown) << "the bar stood before the service answered";
            EXPECT_NE(std::string::npos, service->log().find("stored=screens/")) << "the picture taken";
            EXPECT_TRUE(display_.texts().empty()) << ::testing::PrintToString(display_.texts());
        } else {
            EXPECT_EQ((std::vector<std::string>{"Failed to save Action Report"}), display_.texts());
        }
    }
}

}  // namespace score_dialogs_test
