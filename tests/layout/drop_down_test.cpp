// A drop-down list stands over its board, at both screen sizes, by real clicks in the
// program's window: on the letter board (Diplomacy, Message) the "Send" list opened over "To"
// below it, and with four humans the "To" list opened over the Message box; on the new game's
// map page an upper slot's list opened over the slot below it; on the main menu the profile
// chooser opened over the avatar. Each open list is read on the frame pixel by pixel (its
// frame, its ground and every row, the row's text where the font puts its glyphs and the row's
// ground everywhere else), so that any other widget's ink over it shows; each row is then
// chosen by a click at its middle, and the widgets that lay under the list are read again once
// it has closed.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "alw/combo_box.h"
#include "alw/dialog.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "alw/text_input.h"
#include "app/game_menu.h"
#include "app/new_game_state.h"
#include "app_shell/online_profile.h"
#include "play/diplomacy_dialogs.h"
#include "play/dialog_runner.h"
#include "play_layout_fixture.h"
#include "world/diplomatic_draft.h"

namespace {

using qvtest::CapturedFrame;
using qvtest::ScreenSize;

// How far a pixel of an open list may stand from the colour the list paints: none of the board
// under it shows through (the widgets of an in-game board are drawn a little translucent, the
// open list is not). A glyph's
// whole pixels are read as ink when no channel is lighter than the text's colour by more than
// the margin (the font may lay them darker, never as light as a ground or a frame).
constexpr int kGroundTolerance = 2;
constexpr int kInkMargin = 40;

int channel_distance(unsigned rgb, int colour) {
    const int r = (colour >> 16) & 0xff;
    const int g = (colour >> 8) & 0xff;
    const int b = colour & 0xff;
    return std::max({std::abs(static_cast<int>((rgb >> 16) & 0xff) - r),
                     std::abs(static_cast<int>((rgb >> 8) & 0xff) - g), std::abs(static_cast<int>(rgb & 0xff) - b)});
}

// A list as it stood in a frame: where it lies, its rows and its colours (0xRRGGBB).
struct ListState {
    zul::Rect box;  // its record, as drawn: (x, y) to (x + w, y + h), the frame on both ends
    int rowHeight = 0;
    int scroll = 0;
    int selected = -1;
    std::vector<std::string> rows;
    alw::Font* font = nullptr;
    int ground = 0;
    int rowGround = 0;
    int selectedGround = 0;
    int text = 0;
    int frame = 0;
};

ListState state_of(const alw::ListProc& list) {
    ListState s;
    s.box = zul::make_rect(list.x, list.y, list.w, list.h);
    s.font = list.getFont();
    s.rowHeight = s.font->getHeight();
    s.scroll = list.getScroll();
    s.selected = list.getSelectedIndex();
    for (int i = 0; i < static_cast<int>(list.items().size()); ++i)
        s.rows.push_back(const_cast<alw::ListProc&>(list).getShownText(i, list.w - 2));
    const alw::WidgetColors colours;
    const auto rgb = [](int c) { return (getr(c) << 16) | (getg(c) << 8) | getb(c); };
    s.ground = rgb(colours.colors[alw::WidgetColors::eBackground]);
    s.rowGround = rgb(colours.colors[alw::WidgetColors::eRow]);
    s.selectedGround = rgb(colours.colors[alw::WidgetColors::eSelectedRow]);
    s.text = rgb(colours.colors[alw::WidgetColors::eText]);
    s.frame = rgb(colours.colors[alw::WidgetColors::eFrame]);
    return s;
}

// The row's rectangle on the screen (its last line is the next row's first).
zul::Rect row_rect(const ListState& s, int index) {
    const int top = s.box.y1 + 1 + (index - s.scroll) * s.rowHeight;
    return zul::Rect(s.box.x1 + 1, top, s.box.x2 - 1, top + s.rowHeight);
}

// Where the list's pixels on the frame are not what the list paints: its frame line, its
// ground below the rows, and in each row its ground and, where the font puts whole glyphs of
// the row's text, the text's colour. Edges of glyphs and the rows' outlines are not read.
// Empty when the whole list shows. Run it on the frames' thread: it draws with the list's font.
std::vector<std::string> list_faults(const CapturedFrame& shot, const ListState& s) {
    std::vector<std::string> faults;
    const auto pixel = [&](int x, int y) { return shot.pixels[static_cast<std::size_t>(y) * shot.width + x]; };
    const auto fault = [&](int x, int y, int colour, const std::string& what) {
        std::ostringstream out;
        out << what << " at " << x << "," << y << " reads " << std::hex << pixel(x, y) << " for " << colour;
        faults.push_back(out.str());
    };
    const auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < shot.width && y < shot.height && faults.size() < 12;
    };
    const auto expect = [&](int x, int y, int colour, int tolerance, const std::string& what) {
        if (inside(x, y) && channel_distance(pixel(x, y), colour) > tolerance)
            fault(x, y, colour, what);
    };
    const auto expectInk = [&](int x, int y, int colour, const std::string& what) {
        if (!inside(x, y))
            return;
        const unsigned p = pixel(x, y);
        for (int shift : {16, 8, 0})
            if (static_cast<int>((p >> shift) & 0xff) > ((colour >> shift) & 0xff) + kInkMargin) {
                fault(x, y, colour, what);
                return;
            }
    };
    for (int x = s.box.x1 + 1; x < s.box.x2; ++x) {
        expect(x, s.box.y1, s.frame, kGroundTolerance, "the frame's top");
        expect(x, s.box.y2, s.frame, kGroundTolerance, "the frame's bottom");
    }
    for (int y = s.box.y1 + 1; y < s.box.y2; ++y) {
        expect(s.box.x1, y, s.frame, kGroundTolerance, "the frame's left");
        expect(s.box.x2, y, s.frame, kGroundTolerance, "the frame's right");
    }
    const int shown = static_cast<int>(s.rows.size()) - s.scroll;
    const int rowsEnd = s.box.y1 + 1 + shown * s.rowHeight;
    for (int y = rowsEnd + 1; y < s.box.y2; ++y)
        for (int x = s.box.x1 + 1; x < s.box.x2; ++x)
            expect(x, y, s.ground, kGroundTolerance, "the ground below the rows");
    for (int i = s.scroll; i < static_cast<int>(s.rows.size()); ++i) {
        const zul::Rect row = row_rect(s, i);
        if (row.y2 >= s.box.y2)
            break;
        // The glyphs of the row's text, drawn again white on black where the list draws them.
        BITMAP* mask = create_bitmap_ex(32, row.getWidth() + 1, row.getHeight() + 1);
        clear_to_color(mask, makecol32(0, 0, 0));
        s.font->textout(s.rows[i], mask, 4, 0, makecol32(255, 255, 255), true);
        const std::string what = "row " + std::to_string(i) + " \"" + s.rows[i] + "\"";
        const int ground = i == s.selected ? s.selectedGround : s.rowGround;
        int inked = 0;
        for (int y = row.y1 + 1; y < row.y2 - 1; ++y)
            for (int x = row.x1 + 1; x < row.x2 - 1; ++x) {
                const int coverage = getr32(getpixel(mask, x - row.x1, y - row.y1));
                if (coverage == 0)
                    expect(x, y, ground, kGroundTolerance, what + ": its ground");
                else if (coverage >= 250) {
                    expectInk(x, y, s.text, what + ": its text");
                    ++inked;
                }
            }
        destroy_bitmap(mask);
        if (inked == 0)
            faults.push_back(what + ": no glyph read");
    }
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += "\n  " + line;
    return all;
}

// The pixels of the rectangle (corners inclusive) on the frame.
std::vector<unsigned> pixels_of(const CapturedFrame& shot, const zul::Rect& r) {
    std::vector<unsigned> out;
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
            out.push_back(shot.pixels[static_cast<std::size_t>(y) * shot.width + x]);
    return out;
}

// The pixels of the two pictures that differ by more than the tolerance.
int differing(const std::vector<unsigned>& a, const std::vector<unsigned>& b) {
    if (a.size() != b.size())
        return static_cast<int>(std::max(a.size(), b.size()));
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        n += channel_distance(a[i], static_cast<int>(b[i])) > 6;
    return n;
}

// The drop-down lists of a board driven by real clicks and read on the frames, on any screen
// of the layout fixture (Layout): the frames run on the test's thread (a board's own run, or
// `play`), the helpers on the player's thread.
template <class Layout>
class DropDownChecks : public Layout {
protected:
    using Layout::capture_;
    using Layout::keep;

    static zul::Rect drawnBox(const alw::DialogComponent& widget) {
        return zul::make_rect(widget.x, widget.y, widget.w, widget.h);
    }
    // What the open list lies over: its box below its field (the field shows the choice, which
    // changes).
    zul::Rect underList(alw::ComboBox* combo) {
        zul::Rect under;
        read([&] {
            const zul::Rect list = drawnBox(*combo->getList());
            const zul::Rect field = drawnBox(*combo->getField());
            under = zul::Rect(list.x1, field.y2 + 1, list.x2, list.y2);
        });
        return under;
    }
    // The pixels of the rectangle on a frame with the pointer away.
    std::vector<unsigned> pixelsAway(const zul::Rect& r) {
        pointAway();
        return pixels_of(capture_.capture(), r);
    }
    void sameAsBefore(const CapturedFrame& shot, const zul::Rect& r, const std::vector<unsigned>& before,
                      const std::string& name) {
        EXPECT_EQ(0, differing(before, pixels_of(shot, r)))
            << name << " differs from how it showed before the list opened";
    }

    // Each of the rows in turn: the list opened and read, the row chosen by a click at its
    // middle, then `after` with a frame drawn since.
    void chooseEach(alw::ComboBox* combo, const std::string& name, const std::vector<int>& rows,
                    const std::function<void(const CapturedFrame&, int)>& after) {
        for (const int row : rows) {
            const std::string step = name + ", row " + std::to_string(row);
            SCOPED_TRACE(step);
            ASSERT_NO_FATAL_FAILURE(openAndRead(combo, step));
            ASSERT_NO_FATAL_FAILURE(chooseRow(combo, row, step));
            const CapturedFrame shot = capture_.capture();
            keep(step + " chosen", shot);
            fieldWhole(shot, combo, "\"" + name + "\"");
            after(shot, row);
        }
    }

    // Reads in a frame (on the frames' thread, where the widgets live).
    template <class Work>
    void read(Work work) {
        const std::function<void()> run = work;
        ASSERT_TRUE(capture_.inFrame(run));
    }
    // Frames until the condition, read in each, holds; false after two hundred.
    bool waitFor(const std::function<bool()>& condition) {
        for (int frame = 0; frame < 200; ++frame) {
            bool holds = false;
            if (capture_.inFrame([&] { holds = condition(); }) && holds)
                return true;
        }
        return false;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            capture_.capture();
    }

    void pointTo(const zul::Point& at) { ASSERT_NO_FATAL_FAILURE(this->pointInWindow(this->window_, at)); }
    void clickAt(const zul::Point& at) { ASSERT_NO_FATAL_FAILURE(this->clickInWindow(this->window_, at)); }
    // Off the board, on nothing that answers the pointer.
    void pointAway() { pointTo(zul::Point(SCREEN_W - 2, SCREEN_H - 2)); }
    // A click at the middle of the list's row.
    void clickRow(const alw::ListProc* list, int index) {
        zul::Point middle;
        read([&] {
            const zul::Rect row = row_rect(state_of(*list), index);
            middle = zul::Point((row.x1 + row.x2) / 2, (row.y1 + row.y2) / 2);
        });
        ASSERT_NO_FATAL_FAILURE(clickAt(middle));
    }

    // The combo box's list opened by a click on its field, then read whole on a frame with the
    // pointer away from it.
    void openAndRead(alw::ComboBox* combo, const std::string& name) {
        zul::Point field;
        read([&] {
            const zul::Rect r = combo->getField()->getRect();
            field = zul::Point((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
        });
        ASSERT_NO_FATAL_FAILURE(clickAt(field));
        ASSERT_TRUE(waitFor([&] { return combo->isOpen(); })) << name << ": the list did not open";
        ASSERT_NO_FATAL_FAILURE(pointAway());
        frames(2);
        const CapturedFrame shot = capture_.capture();
        ASSERT_GT(shot.width, 0);
        keep(name + " open", shot);
        // The glyphs drawn again on the frames' thread, where the fonts are used.
        std::vector<std::string> faults;
        read([&] { faults = list_faults(shot, state_of(*combo->getList())); });
        EXPECT_TRUE(faults.empty()) << name << ": the open list is not drawn whole" << joined(faults);
    }

    // The row clicked at its middle: the list closes with that row chosen and shown in the
    // field.
    void chooseRow(alw::ComboBox* combo, int index, const std::string& name) {
        std::string item;
        read([&] { item = combo->getItems()[static_cast<std::size_t>(index)]; });
        ASSERT_NO_FATAL_FAILURE(clickRow(combo->getList(), index));
        EXPECT_TRUE(waitFor([&] { return !combo->isOpen(); })) << name << ": the list stays open";
        int chosen = -1;
        std::string shown;
        read([&] {
            chosen = combo->getSelectedIndex();
            const std::string* text = combo->getSelectedItem();
            shown = text ? *text : "";
        });
        EXPECT_EQ(index, chosen) << name << ": a click at the middle of \"" << item << "\"";
        EXPECT_EQ(item, shown) << name;
        ASSERT_NO_FATAL_FAILURE(pointAway());
        frames(2);
    }

    // The field of the combo box drawn whole on the frame. A translucent field (a menu page's)
    // mixes its colours with the board's picture under it: it shows its choice, a text of its
    // own that nothing covers.
    void fieldWhole(const CapturedFrame& shot, alw::ComboBox* combo, const std::string& name) {
        ListState field;
        bool shown = false;
        bool translucent = false;
        std::vector<std::string> faults;
        read([&] {
            shown = !combo->getField()->isHidden();
            field = state_of(*combo->getField());
            translucent = combo->getField()->getOpacity() >= 0 && combo->getField()->getOpacity() < 255;
            if (!translucent)
                faults = list_faults(shot, field);
        });
        ASSERT_TRUE(shown) << name;
        if (translucent) {
            const auto own = [&](const qvtest::CapturedText& text) {
                return !text.covered && text.widget >= 0 && shot.widgets[text.widget].component == combo->getField() &&
                       !field.rows.empty() && text.text == field.rows.front();
            };
            EXPECT_TRUE(std::any_of(shot.texts.begin(), shot.texts.end(), own))
                << name << " does not show \"" << (field.rows.empty() ? "" : field.rows.front()) << "\"";
            return;
        }
        EXPECT_TRUE(faults.empty()) << name << " not drawn whole" << joined(faults);
    }
};

class DropDownOverItsBoard : public DropDownChecks<qvtest::PlayScreenLayout> {
protected:
    // The letter board's widgets and where they lie.
    struct LetterBoard {
        alw::ComboBox* send = nullptr;
        alw::ComboBox* to = nullptr;
        alw::ComboBox* gift = nullptr;
        alw::TextInputProc* message = nullptr;
        zul::Rect messageBox;
        zul::Rect sendList;
        zul::Rect toField;
        zul::Rect toList;
        // The Message box's pixels before any list opened.
        std::vector<unsigned> messageBefore;
    };
    // Read in a frame; the Message box on a frame with the pointer away.
    LetterBoard letterBoard(const alw::AllegroDialogBase* board) {
        LetterBoard widgets;
        read([&] {
            std::vector<alw::ComboBox*> combos;
            for (alw::DialogComponent* component : board->getComponents())
                if (auto* combo = dynamic_cast<alw::ComboBox*>(component))
                    combos.push_back(combo);
            widgets.message = dynamic_cast<alw::TextInputProc*>(board->findComponent("Message"));
            if (combos.size() != 3 || !widgets.message)
                return;
            widgets.send = combos[0];
            widgets.to = combos[1];
            widgets.gift = combos[2];
            widgets.messageBox = drawnBox(*widgets.message);
            widgets.sendList = drawnBox(*widgets.send->getList());
            widgets.toField = drawnBox(*widgets.to->getField());
            widgets.toList = drawnBox(*widgets.to->getList());
        });
        widgets.messageBefore = pixelsAway(widgets.messageBox);
        return widgets;
    }
    void messageWhole(const CapturedFrame& shot, const LetterBoard& widgets) {
        sameAsBefore(shot, widgets.messageBox, widgets.messageBefore, "the Message box");
    }

    // The letter board opened as "Message" opens it; the body runs with it on the player's
    // thread, and the board is closed afterwards whatever the body found.
    void onLetterBoard(const std::function<void(const alw::AllegroDialogBase*)>& body) {
        play([] { launch_dialog(new SendDiplomaticMessageDialog()); }, [&] {
            const CapturedFrame first = boardAfter(nullptr);
            if (first.topIs<SendDiplomaticMessageDialog>())
                body(first.top);
            else
                ADD_FAILURE() << "no letter board came";
            if (first.top) {
                pointAway();
                closeTop(first.top);
            }
        });
    }
};

// Four human players: "To" lists the other three.
class DropDownOverItsBoardFourHumans : public DropDownOverItsBoard {
protected:
    std::string map() const override { return "maps/four_realms.map"; }
    std::string slots() const override { return "hhhh"; }
};

// "Send" drops open over "To": each of its rows whole and chosen by a click at its middle
// ("Estate Transfer" first, which changes nothing, then "Letter", then "Gift"); after each
// choice "To" and the box under the list (the Message box, or the amounts after "Gift") show
// whole again.
TEST_P(DropDownOverItsBoard, TheSendListOverTo) {
    onLetterBoard([&](const alw::AllegroDialogBase* board) {
        const LetterBoard widgets = letterBoard(board);
        ASSERT_TRUE(widgets.send) << "the kind, the receiver, the amount and the Message box";
        ASSERT_EQ(widgets.send->getItems(), DiplomaticDraft::typeNames());
        ASSERT_EQ(3u, widgets.send->getItems().size());
        EXPECT_TRUE(qvtest::intersects(widgets.sendList, widgets.toField)) << "the open list lies over \"To\"";
        chooseEach(widgets.send, "Send", {2, 0, 1}, [&](const CapturedFrame& shot, int row) {
            fieldWhole(shot, widgets.to, "\"To\"");
            if (row == 1)
                fieldWhole(shot, widgets.gift, "the amount");
            else
                messageWhole(shot, widgets);
        });
    });
}

// "To" lists three names and drops open over the Message box: each of its rows whole and
// chosen by a click at its middle; afterwards "To" and the Message box show whole again.
TEST_P(DropDownOverItsBoardFourHumans, TheToListOverTheMessageBox) {
    onLetterBoard([&](const alw::AllegroDialogBase* board) {
        const LetterBoard widgets = letterBoard(board);
        ASSERT_TRUE(widgets.to) << "the kind, the receiver, the amount and the Message box";
        ASSERT_EQ(3u, widgets.to->getItems().size()) << "the three other humans";
        EXPECT_TRUE(qvtest::intersects(widgets.toList, widgets.messageBox))
            << "the open list lies over the Message box";
        chooseEach(widgets.to, "To", {2, 1, 0}, [&](const CapturedFrame& shot, int) { messageWhole(shot, widgets); });
    });
}

// The new game's map page on four_realms: an upper slot's list drops open over the slot below
// it. Each of its rows is drawn whole and chosen by a click at its middle, which the page and
// the new game's record keep as the slot's choice; afterwards the lower slot's field and all
// that lay under the list show as before.
class DropDownOverItsBoardNewGame : public DropDownChecks<qvtest::LayoutFixture> {
protected:
    // The map of the page's list chosen by a click at its row's middle, once the page shows it.
    void chooseMap(game::NewGameDialog* page, const std::string& file) {
        const alw::ListProc* maps = nullptr;
        int index = -1;
        read([&] {
            maps = dynamic_cast<const alw::ListProc*>(page->findComponent("MapList"));
            if (!maps)
                return;
            const auto& items = maps->items();
            const auto found = std::find(items.begin(), items.end(), file);
            if (found != items.end())
                index = static_cast<int>(found - items.begin());
        });
        ASSERT_GE(index, 0) << file << " in the maps' list";
        ASSERT_NO_FATAL_FAILURE(clickRow(maps, index));
        ASSERT_TRUE(waitFor([&] { return page->getSelectedMapPath() == "maps/" + file; })) << file;
    }
    // The slot's choice as the page and the new game's record keep it.
    std::pair<int, int> slotChoice(game::NewGameDialog* page, int slot) {
        std::pair<int, int> choice(-1, -1);
        read([&] {
            choice.first = page->getPageHeader().selections[slot];
            if (auto* state = dynamic_cast<game::StateNewGame*>(app_->getCurrentState().get()))
                choice.second = state->getRecord().mapHeader.selections[slot];
        });
        return choice;
    }
};

TEST_P(DropDownOverItsBoardNewGame, AnUpperSlotsListOverTheSlotBelow) {
    enter(app_->createNewGameState());
    play([] {}, [&] {
        game::NewGameDialog* page = nullptr;
        ASSERT_TRUE(waitFor([&] { return (page = ui_->last<game::NewGameDialog>()) != nullptr; }));
        ASSERT_NO_FATAL_FAILURE(chooseMap(page, "four_realms.map"));
        struct Case {
            int slot;   // 0: "Player 1"
            int below;  // the slot whose field lies under its open list
        };
        for (const Case c : {Case{0, 2}, Case{1, 3}}) {
            const std::string name = "Player " + std::to_string(c.slot + 1);
            const std::string belowName = "Player " + std::to_string(c.below + 1);
            SCOPED_TRACE(name);
            alw::ComboBox* combo = nullptr;
            alw::ComboBox* below = nullptr;
            int count = 0;
            zul::Rect belowField;
            read([&] {
                combo = dynamic_cast<alw::ComboBox*>(page->findComponent(name));
                below = dynamic_cast<alw::ComboBox*>(page->findComponent(belowName));
                if (combo && below) {
                    count = static_cast<int>(combo->getItems().size());
                    belowField = drawnBox(*below->getField());
                }
            });
            ASSERT_TRUE(combo && below);
            ASSERT_GE(count, 3) << "the slot's choices";
            const zul::Rect under = underList(combo);
            EXPECT_TRUE(qvtest::intersects(under, belowField)) << "the open list lies over " << belowName;
            const std::vector<unsigned> before = pixelsAway(under);
            std::vector<int> rows;
            for (int row = count - 1; row >= 0; --row)
                rows.push_back(row);
            chooseEach(combo, name, rows, [&](const CapturedFrame& shot, int row) {
                fieldWhole(shot, below, belowName);
                sameAsBefore(shot, under, before, "what lies under the list");
                EXPECT_EQ(std::make_pair(row, row), slotChoice(page, c.slot)) << "the page's and the record's choice";
            });
        }
    });
}

// The main menu with three profiles of one avatar (Ann the current, Bea, Cid): the profile
// chooser drops open over the avatar below it. Each row is drawn whole; a profile's row chosen
// by a click at its middle makes it the current profile, greeted; afterwards the avatar and all
// that lay under the list show as before. "<Create new...>", the last row, leads to the profile
// screen.
class DropDownOverItsBoardProfiles : public DropDownChecks<qvtest::LayoutFixture> {
protected:
    void prepare() override {
        LayoutFixture::prepare();
        // The last one written is the options' profile.
        for (const char* name : {"Cid", "Bea", "Ann"})
            qvtest::write_online_profile(folder_, name);
    }
};

TEST_P(DropDownOverItsBoardProfiles, TheProfileChooserOverTheAvatar) {
    play([] {}, [&] {
        alw::ComboBox* chooser = nullptr;
        ASSERT_TRUE(waitFor([&] {
            const auto* menu = ui_->last<game::GameMenuDialog>();
            return (chooser = menu ? menu->getProfileChooser() : nullptr) != nullptr;
        }));
        std::vector<std::string> items;
        zul::Rect avatar;
        read([&] {
            items = chooser->getItems();
            for (const alw::DialogComponent* c : ui_->last<game::GameMenuDialog>()->getComponents())
                if (c->getToolTip() == "Click to edit your profile.")
                    avatar = drawnBox(*c);
        });
        ASSERT_GE(items.size(), 4u);
        ASSERT_EQ((std::vector<std::string>{"Ann", "Bea", "Cid"}), std::vector<std::string>(items.begin(), items.begin() + 3));
        ASSERT_EQ("<Create new...>", items.back());
        const zul::Rect under = underList(chooser);
        ASSERT_TRUE(qvtest::intersects(under, avatar)) << "the open list lies over the avatar";
        const std::vector<unsigned> avatarBefore = pixelsAway(avatar);
        const std::vector<unsigned> before = pixelsAway(under);
        chooseEach(chooser, "Profile", {2, 1, 0}, [&](const CapturedFrame& shot, int row) {
            sameAsBefore(shot, avatar, avatarBefore, "the avatar");
            sameAsBefore(shot, under, before, "what lies under the list");
            std::string current;
            std::string greeting;
            read([&] {
                current = app_->getProfile().getName();
                greeting = ui_->last<game::GameMenuDialog>()->getGreeting()->getText();
            });
            EXPECT_EQ(items[static_cast<std::size_t>(row)], current);
            EXPECT_EQ(game::greeting_text(current), greeting);
        });
        const int last = static_cast<int>(items.size()) - 1;
        ASSERT_NO_FATAL_FAILURE(openAndRead(chooser, "Profile, row " + std::to_string(last)));
        ASSERT_NO_FATAL_FAILURE(clickRow(chooser->getList(), last));
        EXPECT_TRUE(waitFor([&] { return !chooser->isOpen(); })) << "the list stays open";
    });
    // The program's loop goes to the screen the menu asked for between its frames.
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        app_->dispatchPendingEvent();
    }
    EXPECT_EQ(game::kStateProfile, stateName()) << "\"<Create new...>\" leads to the profile screen";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DropDownOverItsBoard, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);
INSTANTIATE_TEST_SUITE_P(Sizes, DropDownOverItsBoardFourHumans,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}), qvtest::size_name);
INSTANTIATE_TEST_SUITE_P(Sizes, DropDownOverItsBoardNewGame,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}), qvtest::size_name);
INSTANTIATE_TEST_SUITE_P(Sizes, DropDownOverItsBoardProfiles,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}), qvtest::size_name);

}  // namespace
