// The whole game as a player plays it: the real program in a data folder of its own under Xvfb,
// driven only through its window (clicks and keys), each step checked on the screen and in
// what the game wrote: its log at Debug, its profiles and its saved games (read back by the
// engine in this process). A step that fails says which one it was; the program is killed
// then, and the shots of the steps (and of the failure) stay in the build folder's
// test-output/game.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>

#include "alw/colors.h"
#include "app_shell/game_process.h"
#include "game_window.h"
#include "saved_state.h"

namespace {

namespace fs = std::filesystem;

// The main menu at 1024 x 768: the column's first button, its rows, a button face enabled and
// disabled; a text's ink stands out 4.5:1 from what lies under it.
constexpr int kColumnX = 477;
constexpr int kColumnY = 200;
constexpr int kRow = 50;
constexpr unsigned kFace = 0x6c7b8b;
constexpr unsigned kDisabledFace = 0x383838;
constexpr double kReadable = 4.5;
// The boards of the menu screens stand at (192, 144); their Next/Apply/Start! button is at
// (540, 430) on the board, 70 x 30.
constexpr int kBoardX = 192;
constexpr int kBoardY = 144;
constexpr int kNextX = kBoardX + 575;
constexpr int kNextY = kBoardY + 445;
// The play screen's map: 40-pixel cells from the window's corner; an army of the men's side
// is drawn in shades of blue, the plains' grass in shades of green.
constexpr int kCell = 40;
bool men_blue(int r, int g, int b) { return b > r + 40 && b > g + 20; }
bool grass_green(int r, int g, int b) { return g > r + 20 && g > b + 20; }
// Two Fords: the men's capital, where their starting army stands.
constexpr int kCapitalX = 3;
constexpr int kCapitalY = 2;

// Its castle's top-left cell; the castle manager, 560 x 420 in the middle of the map's 760 x 600:
// its tabs (48 x 48 from (140, 7), 55 apart), the Training page's weapon (48 x 48 at (83, 134))
// and the Construction page's rows, 50 apart from 70 down, those of a men's castle only: the
// Stables the fourth, its Build button 70 x 20 at (30, 220).
constexpr int kCastleX = 2;
constexpr int kCastleY = 1;
constexpr int kCastleDialogX = (760 - 560) / 2;
constexpr int kCastleDialogY = (600 - 420) / 2;
constexpr int kStablesPrice = 350;

// Our campaign's first mission, Border Wars' "The Two Fords": its uuid (kept in the profile once
// won), the company's camp in the wood, the road beside it where the company walks first and
// the meadow beyond the river that wins it (the cell north of it is the road from the bridge).
// No site the mission places at random can stand on these cells.
const char* const kFirstMission = "{7a3c1e90-2b4d-4e8f-a1c3-5d7e9f0b2c11}";
constexpr int kCompanyX = 4;
constexpr int kCompanyY = 4;
constexpr int kRoadX = 5;
constexpr int kRoadY = 4;
constexpr int kMeadowX = 14;
constexpr int kMeadowY = 9;
// The campaign board's lists: rows 18 high from (20, 250) on the board.
constexpr int kListX = kBoardX + 40;
int list_row(int row) { return kBoardY + 250 + row * 18 + 9; }

int cell_centre(int cell) { return cell * kCell + kCell / 2; }

std::string repeated(const std::string& piece, int n) {
    std::string all;
    for (int i = 0; i < n; ++i)
        all += piece;
    return all;
}

class ScriptedGame : public ::testing::Test {
protected:
    void SetUp() override {
        // The shots of this run alone: none left from an earlier one.
        fs::remove_all(outputDir());
        fs::create_directories(outputDir());
        // Our campaigns beside the maps.
        fs::create_directory_symlink(fs::path(QV_SOURCE_DIR) / "campaign", folder_.path("campaign"));
        // The options a player who turned cheats on has (the log at Debug is the default).
        folder_.write("config/options.xml",
                      "<options><sounds><music><on>0</on><volume>100</volume></music>"
                      "<sound><on>0</on><volume>100</volume></sound></sounds>"
                      "<video><use_defaults>1</use_defaults><fullscreen>0</fullscreen><resolution>1</resolution>"
                      "</video><game><profile>Guest</profile><cheat>1</cheat><logging>1</logging>"
                      "<log_level>0</log_level></game></options>\n");
    }

    // The game has ended (quit, or killed by the process object): its log and its error output
    // (where a sanitizer build reports) are kept beside the shots.
    void TearDown() override {
        for (const char* file : {"logs/logfile.txt", "stderr.txt"})
            if (folder_.exists(file))
                fs::copy_file(folder_.path(file), outputDir() + "/" + fs::path(file).filename().string(),
                              fs::copy_options::overwrite_existing);
    }

    static std::string outputDir() { return std::string(QV_TEST_OUTPUT_DIR); }

    // Runs one step; on a failure inside it, its shot is kept and the game is killed (the
    // process object ends it), so nothing waits until ctest's timeout.
    void step(const std::string& name, const std::function<void()>& body) {
        if (!failed_.empty())
            return;  // the game is not where the step would start
        SCOPED_TRACE("step: " + name);
        body();
        const qvtest::Shot shot = window_.shoot();
        if (shot.width > 0)
            shot.save(outputDir() + "/" + name + ".ppm");
        if (HasFailure()) {
            failed_ = name;
            FAIL() << "the scripted game failed at the step \"" << name << "\" (shots, log and error output in "
                   << outputDir() << ")";
        }
    }

    // The first report of a sanitizer build in the game's error output (its first lines), or
    // the output's end when it holds none.
    std::string sanitizerReport() const {
        const std::string out = folder_.exists("stderr.txt") ? folder_.read("stderr.txt") : "";
        std::size_t at = std::string::npos;
        for (const char* mark : {"WARNING: ThreadSanitizer", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                 "runtime error:"})
            at = std::min(at, out.find(mark));
        if (at == std::string::npos)
            return "the error output ends: " + out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
        return "the error output: " + out.substr(out.rfind('\n', at) == std::string::npos ? 0 : out.rfind('\n', at) + 1, 4000);
    }

    // The main menu's column: the caption colour of the button of the row.
    bool buttonEnabled(const qvtest::Shot& shot, int row) const {
        return shot.count(kColumnX, kColumnY + kRow * row, 70, 30, kFace) > 1000;
    }
    bool buttonDisabled(const qvtest::Shot& shot, int row) const {
        return shot.count(kColumnX, kColumnY + kRow * row, 70, 30, kDisabledFace) > 1000;
    }
    // The right-most column of the greeting's ink in its line: pixels that stand out from the
    // menu's background at the line's corner.
    static int greetingEnd(const qvtest::Shot& shot) {
        const int background = static_cast<int>(shot.at(88, 212));
        int end = -1;
        for (int y = 214; y < 238; ++y)
            for (int x = 90; x < 420; ++x)
                if (alw::contrast_ratio(static_cast<int>(shot.at(x, y)), background) >= kReadable && x > end)
                    end = x;
        return end;
    }
    // Pixels of the men's army blue in the map cell.
    static int armyPixels(const qvtest::Shot& shot, int x, int y) {
        return shot.countWhere(x * kCell, y * kCell, kCell, kCell, men_blue);
    }

    qvtest::SavedState savedState(const std::string& name) {
        std::string error;
        const qvtest::SavedState state = qvtest::read_saved_state(folder_.path("saves/" + name + ".sav"), error);
        EXPECT_EQ("", error) << "the saved game " << name;
        return state;
    }

    // Ctrl+S: the first time the save dialog asks for the name (typed, then Save); later the
    // game saves under that name at once. Waits until the file is written anew.
    void saveWithCtrlS(const std::string& name, bool asksForName) {
        const std::string path = folder_.path("saves/" + name + ".sav");
        const auto written = [&] { return fs::exists(path) ? fs::last_write_time(path) : fs::file_time_type(); };
        const fs::file_time_type before = written();
        if (asksForName) {
            ASSERT_TRUE(window_.keyUntilLogged("ctrl+s", "handleNow(dialog=Save Game Dialog")) << "the save dialog";
            ASSERT_TRUE(window_.until([&] { nameAndSave(name); }, [&] { return written() != before; }))
                << "the file " << path;
        } else {
            ASSERT_TRUE(window_.until([&] { window_.key("ctrl+s"); }, [&] { return written() != before; }))
                << "the file " << path;
        }
        // The popup that tells it.
        ASSERT_TRUE(qvtest::wait_for([&] { return window_.logCount("Game saved as < " + name + " >") > 0; }, 10) ||
                    window_.logCount("handleNow(dialog=") > 0);
    }

    // File, then Save As: the save dialog, its name field emptied and the name typed, Save.
    void saveAs(const std::string& name) {
        // A dialog that the menu's click closes again at once (the release comes after it
        // opened) is opened again.
        const auto opened = [&] {
            const int dialogs = window_.logCount("handleNow(dialog=Save Game Dialog");
            const int closed = window_.logCount("handleNow() exit");
            openFileMenuEntry(kSaveAsY);
            return qvtest::wait_for([&] { return window_.logCount("handleNow(dialog=Save Game Dialog") > dialogs; }, 4) &&
                   !qvtest::wait_for([&] { return window_.logCount("handleNow() exit") > closed; }, 0.7);
        };
        bool open = false;
        for (int attempt = 0; attempt < 4 && !open; ++attempt)
            open = opened();
        ASSERT_TRUE(open) << "Save As";
        const std::string path = folder_.path("saves/" + name + ".sav");
        ASSERT_TRUE(window_.until([&] { nameAndSave(name); }, [&] { return fs::exists(path); }))
            << "the file " << path << " (saved: " << savedNames() << ")";
    }
    // In the save dialog: the name field (showing the current save's file name) emptied, the
    // name typed, Save. Done again as a whole when the file does not come: a click or key
    // the dialog had no ear for yet is lost.
    void nameAndSave(const std::string& name) {
        window_.click(kBoardX + 323, kBoardY + 55);
        window_.key("End" + repeated(" BackSpace", 30));
        window_.type(name);
        window_.click(kBoardX + 574, kBoardY + 64);
    }
    std::string savedNames() const {
        std::string names;
        for (const auto& entry : fs::directory_iterator(folder_.path("saves")))
            names += entry.path().filename().string() + " ";
        return names;
    }
    // File, then Game Menu: the main menu.
    void toMainMenu() {
        const int before = window_.logCount("performAction() -> Game Menu");
        ASSERT_TRUE(window_.until([&] { openFileMenuEntry(kGameMenuY); },
                                  [&] { return window_.logCount("performAction() -> Game Menu") > before; }))
            << "the main menu";
        window_.shotWhen([&](const qvtest::Shot& s) { return buttonEnabled(s, 8); });
    }
    // The File menu of the bar under the play screen opens above it; its entry at the height.
    void openFileMenuEntry(int y) {
        window_.click(42, 752);
        qvtest::pause_ms(300);
        window_.click(40, y);
    }
    // The cheat armies' file of the data folder (Ctrl and [ on the play screen): one unit of the
    // kind at the cell, of the current player unless the owner says otherwise.
    void cheatArmy(const std::string& owner, int x, int y, const std::string& kind) {
        folder_.write("cheat.xml", "<armies><army>" + owner + "<x>" + std::to_string(x) + "</x><y>" +
                                       std::to_string(y) + "</y><unit><type>" + kind +
                                       "</type><num>1</num></unit></army></armies>");
    }
    // Campaign on the main menu, then Start!: the missions of the first campaign (Border Wars).
    void toMissions() {
        ASSERT_TRUE(window_.clickUntilLogged(kColumnX + 35, kColumnY + 15, "performAction() -> Campaign"))
            << "Campaign";
        const qvtest::Shot campaigns = boardShot();
        ASSERT_TRUE(window_.until(
            [&] { window_.click(kNextX, kNextY); },
            [&] { return boardShot().differing(campaigns, kListX - 20, kBoardY + 250, 200, 40) > 200; }, 3, 2))
            << "the missions";
    }
    // Load on the main menu, the saved game of that name chosen in its list (name order) and
    // loaded.
    void loadFromMenu(const std::string& name) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.path("saves")))
            if (entry.path().extension() == ".sav")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        const auto at = std::find(names.begin(), names.end(), name + ".sav");
        ASSERT_NE(names.end(), at) << "no saved game " << name;
        const int row = static_cast<int>(at - names.begin());
        ASSERT_TRUE(window_.clickUntilLogged(kColumnX + 35, kColumnY + 5 * kRow + 15, "handleNow(dialog=Load Game Dialog"))
            << "Load";
        // The row is clicked twice: a click the dialog had no ear for yet would leave the first chosen.
        for (int i = 0; i < 2; ++i)
            window_.click(kBoardX + 68, kBoardY + 60 + 18 * row);
        ASSERT_TRUE(window_.clickUntilLogged(kBoardX + 574, kBoardY + 64, "load() - end")) << "Load " << name;
    }
    // The board with the pointer resting where no widget lies (below its preview).
    qvtest::Shot boardShot() {
        window_.moveTo(kBoardX + 120, kBoardY + 235);
        qvtest::pause_ms(400);
        return window_.shoot();
    }
    // Pixels of the board's Start! that differ between the shots.
    static int startDiffers(const qvtest::Shot& a, const qvtest::Shot& b) {
        return a.differing(b, kNextX - 35, kNextY - 15, 70, 30);
    }
    bool clickAnswering(int x, int y, const std::function<bool()>& condition) {
        return window_.clickAnswering(x, y, condition);
    }
    bool answeringDialogs(const std::function<bool()>& condition, double seconds) {
        return window_.answeringDialogs(condition, seconds);
    }
    // The File menu stands wholly above its button, its eight entries 19 pixels high from 591
    // down: Save As the third, Game Menu the sixth (Quit, the last, right above the button).
    static constexpr int kFileEntryTop = 591;
    static constexpr int kFileEntryH = 19;
    static constexpr int kSaveAsY = kFileEntryTop + 2 * kFileEntryH + kFileEntryH / 2;
    static constexpr int kGameMenuY = kFileEntryTop + 5 * kFileEntryH + kFileEntryH / 2;

    qvtest::GameFolder folder_;
    qvtest::GameWindow window_{folder_};
    qvtest::SavedState saved_;
    std::string failed_;
};

TEST_F(ScriptedGame, APlayerPlaysFromTheMenuToTheEnd) {
    qvtest::GameProcess game(folder_);

    step("1-profile", [&] {
        ASSERT_TRUE(window_.find()) << "no window" << folder_.read("stderr.txt");
        // The version check over the first menu: no service answers here, so Ok.
        ASSERT_TRUE(qvtest::answer_update_check(folder_)) << "the version check";
        // The nine buttons; Campaign and Network refused to the Guest.
        qvtest::Shot menu = window_.shotWhen([&](const qvtest::Shot& s) {
            return s.width == 1024 && buttonEnabled(s, 8) && buttonEnabled(s, 3);
        });
        ASSERT_EQ(1024, menu.width);
        for (int row = 0; row < 9; ++row)
            EXPECT_TRUE(buttonEnabled(menu, row) || buttonDisabled(menu, row)) << "the button of row " << row;
        EXPECT_TRUE(buttonDisabled(menu, 0)) << "Campaign, for the Guest";
        const int guestGreeting = greetingEnd(menu);
        ASSERT_GT(guestGreeting, 100) << "the greeting";

        // The avatar opens the profile screen; the name typed, Apply.
        ASSERT_TRUE(window_.clickUntilLogged(115, 295, "performAction() -> Profile")) << "the profile screen";
        const std::string profile = folder_.path("profile/Tester.qvp");
        ASSERT_TRUE(window_.until(
            [&] {
                window_.click(kBoardX + 150, kBoardY + 146);  // the name field
                window_.key("End" + repeated(" BackSpace", 8));
                window_.type("Tester");
                window_.click(kNextX, kNextY);  // Apply
            },
            [&] { return fs::exists(profile) && window_.logCount("performAction() -> Game Menu") > 0; }, 3, 6))
            << "the profile made";
        EXPECT_NE(std::string::npos, folder_.read("profile/Tester.qvp").find("<Name>Tester</Name>"));
        EXPECT_NE(std::string::npos, folder_.read("config/options.xml").find("<profile>Tester</profile>"));
        // The greeting names Tester (a longer name than Guest's); Campaign is open to a profile.
        menu = window_.shotWhen([&](const qvtest::Shot& s) { return buttonEnabled(s, 0); });
        EXPECT_TRUE(buttonEnabled(menu, 0)) << "Campaign, for Tester";
        EXPECT_GT(greetingEnd(menu), guestGreeting) << "the greeting names the new profile";
    });

    step("2-hotseat", [&] {
        ASSERT_TRUE(window_.clickUntilLogged(kColumnX + 35, kColumnY + 3 * kRow + 15, "performAction() -> New Game"))
            << "Hotseat";
        // The maps in name order: two_fords is the fourth.
        ASSERT_TRUE(window_.clickUntilLogged(kBoardX + 40, kBoardY + 250 + 3 * 18 + 9, "Map Name = Two Fords"))
            << "two_fords chosen";
        // Its slots as the map offers them: slot 1 "Men" (a human), slot 2 "Dark [ai]".
        for (int page = 0; page < 2; ++page)
            ASSERT_TRUE(window_.clickUntilLogged(kNextX, kNextY, "Initialize dialog player")) << "Next, page " << page;
        ASSERT_TRUE(window_.clickUntilLogged(kNextX, kNextY, "performAction() -> Play Game")) << "Start!";
        ASSERT_TRUE(
            qvtest::wait_for([&] { return window_.logCount("setNewTurnActionDone() -> 1, Lord Tester") > 0; }, 60))
            << "the first turn of Lord Tester";
        // The map, the panels and the starting army at the capital.
        const qvtest::Shot play =
            window_.shotWhen([&](const qvtest::Shot& s) { return armyPixels(s, kCapitalX, kCapitalY) > 200; });
        EXPECT_GT(armyPixels(play, kCapitalX, kCapitalY), 200) << "the army at the capital";
        EXPECT_GT(play.countWhere(0, 0, 760, 600, grass_green), 5000) << "plains of the map";
    });

    // Walked to: five steps to the road south of the capital and along it, as far as the army's
    // five move points take it.
    const int toX = 5;
    const int toY = 6;
    // The battle screen of the army's fight.
    qvtest::Shot field;
    // Where the army stands after its battle, with how many units.
    int armyX = toX;
    int armyY = toY;
    int armyUnits = 0;
    step("3-walk", [&] {
        const qvtest::Shot before = window_.shoot();
        // Selected: its units appear in the panel below the map.
        ASSERT_TRUE(window_.until([&] { window_.click(cell_centre(kCapitalX), cell_centre(kCapitalY)); },
                                  [&] { return window_.shoot().differing(before, 0, 605, 300, 50) > 500; }))
            << "the army selected";
        const std::string moved = "on_global_map_move] Army [";
        const int moves = window_.logCount(moved);
        // The first click plans the path, the second walks it.
        ASSERT_TRUE(window_.until([&] { window_.click(cell_centre(toX), cell_centre(toY)); },
                                  [&] { return window_.logCount(moved) >= moves + 5; }, 6, 3))
            << "the army walked";
        const qvtest::Shot there = window_.shotWhen([&](const qvtest::Shot& s) {
            return armyPixels(s, toX, toY) > 200 && armyPixels(s, kCapitalX, kCapitalY) < 50;
        });
        EXPECT_GT(armyPixels(there, toX, toY), 200) << "the army drawn at its new cell";
        EXPECT_LT(armyPixels(there, kCapitalX, kCapitalY), 50) << "and gone from the capital";

        // The hover text: up under the pointer resting on a plains cell, gone when it leaves.
        const auto restAt = [&](int x, int y) {
            window_.moveTo(x, y);
            qvtest::pause_ms(1200);
            return window_.shoot();
        };
        const qvtest::Shot away = restAt(cell_centre(8), cell_centre(12));
        const qvtest::Shot hover = restAt(cell_centre(0), cell_centre(4));
        const qvtest::Shot awayAgain = restAt(cell_centre(8), cell_centre(12));
        EXPECT_GT(hover.differing(away, 0, cell_centre(4) + 10, 200, 40), 400) << "the hover text";
        EXPECT_LT(awayAgain.differing(away, 0, cell_centre(4) + 10, 200, 40), 100) << "the hover text gone";

        ASSERT_NO_FATAL_FAILURE(saveWithCtrlS("scripted", true));
        const qvtest::SavedState state = savedState("scripted");
        bool found = false;
        for (const qvtest::SavedArmy& army : state.armiesOf(1))
            found = found || (army.x == toX && army.y == toY && army.units == 7);
        EXPECT_TRUE(found) << state.text();
        ASSERT_NE(nullptr, state.player(1));
        EXPECT_EQ("Lord Tester", state.player(1)->name);
        EXPECT_FALSE(state.player(1)->computer);
        ASSERT_NE(nullptr, state.player(2));
        EXPECT_TRUE(state.player(2)->computer) << "slot 2, the computer";
    });

    step("4-castle", [&] {
        // The cheat's thousand pieces, saved: the treasury and the castle before the purchase.
        window_.key("ctrl+bracketright");
        ASSERT_NO_FATAL_FAILURE(saveWithCtrlS("scripted", false));
        const qvtest::SavedState before = savedState("scripted");
        ASSERT_NE(nullptr, before.player(1));
        ASSERT_GE(before.player(1)->gold, kStablesPrice) << "the cheat's gold";
        const qvtest::SavedCastle* castle = before.castleAt(kCastleX, kCastleY);
        ASSERT_NE(nullptr, castle) << before.text();
        ASSERT_FALSE(castle->stables) << before.text();
        const std::string weapon = castle->weapon;

        // Nothing selected (a right click on an empty cell), then the castle clicked: its manager.
        window_.click(cell_centre(8), cell_centre(12), 3);
        ASSERT_TRUE(window_.clickUntilLogged(cell_centre(kCastleX), cell_centre(kCastleY),
                                             "handleNow(dialog=CityEditDialog"))
            << "the castle's dialog";
        // The dialog shot with the pointer resting where no widget lies (right of the tabs).
        const auto resting = [&] {
            window_.moveTo(kCastleDialogX + 420, kCastleDialogY + 50);
            qvtest::pause_ms(400);
            return window_.shoot();
        };
        // Clicks at the dialog's point until its rectangle there differs from the shot in more
        // than the pixels.
        const auto clickChanging = [&](int x, int y, const qvtest::Shot& from, int left, int top, int w, int h,
                                       int pixels) {
            return window_.until([&] { window_.click(kCastleDialogX + x, kCastleDialogY + y); },
                                 [&] {
                                     return resting().differing(from, kCastleDialogX + left, kCastleDialogY + top, w,
                                                                h) > pixels;
                                 },
                                 3, 1);
        };
        // The batch's weapon stepped on: its picture changes.
        ASSERT_TRUE(clickChanging(83 + 24, 134 + 24, resting(), 83, 134, 48, 48, 100)) << "the weapon changed";
        // The Construction page, then the Stables' Build: the button goes grey.
        ASSERT_TRUE(clickChanging(140 + 55 + 24, 7 + 24, resting(), 20, 65, 500, 300, 3000)) << "the Construction page";
        ASSERT_TRUE(clickChanging(30 + 35, 220 + 10, resting(), 30, 220, 70, 20, 50)) << "the stables bought";
        resting().save(outputDir() + "/4-castle-dialog.ppm");
        // Enter is the dialog's Ok.
        ASSERT_TRUE(window_.keyUntilLogged("Return", "handleNow() exit")) << "the castle's dialog closed";

        ASSERT_NO_FATAL_FAILURE(saveWithCtrlS("scripted", false));
        const qvtest::SavedState after = savedState("scripted");
        ASSERT_NE(nullptr, after.player(1));
        EXPECT_EQ(before.player(1)->gold - kStablesPrice, after.player(1)->gold) << "the stables' price paid";
        castle = after.castleAt(kCastleX, kCastleY);
        ASSERT_NE(nullptr, castle) << after.text();
        EXPECT_TRUE(castle->stables) << "the stables built: " << after.text();
        EXPECT_NE(weapon, castle->weapon) << "the batch's weapon changed";
    });

    step("5-end-turn", [&] {
        const int tester = window_.logCount("setNewTurnActionDone() -> 1, Lord Tester");
        const int computer = window_.logCount("COMPUTER TURN -> ");
        // End Turn, then the end-of-turn board's Begin (Enter).
        ASSERT_TRUE(window_.clickUntilLogged(325, 752, "handleNow(dialog=End turn dialog")) << "End Turn";
        ASSERT_TRUE(window_.until([&] { window_.key("Return"); },
                                  [&] { return window_.logCount("COMPUTER TURN -> ") > computer; }))
            << "Begin";
        // The computer's turn, shown while it plays: "<name> is moving..." over the map.
        const qvtest::Shot moving = window_.shoot();
        moving.save(outputDir() + "/5-computer-moving.ppm");
        // The offers and reports of the new turn answered (Enter).
        ASSERT_TRUE(answeringDialogs(
            [&] { return window_.logCount("setNewTurnActionDone() -> 1, Lord Tester") > tester; }, 120))
            << "the turn back to Lord Tester";
        answeringDialogs([] { return false; }, 2);
        EXPECT_NE(std::string::npos, window_.log().find("COMPUTER TURN -> 1, player id 2")) << "the computer's turn";
    });

    step("6-battle", [&] {
        // The player's own cheat armies: an orc of the dark side beside the army.
        cheatArmy("<player>2</player>", toX + 1, toY, "ORC");
        const qvtest::Shot map = window_.shoot();
        ASSERT_TRUE(window_.until(
            [&] { window_.key("ctrl+bracketleft"); },
            [&] { return window_.shoot().differing(map, (toX + 1) * kCell, toY * kCell, kCell, kCell) > 200; }))
            << "the enemy beside the army";
        // The army selected, the enemy clicked: the battle on the battle screen.
        const int battles = window_.logCount("Battle::run_battle(");
        const qvtest::Shot before = window_.shoot();
        ASSERT_TRUE(clickAnswering(cell_centre(toX), cell_centre(toY),
                                   [&] { return window_.shoot().differing(before, 0, 605, 300, 50) > 300; }))
            << "the army selected";
        ASSERT_TRUE(clickAnswering(cell_centre(toX + 1), cell_centre(toY),
                                   [&] { return window_.logCount("Battle::run_battle(") > battles; }))
            << "the attack";
        field =
            window_.shotWhen([&](const qvtest::Shot& s) { return s.differing(map, 120, 100, 400, 280) > 40000; }, 10);
        field.save(outputDir() + "/6-battle-screen.ppm");
        EXPECT_GT(field.differing(map, 120, 100, 400, 280), 40000) << "the battle screen";
        // At the fight's end S offers the replay's saving (an S before the end is read and
        // passed over).
        const int saveDialogs = window_.logCount("handleNow(dialog=Save Game Dialog");
        ASSERT_TRUE(window_.until([&] { window_.key("s"); },
                                  [&] { return window_.logCount("handleNow(dialog=Save Game Dialog") > saveDialogs; },
                                  20, 1.5))
            << "the replay's save dialog";
        const std::string replay = folder_.path("replay/scripted.rep");
        ASSERT_TRUE(window_.until([&] { nameAndSave("scripted"); }, [&] { return fs::exists(replay); }))
            << "the replay saved";
        ASSERT_TRUE(answeringDialogs([&] { return window_.logCount("shut_downb()") > 0; }, 20)) << "the battle's end";
        answeringDialogs([] { return false; }, 2);
        // The orc is gone; the army won the cell.
        ASSERT_NO_FATAL_FAILURE(saveWithCtrlS("scripted", false));
        const qvtest::SavedState after = savedState("scripted");
        EXPECT_TRUE(std::none_of(after.armies.begin(), after.armies.end(), [&](const qvtest::SavedArmy& a) {
            return a.owner == 2 && a.x == toX + 1 && a.y == toY;
        })) << after.text();
        for (const qvtest::SavedArmy& army : after.armiesOf(1))
            if (army.units > armyUnits) {
                armyUnits = army.units;
                armyX = army.x;
                armyY = army.y;
            }
    });

    step("7-save-and-load", [&] {
        // The cheat's gold first, so that the save differs from the autosave of the turn's
        // end; then Ctrl+S saves as "scripted" (the name given before).
        window_.key("ctrl+bracketright");
        ASSERT_NO_FATAL_FAILURE(saveWithCtrlS("scripted", false));
        saved_ = savedState("scripted");
        EXPECT_EQ(2, saved_.turn) << "the turn after the computer's";
        ASSERT_NE(nullptr, saved_.player(1));
        // A treasury of a few dozen pieces with the cheat's thousand on top.
        EXPECT_GE(saved_.player(1)->gold, 1000) << "the cheat's gold";
        // The game in play changes again, then "scripted" is loaded: the game as it was saved.
        window_.key("ctrl+bracketright");
        // Back to the main menu. It offers no Load yet (its state has no load action): the game
        // is resumed and loaded from the play screen.
        ASSERT_NO_FATAL_FAILURE(toMainMenu());
        ASSERT_TRUE(window_.clickUntilLogged(kColumnX + 35, kColumnY + 4 * kRow + 15, "performAction() -> Play Game"))
            << "Resume";
        ASSERT_TRUE(window_.keyUntilLogged("ctrl+l", "handleNow(dialog=Load Game Dialog")) << "the load dialog";
        // The saved games in name order: autosave (of the turn's end), scripted. The row is
        // clicked twice: a click the dialog had no ear for yet would leave the autosave chosen.
        for (int i = 0; i < 2; ++i)
            window_.click(kBoardX + 68, kBoardY + 60 + 18);
        ASSERT_TRUE(window_.clickUntilLogged(kBoardX + 574, kBoardY + 64, "load() - end")) << "Load";
        ASSERT_TRUE(window_.logCount("load_game() !") > 0) << "nothing was loaded";
        ASSERT_NO_FATAL_FAILURE(saveAs("reloaded"));
        EXPECT_EQ(saved_.text(), savedState("reloaded").text());
        // The army is drawn where it stood.
        const qvtest::Shot there =
            window_.shotWhen([&](const qvtest::Shot& s) { return armyPixels(s, armyX, armyY) > 200; });
        EXPECT_GT(armyPixels(there, armyX, armyY), 200) << "the army drawn at its cell";
    });

    step("8-campaign", [&] {
        // The player's own cheat armies: one beside the meadow beyond the river.
        cheatArmy("", kMeadowX, kMeadowY - 1, "SWORDSMAN");
        ASSERT_NO_FATAL_FAILURE(toMainMenu());
        ASSERT_NO_FATAL_FAILURE(toMissions());
        // The first mission is chosen and can be started; the second is locked: Start! greys.
        const qvtest::Shot open = boardShot();
        ASSERT_TRUE(window_.until([&] { window_.click(kListX, list_row(1)); },
                                  [&] { return startDiffers(boardShot(), open) > 100; }, 3, 1))
            << "the second mission locked";
        ASSERT_TRUE(window_.until([&] { window_.click(kListX, list_row(0)); },
                                  [&] { return startDiffers(boardShot(), open) < 20; }, 3, 1))
            << "the first mission chosen";
        const int turns = window_.logCount("setNewTurnActionDone() -> 1,");
        ASSERT_TRUE(window_.clickUntilLogged(kNextX, kNextY, "performAction() -> Play Game")) << "Start!";
        // Its welcome closed, the player's first turn.
        ASSERT_TRUE(answeringDialogs([&] { return window_.logCount("setNewTurnActionDone() -> 1,") > turns; }, 60))
            << "the mission's first turn";
        // The company selected and walked to the road, the next cell: the first objective met.
        const std::string moved = "on_global_map_move] Army [";
        const auto walk = [&](int fromX, int fromY, int toX, int toY) {
            // Nothing selected first (a right click on an empty cell): a click on an army of
            // the player's then selects it instead of leading the selected one there.
            window_.click(cell_centre(8), cell_centre(12), 3);
            qvtest::pause_ms(500);
            const qvtest::Shot before = window_.shoot();
            if (!clickAnswering(cell_centre(fromX), cell_centre(fromY),
                                [&] { return window_.shoot().differing(before, 0, 605, 300, 50) > 300; }))
                return false;
            const int moves = window_.logCount(moved);
            const int battles = window_.logCount("Battle::run_battle(");
            return clickAnswering(cell_centre(toX), cell_centre(toY), [&] {
                return window_.logCount(moved) > moves || window_.logCount("Battle::run_battle(") > battles;
            });
        };
        // A fight on the way (an enemy that met the army) is answered with Enter and fought: a
        // battle's end waits for a key. Two minutes, for the sanitizer builds.
        const int battles = window_.logCount("Battle::run_battle(");
        const auto fightingThrough = [&](const std::function<bool()>& condition, double seconds) {
            return answeringDialogs(
                [&] {
                    if (window_.logCount("Battle::run_battle(") > battles)
                        window_.key("Return");
                    return condition();
                },
                seconds);
        };
        ASSERT_TRUE(walk(kCompanyX, kCompanyY, kRoadX, kRoadY)) << "the company on the road";
        ASSERT_TRUE(fightingThrough([&] { return window_.logCount("handleNow(dialog=Reach the road") > 0; }, 120))
            << "the road's objective";
        answeringDialogs([] { return false; }, 2);
        // The cheat's army beside the meadow, walked onto it: the mission won. Its outcome,
        // the victory and the score, each closed, then the main menu.
        ASSERT_TRUE(window_.until([&] { window_.key("ctrl+bracketleft"); },
                                  [&] { return armyPixels(window_.shoot(), kMeadowX, kMeadowY - 1) > 100; }))
            << "the cheat's army";
        // Saved just before the win (the new mission's first save asks for its name).
        ASSERT_NO_FATAL_FAILURE(saveWithCtrlS("beforewin", true));
        const std::string autosave = folder_.path("saves/autosave.sav");
        const auto autosaved = [&] { return fs::exists(autosave) ? fs::last_write_time(autosave) : fs::file_time_type(); };
        const fs::file_time_type autosavedBefore = autosaved();
        // The army walked onto the meadow: the victory, then the score, each closed, then the
        // main menu. Nothing of the game goes on after its end: no turn, no autosave.
        const auto winOnTheMeadow = [&] {
            const int menus = window_.logCount("performAction() -> Game Menu");
            const int victories = window_.logCount("handleNow(dialog=Victory Condition Dialog");
            const int scores = window_.logCount("handleNow(dialog=Game Score");
            ASSERT_TRUE(walk(kMeadowX, kMeadowY - 1, kMeadowX, kMeadowY)) << "the army on the meadow";
            ASSERT_TRUE(fightingThrough(
                [&] { return window_.logCount("handleNow(dialog=Victory Condition Dialog") > victories; }, 120))
                << "the victory";
            // Its picture closes by its Ok alone; the score then by Enter.
            const int exits = window_.logCount("handleNow() exit");
            ASSERT_TRUE(window_.until([&] { window_.click(kNextX, kNextY); },
                                      [&] { return window_.logCount("handleNow() exit") > exits; }))
                << "the victory's Ok";
            ASSERT_TRUE(
                answeringDialogs([&] { return window_.logCount("performAction() -> Game Menu") > menus; }, 30))
                << "the mission's end";
            EXPECT_GT(window_.logCount("handleNow(dialog=Game Score"), scores) << "the score";
            const std::string log = window_.log();
            EXPECT_EQ(std::string::npos, log.find("end_turn() - BEGIN", log.rfind("handleNow(dialog=Game Score")))
                << "a turn after the mission's end";
            EXPECT_TRUE(autosaved() == autosavedBefore) << "an autosave after the mission's end";
        };
        ASSERT_NO_FATAL_FAILURE(winOnTheMeadow());
        EXPECT_NE(std::string::npos, folder_.read("profile/Tester.qvp").find(kFirstMission))
            << "the mission won, in the profile";

        // The save taken just before the win, loaded from the menu, plays to the same end.
        ASSERT_NO_FATAL_FAILURE(loadFromMenu("beforewin"));
        ASSERT_TRUE(answeringDialogs([&] { return armyPixels(window_.shoot(), kMeadowX, kMeadowY - 1) > 100; }, 30))
            << "the army beside the meadow, as saved";
        ASSERT_NO_FATAL_FAILURE(winOnTheMeadow());

        // A save of the game after its end (made by the engine here: the game saves none) loads
        // to its outcome, told, and then the menu.
        ASSERT_EQ("", qvtest::write_finished_copy(folder_.path("saves/beforewin.sav"), folder_.path("saves/finished.sav")));
        const int menus = window_.logCount("performAction() -> Game Menu");
        const int turnsBefore = window_.logCount("end_turn() - BEGIN");
        ASSERT_NO_FATAL_FAILURE(loadFromMenu("finished"));
        ASSERT_TRUE(answeringDialogs([&] { return window_.logCount("performAction() -> Game Menu") > menus; }, 30))
            << "back to the menu";
        EXPECT_EQ(1, window_.logCount("the loaded game: This game is over: its mission was won.")) << "the outcome told";
        EXPECT_EQ(turnsBefore, window_.logCount("end_turn() - BEGIN")) << "a turn of a finished game";
        // The second mission, chosen (its row lit), can be started now.
        ASSERT_NO_FATAL_FAILURE(toMissions());
        const qvtest::Shot missions = boardShot();
        ASSERT_TRUE(window_.until(
            [&] { window_.click(kListX, list_row(1)); },
            [&] { return boardShot().differing(missions, kListX - 20, list_row(1) - 9, 200, 18) > 100; }, 3, 1))
            << "the second mission chosen";
        EXPECT_LT(startDiffers(boardShot(), open), 20) << "the second mission open";
        ASSERT_TRUE(window_.clickUntilLogged(kBoardX + 65, kBoardY + 445, "performAction() -> Game Menu")) << "Back";
    });

    // The battle's replay, from the main menu where the campaign left the player.
    step("6-replay", [&] {
        // Replay on the main menu: the saved replay chosen and Load; the fight again on the
        // battle screen between the same sides (the panels' titles at its left and right), Esc
        // hurries it, then the menu.
        const qvtest::Shot menu = window_.shoot();
        ASSERT_TRUE(window_.clickUntilLogged(kColumnX + 35, kColumnY + 6 * kRow + 15,
                                             "handleNow(dialog=Load Replay Dialog"))
            << "Replay";
        const int menus = window_.logCount("performAction() -> Game Menu");
        const int exits = window_.logCount("handleNow() exit");
        ASSERT_TRUE(window_.until(
            [&] {
                window_.click(kBoardX + 68, kBoardY + 60);
                window_.click(kBoardX + 574, kBoardY + 64);
            },
            [&] { return window_.logCount("handleNow() exit") > exits; }))
            << "the replay loaded";
        const auto sidesShown = [&](const qvtest::Shot& s) {
            return s.differing(menu, 120, 100, 400, 280) > 40000 && s.differing(field, 30, 228, 100, 20) < 20 &&
                   s.differing(field, 540, 228, 100, 20) < 20;
        };
        const qvtest::Shot again = window_.shotWhen(sidesShown, 20);
        again.save(outputDir() + "/6-replay-screen.ppm");
        EXPECT_TRUE(sidesShown(again)) << "the fight replayed on the battle screen";
        ASSERT_TRUE(window_.until([&] { window_.key("Escape"); },
                                  [&] { return window_.logCount("performAction() -> Game Menu") > menus; }, 10, 3))
            << "the replay's end: the menu";
    });

    step("9-quit", [&] {
        // On the main menu, where the replay came back to: Quit asks first, answered No (the
        // menu stays), then Quit again and Yes.
        const std::string question = "handleNow(dialog=Really want to quit?";
        ASSERT_TRUE(window_.clickUntilLogged(kColumnX + 35, kColumnY + 8 * kRow + 15, question)) << "Quit";
        ASSERT_TRUE(qvtest::answer_quit_question(folder_, false)) << "No";
        ASSERT_TRUE(window_.clickUntilLogged(kColumnX + 35, kColumnY + 8 * kRow + 15, question)) << "Quit again";
        ASSERT_TRUE(qvtest::answer_quit_question(folder_, true)) << "Yes";
        ASSERT_TRUE(qvtest::wait_for([&] { return window_.logCount("Deinit game... done") > 0; }, 60)) << "the end";
        const int code = game.wait(60);
        EXPECT_EQ(0, code) << "the exit code; " << sanitizerReport();
        const std::string log = window_.log();
        EXPECT_NE(std::string::npos, log.find("Deinit game... done"));
        EXPECT_EQ(std::string::npos, log.find("[Error]")) << "an Error line";
        // The web requests (the first menu's version check) went to the test's unused host,
        // whatever serves the default one on this machine.
        EXPECT_FALSE(qvtest::requested_urls(log).empty()) << "the version check's request";
        EXPECT_EQ(std::vector<std::string>{}, qvtest::requests_elsewhere(log));
        // Every door the game knocked at was answered by the program.
        const std::size_t quiet = log.find("no service installed - nothing done");
        if (quiet != std::string::npos) {
            const std::size_t line = log.rfind('\n', quiet) + 1;
            ADD_FAILURE() << "a door left quiet: " << log.substr(line, log.find('\n', quiet) - line);
        }
        EXPECT_FALSE(folder_.exists("logs/crash.dmp")) << "a crash report";
    });
}

}  // namespace
