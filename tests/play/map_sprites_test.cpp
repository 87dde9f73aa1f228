// The play screen's map sprites on the back buffer of the program's window (1024 x 768, the
// map view 19 x 15 cells at (0, 0)): who sees them, where a centred frame stands, and what
// goes with a marker.
#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>
#include <mutex>

#include "alw/bitmap.h"
#include "alw/double_buffer.h"
#include "alw/pixels.h"
#include "app/common/end_turn.h"
#include "app/common/services.h"
#include "app/resolution_config.h"
#include "app/scene.h"
#include "app_states/application_fixture.h"
#include "play/map_sprites.h"
#include "play/map_view.h"
#include "playing_display.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// A sprite of one picture in one colour.
alw::FrameSprite* solid_sprite(alw::albitmap& picture, int size, int colour) {
    picture.reset(create_bitmap(size, size));
    clear_to_color(picture.get(), colour);
    auto* sprite = new alw::FrameSprite();
    sprite->setBitmap(picture.get());
    return sprite;
}

class MapSprites : public qvtest::Application {
protected:
    void SetUp() override {
        qvtest::Application::SetUp();
        ASSERT_EQ(1024, SCREEN_W);
        map_view_x = 0;
        map_view_y = 0;
        qvx::reset_game_state();
        init_all_obj_lists();
        first_ = Player::list.at(1);
        second_ = Player::list.at(2);
        current_player = first_;
    }
    void TearDown() override {
        current_player = nullptr;
        end_turn_dialog_open = false;
        map_view_x = 0;
        map_view_y = 0;
        qvtest::Application::TearDown();
    }
    // Runs the event once on a black back buffer; whether anything was drawn in the box.
    static bool drawsIn(alw::DisplayEvent& event, int x, int y, int w, int h) {
        BITMAP* buffer = alw::DoubleBuffer::getBuffer();
        clear_to_color(buffer, 0);
        event.doAction();
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column)
                if ((getpixel(buffer, column, row) & 0xFFFFFF) != 0)
                    return true;
        return false;
    }
    template <class Event = alw::DisplayEvent>
    Event* find(int id) {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        return dynamic_cast<Event*>(find_display_event(static_cast<unsigned>(id)));
    }

    Player* first_ = nullptr;
    Player* second_ = nullptr;
};

// The ambush's icon as a site posts it: shown to its owner, player 2, and not in computer
// players' turns.
TEST_F(MapSprites, AnIconShownToItsViewersOnlyInTheirTurnsAndNeverUnderTheEndTurnDialog) {
    qvtest::PlayingDisplay display;
    qvx::ScopedDisplayService scoped(display);
    const int id = post_pulsing_icon_event("assets/images/ambush-icon.bmp", zul::Point(3, 2), 16);
    ASSERT_NE(-1, id);
    add_display_event_viewer(id, 2);
    show_display_event_in_computer_turns(id, false);
    frame();
    auto* icon = find<game::MapPosSpriteEvent>(id);
    ASSERT_TRUE(icon);
    // 16 x 16 centred in cell (3, 2): from (132, 92).
    struct Case {
        const char* name;
        Player* current;
        bool computer;
        bool endTurnDialog;
        bool drawn;
    };
    const Case cases[] = {
        {"player 2, its viewer", second_, false, false, true},
        {"player 1", first_, false, false, false},
        {"nobody's turn", nullptr, false, false, false},
        {"player 2 under the end-turn dialog", second_, false, true, false},
        {"player 2 played by the computer", second_, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        current_player = c.current;
        second_->setControl(c.computer ? Player::kComputer : Player::kHuman);
        end_turn_dialog_open = c.endTurnDialog;
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        EXPECT_EQ(c.drawn, drawsIn(*icon, 132, 92, 16, 16));
    }
    second_->setControl(Player::kHuman);
    end_turn_dialog_open = false;
    current_player = first_;
    remove_display_event_viewer(id, 2);
    frame();
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    EXPECT_TRUE(drawsIn(*icon, 132, 92, 16, 16)) << "no viewer listed: everyone";
}

TEST_F(MapSprites, ACentredFrameStandsInTheMiddleOfItsCell) {
    struct Case {
        int size;
        int x;  // of cell (2, 2), whose corner is (80, 80)
    };
    for (const Case& c : {Case{40, 80}, Case{60, 70}, Case{20, 90}}) {
        SCOPED_TRACE(c.size);
        alw::albitmap picture;
        game::MapPosSpriteEvent event(zul::Point(2, 2), solid_sprite(picture, c.size, makecol(200, 30, 30)), true);
        event.setCentred(true);
        EXPECT_TRUE(drawsIn(event, c.x, c.x, c.size, c.size));
        EXPECT_EQ(c.x, static_cast<int>(event.getX()));
        EXPECT_EQ(c.x, static_cast<int>(event.getY()));
        EXPECT_FALSE(drawsIn(event, c.x - 1, 0, 1, 200)) << "nothing left of the frame";
    }
    // Scrolled out of the view: not drawn.
    alw::albitmap picture;
    game::MapPosSpriteEvent event(zul::Point(2, 2), solid_sprite(picture, 40, makecol(200, 30, 30)), true);
    map_view_x = 30;
    EXPECT_FALSE(drawsIn(event, 0, 0, 760, 600));
}

// A marker's caption follows it and hides with it; the minimap mark stands on the cell's place
// by each axis' own scale; deleting the marker takes both away.
TEST_F(MapSprites, AMarkersCaptionAndMinimapMarkGoWithIt) {
    map_width = 24;
    map_height = 18;
    auto* marker = new game::MarkerEvent(10, 8, true, 7);
    ASSERT_TRUE(marker->hasSheet()) << "kind 7 takes the arrow";
    const int captionId = static_cast<int>(marker->setText("Here", -1, makecol(255, 255, 255), -1));
    alw::albitmap sign;
    const int markId = static_cast<int>(marker->setMinimapMark(
        new game::MinimapSpriteEvent(0, 0, solid_sprite(sign, 16, makecol(250, 250, 0)), true), 19, 13, 16, 16));
    const int markerId = static_cast<int>(post_map_sprite_event(marker));
    frame();
    ASSERT_TRUE(find(markerId));
    auto* caption = find<alw::TextEvent>(captionId);
    ASSERT_TRUE(caption);
    auto* mark = find(markId);
    ASSERT_TRUE(mark);
    // Two_fords' (19, 13) on the 160 x 160 minimap at (822, 10): (127, 116), less half the mark.
    EXPECT_EQ(822 + 127 - 8, static_cast<int>(mark->getX()));
    EXPECT_EQ(10 + 116 - 8, static_cast<int>(mark->getY()));
    // The 40 x 40 frame on cell (10, 8): the caption a third of it right, its lower edge just
    // above the frame; a caption of two lines as well, higher up.
    EXPECT_TRUE(caption->isRunning());
    EXPECT_EQ(10 * 40 + 13, static_cast<int>(caption->getX()));
    EXPECT_EQ(8 * 40 - caption->getSize().y - 1, static_cast<int>(caption->getY()));
    const int oneLine = caption->getSize().y;
    caption = find<alw::TextEvent>(static_cast<int>(marker->setText("Here\n[Expires next turn!]", -1,
                                                                    makecol(255, 255, 255), -1)));
    ASSERT_TRUE(caption);
    frame();
    ASSERT_GT(caption->getSize().y, oneLine);
    EXPECT_EQ(8 * 40 - caption->getSize().y - 1, static_cast<int>(caption->getY()));
    // On the view's top row there is no room above the frame: the caption stands just below it.
    auto* top = new game::MarkerEvent(12, 0, true, 0);
    auto* topCaption = find<alw::TextEvent>(static_cast<int>(top->setText("Here", -1, makecol(255, 255, 255), -1)));
    ASSERT_TRUE(topCaption);
    const unsigned topId = post_map_sprite_event(top);
    frame();
    EXPECT_EQ(12 * 40 + 13, static_cast<int>(topCaption->getX()));
    EXPECT_EQ(40 + 1, static_cast<int>(topCaption->getY()));
    remove_display_event(topId);

    map_view_x = 40;
    frame();
    EXPECT_TRUE(caption->isNew()) << "hidden with the marker";
    map_view_x = 0;
    frame();
    EXPECT_TRUE(caption->isRunning()) << "shown again";

    remove_display_event(static_cast<unsigned>(markerId));
    frame();
    frame();
    EXPECT_FALSE(find(markerId));
    EXPECT_FALSE(find(captionId));
    EXPECT_FALSE(find(markId));
    map_width = 0;
    map_height = 0;
}

// The map view ends at (759, 599): a frame on the row below it, the view scrolled 20 pixels
// down, shows its upper half only, and a marker's caption on the last column stops at the
// view's right border; neither is drawn over the panels.
TEST_F(MapSprites, AFrameAndACaptionAtTheViewsBorderAreCutThere) {
    map_view_pixel_y = 20;
    alw::albitmap picture;
    game::MapPosSpriteEvent below(zul::Point(2, 15), solid_sprite(picture, 40, makecol(200, 30, 30)), true);
    EXPECT_TRUE(drawsIn(below, 80, 580, 40, 20)) << "the half in the view";
    EXPECT_FALSE(drawsIn(below, 80, 600, 40, 40)) << "nothing below the view";
    map_view_pixel_y = 0;

    map_width = 24;
    map_height = 18;
    auto* marker = new game::MarkerEvent(18, 3, true, 0);
    const unsigned captionId = marker->setText("Offer at the stones", -1, makecol(255, 255, 255), makecol(0, 127, 255));
    const unsigned markerId = post_map_sprite_event(marker);
    frame();
    auto* caption = find<alw::TextEvent>(static_cast<int>(captionId));
    ASSERT_TRUE(caption);
    ASSERT_GT(static_cast<int>(caption->getX()) + caption->getSize().x, 760) << "a caption wider than the room left";
    EXPECT_TRUE(drawsIn(*caption, 733, 100, 27, 30)) << "the caption up to the border";
    EXPECT_FALSE(drawsIn(*caption, 760, 90, 200, 50)) << "nothing right of the view";
    remove_display_event(markerId);
    frame();
    map_width = 0;
    map_height = 0;
}

TEST_F(MapSprites, AnUnreadablePictureShowsNothing) {
    EXPECT_EQ(-1, post_map_pos_grid_sprite_event("assets/sprites/none.bmp", zul::Point(3, 3), zul::Point(1, 1), true,
                                                 0, 1.0));
    EXPECT_EQ(-1, post_pulsing_icon_event("assets/images/none.bmp", zul::Point(1, 1), 16));
}

TEST_F(MapSprites, APulsingSpritesTwentyFadeFramesGoFromZeroTo228AndAgain) {
    alw::albitmap picture(create_bitmap(8, 8));
    game::PulsingBitmapSprite sprite(picture, 20, 0, 0);
    ASSERT_EQ(20, sprite.getFrameCount());
    for (int frame = 0; frame < 20; ++frame) {
        sprite.setFrame(frame);
        EXPECT_EQ(frame * 12, sprite.strength());
    }
    sprite.setFrame(19);
    EXPECT_EQ(228, sprite.strength());
    game::PulsingBitmapSprite still(picture, 20, 10, 1);
    still.setFrame(9);
    EXPECT_EQ(0, still.strength());
    still.setFrame(11);
    EXPECT_EQ(12, still.strength());
}

}  // namespace
