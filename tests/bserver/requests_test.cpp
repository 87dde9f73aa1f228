// Every request of the client against our stand-in service, started by the test on 127.0.0.1
// with the certificate it made: answers, what the service saw, refusals, the upload address
// and download checks, bad answers and time limits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/common/version.h"
#include "bserver/curl_request.h"
#include "bserver/requests.h"
#include "support/stand_in_service.h"
#include "support/temp_dir.h"
#include "zul/log_capture.h"

namespace {

using bserver::CurlResult;
using qvtest::ClientConfig;
using qvtest::StandInService;
using qvtest::TempDir;

// Holds &, = and a space, which would break form fields that were not encoded; the service log
// shows the name arrived whole.
const std::string kOddName = "a&b=c d";
// Contains "pass word", the piece later searched for in both logs.
const std::string kOddPassword = "pass word&x=1";
const std::string kMap = "8F5E3C1A-0B7D-4E2F-9A61-3C5D7E9F1B24";

bool contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// A second client that trusts only the given certificate file; its exit status is ignored and its
// output returned.
std::string curl_get(const std::string& cacert, const std::string& url) {
    int status = 0;
    return qvtest::run_program({"/usr/bin/curl", "-s", "--cacert", cacert, url}, "", status);
}

// sha256sum prints the 64-character hex digest first and the path after it, so the first 64
// characters are the digest.
std::string sha256_of(const std::string& path) {
    int status = 0;
    const std::string out = qvtest::run_program({"/usr/bin/sha256sum", path}, "", status);
    return out.substr(0, 64);
}

// The client's log goes to a buffer: tests read it, and the test output stays short.
class OnlineRequests : public ::testing::Test {
protected:
    // Debug level keeps libcurl's trace lines as well, so the secrets checks cover them.
    qvtest::LogCapture log_{zul::eLogDebug};
};

// Returns an empty string on success, or else the text the user would see; the token is filled in
// by login_request.
std::string login(std::string& token) {
    const CurlResult result = bserver::login_request(kOddName, kOddPassword, token);
    return result.isSuccess() ? "" : bserver::login_error_message(result);
}

TEST_F(OnlineRequests, EveryRequestGetsItsAnswerAndTheServiceSeesTheValuesAsSent) {
    // --latest sets the version the service reports as newest; the version request must return it.
    StandInService service({"--latest", "0.8.40.960"});
    service.addUser(kOddName, kOddPassword);
    service.addUser("bob", "bobs password");
    const std::string gameId = service.addGame(
        "Duel", {"--map", kMap, "--player", "1=" + kOddName, "--player", "2=bob", "--team", "1=1",
                 "--team", "2=2", "--turn-limit", "30"});
    service.start();
    // " (made)" in the first lines shows the service made its own certificate; when a certificate
    // is given beforehand it is absent.
    EXPECT_NE(std::string::npos, service.firstLines().find(" (made)"));
    // DEVELOPMENT = 1 makes every request except the name check carry dev=1.
    ClientConfig config(service, "DEVELOPMENT = 1\n");
    TempDir local;

    // Starting as "old" shows that login replaces the token with the 32-character one it gets.
    std::string token = "old";
    ASSERT_EQ("", login(token));
    EXPECT_EQ(32u, token.size());

    std::vector<NetworkGameInfo> games;
    ASSERT_TRUE(bserver::games_list_request(token, games).isSuccess());
    ASSERT_EQ(1u, games.size());
    EXPECT_EQ(gameId, games[0].id);
    EXPECT_EQ("Duel", games[0].name);
    EXPECT_EQ(0, games[0].turn);
    // Each listed game carries the token it was listed with.
    EXPECT_EQ(token, games[0].token);

    // The same answer through another client: curl with the certificate.
    const std::string listUrl = "https://www." + service.host() + "/rest/bs/games?token=" + token +
                                "&checksum=" + bserver::files_checksum() + "&version=" + game_version() + "&dev=1";
    std::vector<NetworkGameInfo> seen;
    ASSERT_TRUE(bserver::parse_json_network_games(token, curl_get(service.certificate(), listUrl), seen));
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(games[0].id, seen[0].id);
    EXPECT_EQ(games[0].name, seen[0].name);
    EXPECT_EQ(games[0].version, seen[0].version);
    EXPECT_EQ(games[0].turn, seen[0].turn);
    EXPECT_EQ(games[0].player, seen[0].player);
    EXPECT_TRUE(contains(curl_get(service.certificate(), "https://localhost:" +
                                                             std::to_string(service.port()) + "/forgot"),
                         "<html>"));

    NetworkGameParams params;
    ASSERT_TRUE(bserver::game_params_request(token, gameId, params).isSuccess());
    EXPECT_EQ(kMap, params.uuid);
    EXPECT_EQ(30, params.turnLimit);
    // Players map a player number to a user name; teams map a team number to its players.
    EXPECT_EQ((std::map<std::int32_t, std::string>{{1, kOddName}, {2, "bob"}}), params.players);
    EXPECT_EQ((std::map<std::int32_t, std::list<std::int32_t>>{{1, {1}}, {2, {2}}}), params.teams);

    // End of turn: the save stored whole, the statistics as sent.
    std::string save(300000, '\0');
    for (std::size_t i = 0; i < save.size(); ++i)
        save[i] = static_cast<char>(i % 251);
    const std::string savePath = local.write("turn1.sav", save);
    // true ends the turn; scores are pairs of player number and score.
    CurlResult saved = bserver::end_of_turn_request(token, gameId, savePath, true, {{1, 12}, {2, 7}});
    ASSERT_TRUE(saved.isSuccess()) << saved.errorText << " " << saved.httpCode;
    EXPECT_EQ("Game successfully saved to battle server...", server_save_message(saved));
    // The first end of turn is stored as end-0; after it the list shows turn 1 and player 2 to
    // move.
    const std::string stored = service.data().file("saves/" + gameId + "/end-0.sav");
    EXPECT_EQ(sha256_of(savePath), sha256_of(stored));
    EXPECT_EQ("{\"scores\":{\"1\": 12, \"2\": 7}}",
              TempDir::read(service.data().file("saves/" + gameId + "/end-0.stats")));
    games.clear();
    ASSERT_TRUE(bserver::games_list_request(token, games).isSuccess());
    ASSERT_EQ(1u, games.size());
    EXPECT_EQ(1, games[0].turn);
    EXPECT_EQ(2, games[0].player);

    // The save command: once per turn; the second is "already saved".
    EXPECT_TRUE(bserver::end_of_turn_request(token, gameId, savePath, false).isSuccess());
    saved = bserver::end_of_turn_request(token, gameId, savePath, false);
    EXPECT_EQ(409, saved.httpCode);
    EXPECT_EQ("Game is already saved...", server_save_message(saved));

    const std::string loaded = local.file("loaded.sav");
    ASSERT_TRUE(bserver::load_game_request(token, gameId, loaded).isSuccess());
    EXPECT_EQ(save, TempDir::read(loaded));

    EXPECT_TRUE(bserver::upload_screen_request(token, gameId, local.write("report.png", "PNG"), true)
                    .isSuccess());
    // The arguments are score, name, mission, "01" and 14, while the line in scores.txt puts the
    // mission first, then the name, score, "01" and 14, separated by tabs.
    EXPECT_TRUE(bserver::score_request(120, kOddName, "mission one", "01", 14).isSuccess());
    EXPECT_TRUE(contains(TempDir::read(service.data().file("scores.txt")),
                         "mission one\ta&b=c d\t120\t01\t14"));
    EXPECT_TRUE(bserver::game_outcome_request(token, gameId, "win").isSuccess());
    // A registered name is answered with 409 and counts as a failure; a free name succeeds.
    const CurlResult taken = bserver::new_user_name_request(kOddName);
    EXPECT_FALSE(taken.isSuccess());
    EXPECT_EQ(409, taken.httpCode);
    EXPECT_TRUE(bserver::new_user_name_request("carol").isSuccess());
    std::string latest;
    ASSERT_TRUE(bserver::version_request(latest, game_version(), kOddName).isSuccess());
    EXPECT_EQ("0.8.40.960", latest);
    EXPECT_TRUE(bserver::bugtrap_upload(game_version(), local.write("crash.txt", "report")).isSuccess());

    // What the service saw: the values whole, secrets as "***", the development mark on all
    // but the name check.
    const std::string log = service.log();
    EXPECT_TRUE(contains(log, "POST /rest/bs/login username=\"a&b=c d\" password=\"***\" version=\"0.8.40.953\""))
        << log;
    // The stats JSON reaches the service exactly as built, only escaped inside the log's quotes.
    EXPECT_TRUE(contains(log, "stats=\"{\\\"scores\\\":{\\\"1\\\": 12, \\\"2\\\": 7}}\"")) << log;
    EXPECT_TRUE(contains(log, "GET /rest/score mission=\"mission one\" username=\"a&b=c d\"")) << log;
    EXPECT_FALSE(contains(log, token));
    EXPECT_FALSE(contains(log, "pass word"));
    // Nor does the client's own log hold them, libcurl's trace included.
    EXPECT_TRUE(log_.contains("[Debug] [bserver::CurlRequest::perform] curl: "));
    EXPECT_FALSE(log_.contains(token));
    EXPECT_FALSE(log_.contains("pass word"));
    // Every logged request to these paths carries dev="1"; the name check further down must carry
    // none.
    for (const char* path : {"/rest/bs/login", "/rest/bs/games", "/rest/bs/startGame",
                             "/rest/bs/endOfTurn", "/rest/bs/saveGame", "/rest/bs/loadGame",
                             "/rest/score", "/rest/bs/win", "/rest/version", "/rest/bugtrap"})
        for (const std::string& line : service.logLines(path)) {
            EXPECT_TRUE(contains(line, "dev=\"1\"")) << line;
        }
    for (const std::string& line : service.logLines("/rest/user/newusername"))
        EXPECT_FALSE(contains(line, "dev=")) << line;
    // The request for the upload address is logged with its token masked and the hide flag set by
    // the upload's last argument.
    EXPECT_TRUE(contains(log, "/uploadScreenUrl token=\"***\" hide=\"1\" dev=\"1\"")) << log;
    // The service logs the digest of what it stored, and it equals the digest of the local file.
    EXPECT_TRUE(contains(log, "sha256=" + sha256_of(savePath) + " stored=saves/" + gameId + "/end-0.sav"))
        << log;
}

// Three ways TLS fails: a certificate the client does not trust (libcurl code 60), a certificate
// file that cannot be read (77), and a trusted certificate for another host name (60 again).
TEST_F(OnlineRequests, CertificateAndNameAreChecked) {
    const std::string refused =
        "Failed to login to Vediru Zevovu! Reason: SSL peer certificate or SSH remote key was not OK";
    {
        SCOPED_TRACE("our own certificate, not trusted");
        StandInService service;
        service.addUser(kOddName, kOddPassword);
        service.start();
        // The false argument leaves the service's certificate out of the config, so nothing trusts
        // it and QVBS_CA_FILE is reported as not set.
        ClientConfig config(service, "", false);
        std::string token = "kept";
        const CurlResult result = bserver::login_request(kOddName, kOddPassword, token);
        EXPECT_EQ(60, result.curlCode);
        EXPECT_EQ(refused, bserver::login_error_message(result));
        // On failure the token keeps its old value, and the empty service log shows that no
        // request got through the handshake.
        EXPECT_EQ("kept", token);
        EXPECT_EQ("", service.log());  // nothing was sent
        // The log's Error line names the setting to check (the message shown stays as it is).
        EXPECT_TRUE(log_.contains("[Error] [bserver::CurlRequest::perform] SSL peer certificate or SSH remote key "
                                  "was not OK: the service's certificate was not accepted"))
            << log_.text();
        EXPECT_TRUE(log_.contains("Check QVBS_CA_FILE in config/config.ini (not set)")) << log_.text();
    }
    {
        SCOPED_TRACE("an extra certificate file that cannot be read");
        StandInService service;
        service.start();
        // The config is written directly, naming a certificate file that does not exist.
        ClientConfig config("QVBS_HOST = " + service.host() + "\nQVBS_CA_FILE = /nonexistent/ca.pem\n");
        std::string token;
        const CurlResult result = bserver::login_request(kOddName, kOddPassword, token);
        EXPECT_EQ(77, result.curlCode);
        EXPECT_EQ("Failed to login to Vediru Zevovu! Reason: Problem with the SSL CA cert (path? access rights?)",
                  bserver::login_error_message(result));
    }
    {
        SCOPED_TRACE("a trusted certificate for another name");
        StandInService service;
        service.addUser(kOddName, kOddPassword);
        int status = 0;
        // A self-signed certificate for other.test is written into the service's data folder
        // before it starts; the service uses it instead of making one.
        qvtest::run_program({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                             "ec_paramgen_curve:P-256", "-nodes", "-days", "1", "-subj", "/CN=other.test",
                             "-addext", "subjectAltName=DNS:other.test", "-keyout",
                             service.data().file("key.pem"), "-out", service.data().file("cert.pem")},
                            "", status);
        ASSERT_EQ(0, status);
        service.start();
        EXPECT_EQ(std::string::npos, service.firstLines().find("(made)"));
        ClientConfig config(service);
        std::string token;
        const CurlResult result = bserver::login_request(kOddName, kOddPassword, token);
        // The client trusts this certificate, but its name does not match the host it connects to,
        // so the result is code 60.
        EXPECT_EQ(60, result.curlCode);
        EXPECT_EQ(refused, bserver::login_error_message(result));
    }
}

// Each case starts its own service with the given switches; an empty text means the login must
// succeed.
TEST_F(OnlineRequests, RefusalsGiveTheirTexts) {
    struct Case {
        const char* name;
        std::vector<std::string> switches;
        std::string password;
        std::string text;
    };
    const std::string first = "Failed to login to Vediru Zevovu! ";
    const std::vector<Case> cases = {
        {"wrong password", {}, "wrong", first + "Invalid username or password."},
        {"other minor version", {"--version", "0.8.41.953"}, kOddPassword, first + "Not supported client version."},
        {"other build is fine", {"--version", "0.9.40.1"}, kOddPassword, ""},
        {"other files", {"--checksum", "0xdeadbeef"}, kOddPassword, first + "Invalid signature."},
        {"same files", {"--checksum", bserver::files_checksum()}, kOddPassword, ""},
        {"service error", {"--status", "/rest/bs/login=503"}, kOddPassword,
         first + "Server responded with HTTP Error 503"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInService service(c.switches);
        service.addUser(kOddName, kOddPassword);
        service.start();
        ClientConfig config(service);
        std::string token;
        const CurlResult result = bserver::login_request(kOddName, c.password, token);
        EXPECT_EQ(c.text, bserver::login_error_message(result));
        // A token is set exactly when there is no error text.
        EXPECT_EQ(c.text.empty(), !token.empty());
        if (!c.text.empty()) {
            // A refused login is sent only once, with no second try.
            EXPECT_EQ(1u, service.logLines("/rest/bs/login").size());
        }
    }
}

TEST_F(OnlineRequests, UnknownTokenIsRefused) {
    StandInService service;
    service.start();
    ClientConfig config(service);
    std::vector<NetworkGameInfo> games;
    // A well-formed token the service has never issued.
    const CurlResult result = bserver::games_list_request("00112233445566778899aabbccddeeff", games);
    EXPECT_EQ(401, result.httpCode);
    EXPECT_TRUE(games.empty());
    // The result's URL masks the token as ***, and without DEVELOPMENT it has no dev mark.
    EXPECT_EQ("https://www." + service.host() + "/rest/bs/games?token=***&checksum=" +
                  bserver::files_checksum() + "&version=" + game_version(),
              result.url);
    // Without DEVELOPMENT nothing is marked.
    EXPECT_FALSE(contains(service.log(), "dev="));
}

TEST_F(OnlineRequests, AnswersAreTakenAsTheyCome) {
    TempDir local;
    // --body answers login with the file's content; --status forces 200 for the name check.
    StandInService service({"--body", "/rest/bs/login=" + local.write("token", "abc\n"),
                            "--status", "/rest/user/newusername=200"});
    service.start();
    ClientConfig config(service);
    std::string token;
    ASSERT_TRUE(bserver::login_request(kOddName, kOddPassword, token).isSuccess());
    // The token is the body whole, its line end included.
    EXPECT_EQ("abc\n", token);  // the body whole, its line end included
    // The name check succeeds only on 202, "free".
    const CurlResult result = bserver::new_user_name_request("carol");
    EXPECT_EQ(200, result.httpCode);
    EXPECT_FALSE(result.isSuccess());
}

TEST_F(OnlineRequests, UploadGoesOnlyToOurOwnHostAndPort) {
    struct Case {
        const char* name;
        std::string address;  // {port}: the service's port
    };
    const std::vector<Case> cases = {
        {"another port", "https://www.localhost:1/upload/x"},
        {"another host", "https://other.test:{port}/upload/x"},
        {"the host without www.", "https://localhost:{port}/upload/x"},
        {"http", "http://www.localhost:{port}/upload/x"},
        {"a file", "file:///etc/hostname"},
        {"empty", ""},
        {"not an address", "upload here"},
    };
    TempDir local;
    const std::string savePath = local.write("game.sav", "saved game");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInService service({"--upload-url", "/rest/bs/saveGame=" + c.address});
        service.addUser(kOddName, kOddPassword);
        const std::string gameId = service.addGame("Duel", {"--map", kMap, "--player", "1=" + kOddName});
        service.start();
        ClientConfig config(service);
        std::string token;
        ASSERT_EQ("", login(token));
        const CurlResult result = bserver::end_of_turn_request(token, gameId, savePath, false);
        // Code 3 for every case: the client rejects the address without using it, so the service
        // logs one saveGame request and no request under /upload/.
        EXPECT_EQ(3, result.curlCode);
        EXPECT_EQ("Failed to save game! Reason: URL using bad/illegal format or missing URL",
                  server_save_message(result));
        EXPECT_EQ(1u, service.logLines("/rest/bs/saveGame").size());
        EXPECT_EQ(std::string::npos, service.log().find("/upload/")) << service.log();
    }
}

// 524288 bytes, 512 KiB, is the largest answer accepted; one byte more fails, and the target keeps
// what it held before.
TEST_F(OnlineRequests, DownloadIsBoundedAndReplacesTheTargetOnlyWhole) {
    TempDir local;
    const std::string answer = local.file("answer.sav");
    StandInService service({"--body", "/rest/bs/loadGame=" + answer});
    service.start();
    ClientConfig config(service);
    const std::string target = local.write("target.sav", "the old game");

    std::ofstream(answer, std::ios::binary) << std::string(524288, 'x');
    CurlResult result = bserver::load_game_request("t", "g", target);
    ASSERT_TRUE(result.isSuccess()) << result.errorText;
    EXPECT_EQ(524288u, TempDir::read(target).size());

    std::ofstream(answer, std::ios::binary) << std::string(524289, 'y');
    result = bserver::load_game_request("t", "g", target);
    EXPECT_FALSE(result.isSuccess());
    EXPECT_EQ(23, result.curlCode);
    // The failed download leaves the target exactly as the earlier successful one wrote it.
    EXPECT_EQ(std::string(524288, 'x'), TempDir::read(target));

    // A target that cannot be written (a folder) fails; nothing is reported as loaded.
    std::ofstream(answer, std::ios::binary) << "small game";
    // The folder itself as target cannot be written, so the load fails with code 23.
    result = bserver::load_game_request("t", "g", local.path());
    EXPECT_FALSE(result.isSuccess());
    EXPECT_EQ(23, result.curlCode);
    EXPECT_EQ("Failed to load game from Vediru Zevovu! Reason: Failed writing received data to disk/application",
              bserver::load_error_message(result));
}

// Parameters that are not JSON, too deeply nested or without teams give code 8; bodies of 2 MiB
// give code 23 even when they would not parse, and in every case the lists stay empty.
TEST_F(OnlineRequests, BadAnswersFailWithAClearTextAndNoParameters) {
    struct Case {
        const char* name;
        std::string body;
        bool list;  // the games list, else the game parameters
        int code;
    };
    const std::vector<Case> cases = {
        {"list not JSON", "<html>maintenance</html>", true, 8},
        {"list of 2 MiB", "[" + std::string(2 * 1024 * 1024, ' ') + "]", true, 23},
        {"list nested 100000 deep", std::string(100000, '[') + std::string(100000, ']'), true, 8},
        {"parameters without teams", R"({"uuid":"G","turnLimit":3,"players":{"1":"a"}})", false, 8},
        {"parameters nested 100000 deep", std::string(100000, '{'), false, 8},
        {"parameters of 2 MiB", std::string(2 * 1024 * 1024, '{'), false, 23},
    };
    TempDir local;
    const std::string answer = local.file("answer.json");
    StandInService service({"--body", "/rest/bs/games=" + answer, "--body", "/rest/bs/startGame=" + answer});
    service.start();
    ClientConfig config(service);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Truncated, so each case's body fully replaces the previous one.
        std::ofstream(answer, std::ios::binary | std::ios::trunc) << c.body;
        CurlResult result;
        if (c.list) {
            std::vector<NetworkGameInfo> games;
            result = bserver::games_list_request("t", games);
            EXPECT_TRUE(games.empty());
        } else {
            NetworkGameParams params;
            // Filled in beforehand, to show that a failed request clears what was there.
            params.uuid = "from before";
            params.players[1] = "someone";
            result = bserver::game_params_request("t", "g", params);
            EXPECT_TRUE(params.uuid.empty());
            EXPECT_TRUE(params.players.empty());
            EXPECT_TRUE(params.teams.empty());
        }
        EXPECT_FALSE(result.isSuccess());
        EXPECT_EQ(c.code, result.curlCode);
        // Code 8 gives the weird-reply text; every other code here is 23 and gives the writing
        // text.
        EXPECT_EQ(c.code == 8 ? "Request failed! Reason: Weird server reply"
                              : "Request failed! Reason: Failed writing received data to disk/application",
                  bserver::request_error_message(result));
    }
}

TEST_F(OnlineRequests, ALateAnswerTimesOut) {
    // The version answer is delayed 5000 ms while QVBS_TIMEOUT is 2 seconds.
    StandInService service({"--delay", "/rest/version=5000"});
    service.start();
    ClientConfig config(service, "QVBS_TIMEOUT = 2\n");
    std::string latest = "unchanged";
    const auto begin = std::chrono::steady_clock::now();
    const CurlResult result = bserver::version_request(latest, game_version(), kOddName);
    const auto took = std::chrono::steady_clock::now() - begin;
    EXPECT_EQ("Request failed! Reason: Timeout was reached", bserver::request_error_message(result));
    // The request must end close to the 2-second limit: no sooner than 1.9 s and before 3 s.
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_GE(took, std::chrono::milliseconds(1900));
    EXPECT_EQ("unchanged", latest);
}

// A check still waiting for its answer when the program ends (the player closed its dialog and
// quit) is aborted and waited for: the TLS library's clean-up at exit never meets it half-way
// (the sanitizer builds see that), and the end does not wait for the late answer.
TEST_F(OnlineRequests, AProgramEndingDuringARequestEndsItAndExitsCleanly) {
    // An answer delayed 20 s, far longer than the test may take.
    StandInService service({"--delay", "/rest/version=20000"});
    service.start();
    ClientConfig config(service);
    const auto begin = std::chrono::steady_clock::now();
    // Runs in a child process: a detached thread starts the version request, the loop waits up to
    // 1000 times 10 ms for it to be running, and exit reports 0 only if exactly one transfer is
    // running then.
    EXPECT_EXIT(
        {
            std::thread([] {
                std::string latest;
                bserver::version_request(latest, game_version(), kOddName);
            }).detach();
            for (int i = 0; i < 1000 && bserver::transfers_running() == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::exit(bserver::transfers_running() == 1 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
    // Under 10 s in all, so the ending did not wait for the 20-second answer.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
}

}  // namespace
