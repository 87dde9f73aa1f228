// The pictures the play screen draws with Allegro's own calls, seen by the layout checks, at both
// screen sizes on two_fords with both slots human: the map view's units and sites (drawn on the
// view's own picture, then copied to the screen), its terrain as the ground under them, a text
// laid across a unit found as a fault, a line printed past the edge of a small sheet found as a
// fault, an objective's caption beside an army, and a hut's board with the wolf pack's picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "alw/display_event.h"
#include "alw/double_buffer.h"
#include "alw/draw_bitmap.h"
#include "alw/font.h"
#include "app/application.h"
#include "app/game_fonts.h"
#include "app/scene.h"
#include "army/army.h"
#include "play_layout_fixture.h"
#include "play/map_sprites.h"
#include "play/map_view.h"
#include "play/site_dialogs.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "world/map_pos.h"
#include "world/player.h"

namespace {

using qvtest::CapturedFrame;
using qvtest::ScreenSize;

class MapPicturesLayout : public qvtest::PlayScreenLayout {
protected:
    void SetUp() override {
        qvtest::PlayScreenLayout::SetUp();
        if (HasFatalFailure())
            return;
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const auto armies = PlayerUtil::getPlayerArmies(*current_player);
        ASSERT_FALSE(armies.empty());
        army_ = armies.front();
        center_map_view_on(army_->getPosition());
        const zul::Point at = map_cell_to_screen(army_->getPosition().x, army_->getPosition().y);
        armyCell_ = zul::make_rect(at.x, at.y, 40, 40);
    }
    // The first of a hundred frames that shows the text, uncovered; an empty one when none does.
    CapturedFrame frameWith(const std::string& wanted) {
        CapturedFrame found;
        play([] {}, [&] {
            for (int i = 0; i < 100; ++i) {
                CapturedFrame shot = capture_.capture();
                for (const qvtest::CapturedText& text : shot.texts)
                    if (!text.covered && text.text == wanted) {
                        found = std::move(shot);
                        return;
                    }
            }
        });
        return found;
    }
    // The figures drawn outside every widget whose pixels land in the box.
    static std::vector<const qvtest::CapturedPicture*> figuresIn(const CapturedFrame& shot, const zul::Rect& box) {
        std::vector<const qvtest::CapturedPicture*> found;
        for (const qvtest::CapturedPicture& picture : shot.pictures)
            if (picture.figure && qvtest::intersects(picture.shape, box))
                found.push_back(&picture);
        return found;
    }

    Army* army_ = nullptr;
    zul::Rect armyCell_;
};

// The view's picture comes to the screen with what was drawn on it: the army's unit picture is a
// figure on its cell, the terrain a ground under it (never a figure).
TEST_P(MapPicturesLayout, TheMapViewsUnitsAreFiguresOnItsGround) {
    settle();
    const CapturedFrame shot = shoot();
    ASSERT_GT(shot.width, 0);
    check("map view", shot);
    zul::Rect view;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        view = get_map_view_rect();
    }
    EXPECT_FALSE(figuresIn(shot, armyCell_).empty()) << "no figure on the army's cell " << qvtest::describe(armyCell_);
    int grounds = 0;
    for (const qvtest::CapturedPicture& picture : shot.pictures) {
        if (picture.widget >= 0 || !qvtest::contains(view, picture.box))
            continue;
        grounds += !picture.figure && picture.box.getWidth() == 40 && picture.box.getHeight() == 40;
    }
    EXPECT_GT(grounds, 20) << "the view's terrain tiles";
}

// A text laid across the army's unit picture, without a box of its own, is found: the checks see
// the map's figures under the texts drawn over the view.
TEST_P(MapPicturesLayout, ATextAcrossAUnitOnTheMapIsFound) {
    const std::string across = "Across the unit";
    unsigned id = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        id = post_map_sprite_event(new alw::TextEvent(static_cast<float>(armyCell_.x1 + 20),
                                                      static_cast<float>(armyCell_.y1 + 12), -1, across,
                                                      get_font_sylfaen15(), alw::color_white, -1, -1, 0, 0,
                                                      alw::color_white));
    }
    const CapturedFrame shot = frameWith(across);
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        remove_display_event(id);
    }
    ASSERT_GT(shot.width, 0) << "the text did not show";
    keep("text across a unit", shot);
    bool found = false;
    for (const std::string& fault : qvtest::picture_faults(shot))
        found = found || (fault.find(across) != std::string::npos && fault.find("a figure") != std::string::npos);
    EXPECT_TRUE(found) << "the text across the unit was not found" << qvtest::joined(qvtest::picture_faults(shot));
}

// A small sheet composed off the screen with one line printed on it from its left, then drawn
// to the screen each frame: a sheet whose line is longer than it is wide.
class SheetWithALine : public alw::DisplayEvent {
public:
    SheetWithALine(int x, int y, int width, const std::string& line)
        : alw::DisplayEvent(static_cast<float>(x), static_cast<float>(y), -1, 0), sheet_(width, 24), line_(line) {}
    void doAction() override {
        // Printed once, where the frames run (the fonts' glyph caches are theirs).
        if (!printed_) {
            sheet_.clear(alw::color_parchment);
            get_font_sylfaen15()->textout(line_, sheet_.get(), 4, 2, alw::color_black, true);
            printed_ = true;
        }
        alw::draw_bitmap(sheet_.get(), alw::DoubleBuffer::getBuffer(), static_cast<int>(x_), static_cast<int>(y_),
                         false, -1);
    }

private:
    alw::albitmap sheet_;
    const std::string line_;
    bool printed_ = false;
};

// A line printed past the right edge of a sheet 60 pixels wide is found by the check of texts
// cut by their picture, told in that check's own words.
TEST_P(MapPicturesLayout, ALineCutByItsPictureIsFound) {
    const std::string line = "A line far longer than its sheet";
    unsigned id = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const zul::Rect view = get_map_view_rect();
        id = post_map_sprite_event(new SheetWithALine(view.x1 + 40, view.y1 + 60, 60, line));
    }
    const CapturedFrame shot = frameWith(line);
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        remove_display_event(id);
    }
    ASSERT_GT(shot.width, 0) << "the sheet's line did not show";
    keep("line cut by its sheet", shot);
    const std::vector<std::string> faults = qvtest::layout_faults(shot);
    bool found = false;
    for (const std::string& fault : faults)
        found = found || (fault.find(line) != std::string::npos &&
                          fault.find("is cut by the edge of the picture it is printed on") != std::string::npos);
    EXPECT_TRUE(found) << "the line cut by its sheet was not found" << qvtest::joined(faults);
}

// An objective's marker on the cell below the army: its caption stands above the marker, over
// the army's cell, and keeps off the army's picture or hides it under its box.
TEST_P(MapPicturesLayout, AnObjectivesCaptionBesideAnArmy) {
    int marker = -1;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        marker = post_objective_marker_event(army_->getPosition() + zul::Point(0, 1),
                                             "Hold the ford\n[Expires in 3 turns]", 0);
    }
    ASSERT_NE(-1, marker);
    const CapturedFrame shot = frameWith("[Expires in 3 turns]");
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        remove_display_event(static_cast<unsigned>(marker));
    }
    ASSERT_GT(shot.width, 0) << "the caption did not show";
    EXPECT_FALSE(figuresIn(shot, armyCell_).empty()) << "no figure on the army's cell";
    check("objective caption beside an army", shot);
}

// The hut's board of an orc hut set to call a wolf pack: the pack's one picture under the
// choices, clear of them, seen by the checks; and each batch of orcs, archers and riders.
TEST_P(MapPicturesLayout, AHutsBoardWithItsWolfPack) {
    Hut* hut = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const zul::Point at = army_->getPosition();
        for (int dy = -3; dy <= 3 && !hut; ++dy)
            for (int dx = -3; dx <= 3 && !hut; ++dx) {
                const MapPos* cell = get_map_pos(zul::Point(at.x + dx, at.y + dy));
                if (cell && cell->getStaticObject() == nullptr && cell->army_picture.empty() && cell->overlay_code == 0)
                    hut = Hut::createItemAt(at.x + dx, at.y + dy, current_player);
            }
        ASSERT_TRUE(hut);
        hut->setup(1, 20, 10);
    }
    struct Case {
        const char* name;
        int mode;
    };
    const Case cases[] = {{"hut: wolf pack", 4}, {"hut: orcs", 1}, {"hut: archers", 2}, {"hut: wolf riders", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hut->productionMode = c.mode;
        board(c.name, [hut] { launch_edit_hut_dialog(*hut); }, [&](const alw::AllegroDialogBase* shown) {
            const CapturedFrame shot = capture_.capture();
            // The units' pictures stand from (40, 170) of the board.
            const zul::Rect place = zul::make_rect(shown->getX() + 40, shown->getY() + 170, 40, 40);
            EXPECT_FALSE(figuresIn(shot, place).empty()) << "no picture at " << qvtest::describe(place);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapPicturesLayout, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);

}  // namespace
