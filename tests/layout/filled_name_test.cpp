// The name a save board fills in from its list gives way whole, on the play screen of two_fords
// at both screen sizes, in every board that takes a name (Ctrl+S's board, Save As, the turn
// board's Save, Save Replay), as the board opens and after a click on another row of its list,
// by real keys and clicks: Backspace or Delete empties the box, and so does Ctrl+A then Backspace
// after the player has clicked and typed in it, and "zz" then saves under "zz" alone (asking
// "Replace zz.sav?" first while such a file is there); End keeps the name to edit from its end,
// a click at the click; the untouched name is drawn marked, unlike the same letters after Home.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "alw/colors.h"
#include "alw/dialog.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "alw/text_input.h"
#include "app/game_fonts.h"
#include "save_boards_fixture.h"

namespace filled_name_test {

namespace fs = std::filesystem;

using qvtest::CapturedFrame;
using qvtest::SaveBoard;
using qvtest::ScreenSize;

const char* const kTheirs = "another game's file";
// The name box is clicked this many letters into its name.
constexpr std::size_t kClickedAfter = 4;

// What a frame shows of the name board's box and list.
struct NameBox {
    const alw::DialogComponent* field = nullptr;
    std::string text;
    int caret = -1;
    zul::Rect box;
    std::vector<std::string> listed;
    std::vector<zul::Point> rows;  // the middle of each listed row
    // Where a click puts the caret kClickedAfter letters into the text: one pixel left of where
    // the next letter is drawn (4 pixels right of the inner edge).
    zul::Point clickAfter;
};

std::set<std::string> files_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two colours a player tells apart.
bool differ(unsigned a, unsigned b) {
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        sum += std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
    return sum > 60;
}

class FilledNameLayout : public qvtest::SaveBoardsLayout {
public:
    // The player's hands, from his thread.
    void keys(const std::string& names) { ASSERT_TRUE(qvtest::xdo("key --delay 40 " + names)); }
    void type(const std::string& text) { ASSERT_TRUE(qvtest::xdo("type --delay 60 '" + text + "'")); }
    void click(const zul::Point& at) {
        ASSERT_NO_FATAL_FAILURE(clickInWindow(window_, at));
        // Off the list: a long name's row would show its tooltip beside it.
        ASSERT_NO_FATAL_FAILURE(restPointer());
    }
    // The board's name box and list, read in a frame while the board is on top; false when it
    // is not.
    bool readBox(const alw::AllegroDialogBase* board, NameBox& read) {
        bool found = false;
        capture_.inFrame([&] {
            const auto layer = game::application->getSceneManager().getUIManager();
            if (!layer || layer->getBlockingDialog() != board)
                return;
            auto* field = dynamic_cast<alw::TextInputProc*>(board->findComponent("SaveName"));
            auto* list = dynamic_cast<alw::ListProc*>(board->findComponent("Saves"));
            if (!field || !list)
                return;
            found = true;
            read.field = field;
            read.text = field->getText();
            read.caret = field->getCaret();
            read.box = field->getRect();
            read.listed = list->items();
            read.rows.clear();
            const zul::Rect shown = list->getRect();
            const int rh = list->getFont()->getHeight();
            for (std::size_t i = 0; i < read.listed.size(); ++i)
                read.rows.emplace_back(shown.x1 + 30, shown.y1 + 1 + static_cast<int>(i) * rh + rh / 2);
            const int before = get_font_sylfaen15()->getTextWidth(read.text.substr(0, kClickedAfter));
            read.clickAfter = zul::Point(read.box.x1 + 4 + before, (read.box.y1 + read.box.y2) / 2);
        });
        return found;
    }
    // Reads the box, frame after frame, until it shows what is wanted (true) or ten seconds
    // have passed (false); `read` holds the last reading.
    bool waitBox(const alw::AllegroDialogBase* board, NameBox& read,
                 const std::function<bool(const NameBox&)>& wanted) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until)
            if (readBox(board, read) && wanted(read))
                return true;
        return false;
    }
    bool waitText(const alw::AllegroDialogBase* board, const std::string& text, NameBox& read) {
        return waitBox(board, read, [&](const NameBox& box) { return box.text == text; });
    }

protected:
    // The first frame whose top dialog is the one wanted (null: none); empty after ten seconds.
    CapturedFrame frameWithTop(const alw::AllegroDialogBase* wanted) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            CapturedFrame shot = capture_.capture();
            if (shot.width > 0 && shot.top == wanted)
                return shot;
        }
        return CapturedFrame();
    }
    // The name of the dialog on top, read in a frame (a question's name is its text).
    std::string topName() {
        std::string name;
        capture_.inFrame([&] {
            const auto layer = game::application->getSceneManager().getUIManager();
            if (const alw::AllegroDialogBase* top = layer ? layer->getBlockingDialog() : nullptr)
                name = top->getName();
        });
        return name;
    }

    // Opens the board as the play screen does, fills its box from the listed row (0: as the
    // board opens, else by a click on that row) and hands it to the player on his thread, then
    // closes what is left open. The path the board answered.
    // `where` names the run in the player's failures.
    std::string onNameBoard(const SaveBoard& board, std::size_t row, const std::string& where,
                            const std::function<void(const alw::AllegroDialogBase* nameBoard,
                                                     const alw::AllegroDialogBase* opener, const NameBox&)>& hands) {
        current_save_name.clear();
        std::string answered;
        play([&] { answered = board.launch(); },
             [&] {
                 SCOPED_TRACE(where);
                 [&] {
                     ASSERT_TRUE(qvtest::xdo("windowfocus --sync " + window_));
                     const CapturedFrame first = boardAfter(nullptr);
                     ASSERT_TRUE(first.top) << "no board came";
                     const alw::AllegroDialogBase* nameBoard = nullptr;
                     ASSERT_NO_FATAL_FAILURE(nameBoardOf(board, first.top, nameBoard));
                     ASSERT_TRUE(nameBoard) << "no name board";
                     NameBox box;
                     ASSERT_TRUE(readBox(nameBoard, box));
                     ASSERT_LT(row, box.listed.size());
                     if (row > 0) {
                         ASSERT_NO_FATAL_FAILURE(click(box.rows[row]));
                     }
                     ASSERT_TRUE(waitText(nameBoard, box.listed[row], box))
                         << "the box holds \"" << box.text << "\", not the listed name";
                     hands(nameBoard, board.throughTurnBoard ? first.top : nullptr, box);
                 }();
                 for (int k = 0; k < 4; ++k) {
                     const CapturedFrame shot = capture_.capture();
                     if (!shot.top)
                         break;
                     closeTop(shot.top);
                 }
             });
        return answered;
    }

    // Frames run until no pop-up text is left over the screen (a save's "Game saved as ..." lies
    // over the next board's name box while it lasts); false after twenty seconds.
    bool popUpsGone() {
        bool gone = false;
        play([] {}, [&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!gone && std::chrono::steady_clock::now() < until) {
                const CapturedFrame shot = capture_.capture();
                gone = shot.width > 0 && shot.covers.empty();
            }
        });
        return gone;
    }

    // The untouched name drawn marked: over the whole width of the letters it shows, the box
    // differs from the same box after Home, which shows the same letters. Then End and
    // Backspace take its last letter.
    void looksMarkedUntilHome(const std::string& screen, const alw::AllegroDialogBase* nameBoard,
                              const NameBox& filled) {
        const CapturedFrame marked = frameWithTop(nameBoard);
        ASSERT_GT(marked.width, 0);
        check(screen, marked);
        const qvtest::CapturedText* markedText = fieldText(marked, filled.field);
        ASSERT_TRUE(markedText) << "the box shows no name";
        const zul::Rect letters = markedText->box;
        ASSERT_GT(letters.getWidth(), 20);
        const zul::Rect box = widgetBox(marked, filled.field);
        ASSERT_NO_FATAL_FAILURE(keys("Home"));
        // The frame that drew Home's answer, and one more.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        CapturedFrame plain;
        while (std::chrono::steady_clock::now() < until && markedColumns(marked, plain, letters, box) == 0)
            plain = capture_.capture();
        plain = capture_.capture();
        keep(screen + " after Home", plain);
        const qvtest::CapturedText* plainText = fieldText(plain, filled.field);
        ASSERT_TRUE(plainText) << "the box shows no name after Home";
        EXPECT_EQ(markedText->text, plainText->text) << "the same letters";
        // Column by column, leaving out the first, where the caret's line stands after Home.
        EXPECT_EQ(letters.getWidth() - 1, markedColumns(marked, plain, letters, box))
            << "the filled-in name is not drawn marked over the whole of \"" << markedText->text << "\"";
        ASSERT_NO_FATAL_FAILURE(keys("End BackSpace"));
        NameBox read;
        EXPECT_TRUE(waitText(nameBoard, filled.text.substr(0, filled.text.size() - 1), read))
            << "End, Backspace: \"" << read.text << "\"";
    }

    // The text the field drew in the frame; null when it drew none.
    static const qvtest::CapturedText* fieldText(const CapturedFrame& shot, const alw::DialogComponent* field) {
        for (const qvtest::CapturedText& text : shot.texts)
            if (text.widget >= 0 && shot.widgets[text.widget].component == field)
                return &text;
        return nullptr;
    }
    // The box of the widget in the frame; empty when it was not drawn.
    static zul::Rect widgetBox(const CapturedFrame& shot, const alw::DialogComponent* widget) {
        for (const qvtest::CapturedWidget& drawn : shot.widgets)
            if (drawn.component == widget)
                return drawn.box;
        return zul::Rect();
    }
    // How many columns of the letters, past the first, show the marked box's ground apart from
    // the plain one's: each pixel of the column, within the box's inner rows, that shows the
    // plain box's ground (the median colour there, the letters being fewer) shows another colour
    // in the marked frame. 0 when a frame is empty.
    static int markedColumns(const CapturedFrame& marked, const CapturedFrame& plain, const zul::Rect& letters,
                             const zul::Rect& box) {
        if (plain.width == 0 || plain.width != marked.width || plain.height != marked.height)
            return 0;
        const auto at = [](const CapturedFrame& shot, int x, int y) {
            return shot.pixels[static_cast<std::size_t>(y) * shot.width + x];
        };
        const int top = box.y1 + 2;
        const int bottom = box.y2 - 2;
        std::vector<unsigned> shown;
        for (int x = letters.x1 + 1; x < letters.x2; ++x)
            for (int y = top; y <= bottom; ++y)
                shown.push_back(at(plain, x, y));
        if (shown.empty())
            return 0;
        const auto middle = shown.begin() + shown.size() / 2;
        std::nth_element(shown.begin(), middle, shown.end(), [](unsigned a, unsigned b) {
            return alw::relative_luminance(static_cast<int>(a)) < alw::relative_luminance(static_cast<int>(b));
        });
        const unsigned ground = *middle;
        int columns = 0;
        for (int x = letters.x1 + 1; x < letters.x2; ++x) {
            int grounds = 0;
            int apart = 0;
            for (int y = top; y <= bottom; ++y)
                if (!differ(at(plain, x, y), ground)) {
                    ++grounds;
                    apart += differ(at(marked, x, y), at(plain, x, y));
                }
            columns += grounds > 0 && apart == grounds;
        }
        return columns;
    }
};

// How the player empties the filled-in name before typing "zz".
struct Way {
    const char* name;
    // The player's hands on the board as filled; the name box then is to be empty.
    std::function<void(FilledNameLayout&, const alw::AllegroDialogBase*, const NameBox&)> empty;
};

TEST_P(FilledNameLayout, FilledNameGivesWayWhole) {
    const std::string stem = "Thewesternbordermarchesand_fords_turn_";
    for (const SaveBoard& c : qvtest::save_boards()) {
        fs::create_directories(c.folder);
        for (const char* end : {"01", "02"})
            std::ofstream(std::string(c.folder) + "/" + stem + end + c.extension) << kTheirs;
    }
    const Way ways[] = {
        {"Backspace", [](FilledNameLayout& t, const alw::AllegroDialogBase*, const NameBox&) { t.keys("BackSpace"); }},
        {"Delete", [](FilledNameLayout& t, const alw::AllegroDialogBase*, const NameBox&) { t.keys("Delete"); }},
        {"a click in the name, a letter, Ctrl+A and Backspace",
         [](FilledNameLayout& t, const alw::AllegroDialogBase* board, const NameBox& filled) {
             ASSERT_NO_FATAL_FAILURE(t.click(filled.clickAfter));
             ASSERT_NO_FATAL_FAILURE(t.type("z"));
             std::string atClick = filled.text;
             atClick.insert(kClickedAfter, "z");
             NameBox read;
             EXPECT_TRUE(t.waitText(board, atClick, read)) << "the letter at the click: \"" << read.text << "\"";
             ASSERT_NO_FATAL_FAILURE(t.keys("ctrl+a"));
             ASSERT_NO_FATAL_FAILURE(t.keys("BackSpace"));
         }},
    };
    for (const SaveBoard& c : qvtest::save_boards()) {
        const std::string zz = std::string(c.folder) + "/zz" + c.extension;
        for (std::size_t row : {0u, 1u}) {
            const std::string filled = row == 0 ? "as it opens" : "after a click on another row";
            const std::string where = std::string(c.name) + ", " + filled;
            SCOPED_TRACE(where);
            ASSERT_TRUE(popUpsGone()) << "the pop-ups of the last save stay";
            onNameBoard(c, row, where, [&](const alw::AllegroDialogBase* board, const alw::AllegroDialogBase*,
                                    const NameBox& box) {
                looksMarkedUntilHome(std::string("filled name in ") + c.name + " " + filled, board, box);
            });
            for (const Way& way : ways) {
                SCOPED_TRACE(way.name);
                const std::set<std::string> before = files_in(c.folder);
                std::string question;
                NameBox afterNo;
                const std::string answered = onNameBoard(
                    c, row, where + ", " + way.name,
                    [&](const alw::AllegroDialogBase* board, const alw::AllegroDialogBase* opener,
                        const NameBox& box) {
                        ASSERT_NO_FATAL_FAILURE(way.empty(*this, board, box));
                        NameBox read;
                        ASSERT_TRUE(waitText(board, "", read)) << "the box holds \"" << read.text << "\"";
                        ASSERT_NO_FATAL_FAILURE(type("zz"));
                        ASSERT_TRUE(waitText(board, "zz", read)) << "the box holds \"" << read.text << "\"";
                        // Such a file is there: the question, answered No by Esc once the file has
                        // gone; Enter then saves without one.
                        std::ofstream(zz) << kTheirs;
                        ASSERT_NO_FATAL_FAILURE(keys("Return"));
                        ASSERT_TRUE(boardAfter(board, 10).top) << "no question";
                        question = topName();
                        fs::remove(zz);
                        ASSERT_NO_FATAL_FAILURE(keys("Escape"));
                        ASSERT_TRUE(waitBox(board, afterNo, [](const NameBox&) { return true; }))
                            << "the name board after No";
                        ASSERT_NO_FATAL_FAILURE(keys("Return"));
                        EXPECT_GT(frameWithTop(opener).width, 0) << "Enter saved and closed the name board";
                    });
                EXPECT_EQ("Replace zz" + std::string(c.extension) + "?", question);
                EXPECT_EQ("zz", afterNo.text) << "the typed name kept after No";
                EXPECT_EQ(2, afterNo.caret) << "its caret where the player left it";
                std::set<std::string> expected = before;
                if (c.extension == std::string(".rep")) {
                    EXPECT_EQ(zz, answered) << "the board answers the path";
                } else {
                    expected.insert("zz.sav");
                    EXPECT_EQ(zz, current_save_name);
                    EXPECT_NE(kTheirs, bytes_of(zz)) << "the game saved there";
                }
                EXPECT_EQ(expected, files_in(c.folder)) << "saved under \"zz\" and nothing else";
                for (const std::string& name : before)
                    EXPECT_EQ(kTheirs, bytes_of(std::string(c.folder) + "/" + name)) << name;
                fs::remove(zz);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FilledNameLayout, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);

}  // namespace filled_name_test
