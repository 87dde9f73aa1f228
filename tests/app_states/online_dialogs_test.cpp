// The web service's dialogs in the program's window against our stand-in service: the main
// menu's Network by clicks and keys (a refused password, Escape in the password field, a
// remembered token, the games list's rows and buttons, Continue leading to the network game's
// loading), and the version check's dialog behind the play screen's "Check for updates".
#include <gtest/gtest.h>

#include <allegro.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "alw/button.h"
#include "alw/list_box.h"
#include "alw/pointer_input.h"
#include "alw/text_input.h"
#include "app/application.h"
#include "app/common/game_logic.h"
#include "app/common/network_game.h"
#include "app/common/quorvane_config.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/common/version.h"
#include "app/game_fonts.h"
#include "app/load_states.h"
#include "app/scene.h"
#include "built_dialogs.h"
#include "online_screens.h"
#include "player_thread.h"
#include "play/online_dialogs.h"
#include "play/progress_bar.h"
#include "running_application.h"
#include "support/fake_services.h"
#include "support/stand_in_service.h"
#include "support/temp_dir.h"
#include "zul/split.h"

namespace {

using qvtest::BuiltDialogs;

// Our own version with another build number, or another minor number too.
std::string version_with(int minorStep, int buildStep) {
    std::vector<std::string> parts;
    zul::split(game_version(), '.', parts);
    parts[2] = std::to_string(std::stoi(parts[2]) + minorStep);
    parts[3] = std::to_string(std::stoi(parts[3]) + buildStep);
    return parts[0] + "." + parts[1] + "." + parts[2] + "." + parts[3];
}

// The running program with the profile "ria" of the stand-in service; pop-up texts recorded.
class OnlineMenu : public qvtest::RunningApplication {
protected:
    void prepare() override {
        service_ = std::make_unique<qvtest::StandInService>(switches());
        service_->addUser("ria", "wonder land");
        service_->start();
        folder_.write("config/config.ini",
                      "QVBS_HOST = " + service_->host() + "\nQVBS_CA_FILE = " + service_->certificate() + "\n");
        qvtest::write_online_profile(folder_, "ria", keepToken_, keepToken_ ? "kept-token" : "");
    }
    void SetUp() override {
        qvtest::RunningApplication::SetUp();
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        dialogs_ = std::make_unique<BuiltDialogs>();
        popups_ = std::make_unique<qvx::ScopedDisplayService>(display_);
    }
    void TearDown() override {
        qvtest::RunningApplication::TearDown();
        popups_.reset();
        dialogs_.reset();
        game::StateLoadGame::setLoader(nullptr);
    }
    // The login held back a second: the bar stands over the dialog meanwhile.
    virtual std::vector<std::string> switches() { return {"--delay", "/rest/bs/login=1000"}; }

    // Network in the main menu, then the next dialog built of the type.
    template <class T>
    T* network() {
        const std::size_t before = dialogs_->count();
        EXPECT_TRUE(clickUntil(qvtest::kNetworkX, qvtest::kNetworkY, [&] { return dialogs_->count() > before; }, false));
        return dialogs_->wait<T>(before);
    }
    std::string token() {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        return app_->getGameLogic().identity.token;
    }

    std::unique_ptr<qvtest::StandInService> service_;
    bool keepToken_ = false;
    std::unique_ptr<BuiltDialogs> dialogs_;
    qvtest::FakeDisplay display_;
    std::unique_ptr<qvx::ScopedDisplayService> popups_;
};

// Remember/Forget flips its caption by clicks. A wrong password: the service refuses it, its
// reason pops up, the menu stays and nothing is kept. Then Escape in the password field
// cancels the login without a request.
TEST_F(OnlineMenu, AWrongPasswordIsRefusedAndEscapeInTheFieldCancels) {
    ASSERT_TRUE(waitFor([this] { return stateName() == "Game Menu"; }));
    auto* login = network<LoginToBsDialog>();
    ASSERT_TRUE(login);
    // Remember, then Forget, clicked where the pointer stays: the caption follows, and nothing
    // is saved to the profile before a login succeeds.
    for (const char* caption : {"Forget", "Remember"}) {
        ASSERT_TRUE(clickUntil(qvtest::kRememberX, qvtest::kRememberY, [&] {
            return BuiltDialogs::holds<LoginToBsDialog>(
                login, [&](LoginToBsDialog& d) { return d.getRememberButton()->getCaption() == caption; }, 1);
        }, false)) << caption;
    }
    EXPECT_NE(std::string::npos, folder_.read("profile/ria.qvp").find("<KeepToken>0</KeepToken>"));
    const std::size_t typed = dialogs_->count();
    ASSERT_TRUE(qvtest::type_into_window(window_, "wonder lamp", "Return"));
    auto* bar = dialogs_->wait<ProgressBarDialog>(typed);
    ASSERT_TRUE(bar) << "the bar while the service holds the login back";
    EXPECT_TRUE(BuiltDialogs::alive(login));
    EXPECT_TRUE(service_->logLines("/rest/bs/login").empty()) << "the bar stood before the answer";
    ASSERT_TRUE(BuiltDialogs::gone(login));
    EXPECT_TRUE(BuiltDialogs::gone(bar, 5)) << "the bar goes with the answer";
    ASSERT_TRUE(waitFor([this] { return !display_.popups().empty(); }));
    EXPECT_EQ((std::vector<std::string>{"Failed to login to Vediru Zevovu! Invalid username or password."}),
              display_.popups());
    EXPECT_EQ(1u, service_->logLines("/rest/bs/login").size());

    login = network<LoginToBsDialog>();
    ASSERT_TRUE(login);
    ASSERT_TRUE(qvtest::type_into_window(window_, "abc", ""));
    ASSERT_TRUE(BuiltDialogs::holds<LoginToBsDialog>(login, [](LoginToBsDialog& d) { return d.getPassword() == "abc"; }));
    ASSERT_TRUE(qvtest::type_into_window(window_, "", "Escape"));
    ASSERT_TRUE(BuiltDialogs::gone(login, 5)) << "Escape in the password field cancels";
    qvtest::sleep_ms(300);
    EXPECT_EQ(1u, service_->logLines("/rest/bs/login").size());
    EXPECT_EQ(1u, display_.popups().size());
    EXPECT_TRUE(token().empty());
    EXPECT_EQ("Game Menu", stateName());
    EXPECT_TRUE(service_->logLines("/rest/bs/games").empty()) << "no games list without a login";
}

// The password box takes the keys as the board opens, and gets them back after a click on
// Remember: the letters typed after it follow those typed before, and Enter logs in with the
// whole password, which the profile keeps.
TEST_F(OnlineMenu, ALetterTypedAtOnceAndAfterRememberIsInThePassword) {
    ASSERT_TRUE(waitFor([this] { return stateName() == "Game Menu"; }));
    const std::size_t before = dialogs_->count();
    auto* login = network<LoginToBsDialog>();
    ASSERT_TRUE(login);
    const auto password = [&](const std::string& typed) {
        return BuiltDialogs::holds<LoginToBsDialog>(login, [&](LoginToBsDialog& d) { return d.getPassword() == typed; }, 5);
    };
    ASSERT_TRUE(qvtest::type_into_window(window_, "wonder", ""));
    EXPECT_TRUE(password("wonder")) << "typed at once";
    ASSERT_TRUE(clickUntil(qvtest::kRememberX, qvtest::kRememberY, [&] {
        return BuiltDialogs::holds<LoginToBsDialog>(
            login, [&](LoginToBsDialog& d) { return d.getRememberButton()->getCaption() == "Forget"; }, 1);
    }, false));
    ASSERT_TRUE(qvtest::type_into_window(window_, " land", ""));
    EXPECT_TRUE(password("wonder land")) << "typed after a click on Remember";
    ASSERT_TRUE(qvtest::type_into_window(window_, "", "Return"));
    ASSERT_TRUE(BuiltDialogs::gone(login));
    // Logged in: the games list follows (it holds the scene while it runs), left by Cancel.
    auto* list = dialogs_->wait<NetworkGamesListDialog>(before);
    ASSERT_TRUE(list) << "logged in";
    ASSERT_TRUE(clickUntil(qvtest::kSubmitX + 80, qvtest::kSubmitY, [list] { return !BuiltDialogs::alive(list); }, false));
    EXPECT_FALSE(token().empty());
    EXPECT_TRUE(display_.popups().empty());
    EXPECT_NE(std::string::npos, folder_.read("profile/ria.qvp").find("<KeepToken>1</KeepToken>"));
}

// A profile that keeps its token: no login is asked. The games list shows a new game, a running
// one of our version and one of another; selecting a row shows the button that fits it
// (Continue disabled for the other version); Continue on ours loads that network game.
class OnlineMenuListed : public OnlineMenu {
protected:
    void prepare() override {
        keepToken_ = true;
        OnlineMenu::prepare();
    }
    std::vector<std::string> switches() override {
        const std::string games = files_.write(
            "games.json", R"([{"id":"1","name":"Anew","version":")" + version_with(1, 0) +
                              R"(","turn":0},{"id":"2","name":"Ours","version":")" + version_with(0, -3) +
                              R"(","turn":4},{"id":"3","name":"Other","version":")" + version_with(1, 5) +
                              R"(","turn":2}])");
        return {"--body", "/rest/bs/games=" + games, "--delay", "/rest/bs/games=1000"};
    }
    // Clicks the list's row until it is selected.
    bool clickRow(NetworkGamesListDialog* list, int row) {
        const int height = get_font_sylfaen15()->getHeight();
        return clickUntil(qvtest::kListX, qvtest::kListTop + row * height + height / 2,
                          [&] {
                              return BuiltDialogs::holds<NetworkGamesListDialog>(
                                  list, [row](NetworkGamesListDialog& d) { return d.getList()->getSelectedIndex() == row; },
                                  1);
                          },
                          false);
    }
    qvtest::TempDir files_;
};

TEST_F(OnlineMenuListed, ARememberedTokenListsTheGamesWithTheButtonThatFitsEach) {
    std::mutex loaded;
    std::string loadedId;
    bool loadedNetwork = false;
    game::StateLoadGame::setLoader([&] {
        std::lock_guard<std::mutex> guard(loaded);
        loadedId = app_->getGameLogic().getGameId();
        loadedNetwork = app_->getGameLogic().gameType.network;
        return true;  // nothing loaded: back to the menu
    });
    ASSERT_TRUE(waitFor([this] { return stateName() == "Game Menu"; }));
    const std::size_t before = dialogs_->count();
    auto* list = network<NetworkGamesListDialog>();
    ASSERT_TRUE(list);
    auto* bar = dialogs_->wait<ProgressBarDialog>(before, 5);
    EXPECT_TRUE(bar) << "the bar while the service holds the list back";
    ASSERT_TRUE(BuiltDialogs::holds<NetworkGamesListDialog>(list, [](NetworkGamesListDialog& d) {
        return d.getList()->items().size() == 3;
    }));
    EXPECT_TRUE(BuiltDialogs::gone(bar, 5)) << "the bar goes with the list";
    EXPECT_TRUE(service_->logLines("/rest/bs/login").empty()) << "the kept token";
    struct Step {
        int row;
        std::string text;
        bool beginShown;
        bool continueEnabled;
    };
    const Step steps[] = {
        {2, "Other -- " + version_with(1, 5), false, false},
        {0, "Anew  [ New ]", true, false},
        {1, "Ours", false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        ASSERT_TRUE(clickRow(list, step.row));
        EXPECT_TRUE(BuiltDialogs::holds<NetworkGamesListDialog>(list, [&](NetworkGamesListDialog& d) {
            return d.getList()->items()[static_cast<std::size_t>(step.row)] == step.text &&
                   d.getBeginButton()->isHidden() != step.beginShown &&
                   d.getContinueButton()->isHidden() == step.beginShown &&
                   (step.beginShown || d.getContinueButton()->isEnabled() == step.continueEnabled);
        }));
    }
    ASSERT_TRUE(clickUntil(qvtest::kSubmitX, qvtest::kSubmitY, [list] { return !BuiltDialogs::alive(list); }, false));
    // The chosen row is kept for the loading, which downloads that game (the stand-in loading
    // here loads nothing and the menu comes back).
    ASSERT_TRUE(waitFor([] {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        NetworkGameInfo pending;
        NetworkGameParams params;
        get_pending_network_game(pending, params);
        return pending.id == "2";
    }));
    EXPECT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> guard(loaded);
        return !loadedId.empty();
    })) << "the loading of the chosen game";
    EXPECT_TRUE(waitFor([this] { return stateName() == "Game Menu"; }));
    {
        std::lock_guard<std::mutex> guard(loaded);
        EXPECT_EQ("2", loadedId);
        EXPECT_TRUE(loadedNetwork);
    }
    EXPECT_EQ("kept-token", token());
    EXPECT_TRUE(service_->logLines("/rest/bs/startGame").empty()) << "Continue asks no parameters";
}

// The version check, by the play screen's door ("Check for updates") and with auto-close as
// the first main menu runs it; the frames run on the test's thread while a player reads the
// dialog and clicks its button. An answer stays until Ok; the latest version closes the
// auto-closing dialog by itself, an error does not; Cancel stops a waiting check at once and
// shows its failure until Ok.
class UpdatesCheck : public qvtest::Application {
protected:
    void SetUp() override {
        qvtest::Application::SetUp();
        set_window_title(qvtest::window_title().c_str());
        window_ = qvtest::window_id();
        ASSERT_FALSE(window_.empty());
    }
    std::string window_;
};

TEST_F(UpdatesCheck, TheAnswerStaysUntilOkAndTheLatestClosesAnAutoClosingCheck) {
    struct Case {
        const char* name;
        std::vector<std::string> switches;
        bool autoClose;
        std::string status;  // how the status line begins; empty: not looked at
        bool warning;        // the save games' warning
        std::string cancelled = "";  // the status once the button was pressed while it showed `status`
    };
    const std::string newer = "There is a newer version available at https://localhost:";
    const std::vector<Case> cases = {
        {"a newer build", {"--latest", version_with(0, 7)}, false, newer, false},
        {"a newer build of another minor version", {"--latest", version_with(1, 7)}, false, newer, true},
        {"an older build", {"--latest", version_with(0, -7)}, false,
         "Your version is newer than the latest offial build!", false},
        {"the latest, auto-closing", {}, true, "", false},
        {"a service error, auto-closing", {"--status", "/rest/version=500"}, true, "Error: 'Failed to get version'",
         false},
        {"Cancel while the check waits", {"--delay", "/rest/version=30000"}, false, "Checking for updates...",
         false, "Error: 'Failed to get version'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::StandInService service(c.switches);
        service.start();
        const std::shared_ptr<QuorvaneConfig> ours = configuration;
        qvtest::TempDir config;
        configuration = std::make_shared<QuorvaneConfig>(config.write(
            "config.ini", "QVBS_HOST = " + service.host() + "\nQVBS_CA_FILE = " + service.certificate() + "\n"));
        BuiltDialogs dialogs;
        std::string seen;
        std::string afterCancel;
        // When the dialog's frames had begun (a slow start on a loaded machine is not the check's
        // time).
        std::chrono::steady_clock::time_point shown;
        std::chrono::steady_clock::time_point cancelSeen;
        std::thread player([&] {
            // (An auto-closing dialog may end and go at any moment: it is not touched.)
            if (c.status.empty())
                return;
            auto* dialog = dialogs.wait<CheckUpdatesDialog>();
            if (!dialog)
                return;
            if (qvtest::running(*dialog))
                shown = std::chrono::steady_clock::now();
            BuiltDialogs::holds<CheckUpdatesDialog>(dialog, [&](CheckUpdatesDialog& d) {
                seen = d.getStatusText();
                return seen.rfind(c.status, 0) == 0;
            });
            const auto press = [&] {
                qvtest::xdo("mousemove --window " + window_ + " " + std::to_string(qvtest::kCheckButtonX) + " " +
                            std::to_string(qvtest::kCheckButtonY) + " sleep 0.2 mousedown 1 sleep 0.2 mouseup 1");
            };
            // Cancel pressed (again should the dialog not have heard it) until the status changes.
            for (int attempt = 0; attempt < 3 && !c.cancelled.empty() && afterCancel.empty(); ++attempt) {
                press();
                BuiltDialogs::holds<CheckUpdatesDialog>(
                    dialog,
                    [&](CheckUpdatesDialog& d) {
                        if (d.getStatusText() != seen) {
                            afterCancel = d.getStatusText();
                            cancelSeen = std::chrono::steady_clock::now();
                        }
                        return !afterCancel.empty();
                    },
                    4);
            }
            for (int attempt = 0; attempt < 10 && BuiltDialogs::alive(dialog); ++attempt) {
                press();
                BuiltDialogs::gone(dialog, 1);
            }
        });
        const auto begin = std::chrono::steady_clock::now();
        if (c.autoClose)
            launch_check_updates_dialog(true);
        else
            qvx::play_screen().checkForUpdatesDialog();
        const auto ended = std::chrono::steady_clock::now();
        player.join();
        const auto took = ended - (shown.time_since_epoch().count() != 0 ? shown : begin);
        configuration = ours;
        if (!c.status.empty()) {
            EXPECT_EQ(0u, seen.rfind(c.status, 0)) << seen;
        }
        EXPECT_EQ(c.warning, seen.find("\n(version is not save game compatible!)") != std::string::npos) << seen;
        // An auto-closing check that did not close would keep the test waiting: the bound says it
        // closes promptly, counted from the launch (its slow start on a loaded machine included).
        EXPECT_LT(took, std::chrono::seconds(c.status.empty() ? 15 : 20));
        EXPECT_EQ(c.cancelled, afterCancel);
        if (!c.cancelled.empty()) {
            // The answer comes 30 s after the question: Cancel's status comes well before it (the
            // Ok after it is the player's time, not the check's; a dialog slow to start and a lost
            // press on a loaded machine take a few seconds).
            EXPECT_LT(cancelSeen - begin, std::chrono::seconds(20)) << "Cancel does not wait for the answer";
        } else {
            EXPECT_EQ(1u, service.logLines("/rest/version").size());
        }
    }
}

}  // namespace
