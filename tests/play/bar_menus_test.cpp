// The bar's pop-up menus on two_fords' play screen, opened by real clicks: a menu that opens
// over the bar (the bar stands at the bottom of the screen) shows its lower entries over the
// bar's buttons, and Down walks the Game menu to its last entry under the resting pointer.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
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

TEST_F(BarMenus, APopUpOverTheBarShowsItsLowerEntriesOverTheButtons) {
    const zul::Point bar = get_resolution_config()->gameMenuPos;
    // The "Help" button, right of "Options": the Options menu, as wide as "Show Health/Armour",
    // opens over it.
    const zul::Rect help(bar.x + 3 * 66, bar.y, bar.x + 3 * 66 + 64, bar.y + 14);
    alw::albitmap before;
    alw::albitmap after;
    zul::Rect last;
    withHands([&] {
        before = watch_->grab();
        openBarMenu(2);
        last = menuItem(2);
        after = watch_->grab();
        shot("options_over_the_bar");
        closeMenu();
    });
    ASSERT_TRUE(before.get() && after.get());
    const zul::Rect overlap(std::max(help.x1, last.x1), std::max(help.y1, last.y1), std::min(help.x2, last.x2),
                            std::min(help.y2, last.y2));
    ASSERT_TRUE(overlap.x1 + 10 < overlap.x2 && overlap.y1 + 5 < overlap.y2)
        << "the last entry covers the Help button: entry " << last.x1 << "," << last.y1 << " - " << last.x2 << ","
        << last.y2;
    int same = 0;
    int all = 0;
    for (int y = overlap.y1; y <= overlap.y2; ++y)
        for (int x = overlap.x1; x <= overlap.x2; ++x) {
            same += qvtest::rgb_at(before.get(), x, y) == qvtest::rgb_at(after.get(), x, y);
            ++all;
        }
    EXPECT_LT(same * 4, all) << "the Help button's pixels show through the menu's last entry (" << same << " of "
                             << all << ")";
}

// The Game menu opened by a click on its button, the pointer left there (over "Objectives",
// which the menu, moved up to fit the screen, lays over the button): Down steps through every
// entry to "Resign!", the ninth, and on to the first again, one entry for each key however
// quickly the keys come (the bar under the menu takes none of them).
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
