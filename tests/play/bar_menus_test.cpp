// The bar's pop-up menus on two_fords' play screen, opened by real clicks: the bar stands at the
// bottom of the screen, so a menu has no room below its button and opens wholly above it, its
// entries drawn over what lay there and none over the bar's buttons (where the pointer that
// opened it still stands); Down walks the Game menu to its last entry.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "alw/menu.h"
#include "app/resolution_config.h"
#include "play_hands.h"

namespace bar_menus_test {

class BarMenus : public qvtest::PlayHands {
protected:
    void SetUp() override {
        PlayHands::SetUp();
        startTwoFords();
    }
};

TEST_F(BarMenus, APopUpOverTheBarOpensWhollyAboveItsButtonOverWhatLayThere) {
    const zul::Point bar = get_resolution_config()->gameMenuPos;
    // The "Options" button, the bar's third.
    const zul::Rect options(bar.x + 2 * 66, bar.y, bar.x + 2 * 66 + 64, bar.y + 14);
    alw::albitmap before;
    alw::albitmap after;
    zul::Rect box;
    int itemH = 0;
    withHands([&] {
        before = watch_->grab();
        openBarMenu(2);
        box = menuBox();
        itemH = menuItem(0).y2 - menuItem(0).y1 + 1;
        after = watch_->grab();
        shot("options_over_the_bar");
        closeMenu();
    });
    ASSERT_TRUE(before.get() && after.get());
    EXPECT_LT(box.y2, options.y1) << "the menu stands above the bar's buttons: " << box.x1 << "," << box.y1 << " - "
                                  << box.x2 << "," << box.y2;
    EXPECT_GE(box.y1, 0) << "the menu stays on the screen";
    EXPECT_LE(std::abs(box.x1 - options.x1), 2) << "the menu opens at its button's left edge";
    // The last entry, the lowest item's height inside the frame, is drawn over what lay above
    // the bar: hardly any pixel of it as before.
    ASSERT_GT(itemH, 5);
    const zul::Rect last(box.x1 + 1, box.y2 - itemH, box.x2 - 1, box.y2 - 1);
    int same = 0;
    int all = 0;
    for (int y = last.y1; y <= last.y2; ++y)
        for (int x = last.x1; x <= last.x2; ++x) {
            same += qvtest::rgb_at(before.get(), x, y) == qvtest::rgb_at(after.get(), x, y);
            ++all;
        }
    EXPECT_LT(same * 4, all) << "what lay under the menu's last entry shows through it (" << same << " of " << all
                             << ")";
}

// The Game menu opened by a click on its button, the pointer left there (the menu stands above
// the button, no entry under the pointer): Down steps through every entry to "Resign!", the
// ninth, and on to the first again, one entry for each key however quickly the keys come (the
// bar under the menu takes none of them).
TEST_F(BarMenus, DownWalksTheGameMenuToItsLastEntry) {
    // The open menu's selected entry, read in a frame (-1: none).
    auto selectedEntry = [&] {
        int sel = -2;
        EXPECT_TRUE(reads_.inFrame([&] {
            if (const MENU_PLAYER* player = scene().getMenuManager()->getOpenPlayer())
                sel = player->sel;
        }));
        return sel;
    };
    std::vector<int> expected;
    std::vector<int> selected;
    int burstFrom = -2;
    int burstTo = -2;
    withHands([&] {
        openBarMenu(1);
        int sel = selectedEntry();
        for (int step = 0; step < 10; ++step) {
            expected.push_back((sel + 1) % 9);
            key("Down");
            ASSERT_TRUE(settle());
            sel = selectedEntry();
            selected.push_back(sel);
        }
        // Five keys at once, within a frame or two.
        burstFrom = sel;
        ASSERT_TRUE(qvtest::xdo("key --delay 0 Down Down Down Down Down"));
        qvtest::wait_until([&] { return selectedEntry() == (burstFrom + 5) % 9; }, 3000);
        ASSERT_TRUE(settle());
        burstTo = selectedEntry();
        closeMenu();
    });
    EXPECT_EQ(expected, selected);
    EXPECT_NE(selected.end(), std::find(selected.begin(), selected.end(), 8)) << "Resign! reached";
    EXPECT_EQ((burstFrom + 5) % 9, burstTo) << "five Downs at once from entry " << burstFrom;
}

}  // namespace bar_menus_test
