// Saving and loading a game through the dialogs on two_fords' play screen, by real keys and
// clicks: the game saved under a typed name loads back as it was, names that would leave the
// folder are refused, and files that cannot be loaded are told apart (a newer build's save, a
// cut file, a save that passes the version check but breaks on loading) without touching the
// game in play.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "alw/dialog_component.h"
#include "alw/font.h"
#include "alw/text_input.h"
#include "alw/ui_manager.h"
#include "alw/widgets.h"
#include "app/common/battle_screen.h"
#include "app/common/end_turn.h"
#include "app/common/version.h"
#include "app/game_fonts.h"
#include "app/screenshot.h"
#include "app/shell_services.h"
#include "app_states/built_dialogs.h"
#include "army/army.h"
#include "army/battle/battle_replay.h"
#include "army/battle/replay_file.h"
#include "play/file_dialogs.h"
#include "play/score_dialogs.h"
#include "play/turn_dialogs.h"
#include "play_hands.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "world/saved_game.h"

namespace file_dialogs_test {

namespace fs = std::filesystem;

// The 640 x 480 dialog in the middle of the 1024 x 768 screen.
constexpr int kX = 192;
constexpr int kY = 144;
const zul::Point kAction(kX + 575, kY + 65);
const zul::Point kCancel(kX + 575, kY + 105);
const zul::Point kNameField(kX + 325, kY + 55);
// The name field's right end, right of a short name; the list's first entry.
const zul::Point kNameFieldEnd(kX + 395, kY + 55);
const zul::Point kFirstListed(kX + 60, kY + 56);
// The band of the version warning.
constexpr int kWarningX1 = kX + 15;
constexpr int kWarningY1 = kY + 438;
constexpr int kWarningX2 = kX + 560;
constexpr int kWarningY2 = kY + 462;

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A warning's red and the Ok's green, as drawn on the board's parchment: the green is darkened
// there until it reads (no pixel of the warm parchment has more green than red).
bool red(const qvtest::Rgb& c) { return c.r > c.g + 80 && c.r > c.b + 80; }
bool green(const qvtest::Rgb& c) { return c.g > c.r + 30 && c.g > c.b + 30; }

// The pixels the text sets in Sylfaen 15.
int ink_of(const std::string& text) {
    alw::albitmap scratch(create_bitmap(600, 40));
    clear_to_color(scratch.get(), 0);
    get_font_sylfaen15()->textout(text, scratch.get(), 0, 0, makecol(255, 0, 0), true);
    int n = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 600; ++x)
            n += getr(getpixel(scratch.get(), x, y)) > 120;
    return n;
}

class FileDialogs : public qvtest::PlayHands {
protected:
    void SetUp() override {
        PlayHands::SetUp();
        startTwoFords();
        current_save_name.clear();
    }
    void TearDown() override {
        current_save_name.clear();
        PlayHands::TearDown();
    }
    static void emptySaves() {
        fs::remove_all("saves");
        fs::create_directories("saves");
    }
    // Save or Load pressed. A button that works closes the dialog; a disabled one leaves it
    // open, and Cancel closes it then. True when the dialog stayed open.
    bool pressAction(std::size_t base, bool works) {
        click(kAction);
        if (!works)
            settle(10);
        const bool stayed = layers() > base;
        // Cancel, pressed again should a loaded machine lose the click.
        for (int attempt = 0; attempt < 3 && stayed && layers() > base; ++attempt) {
            click(kCancel);
            qvtest::wait_until([&] { return layers() <= base; }, 5000);
        }
        EXPECT_TRUE(waitForClose(base));
        return stayed;
    }
    // The name in the save board's box.
    static std::string name_in(SaveGameDialog& board) {
        return dynamic_cast<alw::TextInputProc&>(*board.findComponent("SaveName")).getText();
    }
    // On the hands' thread: the name in the box of the save board on top ("" without one).
    std::string nameInBox() {
        std::string text;
        reads_.atTop<SaveGameDialog>([&](SaveGameDialog& shown) { text = name_in(shown); });
        return text;
    }
    // On the hands' thread: the name of the dialog on top (a question's name is its text).
    std::string topName() {
        std::string name;
        reads_.atTop<alw::AllegroDialogBase>([&](alw::AllegroDialogBase& shown) { name = shown.getName(); });
        return name;
    }
    // On the hands' thread: the middle of the named button of the dialog on top.
    zul::Point buttonOnTop(const std::string& name) {
        zul::Point at(-1, -1);
        reads_.atTop<alw::AllegroDialogBase>([&](alw::AllegroDialogBase& shown) {
            if (const alw::DialogComponent* button = shown.findComponent(name))
                at = centre_of(*button);
        });
        EXPECT_NE(-1, at.x) << "no button " << name;
        return at;
    }
    static zul::Point centre_of(const alw::DialogComponent& widget) {
        return zul::Point(widget.x + widget.w / 2, widget.y + widget.h / 2);
    }
    int warningPixels(bool (*test)(const qvtest::Rgb&)) {
        return screenPixels(kWarningX1, kWarningY1, kWarningX2, kWarningY2, test);
    }
};

TEST_F(FileDialogs, AGameSavedUnderATypedNameLoadsBackAsItWasSaved) {
    emptySaves();
    Player* men = current_player;
    const int menId = men->getId();
    Army* army = makeArmy(1, 1, men);
    update_fog_of_war(men);
    men->setGold(1234);
    show_grid = true;
    show_health_armour = false;
    const int turn = turn_counter;
    withHands([&] {
        const std::size_t base = layers();
        ASSERT_TRUE(ctrlKeyOpens("s", base));
        click(kNameField);
        type("Game1");
        settle();
        shot("save_dialog_named");
        click(kAction);
        ASSERT_TRUE(waitForClose(base));
    });
    ASSERT_TRUE(fs::is_regular_file("saves/Game1.sav"));
    EXPECT_EQ(1, display_.count("Game saved as < saves/Game1.sav >"));
    EXPECT_EQ("saves/Game1.sav", current_save_name);
    const std::string saved = bytes_of("saves/Game1.sav");

    // The game goes on: the army moves, gold is spent, the options change, an army is selected.
    get_map_pos(1, 1)->removeArmy(army);
    army->setPosition(zul::Point(2, 1));
    ASSERT_EQ(army, get_map_pos(2, 1)->getArmy());
    men->setGold(99);
    show_grid = false;
    show_health_armour = true;
    selected_army = army;
    display_.clear();
    bool green = false;
    int ticks[2] = {-1, -1};
    withHands([&] {
        const std::size_t base = layers();
        // File, "&Load".
        chooseFromBar(0, 0);
        ASSERT_TRUE(waitForDialog(base)) << "the load dialog";
        shot("load_dialog_ok");
        green = warningPixels(&file_dialogs_test::green) > 20 && warningPixels(&red) == 0;
        click(kAction);
        ASSERT_TRUE(waitForClose(base));
        // The Options menu's check marks as saved: Show Grid on, Show Health/Armour off.
        openBarMenu(2);
        shot("options_after_load");
        ticks[0] = tickPixels(1);
        ticks[1] = tickPixels(2);
        closeMenu();
    });
    EXPECT_TRUE(green) << "\"Ok\" in green";
    EXPECT_GT(ticks[0], ticks[1] + 10) << "Show Grid checked, Show Health/Armour not";
    EXPECT_TRUE(display_.texts().empty()) << ::testing::PrintToString(display_.texts());
    ASSERT_TRUE(current_player);
    Player* loaded = PlayerUtil::getPlayerById(menId);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(1234.0f, loaded->getGold());
    EXPECT_EQ(turn, turn_counter);
    ASSERT_TRUE(get_map_pos(1, 1)->getArmy()) << "the army stands where it was saved";
    EXPECT_FALSE(get_map_pos(2, 1)->getArmy());
    EXPECT_EQ(nullptr, selected_army);
    EXPECT_TRUE(show_grid);
    EXPECT_FALSE(show_health_armour);
    EXPECT_EQ("saves/Game1.sav", current_save_name);

    // Saved again under the same name without a dialog: the same bytes.
    fs::remove("saves/Game1.sav");
    withHands([&] {
        ASSERT_TRUE(ctrlKey("s", [] { return fs::is_regular_file("saves/Game1.sav"); }));
        settle();
    });
    EXPECT_TRUE(saved == bytes_of("saves/Game1.sav")) << "the same bytes";
}

// "Save" on the end-of-turn board of a hotseat game: the save dialog, the game saved under the
// typed name with its pop-up; Exit then leaves without asking "Exit without saving?".
TEST_F(FileDialogs, TheEndOfTurnBoardSavesAHotseatGameAndThenExitsWithoutAsking) {
    emptySaves();
    qvtest::BuiltDialogs dialogs;
    std::size_t builtBeforeExit = 0;
    std::size_t builtAfterExit = 0;
    bool begun = true;
    withHands(
        [&] {
            auto* board = dialogs.wait<EndTurnStateDialog>(0, 10);
            ASSERT_TRUE(board);
            zul::Point save, exit;
            ASSERT_TRUE(reads_.atTop<EndTurnStateDialog>([&](EndTurnStateDialog& shown) {
                const alw::DialogComponent* button = shown.findComponent("Save");
                save = zul::Point(button->x + 35, button->y + 15);
                button = shown.findComponent("Exit");
                exit = zul::Point(button->x + 35, button->y + 15);
            }));
            std::size_t before = dialogs.count();
            click(save);
            auto* chooser = dialogs.wait<SaveGameDialog>(before, 10);
            ASSERT_TRUE(chooser);
            click(kNameField);
            type("Turn5");
            settle();
            click(kAction);
            ASSERT_TRUE(qvtest::BuiltDialogs::gone(chooser, 10));
            ASSERT_TRUE(qvtest::wait_until([&] { return display_.count("Game saved as") > 0; }, 5000));
            builtBeforeExit = dialogs.count();
            click(exit);
            ASSERT_TRUE(qvtest::BuiltDialogs::gone(board, 10)) << "Exit leaves at once";
            builtAfterExit = dialogs.count();
        },
        90000, [&] { begun = game::ShellPlayScreenService().endTurnDialog(true); });
    end_turn_dialog_open = false;
    EXPECT_FALSE(begun);
    EXPECT_TRUE(fs::is_regular_file("saves/Turn5.sav"));
    EXPECT_EQ(1, display_.count("Game saved as < saves/Turn5.sav >")) << ::testing::PrintToString(display_.texts());
    EXPECT_EQ(builtBeforeExit, builtAfterExit) << "no question before leaving";
}

// The name typed decides the file: the extension in any case, and names that would reach out
// of the folder keep Save disabled.
TEST_F(FileDialogs, TheTypedNameMakesThePathAndNeverLeavesTheFolder) {
    struct Case {
        const char* name;
        const char* typed;
        const char* file;  // null: Save stays disabled, nothing is written
    };
    const Case cases[] = {
        {"the extension in capitals", "Game1.SAV", "saves/Game1.sav"},
        {"another extension before it", "a.sav.txt", "saves/a.sav.txt.sav"},
        {"a parent folder", "../x", nullptr},
        {"a hidden name", ".x", nullptr},
        {"a backslash", "a\\\\b", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptySaves();
        current_save_name.clear();
        display_.clear();
        bool stayed = false;
        withHands([&] {
            const std::size_t base = layers();
            ASSERT_TRUE(ctrlKeyOpens("s", base));
            click(kNameField);
            type(c.typed);
            settle();
            stayed = pressAction(base, c.file != nullptr);
        });
        if (c.file) {
            EXPECT_TRUE(fs::is_regular_file(c.file));
            EXPECT_EQ(1, display_.count(std::string("Game saved as < ") + c.file + " >"));
        } else {
            EXPECT_TRUE(stayed) << "Save was disabled";
            EXPECT_TRUE(fs::is_empty("saves"));
            EXPECT_FALSE(fs::exists("x"));
            EXPECT_TRUE(display_.texts().empty()) << ::testing::PrintToString(display_.texts());
        }
    }
}

// A folder where the file would go: the save fails, is told once, and the game goes on.
TEST_F(FileDialogs, ASaveThatCannotBeWrittenIsToldOnceAndPlayGoesOn) {
    emptySaves();
    fs::create_directories("saves/Game1.sav");
    const int turn = turn_counter;
    withHands([&] {
        const std::size_t base = layers();
        ASSERT_TRUE(ctrlKeyOpens("s", base));
        // The folder is listed, and its name stands in the field.
        click(kAction);
        ASSERT_TRUE(waitForClose(base));
    });
    EXPECT_EQ(1, display_.count("Failed to save game! ")) << ::testing::PrintToString(display_.texts());
    EXPECT_EQ(0, display_.count("Game saved as"));
    EXPECT_TRUE(current_save_name.empty());
    EXPECT_TRUE(fs::is_directory("saves/Game1.sav"));
    EXPECT_TRUE(play()) << "still on the play screen";
    EXPECT_EQ(turn, turn_counter);
}

// Files that are not a game of this build: each is told in the red line (by its text's
// length in ink), Load stays disabled, or the load fails and the game stays as it was.
TEST_F(FileDialogs, FilesThatCannotBeLoadedAreToldAndTheGameStays) {
    const std::string archive = write_game_archive();
    const std::string version = game_version();
    const std::string minor = game_version_minor();
    std::string newerVersion = version;
    const std::size_t minorAt = version.find("." + minor + ".") + 1;
    newerVersion.replace(minorAt, minor.size(), std::to_string(std::stoi(minor) + 1));
    ASSERT_EQ(version.size(), newerVersion.size());
    std::string newer = archive;
    newer.replace(newer.find(version), version.size(), newerVersion);

    emptySaves();
    write_game_file("saves/whole.sav", archive);
    const std::string whole = bytes_of("saves/whole.sav");

    struct Case {
        const char* name;
        std::string bytes;  // the file's bytes
        bool archiveText;   // bytes is archive text to be compressed
        const char* warning;
        bool loads;  // Load is enabled and tried
    };
    const Case cases[] = {
        {"a newer build's save", newer, true, "Warning: save version is higher than build version!", false},
        {"a cut file", whole.substr(0, whole.size() / 2), false, "Warning: old save format!", false},
        {"a save that breaks on loading", archive.substr(0, archive.size() / 2), true, "Ok", true},
    };
    Player* men = current_player;
    men->setGold(777);
    const int turn = turn_counter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptySaves();
        if (c.archiveText) {
            write_game_file("saves/Game1.sav", c.bytes);
        } else {
            std::ofstream out("saves/Game1.sav", std::ios::binary);
            out << c.bytes;
        }
        display_.clear();
        int redInk = -1;
        int greenInk = -1;
        bool stayed = false;
        withHands([&] {
            const std::size_t base = layers();
            ASSERT_TRUE(ctrlKeyOpens("l", base));
            redInk = warningPixels(&red);
            greenInk = warningPixels(&green);
            shot(std::string("load_dialog_") + (c.loads ? "breaks" : c.archiveText ? "newer" : "cut"));
            stayed = pressAction(base, c.loads);
        });
        const int expected = ink_of(c.warning);
        const int shown = c.loads ? greenInk : redInk;
        EXPECT_GT(shown, expected * 6 / 10) << c.warning;
        EXPECT_LT(shown, expected * 14 / 10) << c.warning;
        if (c.loads) {
            ASSERT_EQ(1u, display_.texts().size()) << ::testing::PrintToString(display_.texts());
            EXPECT_NE(std::string::npos, display_.texts()[0].find("saves/Game1.sav")) << display_.texts()[0];
        } else {
            EXPECT_TRUE(stayed) << "Load was disabled";
            EXPECT_TRUE(display_.texts().empty()) << ::testing::PrintToString(display_.texts());
        }
        EXPECT_EQ(men, current_player);
        EXPECT_EQ(777.0f, current_player->getGold());
        EXPECT_EQ(turn, turn_counter);
        EXPECT_TRUE(current_save_name.empty());
    }
}

}  // namespace file_dialogs_test

namespace file_dialogs_test {

// The end of a battle asks for the replay's name: the path ends in ".rep" and nothing is
// written by the dialog (the battle writes the replay).
TEST_F(FileDialogs, TheReplaysNameMakesARepPathAndTheDialogWritesNothing) {
    std::string path = "(none)";
    withHands(
        [&] {
            ASSERT_TRUE(settle(6));
            click(kNameField);
            type("Fight.REP");
            settle();
            click(kAction);
        },
        90000, [&] { path = qvx::battle_screen().saveReplayDialog(); });
    EXPECT_EQ("replay/Fight.rep", path);
    EXPECT_TRUE(fs::is_empty("replay"));
}

// Both name boards have the keys from the moment they open. With a file in the folder the
// box holds its name, the caret at its start: the first letter typed replaces the name, F1
// still takes the screen's picture (its report comes over the board, Escape closes it), and
// Enter saves under the typed name as Save does. The listed file stays as it was.
TEST_F(FileDialogs, ANameTypedAtOnceIsSavedByEnterOnBothBoards) {
    struct Case {
        const char* name;
        const char* folder;
        const char* listed;  // the file in the folder, whose name the box opens with
        // Run on the frames' thread, answering the path; null: Ctrl+S by the hands.
        std::function<std::string()> door;
        const char* saved;  // the path answered
    };
    const Case cases[] = {
        {"Save Game by Ctrl+S", "saves", "saves/autosave.sav", nullptr, "saves/good1.sav"},
        {"the replay's board after a battle", "replay", "replay/fight.rep",
         [] { return qvx::battle_screen().saveReplayDialog(); }, "replay/good1.rep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(c.folder);
        fs::create_directories(c.folder);
        {
            std::ofstream out(c.listed, std::ios::binary);
            out << "an older file";
        }
        fs::remove(screenshot_file);
        current_save_name.clear();
        display_.clear();
        std::string answered = "(none)";
        std::string prefilled;
        std::string typed;
        bool reported = false;
        bool closedByEnter = false;
        // Before the hands (after a frame): the door may have opened the board by the time they
        // begin.
        qvx::play_screen().doFrame();
        const std::size_t base = layers();
        withHands(
            [&] {
                if (c.door) {
                    ASSERT_TRUE(waitForDialog(base));
                } else {
                    ASSERT_TRUE(ctrlKeyOpens("s", base));
                }
                const void* board = top();
                prefilled = nameInBox();
                type("good1");
                settle();
                typed = nameInBox();
                // F1 should a loaded machine lose it.
                for (int attempt = 0; attempt < 3 && !reported; ++attempt) {
                    key("F1");
                    reported = qvtest::wait_until([&] { return watch_->dialog<AfterActionReportDialog>(); }, 5000);
                }
                for (int attempt = 0; attempt < 3 && top() != board; ++attempt) {
                    key("Escape");
                    qvtest::wait_until([&] { return top() == board; }, 5000);
                }
                ASSERT_EQ(board, top()) << "the board after the picture's report";
                key("Return");
                closedByEnter = qvtest::wait_until([&] { return layers() <= base; }, 5000);
                // A board that Enter left open is cancelled.
                for (int attempt = 0; attempt < 3 && layers() > base; ++attempt) {
                    click(kCancel);
                    qvtest::wait_until([&] { return layers() <= base; }, 5000);
                }
            },
            90000, c.door ? std::function<void()>([&] { answered = c.door(); }) : nullptr);
        EXPECT_EQ(fs::path(c.listed).filename().string(), prefilled) << "the box opens with the listed name";
        EXPECT_EQ("good1", typed) << "the letters typed at once replace the listed name";
        EXPECT_TRUE(reported) << "F1's picture offered over the board";
        EXPECT_TRUE(fs::is_regular_file(screenshot_file));
        EXPECT_TRUE(closedByEnter) << "Enter closes the board";
        EXPECT_EQ("an older file", bytes_of(c.listed)) << "the listed file untouched";
        if (c.door) {
            EXPECT_EQ(c.saved, answered);
        } else {
            EXPECT_TRUE(fs::is_regular_file(c.saved));
            EXPECT_EQ(c.saved, current_save_name);
            EXPECT_EQ(1, display_.count(std::string("Game saved as < ") + c.saved + " >"))
                << ::testing::PrintToString(display_.texts());
        }
    }
}

// A listed name is the player's to edit once touched: after an editing key or a click in the
// box, letters go in at the caret; a pick from the list gives the box the keys again and a
// whole name to replace. Enter saves only what Save would: a name that would leave the folder
// leaves the board open and writes nothing.
TEST_F(FileDialogs, TheListedNameGivesWayToTheFirstLetterUntilItIsTouched) {
    struct Case {
        const char* name;
        std::function<void()> edit;  // the hands, on the board as it opened
        const char* saved;           // null: Enter saves nothing and the board stays
    };
    const Case cases[] = {
        {"End, then editing", [this] { key("End BackSpace BackSpace BackSpace BackSpace 2"); }, "saves/autosave2.sav"},
        {"a click at the name's end, then a letter",
         [this] {
             click(kNameFieldEnd);
             type("2");
         },
         "saves/autosave.sav2.sav"},
        {"typed, then the list picked, then typed",
         [this] {
             type("zz");
             click(kFirstListed);
             type("good2");
         },
         "saves/good2.sav"},
        {"a name that would leave the folder", [this] { type("../x"); }, nullptr},
    };
    // After Enter on a board that stays, a letter typed shows that Enter was read.
    const std::string stayed = "../xy";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptySaves();
        {
            std::ofstream out("saves/autosave.sav", std::ios::binary);
            out << "an older file";
        }
        current_save_name.clear();
        bool closedByEnter = false;
        withHands([&] {
            const std::size_t base = layers();
            ASSERT_TRUE(ctrlKeyOpens("s", base));
            c.edit();
            settle();
            key("Return");
            if (c.saved) {
                closedByEnter = qvtest::wait_until([&] { return layers() <= base; }, 5000);
            } else {
                type("y");
                closedByEnter = !reads_.waitUntil([&] {
                    auto* board = qvtest::FrameReads::top_dialog<SaveGameDialog>();
                    return board && name_in(*board) == stayed;
                }, 10000);
            }
            for (int attempt = 0; attempt < 3 && layers() > base; ++attempt) {
                click(kCancel);
                qvtest::wait_until([&] { return layers() <= base; }, 5000);
            }
        });
        EXPECT_EQ(c.saved != nullptr, closedByEnter);
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator("saves"))
            files.push_back("saves/" + entry.path().filename().string());
        std::sort(files.begin(), files.end());
        std::vector<std::string> expected{"saves/autosave.sav"};
        if (c.saved)
            expected.push_back(c.saved);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, files);
        EXPECT_EQ("an older file", bytes_of("saves/autosave.sav"));
        EXPECT_EQ(c.saved ? c.saved : "", current_save_name);
        EXPECT_FALSE(fs::exists("x.sav"));
    }
}

// Each board says at its head what it does, in the middle above the list; Cancel closes it.
TEST_F(FileDialogs, EachBoardIsHeadedWithWhatItDoes) {
    const struct {
        const char* heading;
        std::function<void()> launch;
    } cases[] = {
        {"Save Game", [] { launch_save_game_dialog(); }},
        {"Save Replay", [] { launch_save_replay_dialog(); }},
        {"Load Game", [] { launch_load_game_dialog(0, save_pattern); }},
        {"Load Replay", [] { launch_load_replay_dialog(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        std::string heading;
        int ink = 0;
        withHands(
            [&] {
                ASSERT_TRUE(settle(6));
                reads_.inFrame([&] {
                    const std::shared_ptr<alw::UIManager> top = game::application->getSceneManager().getUIManager();
                    alw::AllegroDialogBase* board = top ? top->getBlockingDialog() : nullptr;
                    if (auto* label = board ? dynamic_cast<alw::Label*>(board->findComponent("Heading")) : nullptr)
                        heading = label->getText();
                });
                // The dark grey letters in the band above the list.
                ink = screenPixels(kX + 170, kY + 8, kX + 470, kY + 40,
                                   [](const qvtest::Rgb& p) { return p.r < 100 && p.g < 100 && p.b < 100; });
                shot(std::string("heading_") + c.heading);
                click(kCancel);
            },
            90000, c.launch);
        EXPECT_EQ(c.heading, heading);
        EXPECT_GT(ink, 40) << "its letters on the board";
    }
}

}  // namespace file_dialogs_test

namespace file_dialogs_test {

// Another game's file is written over only when the player says so. Each way of saving under
// its name (Ctrl+S and Enter, Ctrl+S and a click on Save, the turn board's Save, the replay's
// board after a battle) asks "Replace <name>?" first. No, by Enter as by a click, leaves the file
// byte for byte and the name board open with the listed name in its box, which still gives way
// to the letters typed; the typed name, the same file, asks again, and Yes writes it. The game's
// own save is written again without a word.
TEST_F(FileDialogs, AsksBeforeReplacingAnotherGamesFileButNotItsOwn) {
    struct Case {
        const char* name;
        const char* folder;
        const char* file;  // another game's file, the only one listed
        bool turnBoard;    // the name board opened by the turn board's Save, else by the door or Ctrl+S
        bool byClick;      // the name board's Save clicked, else Enter in its box
        bool replay;       // the replay's board after a battle, the door's
    };
    const Case cases[] = {
        {"Ctrl+S and Enter", "saves", "saves/bravo.sav", false, false, false},
        {"Ctrl+S and a click on Save", "saves", "saves/bravo.sav", false, true, false},
        {"the turn board's Save", "saves", "saves/bravo.sav", true, false, false},
        {"the replay's board after a battle", "replay", "replay/bravo.rep", false, false, true},
    };
    const std::string theirs = "another game's file";
    // The fight whose record the replay's board names.
    Army* fighters = makeArmy(1, 1, current_player, 2);
    const battle::BattleReplay record(fighters->getUnits(), fighters->getUnits(), std::vector<Unit*>(), 7,
                                      battle::StaticDefenses());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(c.folder);
        fs::create_directories(c.folder);
        {
            std::ofstream out(c.file, std::ios::binary);
            out << theirs;
        }
        current_save_name.clear();
        display_.clear();
        std::vector<std::string> questions;  // the question asked, each time
        std::string keptByEnter, keptByClick, nameAfterNo, typed;
        bool openAfterEnter = false, openAfterClick = false;
        std::string answered = "(none)";
        std::function<void()> door;
        if (c.replay)
            door = [&] {
                answered = qvx::battle_screen().saveReplayDialog();
                // What the battle does with the path.
                if (!answered.empty())
                    battle::save_replay(answered.c_str(), record);
            };
        else if (c.turnBoard)
            door = [] { game::ShellPlayScreenService().endTurnDialog(true); };
        qvx::play_screen().doFrame();
        const std::size_t base = layers();
        withHands(
            [&] {
                const void* turnBoard = nullptr;
                if (c.turnBoard) {
                    ASSERT_TRUE(waitForDialog(base));
                    turnBoard = top();
                    const std::size_t onBoard = layers();
                    zul::Point save;
                    ASSERT_TRUE(reads_.atTop<EndTurnStateDialog>([&](EndTurnStateDialog& shown) {
                        save = centre_of(*shown.findComponent("Save"));
                    }));
                    click(save);
                    ASSERT_TRUE(waitForDialog(onBoard));
                } else if (c.replay) {
                    ASSERT_TRUE(waitForDialog(base));
                } else {
                    ASSERT_TRUE(ctrlKeyOpens("s", base));
                }
                const void* board = top();
                const std::size_t boardLayers = layers();
                // Save as the case saves: the question comes over the board.
                const auto ask = [&] {
                    if (c.byClick)
                        click(kAction);
                    else
                        key("Return");
                    ASSERT_TRUE(waitForDialog(boardLayers)) << "no question";
                    questions.push_back(topName());
                };
                const auto boardBack = [&] {
                    return qvtest::wait_until([&] { return layers() == boardLayers && top() == board; }, 5000) &&
                           settle();
                };
                ASSERT_NO_FATAL_FAILURE(ask());
                if (!c.replay && !c.byClick && !c.turnBoard)
                    shot("replace_question");
                key("Return");
                openAfterEnter = boardBack();
                keptByEnter = bytes_of(c.file);
                ASSERT_NO_FATAL_FAILURE(ask());
                click(buttonOnTop("No"));
                openAfterClick = boardBack();
                keptByClick = bytes_of(c.file);
                nameAfterNo = nameInBox();
                type("bravo");
                settle();
                typed = nameInBox();
                ASSERT_NO_FATAL_FAILURE(ask());
                click(buttonOnTop("Yes"));
                if (c.turnBoard) {
                    ASSERT_TRUE(qvtest::wait_until([&] { return top() == turnBoard; }, 10000));
                    ASSERT_TRUE(qvtest::wait_until([&] { return display_.count("Game saved as") > 0; }, 5000));
                    zul::Point exit;
                    ASSERT_TRUE(reads_.atTop<EndTurnStateDialog>([&](EndTurnStateDialog& shown) {
                        exit = centre_of(*shown.findComponent("Exit"));
                    }));
                    click(exit);
                }
                ASSERT_TRUE(waitForClose(base));
            },
            90000, door);
        end_turn_dialog_open = false;
        const std::string asked = std::string("Replace ") + fs::path(c.file).filename().string() + "?";
        EXPECT_EQ(std::vector<std::string>(3, asked), questions);
        EXPECT_TRUE(openAfterEnter) << "Enter answers No and the board stays";
        EXPECT_TRUE(openAfterClick) << "a click on No and the board stays";
        EXPECT_EQ(theirs, keptByEnter);
        EXPECT_EQ(theirs, keptByClick);
        EXPECT_EQ(fs::path(c.file).filename().string(), nameAfterNo) << "the name kept";
        EXPECT_EQ("bravo", typed) << "the letters typed after No replace the listed name";
        EXPECT_NE(theirs, bytes_of(c.file)) << "Yes writes it";
        if (c.replay) {
            EXPECT_EQ(c.file, answered);
            EXPECT_TRUE(battle::load_replay(c.file)) << "the replay written";
        } else {
            EXPECT_EQ(c.file, current_save_name);
            EXPECT_EQ(1, display_.count(std::string("Game saved as < ") + c.file + " >"))
                << ::testing::PrintToString(display_.texts());
        }
    }

    // The game's own save asks nothing: once loaded, Ctrl+S writes it again, and so does Save
    // As with it picked in the list and Enter.
    emptySaves();
    write_game_file("saves/bravo.sav", write_game_archive());
    current_save_name.clear();
    display_.clear();
    std::string loaded, saved, savedAs;
    bool closedByEnter = false;
    withHands([&] {
        const std::size_t base = layers();
        ASSERT_TRUE(ctrlKeyOpens("l", base));
        click(kAction);
        ASSERT_TRUE(waitForClose(base));
        loaded = bytes_of("saves/bravo.sav");
        ASSERT_TRUE(reads_.inFrame([] { current_player->setGold(4321); }));
        ASSERT_TRUE(ctrlKey("s", [&] { return bytes_of("saves/bravo.sav") != loaded; }));
        ASSERT_TRUE(settle());
        saved = bytes_of("saves/bravo.sav");
        ASSERT_TRUE(reads_.inFrame([] { current_player->setGold(5432); }));
        // File, "Save As".
        chooseFromBar(0, 2);
        ASSERT_TRUE(waitForDialog(base));
        click(kFirstListed);
        key("Return");
        // A question would have kept the board open.
        closedByEnter = qvtest::wait_until([&] { return layers() <= base; }, 5000);
        for (int attempt = 0; attempt < 3 && layers() > base; ++attempt) {
            key("Escape");
            qvtest::wait_until([&] { return layers() <= base; }, 5000);
        }
        ASSERT_TRUE(waitForClose(base));
        savedAs = bytes_of("saves/bravo.sav");
    });
    EXPECT_EQ("saves/bravo.sav", current_save_name);
    EXPECT_NE(loaded, saved) << "Ctrl+S wrote the loaded file";
    EXPECT_TRUE(closedByEnter) << "Save As wrote its own file without a question";
    EXPECT_NE(saved, savedAs) << "Save As wrote it";
    EXPECT_EQ(2, display_.count("Game saved as < saves/bravo.sav >")) << ::testing::PrintToString(display_.texts());
}

}  // namespace file_dialogs_test
