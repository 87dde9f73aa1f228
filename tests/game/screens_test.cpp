// The screens a new player sees, from the real program under Xvfb at both screen sizes: the main
// menu, the play screen of Two Fords at turn 1, the castle board, the end of turn's board and
// the battle screen. Each is kept as a picture (test-output/screens; scripts/screens copies them
// into docs/screens) and read back: no picture of the game prints its own name (tesseract reads
// none of the old labels on any of them), and the map of the play screen is drawn in thousands
// of colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "app_shell/game_process.h"
#include "game_window.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kFace = 0x6c7b8b;  // an enabled button's face
constexpr int kCell = 40;

// What differs between the two screen sizes.
struct Size {
    const char* name;
    int width, height;
    int columnX, columnY;  // the main menu's first button
    int boardX, boardY;    // the menu screens' boards
    int mapW, mapH;        // the map view
    int endTurnX, endTurnY;
    int restX, restY;      // a plains cell where the pointer rests
};
const Size kSizes[] = {{"1024x768", 1024, 768, 477, 200, 192, 144, 760, 600, 325, 752, 8, 12},
                       {"800x600", 800, 600, 365, 110, 80, 60, 560, 440, 325, 587, 8, 9}};

// Two Fords: the men's capital and its castle's top-left cell; the board's Next/Start! from
// the board's corner.
constexpr int kCapitalX = 3, kCapitalY = 2;
constexpr int kCastleX = 2, kCastleY = 1;
constexpr int kWayEndX = 9, kWayEndY = 8;  // on the road, two cells before the northern bridge
constexpr int kNextDX = 575, kNextDY = 445;

int centre(int cell) { return cell * kCell + kCell / 2; }

bool men_blue(int r, int g, int b) { return b > r + 40 && b > g + 20; }
bool grass_green(int r, int g, int b) { return g > r + 20 && g > b + 20; }

std::string output_dir() {
    const char* chosen = std::getenv("QV_SCREENS_DIR");
    return chosen && *chosen ? chosen : std::string(QV_TEST_OUTPUT_DIR) + "/screens";
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

// What tesseract reads on the picture (scaled up twice, which small print needs), in one line.
std::string read_text(const std::string& picture) {
    const std::string big = picture + ".big.png";
    std::string text = run("convert '" + picture + "' -scale 200% '" + big +
                           "' && OMP_THREAD_LIMIT=1 tesseract '" + big + "' stdout 2>/dev/null");
    fs::remove(big);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Words of three noughts as tesseract reads the old map cells' "000" strips ("000", "ooo",
// "O00"...): dozens of them on a labelled play screen.
int nought_words(const std::string& text) {
    std::istringstream words(text);
    int n = 0;
    for (std::string word; words >> word;)
        n += word.size() == 3 && word.find_first_not_of("0oO") == std::string::npos;
    return n;
}

// Where the label begins a word of the text (the credits' "creativecommons" holds "common" but
// is no picture's name); npos when nowhere.
std::size_t word_start(const std::string& text, const std::string& label) {
    for (std::size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1))
        if (at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1])))
            return at;
    return std::string::npos;
}

int colours(const qvtest::Shot& shot, int x, int y, int w, int h) {
    std::set<unsigned> seen;
    for (int j = y; j < y + h && j < shot.height; ++j)
        for (int i = x; i < x + w && i < shot.width; ++i)
            seen.insert(shot.at(i, j));
    return static_cast<int>(seen.size());
}

class Screens : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        fs::create_directories(output_dir());
        const Size& size = GetParam();
        folder_.write("config/options.xml",
                      std::string("<options><sounds><music><on>0</on><volume>100</volume></music>"
                                  "<sound><on>0</on><volume>100</volume></sound></sounds>"
                                  "<video><use_defaults>0</use_defaults><fullscreen>0</fullscreen><resolution>") +
                          (size.width == 800 ? "0" : "1") +
                          "</resolution></video><game><profile></profile><cheat>1</cheat><logging>1</logging>"
                          "<log_level>0</log_level></game></options>\n");
    }

    void TearDown() override {
        // The program's log beside the pictures, for a step that failed.
        if (HasFailure() && folder_.exists("logs/logfile.txt"))
            fs::copy_file(folder_.path("logs/logfile.txt"), output_dir() + "/log_" + GetParam().name + ".txt",
                          fs::copy_options::overwrite_existing);
    }

    // Keeps the shot under the screen's name and size.
    std::string keep(const qvtest::Shot& shot, const std::string& screen) {
        const std::string path = output_dir() + "/" + screen + "_" + GetParam().name + ".ppm";
        shot.save(path);
        kept_.push_back(path);
        return path;
    }
    // The shot with the pointer resting at the point (hover texts and button focus settle).
    qvtest::Shot resting(int x, int y) {
        window_.moveTo(x, y);
        qvtest::pause_ms(500);
        return window_.shoot();
    }
    bool clickAnswering(int x, int y, const std::function<bool()>& condition) {
        return window_.clickAnswering(x, y, condition);
    }
    bool answeringDialogs(const std::function<bool()>& condition, double seconds) {
        return window_.answeringDialogs(condition, seconds);
    }

    qvtest::GameFolder folder_;
    qvtest::GameWindow window_{folder_};
    std::vector<std::string> kept_;
};

TEST_P(Screens, EveryScreenIsDrawnWithoutLabels) {
    const Size& size = GetParam();
    qvtest::GameProcess game(folder_);
    ASSERT_TRUE(window_.find()) << "no window" << folder_.read("stderr.txt");
    // The version check over the first menu: no service answers here, so Ok.
    ASSERT_TRUE(qvtest::answer_update_check(folder_)) << "the version check";

    // The main menu.
    const qvtest::Shot menu = window_.shotWhen([&](const qvtest::Shot& s) {
        return s.width == size.width && s.count(size.columnX, size.columnY + 50 * 8, 70, 30, kFace) > 1000;
    });
    ASSERT_EQ(size.width, menu.width);
    ASSERT_EQ(size.height, menu.height);
    keep(resting(size.columnX - 60, size.columnY - 20), "main_menu");

    // Hotseat on Two Fords: the maps in name order, two_fords the fourth; its slots as offered.
    ASSERT_TRUE(window_.clickUntilLogged(size.columnX + 35, size.columnY + 3 * 50 + 15, "performAction() -> New Game"))
        << "Hotseat";
    ASSERT_TRUE(
        window_.clickUntilLogged(size.boardX + 40, size.boardY + 250 + 3 * 18 + 9, "Map Name = Two Fords"))
        << "two_fords chosen";
    for (int page = 0; page < 2; ++page)
        ASSERT_TRUE(window_.clickUntilLogged(size.boardX + kNextDX, size.boardY + kNextDY, "Initialize dialog player"))
            << "Next, page " << page;
    ASSERT_TRUE(window_.clickUntilLogged(size.boardX + kNextDX, size.boardY + kNextDY, "performAction() -> Play Game"))
        << "Start!";
    ASSERT_TRUE(qvtest::wait_for([&] { return window_.logCount("setNewTurnActionDone() -> 1,") > 0; }, 60))
        << "the first turn";
    window_.shotWhen([&](const qvtest::Shot& s) {
        return s.countWhere(kCapitalX * kCell, kCapitalY * kCell, kCell, kCell, men_blue) > 200;
    });
    answeringDialogs([] { return false; }, 2);

    // The play screen at turn 1: the army beside the capital selected, its stack and panel
    // shown, and its way planned down the road to the northern bridge, longer than one turn's
    // walk (each step's ring lime while this turn's points reach it, red after); the pointer
    // on a plains cell. A second click on the way's end would walk it, so the planning click is
    // made again only when nothing of the way came in a long while (a click the machine lost).
    const qvtest::Shot start = resting(centre(size.restX), centre(size.restY));
    ASSERT_TRUE(clickAnswering(centre(kCapitalX), centre(kCapitalY), [&] {
        return window_.shoot().differing(start, 0, size.mapH + 5, 300, 50) > 300;
    })) << "the army selected";
    const auto rings = [&](const qvtest::Shot& s) { return s.count(0, 0, size.mapW, size.mapH, 0x00ff00); };
    const int ringsBefore = rings(window_.shoot());
    ASSERT_TRUE(window_.until([&] { window_.click(centre(kWayEndX), centre(kWayEndY)); },
                              [&] { return rings(window_.shoot()) > ringsBefore + 100; }, 2, 30))
        << "the way planned";
    const qvtest::Shot play = resting(centre(size.restX), centre(size.restY));
    keep(play, "play_screen");
    EXPECT_GE(colours(play, 0, 0, size.mapW, size.mapH), 2000) << "the map's colours";
    EXPECT_GE(colours(play, 0, 0, size.width, size.height), 2000) << "the play screen's colours";

    // The castle board.
    window_.click(centre(size.restX), centre(size.restY), 3);
    ASSERT_TRUE(window_.clickUntilLogged(centre(kCastleX), centre(kCastleY), "handleNow(dialog=CityEditDialog"))
        << "the castle's board";
    qvtest::Shot castle = window_.shoot();
    const int boardLeft = (size.mapW - 560) / 2;
    qvtest::wait_for(
        [&] {
            castle = resting(boardLeft + 420, (size.mapH - 420) / 2 + 50);
            return castle.differing(play, boardLeft, (size.mapH - 420) / 2, 560, 420) > 100000;
        },
        20);
    keep(castle, "castle_board");
    ASSERT_TRUE(window_.keyUntilLogged("Return", "handleNow() exit")) << "the castle's board closed";

    // The battle screen: an orc of the dark side two cells east of the capital (the cheat
    // armies' file, Ctrl and [), the army selected, the orc attacked (the first click plans
    // the way, the next walks it and attacks).
    const int enemyX = kCastleX + 3, enemyY = kCapitalY;
    folder_.write("cheat.xml", "<armies><army><player>2</player><x>" + std::to_string(enemyX) + "</x><y>" +
                                   std::to_string(enemyY) + "</y><unit><type>ORC</type><num>1</num></unit></army></armies>");
    const qvtest::Shot map = resting(centre(size.restX), centre(size.restY));
    ASSERT_TRUE(window_.until(
        [&] { window_.key("ctrl+bracketleft"); },
        [&] { return window_.shoot().differing(map, enemyX * kCell, enemyY * kCell, kCell, kCell) > 200; }))
        << "the enemy beside the castle";
    const int battles = window_.logCount("Battle::run_battle(");
    const qvtest::Shot unselected = window_.shoot();
    ASSERT_TRUE(clickAnswering(centre(kCapitalX), centre(kCapitalY), [&] {
        return window_.shoot().differing(unselected, 0, size.mapH + 5, 300, 50) > 300;
    })) << "the army selected";
    ASSERT_TRUE(clickAnswering(centre(enemyX), centre(enemyY),
                               [&] { return window_.logCount("Battle::run_battle(") > battles; }))
        << "the attack";
    const qvtest::Shot field = window_.shotWhen(
        [&](const qvtest::Shot& s) { return s.differing(map, 0, 0, size.mapW, size.mapH) > 60000; }, 20);
    keep(field, "battle_screen");
    ASSERT_TRUE(answeringDialogs([&] { return window_.logCount("shut_downb()") > 0; }, 90)) << "the battle's end";
    // "any other key to continue": back to the play screen.
    ASSERT_TRUE(window_.until([&] { window_.key("space"); },
                              [&] { return window_.shoot().countWhere(0, 0, size.mapW, size.mapH, grass_green) > 20000; },
                              5, 3))
        << "the play screen again";
    answeringDialogs([] { return false; }, 2);

    // The end of turn's board.
    const qvtest::Shot before = resting(centre(size.restX), centre(size.restY));
    // End Turn; the question whether to end it while the army may still move is answered Yes.
    const auto questions = [&] {
        const std::string boxes = folder_.boxes();
        int n = 0;
        for (std::size_t at = boxes.find("Yes:101"); at != std::string::npos; at = boxes.find("Yes:101", at + 1))
            ++n;
        return n;
    };
    const std::string board = "handleNow(dialog=End turn dialog";
    const int boards = window_.logCount(board);
    int asked = questions();
    ASSERT_TRUE(window_.until([&] { window_.click(size.endTurnX, size.endTurnY); },
                              [&] {
                                  if (questions() > asked) {
                                      folder_.answer(101);
                                      asked = questions();
                                  }
                                  return window_.logCount(board) > boards;
                              },
                              5, 6))
        << "End Turn" << folder_.boxes();
    qvtest::Shot turn = window_.shoot();
    qvtest::wait_for(
        [&] {
            turn = resting(size.width - 5, size.height - 5);
            return turn.differing(before, 0, 0, size.mapW, size.mapH) > 60000;
        },
        20);
    keep(turn, "turn_board");
    game.signal(SIGTERM);

    // No picture prints its own name on any of the screens.
    for (const std::string& path : kept_) {
        const std::string text = read_text(path);
        for (const char* label : {"000", "groun", "dialog", "common", "Coat of arms", "help map", "DESKTOP",
                                  "MENUBACK"})
            EXPECT_EQ(std::string::npos, word_start(text, label)) << path << " reads \"" << label << "\": " << text;
        EXPECT_LT(nought_words(text), 5) << path << ": " << text;
    }
}

INSTANTIATE_TEST_SUITE_P(BothSizes, Screens, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return info.param.width == 800 ? std::string("Small") : std::string("Large");
                         });

}  // namespace
