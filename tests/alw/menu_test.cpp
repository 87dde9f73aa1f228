// Skinned Allegro menus run one step per frame by the menu manager, in a real window with the
// pointer and buttons driven by xdotool.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <memory>

#include "alw/bitmap.h"
#include "alw/datafile.h"
#include "alw/double_buffer.h"
#include "alw/menu.h"
#include "alw/resource_manager.h"
#include "pixels.h"
#include "pointer_input.h"

namespace {

using qvtest::rgb;

int g_chosen[3];
int choose0() { return ++g_chosen[0], D_O_K; }
int choose1() { return ++g_chosen[1], D_O_K; }
int choose2() { return ++g_chosen[2], D_O_K; }

// Three items with their callbacks; the array is the test's (not owned by the menu).
MENU three_items[] = {
    {const_cast<char*>("Move"), choose0, nullptr, 0, nullptr},
    {const_cast<char*>("Attack"), choose1, nullptr, 0, nullptr},
    {const_cast<char*>("Disband"), choose2, nullptr, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr},
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        QV_REQUIRE_INPUT_SCREEN(800, 600);
        ASSERT_TRUE(qvtest::move_pointer(700, 550));
        alw::DoubleBuffer::init();
        std::memset(g_chosen, 0, sizeof g_chosen);
        background = makecol(10, 40, 10);
        manager = std::make_unique<alw::MenuManager>();
    }
    void TearDown() override {
        manager.reset();
        alw::ResourceManager::getInstance()->cleanUp();
        alw::DoubleBuffer::deinit();
    }

    static void registerSkin() {
        alw::ResourceManager::getInstance()->addDataFile("gui/dialogs",
                                                         std::make_unique<alw::aldatafile>("gui/dialogs.dat"));
    }

    // Posts a menu of the three items at (x, y); the event.
    alw::MenuEvent* post(int x, int y) {
        auto* event = new alw::MenuEvent(new alw::AllegroMenu(three_items, false), x, y);
        manager->postEvent(event);
        return event;
    }

    // One frame: a clean scene, the menus' step, the flip.
    void frame() {
        clear_to_color(alw::DoubleBuffer::getBuffer(), background);
        manager->processEvents(zul::EventHandler(1));
        alw::DoubleBuffer::flip();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
            qvtest::sleep_ms(10);
        }
    }

    // The middle of item i of an open player.
    static zul::Point itemCentre(const MENU_PLAYER* p, int i) {
        const int itemH = (p->h - 2) / p->size;
        return zul::Point(p->x + p->w / 2, p->y + 1 + itemH * i + itemH / 2);
    }

    // Presses the left button, runs frames, releases it (the frames after are the caller's).
    void pressAndRelease() {
        ASSERT_TRUE(qvtest::xdo("mousedown 1"));
        ASSERT_TRUE(qvtest::wait_until([] { return mouse_b == 1; }));
        frames(3);
        ASSERT_TRUE(qvtest::xdo("mouseup 1"));
        ASSERT_TRUE(qvtest::wait_until([] { return mouse_b == 0; }));
    }
    // Moves there, presses and releases the left button, with frames between.
    void clickAt(zul::Point at) {
        ASSERT_TRUE(qvtest::move_pointer(at.x, at.y));
        frames(3);
        pressAndRelease();
        frames(3);
    }

    // Screen pixels inside the rectangle that are not the background.
    int drawnIn(int x1, int y1, int x2, int y2) const {
        return qvtest::count_other_than(screen, x1, y1, x2, y2, background);
    }

    std::unique_ptr<alw::MenuManager> manager;
    int background = 0;
};

TEST_F(MenuTest, MenuShowsTheSkinStretchedOverItsBox) {
    registerSkin();
    alw::albitmap skin(alw::ResourceManager::getInstance()->getBitmapCopy("gui/dialogs", "dialog250x150"));
    ASSERT_FALSE(skin.empty());
    alw::MenuEvent* event = post(100, 80);
    frames(2);
    const MENU_PLAYER* p = event->getMenu()->getPlayer();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, 100);
    EXPECT_EQ(p->y, 80);
    EXPECT_EQ(p->size, 3);
    // The menu's corner is the skin's, and the box is covered by the skin's colours but for
    // the item texts.
    EXPECT_EQ(rgb(getpixel(screen, p->x, p->y)), rgb(getpixel(skin.get(), 0, 0)));
    std::set<int> skinColors;
    for (int y = 0; y < skin.getHeight(); ++y)
        for (int x = 0; x < skin.getWidth(); ++x)
            skinColors.insert(rgb(getpixel(skin.get(), x, y)));
    int fromSkin = 0;
    for (int y = p->y; y < p->y + p->h; ++y)
        for (int x = p->x; x < p->x + p->w; ++x)
            fromSkin += skinColors.count(rgb(getpixel(screen, x, y))) != 0;
    EXPECT_GT(fromSkin, p->w * p->h * 8 / 10);
    EXPECT_EQ(drawnIn(p->x, p->y, p->x + p->w - 1, p->y + p->h - 1), p->w * p->h) << "the box is covered";
    EXPECT_EQ(drawnIn(p->x + p->w + 1, p->y, p->x + p->w + 20, p->y + p->h), 0) << "nothing beside it";
    EXPECT_TRUE(manager->hasEvents());
    qvtest::screenshot("menu");
}

TEST_F(MenuTest, WithoutTheSkinTheTextsStandOnTheGuiBackground) {
    alw::MenuEvent* event = post(100, 80);
    frames(2);
    const MENU_PLAYER* p = event->getMenu()->getPlayer();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(rgb(getpixel(screen, p->x, p->y)), rgb(gui_bg_color));
    int text = 0;
    for (int y = p->y; y < p->y + p->h; ++y)
        for (int x = p->x; x < p->x + p->w; ++x)
            text += rgb(getpixel(screen, x, y)) == rgb(gui_fg_color);
    EXPECT_GT(text, 30) << "the item texts are drawn";
}

// A checked item (Allegro's selected flag) shows a tick at its right end, clear of its text;
// an item that is not checked shows none there, on the skin as on the GUI background.
TEST_F(MenuTest, ACheckedItemShowsItsTickBesideItsText) {
    MENU toggles[] = {
        {const_cast<char*>("Show Grid"), choose0, nullptr, D_SELECTED, nullptr},
        {const_cast<char*>("Show Health/Armour"), choose1, nullptr, 0, nullptr},
        {nullptr, nullptr, nullptr, 0, nullptr},
    };
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned ? "skinned" : "plain");
        if (skinned)
            registerSkin();
        auto* event = new alw::MenuEvent(new alw::AllegroMenu(toggles, false), 100, 80);
        manager->postEvent(event);
        frames(2);
        const MENU_PLAYER* p = event->getMenu()->getPlayer();
        ASSERT_NE(p, nullptr);
        const int itemH = (p->h - 2) / p->size;
        int ticks[2] = {0, 0};
        for (int item = 0; item < 2; ++item) {
            const int top = p->y + 1 + item * itemH;
            for (int y = top; y < top + itemH; ++y)
                for (int x = p->x + p->w - 14; x < p->x + p->w - 1; ++x)
                    ticks[item] += rgb(getpixel(screen, x, y)) == rgb(gui_fg_color);
        }
        EXPECT_GT(ticks[0], ticks[1] + 10) << "Show Grid is checked";
        if (!skinned) {
            EXPECT_EQ(ticks[1], 0) << "the longer text stays clear of the tick's place";
        }
        manager = std::make_unique<alw::MenuManager>();
    }
}

// Drawn again over something painted after the menus' pass (a bar's buttons), the open menu
// looks exactly as its own step drew it: the box, a separator, the item under the pointer, a
// tick.
TEST_F(MenuTest, AnOpenMenuDrawnAgainCoversWhatWasPaintedOverIt) {
    registerSkin();
    MENU items[] = {
        {const_cast<char*>("Load"), choose0, nullptr, 0, nullptr},
        {const_cast<char*>(""), nullptr, nullptr, 0, nullptr},
        {const_cast<char*>("Show Grid"), choose1, nullptr, D_SELECTED, nullptr},
        {const_cast<char*>("Quit"), choose2, nullptr, 0, nullptr},
        {nullptr, nullptr, nullptr, 0, nullptr},
    };
    auto* event = new alw::MenuEvent(new alw::AllegroMenu(items, false), 100, 80);
    manager->postEvent(event);
    frames(2);
    const MENU_PLAYER* p = event->getMenu()->getPlayer();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(qvtest::move_pointer(p->x + p->w / 2, p->y + p->h - 6));
    frames(3);
    ASSERT_EQ(p->sel, 3) << "the last item is under the pointer";

    BITMAP* buffer = alw::DoubleBuffer::getBuffer();
    clear_to_color(buffer, background);
    manager->processEvents(zul::EventHandler(1));
    alw::albitmap drawn(create_bitmap(p->w, p->h));
    blit(buffer, drawn.get(), p->x, p->y, 0, 0, p->w, p->h);
    const int paint = makecol(200, 0, 200);
    rectfill(buffer, p->x, p->y + p->h / 2, p->x + p->w - 1, p->y + p->h - 1, paint);
    manager->redrawOpen();
    int differing = 0;
    for (int y = 0; y < p->h; ++y)
        for (int x = 0; x < p->w; ++x)
            differing += getpixel(buffer, p->x + x, p->y + y) != getpixel(drawn.get(), x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(MenuTest, PressAndReleaseOnAnItemRunsItsCallbackOnceAndEndsTheMenu) {
    registerSkin();
    alw::MenuEvent* event = post(100, 80);
    frames(2);
    const MENU_PLAYER* p = event->getMenu()->getPlayer();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(qvtest::move_pointer(itemCentre(p, 1).x, itemCentre(p, 1).y));
    frames(2);
    EXPECT_TRUE(manager->isMouseOverMenu());
    clickAt(itemCentre(p, 1));
    EXPECT_EQ(g_chosen[0], 0);
    EXPECT_EQ(g_chosen[1], 1);
    EXPECT_EQ(g_chosen[2], 0);
    EXPECT_FALSE(manager->hasEvents()) << "the event is gone";
    EXPECT_FALSE(manager->isMouseOverMenu());
    EXPECT_EQ(drawnIn(90, 70, 300, 200), 0) << "and so is the menu";
}

TEST_F(MenuTest, MenuDismissedWithoutAChoiceEndsToo) {
    post(100, 80);
    frames(2);
    clickAt(zul::Point(600, 400));
    EXPECT_EQ(g_chosen[0] + g_chosen[1] + g_chosen[2], 0);
    EXPECT_FALSE(manager->hasEvents());
}

TEST_F(MenuTest, SecondMenuClosesTheFirstWhichEndsUnseenAfterTheSecond) {
    registerSkin();
    alw::MenuEvent* first = post(50, 50);
    frames(2);
    ASSERT_NE(first->getMenu()->getPlayer(), nullptr);
    const zul::Point firstSize(first->getMenu()->getPlayer()->w, first->getMenu()->getPlayer()->h);

    alw::MenuEvent* second = post(400, 300);
    EXPECT_EQ(first->getMenu()->getPlayer(), nullptr) << "closed at once";
    EXPECT_TRUE(first->isNew());
    frames(2);
    EXPECT_EQ(drawnIn(50, 50, 50 + firstSize.x, 50 + firstSize.y), 0) << "the first is not drawn";
    const MENU_PLAYER* p = second->getMenu()->getPlayer();
    ASSERT_NE(p, nullptr);
    EXPECT_GT(drawnIn(p->x, p->y, p->x + p->w - 1, p->y + p->h - 1), 0);

    // The second ends by a choice; the frame after it the first is deleted, never drawn again.
    const zul::Point item = itemCentre(p, 2);
    ASSERT_TRUE(qvtest::move_pointer(item.x, item.y));
    frames(2);
    pressAndRelease();
    int framesLeft = 20;
    while (g_chosen[2] == 0 && framesLeft-- > 0)
        frame();
    EXPECT_EQ(g_chosen[2], 1);
    EXPECT_TRUE(manager->hasEvents()) << "the first is still queued";
    frame();
    EXPECT_FALSE(manager->hasEvents()) << "deleted in the next frame";
    EXPECT_EQ(drawnIn(0, 0, SCREEN_W - 1, SCREEN_H - 1), 0) << "without being drawn again";
    EXPECT_EQ(g_chosen[0] + g_chosen[1], 0);
}

// An item whose callback opens another menu in the same manager (Allegro runs it while the
// first menu is being shut down).
alw::MenuManager* g_manager = nullptr;
int open_another() {
    ++g_chosen[0];
    g_manager->postEvent(new alw::MenuEvent(new alw::AllegroMenu(three_items, false), 300, 200));
    return D_O_K;
}
MENU opens_a_menu[] = {
    {const_cast<char*>("More..."), open_another, nullptr, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr},
};

TEST_F(MenuTest, ItemCallbackMayOpenAnotherMenu) {
    g_manager = manager.get();
    auto* first = new alw::MenuEvent(new alw::AllegroMenu(opens_a_menu, false), 50, 50);
    const std::uint32_t firstId = first->getId();
    manager->postEvent(first);
    frames(2);
    clickAt(itemCentre(first->getMenu()->getPlayer(), 0));
    EXPECT_EQ(g_chosen[0], 1);
    EXPECT_EQ(manager->findEvent(firstId), nullptr) << "the first menu ended with its choice";
    ASSERT_TRUE(manager->hasEvents());
    frames(2);
    EXPECT_GT(drawnIn(300, 200, 340, 220), 0) << "the second menu is open";
    EXPECT_EQ(drawnIn(50, 50, 60, 60), 0);
    g_manager = nullptr;
}

TEST_F(MenuTest, OwnedMenuFreesItsFlaggedTextsAndClosesAnOpenPlayer) {
    // Two texts made for the menu (flagged D_USER), one that is not the menu's.
    static char kept[] = "Kept";
    MENU* items = new MENU[4]();
    items[0].text = new char[5];
    std::strcpy(items[0].text, "Made");
    items[0].flags = D_USER;
    items[1].text = kept;
    items[2].text = new char[6];
    std::strcpy(items[2].text, "Made2");
    items[2].flags = D_USER | D_DISABLED;
    auto* menu = new alw::AllegroMenu(items, true);
    ASSERT_NE(menu->init(10, 10), nullptr);
    delete menu;  // shuts the player down, then frees (the sanitizer build checks the frees)
    EXPECT_STREQ(kept, "Kept");

    // A menu whose single-space item is drawn on the full-size background, selected or not.
    registerSkin();
    alw::albitmap skin(alw::ResourceManager::getInstance()->getBitmapCopy("gui/dialogs", "dialog250x150"));
    MENU blank = {const_cast<char*>(" "), nullptr, nullptr, 0, nullptr};
    for (int selected : {FALSE, TRUE}) {
        clear_to_color(alw::DoubleBuffer::getBuffer(), background);
        alw::draw_skinned_menu_item(&blank, 20, 20, 60, 16, FALSE, selected);
        EXPECT_EQ(rgb(getpixel(alw::DoubleBuffer::getBuffer(), 20, 20)), rgb(getpixel(skin.get(), 0, 0))) << selected;
    }
    MENU word = {const_cast<char*>("Word"), nullptr, nullptr, 0, nullptr};
    clear_to_color(alw::DoubleBuffer::getBuffer(), background);
    alw::draw_skinned_menu_item(&word, 20, 20, 60, 16, FALSE, TRUE);
    EXPECT_EQ(rgb(getpixel(alw::DoubleBuffer::getBuffer(), 20, 20)), rgb(background)) << "a selected item is inset";
    EXPECT_EQ(rgb(getpixel(alw::DoubleBuffer::getBuffer(), 21, 35)), rgb(background));
    EXPECT_EQ(rgb(getpixel(alw::DoubleBuffer::getBuffer(), 22, 33)), rgb(getpixel(skin.get(), 0, 149)));
    alw::draw_skinned_menu_item(nullptr, 20, 20, 60, 16, FALSE, TRUE);  // nothing
}

}  // namespace
