// The play screen's pictures in the program's window (1024 x 768, its minimap 160 x 160):
// the minimap of a shipped map and the information panel's table.
#include <gtest/gtest.h>

#include <allegro.h>

#include <fstream>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "alw/double_buffer.h"
#include "alw/pixels.h"
#include "app/common/army_move.h"
#include "app/common/services.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "app_states/application_fixture.h"
#include "army/info_table.h"
#include "play/game_menu_bar.h"
#include "play/info_panel.h"
#include "play/minimap_picture.h"
#include "play/play_screen_draw.h"
#include "sites/city.h"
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
