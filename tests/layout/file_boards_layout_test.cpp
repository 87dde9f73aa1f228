// A file of a long name (90 letters) on the play screen of two_fords, at both screen sizes: its
// save told over the map view and inside it, and the boards that list files (save and load a
// game, save and load a replay) with it listed and then picked by the pointer: every row
// inside its list, the long one cut in its middle with "...", the whole name in the save
// boards' name box and in the tooltip of the row under the pointer. Two long names that differ
// only in their last letters read apart in every such board, each row's tooltip beside it.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "alw/button.h"
#include "alw/dialog.h"
#include "alw/dialog_component.h"
#include "alw/list_box.h"
#include "alw/text_input.h"
#include "app/application.h"
#include "app/game_saves.h"
#include "app/scene.h"
#include "app_states/play_world.h"
#include "play/file_dialogs.h"
#include "play/game_menu_bar.h"
#include "play/map_view.h"
#include "play_layout_fixture.h"
#include "world/saved_game.h"

namespace {

namespace fs = std::filesystem;

using qvtest::CapturedFrame;
using qvtest::CapturedText;
using qvtest::ScreenSize;

// Ninety letters, no space to break at.
std::string long_name() {
    std::string name;
    for (int i = 0; i < 10; ++i)
        name += "Stonegate";
    return name;
}

// Forty letters, no space to break at.
std::string forty_letters() { return long_name().substr(0, 40); }

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The name cut in its middle: its start, "...", its end.
bool cut_in_middle(const std::string& shown, const std::string& name) {
    const std::size_t dots = shown.find("...");
    if (dots == std::string::npos || dots == 0 || shown.size() - dots - 3 == 0)
        return false;
    return name.compare(0, dots, shown, 0, dots) == 0 && ends_with(name, shown.substr(dots + 3));
}

// Every board that lists files: the play screen's Ctrl+S, Save As and the turn board's Save open
// the save board, Ctrl+L and the main menu's Load the load board.
struct FileBoard {
    const char* name;
    std::function<void()> launch;
    const char* extension;
    bool nameBox;
};

std::vector<FileBoard> file_boards() {
    return {
        {"save game", [] { launch_save_game_dialog(); }, ".sav", true},
        {"load game", [] { launch_load_game_dialog(0, ""); }, ".sav", false},
        {"save replay", [] { launch_save_replay_dialog(); }, ".rep", true},
        {"load replay", [] { launch_load_replay_dialog(); }, ".rep", false},
    };
}

class FileBoardsLayout : public qvtest::PlayScreenLayout {
protected:
    void TearDown() override {
        current_save_name.clear();
        qvtest::PlayScreenLayout::TearDown();
    }

    // The lines of the tooltip shown in the frame, joined: the texts drawn outside every widget
    // in the box of a tooltip or floating text.
    static std::string tooltipText(const CapturedFrame& shot) { return tooltip(shot).first; }
    // The same with the box that holds them (the last one's; empty when none).
    static std::pair<std::string, zul::Rect> tooltip(const CapturedFrame& shot) {
        std::pair<std::string, zul::Rect> read;
        for (const CapturedText& text : shot.texts)
            if (text.widget < 0)
                for (const auto& cover : shot.covers)
                    if (qvtest::contains(cover.second, text.box)) {
                        read.first += text.text;
                        read.second = cover.second;
                        break;
                    }
        return read;
    }

    // The board's file list and, for the file, the screen box of its row (empty when it is not
    // listed).
    struct ListedFile {
        alw::ListProc* list = nullptr;
        zul::Rect box;
        zul::Rect row;
    };
    ListedFile listed(const alw::AllegroDialogBase* shown, const std::string& file) {
        ListedFile found;
        EXPECT_TRUE(capture_.inFrame([&] {
            for (alw::DialogComponent* component : shown->getComponents())
                if (auto* list = dynamic_cast<alw::ListProc*>(component))
                    found.list = list;
            if (!found.list)
                return;
            found.box = found.list->getRect();
            const std::vector<std::string>& items = found.list->items();
            const int h = found.list->getFont()->getHeight();
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i] == file) {
                    const int top = found.box.y1 + 1 + (static_cast<int>(i) - found.list->getScroll()) * h;
                    found.row = zul::Rect(found.box.x1 + 1, top, found.box.x2 - 1, top + h);
                }
        }));
        return found;
    }

    // The frame once the row's tooltip reads the file: the pointer put on the row's left part.
    CapturedFrame pointedAt(const ListedFile& at, const std::string& file) {
        pointerTo(at.row.x1 + 39, (at.row.y1 + at.row.y2) / 2);
        CapturedFrame shot;
        for (int i = 0; i < 100 && tooltipText(shot) != file; ++i)
            shot = capture_.capture();
        return shot;
    }

    // The frame's pop-up tells `told` with every word (a word wider than the whole map view
    // shows its start and its end around "..."), its box and its lines inside the map view and
    // its box 10 px off the view's sides.
    static void expectToldWhole(const CapturedFrame& shot, const std::string& told, const zul::Rect& view) {
        const std::vector<std::string> words = qvtest::words_of(told);
        ASSERT_GE(words.size(), 3u);
        zul::Rect box;
        std::vector<zul::Rect> inks;
        const std::string read = qvtest::pop_up_text(shot, words[0] + " " + words[1] + " " + words[2], box, inks);
        ASSERT_FALSE(read.empty()) << "\"" << told << "\" is not told";
        const std::vector<std::string> shown = qvtest::words_of(read);
        EXPECT_EQ(words.size(), shown.size()) << "told \"" << read << "\" for \"" << told << "\"";
        for (std::size_t i = 0; i < words.size() && i < shown.size(); ++i) {
            if (shown[i] == words[i])
                continue;
            const std::size_t dots = shown[i].find("...");
            const std::string head = dots == std::string::npos ? std::string() : shown[i].substr(0, dots);
            const std::string tail = dots == std::string::npos ? std::string() : shown[i].substr(dots + 3);
            EXPECT_TRUE(head.size() >= 8 && tail.size() >= 8 && words[i].compare(0, head.size(), head) == 0 &&
                        ends_with(words[i], tail))
                << "\"" << shown[i] << "\" is neither \"" << words[i] << "\" nor its start and end around \"...\"";
        }
        EXPECT_TRUE(qvtest::contains(qvtest::grown(view, -10), box))
            << "the pop-up " << qvtest::describe(box) << " is not 10 px inside the map view " << qvtest::describe(view);
        for (const zul::Rect& ink : inks)
            EXPECT_TRUE(qvtest::contains(view, ink))
                << "a line at " << qvtest::describe(ink) << " leaves the map view " << qvtest::describe(view);
    }

    // A click at the middle of the box in the program's window.
    void clickMiddle(const std::string& window, const zul::Rect& box) {
        clickInWindow(window, zul::Point((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2));
    }
};

// The save of a game under a long name is told in a line that keeps inside the map view, off the
// side panel and the minimap: the name, wider than the view at 800 x 600, shows its start and
// its ".sav".
TEST_P(FileBoardsLayout, ALongFileNamesSaveIsToldInsideTheMapView) {
    fs::create_directories("saves");
    const std::string path = "saves/" + long_name() + ".sav";
    zul::Rect view;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        current_save_name = path;
        menu_save();
        view = get_map_view_rect();
    }
    ASSERT_TRUE(fs::is_regular_file(path));
    const CapturedFrame shot =
        frameShowing([](const CapturedFrame& s) { return shownText(s, "Game saved as") != nullptr; });
    ASSERT_GT(shot.width, 0) << "the save was not told";
    check("a long file's save told", shot);
    expectToldWhole(shot, "Game saved as < " + path + " >", view);
}

// A player's pop-ups keep their words: a load through the Load board (Ctrl+L) of a file of a
// 40-letter name that holds the first half of a save (its version reads right, so Load is lit)
// tells "Failed to load archive [...]: " and its cause whole, and a save through Save As under a
// 90-letter name tells the name's start and its ".sav"; each inside the map view.
TEST_P(FileBoardsLayout, PopUpKeepsItsWordsAtAFailedLoadAndALongSave) {
    const std::string cut = "saves/" + forty_letters() + ".sav";
    zul::Rect view;
    std::string failure;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        view = get_map_view_rect();
        save_game("saves/Short.sav");
        failure = qvtest::failed_load_of_half_a_save(cut);
    }
    ASSERT_EQ(0u, failure.rfind("Failed to load archive [" + cut + "]: ", 0)) << "the load said \"" << failure << "\"";
    // The board's file picked by a click on its row, then Load clicked: the pop-up that follows.
    CapturedFrame told;
    board("Load", [] { load_game_from_menu(); }, [&](const alw::AllegroDialogBase* shown) {
        zul::Rect row, load;
        ASSERT_TRUE(capture_.inFrame([&] {
            if (auto* list = dynamic_cast<alw::ListProc*>(shown->findComponent("Saves"))) {
                const std::vector<std::string>& items = list->items();
                const auto at = std::find(items.begin(), items.end(), forty_letters() + ".sav");
                const int h = list->getFont()->getHeight();
                const zul::Rect box = list->getRect();
                const int top = box.y1 + 1 + (static_cast<int>(at - items.begin()) - list->getScroll()) * h;
                if (at != items.end())
                    row = zul::Rect(box.x1 + 10, top, box.x1 + 50, top + h);
            }
            if (alw::DialogComponent* button = shown->findComponent("Load"))
                load = button->getRect();
        }));
        ASSERT_GT(row.getWidth(), 0) << "the file is not listed";
        ASSERT_GT(load.getWidth(), 0) << "no Load button";
        bool lit = false;
        for (int click = 0; click < 3 && !lit; ++click) {
            clickMiddle(window_, row);
            for (int i = 0; i < 50 && !lit; ++i)
                capture_.inFrame([&] {
                    auto* list = dynamic_cast<alw::ListProc*>(shown->findComponent("Saves"));
                    lit = list && list->getSelectedText() == forty_letters() + ".sav" &&
                          shown->findComponent("Load")->isEnabled();
                });
        }
        ASSERT_TRUE(lit) << "Load is not lit with the file picked";
        clickMiddle(window_, load);
        for (int i = 0; i < 200 && !shownText(told, "Failed to load"); ++i)
            told = capture_.capture();
        restPointer();
    });
    ASSERT_TRUE(shownText(told, "Failed to load")) << "the failed load was not told";
    check("a failed load told", told);
    expectToldWhole(told, failure, view);

    // Save As with the long name put in the board's name box, and Save clicked.
    const std::string saved = "saves/" + long_name() + ".sav";
    told = CapturedFrame();
    board("Save As", [] { menu_save_as(); }, [&](const alw::AllegroDialogBase* shown) {
        zul::Rect save;
        ASSERT_TRUE(capture_.inFrame([&] {
            if (auto* field = dynamic_cast<alw::TextInputProc*>(shown->findComponent("SaveName")))
                field->setText(long_name());
            if (alw::DialogComponent* button = shown->findComponent("Save"))
                save = button->getRect();
        }));
        ASSERT_GT(save.getWidth(), 0) << "no Save button";
        clickMiddle(window_, save);
        for (int i = 0; i < 200 && !shownText(told, "Game saved as"); ++i)
            told = capture_.capture();
        restPointer();
    });
    ASSERT_TRUE(fs::is_regular_file(saved));
    ASSERT_TRUE(shownText(told, "Game saved as")) << "the save was not told";
    check("a long save told", told);
    expectToldWhole(told, "Game saved as < " + saved + " >", view);
    zul::Rect box;
    std::vector<zul::Rect> inks;
    const std::string read = qvtest::pop_up_text(told, "Game saved as", box, inks);
    EXPECT_NE(std::string::npos, read.find("saves/Stonegate")) << "\"" << read << "\" lacks the name's start";
    EXPECT_NE(std::string::npos, read.find("Stonegate.sav >")) << "\"" << read << "\" lacks the name's end";
}

// Each board that lists files, with a short name and the long one listed, as it opens and with
// the long name picked (the pointer put on its row, the list told a press and a release there,
// the pointer resting there): the layout checks pass, every row's text lies inside the list and the long one is cut
// with "...", the save boards' name box holds the whole name, and the row's tooltip tells it.
TEST_P(FileBoardsLayout, TheFileBoardsWithALongFileNamePicked) {
    fs::create_directories("saves");
    fs::create_directories("replay");
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        save_game("saves/Short.sav");
        save_game("saves/" + long_name() + ".sav");
    }
    for (const std::string& replay : {std::string("Short"), long_name()})
        std::ofstream("replay/" + replay + ".rep") << "a replay";
    for (const FileBoard& c : file_boards()) {
        SCOPED_TRACE(c.name);
        const std::string file = long_name() + c.extension;
        board(std::string(c.name) + ": a long name listed", c.launch, [&](const alw::AllegroDialogBase* shown) {
            const ListedFile at = listed(shown, file);
            alw::ListProc* list = at.list;
            ASSERT_TRUE(list) << "no list on the board";
            ASSERT_GT(at.row.getHeight(), 0) << file << " is not listed";
            // Picked: the pointer on the row, a press and a release told to the list there.
            pointerTo(at.row.x1 + 39, (at.row.y1 + at.row.y2) / 2);
            ASSERT_TRUE(capture_.inFrame([&] {
                DIALOG* record = alw::as_dialog(list->getDialogRecord());
                alw::dialog_proc(MSG_CLICK, record, 0);
                alw::dialog_proc(MSG_LRELEASE, record, 0);
            }));
            const CapturedFrame shot = pointedAt(at, file);
            EXPECT_EQ(file, tooltipText(shot)) << "the row's tooltip";
            check(std::string(c.name) + ": the long name picked", shot);
            bool cut = false;
            for (const CapturedText& text : shot.texts) {
                if (text.widget < 0 || shot.widgets[text.widget].component != list)
                    continue;
                EXPECT_TRUE(qvtest::contains(at.box, text.ink))
                    << "\"" << text.text << "\" at " << qvtest::describe(text.ink) << " leaves the list "
                    << qvtest::describe(at.box);
                cut = cut || cut_in_middle(text.text, file);
            }
            EXPECT_TRUE(cut) << "the long name's row is not cut in its middle with \"...\"";
            capture_.inFrame([&] {
                EXPECT_EQ(file, list->getSelectedText());
                if (c.nameBox) {
                    auto* field = dynamic_cast<alw::TextInputProc*>(shown->findComponent("SaveName"));
                    ASSERT_TRUE(field);
                    EXPECT_EQ(file, field->getText()) << "the name box";
                }
            });
            restPointer();
        });
    }
}

// Saves of one game whose 40-letter names differ only in their last letters, as a hotseat's turns
// are saved, in every board that lists files: each row, pointed at, reads apart from the other
// inside the list and ends in its own last letters and the extension; its tooltip tells the
// whole name beside the row, off it, level with it or within 10 pixels above or below it.
TEST_P(FileBoardsLayout, SaveNamesToldApartInEveryFileBoard) {
    const std::string stem = "two_fords_hotseat_autumn_league_games_";
    const std::string names[] = {stem + "12", stem + "13"};
    ASSERT_EQ(40u, names[0].size());
    fs::create_directories("saves");
    fs::create_directories("replay");
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        for (const std::string& name : names)
            save_game("saves/" + name + ".sav");
    }
    for (const std::string& name : names)
        std::ofstream("replay/" + name + ".rep") << "a replay";
    for (const FileBoard& c : file_boards()) {
        SCOPED_TRACE(c.name);
        board(std::string(c.name) + ": two names alike", c.launch, [&](const alw::AllegroDialogBase* shown) {
            std::string read[2];
            for (int k = 0; k < 2; ++k) {
                const std::string file = names[k] + c.extension;
                SCOPED_TRACE(file);
                const ListedFile at = listed(shown, file);
                ASSERT_TRUE(at.list) << "no list on the board";
                ASSERT_GT(at.row.getHeight(), 0) << file << " is not listed";
                const CapturedFrame shot = pointedAt(at, file);
                const std::pair<std::string, zul::Rect> tip = tooltip(shot);
                ASSERT_EQ(file, tip.first) << "the row's tooltip";
                check(std::string(c.name) + ": " + file + " pointed at", shot);
                for (const CapturedText& text : shot.texts) {
                    const int middle = (text.box.y1 + text.box.y2) / 2;
                    if (text.widget >= 0 && shot.widgets[text.widget].component == at.list && at.row.y1 <= middle &&
                        middle < at.row.y2) {
                        read[k] = text.text;
                        EXPECT_TRUE(qvtest::contains(at.box, text.ink))
                            << "\"" << text.text << "\" at " << qvtest::describe(text.ink) << " leaves the list "
                            << qvtest::describe(at.box);
                    }
                }
                EXPECT_TRUE(ends_with(read[k], names[k].substr(names[k].size() - 2) + c.extension))
                    << "the row reads \"" << read[k] << "\"";
                const zul::Rect& box = tip.second;
                EXPECT_FALSE(qvtest::intersects(box, at.row))
                    << "the tooltip " << qvtest::describe(box) << " covers its row " << qvtest::describe(at.row);
                EXPECT_TRUE(!qvtest::empty(box) && box.y1 <= at.row.y2 + 10 && at.row.y1 - 10 <= box.y2)
                    << "the tooltip " << qvtest::describe(box) << " stands away from its row "
                    << qvtest::describe(at.row);
            }
            EXPECT_NE(read[0], read[1]) << "the two rows read the same";
            restPointer();
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileBoardsLayout, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);

}  // namespace
