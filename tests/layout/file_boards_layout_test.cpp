// A file of a long name (90 letters) on the play screen of two_fords, at both screen sizes: its
// save told over the map view and inside it, and the boards that list files (save and load a
// game, save and load a replay) with it listed and then picked by the pointer: every row
// inside its list, the long one cut with "...", the whole name in the save boards' name box
// and in the tooltip of the row under the pointer.
#include <gtest/gtest.h>

#include <allegro.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "alw/dialog.h"
#include "alw/dialog_component.h"
#include "alw/list_box.h"
#include "alw/text_input.h"
#include "app/application.h"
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

bool ends_with_dots(const std::string& text) { return text.size() > 3 && text.compare(text.size() - 3, 3, "...") == 0; }

class FileBoardsLayout : public qvtest::PlayScreenLayout {
protected:
    void TearDown() override {
        current_save_name.clear();
        qvtest::PlayScreenLayout::TearDown();
    }

    // The lines of the tooltip shown in the frame, joined: the texts drawn outside every widget
    // in the box of a tooltip or floating text.
    static std::string tooltipText(const CapturedFrame& shot) {
        std::string read;
        for (const CapturedText& text : shot.texts)
            if (text.widget < 0)
                for (const auto& cover : shot.covers)
                    if (qvtest::contains(cover.second, text.box)) {
                        read += text.text;
                        break;
                    }
        return read;
    }
};

// The save of a game under a long name is told in a line that keeps inside the map view, off the
// side panel and the minimap, cut with "..." where it is too long for it.
TEST_P(FileBoardsLayout, ALongFileNamesSaveIsToldInsideTheMapView) {
    fs::create_directories("saves");
    const std::string path = "saves/" + long_name() + ".sav";
    const std::string told = "Game saved as < " + path + " >";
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
    const CapturedText* line = shownText(shot, "Game saved as");
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->text == told ||
                (ends_with_dots(line->text) && told.compare(0, line->text.size() - 3, line->text, 0,
                                                            line->text.size() - 3) == 0))
        << "\"" << line->text << "\" is neither the message nor its start";
    EXPECT_TRUE(qvtest::contains(view, line->ink))
        << "\"" << line->text << "\" at " << qvtest::describe(line->ink) << " leaves the map view "
        << qvtest::describe(view);
    for (const auto& cover : shot.covers) {
        if (qvtest::contains(cover.second, line->box)) {
            EXPECT_TRUE(qvtest::contains(view, cover.second))
                << "its box " << qvtest::describe(cover.second) << " leaves the map view " << qvtest::describe(view);
        }
    }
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
    struct Case {
        const char* name;
        std::function<void()> launch;
        const char* extension;
        bool nameBox;
    };
    const Case cases[] = {
        {"save game", [] { launch_save_game_dialog(); }, ".sav", true},
        {"load game", [] { launch_load_game_dialog(0, ""); }, ".sav", false},
        {"save replay", [] { launch_save_replay_dialog(); }, ".rep", true},
        {"load replay", [] { launch_load_replay_dialog(); }, ".rep", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = long_name() + c.extension;
        board(std::string(c.name) + ": a long name listed", c.launch, [&](const alw::AllegroDialogBase* shown) {
            alw::ListProc* list = nullptr;
            zul::Rect box;
            zul::Point row;
            ASSERT_TRUE(capture_.inFrame([&] {
                for (alw::DialogComponent* component : shown->getComponents())
                    if (auto* found = dynamic_cast<alw::ListProc*>(component))
                        list = found;
                if (!list)
                    return;
                box = list->getRect();
                const std::vector<std::string>& items = list->items();
                for (std::size_t i = 0; i < items.size(); ++i)
                    if (items[i] == file) {
                        const int h = list->getFont()->getHeight();
                        row = zul::Point(box.x1 + 40,
                                         box.y1 + 1 + (static_cast<int>(i) - list->getScroll()) * h + h / 2);
                    }
            }));
            ASSERT_TRUE(list) << "no list on the board";
            ASSERT_GT(row.x, 0) << file << " is not listed";
            // Picked: the pointer on the row, a press and a release told to the list there.
            position_mouse(row.x, row.y);
            ASSERT_TRUE(capture_.inFrame([&] {
                DIALOG* record = alw::as_dialog(list->getDialogRecord());
                alw::dialog_proc(MSG_CLICK, record, 0);
                alw::dialog_proc(MSG_LRELEASE, record, 0);
            }));
            CapturedFrame shot;
            for (int i = 0; i < 100 && tooltipText(shot) != file; ++i)
                shot = capture_.capture();
            EXPECT_EQ(file, tooltipText(shot)) << "the row's tooltip";
            check(std::string(c.name) + ": the long name picked", shot);
            bool cut = false;
            for (const CapturedText& text : shot.texts) {
                if (text.widget < 0 || shot.widgets[text.widget].component != list)
                    continue;
                EXPECT_TRUE(qvtest::contains(box, text.ink))
                    << "\"" << text.text << "\" at " << qvtest::describe(text.ink) << " leaves the list "
                    << qvtest::describe(box);
                cut = cut || (ends_with_dots(text.text) && file.compare(0, text.text.size() - 3, text.text, 0,
                                                                         text.text.size() - 3) == 0);
            }
            EXPECT_TRUE(cut) << "the long name's row is not cut with \"...\"";
            capture_.inFrame([&] {
                EXPECT_EQ(file, list->getSelectedText());
                if (c.nameBox) {
                    auto* field = dynamic_cast<alw::TextInputProc*>(shown->findComponent("SaveName"));
                    ASSERT_TRUE(field);
                    EXPECT_EQ(file, field->getText()) << "the name box";
                }
            });
            position_mouse(SCREEN_W - 2, SCREEN_H - 2);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileBoardsLayout, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);

}  // namespace
