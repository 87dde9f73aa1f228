// The online dialogs' models without a screen: login, network games list and version check,
// with a recording dialog and profile, against our stand-in service.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "bserver/games_list_model.h"
#include "bserver/login_model.h"
#include "bserver/requests.h"
#include "bserver/version_check_model.h"
#include "support/fake_online.h"
#include "support/fake_services.h"
#include "support/stand_in_service.h"
#include "support/temp_dir.h"
#include "zul/log_capture.h"
#include "zul/thread.h"

namespace {

using qvtest::ClientConfig;
using qvtest::FakeOnlineAccount;
using qvtest::FakeRequestView;
using qvtest::StandInService;

// The name and password hold '&', '=' and spaces, which carry meaning in a request, so a login
// succeeds only if these values are encoded before they are sent.
const std::string kModelName = "a&b=c d";
const std::string kModelPassword = "pass word";

// Each test captures the log at info level and sends popups to display_. display_ is declared
// before popups_ so it exists when popups_ is built from it and outlives it.
class OnlineModels : public ::testing::Test {
protected:
    OnlineModels() : popups_(display_) {}
    qvtest::LogCapture log_{zul::eLogInfo};
    qvtest::FakeDisplay display_;
    qvx::ScopedDisplayService popups_;
};

// --- Login -----------------------------------------------------------------------------------

// A running service that knows the player, the client configured for it, and the player's
// profile.
struct Player {
    // The client configuration is built from the service only after start(). The account's name is
    // set so that the dialog shows it prefilled.
    Player() {
        service.addUser(kModelName, kModelPassword);
        service.start();
        config = std::make_unique<ClientConfig>(service);
        account.name = kModelName;
    }
    // Declared before config, so config is destroyed before the service it points at.
    StandInService service;
    std::unique_ptr<ClientConfig> config;
    FakeOnlineAccount account;
    FakeRequestView view;
};

// Remember is toggled before login. The account records keep at once but is saved only after a
// successful login, and then once, with both the token and keep.
TEST_F(OnlineModels, LoginWithRememberOnStoresTheTokenAndSavesOnce) {
    Player player;
    FakeOnlineAccount& account = player.account;
    FakeRequestView& view = player.view;
    bserver::LoginDialogModel dialog(account, view);
    EXPECT_EQ(kModelName, dialog.getUserName());
    EXPECT_EQ("Remember", dialog.rememberCaption());
    // The toggle changes the account's keep flag and the caption and tooltip together, but saves
    // nothing yet.
    dialog.onToggleRemember();
    EXPECT_TRUE(account.keep);
    EXPECT_EQ("Forget", dialog.rememberCaption());
    EXPECT_EQ("Forget player token.\nEach time you login to server your password will be required.",
              dialog.rememberTooltip());
    EXPECT_EQ(0, account.saves);

    dialog.onStart();  // no token yet: the dialog waits
    EXPECT_EQ(0, view.closes());
    dialog.setPassword(kModelPassword);
    dialog.onSubmit();
    // Submit is disabled as soon as the request is sent, before any answer, so the request cannot
    // go twice.
    EXPECT_FALSE(dialog.isSubmitEnabled());
    // The request ends on another thread; waitClosed blocks until that thread has closed the
    // dialog.
    ASSERT_TRUE(view.waitClosed());
    EXPECT_TRUE(view.answer());
    // One progress bar and one notification per request.
    EXPECT_EQ(1, view.progressBars());
    EXPECT_EQ(1, view.notified());
    // The service issues a 32-character token, which must reach the account unchanged.
    EXPECT_EQ(32u, dialog.getToken().size());
    EXPECT_EQ(dialog.getToken(), account.token);
    EXPECT_EQ(1, account.saves);
    EXPECT_TRUE(account.savedKeep);
    EXPECT_EQ(dialog.getToken(), account.savedToken);
    // After a success the request state returns to none, not to a finished state.
    EXPECT_EQ(bserver::RequestDialogMixin::eRequestNone, dialog.requestState);
    EXPECT_TRUE(display_.popups().empty());
}

// With remember off the new token lives only in the dialog. The account's old token stays, and the
// account is never saved.
TEST_F(OnlineModels, LoginWithRememberOffLeavesTheStoredTokenAlone) {
    Player player;
    FakeOnlineAccount& account = player.account;
    FakeRequestView& view = player.view;
    player.account.token = "an old token";
    bserver::LoginDialogModel dialog(account, view);
    dialog.onToggleRemember();
    dialog.onToggleRemember();  // twice: as before
    EXPECT_FALSE(account.keep);
    EXPECT_EQ("Remember", dialog.rememberCaption());
    EXPECT_EQ("Remember player token.\nYou will need to enter password only once.",
              dialog.rememberTooltip());
    dialog.setPassword(kModelPassword);
    dialog.onSubmit();
    ASSERT_TRUE(view.waitClosed());
    EXPECT_TRUE(view.answer());
    EXPECT_FALSE(dialog.getToken().empty());
    EXPECT_EQ("an old token", account.token);
    EXPECT_EQ(0, account.saves);
}

// A kept, non-empty token ends the dialog at start with a positive answer. The empty service log
// proves no request was made.
TEST_F(OnlineModels, ARememberedTokenClosesAtStartWithoutARequest) {
    StandInService service;
    service.start();
    ClientConfig config(service);
    FakeOnlineAccount account;
    account.keep = true;
    account.token = "remembered";
    FakeRequestView view;
    bserver::LoginDialogModel dialog(account, view);
    dialog.onStart();
    EXPECT_EQ(1, view.closes());
    EXPECT_TRUE(view.answer());
    EXPECT_EQ("remembered", dialog.getToken());
    EXPECT_EQ(0, view.progressBars());
    EXPECT_EQ("", service.log());

    // Keep alone is not enough: an empty token makes the dialog wait for a password.
    FakeOnlineAccount emptyToken;
    emptyToken.keep = true;
    FakeRequestView waits;
    bserver::LoginDialogModel second(emptyToken, waits);
    second.onStart();
    EXPECT_EQ(0, waits.closes());
}

// A wrong password gets 401, which the login builder turns into its own text. That text is both
// stored in errorText and shown as a popup, and no token is kept or saved.
TEST_F(OnlineModels, ARefusedLoginEndsTheDialogWithItsText) {
    Player player;
    FakeOnlineAccount& account = player.account;
    FakeRequestView& view = player.view;
    player.account.keep = true;
    bserver::LoginDialogModel dialog(account, view);
    // The forgot-password address is built from the configured service's host.
    EXPECT_EQ("https://" + player.service.host() + "/forgot", dialog.forgotPasswordAddress());
    dialog.setPassword("wrong");
    dialog.onSubmit();
    ASSERT_TRUE(view.waitClosed());
    EXPECT_FALSE(view.answer());
    const std::string text = "Failed to login to Vediru Zevovu! Invalid username or password.";
    EXPECT_EQ(bserver::RequestDialogMixin::eRequestFailed, dialog.requestState);
    EXPECT_EQ(text, dialog.errorText);
    EXPECT_EQ(std::vector<std::string>{text}, display_.popups());
    EXPECT_EQ("", dialog.getToken());
    EXPECT_EQ(0, account.saves);
}

// --- Network games list ----------------------------------------------------------------------

// A service whose games list is the fixture's text.
struct ListedGames {
    // files is declared before service, so the file exists when the initializer writes it and
    // passes its path to the service's --body switch.
    explicit ListedGames(const std::string& json)
        : service({"--body", "/rest/bs/games=" + files.write("games.json", json)}) {
        service.start();
    }
    qvtest::TempDir files;
    StandInService service;
};

// A new game (turn 0) is marked "[ New ]". A running game shows its version only when that version
// differs in a way that matters to the client, as rows B and C show.
TEST_F(OnlineModels, GamesListRowsAndButtons) {
    ListedGames listed(R"([{"id":"1","name":"A","version":"0.8.41.100","turn":0},)"
                       R"({"id":"2","name":"B","version":"0.8.40.900","turn":4},)"
                       R"({"id":"3","name":"C","version":"0.8.41.100","turn":2}])");
    ClientConfig config(listed.service);
    FakeOnlineAccount account;
    FakeRequestView view;
    bserver::NetworkGamesListModel dialog("tok", account, view);
    EXPECT_TRUE(dialog.beginButton().visible);
    EXPECT_FALSE(dialog.beginButton().enabled);
    EXPECT_FALSE(dialog.continueButton().visible);
    dialog.onStart();
    // Waits up to 20 s for request 0, the list fetch, to be answered, while the dialog stays open.
    ASSERT_TRUE(view.waitRequest(0, std::chrono::seconds(20)));
    EXPECT_EQ(0, view.closes());
    EXPECT_EQ((std::vector<std::string>{"A  [ New ]", "B", "C -- 0.8.41.100"}), dialog.getRows());
    // Filling the list selects the first row.
    EXPECT_EQ(0, dialog.getSelectedIndex());
    struct Step {
        int select;
        bool beginVisible, beginEnabled, continueVisible, continueEnabled;
    };
    const Step steps[] = {
        {-1, true, true, false, true},  // as the list filling left them
        {1, false, true, true, true},   // a running game of our minor version
        {2, false, true, true, false},  // a running game of another
        {0, true, true, false, false},  // a new game: "Begin" keeps its state
        {-1, true, true, false, false}, // no selection changes nothing
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.select);
        // Only the first step skips onSelect, so its line checks the state the list left. The last
        // step does pass -1.
        if (step.select != -1 || &step != &steps[0])
            dialog.onSelect(step.select);
        EXPECT_EQ(step.beginVisible, dialog.beginButton().visible);
        EXPECT_EQ(step.beginEnabled, dialog.beginButton().enabled);
        EXPECT_EQ(step.continueVisible, dialog.continueButton().visible);
        EXPECT_EQ(step.continueEnabled, dialog.continueButton().enabled);
    }
    // No valid selection: the row holds only the token.
    EXPECT_EQ("", dialog.getSelectedGameId());
    // Even without a selection the returned row carries the dialog's token.
    EXPECT_EQ("tok", dialog.getSelectedGame().token);
    dialog.onSelect(1);
    EXPECT_EQ("2", dialog.getSelectedGame().id);
    EXPECT_EQ("tok", dialog.getSelectedGame().token);

    // Continue: the dialog ends at once, no parameters asked.
    dialog.onBeginOrContinue();
    EXPECT_EQ(1, view.closes());
    EXPECT_TRUE(view.answer());
    // No startGame request is logged, which shows that Continue sends nothing.
    EXPECT_TRUE(listed.service.logLines("/rest/bs/startGame").empty());
}

// With no rows, Begin stays visible but disabled and Continue hidden, leaving only Cancel.
TEST_F(OnlineModels, AnEmptyGamesListLeavesOnlyCancel) {
    ListedGames listed("[]");
    ClientConfig config(listed.service);
    FakeOnlineAccount account;
    FakeRequestView view;
    bserver::NetworkGamesListModel dialog("tok", account, view);
    dialog.onStart();
    ASSERT_TRUE(view.waitRequest(0, std::chrono::seconds(20)));
    EXPECT_TRUE(dialog.getRows().empty());
    EXPECT_TRUE(dialog.beginButton().visible);
    EXPECT_FALSE(dialog.beginButton().enabled);
    EXPECT_FALSE(dialog.continueButton().visible);
    EXPECT_FALSE(dialog.continueButton().enabled);
    EXPECT_EQ(0, view.closes());
}

// A real login against the service gives a token that the service also accepts for the games list
// and for starting the game.
TEST_F(OnlineModels, BeginFetchesTheParametersAndEndsTheDialog) {
    StandInService service;
    service.addUser(kModelName, kModelPassword);
    const std::string gameId =
        service.addGame("Duel", {"--map", "G-7", "--player", "1=" + kModelName, "--player", "2=bob",
                                 "--team", "1=1,2"});
    service.start();
    ClientConfig config(service);
    std::string token;
    ASSERT_TRUE(bserver::login_request(kModelName, kModelPassword, token).isSuccess());
    FakeOnlineAccount account;
    FakeRequestView view;
    bserver::NetworkGamesListModel dialog(token, account, view);
    dialog.onStart();
    ASSERT_TRUE(view.waitRequest(0, std::chrono::seconds(20)));
    ASSERT_EQ((std::vector<std::string>{"Duel  [ New ]"}), dialog.getRows());
    dialog.onBeginOrContinue();
    // Begin is disabled at once, before the parameters arrive.
    EXPECT_FALSE(dialog.beginButton().enabled);
    ASSERT_TRUE(view.waitClosed());
    EXPECT_TRUE(view.answer());
    // Two progress bars: one for the list and one for the parameters.
    EXPECT_EQ(2, view.progressBars());
    EXPECT_EQ(gameId, dialog.getSelectedGameId());
    const NetworkGameParams params = dialog.getGameParams();
    EXPECT_EQ("G-7", params.uuid);
    // Team 1 comes from the "--team 1=1,2" switch given when the game was added.
    EXPECT_EQ((std::list<std::int32_t>{1, 2}), params.teams.at(1));
}

// The parameters answer lacks teams, so the reader refuses it. The dialog ends negatively with
// empty parameters and shows the request builder's text. The game has no turn, so it reads as new
// and Begin is enabled.
TEST_F(OnlineModels, UnreadableParametersEndTheDialogWithoutAGame) {
    qvtest::TempDir files;
    StandInService service(
        {"--body", "/rest/bs/games=" + files.write("games.json", R"([{"id":"9","name":"N"}])"),
         "--body", "/rest/bs/startGame=" + files.write("params.json", R"({"uuid":"G","players":{}})")});
    service.start();
    ClientConfig config(service);
    FakeOnlineAccount account;
    FakeRequestView view;
    bserver::NetworkGamesListModel dialog("tok", account, view);
    dialog.onStart();
    ASSERT_TRUE(view.waitRequest(0, std::chrono::seconds(20)));
    dialog.onBeginOrContinue();
    ASSERT_TRUE(view.waitClosed());
    EXPECT_FALSE(view.answer());
    EXPECT_TRUE(dialog.getGameParams().uuid.empty());
    EXPECT_EQ(std::vector<std::string>{"Request failed! Reason: Weird server reply"}, display_.popups());
}

// The service does not know "stale", so the list request fails. Only a kept token is wiped, along
// with the logic token, game id and player, and that case saves once. In both cases keep ends
// false and the saved token is empty.
TEST_F(OnlineModels, ARejectedTokenIsForgottenOnlyWhenKept) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        // A display per pass, shadowing the fixture's, so each pass counts only its own popups.
        qvtest::FakeDisplay display;
        qvx::ScopedDisplayService popups(display);
        StandInService service;
        service.start();
        ClientConfig config(service);
        FakeOnlineAccount account;
        account.keep = keep;
        account.token = "stale";
        account.logicToken = "stale";
        account.logicGameId = "g1";
        account.logicPlayer = kModelName;
        FakeRequestView view;
        bserver::NetworkGamesListModel dialog("stale", account, view);
        dialog.onStart();
        ASSERT_TRUE(view.waitClosed());
        EXPECT_FALSE(view.answer());
        EXPECT_EQ(bserver::RequestDialogMixin::eRequestFailed, dialog.requestState);
        EXPECT_EQ(std::vector<std::string>{"Failed to get network games list"}, display.popups());
        EXPECT_EQ(keep ? "" : "stale", account.token);
        EXPECT_EQ(keep ? "" : "stale", account.logicToken);
        EXPECT_EQ(keep ? "" : "g1", account.logicGameId);
        EXPECT_EQ(keep ? "" : kModelName, account.logicPlayer);
        EXPECT_FALSE(account.keep);
        EXPECT_EQ(keep ? 1 : 0, account.saves);
        EXPECT_EQ("", account.savedToken);
    }
}

// --- Version check ---------------------------------------------------------------------------

struct VersionCase {
    const char* answer;
    std::string status;
    bool closes;  // with auto-close
};

// Each answer is run with and without auto-close. The button reads Cancel until a version is set
// and Ok afterwards, even when the answer could not be read and the status is unchanged.
TEST_F(OnlineModels, VersionAnswersGiveTheirTextsAndAutoClose) {
    const std::string newer = "There is a newer version available at https://localhost:8443";
    const std::vector<VersionCase> cases = {
        {"0.8.40.953", "You have the latest version!", true},
        {"0.8.40.960", newer, false},
        {"0.8.41.960", newer + "\n(version is not save game compatible!)", false},
        {"0.8.40.900", "Your version is newer than the latest offial build!", true},
        {"0.8.x.953", "Checking for updates...", true},
        {"0.8.40.9x3", "Checking for updates...", true},
        {"0.8.40", "Checking for updates...", true},
        {"", "Checking for updates...", true},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.answer);
        for (bool autoClose : {true, false}) {
            FakeRequestView view;
            bserver::VersionCheckState check(autoClose, &view);
            EXPECT_EQ("Cancel", check.buttonCaption());
            check.setVersion(c.answer);
            EXPECT_EQ(c.status, check.statusText());
            EXPECT_EQ("Ok", check.buttonCaption());
            // Only auto-close dialogs whose answer needs no action close themselves; a newer
            // version stays open so its text can be read.
            EXPECT_EQ(autoClose && c.closes ? 1 : 0, view.closes());
            if (view.closes() != 0) {
                EXPECT_TRUE(view.answer());
            }
        }
    }
    FakeRequestView view;
    bserver::VersionCheckState failed(true, &view);
    // An error keeps the dialog open even with auto-close.
    failed.setError("Failed to get version");
    EXPECT_EQ("Error: 'Failed to get version'", failed.statusText());
    EXPECT_EQ(0, view.closes());
}

// Runs the dialog's updates until the answer has come (at most 10 s).
bool wait_answer(bserver::CheckUpdatesModel& dialog) {
    // runQueuedCommands applies, on this thread, what the check's thread has queued; 1000 rounds
    // of 10 ms make the 10 s limit.
    for (int i = 0; i < 1000 && !dialog.state()->isAnswered(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        dialog.runQueuedCommands();
    }
    return dialog.state()->isAnswered();
}

// The status is compared by prefix because the newer-version text ends with the service's port.
// Each dialog must send exactly one version request.
TEST_F(OnlineModels, VersionCheckAgainstTheService) {
    struct Case {
        const char* name;
        std::vector<std::string> switches;
        std::string status;
        int closes;
    };
    const std::vector<Case> cases = {
        {"newer", {"--latest", "0.8.40.960"}, "There is a newer version available at https://localhost:", 0},
        {"latest", {}, "You have the latest version!", 1},
        {"service error", {"--status", "/rest/version=500"}, "Error: 'Failed to get version'", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInService service(c.switches);
        service.start();
        ClientConfig config(service);
        bserver::cancel_version_request();  // raised while no check runs: no effect on the next
        FakeRequestView view;
        bserver::CheckUpdatesModel dialog(true, kModelName, view);
        ASSERT_TRUE(wait_answer(dialog));
        EXPECT_EQ(0u, dialog.statusText().rfind(c.status, 0)) << dialog.statusText();
        EXPECT_EQ(c.closes, view.closes());
        EXPECT_EQ("Ok", dialog.buttonCaption());
        EXPECT_EQ(1u, service.logLines("/rest/version").size());
    }
}

// Cancel stops a waiting check, whose failure the dialog then shows until Ok (also a Cancel
// pressed before the request has begun); pressed again before the failure came, it ends the
// dialog without an answer.
// The checks' threads, joined when it goes: a cancelled check still ends its request after its
// dialog has gone, and the test program's end must not find it inside the network library.
struct JoinedChecks {
    ~JoinedChecks() {
        for (const std::shared_ptr<zul::Thread>& check : threads)
            check->join();
    }
    // Holds a share of the check's thread object so that it can still be joined after its dialog
    // has gone.
    void add(const bserver::CheckUpdatesModel& dialog) { threads.push_back(dialog.state()->worker); }
    std::vector<std::shared_ptr<zul::Thread>> threads;
};

// The service delays its answer by 4 s, so an answer within 3 s can only come from the cancel. The
// first press shows the failure, the second press closes the dialog with a positive answer.
TEST_F(OnlineModels, CancelEndsAWaitingCheckWithItsError) {
    StandInService service({"--delay", "/rest/version=4000"});
    service.start();
    ClientConfig config(service);
    JoinedChecks checks;
    // 200 ms presses Cancel while the request waits; 0 ms presses it before the request may have
    // begun.
    for (const int pressedAfterMs : {200, 0}) {
        SCOPED_TRACE(pressedAfterMs);
        FakeRequestView view;
        bserver::CheckUpdatesModel dialog(true, kModelName, view);
        checks.add(dialog);
        std::this_thread::sleep_for(std::chrono::milliseconds(pressedAfterMs));
        const auto begin = std::chrono::steady_clock::now();
        dialog.onButton();
        EXPECT_EQ(0, view.closes()) << "the failure is shown first";
        ASSERT_TRUE(wait_answer(dialog));
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(3));
        EXPECT_EQ("Error: 'Failed to get version'", dialog.statusText());
        EXPECT_EQ("Ok", dialog.buttonCaption());
        EXPECT_EQ(0, view.closes()) << "auto-close keeps a failure open";
        dialog.onButton();
        EXPECT_EQ(1, view.closes());
        EXPECT_TRUE(view.answer());
    }
    FakeRequestView view;
    bserver::CheckUpdatesModel dialog(false, kModelName, view);
    checks.add(dialog);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Two quick presses: the second comes before the failure, so the dialog closes with no answer.
    dialog.onButton();
    dialog.onButton();
    EXPECT_EQ(1, view.closes());
    EXPECT_FALSE(view.answer()) << "ended before an answer";
}

// The dialog is destroyed while the delayed check still runs, and its view is destroyed right
// after. The state must still expire once the check's thread lets it go.
TEST_F(OnlineModels, ADialogEndedDuringTheCheckIsNeverTouched) {
    StandInService service({"--delay", "/rest/version=1500"});
    service.start();
    ClientConfig config(service);
    std::weak_ptr<bserver::VersionCheckState> state;
    JoinedChecks checks;
    auto view = std::make_unique<FakeRequestView>();
    {
        bserver::CheckUpdatesModel dialog(true, kModelName, *view);
        checks.add(dialog);
        state = dialog.state();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }  // the dialog ends at once, without waiting for the check
    // Freeing the view means the check must not reach it once the dialog has ended.
    view.reset();
    // The check lets go of its state once it has finished.
    for (int i = 0; i < 500 && !state.expired(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(state.expired());
}

}  // namespace
