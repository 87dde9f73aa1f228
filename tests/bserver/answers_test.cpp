// The client's pieces that need no service: the JSON answer readers, the texts built from a
// result, the statistics text, the files checksum, version compatibility and the encoding of
// values.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bserver/online_access.h"
#include "bserver/requests.h"
#include "support/fake_services.h"
#include "support/stand_in_service.h"
#include "support/temp_dir.h"
#include "zul/log_capture.h"

namespace {

using bserver::CurlResult;

// One row of the games list table: a body for the reader, whether the reader should accept it, and
// the id and turn expected for each row it appends, in order.
struct GamesCase {
    const char* name;
    std::string body;
    bool readable;
    std::vector<std::string> ids;  // of the rows read
    std::vector<int> turns;
};

// The cases show the reader's rules. An object in place of a list is accepted with no rows. A
// missing turn, or one that is not a whole number, reads as 0, while the text "7" reads as 7.
// Nesting of 65 levels is already refused. Brackets inside a string value do not count towards
// nesting.
TEST(JsonAnswers, GamesList) {
    const std::vector<GamesCase> cases = {
        {"two games", R"([{"id":"a1","name":"Duel","version":"0.8.40.953","turn":3,"player":2},)"
                      R"({"id":"b2","name":"Open","version":"0.8.40.953","turn":0,"player":1}])",
         true, {"a1", "b2"}, {3, 0}},
        {"an object instead of a list", R"({"id":"a1","turn":3})", true, {}, {}},
        {"turn missing or not whole", R"([{"id":"x"},{"id":"y","turn":"2.5"},{"id":"z","turn":"7"}])",
         true, {"x", "y", "z"}, {0, 0, 7}},
        {"empty list", "[]", true, {}, {}},
        {"not JSON", "<html>Service down</html>", false, {}, {}},
        {"cut short", R"([{"id":"a1","name":"Du)", false, {}, {}},
        {"nested 65 deep", std::string(65, '[') + std::string(65, ']'), false, {}, {}},
        {"nested 100000 deep", std::string(100000, '[') + std::string(100000, ']'), false, {}, {}},
        {"brackets inside a string do not nest", R"([{"id":"[[[[","name":")" + std::string(100, '{') + R"("}])",
         true, {"[[[["}, {0}},
    };
    for (const GamesCase& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::LogCapture log;
        // The pre-filled row shows that the reader appends to the vector and never clears it, so a
        // refused body leaves exactly this one row.
        std::vector<NetworkGameInfo> games(1, NetworkGameInfo("kept row"));
        EXPECT_EQ(c.readable, bserver::parse_json_network_games("tok", c.body, games));
        // The kept row plus one per row read, e.g. "two games" must leave 3 rows.
        ASSERT_EQ(c.ids.size() + 1, games.size());
        EXPECT_EQ("kept row", games[0].token);
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(c.ids[i], games[i + 1].id);
            EXPECT_EQ(c.turns[i], games[i + 1].turn);
            // Each appended row is expected to carry the token passed to the reader, not anything
            // from the body.
            EXPECT_EQ("tok", games[i + 1].token);
        }
        // A refused body is expected to log the "parse json exception" line and a readable one
        // never to, so an empty or odd list is not counted as an error.
        EXPECT_EQ(!c.readable, log.contains("parse json exception : "));
    }
}

// Checks the row fields that the table above does not look at: version, name and player.
TEST(JsonAnswers, GamesListRowFields) {
    std::vector<NetworkGameInfo> games;
    ASSERT_TRUE(bserver::parse_json_network_games(
        "t", R"([{"id":"a1","name":"Duel","version":"0.8.41.100","turn":3,"player":2}])", games));
    ASSERT_EQ(1u, games.size());
    EXPECT_EQ("0.8.41.100", games[0].version);
    EXPECT_EQ("Duel", games[0].name);
    EXPECT_EQ(2, games[0].player);
}

// A named body for the parameters reader; every entry in the table below is one the reader must
// refuse.
struct ParamsCase {
    const char* name;
    std::string body;
    bool readable;
};

// Player numbers arrive as object keys in text and must become integers. A team may be a list or
// an object, and an absent turn limit reads as 0.
TEST(JsonAnswers, GameParams) {
    const std::string good =
        R"({"uuid":"G-1","turnLimit":40,"players":{"1":"alice","2":"bob"},"teams":{"1":[1],"2":[2,3]}})";
    NetworkGameParams params;
    ASSERT_TRUE(bserver::parse_json_network_game_params(good, params));
    EXPECT_EQ("G-1", params.uuid);
    EXPECT_EQ(40, params.turnLimit);
    EXPECT_EQ((std::map<std::int32_t, std::string>{{1, "alice"}, {2, "bob"}}), params.players);
    EXPECT_EQ((std::map<std::int32_t, std::list<std::int32_t>>{{1, {1}}, {2, {2, 3}}}), params.teams);

    NetworkGameParams teamsAsObject;
    ASSERT_TRUE(bserver::parse_json_network_game_params(
        R"({"players":{},"teams":{"1":{"a":"4","b":"2"}}})", teamsAsObject));
    // An object's values are taken in the order they appear and converted from text, so
    // {"a":"4","b":"2"} gives {4, 2}, unsorted.
    EXPECT_EQ((std::list<std::int32_t>{4, 2}), teamsAsObject.teams[1]);
    EXPECT_EQ(0, teamsAsObject.turnLimit);

    // Any part that cannot be read empties the record: no game starts from half an answer.
    const std::vector<ParamsCase> bad = {
        {"no teams", R"({"uuid":"G-1","turnLimit":4,"players":{"1":"alice"}})", false},
        {"no players", R"({"uuid":"G-1","teams":{}})", false},
        {"turn limit 10.5", R"({"uuid":"G-1","turnLimit":10.5,"players":{},"teams":{}})", false},
        {"player number not whole", R"({"players":{"one":"alice"},"teams":{}})", false},
        {"team slot not whole", R"({"players":{},"teams":{"1":["x"]}})", false},
        {"not JSON", "Bad gateway", false},
        {"nested 100000 deep", std::string(100000, '{'), false},
    };
    for (const ParamsCase& c : bad) {
        SCOPED_TRACE(c.name);
        qvtest::LogCapture log;
        NetworkGameParams filled;
        // Filling the record from the good answer first proves that a refused answer clears every
        // field rather than leaving the earlier values.
        ASSERT_TRUE(bserver::parse_json_network_game_params(good, filled));
        EXPECT_FALSE(bserver::parse_json_network_game_params(c.body, filled));
        EXPECT_TRUE(filled.uuid.empty());
        EXPECT_TRUE(filled.players.empty());
        EXPECT_TRUE(filled.teams.empty());
        EXPECT_EQ(0, filled.turnLimit);
        EXPECT_TRUE(log.contains("parse json exception : "));
    }
}

// The text each of the four builders is expected to give for one result; an empty string means
// that builder gives no text for it.
struct TextCase {
    const char* name;
    CurlResult result;
    std::string login;
    std::string load;
    std::string request;
    std::string save;
};

// Builds the result of an answer that did reach HTTP: transport code 0 and success only for 200.
// For example, http(401) gives httpCode 401 with success false.
CurlResult http(long code) {
    CurlResult result(0);
    result.httpCode = code;
    result.success = code == 200;
    return result;
}

// A transport failure (code 60, or a default-made result) gives the network library's text after
// "Reason: ". An HTTP failure gives "Server responded with HTTP Error N" unless the builder knows
// that code. Login knows 401, 404 and 409, load knows 412, and save treats 409 as already saved.
// The request builder knows no codes. On success only the save builder gives a text.
TEST(ResultTexts, PerBuilder) {
    const std::string login = "Failed to login to Vediru Zevovu! ";
    const std::string load = "Failed to load game from Vediru Zevovu! ";
    const std::vector<TextCase> cases = {
        {"success", http(200), "", "", "", "Game successfully saved to battle server..."},
        {"certificate refused", CurlResult(60),
         login + "Reason: SSL peer certificate or SSH remote key was not OK",
         load + "Reason: SSL peer certificate or SSH remote key was not OK",
         "Request failed! Reason: SSL peer certificate or SSH remote key was not OK",
         "Failed to save game! Reason: SSL peer certificate or SSH remote key was not OK"},
        {"never started", CurlResult(), login + "Reason: Failed initialization",
         load + "Reason: Failed initialization", "Request failed! Reason: Failed initialization",
         "Failed to save game! Reason: Failed initialization"},
        {"401", http(401), login + "Invalid username or password.",
         load + "Server responded with HTTP Error 401",
         "Request failed! Server responded with HTTP Error 401",
         "Failed to save game! Server responded with HTTP Error 401"},
        {"404", http(404), login + "Not supported client version.",
         load + "Server responded with HTTP Error 404",
         "Request failed! Server responded with HTTP Error 404",
         "Failed to save game! Server responded with HTTP Error 404"},
        {"409", http(409), login + "Invalid signature.", load + "Server responded with HTTP Error 409",
         "Request failed! Server responded with HTTP Error 409", "Game is already saved..."},
        {"412", http(412), login + "Server responded with HTTP Error 412",
         load + "Game version mismatch.", "Request failed! Server responded with HTTP Error 412",
         "Failed to save game! Server responded with HTTP Error 412"},
        {"500", http(500), login + "Server responded with HTTP Error 500",
         load + "Server responded with HTTP Error 500",
         "Request failed! Server responded with HTTP Error 500",
         "Failed to save game! Server responded with HTTP Error 500"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.login, bserver::login_error_message(c.result));
        EXPECT_EQ(c.load, bserver::load_error_message(c.result));
        EXPECT_EQ(c.request, bserver::request_error_message(c.result));
        EXPECT_EQ(c.save, server_save_message(c.result));
    }
}

// An empty text must not raise a popup, so callers can pass any builder's result straight through.
TEST(ResultTexts, PopupOnlyForText) {
    qvtest::FakeDisplay display;
    // While this object lives, popups go to the fake display so they can be counted.
    qvx::ScopedDisplayService scoped(display);
    show_popup_text("");
    show_popup_text("Request failed! Server responded with HTTP Error 500");
    EXPECT_EQ(std::vector<std::string>{"Request failed! Server responded with HTTP Error 500"},
              display.popups());
}

// Only the values of token and password are replaced, up to the next '&' or space. Other
// parameters and the text after the value stay as they were.
TEST(RequestValues, SecretsMasked) {
    EXPECT_EQ("https://www.h/rest/bs/games?token=***&checksum=0x1",
              bserver::mask_secrets("https://www.h/rest/bs/games?token=0123abcd&checksum=0x1"));
    EXPECT_EQ("x?gameId=1&token=***", bserver::mask_secrets("x?gameId=1&token=secret"));
    EXPECT_EQ("username=a&password=*** more", bserver::mask_secrets("username=a&password=pw more"));
}

TEST(RequestValues, StatsText) {
    // Scores come out with their keys in ascending order whatever the input order, and an empty
    // map still gives the scores object.
    EXPECT_EQ("{\"scores\":{\"1\": 12, \"2\": 7}}", bserver::stats_text({{2, 7}, {1, 12}}));
    EXPECT_EQ("{\"scores\":{}}", bserver::stats_text({}));
}

// The cases show the rule. Both versions need exactly four dot-separated parts, and only the third
// part must match. It is compared as text, so "040" does not match "40". The first, second and
// fourth parts may differ.
TEST(RequestValues, VersionsCompatible) {
    struct Case {
        const char* game;
        bool compatible;
    };
    const Case cases[] = {{"0.8.40.953", true}, {"0.8.40.1", true},  {"0.9.40.1", true},
                          {"0.8.41.100", false}, {"0.8.40", false},  {"0.8.40.953.1", false},
                          {"", false},           {"0.8.040.953", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.compatible, bserver::versions_compatible(c.game, "0.8.40.953")) << c.game;
    EXPECT_FALSE(bserver::versions_compatible("0.8.40.953", "0.8.40"));
}

// zlib's CRC-32 of the files end to end, as Python computes it.
std::string python_crc(const std::vector<std::string>& paths) {
    // The running CRC is passed on from file to file and unreadable files are skipped. Zero prints
    // as "0" and anything else as hex with "0x", the same form the client is expected to produce.
    std::string script = "import zlib,sys\nc=0\nfor p in sys.argv[1:]:\n"
                         "    try:\n        c=zlib.crc32(open(p,'rb').read(),c)\n"
                         "    except OSError:\n        pass\nprint(hex(c) if c else '0')\n";
    // env finds python3 on the PATH; the paths follow the script and become sys.argv[1:].
    std::vector<std::string> argv{"/usr/bin/env", "python3", "-c", script};
    argv.insert(argv.end(), paths.begin(), paths.end());
    int status = 0;
    std::string out = qvtest::run_program(argv, "", status);
    EXPECT_EQ(0, status);
    // Python's print adds a newline, which the client's checksum does not have.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

TEST(FilesChecksum, MatchesZlibEndToEnd) {
    qvtest::TempDir dir;
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 251);
    // A missing file sits between two present ones to show that it is skipped without breaking the
    // chain, and an empty file adds nothing.
    const std::vector<std::string> paths = {dir.write("a.map", "QVMAP header"),
                                            dir.file("missing.xml"),
                                            dir.write("b.xml", big),
                                            dir.write("empty.rules", "")};
    const std::string checksum = bserver::files_checksum(paths);
    EXPECT_EQ(python_crc(paths), checksum);
    // rfind at position 0 returns 0 only when the checksum starts with "0x".
    EXPECT_EQ(0u, checksum.rfind("0x", 0));
    // The same bytes split differently over the files give the same checksum.
    const std::vector<std::string> joined = {dir.write("joined", "QVMAP header" + big)};
    // One file holding the concatenated bytes must match, which proves that the CRC continues
    // across files instead of restarting per file.
    EXPECT_EQ(checksum, bserver::files_checksum(joined));
    // None of the files present: the register's complement of its start, 0, written "0".
    EXPECT_EQ("0", bserver::files_checksum({dir.file("none1"), dir.file("none2")}));
    // An empty list takes the same path as files that are all missing.
    EXPECT_EQ("0", bserver::files_checksum({}));
}

TEST(FilesChecksum, ListNamesTheProgramOurDataAndIsFixed) {
    // The list is fixed at 23 entries: the program itself, then the AI library, then the map and
    // the asset files.
    const std::vector<std::string>& list = bserver::checksum_file_list();
    ASSERT_EQ(23u, list.size());
    EXPECT_EQ('/', list[0][0]);  // the running program, by its absolute path
    EXPECT_NE(std::string::npos, list[1].find("lib/libqv_ai_agents.so"));
    EXPECT_EQ("maps/four_realms.map", list[2]);
    EXPECT_EQ("assets/balance/skills/unit_skills.xml", list[5]);
    EXPECT_EQ("assets/ai/default/warlord.rules", list.back());
    // The form with no arguments must checksum exactly this list.
    EXPECT_EQ(bserver::files_checksum(), bserver::files_checksum(list));
}

}  // namespace
