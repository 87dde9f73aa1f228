// The program as a player starts it: one copy at a time, its log, its window with the main
// menu's build text, an orderly end on SIGTERM, and every damaged file of the start told and
// ended cleanly (or done without), never as a crash. Each test runs quorvane in a data folder of its own under Xvfb.
#include <gtest/gtest.h>

#include <sys/file.h>

#include <memory>
#include <regex>
#include <sstream>

#include "alw/colors.h"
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
    // dark grey, letters inside that read on the box (4.5:1 against its colour at the corner).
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
    const int box = static_cast<int>(shot.at(28, 28));
    for (int y = 30; y < 80; ++y)
        for (int x = 30; x < 300; ++x)
            letters += alw::contrast_ratio(static_cast<int>(shot.at(x, y)), box) >= 4.5;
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
    // The configuration is read, not written back; it sent the version check to the test's
    // unused host.
    EXPECT_EQ("QVBS_HOST = " + qvtest::unused_web_host() + "\n", folder.read("config/config.ini"));
    EXPECT_FALSE(qvtest::requested_urls(log).empty()) << "the version check's request";
    EXPECT_EQ(std::vector<std::string>{}, qvtest::requests_elsewhere(log));
    // The options a first start writes, read without a parser's complaint: the log at Info.
    EXPECT_EQ(std::string::npos, log.find("Error! parsing...")) << "a first start's options";
    EXPECT_NE(std::string::npos, folder.read("config/options.xml").find("<log_level>1</log_level>"));
    EXPECT_EQ(std::string::npos, log.find("] [Debug] [")) << "a Debug line at level 1";
    EXPECT_TRUE(lock_is_free(folder));
    EXPECT_FALSE(folder.exists("logs/crash.dmp"));
}

// A program holding the keyboard of the display, as a game in full screen does.
class KeyboardGrab {
public:
    KeyboardGrab() : display_(XOpenDisplay(nullptr)) {
        grabbed_ = display_ && XGrabKeyboard(display_, DefaultRootWindow(display_), False, GrabModeAsync,
                                             GrabModeAsync, CurrentTime) == GrabSuccess;
        if (display_)
            XSync(display_, False);
    }
    ~KeyboardGrab() {
        if (!display_)
            return;
        if (grabbed_)
            XUngrabKeyboard(display_, CurrentTime);
        XCloseDisplay(display_);
    }
    bool grabbed() const { return grabbed_; }

private:
    Display* display_;
    bool grabbed_ = false;
};

// A second copy is told by a box, and leaves with one Error line in the first's log. When the
// first holds the keyboard (in full screen its window covers the screen), a box could be neither
// seen nor answered: the text goes to the error output and the second copy ends at once.
TEST(GameRun, ASecondCopyIsToldAndLeavesTheFirstOnesLogAlone) {
    qvtest::GameFolder folder;
    qvtest::GameProcess first(folder);
    ASSERT_TRUE(qvtest::wait_for_text(folder.path("logs/logfile.txt"), "Init game... done"));
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "the first copy holds the keyboard" : "the first copy in a window");
        std::unique_ptr<KeyboardGrab> grab;
        if (fullScreen) {
            grab = std::make_unique<KeyboardGrab>();
            ASSERT_TRUE(grab->grabbed());
        }
        const std::string before = folder.read("logs/logfile.txt");
        const std::string boxesBefore = folder.boxes();
        std::filesystem::remove(folder.path("stderr.txt"));
        qvtest::GameProcess second(folder);
        EXPECT_EQ(1, second.wait());
        grab.reset();
        const std::string boxes = folder.boxes().substr(boxesBefore.size());
        if (fullScreen) {
            EXPECT_EQ("", boxes);
            EXPECT_NE(std::string::npos, folder.read("stderr.txt").find(kAnotherInstance)) << folder.read("stderr.txt");
        } else {
            EXPECT_NE(std::string::npos, boxes.find(kAnotherInstance)) << boxes;
        }
        const std::string after = folder.read("logs/logfile.txt");
        ASSERT_EQ(0u, after.rfind(before, 0)) << "the first copy's log was cut";
        const std::vector<std::string> added = lines_of(after.substr(before.size()));
        const auto errors = std::count_if(added.begin(), added.end(), [](const std::string& line) {
            return line.find("[Error] [quorvane_main] ") != std::string::npos &&
                   line.find(kAnotherInstance) != std::string::npos;
        });
        EXPECT_EQ(1, errors) << after.substr(before.size());
    }
    first.signal(SIGTERM);
    EXPECT_EQ(0, first.wait());
}

// Makes the folder's own copy of the place of one file of the linked data: the folders on its
// way become real folders of links, and the file's link is taken away.
void unlink_data_file(const qvtest::GameFolder& folder, const std::string& name) {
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

// The log's lines that hold the text.
std::vector<std::string> lines_with(const std::string& log, const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : lines_of(log))
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    return found;
}

// Every file the start reads, damaged in turn: the player's options, profiles and configuration
// and the game's own data. The reader's message is shown (and answered); then either the start
// goes on (a profile: as Guest; a picture or a configuration line the game does without: with
// its default) and the main menu comes, or the program ends with exit code 1 and one Error line
// that names the file and says what to do. Never a crash: no abort, no dump, no report offered.
// The damaged file stays as it was.
TEST(GameRun, ADamagedStartFileIsToldThenTheStartEndsOrGoesOn) {
    const std::string options =
        "<options><sounds><music><on>0</on><volume>100</volume></music>"
        "<sound><on>0</on><volume>100</volume></sound></sounds>"
        "<video><use_defaults>1</use_defaults><fullscreen>0</fullscreen><resolution>1</resolution></video>"
        "<game><profile>Alice</profile><cheat>0</cheat><logging>1</logging><log_level>0</log_level></game></options>";
    const std::string profile =
        "<Profile><Version>1</Version><Personal><SmallAvatar>human_small_female_avatar_1</SmallAvatar>"
        "<Name>Alice</Name><Title>Lady</Title></Personal><Campaign></Campaign></Profile>";
    // 31 bytes of garbage, as a power loss may leave.
    const char kGarbage[] = "\x8f\x03\xff\xfe~options\x01\x9c]]>&#\x00\x7f\x80zq\xe2\x82q=/\x11\x12@\x00!#-";
    const std::string garbage(kGarbage, sizeof kGarbage - 1);
    const std::string without_logging = std::string(options).replace(options.find("<logging>1</logging>"), 20, "");
    const std::string without_avatar =
        std::string(profile).replace(profile.find("<SmallAvatar>"), profile.find("<Name>") - profile.find("<SmallAvatar>"), "");
    const std::string layout = layout_without("minimap_size");
    const std::string message = "<m><msg><id>eMsg_Foo</id><text>x</text></msg></m>";
    const char* const kOptionsAdvice = "delete it to start with the default options";
    const char* const kConfigAdvice = "correct the value or delete the file to start with the default configuration";
    const char* const kDataAdvice = "build the game again (bash scripts/play)";
    enum Outcome { kMenu, kMenuAsGuest, kEnds };
    const char* const kGone = nullptr;
    const struct {
        const char* name;
        const char* file;     // the file damaged ...
        const char* bytes;    // ... written with these bytes (kGone: taken away)
        std::size_t size;
        const char* message;  // the reader's message shown; null for none
        Outcome outcome;
        const char* advice;   // the Error line's advice (an ending start, or a profile given up)
    } cases[] = {
        {"options cut", "config/options.xml", options.c_str(), 120,
         "config/options.xml: its elements are not closed in order", kEnds, kOptionsAdvice},
        {"options garbage", "config/options.xml", garbage.c_str(), garbage.size(), "config/options.xml not found!", kEnds,
         kOptionsAdvice},
        {"options empty", "config/options.xml", "", 0, "config/options.xml not found!", kEnds, kOptionsAdvice},
        {"options without logging", "config/options.xml", without_logging.c_str(), without_logging.size(),
         "<logging> not found in <game>", kEnds, kOptionsAdvice},
        {"profile garbage", "profile/Alice.qvp", garbage.c_str(), garbage.size(), "profile/Alice.qvp not found!",
         kMenuAsGuest, "the Guest profile is used; mend or delete the file"},
        {"profile without its avatar", "profile/Alice.qvp", without_avatar.c_str(), without_avatar.size(),
         "<SmallAvatar> not found in <Personal>", kMenuAsGuest, "the Guest profile is used; mend or delete the file"},
        {"profile missing", "profile/Alice.qvp", kGone, 0, nullptr, kMenuAsGuest, nullptr},
        {"Guest profile garbage, the remembered one missing", "profile/Guest.qvp", garbage.c_str(), garbage.size(), "profile/Guest.qvp not found!",
         kEnds, "delete it: the game writes a new Guest profile"},
        {"config.ini garbage", "config/config.ini", garbage.c_str(), garbage.size(), nullptr, kMenu, nullptr},
        {"config.ini screen width abc", "config/config.ini", "SCREEN_X=abc\n", 13,
         "config/config.ini: SCREEN_X = \"abc\" is not a whole number", kEnds, kConfigAdvice},
        {"config.ini scroll speed, read only in play", "config/config.ini", "MAP_SCROLL_SPEED=fast\n", 22,
         "config/config.ini: MAP_SCROLL_SPEED = \"fast\" is not a whole number", kEnds, kConfigAdvice},
        {"a skin picture missing", "assets/skins/common/menu_top.tga", kGone, 0, nullptr, kMenu, nullptr},
        {"a skin's datafile missing", "assets/skins/common.dat", kGone, 0,
         "Failed to load datfile: assets/skins/common.dat", kEnds, kDataAdvice},
        {"a font missing", "assets/fonts/library/DejaVuSerifCondensed.ttf", kGone, 0,
         "Font Sylfaen 15 not found in assets/fonts/library/", kEnds, kDataAdvice},
        {"units.dat missing", "units.dat", kGone, 0, "units.dat loading failed!", kEnds, kDataAdvice},
        {"a layout without minimap_size", "assets/skins/res1024x768.ini", layout.c_str(), layout.size(),
         "assets/skins/res1024x768.ini: Config property {minimap_size} not found!", kEnds, kDataAdvice},
        {"a user message nobody knows", "assets/messages/user_messages.xml", message.c_str(), message.size(),
         "Bad Xml value in: <id>", kEnds, kDataAdvice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::GameFolder folder;
        folder.write("config/options.xml", options);
        const std::string file = c.file;
        if (file != "profile/Guest.qvp")
            folder.write("profile/Alice.qvp", profile);
        const bool data = file.rfind("config/", 0) != 0 && file.rfind("profile/", 0) != 0;
        if (data)
            unlink_data_file(folder, file);
        else
            std::filesystem::remove(folder.path(file));
        std::string bytes = c.bytes ? std::string(c.bytes, c.size) : std::string();
        // A damaged config.ini names the test's unused web host first, as every run's does.
        if (c.bytes && file == "config/config.ini")
            bytes = "QVBS_HOST = " + qvtest::unused_web_host() + "\n" + bytes;
        if (c.bytes)
            folder.write(file, bytes);
        qvtest::GameProcess game(folder);
        const std::string logPath = folder.path("logs/logfile.txt");
        if (c.outcome == kEnds) {
            EXPECT_EQ(1, game.wait());
        } else {
            ASSERT_TRUE(qvtest::wait_for_text(logPath, "GameMenuStateBase::setUp()"))
                << folder.read("logs/logfile.txt").substr(0, 3000) << folder.read("stderr.txt");
            game.signal(SIGTERM);
            EXPECT_EQ(0, game.wait());
        }
        const std::string log = folder.read("logs/logfile.txt");
        const std::string boxes = folder.boxes();
        if (c.message) {
            const std::size_t error = boxes.find("-title\nError\n");
            ASSERT_NE(std::string::npos, error) << boxes;
            EXPECT_NE(std::string::npos, boxes.find(c.message, error)) << boxes;
        } else {
            EXPECT_EQ("", boxes);
        }
        EXPECT_EQ(std::string::npos, boxes.find("Send report")) << boxes;
        EXPECT_FALSE(folder.exists("logs/crash.dmp"));
        // The one line that says what to do, naming the file.
        const std::vector<std::string> told = lines_with(log, " cannot be used: ");
        if (c.advice) {
            ASSERT_EQ(1u, told.size()) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
            EXPECT_NE(std::string::npos, told[0].find("[Error]")) << told[0];
            EXPECT_NE(std::string::npos, told[0].find(c.message)) << told[0];
            EXPECT_NE(std::string::npos, told[0].find(c.advice)) << told[0];
            if (!data) {
                EXPECT_NE(std::string::npos, told[0].find("] " + file + " cannot be used: ")) << told[0];
            }
        } else {
            EXPECT_TRUE(told.empty()) << told[0];
        }
        // Options and profiles are read before the window opens; a later failure takes the
        // program down in order.
        if (c.outcome == kEnds && file.rfind("config/options", 0) != 0 && file.rfind("profile/", 0) != 0) {
            EXPECT_NE(std::string::npos, log.find("Deinit game... done.")) << "taken down in order";
        }
        if (c.outcome == kMenuAsGuest) {
            const std::vector<std::string> read = lines_with(log, "RunParser() with: profile/");
            ASSERT_FALSE(read.empty());
            EXPECT_NE(std::string::npos, read.back().find("profile/Guest.qvp")) << read.back();
        }
        // The damaged file as it was.
        if (c.bytes)
            EXPECT_EQ(bytes, folder.read(file));
        else
            EXPECT_FALSE(folder.exists(file));
    }
}

}  // namespace
