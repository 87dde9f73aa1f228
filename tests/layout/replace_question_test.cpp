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
#include "save_boards_fixture.h"

namespace {

namespace fs = std::filesystem;

using qvtest::CapturedFrame;
using qvtest::CapturedText;
using qvtest::CapturedWidget;
using qvtest::SaveBoard;
using qvtest::ScreenSize;

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class ReplaceQuestionLayout : public qvtest::SaveBoardsLayout {
protected:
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
    for (const SaveBoard& c : qvtest::save_boards()) {
        fs::create_directories(c.folder);
        for (const std::string& name : names)
            std::ofstream(std::string(c.folder) + "/" + name + c.extension) << "another game's file";
    }
    for (const SaveBoard& c : qvtest::save_boards()) {
        current_save_name.clear();
        board(c.name, [&] { c.launch(); }, [&](const alw::AllegroDialogBase* shown) {
            const alw::AllegroDialogBase* nameBoard = nullptr;
            ASSERT_NO_FATAL_FAILURE(nameBoardOf(c, shown, nameBoard));
            ASSERT_TRUE(nameBoard) << "Save opened no name board";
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
