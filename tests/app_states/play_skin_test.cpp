// The play skin in the program's own window (1024 x 768, the layout's 19 x 15 cells of map at
// (0, 0) and its minimap at (822, 10), 160 x 160): the desktop of the player's side, the
// compass marks around the minimap (not while the end-turn dialog is up or the pointer is over
// the minimap), the dark side's skull marks around the map view, and the left Shift and Ctrl
// keys followed while they are held, the right-hand ones not.
#include <gtest/gtest.h>

#include <allegro.h>

#include <filesystem>
#include <mutex>

#include "alw/bitmap.h"
#include "alw/double_buffer.h"
#include "alw/mouse.h"
#include "alw/pointer_input.h"
#include "alw/resource_manager.h"
#include "app/application.h"
#include "app/common/army_move.h"
#include "app/common/end_turn.h"
#include "app/game_states.h"
#include "app/scene.h"
#include "app/startup.h"
#include "app_shell/game_process.h"
#include "application_fixture.h"
#include "army/army.h"
#include "army/unit.h"

namespace {

namespace fs = std::filesystem;

struct Rect {
    int x1, y1, x2, y2;
    bool contains(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
};

class PlaySkin : public qvtest::Application {
protected:
    void SetUp() override {
        qvtest::Application::SetUp();
        ASSERT_TRUE(app_);
        ASSERT_EQ(1024, SCREEN_W);
        ASSERT_EQ(768, SCREEN_H);
        buffer_ = alw::DoubleBuffer::getBuffer();
        ASSERT_TRUE(buffer_);
        // By a real move, as the tests that move it through X after it (move_pointer says why not
        // by position_mouse).
        set_window_title(qvtest::window_title().c_str());
        ASSERT_TRUE(qvtest::move_pointer(10, 700));
        ASSERT_TRUE(qvtest::wait_until([] { return alw::mouse::get_x() == 10 && alw::mouse::get_y() == 700; }));
    }
    void TearDown() override {
        end_turn_dialog_open = false;
        selected_army = nullptr;
        qvtest::Application::TearDown();
    }

    // The back buffer after the skin's under layer (and over layer) drew on a black one.
    void draw(game::QVPlayGameSkin& skin, bool foreground = false) {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        clear_to_color(buffer_, 0);
        skin.drawBackground();
        if (foreground)
            skin.drawForeground();
    }
    // Pixels of the back buffer that differ from the picture, inside and outside the areas.
    struct Differences {
        int outside = 0;
        std::vector<int> inside;
    };
    Differences compare(BITMAP* picture, const std::vector<Rect>& areas) const {
        Differences d;
        d.inside.assign(areas.size(), 0);
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x) {
                if ((getpixel(buffer_, x, y) & 0xFFFFFF) == (getpixel(picture, x, y) & 0xFFFFFF))
                    continue;
                bool in = false;
                for (std::size_t i = 0; i < areas.size(); ++i)
                    if (areas[i].contains(x, y)) {
                        ++d.inside[i];
                        in = true;
                    }
                d.outside += !in;
            }
        return d;
    }
    static alw::albitmap desktop(const char* datafile) {
        return alw::albitmap(alw::ResourceManager::getInstance()->getBitmapCopy(datafile, "DESKTOP"));
    }

    BITMAP* buffer_ = nullptr;
};

// The four compass marks (32 x 32) 8 pixels up and left of the minimap's edge middles.
const std::vector<Rect> kCompass = {{894, 2, 925, 33}, {894, 162, 925, 193}, {814, 82, 845, 113}, {974, 82, 1005, 113}};
// The map view (19 x 15 cells at (0, 0)), which the map's drawing paints.
const Rect kMapView = {0, 0, 759, 599};
// The minimap (160 x 160 at (822, 10)), which the minimap's picture fills.
const Rect kMinimap = {822, 10, 981, 169};
// The turn number at "turns_pos" and the current player's colour square at
// "curplayer_color_pos".
const Rect kTurnNumber = {776, 446, 840, 470};
const Rect kPlayerColour = {990, 446, 1000, 456};
// The compass marks, then the map view, the minimap and the turn number.
std::vector<Rect> compass_and_map() {
    std::vector<Rect> areas = kCompass;
    for (const Rect& area : {kMapView, kMinimap, kTurnNumber, kPlayerColour})
        areas.push_back(area);
    return areas;
}

TEST_F(PlaySkin, EachSideDrawsItsDesktopWithTheCompassAroundTheMinimap) {
    const alw::albitmap common = desktop("skin/common");
    const alw::albitmap dwarf = desktop("skin/dwarf");
    const alw::albitmap dark = desktop("skin/dark");
    ASSERT_FALSE(common.empty());
    ASSERT_FALSE(dwarf.empty());
    game::QVPlayGameSkin skin;
    const struct {
        int side;
        const alw::albitmap& desktop;
        const alw::albitmap& other;
    } cases[] = {{0, common, dwarf}, {1, dwarf, common}, {2, common, dwarf}, {3, dark, common}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        skin.setMode(c.side);
        EXPECT_EQ(c.side, skin.getMode());
        draw(skin);
        const Differences d = compare(c.desktop.get(), compass_and_map());
        EXPECT_EQ(0, d.outside) << "the desktop everywhere but under the compass and the map view";
        for (std::size_t i = 0; i < kCompass.size(); ++i)
            EXPECT_GT(d.inside[i], 20) << "compass mark " << i;
        EXPECT_GT(compare(c.other.get(), compass_and_map()).outside, 50) << "not the other side's desktop (its label differs)";
    }
}

TEST_F(PlaySkin, NoCompassWithTheEndTurnDialogOpenOrThePointerOverTheMinimap) {
    const alw::albitmap common = desktop("skin/common");
    game::QVPlayGameSkin skin;
    end_turn_dialog_open = true;
    draw(skin);
    EXPECT_EQ(0, compare(common.get(), {}).outside) << "end-turn dialog open";
    end_turn_dialog_open = false;

    position_mouse(900, 90);
    ASSERT_TRUE(qvtest::wait_until([] { return alw::mouse::get_x() == 900 && alw::mouse::get_y() == 90; }));
    draw(skin);
    EXPECT_EQ(0, compare(common.get(), {kMapView, kMinimap, kTurnNumber, kPlayerColour}).outside)
        << "pointer over the minimap";

    position_mouse(822, 90);  // on the minimap's border: outside it
    ASSERT_TRUE(qvtest::wait_until([] { return alw::mouse::get_x() == 822; }));
    draw(skin);
    EXPECT_GT(compare(common.get(), {kMapView, kMinimap, kTurnNumber, kPlayerColour}).outside, 80)
        << "pointer on the border";
}

TEST_F(PlaySkin, TheDarkSideHasSkullsAroundTheMapViewRedEyedForAType29Unit) {
    game::QVPlayGameSkin skin;
    // The skulls (24 x 24) at the middle of each edge of the 760 x 600 map view.
    const std::vector<Rect> skulls = {{0, 288, 23, 311}, {748, 288, 771, 311}, {368, 0, 391, 11}, {368, 588, 391, 611}};
    alw::albitmap under(create_bitmap(SCREEN_W, SCREEN_H));
    for (int side : {0, 1, 2}) {
        skin.setMode(side);
        draw(skin);
        blit(buffer_, under.get(), 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        draw(skin, true);
        EXPECT_EQ(0, compare(under.get(), {}).outside) << "no skulls for side " << side;
    }

    skin.setMode(3);
    draw(skin);
    blit(buffer_, under.get(), 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    draw(skin, true);
    alw::albitmap plain(create_bitmap(SCREEN_W, SCREEN_H));
    blit(buffer_, plain.get(), 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    Differences d = compare(under.get(), skulls);
    EXPECT_EQ(0, d.outside);
    for (std::size_t i = 0; i < skulls.size(); ++i)
        EXPECT_GT(d.inside[i], 10) << "skull " << i;

    Unit* unit = Unit::newItem(nullptr);
    ASSERT_TRUE(unit);
    unit->type = 29;
    Army army;
    army.addUnits({unit});
    ASSERT_TRUE(army.hasUnitOfType(29));
    selected_army = &army;
    draw(skin, true);
    d = compare(plain.get(), skulls);
    EXPECT_EQ(0, d.outside);
    for (std::size_t i = 0; i < skulls.size(); ++i)
        EXPECT_GT(d.inside[i], 0) << "red-eyed skull " << i;
    selected_army = nullptr;
}

TEST_F(PlaySkin, TheLeftShiftAndCtrlKeysAreFollowedWhileHeld) {
    ASSERT_TRUE(qvtest::move_pointer(300, 300));
    auto frame = [this] {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        app_->getSceneManager().doUpdate();
    };
    // Both flags as expected once the key's events have had time to arrive.
    auto flags = [](bool ctrl, bool shift) {
        qvtest::sleep_ms(200);
        return qvtest::wait_until([&] { return ctrl_held == ctrl && shift_held == shift; }, 3000);
    };
    // The right-hand keys by their key codes: by name xdotool presses the left one with them.
    const struct {
        const char* name;
        const char* held;  // held around the key (null: nothing)
        const char* key;
        bool ctrl;
        bool shift;  // the flags while the key is down
    } cases[] = {
        {"left Shift", nullptr, "Shift_L", false, true},
        {"left Ctrl", nullptr, "Control_L", true, false},
        {"right Shift", nullptr, "62", false, false},
        {"right Ctrl", nullptr, "105", false, false},
        {"right Ctrl under the held left Ctrl", "Control_L", "105", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.held) {
            ASSERT_TRUE(qvtest::xdo(std::string("keydown ") + c.held));
            ASSERT_TRUE(qvtest::wait_until([] { return ctrl_held.load(); }));
        }
        ASSERT_TRUE(qvtest::xdo(std::string("keydown ") + c.key));
        frame();
        EXPECT_TRUE(flags(c.ctrl, c.shift)) << "down: Ctrl " << ctrl_held << ", Shift " << shift_held;
        ASSERT_TRUE(qvtest::xdo(std::string("keyup ") + c.key));
        frame();
        EXPECT_TRUE(flags(c.held != nullptr, false)) << "up: Ctrl " << ctrl_held << ", Shift " << shift_held;
        if (c.held) {
            ASSERT_TRUE(qvtest::xdo(std::string("keyup ") + c.held));
            EXPECT_TRUE(flags(false, false));
        }
    }
}

}  // namespace
