// "Replace <name>?", asked before a save writes over another file, on the play screen of
// two_fords at both screen sizes: in every board that asks it (Ctrl+S's board, Save As, the turn
// board's Save, Save Replay), for two long names that differ only in their last letters, the
// question as drawn tells which of the two it means, inside its board and clear of Yes and No.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "alw/dialog.h"
#include "alw/dialog_component.h"
#include "alw/text_input.h"
#include "app/common/end_turn.h"
#include "play/file_dialogs.h"
#include "play/game_menu_bar.h"
#include "play/turn_dialogs.h"
#include "play_layout_fixture.h"

namespace {

namespace fs = std::filesystem;

using qvtest::CapturedFrame;
using qvtest::CapturedText;
using qvtest::CapturedWidget;
using qvtest::ScreenSize;

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A board that asks before it writes over a file: how the play screen opens it, the folder and
// extension it saves under, and whether the turn board's Save opens it.
struct Asker {
    const char* name;
    std::function<void()> launch;
    const char* folder;
    const char* extension;
    bool throughTurnBoard;
};

std::vector<Asker> askers() {
    return {
        // Ctrl+S (and the menu's "&Save") opens the name board while the game has no file.
        {"Ctrl+S's board", [] { menu_save(); }, "saves", ".sav", false},
        {"Save As", [] { menu_save_as(); }, "saves", ".sav", false},
        {"the turn board's Save", [] { run_end_turn_dialog(true); }, "saves", ".sav", true},
        {"Save Replay", [] { launch_save_replay_dialog(); }, "replay", ".rep", false},
    };
}

class ReplaceQuestionLayout : public qvtest::PlayScreenLayout {
protected:
    void TearDown() override {
        current_save_name.clear();
        end_turn_dialog_open = false;
        qvtest::PlayScreenLayout::TearDown();
    }

    // The question as the frame shows it: the texts drawn by the top dialog off its buttons, top
    // to bottom, joined; with where each one's ink lies.
    struct Asked {
        std::string text;
        std::vector<zul::Rect> inks;
        zul::Rect board;
        std::vector<zul::Rect> buttons;  // Yes and No
    };
    static Asked asked(const CapturedFrame& shot) {
        Asked read;
        read.board = topBoard(shot);
        std::vector<const CapturedText*> lines;
        for (const CapturedText& text : shot.texts) {
            if (text.widget < 0)
                continue;
            const CapturedWidget& widget = shot.widgets[text.widget];
            if (widget.dialog == shot.top && widget.kind != qvtest::WidgetKind::Solid)
                lines.push_back(&text);
        }
        std::stable_sort(lines.begin(), lines.end(),
                         [](const CapturedText* a, const CapturedText* b) { return a->box.y1 < b->box.y1; });
        for (const CapturedText* line : lines) {
            // A line broken after "Replace" lost the space there.
            if (read.text == "Replace")
                read.text += " ";
            read.text += line->text;
            read.inks.push_back(line->ink);
        }
        for (const CapturedWidget& widget : shot.widgets)
            if (widget.dialog == shot.top && (ends_with(widget.name, "\"Yes\"") || ends_with(widget.name, "\"No\"")))
                read.buttons.push_back(widget.box);
        return read;
    }

    // Asks the board to save under the file's name (put in its name box, then Enter, as a player
    // who picked it in the list does): the question's frame, checked, then answered No.
    CapturedFrame askOver(const alw::AllegroDialogBase* board, const std::string& file, const std::string& screen) {
        const bool typed = capture_.inFrame([&] {
            if (auto* field = dynamic_cast<alw::TextInputProc*>(board->findComponent("SaveName")))
                field->setText(file);
            simulate_keypress((KEY_ENTER << 8) | '\r');
        });
        EXPECT_TRUE(typed) << "no frame took the name";
        const CapturedFrame shot = boardAfter(board);
        if (!shot.top) {
            ADD_FAILURE() << screen << ": no question came";
            return shot;
        }
        check(screen, shot);
        closeTop(shot.top);
        return shot;
    }
};

// Two 40-letter names on disk that differ only in their last letters, as a hotseat's turns are
// saved: each board that asks before writing over one asks in words that tell it from the other,
// "Replace ", the name's start, its own last letters, its extension and "?", drawn inside the
// board's picture and clear of its Yes and No.
TEST_P(ReplaceQuestionLayout, ReplaceNamesItsFile) {
    const std::string stem = "Thewesternbordermarchesand_fords_turn_";
    const std::string names[] = {stem + "01", stem + "02"};
    ASSERT_EQ(40u, names[0].size());
    for (const Asker& c : askers()) {
        fs::create_directories(c.folder);
        for (const std::string& name : names)
            std::ofstream(std::string(c.folder) + "/" + name + c.extension) << "another game's file";
    }
    const std::string window = qvtest::program_window();
    ASSERT_FALSE(window.empty());
    for (const Asker& c : askers()) {
        current_save_name.clear();
        board(c.name, c.launch, [&](const alw::AllegroDialogBase* shown) {
            const alw::AllegroDialogBase* nameBoard = shown;
            if (c.throughTurnBoard) {
                zul::Rect save;
                ASSERT_TRUE(capture_.inFrame([&] {
                    if (alw::DialogComponent* button = shown->findComponent("Save"))
                        save = button->getRect();
                }));
                ASSERT_GT(save.getWidth(), 0) << "no Save on the turn board";
                ASSERT_NO_FATAL_FAILURE(
                    clickInWindow(window, zul::Point((save.x1 + save.x2) / 2, (save.y1 + save.y2) / 2)));
                ASSERT_NO_FATAL_FAILURE(pointInWindow(window, zul::Point(SCREEN_W - 2, SCREEN_H - 2)));
                nameBoard = boardAfter(shown).top;
                ASSERT_TRUE(nameBoard && nameBoard != shown) << "Save opened no name board";
            }
            std::string read[2];
            for (int k = 0; k < 2; ++k) {
                const std::string file = names[k] + c.extension;
                SCOPED_TRACE(file);
                const CapturedFrame shot = askOver(nameBoard, file, std::string(c.name) + ": replace " + file);
                ASSERT_TRUE(shot.top);
                const Asked question = asked(shot);
                read[k] = question.text;
                EXPECT_EQ(0u, read[k].rfind("Replace " + names[k].substr(0, 8), 0))
                    << "the question reads \"" << read[k] << "\"";
                EXPECT_TRUE(ends_with(read[k], names[k].substr(names[k].size() - 2) + c.extension + "?"))
                    << "the question reads \"" << read[k] << "\"";
                ASSERT_FALSE(qvtest::empty(question.board)) << "the question has no board";
                EXPECT_EQ(2u, question.buttons.size()) << "Yes and No";
                for (const zul::Rect& ink : question.inks) {
                    EXPECT_TRUE(qvtest::contains(question.board, ink))
                        << "the question's ink " << qvtest::describe(ink) << " leaves its board "
                        << qvtest::describe(question.board);
                    for (const zul::Rect& button : question.buttons)
                        EXPECT_FALSE(qvtest::intersects(button, ink))
                            << "the question's ink " << qvtest::describe(ink) << " runs into a button at "
                            << qvtest::describe(button);
                }
            }
            EXPECT_NE(read[0], read[1]) << "the two questions read the same";
            if (nameBoard != shown)
                closeTop(nameBoard);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReplaceQuestionLayout, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);

}  // namespace
