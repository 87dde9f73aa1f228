// qv_online, the command-line client, in a data folder of its own against our stand-in
// service: its flows, and no secret in its log, its output or the service's folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/stand_in_service.h"
#include "support/temp_dir.h"

namespace {

using qvtest::StandInService;
using qvtest::TempDir;

// The password only ever reaches the tool on standard input at its prompt; the secrets test then
// searches the log, every output and the service's files for it, and it must appear in none of
// them.
const std::string kToolPassword = "correct horse battery";

// The outcome of one run of the tool: its exit status and everything it printed.
struct ToolRun {
    int status;
    std::string output;  // standard output and error
};

class OnlineTool : public ::testing::Test {
protected:
    // Two users, each with a password of its own, and one game with both as players; the tool's
    // config then names the service's host and certificate and turns on development mode, which
    // the secrets test relies on for its debug log lines.
    void SetUp() override {
        service_.addUser("alice", kToolPassword);
        service_.addUser("bob", "bobs own secret");
        gameId_ = service_.addGame("Duel", {"--map", "8F5E3C1A-0B7D-4E2F-9A61-3C5D7E9F1B24",
                                            "--player", "1=alice", "--player", "2=bob"});
        service_.start();
        client_.write("config/config.ini", "QVBS_HOST = " + service_.host() +
                                               "\nQVBS_CA_FILE = " + service_.certificate() +
                                               "\nDEVELOPMENT = 1\n");
    }
    // Prepends the tool's program path to the arguments and runs it with the given standard input
    // and with the client folder as its data folder. Each run's output is also appended to
    // outputs_, so the secrets test can search all runs at once.
    ToolRun run(const std::vector<std::string>& args, const std::string& input = "") {
        std::vector<std::string> argv{QV_ONLINE_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        ToolRun result{};
        result.output = qvtest::run_program(argv, input, result.status, client_.path(), true);
        outputs_ += result.output;
        return result;
    }

    StandInService service_;
    // The tool's data folder: its config, profiles, logs and save files all live below it.
    TempDir client_;
    std::string gameId_;
    std::string outputs_;  // of every run
};

bool text_contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// Every file below the folder, read whole.
std::string every_file(const std::string& folder) {
    std::string all;
    // Recursive, so files in nested folders are read too; folders themselves are skipped.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            all += TempDir::read(entry.path().string());
    return all;
}

// The runs build on one another through the profile file: the first remembers a token, later runs
// use it without a password, and the last one forgets it.
TEST_F(OnlineTool, FlowsKeepTheirSecrets) {
    // The password is given once on standard input; row 0 is the game added in SetUp, in its new
    // state, and the Begin action is offered for it.
    ToolRun games = run({"--remember", "games", "alice"}, kToolPassword + "\n");
    ASSERT_EQ(0, games.status) << games.output;
    EXPECT_TRUE(text_contains(games.output, "row 0: Duel  [ New ]")) << games.output;
    EXPECT_TRUE(text_contains(games.output, "Begin: shown, enabled"));

    // The token is remembered, in a file of the owner's only: no password asked any more.
    const std::string profile = client_.file("profile/alice.online");
    struct stat info {};
    ASSERT_EQ(0, ::stat(profile.c_str(), &info));
    // Masking with 0777 drops the file-type bits, so only read and write for the owner may remain.
    EXPECT_EQ(0600u, info.st_mode & 0777u);
    const std::string stored = TempDir::read(profile);
    ASSERT_TRUE(text_contains(stored, "KeepToken=1\nToken="));
    // The token starts right after "Token=", 6 characters, and is taken as 32 characters long, the
    // length login answers have.
    const std::string token = stored.substr(stored.find("Token=") + 6, 32);

    // No standard input: the remembered token alone must be enough to begin game row 0 and print
    // its map and players.
    ToolRun begin = run({"begin", "alice", "0"});
    ASSERT_EQ(0, begin.status) << begin.output;
    EXPECT_TRUE(text_contains(begin.output, "map: 8F5E3C1A-0B7D-4E2F-9A61-3C5D7E9F1B24\n"));
    EXPECT_TRUE(text_contains(begin.output, "player 2: bob\n"));

    client_.write("turn1.sav", "the first turn");
    ToolRun save = run({"save", "alice", gameId_, "turn1.sav", "--end-turn", "--score", "1=12", "--score", "2=7"});
    EXPECT_EQ(0, save.status) << save.output;
    EXPECT_TRUE(text_contains(save.output, "Game successfully saved to battle server..."));

    // The second user has no remembered token and so answers the prompt; the save uploaded in the
    // first user's turn comes back byte for byte.
    ToolRun next = run({"continue", "bob", "0", "loaded.sav"}, "bobs own secret\n");
    ASSERT_EQ(0, next.status) << next.output;
    EXPECT_EQ("the first turn", TempDir::read(client_.file("loaded.sav")));

    EXPECT_EQ(0, run({"version", "alice", "--auto-close"}).status);
    // A name that is already registered ends with status 1.
    EXPECT_EQ(1, run({"check-name", "alice"}).status);
    EXPECT_EQ(0, run({"score", "alice", "17", "m1", "01", "9"}).status);
    client_.write("crash.txt", "a report");
    EXPECT_EQ(0, run({"bugtrap", "crash.txt"}).status);
    EXPECT_EQ(0, run({"outcome", "alice", gameId_, "win"}).status);

    // A wrong password gives status 1 and the refusal text in the output.
    ToolRun refused = run({"login", "bob"}, "not bobs password\n");
    EXPECT_EQ(1, refused.status);
    EXPECT_TRUE(text_contains(refused.output, "Failed to login to Vediru Zevovu! Invalid username or password."));

    // Forgetting asks the password again and takes the token out of the profile.
    ToolRun forget = run({"--forget", "login", "alice"}, kToolPassword + "\n");
    EXPECT_EQ(0, forget.status) << forget.output;
    // After forgetting, the profile holds exactly these two lines: the flag off and an empty
    // token.
    EXPECT_EQ("KeepToken=0\nToken=\n", TempDir::read(profile));

    const std::string log = TempDir::read(client_.file("logs/logfile.txt"));
    EXPECT_TRUE(text_contains(log, "[Debug]"));  // the development log was on
    // Each secret is checked in three places: the tool's log, the output of every run, and every
    // file the service keeps.
    for (const std::string& secret : {token, kToolPassword, std::string("bobs own secret")}) {
        SCOPED_TRACE(secret);
        EXPECT_FALSE(text_contains(log, secret));
        EXPECT_FALSE(text_contains(outputs_, secret));
        EXPECT_FALSE(text_contains(every_file(service_.dataDir()), secret));
    }
}

TEST_F(OnlineTool, BadCommandLines) {
    // An empty command line, a command without a user name, an outcome other than the ones
    // accepted, an unknown command, a password given as an option, and a score that is not a
    // number.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"games"}, {"outcome", "alice", "g", "draw"}, {"fly"},
          {"login", "alice", "--password", "x"}, {"score", "alice", "many", "m", "0", "1"}}) {
        const ToolRun bad = run(args);
        EXPECT_EQ(2, bad.status) << bad.output;
        EXPECT_TRUE(text_contains(bad.output, "usage: qv_online")) << bad.output;
    }
    // None of these command lines reached the service.
    EXPECT_EQ("", service_.log());
}

}  // namespace
