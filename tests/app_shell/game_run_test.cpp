// The program as a player starts it: one copy at a time, its log, its window with the main
// menu's build text, an orderly end on SIGTERM, clear errors for bad configuration and data,
// and crash reports. Each test runs quorvane in a data folder of its own under Xvfb.
#include <gtest/gtest.h>

#include <sys/file.h>

#include <regex>
#include <sstream>

#include "app/common/version.h"
#include "app/program.h"
#include "game_process.h"
#include "x_window.h"
#include "zul/compressed_file.h"
#include "zul/lzma_binding.h"
#include "zul/platform.h"

namespace {

const char* const kGameWindowTitle = "Quorvane Project 0.8.40.953";
const char* const kAnotherInstance = "Another instance of Quorvane Project is already runnning.";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lock file of the folder's lock name can be taken by another process (flock -n).
bool lock_is_free(const qvtest::GameFolder& folder) {
    setenv("XDG_RUNTIME_DIR", folder.path("run").c_str(), 1);
    const std::string path = zul::platform::instance_lock_path(kInstanceName);
    return std::system(("flock -n '" + path + "' true").c_str()) == 0;
}

// The position of each text in the log, in the given order; -1 for one that is missing or
// out of order.
void expect_in_order(const std::string& log, const std::vector<std::string>& texts) {
    std::size_t at = 0;
    for (const std::string& text : texts) {
        const std::size_t found = log.find(text, at);
        ASSERT_NE(std::string::npos, found) << "missing or out of order: " << text;
        at = found + text.size();
    }
}

TEST(GameRun, FirstStartShowsTheMenuAndEndsInOrderOnTerm) {
    qvtest::GameFolder folder;
    qvtest::GameProcess game(folder);
    ASSERT_TRUE(qvtest::wait_for_text(folder.path("logs/logfile.txt"), "GameStateCredits::setUp()"))
        << folder.read("logs/logfile.txt") << folder.read("stderr.txt");
    ASSERT_TRUE(qvtest::answer_update_check(folder));
    // The window, its size and the build text box at (30, 30): its frame 5 pixels outside in
    // dark grey, brown letters inside.
    // The first frames may come late on a loaded machine: up to a minute.
    qvtest::WindowShot shot;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
        shot = qvtest::shoot_window(kGameWindowTitle);
        if (shot.width == 1024 && shot.at(25, 25) == 0x323232)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (std::chrono::steady_clock::now() < until);
    ASSERT_EQ(1024, shot.width);
    ASSERT_EQ(768, shot.height);
    int frame = 0, letters = 0;
    for (int x = 25; x < 300; ++x)
        frame += shot.at(x, 25) == 0x323232;
    for (int y = 30; y < 80; ++y)
        for (int x = 30; x < 300; ++x)
            letters += shot.at(x, y) == 0x482010;
    EXPECT_GT(frame, 250);
    EXPECT_GT(letters, 100);

    game.signal(SIGTERM);
    EXPECT_EQ(0, game.wait());
    const std::string log = folder.read("logs/logfile.txt");
    const std::vector<std::string> lines = lines_of(log);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NE(std::string::npos, lines[0].find("[qvx::Logger::Logger] ******************************"));
    EXPECT_NE(std::string::npos, lines[1].find(game_version_full()));
    EXPECT_TRUE(std::regex_search(lines[2], std::regex(R"(\[qvx::Logger::Logger\] [A-Z][a-z]{2} [A-Z][a-z]{2} )")));
    EXPECT_EQ("", lines[3]);  // the date's own newline
    EXPECT_NE(std::string::npos, lines[4].find("******************************"));
    expect_in_order(log, {"setup_exception_handler - done", "Initing game...", "init_allegro - done",
                          "read_config - done", "init_video_mode - done", "init_font - done",
                          "init_colors - done", "init_lzma_library - done", "init_graphics - done",
                          "init_resources - done", "setup_quorvane_gui_skin - done",
                          "log_user_configuration() - done", "init_wp_pics - done",
                          "init_armour_pics - done", "init_names - done",
                          "init_all_obj_lists - done", "init_unitCostMap - done",
                          "init_messages - done", "Init game... done",
                          "GameStateCredits::setUp()", "GameState::setUp()",
                          "GameMenuStateBase::setUp()", "task stopped.",
                          "GameStateCredits::tearDown()", "GameState::tearDown()",
                          "Deiniting game...", "Calling allegro_exit()...", "Deinit game... done."});
    EXPECT_EQ(std::string::npos, log.find("WARNING: unit ["));
    EXPECT_NE(std::string::npos, lines.back().find("Deinit game... done."));
    EXPECT_EQ("", folder.read("config/config.ini"));
    EXPECT_TRUE(lock_is_free(folder));
    EXPECT_FALSE(folder.exists("logs/crash.dmp"));
}

TEST(GameRun, ASecondCopyIsToldAndLeavesTheFirstOnesLogAlone) {
    qvtest::GameFolder folder;
    qvtest::GameProcess first(folder);
    ASSERT_TRUE(qvtest::wait_for_text(folder.path("logs/logfile.txt"), "Init game... done"));
    const std::string before = folder.read("logs/logfile.txt");
    qvtest::GameProcess second(folder);
    EXPECT_EQ(1, second.wait());
    EXPECT_NE(std::string::npos, folder.boxes().find(kAnotherInstance)) << folder.boxes();
    const std::string after = folder.read("logs/logfile.txt");
    ASSERT_EQ(0u, after.rfind(before, 0)) << "the first copy's log was cut";
    const std::vector<std::string> added = lines_of(after.substr(before.size()));
    const auto errors = std::count_if(added.begin(), added.end(), [](const std::string& line) {
        return line.find("[Error] [quorvane_main] ") != std::string::npos &&
               line.find(kAnotherInstance) != std::string::npos;
    });
    EXPECT_EQ(1, errors) << after.substr(before.size());
    first.signal(SIGTERM);
    EXPECT_EQ(0, first.wait());
}

// Makes the folder's own copy of one file of the linked data: the folders on its way become
// real folders of links, the file itself is written anew.
void replace_data_file(const qvtest::GameFolder& folder, const std::string& name, const std::string& bytes) {
    namespace fs = std::filesystem;
    fs::path at = folder.path("");
    for (const fs::path& part : fs::path(name).parent_path()) {
        at /= part;
        if (!fs::is_symlink(at))
            continue;
        const fs::path target = fs::read_symlink(at);
        fs::remove(at);
        fs::create_directory(at);
        for (const auto& entry : fs::directory_iterator(target))
            if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), at / entry.path().filename());
            else
                fs::create_symlink(entry.path(), at / entry.path().filename());
    }
    fs::remove(folder.path(name));
    folder.write(name, bytes);
}

// The shipped layout for 1024 x 768 without one of its lines.
std::string layout_without(const std::string& key) {
    std::istringstream in(qvtest::TempDir::read(std::string(QV_SOURCE_DIR) + "/assets/skins/res1024x768.ini"));
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) != 0)
            out += line + "\n";
    return out;
}

TEST(GameRun, BadConfigurationOrDataIsShownAndNothingIsWritten) {
    const std::string windowed = "GFX_MODE=GFX_AUTODETECT_WINDOWED\nSCREEN_X=1024\nSCREEN_Y=768\nCOLOR_DEPTH=32\n";
    const struct {
        const char* name;
        std::string config;
        const char* missing;  // a data file taken away
        const char* data;     // a data file written anew ...
        std::string bytes;    // ... with these bytes
        const char* text;     // what the Error box says
    } cases[] = {
        {"screen width abc", "GFX_MODE=GFX_AUTODETECT_WINDOWED\nSCREEN_X=abc\n", nullptr, nullptr, "",
         "SCREEN_X = \"abc\" is not a whole number"},
        {"units.dat missing", "FPS=60\n", "units.dat", nullptr, "", "units.dat loading failed!"},
        {"a layout without minimap_size", windowed, nullptr, "assets/skins/res1024x768.ini",
         layout_without("minimap_size"), "assets/skins/res1024x768.ini: Config property {minimap_size} not found!"},
        {"a user message nobody knows", windowed, nullptr, "assets/messages/user_messages.xml",
         "<m><msg><id>eMsg_Foo</id><text>x</text></msg></m>", "Bad Xml value in: <id>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::GameFolder folder;
        folder.write("config/config.ini", c.config);
        if (c.missing)
            std::filesystem::remove(folder.path(c.missing));
        if (c.data)
            replace_data_file(folder, c.data, c.bytes);
        qvtest::GameProcess game(folder);
        // The Error box, then the crash question (answered No).
        for (int i = 0; i < 1200 && folder.boxes().find("Error! Send report to") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string boxes = folder.boxes();
        const std::size_t error = boxes.find("-title\nError\n");
        ASSERT_NE(std::string::npos, error) << boxes;
        EXPECT_NE(std::string::npos, boxes.find(c.text, error)) << boxes;
        EXPECT_NE(std::string::npos, boxes.find("Error! Send report to localhost:8443?", error)) << boxes;
        folder.answer(102);
        EXPECT_EQ(128 + SIGABRT, game.wait());
        EXPECT_EQ(c.config, folder.read("config/config.ini"));
        EXPECT_NE(std::string::npos, folder.read("logs/crash.dmp").find("SIGABRT"));
    }
}

// A broken options file or remembered profile ends the start with its text in the Error box;
// neither file is touched. The options are read before the crash handler is installed: the
// game just ends, no report is offered. The profile is read after it: once the game has
// ended, the reporter offers the report (answered No here, so that no question outlives the
// folder and keeps the test's output open).
TEST(GameRun, ABrokenOptionsFileOrProfileIsShownAndKept) {
    const std::string options =
        "<options><sounds><music><on>0</on><volume>100</volume></music>"
        "<sound><on>0</on><volume>100</volume></sound></sounds>"
        "<video><use_defaults>1</use_defaults><fullscreen>0</fullscreen><resolution>1</resolution></video>"
        "<game><profile>Alice</profile><cheat>0</cheat>LOGGING<log_level>0</log_level></game></options>";
    const auto with_logging = [&](const std::string& logging) {
        return options.substr(0, options.find("LOGGING")) + logging + options.substr(options.find("LOGGING") + 7);
    };
    const std::string good = with_logging("<logging>1</logging>");
    const std::string profile =
        "<Profile><Version>1</Version><Personal><Name>Alice</Name><Title>Lady</Title></Personal>"
        "<Campaign></Campaign></Profile>";
    const struct {
        const char* name;
        std::string options;
        const char* text;
        bool reportOffered;
    } cases[] = {
        {"options without logging", with_logging(""), "<logging> not found in <game>", false},
        {"options left open", good.substr(0, good.size() - std::string("</options>").size()),
         "config/options.xml: its elements are not closed in order", false},
        {"a profile without SmallAvatar", good,
         "<SmallAvatar> not found in <Personal>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::GameFolder folder;
        folder.write("config/options.xml", c.options);
        folder.write("profile/Alice.qvp", profile);
        qvtest::GameProcess game(folder);
        EXPECT_EQ(128 + SIGABRT, game.wait());
        if (c.reportOffered) {
            for (int i = 0; i < 1200 && folder.boxes().find("Error! Send report to") == std::string::npos; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            folder.answer(102);
            EXPECT_NE(std::string::npos, folder.read("logs/crash.dmp").find(c.text));
        } else {
            EXPECT_FALSE(folder.exists("logs/crash.dmp"));
        }
        const std::string boxes = folder.boxes();
        const std::size_t error = boxes.find("-title\nError\n");
        ASSERT_NE(std::string::npos, error) << boxes;
        EXPECT_NE(std::string::npos, boxes.find(c.text, error)) << boxes;
        EXPECT_EQ(c.reportOffered, boxes.find("Error! Send report to") != std::string::npos) << boxes;
        EXPECT_EQ(c.options, folder.read("config/options.xml"));
        EXPECT_EQ(profile, folder.read("profile/Alice.qvp"));
    }
}

}  // namespace
