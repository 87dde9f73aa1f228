// The dark side's turn on two_fords' play screen (its second slot, human), at both screen sizes:
// the skull marks the dark side's skin draws round the map view stand clear of the panels, over
// none of their texts and pictures, with an army selected (the side panel and the stack panel
// full).
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/common/end_turn.h"
#include "app/resolution_config.h"
#include "app/scene.h"
#include "army/army.h"
#include "play_layout_fixture.h"
#include "play/map_view.h"
#include "world/message_log.h"
#include "world/player.h"

namespace {

using qvtest::CapturedFrame;
using qvtest::ScreenSize;

// The skull marks' pictures are 24 x 24.
constexpr int kMarkSize = 24;

class DarkSideLayout : public qvtest::PlayScreenLayout {
protected:
    // The men's turn ends and the dark side's begins, as the End Turn button passes it on; the
    // dark side's first army selected.
    void beginDarkTurnWithAnArmy() {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        end_turn(true);
        ASSERT_TRUE(current_player);
        ASSERT_TRUE(current_player->isDark());
        const auto armies = PlayerUtil::getPlayerArmies(*current_player);
        ASSERT_FALSE(armies.empty());
        selected_army = armies.front();
        selected_army->selectAll();
        if (messanger)
            messanger->clear();
    }
    // The pictures of the frame drawn outside the widgets and the map with the marks' size.
    static std::vector<zul::Rect> marks(const CapturedFrame& shot) {
        std::vector<zul::Rect> found;
        for (const qvtest::CapturedPicture& picture : shot.pictures)
            if (picture.widget < 0 && !picture.scenery && picture.box.getWidth() == kMarkSize &&
                picture.box.getHeight() == kMarkSize)
                found.push_back(picture.box);
        return found;
    }
};

TEST_P(DarkSideLayout, TheDarkSidesSkullsStandClearOfThePanels) {
    beginDarkTurnWithAnArmy();
    if (HasFatalFailure())
        return;
    // The side panel has written the army's rows and the stack panel shows its units.
    const CapturedFrame shot = frameShowing([](const CapturedFrame& f) { return shownText(f, "Armour:") != nullptr; });
    ASSERT_GT(shot.width, 0) << "the side panel did not show the army";
    zul::Rect stack;
    zul::Rect info;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        stack = get_stack_panel_rect();
        const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
        ASSERT_TRUE(layout);
        info = zul::make_rect(layout->infoPos.x, layout->infoPos.y, layout->infoSize.x, layout->infoSize.y);
    }
    bool units = false;
    for (const qvtest::CapturedPicture& picture : shot.pictures)
        units = units || (picture.figure && qvtest::contains(stack, picture.shape));
    ASSERT_TRUE(units) << "no unit in the stack panel " << qvtest::describe(stack);

    // One mark at the middle of each edge of the view, none on a panel.
    const std::vector<zul::Rect> found = marks(shot);
    ASSERT_EQ(4u, found.size()) << "the skull marks";
    for (const zul::Rect& mark : found) {
        EXPECT_FALSE(qvtest::intersects(mark, stack))
            << "a mark at " << qvtest::describe(mark) << " over the stack panel " << qvtest::describe(stack);
        EXPECT_FALSE(qvtest::intersects(mark, info))
            << "a mark at " << qvtest::describe(mark) << " over the side panel " << qvtest::describe(info);
    }
    // Nor over any text of the screen, nor a text over another, out of its place or hard to
    // read on the dark side's planks.
    check("dark side: army selected", shot);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DarkSideLayout, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);

}  // namespace
