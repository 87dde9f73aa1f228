// The play screen's pictures in the program's window (1024 x 768, its minimap 160 x 160):
// the minimap of a shipped map and the information panel's table.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "alw/double_buffer.h"
#include "alw/drawn_text.h"
#include "alw/font.h"
#include "alw/menu.h"
#include "alw/ui_manager.h"
#include "alw/pixels.h"
#include "app/common/army_move.h"
#include "app/common/end_turn.h"
#include "app/common/services.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "app_states/application_fixture.h"
#include "army/army.h"
#include "army/transport_army.h"
#include "alw/display_event.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "play/game_menu_bar.h"
#include "play/info_panel.h"
#include "play/minimap_picture.h"
#include "play/play_screen_draw.h"
#include "play/stack_area.h"
#include "play/stack_panel.h"
#include "play/unit_sheet.h"
#include "abilities/spell_caster.h"
#include "alw/resource_manager.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "alw/mouse.h"
#include "alw/pointer_input.h"
#include "app/game_states.h"
#include "rules/rule_tables.h"
#include "rules/skill.h"
#include "rules/unit_template.h"
#include "sites/city.h"
#include "sites/towers.h"
#include "world/map_file.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log_capture.h"
#include "playing_display.h"

namespace {

using qvtest::Rgb;
using qvtest::rgb_at;

Rgb packed(int colour) { return {(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF}; }

class Panels : public qvtest::Application {
protected:
    void loadMap(const std::string& name) {
        const std::string path = std::string(QV_SOURCE_DIR) + "/maps/" + name + ".map";
        std::ifstream in(path, std::ios::binary);
        MapHeaderValues values;
        load_map_header(in, values);
        init_all_obj_lists();
        ASSERT_TRUE(load_map(path, MapHeader(values)));
    }
    // The stack's hover answers only while no board or menu has the input: for the test's time
    // an empty dialog layer and menu layer of its own stand over the main menu's board.
    class FreeInput {
    public:
        explicit FreeInput(game::QuorvaneSceneManager& scene) : scene_(scene) {
            scene_.pushUIManager(std::make_shared<alw::UIManager>());
            scene_.pushMenuManager(std::make_shared<alw::MenuManager>());
        }
        ~FreeInput() {
            scene_.popMenuManager();
            scene_.popUIManager();
        }
        FreeInput(const FreeInput&) = delete;
        FreeInput& operator=(const FreeInput&) = delete;

    private:
        game::QuorvaneSceneManager& scene_;
    };
    // The pointer over the middle of the stack panel's first slot, as Allegro sees it.
    static bool restOnFirstSlot() {
        const zul::Point at = get_resolution_config()->stackPos + zul::Point(20, 20);
        position_mouse(at.x, at.y);
        return qvtest::wait_until([&] { return alw::mouse::get_x() == at.x && alw::mouse::get_y() == at.y; });
    }
};

TEST_F(Panels, MinimapMarksTakeEachAxisByItsOwnScale) {
    loadMap("two_fords");
    ASSERT_EQ(24, map_width);
    ASSERT_EQ(18, map_height);
    const zul::Point size = get_resolution_config()->minimapSize;
    ASSERT_EQ(zul::Point(160, 160), size);
    EXPECT_EQ(zul::Point(127, 116), minimap_cell_offset(19, 13, size));

    draw_minimap();
    ASSERT_TRUE(minimap_bitmap);
    BITMAP* picture = minimap_bitmap;
    const City* castle = City::getItemAt(19, 13);
    ASSERT_TRUE(castle);
    const Player* owner = PlayerUtil::getPlayerById(castle->getOwner());
    ASSERT_TRUE(owner);
    EXPECT_EQ(packed(owner->getColour()), rgb_at(picture, 129, 118)) << "the castle's square from (127, 116)";
    EXPECT_FALSE(packed(owner->getColour()) == rgb_at(picture, 129, 89)) << "not from (127, 87)";

    // Nothing has been seen yet: plains (0, 160, 0) are drawn at 60 %.
    bool checked = false;
    for (int row = 1; row < map_height - 1 && !checked; ++row)
        for (int column = 1; column < map_width - 1 && !checked; ++column) {
            const MapPos* cell = get_map_pos(column, row);
            if (!cell->isPlains() || cell->getStaticObject() || cell->first_army)
                continue;
            const zul::Point at = minimap_cell_offset(column, row, size);
            if (rgb_at(picture, at.x + 3, at.y + 3) == Rgb{0, 96, 0})
                checked = true;
        }
    EXPECT_TRUE(checked) << "an unseen plains cell in (0, 96, 0)";
}

// The minimap keeps its cells' colours from frame to frame: a cell seen, given another terrain,
// a road or left unseen again shows so in the next picture.
TEST_F(Panels, MinimapFollowsTheCellsItsColoursAreMadeOf) {
    loadMap("two_fords");
    // In the turn of the human it is drawn for, the minimap shows the cells' own fog.
    current_player = screen_viewer();
    ASSERT_TRUE(current_player);
    const zul::Point size = get_resolution_config()->minimapSize;
    MapPos* cell = nullptr;
    for (int row = 1; row < map_height - 1 && !cell; ++row)
        for (int column = 1; column < map_width - 1 && !cell; ++column) {
            MapPos* candidate = get_map_pos(column, row);
            if (candidate->isPlains() && !candidate->hasRoad() && !candidate->getStaticObject() &&
                !candidate->first_army && candidate->visibility == 0)
                cell = candidate;
        }
    ASSERT_TRUE(cell) << "an unseen plains cell without a road, site or army";
    const int terrain = cell->terrain_code;
    const int overlay = cell->overlay_code;
    const zul::Point at = minimap_cell_offset(cell->x, cell->y, size) + zul::Point(3, 3);
    const struct {
        const char* change;
        void (*apply)(MapPos&);
        Rgb shown;
    } steps[] = {
        {"unseen plains", [](MapPos&) {}, {0, 96, 0}},
        {"seen", [](MapPos& c) { c.visibility = 2; }, {0, 160, 0}},
        {"deep water", [](MapPos& c) { c.terrain_code = 35; }, {0, 0, 90}},
        {"a road across the water", [](MapPos& c) { c.overlay_code = 56; }, {0, 160, 0}},
        {"unseen again", [](MapPos& c) { c.visibility = 0; }, {0, 96, 0}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply(*cell);
        draw_minimap();
        ASSERT_TRUE(minimap_bitmap);
        EXPECT_EQ(step.shown, rgb_at(minimap_bitmap, at.x, at.y));
    }
    cell->terrain_code = terrain;
    cell->overlay_code = overlay;
}

TEST_F(Panels, InfoPanelGroupsAndColours) {
    alw::albitmap target(create_bitmap(400, 200));
    clear_to_color(target.get(), 0);
    alw::Font* font = get_font_play_console();
    ASSERT_TRUE(font);
    const int step = 20;
    objinf::ObjectInfoPrinter printer(target.get(), font, 10, 390, 0, step);
    printer.setColour(1, alw::color_green);
    printer.setColour(4, makecol(40, 40, 230));
    InfoTable table;
    table.addLabelRow("hit points", 1);
    table.addRow("first", "1", 4);
    table.addRow("second", "2", 4);
    table.addRow("last", "x", 1);
    printer.print(table);
    // Rows at 0, then a blank line, 40 and 60, a blank line, 100.
    const auto inked = [&](int band) {
        for (int y = band * step; y < (band + 1) * step; ++y)
            for (int x = 0; x < 400; ++x)
                if (getpixel(target.get(), x, y) != 0)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(0));
    EXPECT_FALSE(inked(1));
    EXPECT_TRUE(inked(2));
    EXPECT_TRUE(inked(3));
    EXPECT_FALSE(inked(4));
    EXPECT_TRUE(inked(5));
    // A label row of kind 1 is green, label and all; in the last row only the label is.
    const auto brightest_green = [&](int band, int x1, int x2) {
        Rgb best{0, 0, 0};
        for (int y = band * step; y < (band + 1) * step; ++y)
            for (int x = x1; x < x2; ++x) {
                const Rgb c = rgb_at(target.get(), x, y);
                if (c.g > best.g)
                    best = c;
            }
        return best;
    };
    EXPECT_EQ((Rgb{0, 160, 0}), brightest_green(0, 0, 200));
    EXPECT_EQ((Rgb{0, 160, 0}), brightest_green(5, 0, 200));
    EXPECT_EQ((Rgb{0, 0, 0}), brightest_green(5, 300, 400)) << "the value stays black";
    // "hit points" is written "Hit points".
    ASSERT_NE(font->getTextWidth("Hit points"), font->getTextWidth("hit points"));
    int right = 0;
    for (int y = 0; y < step; ++y)
        for (int x = 0; x < 400; ++x)
            if (getpixel(target.get(), x, y) != 0 && x > right)
                right = x;
    EXPECT_NEAR(10 + font->getTextWidth("Hit points"), right, 2);
}

// The texts a printer draws, with their fonts and line boxes.
class PrintedTexts : public alw::DrawWatcher {
public:
    PrintedTexts() : before_(alw::set_draw_watcher(this)) {}
    ~PrintedTexts() override { alw::set_draw_watcher(before_); }
    PrintedTexts(const PrintedTexts&) = delete;
    PrintedTexts& operator=(const PrintedTexts&) = delete;
    void textDrawn(const alw::DrawnText& text) override { texts.push_back(text); }
    void componentDrawn(const alw::DialogComponent&) override {}

    std::vector<alw::DrawnText> texts;

private:
    alw::DrawWatcher* before_;
};

// A printer that keeps its rows in the column (the unit sheet's: names in 22 pixels, headings
// in 18, the rest in the console font): each row is measured in pixels and drawn in the largest
// of its kind's font and the smaller ones that it fits, down to the console font; a row that
// fits none is cut with "..." there, its label cut and its value kept whole. The next row
// stands where it stands under the row's own font, whatever font the row took. Without the
// setting a row keeps its kind's font and runs past the column.
TEST_F(Panels, AKeptInColumnPrinterFitsEachRowInTheLargestFontItFits) {
    alw::Font* console = get_font_play_console();
    alw::Font* big = get_font_philosopher22();
    alw::Font* medium = get_font_philosopher18();
    ASSERT_TRUE(console && big && medium);
    const std::string name = "Merriwether Meadowsweet";
    const std::string heading = "Weapon and battle skills:";
    const auto pair = [](const alw::Font* f, const std::string& label, const std::string& value) {
        return f->getTextWidth(label + " ") + f->getTextWidth(value);
    };
    struct Case {
        const char* what;
        int kind;
        std::string label;
        std::string value;
        int column;
        bool kept;
        const alw::Font* font;  // the font the row takes
        bool cut;               // its label ends in "..."
    };
    const Case cases[] = {
        {"a name that fits its font", 3, name, "", big->getTextWidth(name), true, big, false},
        {"a name a pixel too wide for it", 3, name, "", big->getTextWidth(name) - 1, true, medium, false},
        {"a name too wide for 18", 3, name, "", medium->getTextWidth(name) - 1, true, console, false},
        {"a name too wide for every font", 3, name, "", console->getTextWidth(name) - 1, true, console, true},
        {"a heading too wide for 18", 4, heading, "", medium->getTextWidth(heading) - 1, true, console, false},
        {"a label and value too wide", 0, "Gold/Upkeep[mana]:", "12/345",
         pair(console, "Gold/Upkeep[mana]:", "12/345") - 1, true, console, true},
        {"a name too wide, not kept", 3, name, "", big->getTextWidth(name) - 1, false, big, false},
    };
    const int left = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alw::albitmap target(create_bitmap(600, 200));
        objinf::ObjectInfoPrinter printer(target.get(), console, left, left + c.column, 0, 16);
        printer.setFont(3, big, big->getHeight());
        printer.setFont(4, medium, medium->getHeight());
        printer.setKeptInColumn(c.kept);
        InfoTable table;
        table.addRow(c.label, c.value, c.kind);
        table.addLabelRow("next");
        PrintedTexts printed;
        printer.print(table);
        // The label, the value when there is one, and the next row.
        ASSERT_EQ(c.value.empty() ? 2u : 3u, printed.texts.size());
        const alw::DrawnText& label = printed.texts.front();
        EXPECT_EQ(c.font, label.font) << label.text;
        if (c.cut) {
            EXPECT_EQ("...", label.text.substr(label.text.size() - 3)) << label.text;
            EXPECT_EQ(0u, c.label.find(label.text.substr(0, label.text.size() - 3))) << label.text;
        } else {
            EXPECT_EQ(c.label, label.text);
        }
        if (!c.value.empty()) {
            const alw::DrawnText& value = printed.texts[1];
            EXPECT_EQ(c.value, value.text) << "the value kept whole";
            EXPECT_EQ(left + c.column, value.box.x2);
            EXPECT_LT(label.box.x2, value.box.x1) << "a space between them";
        }
        if (c.kept)
            EXPECT_LE(printed.texts[printed.texts.size() - 2].box.x2, left + c.column) << "past the column";
        else
            EXPECT_GT(label.box.x2, left + c.column);
        const int step = c.kind == 3 ? big->getHeight() : (c.kind == 4 ? medium->getHeight() : 16);
        const int blank = c.kind == 4 ? step : 0;  // the room after a heading's group
        EXPECT_EQ(step + blank, printed.texts.back().box.y1) << "the next row moved";
        EXPECT_EQ(step + blank + 16, printer.rowsEnd(table));
    }
}

// A table longer than the room above the printer's bottom, cut into pages that each print
// whole: the heading its rows stand under atop each further page, never a heading alone at a
// page's foot; a table that fits, or a printer without a bottom, keeps one page.
TEST_F(Panels, ALongTableIsCutIntoPagesUnderTheirHeadings) {
    alw::Font* font = get_font_play_console();
    ASSERT_TRUE(font);
    InfoTable table;
    table.addLabelRow("Skills:", 4);
    for (int i = 1; i <= 12; ++i)
        table.addRow("r" + std::to_string(i), "lvl:1");
    table.addLabelRow("Spells:", 4);
    for (int i = 1; i <= 3; ++i)
        table.addRow("s" + std::to_string(i), "ready");
    using Labels = std::vector<std::vector<std::string>>;
    const auto rows = [](const std::vector<std::string>& firsts, const char* prefix, int from, int to) {
        std::vector<std::string> labels = firsts;
        for (int i = from; i <= to; ++i)
            labels.push_back(prefix + std::to_string(i));
        return labels;
    };
    const auto with = [](std::vector<std::string> labels, const std::vector<std::string>& more) {
        labels.insert(labels.end(), more.begin(), more.end());
        return labels;
    };
    struct Case {
        const char* name;
        int bottom;
        Labels pages;
    };
    // Rows 20 high from 0; a blank row before and after each heading's group.
    const Case cases[] = {
        {"the last row down to the bottom", 200,
         {rows({"Skills:"}, "r", 1, 8), with(rows({"Skills:"}, "r", 9, 12), {"Spells:", "s1"}),
          rows({"Spells:"}, "s", 2, 3)}},
        {"a heading that would end a page goes to the next", 180,
         {rows({"Skills:"}, "r", 1, 7), rows({"Skills:"}, "r", 8, 12), rows({"Spells:"}, "s", 1, 3)}},
        {"a table that fits", 460, {with(rows({"Skills:"}, "r", 1, 12), rows({"Spells:"}, "s", 1, 3))}},
        {"no bottom", 0, {with(rows({"Skills:"}, "r", 1, 12), rows({"Spells:"}, "s", 1, 3))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const objinf::ObjectInfoPrinter printer(nullptr, font, 0, 300, 0, 20, c.bottom);
        // Measured with no bottom, where nothing is closed up or left out.
        const objinf::ObjectInfoPrinter unbounded(nullptr, font, 0, 300, 0, 20);
        Labels pages;
        for (const InfoTable& page : printer.pages(table)) {
            pages.emplace_back();
            for (const InfoRow& row : page.getRows())
                pages.back().push_back(row.label);
            if (c.bottom > 0)
                EXPECT_LE(unbounded.rowsEnd(page), c.bottom) << pages.back().back();
        }
        EXPECT_EQ(c.pages, pages);
    }
}

// A game set up anew in the same process frees the fonts and makes others: the panel's printer
// writes with the fonts in force, never with a freed one of the game before.
TEST_F(Panels, TheInfoPanelsPrinterWritesWithTheFontsInForce) {
    ASSERT_TRUE(get_info_printer());
    ASSERT_TRUE(get_font_play_console());
    EXPECT_EQ(get_info_printer()->fontFor(0).first, get_font_play_console());
    release_game_fonts();
    EXPECT_EQ(get_info_printer()->fontFor(0).first, nullptr) << "the released font kept";
    init_game_fonts();
    ASSERT_TRUE(get_font_play_console());
    EXPECT_EQ(get_info_printer()->fontFor(0).first, get_font_play_console());
}

// The selected army's panel on a black back buffer: 12 swordsmen of player 1, the first
// without move points and with 30 of 40 hit points.
TEST_F(Panels, StackPanelRowsSquaresAndBars) {
    loadMap("two_fords");
    Player* owner = Player::list.at(1);
    current_player = owner;
    const UnitTemplate* swordsman = unit_template_record(32);
    ASSERT_TRUE(swordsman);
    Army* army = nullptr;
    for (int y = 1; y < map_height && !army; ++y)
        for (int x = 1; x < map_width && !army; ++x) {
            const MapPos* cell = get_map_pos(x, y);
            if (cell->isPlains() && !cell->getStaticObject() && !cell->first_army)
                army = Army::createItemAt(x, y, owner);
        }
    ASSERT_TRUE(army);
    std::vector<Unit*> units;
    for (int i = 0; i < 12; ++i)
        units.push_back(new_unit_from_template(*swordsman, owner));
    army->addUnits(units);
    // The eleventh unit as the first, so that its slot looks the same.
    for (Unit* unit : {units[0], units[10]}) {
        unit->moves = 0;
        unit->maxHitPoints = 40;
        unit->hitPoints = 30;
    }
    units[1]->moves = 5;
    units[1]->energy = 5;
    show_health_armour = true;

    BITMAP* buffer = alw::DoubleBuffer::getBuffer();
    BITMAP* previous = set_panel_target_bitmap(buffer);
    clear_to_color(buffer, 0);
    draw_stack_panel(army);
    set_panel_target_bitmap(previous);
    const zul::Point at = get_resolution_config()->stackPos;

    // The eleventh unit's slot is the first's, 40 pixels lower.
    int same = 0;
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const Rgb first = rgb_at(buffer, at.x + x, at.y + y);
            if (first == (Rgb{0, 0, 0}))
                continue;
            ++inked;
            same += first == rgb_at(buffer, at.x + x, at.y + 40 + y);
        }
    EXPECT_GT(inked, 200);
    EXPECT_EQ(inked, same);
    // Both units are selected: the first (no move points) stands on rose, the second on green.
    const Rgb spent = rgb_at(buffer, at.x + 3, at.y + 38);
    const Rgb acting = rgb_at(buffer, at.x + 43, at.y + 38);
    EXPECT_GT(spent.r, spent.g) << spent;
    EXPECT_GT(acting.g, acting.r) << acting;
    // 30 of 40 hit points: 18 red pixels from x + 8, then pink to x + 32, on rows 1 and 2.
    for (int row : {1, 2}) {
        for (int x = 8; x <= 26; ++x)
            EXPECT_EQ((Rgb{173, 35, 35}), rgb_at(buffer, at.x + x, at.y + row)) << x << ", " << row;
        for (int x = 27; x <= 32; ++x)
            EXPECT_EQ((Rgb{255, 205, 243}), rgb_at(buffer, at.x + x, at.y + row)) << x << ", " << row;
    }
    current_player = nullptr;
}

// Whether any pixel of the box (x, y, w, h) is not black.
bool inked(BITMAP* bitmap, int x, int y, int w, int h) {
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            if (!(rgb_at(bitmap, column, row) == Rgb{0, 0, 0}))
                return true;
    return false;
}

// The status line of player 1 of two_fords, nothing selected: the units item (the last) stands
// where the items before it leave it, and nothing follows it.
TEST_F(Panels, StatusLineItemsBySideAndMageTower) {
    struct Case {
        const char* name;
        bool dark;
        bool tower;
        int unitsAt;  // from "player_info_pos" x
    };
    const Case cases[] = {
        {"men without a mage tower: gold, income, cities, units", false, false, 70 + 65 + 70},
        {"men with a mage tower: mana and its income first", false, true, 70 + 65 + 70 + 65 + 70},
        {"dark: mana, gold, their incomes, no cities", true, false, 70 + 65 + 70 + 65},
    };
    const zul::Point at = get_resolution_config()->playerInfoPos;
    BITMAP* buffer = alw::DoubleBuffer::getBuffer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadMap("two_fords");
        Player* player = Player::list.at(1);
        ASSERT_FALSE(player->hasMageTower());
        player->setSide(c.dark ? Player::kDark : Player::kMen);
        if (c.tower)
            MageTower::createItemAt(3, 3, player);
        current_player = player;
        selected_army = nullptr;
        BITMAP* previous = set_panel_target_bitmap(buffer);
        clear_to_color(buffer, 0);
        draw_player_status();
        set_panel_target_bitmap(previous);
        current_player = nullptr;

        EXPECT_TRUE(inked(buffer, at.x, at.y - 19, 16, 16)) << "the first icon";
        EXPECT_TRUE(inked(buffer, at.x + c.unitsAt, at.y - 19, 16, 16)) << "the units icon";
        EXPECT_TRUE(inked(buffer, at.x + c.unitsAt + 45, at.y - 6, 20, 16)) << "the units value";
        EXPECT_FALSE(inked(buffer, at.x + c.unitsAt + 70, at.y - 25, 200, 45)) << "nothing after the units";
        EXPECT_FALSE(inked(buffer, at.x + c.unitsAt - 5, at.y - 25, 5, 45)) << "a gap before the units";
    }
}

// Both layouts: the status line's widest form (425 pixels) lies under the stack panel's two
// rows and above the menu row; "Help" (the fourth 65-pixel button) ends left of "End Turn"; all
// of it on the screen.
TEST_F(Panels, StatusLineAndMenuRowFitBothScreens) {
    const zul::Point screens[] = {{1024, 768}, {800, 600}};
    for (const zul::Point& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        ResolutionConfig layout;
        layout.load(screen.x, screen.y, std::string(QV_SOURCE_DIR) + "/assets/skins");
        const zul::Point status = layout.playerInfoPos;
        const zul::Point menu = layout.gameMenuPos;
        const zul::Point endTurn = layout.endTurnPos;
        EXPECT_LE(layout.stackPos.y + 2 * 40, status.y - 19);
        EXPECT_LE(status.x + 425, screen.x);
        EXPECT_LE(status.y + 16, menu.y);
        EXPECT_LT(menu.x + 198 + 65, endTurn.x) << "Help and End Turn apart";
        EXPECT_LE(endTurn.x + 70, screen.x);
        EXPECT_LE(endTurn.y + 15, screen.y);
        EXPECT_LE(menu.y + 15, screen.y);
        EXPECT_EQ(menu.y, endTurn.y);
    }
}

// Resting on the first unit of the selected army's panel covers the map view with the unit's
// sheet: its background, its portrait fading in from 75 by 15 a frame up to 225, and the hint.
TEST_F(Panels, TheUnitSheetOverTheStackPanelAndItsPortraitFadingIn) {
    loadMap("two_fords");
    const FreeInput input(scene());
    current_player = Player::list.at(1);
    Army* army = Army::createItemAt(2, 2, current_player);
    ASSERT_TRUE(army);
    army->addUnits({new_unit_from_template(*unit_template_record(32), current_player),
                    new_unit_from_template(*unit_template_record(32), current_player)});
    selected_army = army;
    ASSERT_TRUE(restOnFirstSlot());
    {
        game::StackAreaOwner owner;
        unit_portrait_opacity = 200;
        owner.onHover();
        EXPECT_EQ(0, owner.getSlot());
        EXPECT_EQ(75, unit_portrait_opacity) << "a new slot starts the fade again";
        EXPECT_EQ(4u, game::get_hover_popup()->attachedIds().size()) << "sheet, portrait, slot marker, hint";
        owner.onHover();
        EXPECT_EQ(4u, game::get_hover_popup()->attachedIds().size()) << "the same slot keeps its pictures";
        owner.onLeave();
        EXPECT_TRUE(game::get_hover_popup()->attachedIds().empty());
    }
    selected_army = nullptr;
    current_player = nullptr;

    alw::albitmap picture(create_bitmap(8, 8));
    UnitPicSprite portrait(225);
    portrait.setBitmap(picture.get());
    portrait.setOpacity(75);
    portrait.play();
    std::vector<int> levels{75};
    while (levels.back() < 225 && levels.size() < 20)
        if (portrait.animate())
            levels.push_back(unit_portrait_opacity);
    EXPECT_EQ((std::vector<int>{75, 90, 105, 120, 135, 150, 165, 180, 195, 210, 225}), levels);
    for (int frame = 0; frame < 3;)
        frame += portrait.animate();
    EXPECT_EQ(225, portrait.getOpacity()) << "no further";
}

// The wheel over a unit of the stack: forward from "Main" through the pages and back to it, the
// caster's "Spells" last, through both parts of a Skills page too long for the sheet; backward
// from "Main" to the last page and round to "Main", onto a page in parts at its first part and
// then its second; back onto that page and a step forward there: the part before, and the next
// step forward the page after it.
TEST_F(Panels, TheWheelPagesTheUnitSheetAndWrapsAtItsLastPage) {
    loadMap("two_fords");
    const FreeInput input(scene());
    current_player = Player::list.at(1);
    ASSERT_TRUE(restOnFirstSlot());
    // (page, part) after each step: 'f' the wheel forward, 'b' back.
    typedef std::vector<std::pair<int, int>> Shown;
    struct Case {
        const char* name;
        bool caster;
        bool twoParts;  // skills added until the Skills page is too long for the sheet
        Shown forward;  // "ffff..." from "Main" round to it
        Shown back;     // "bbbb..." from "Main" round to it
        Shown against;  // "bbbff" from "Main"
    };
    const Case cases[] = {
        {"no spell caster", false, false, {{1, 0}, {2, 0}, {3, 0}, {0, 0}}, {{3, 0}, {2, 0}, {1, 0}, {0, 0}},
         {{3, 0}, {2, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"a spell caster", true, false, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 0}},
         {{4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}, {{4, 0}, {3, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"a page in parts", false, true, {{1, 0}, {2, 0}, {2, 1}, {3, 0}, {0, 0}},
         {{3, 0}, {2, 0}, {2, 1}, {1, 0}, {0, 0}}, {{3, 0}, {2, 0}, {2, 1}, {2, 0}, {3, 0}}},
    };
    int column = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Army* army = Army::createItemAt(column++, 2, current_player);
        ASSERT_TRUE(army);
        Unit* unit = new_unit_from_template(*unit_template_record(32), current_player);
        unit->spellCaster = c.caster ? qvx::SpellCaster::newItem(nullptr)->id : -1;
        for (const qvx::Skill* skill : all_skills_by_name())
            if (c.twoParts && skill->visible && unit_sheet_parts(*unit, 2) < 2)
                unit->addSkill(skill->id, 1, true, "");
        army->addUnits({unit});
        selected_army = army;
        game::StackAreaOwner owner;
        owner.nextPage();
        EXPECT_EQ(0, owner.getPage()) << "no slot recorded yet";
        owner.onHover();
        ASSERT_EQ(0, owner.getSlot());
        ASSERT_EQ(c.twoParts ? 2 : 1, unit_sheet_parts(*unit, 2));
        const auto walk = [&](const std::string& steps) {
            Shown shown;
            for (char step : steps) {
                if (step == 'f')
                    owner.nextPage();
                else
                    owner.previousPage();
                shown.emplace_back(owner.getPage(), owner.getPart());
                owner.onHover();
            }
            return shown;
        };
        EXPECT_EQ(c.forward, walk(std::string(c.forward.size(), 'f')));
        EXPECT_EQ(c.back, walk(std::string(c.back.size(), 'b')));
        EXPECT_EQ(c.against, walk("bbbff"));
        owner.onLeave();
        EXPECT_EQ(0, owner.getPart());
        selected_army = nullptr;
    }
    current_player = nullptr;
}

// Over a transport's panel the pop-up tells of the army it carries, at the pointer, instead of a
// unit sheet; an empty transport shows nothing.
TEST_F(Panels, OverATransportsPanelThePopUpTellsOfItsCargo) {
    loadMap("two_fords");
    const FreeInput input(scene());
    current_player = Player::list.at(1);
    ASSERT_TRUE(restOnFirstSlot());
    Army* ship = Army::createItemAt(2, 2, current_player);
    ASSERT_TRUE(ship);
    ship->addUnits({new_unit_from_template(*unit_template_record(32), current_player)});
    const std::shared_ptr<TransportArmy> transport = make_longship_transport(ship);
    Army* cargo = Army::createItemAt(3, 2, current_player);
    ASSERT_TRUE(cargo);
    std::vector<Unit*> carried;
    for (int i = 0; i < 3; ++i)
        carried.push_back(new_unit_from_template(*unit_template_record(32), current_player));
    cargo->addUnits(carried);
    selected_army = ship;
    struct Case {
        const char* name;
        bool loaded;
        std::string text;
    };
    const Case cases[] = {
        {"three units aboard", true, "Army id = " + std::to_string(cargo->id) + "\nUnits = 3 of 20\nPos = (3,2)"},
        {"nothing aboard", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport->clearCargo();
        if (c.loaded)
            transport->cargo.push_back(cargo->id);
        game::StackAreaOwner owner;
        owner.onHover();
        frame();
        game::PopUpEvent* popup = game::get_hover_popup();
        EXPECT_TRUE(popup->attachedIds().empty()) << "no unit sheet";
        std::string shown;
        if (popup->textId() != zul::Event::eInvalidId) {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            if (auto* text = dynamic_cast<alw::TextEvent*>(find_display_event(popup->textId())))
                shown = text->getText();
        }
        EXPECT_EQ(c.text, shown);
        owner.onLeave();
        frame();
    }
    selected_army = nullptr;
    current_player = nullptr;
}

// The slot marker on black: the slot's double frame and the two arrows in translucent white for
// five frames of ten, nothing for the other five; the slot's inside stays as it was.
TEST_F(Panels, TheSlotMarkerBlinksAroundTheSlotWithTheWheelsArrows) {
    alw::albitmap target(alw::create_bitmap32(300, 150));
    const zul::Point slot(20, 50);
    StackAreaHelpSprite marker(slot);
    ASSERT_EQ(10, marker.getFrameCount());
    const auto grey = [](const Rgb& c) { return c.r == c.g && c.g == c.b && c.r > 100 && c.r < 160; };
    for (int frame = 0; frame < 10; ++frame) {
        SCOPED_TRACE(frame);
        marker.setFrame(frame);
        clear_to_color(target.get(), 0);
        marker.draw(slot.x, slot.y, target.get());
        const bool shown = frame < 5;
        const zul::Point marks[] = {
            {slot.x, slot.y},            {slot.x + 40, slot.y + 40},    {slot.x + 1, slot.y + 1},
            {slot.x + 39, slot.y + 20},  {slot.x + 100, slot.y - 5},    {slot.x + 100, slot.y + 35},
        };
        for (const zul::Point& mark : marks)
            EXPECT_EQ(shown, grey(rgb_at(target.get(), mark.x, mark.y))) << mark.x << ", " << mark.y;
        EXPECT_EQ((Rgb{0, 0, 0}), rgb_at(target.get(), slot.x + 20, slot.y + 20)) << "the slot's inside";
        EXPECT_EQ((Rgb{0, 0, 0}), rgb_at(target.get(), slot.x + 100, slot.y + 15)) << "the hint's place";
    }
}

// Whether the box of the target at (x, y) shows the picture as drawn masked onto black.
bool shows(BITMAP* target, int x, int y, BITMAP* picture) {
    alw::albitmap alone(alw::create_bitmap32(picture->w, picture->h));
    clear_to_color(alone.get(), 0);
    draw_sprite(alone.get(), picture, 0, 0);
    for (int j = 0; j < picture->h; ++j)
        for (int i = 0; i < picture->w; ++i)
            if (!(rgb_at(target, x + i, y + j) == rgb_at(alone.get(), i, j)))
                return false;
    return true;
}

// The first armour record of the kind (1 helmet, 2 mail, 3 boots) with a picture and a zone of
// at least that many points.
const ArmourData* piece_of_type(int type, int points = 1) {
    for (int id = 1; id < armour_count; ++id) {
        const ArmourData& piece = armour_table[id];
        if (piece.type == type && piece.picture && *std::max_element(piece.body.begin(), piece.body.end()) >= points)
            return &piece;
    }
    return nullptr;
}

// The first page's equipment block: two weapons and the shield in a row, then helmet (spent:
// dimmed), mail and boots, each with its pips: a column a zone it covers, the unit's points lit.
TEST_F(Panels, TheSheetsEquipmentBlockShowsWeaponsArmourAndItsPips) {
    loadMap("two_fords");
    Unit* unit = new_unit_from_template(*unit_template_record(32), Player::list.at(1));
    ASSERT_TRUE(unit);
    const WeaponData* weapon = unit->getWeaponRecord();
    ASSERT_TRUE(weapon && weapon->picture) << "the swordsman's sword";
    int second = 0;
    for (int id = 1; id < weapons_count && !second; ++id)
        if (id != unit->weapon && weapons_table[id].picture)
            second = id;
    ASSERT_NE(0, second);
    unit->secondWeapon = second;
    const ShieldData* shield = nullptr;
    for (int id = 1; id < shields_count && !shield; ++id)
        if (shields_table[id].picture)
            shield = &shields_table[id];
    ASSERT_TRUE(shield);
    unit->shield = shield->id;
    const ArmourData* helmet = piece_of_type(1);
    const ArmourData* mail = piece_of_type(2, 2);
    const ArmourData* boots = piece_of_type(3);
    ASSERT_TRUE(helmet && mail && boots);
    unit->helmet = helmet->id;
    unit->mail = mail->id;
    unit->boots = boots->id;
    for (int zone = 1; zone <= 6; ++zone)
        unit->armour[zone] = std::max({helmet->body[zone - 1], mail->body[zone - 1], boots->body[zone - 1]});
    // The helmet spent: none of its zones holds a point.
    for (int zone = 1; zone <= 6; ++zone)
        if (helmet->body[zone - 1] > 0)
            unit->armour[zone] = 0;
    ASSERT_TRUE(unit->isPieceDestroyed(helmet));
    ASSERT_FALSE(unit->isPieceDestroyed(mail));
    // The mail's first zone with two or more points lacks one.
    int worn = 0;
    for (int zone = 6; zone >= 1 && !worn; --zone)
        if (mail->body[zone - 1] >= 2 && helmet->body[zone - 1] == 0)
            worn = zone;
    ASSERT_NE(0, worn);
    unit->armour[worn] = mail->body[worn - 1] - 1;

    alw::albitmap target(alw::create_bitmap32(300, 200));
    clear_to_color(target.get(), 0);
    const int x = 10;
    const int y = 5;
    draw_unit_equipment(*unit, target.get(), x, y);
    EXPECT_TRUE(shows(target.get(), x, y, weapon->picture->get())) << "the first weapon";
    EXPECT_TRUE(shows(target.get(), x + 75, y, shield->picture->get())) << "the shield";
    EXPECT_TRUE(shows(target.get(), x + 150, y, weapons_table[second].picture->get())) << "the second weapon";
    EXPECT_TRUE(shows(target.get(), x + 75, y + 40, mail->picture->get())) << "the mail";
    EXPECT_TRUE(shows(target.get(), x + 150, y + 40, boots->picture->get())) << "the boots";
    EXPECT_FALSE(shows(target.get(), x, y + 40, helmet->picture->get())) << "the spent helmet is dimmed";
    int dimmed = 0;
    int brighter = 0;
    BITMAP* picture = helmet->picture->get();
    for (int j = 0; j < picture->h; ++j)
        for (int i = 0; i < picture->w; ++i) {
            const int source = getpixel(picture, i, j);
            if (source == bitmap_mask_color(picture))
                continue;
            const Rgb drawn = rgb_at(target.get(), x + i, y + 40 + j);
            const int before = getr(source) + getg(source) + getb(source);
            const int after = drawn.r + drawn.g + drawn.b;
            dimmed += after < before;
            brighter += after > before;
        }
    EXPECT_GT(dimmed, 0);
    EXPECT_EQ(0, brighter);

    // The mail's pips: its zones from the sixth down, a column each, centred on five columns.
    BITMAP* lit = static_cast<BITMAP*>(alw::ResourceManager::getInstance()->getObject("gfx", "ARMOUR_OK_STATE_ICON"));
    BITMAP* empty =
        static_cast<BITMAP*>(alw::ResourceManager::getInstance()->getObject("gfx", "ARMOUR_EMPTY_STATE_ICON"));
    ASSERT_TRUE(lit && empty);
    ASSERT_FALSE(shows(lit, 0, 0, empty)) << "the two pips look different";
    const int columns = mail->countProtectedParts();
    int column = 0;
    for (int zone = 6; zone >= 1; --zone) {
        const int capacity = mail->body[zone - 1];
        if (capacity <= 0)
            continue;
        SCOPED_TRACE("zone " + std::to_string(zone));
        const int px = x + 75 + (5 - columns) * 4 + 8 * column++;
        for (int pip = 0; pip < capacity; ++pip) {
            const bool on = pip < unit->armour[zone];
            EXPECT_TRUE(shows(target.get(), px, y + 82 + 8 * pip, on ? lit : empty)) << "pip " << pip;
        }
        EXPECT_EQ((Rgb{0, 0, 0}), rgb_at(target.get(), px + 2, y + 82 + 8 * capacity + 2)) << "no pip below";
    }
}

// In a computer player's turn the menu bar runs none of its shortcuts: no question is asked
// (the runner would answer it yes at once) and the turn is not ended from inside itself.
TEST_F(Panels, MenuBarKeysDoNothingInAComputerTurn) {
    qvtest::PlayingDisplay display;
    qvx::ScopedDisplayService scoped(display);
    Player computer;
    computer.setControl(Player::kComputer);
    current_player = &computer;
    GameMenuDialog bar(alw::DoubleBuffer::getBuffer());
    qvtest::LogCapture log;
    ctrl_held = true;
    for (int scancode : {KEY_Q, KEY_T, KEY_D})
        bar.onKey(scancode << 8);
    ctrl_held = false;
    bar.onEndTurn();
    current_player = nullptr;
    EXPECT_FALSE(log.contains("end_turn() - BEGIN")) << log.text();
    EXPECT_FALSE(log.contains("UIManager::handleNow(dialog=")) << log.text();
}

}  // namespace
