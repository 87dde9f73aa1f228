// The menu screens of the program as a player sees and drives them, under Xvfb: the main menu's
// column, link, greeting, avatar and build text at both resolutions; the version check over the
// first menu of a run; the quit question of the menu and the boards; the options screens
// reached and left by clicks (press and release apart), a volume typed and applied, the video
// mode saved and used at the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "alw/colors.h"
#include "game_process.h"
#include "online_profile.h"
#include "x_window.h"

namespace {

const char* const kWindowTitle = "Quorvane Project 0.8.40.953";
// A 70 x 30 button face, enabled and disabled (in dimmed grey), and the menu's texts (drawn in
// colours that read on what lies under them: 4.5:1 at least).
constexpr unsigned kFace = 0x6c7b8b;
constexpr unsigned kDisabledFace = 0x383838;
constexpr double kReadable = 4.5;

int count(const qvtest::WindowShot& shot, int x, int y, int w, int h, unsigned color) {
    int n = 0;
    for (int j = y; j < y + h && j < shot.height; ++j)
        for (int i = x; i < x + w && i < shot.width; ++i)
            n += shot.at(i, j) == color;
    return n;
}

// Pixels of a board's parchment in the rectangle: light and warm (the menu's sky is blue, its
// meadow darker).
int parchment(const qvtest::WindowShot& shot, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h && j < shot.height; ++j)
        for (int i = x; i < x + w && i < shot.width; ++i) {
            const unsigned p = shot.at(i, j);
            const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            n += r > 190 && g > 170 && b > 120 && r > b + 45 && r >= g;
        }
    return n;
}

// Pixels of the area that stand out from the colour by the ratio at least: a text's ink on it.
int standing_out(const qvtest::WindowShot& shot, int x, int y, int w, int h, unsigned color) {
    int n = 0;
    for (int j = y; j < y + h && j < shot.height; ++j)
        for (int i = x; i < x + w && i < shot.width; ++i)
            n += alw::contrast_ratio(static_cast<int>(shot.at(i, j)), static_cast<int>(color)) >= kReadable;
    return n;
}

// The shot, once the condition holds on it (the first frames may come late on a loaded machine).
template <class Condition>
qvtest::WindowShot shot_when(Condition condition, int seconds = 60) {
    qvtest::WindowShot shot;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    do {
        shot = qvtest::shoot_window(kWindowTitle);
        if (shot.width > 0 && condition(shot))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (std::chrono::steady_clock::now() < until);
    return shot;
}

std::string window_id() {
    std::string id;
    for (int attempt = 0; attempt < 100 && id.empty(); ++attempt) {
        if (FILE* pipe = ::popen("xdotool search --name '^Quorvane Project' 2>/dev/null", "r")) {
            char line[64] = {0};
            if (std::fgets(line, sizeof line, pipe))
                id = std::string(line).substr(0, std::string(line).find('\n'));
            ::pclose(pipe);
        }
        if (id.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return id;
}

bool xdo(const std::string& arguments) { return std::system(("xdotool " + arguments + " > /dev/null 2>&1").c_str()) == 0; }

// A left click at the window's point: pressed, held a moment, released.
void click(const std::string& window, int x, int y) {
    ASSERT_TRUE(xdo("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y)));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(xdo("mousedown 1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(xdo("mouseup 1"));
}

// How often the text stands in the file.
int occurrences(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++n;
    return n;
}

// Waits until the log holds the text n times.
bool wait_for_count(const qvtest::GameFolder& folder, const std::string& text, int n, int seconds = 60) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (occurrences(folder.read("logs/logfile.txt"), text) >= n)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Pixels of the area that differ between two shots of one size.
int differing(const qvtest::WindowShot& a, const qvtest::WindowShot& b, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            n += a.at(i, j) != b.at(i, j);
    return n;
}

// Clicks until the log holds the text n times (a click the window had no pointer for yet is
// tried again); false when it never does.
bool click_until(const qvtest::GameFolder& folder, const std::string& window, int x, int y, const std::string& text,
                 int n) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        click(window, x, y);
        if (wait_for_count(folder, text, n, attempt == 3 ? 60 : 5))
            return true;
    }
    return false;
}

// The nine buttons of the column from its first one's corner: captioned, enabled or not, each
// caption, the disabled ones' too, standing out from its face.
void expect_column(const qvtest::WindowShot& shot, int x, int y) {
    // Campaign and Network are refused to the Guest; Resume waits for a game.
    const bool enabled[] = {false, false, true, true, false, true, true, true, true};
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        const int top = y + 50 * row;
        const unsigned face = enabled[row] ? kFace : kDisabledFace;
        EXPECT_GT(count(shot, x, top, 70, 30, face), 1000);
        EXPECT_GT(standing_out(shot, x, top, 70, 30, face), 20) << "its caption";
        EXPECT_EQ(0, count(shot, x, top - 10, 70, 8, face)) << "nothing above it";
    }
}

// The credits in the lower left corner: their dark grey frame (from x 25) stands wholly on the
// screen, its top and bottom edges both seen, and ends left of the column's buttons. The frame
// ran past the screen's bottom, and at 800 x 600 round the Quit button.
void expect_credits(const qvtest::WindowShot& shot, int columnX) {
    constexpr unsigned kFrame = 0x323232;
    std::vector<int> edges;
    int right = 0;
    for (int y = shot.height / 2; y < shot.height; ++y) {
        int n = 0;
        for (int x = 25; x < shot.width; ++x)
            if (shot.at(x, y) == kFrame) {
                ++n;
                right = std::max(right, x);
            }
        if (n > 150)
            edges.push_back(y);
    }
    ASSERT_EQ(2u, edges.size()) << "the frame's top and bottom edges";
    EXPECT_GE(edges[1] - edges[0], 5 * 15) << "five lines of credits at least";
    EXPECT_LT(right, columnX) << "the frame's right edge, left of the column";
}

TEST(MenuScreens, TheMenuShowsItsColumnLinkGreetingAndBuildText) {
    qvtest::GameFolder folder;
    qvtest::GameProcess game(folder);
    ASSERT_TRUE(qvtest::answer_update_check(folder));
    const qvtest::WindowShot shot =
        shot_when([](const qvtest::WindowShot& s) { return s.width == 1024 && count(s, 477, 600, 70, 30, kFace) > 1000; });
    ASSERT_EQ(1024, shot.width);
    ASSERT_EQ(768, shot.height);
    expect_column(shot, 477, 200);
    EXPECT_GT(count(shot, 900, 734, 100, 20, kFace), 1000) << "the site link";
    // On the menu's background (its colour at the corner of each text's box).
    EXPECT_GT(standing_out(shot, 90, 214, 140, 20, shot.at(88, 212)), 50) << "the greeting";
    EXPECT_GT(standing_out(shot, 30, 30, 270, 50, shot.at(28, 28)), 100) << "the build text";
    expect_credits(shot, 477);
    game.signal(SIGTERM);
    EXPECT_EQ(0, game.wait());
}

// The avatar of the main menu's profile area (50 x 50 at (90, 270)) in a run of the folder, once
// the menu stands.
qvtest::WindowShot menu_avatar(qvtest::GameFolder& folder) {
    qvtest::GameProcess game(folder);
    EXPECT_TRUE(qvtest::answer_update_check(folder));
    const qvtest::WindowShot shot =
        shot_when([](const qvtest::WindowShot& s) { return s.width == 1024 && count(s, 477, 600, 70, 30, kFace) > 1000; });
    game.signal(SIGTERM);
    EXPECT_EQ(0, game.wait());
    qvtest::WindowShot avatar;
    avatar.width = avatar.height = 50;
    for (int y = 270; y < 320; ++y)
        for (int x = 90; x < 140; ++x)
            avatar.pixels.push_back(shot.width > 0 ? shot.at(x, y) : 0u);
    return avatar;
}

// The menu opens with the avatar of the options' profile (not the Guest's); a profile whose
// picture is gone gets number 0 of its kind, saved in its file.
TEST(MenuScreens, TheMenuOpensWithTheProfilesAvatarAndMendsOneThatIsGone) {
    qvtest::GameFolder guestFolder;
    const qvtest::WindowShot guest = menu_avatar(guestFolder);
    const qvtest::WindowShot kept = [] {
        qvtest::GameFolder folder;
        qvtest::write_online_profile(folder, "ria", false, "", "human_small_female_a_2");
        return menu_avatar(folder);
    }();
    EXPECT_GT(differing(kept, guest, 0, 0, 50, 50), 500) << "the profile's own avatar";

    qvtest::GameFolder folder;
    qvtest::write_online_profile(folder, "ria", false, "", "human_small_female_a_9");
    const qvtest::WindowShot mended = menu_avatar(folder);
    EXPECT_NE(std::string::npos, folder.read("profile/ria.qvp").find("<SmallAvatar>human_small_female_a_0</SmallAvatar>"))
        << folder.read("profile/ria.qvp");
    EXPECT_GT(differing(mended, guest, 0, 0, 50, 50), 500) << "number 0 of its kind";
}

TEST(MenuScreens, OptionsByClicksApplyTheVolumeAndTheVideoModeForTheNextStart) {
    qvtest::GameFolder folder;
    {
        qvtest::GameProcess game(folder);
        ASSERT_TRUE(qvtest::answer_update_check(folder));
        shot_when([](const qvtest::WindowShot& s) { return count(s, 477, 550, 70, 30, kFace) > 1000; });
        const std::string window = window_id();
        ASSERT_FALSE(window.empty());

        ASSERT_TRUE(click_until(folder, window, 512, 565, "StateOptions::setUp()", 1));  // Options
        const qvtest::WindowShot options =
            shot_when([](const qvtest::WindowShot& s) { return count(s, 477, 200, 70, 30, kFace) > 1000; });
        ASSERT_TRUE(click_until(folder, window, 512, 215, "StateSoundOptions::setUp()", 1));  // Sound
        // The board (drawn translucent) covers the screen from (192, 144) to (832, 624).
        const qvtest::WindowShot board = shot_when([&options](const qvtest::WindowShot& s) {
            return differing(s, options, 202, 444, 190, 120) > 190 * 120 * 9 / 10;
        });
        EXPECT_GT(differing(board, options, 202, 444, 190, 120), 190 * 120 * 9 / 10);
        EXPECT_GT(differing(board, options, 192, 144, 10, 10), 90) << "its corner";
        EXPECT_LT(differing(board, options, 150, 100, 40, 40), 10) << "nothing left of and over it";
        EXPECT_GT(count(board, 192 + 165, 144 + 50, 230, 30, 0x000000), 100) << "the title";

        // The music volume: emptied, then "4a" typed (the letter is refused), applied.
        click(window, 192 + 300, 144 + 170);
        ASSERT_TRUE(xdo("windowfocus --sync " + window));
        ASSERT_TRUE(xdo("key --delay 60 End BackSpace BackSpace BackSpace 4 a"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        click(window, 192 + 575, 144 + 445);  // Apply
        ASSERT_TRUE(qvtest::wait_for_text(folder.path("config/options.xml"), "<music><on>0</on><volume>4</volume>", 30))
            << folder.read("config/options.xml");

        ASSERT_TRUE(click_until(folder, window, 192 + 65, 144 + 445, "StateOptions::setUp()", 2));  // Back
        ASSERT_TRUE(click_until(folder, window, 512, 265, "StateVideoOptions::setUp()", 1));  // Video
        shot_when([&options](const qvtest::WindowShot& s) { return differing(s, options, 202, 444, 190, 120) > 10000; });
        click(window, 192 + 174, 144 + 184);  // Windowed
        click(window, 192 + 174, 144 + 254);  // Low (800x600)
        click(window, 192 + 575, 144 + 445);  // Apply
        ASSERT_TRUE(qvtest::wait_for_text(folder.path("config/options.xml"),
                                          "<use_defaults>0</use_defaults><fullscreen>0</fullscreen><resolution>0</resolution>",
                                          30))
            << folder.read("config/options.xml");
        EXPECT_EQ(1024, qvtest::shoot_window(kWindowTitle).width) << "the window stays";
        ASSERT_TRUE(click_until(folder, window, 192 + 65, 144 + 445, "StateOptions::setUp()", 3));  // Back
        ASSERT_TRUE(click_until(folder, window, 512, 365, "StateGameMenu::setUp()", 2));  // Back to the main menu
        shot_when([](const qvtest::WindowShot& s) { return count(s, 477, 600, 70, 30, kFace) > 1000; });
        click(window, 512, 615);  // Quit
        ASSERT_TRUE(qvtest::answer_quit_question(folder, true));
        EXPECT_EQ(0, game.wait());
    }
    const std::string log = folder.read("logs/logfile.txt");
    std::size_t at = 0;
    for (const char* line : {"StateGameMenu::setUp()", "StateGameMenu::tearDown()", "StateOptions::setUp()",
                             "GameStateCredits::tearDown()", "StateSoundOptions::setUp()", "GameMenuStateBase::tearDown()",
                             "StateOptions::setUp()", "StateVideoOptions::setUp()", "GameMenuStateBase::tearDown()",
                             "StateOptions::setUp()", "StateGameMenu::setUp()", "StateGameMenu::tearDown()",
                             "Deinit game... done."}) {
        const std::size_t found = log.find(line, at);
        ASSERT_NE(std::string::npos, found) << "missing or out of order: " << line;
        at = found + 1;
    }
    EXPECT_EQ(1, occurrences(log, "handleNow(dialog=Checking for updates")) << "the version check, once a run";

    // The next start: 800 x 600, the column centred from (365, 110), the boards at (80, 60).
    std::filesystem::rename(folder.path("logs/logfile.txt"), folder.path("logs/first.txt"));
    qvtest::GameProcess again(folder);
    // The version check comes once a run.
    ASSERT_TRUE(qvtest::answer_update_check(folder));
    const qvtest::WindowShot shot =
        shot_when([](const qvtest::WindowShot& s) { return s.width == 800 && count(s, 365, 510, 70, 30, kFace) > 1000; });
    ASSERT_EQ(800, shot.width);
    ASSERT_EQ(600, shot.height);
    expect_column(shot, 365, 110);
    expect_credits(shot, 365);
    const std::string window = window_id();
    ASSERT_TRUE(click_until(folder, window, 400, 475, "StateOptions::setUp()", 1));  // Options
    const qvtest::WindowShot small =
        shot_when([](const qvtest::WindowShot& s) { return count(s, 365, 110, 70, 30, kFace) > 1000; });
    ASSERT_TRUE(click_until(folder, window, 400, 125, "StateSoundOptions::setUp()", 1));  // Sound
    const qvtest::WindowShot board = shot_when([&small](const qvtest::WindowShot& s) {
        return differing(s, small, 90, 360, 190, 120) > 190 * 120 * 9 / 10;
    });
    EXPECT_GT(differing(board, small, 90, 360, 190, 120), 190 * 120 * 9 / 10) << "a board at (80, 60)";
    EXPECT_GT(differing(board, small, 80, 60, 10, 10), 90) << "its corner";
    EXPECT_LT(differing(board, small, 40, 2, 30, 15), 10) << "nothing left of and over it";
    again.signal(SIGTERM);
    EXPECT_EQ(0, again.wait());
}

// The first main menu of a run checks for a newer version: its dialog stands over the menu, with
// no service reachable it waits for Ok, and once answered the menu is free.
TEST(MenuScreens, TheFirstMenuOfARunChecksForUpdatesOverTheMenu) {
    qvtest::GameFolder folder;
    qvtest::GameProcess game(folder);
    // The check's parchment (250 x 150 at (352, 264)) left of the column.
    const auto checkShown = [](const qvtest::WindowShot& s) { return parchment(s, 360, 280, 80, 120) > 5000; };
    const qvtest::WindowShot asking =
        shot_when([&](const qvtest::WindowShot& s) { return s.width == 1024 && checkShown(s); });
    EXPECT_TRUE(checkShown(asking)) << "the check over the menu";
    EXPECT_EQ(1, occurrences(folder.read("logs/logfile.txt"), "handleNow(dialog=Checking for updates"));
    ASSERT_TRUE(qvtest::answer_update_check(folder));
    const qvtest::WindowShot free =
        shot_when([&](const qvtest::WindowShot& s) { return !checkShown(s) && count(s, 477, 600, 70, 30, kFace) > 1000; });
    EXPECT_FALSE(checkShown(free)) << "the check gone";
    expect_column(free, 477, 200);
    game.signal(SIGTERM);
    EXPECT_EQ(0, game.wait());
}

// Quit on the main menu and on a board asks "Really want to quit?": No keeps the screen as it
// was, Yes ends the game in order.
TEST(MenuScreens, QuitAsksFirstOnTheMenuAndOnABoard) {
    qvtest::GameFolder folder;
    qvtest::GameProcess game(folder);
    ASSERT_TRUE(qvtest::answer_update_check(folder));
    shot_when([](const qvtest::WindowShot& s) { return count(s, 477, 600, 70, 30, kFace) > 1000; });
    const std::string window = window_id();
    const std::string question = "handleNow(dialog=Really want to quit?";

    ASSERT_TRUE(click_until(folder, window, 512, 615, question, 1));  // the menu's Quit
    ASSERT_TRUE(qvtest::answer_quit_question(folder, false));
    EXPECT_EQ(-1, game.wait(1)) << "No: the game goes on";
    ASSERT_TRUE(click_until(folder, window, 512, 565, "StateOptions::setUp()", 1)) << "the menu still answers";
    ASSERT_TRUE(click_until(folder, window, 512, 215, "StateSoundOptions::setUp()", 1));

    ASSERT_TRUE(click_until(folder, window, 192 + 145, 144 + 445, question, 2));  // the board's Quit
    ASSERT_TRUE(qvtest::answer_quit_question(folder, false));
    EXPECT_EQ(-1, game.wait(1)) << "No: the game goes on";
    ASSERT_TRUE(click_until(folder, window, 192 + 65, 144 + 445, "StateOptions::setUp()", 2)) << "the board answers";
    ASSERT_TRUE(click_until(folder, window, 512, 215, "StateSoundOptions::setUp()", 2));
    ASSERT_TRUE(click_until(folder, window, 192 + 145, 144 + 445, question, 3));
    ASSERT_TRUE(qvtest::answer_quit_question(folder, true));
    EXPECT_EQ(0, game.wait());
    const std::string log = folder.read("logs/logfile.txt");
    EXPECT_NE(std::string::npos, log.find("Deinit game... done.", log.rfind(question)));
}

// Told to end (SIGTERM) while a modal dialog waits for the player: the dialog ends without an
// answer and the program ends in order, exit 0. The dialog is the login that the main menu's
// Network opens for the profile "ria".
TEST(MenuScreens, ToldToEndWhileAModalDialogWaitsTheGameEndsInOrder) {
    qvtest::GameFolder folder;
    qvtest::write_online_profile(folder, "ria");
    qvtest::GameProcess game(folder);
    ASSERT_TRUE(qvtest::answer_update_check(folder));
    shot_when([](const qvtest::WindowShot& s) { return s.width == 1024 && count(s, 477, 250, 70, 30, kFace) > 1000; });
    const std::string window = window_id();
    ASSERT_TRUE(click_until(folder, window, 512, 265, "UIManager::handleNow(dialog=Login", 1));  // Network
    const auto told = std::chrono::steady_clock::now();
    game.signal(SIGTERM);
    EXPECT_EQ(0, game.wait());
    EXPECT_LT(std::chrono::steady_clock::now() - told, std::chrono::seconds(30));
    const std::string log = folder.read("logs/logfile.txt");
    const std::size_t closed = log.find("UIManager::handleNow() exit (ok=0)", log.find("handleNow(dialog=Login"));
    EXPECT_NE(std::string::npos, closed) << "the login ended without an answer";
    EXPECT_NE(std::string::npos, log.find("Deinit game... done.", closed == std::string::npos ? 0 : closed));
}

}  // namespace
