// The widgets in a running dialog, driven with real pointer, wheel and key input: buttons,
// paged text, list box, combo box, text input, grid, radio buttons, boxes and pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/display_event.h"
#include "alw/list_box.h"
#include "alw/text_input.h"
#include "alw/widgets.h"
#include "dialog_scene.h"

namespace {

using qvtest::DialogScene;
using qvtest::rgb;
using qvtest::TestDialog;

class WidgetsTest : public DialogScene {
protected:
    // A non-blocking dialog at (0, 0) holding the widgets, posted and run for two frames.
    TestDialog* run(std::initializer_list<alw::DialogComponent*> widgets) {
        if (current) {
            current->close(0);
            frames(1);
        }
        auto* dialog = new TestDialog("Widgets", 0, 0);
        current = dialog;
        for (alw::DialogComponent* widget : widgets)
            dialog->addComponent(widget);
        post(dialog, false);
        frames(2);
        return dialog;
    }
    void clickOn(const alw::DialogComponent* widget) { clickAt(widget->x + widget->w / 2, widget->y + widget->h / 2); }
    // Screen pixels of the colour inside the rectangle (corners included).
    static int countOf(int x1, int y1, int x2, int y2, int color) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += rgb(getpixel(screen, x, y)) == rgb(color);
        return n;
    }
    int rowHeight() const { return font->getHeight(); }

    TestDialog* current = nullptr;
};

// ---- Buttons

struct Clicks {
    void onClick() { ++count; }
    int count = 0;
};

TEST_F(WidgetsTest, ToggleButtonStaysPressedAfterThePointerLeavesAPlainOneGoesBackToIdle) {
    Clicks toggleClicks;
    Clicks plainClicks;
    auto* toggle = new alw::ButtonProc<Clicks>(font, alw::ButtonBase::eToggle, false, picture("button70x30_idle"),
                                               picture("button70x30_focus"), picture("button70x30_press"),
                                               zul::Point(50, 50), &toggleClicks, &Clicks::onClick, "", "Toggle", -1);
    auto* plain = new alw::ButtonProc<Clicks>(font, alw::ButtonBase::ePlain, false, picture("button70x30_idle"),
                                              picture("button70x30_focus"), picture("button70x30_press"),
                                              zul::Point(200, 50), &plainClicks, &Clicks::onClick, "", "Plain", -1);
    run({toggle, plain});
    clickOn(toggle);
    clickOn(plain);
    EXPECT_EQ(toggleClicks.count, 1);
    EXPECT_EQ(plainClicks.count, 1);
    EXPECT_EQ(plain->getState(), alw::ButtonSkin::eHover) << "back to hover on release";
    hover(600, 500);
    EXPECT_EQ(toggle->getState(), alw::ButtonSkin::ePressed) << "the toggle stays pressed";
    EXPECT_EQ(plain->getState(), alw::ButtonSkin::eIdle);
    BITMAP* pressed = toggle->getSkin().getImage(alw::ButtonSkin::ePressed);
    EXPECT_EQ(rgb(getpixel(screen, toggle->x + 3, toggle->y + 3)), rgb(getpixel(pressed, 3, 3)))
        << "and shows its pressed picture";
}

TEST_F(WidgetsTest, DisabledButtonShowsItsDarkPictureAndIgnoresTheMouse) {
    Clicks clicks;
    auto* button = new alw::ButtonProc<Clicks>(font, alw::ButtonBase::ePlain, false, picture("button70x30_idle"),
                                               picture("button70x30_focus"), picture("button70x30_press"),
                                               zul::Point(50, 50), &clicks, &Clicks::onClick, "Go", "Go", -1);
    run({button});
    alw::disable_component(button);
    clickOn(button);
    EXPECT_EQ(clicks.count, 0);
    EXPECT_EQ(button->getState(), alw::ButtonSkin::eDisabled);
    BITMAP* idle = button->getSkin().getImage(alw::ButtonSkin::eIdle);
    const int shown = getpixel(screen, button->x + 3, button->y + 3);
    const int bright = getpixel(idle, 3, 3);
    EXPECT_LT(getr(shown) + getg(shown) + getb(shown), getr(bright) + getg(bright) + getb(bright)) << "darkened";
    // Enabled again it is idle until the pointer comes onto it.
    alw::enable_component(button);
    hover(600, 500);
    clickOn(button);
    EXPECT_EQ(clicks.count, 1);
}

// A widget that only shows something, added after a button and lying over it (a message's
// page reaching down over the board's Ok, a label, a frame, a picture), leaves the button its
// clicks at its middle and at its top edge; where the button is not, a label keeps the pointer
// for its tooltip. A label that takes clicks itself keeps them.
int g_clicksOnTheLabel = 0;
int count_click_on_the_label(alw::AllegroDialogBase*, alw::Label*) {
    ++g_clicksOnTheLabel;
    return D_O_K;
}

TEST_F(WidgetsTest, AButtonTakesItsClicksUnderAWidgetThatOnlyShowsSomething) {
    const zul::Point at(50, 50);
    struct Case {
        const char* name;
        std::function<alw::DialogComponent*()> make;
        int buttonClicks;
    };
    const Case cases[] = {
        {"paged text",
         [&] {
             return new alw::StaticText(font, "The following error has occured", alw::color_white,
                                        zul::Point(at.x - 10, at.y - 30), 200, 65, nullptr, nullptr);
         },
         2},
        {"label with a tooltip",
         [&] {
             auto* label = new alw::Label(font, "Over the button and past it", alw::color_white,
                                          zul::Point(at.x + 5, at.y + 2));
             label->setToolTip("the whole text");
             return label;
         },
         2},
        {"frame", [&] { return new alw::StaticBoxProc(font, zul::Rect(at.x - 5, at.y - 5, at.x + 75, at.y + 35), "Box",
                                                      alw::color_white, -1, nullptr); },
         2},
        {"picture", [&] { return new alw::BitmapProc(at, zul::Point(70, 12), makecol(90, 90, 160), -1, -1); }, 2},
        {"label that takes clicks",
         [&] {
             auto* label = new alw::Label(font, "Over the button and past it", alw::color_white,
                                          zul::Point(at.x, at.y - 5));
             label->setClickHandler(count_click_on_the_label);
             label->setHeight(45);
             return label;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_clicksOnTheLabel = 0;
        Clicks clicks;
        auto* button = new alw::ButtonProc<Clicks>(font, alw::ButtonBase::ePlain, false, picture("button70x30_idle"),
                                                   picture("button70x30_focus"), picture("button70x30_press"), at,
                                                   &clicks, &Clicks::onClick, "Ok", "Ok", -1);
        alw::DialogComponent* over = c.make();
        run({button, over});
        ASSERT_TRUE(over->getRect().contains(zul::Point(button->x + button->w / 2, button->y + 2)))
            << "the widget lies over the button's top edge";
        int n = 0;
        for (const zul::Point& spot : {zul::Point(button->x + button->w / 2, button->y + button->h / 2),
                                       zul::Point(button->x + button->w / 2, button->y + 2)}) {
            ++n;
            hover(spot.x, spot.y);
            EXPECT_EQ(c.buttonClicks > 0, button->isUnderPointer()) << "hovered at " << spot.toString();
            pressAndRelease();
            framesUntil([&] { return clicks.count + g_clicksOnTheLabel == n; });
            // Past the double-click wait, so that the next press is a click of its own.
            hover(600, 500);
            frames(40);
        }
        EXPECT_EQ(c.buttonClicks, clicks.count);
        EXPECT_EQ(2 - c.buttonClicks, g_clicksOnTheLabel);
        if (!over->getToolTip().empty()) {
            hover(button->x + button->w + 10, over->y + over->h / 2);
            EXPECT_NE(zul::Event::eInvalidId, over->getToolTipId()) << "its tooltip past the button";
            hover(button->x + button->w / 2, over->y + over->h / 2);
            EXPECT_EQ(zul::Event::eInvalidId, over->getToolTipId()) << "none over the button";
        }
    }
}

// ---- Paged text

TEST_F(WidgetsTest, PagedTextOfTenLinesAtFourPerPageTurnsToPageThreeOfThree) {
    std::string text;
    for (int i = 1; i <= 10; ++i)
        text += (i > 1 ? "\n" : "") + std::string("Line ") + std::to_string(i);
    const int page = font->getTextBlockHeight(4, 2);
    auto* paged = new alw::StaticText(font, text, alw::color_white, zul::Point(40, 40), 300, page, nullptr, nullptr);
    ASSERT_EQ(paged->getLines().size(), 10u);
    ASSERT_EQ(paged->getLinesPerPage(), 4);
    EXPECT_EQ(paged->getPageCount(), 3);
    auto* dialog = new TestDialog("Paged", 0, 0);
    alw::StaticText::createPageButtons(font, dialog, paged, -1);
    post(dialog, false);
    frames(2);
    auto* label = dynamic_cast<alw::Label*>(dialog->findComponent("PageLabel"));
    auto* next = dynamic_cast<alw::ButtonBase*>(dialog->findComponent(paged->nextPageName()));
    auto* prev = dialog->findComponent(paged->prevPageName());
    ASSERT_NE(label, nullptr);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(prev, nullptr);
    EXPECT_EQ(label->getText(), "Page 1 of 3");
    EXPECT_FALSE(prev->isEnabled()) << "no page before the first";
    EXPECT_EQ(next->y, 40 + page + 15);
    clickOn(next);
    EXPECT_EQ(label->getText(), "Page 2 of 3");
    EXPECT_TRUE(next->isEnabled());
    clickOn(next);
    EXPECT_EQ(label->getText(), "Page 3 of 3");
    EXPECT_FALSE(next->isEnabled()) << "no page after the last";
    clickOn(next);
    EXPECT_EQ(paged->getPageNumber(), 3);
    EXPECT_TRUE(prev->isEnabled());
}

TEST_F(WidgetsTest, TextThatFitsOnePageGetsNoPageButtons) {
    auto* paged = new alw::StaticText(font, "One line", alw::color_white, zul::Point(40, 40), 300, 200, nullptr, nullptr);
    EXPECT_EQ(paged->getPageCount(), 0);
    auto* dialog = new TestDialog("Paged", 0, 0);
    alw::StaticText::createPageButtons(font, dialog, paged, -1);
    EXPECT_EQ(dialog->getComponents().size(), 1u);
    delete dialog;
}

// ---- List box

TEST_F(WidgetsTest, ListOfTenWithFourVisibleRowsScrollsToSixAndIgnoresClicksBelowTheRows) {
    std::vector<std::string> items;
    for (int i = 0; i < 10; ++i)
        items.push_back("Item " + std::to_string(i));
    const int rh = rowHeight();
    // Four whole rows and half of a fifth.
    auto* list = new alw::ListProc(font, zul::Rect(40, 40, 240, 40 + 4 * rh + rh / 2), items,
                                   alw::ListProc::Selection(0, 0), nullptr, nullptr, alw::WidgetColors(), false);
    run({list});
    hover(list->x + 50, list->y + rh / 2);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(qvtest::xdo("click 5"));
        frames(3);
    }
    EXPECT_EQ(list->getScroll(), 6) << "stops with the last item in the last whole row";
    clickAt(list->x + 50, list->y + rh + rh / 2);
    EXPECT_EQ(list->getSelectedIndex(), 7) << "row 1 shows item 7";
    clickAt(list->x + 50, list->y + 4 * rh + rh / 4);
    EXPECT_EQ(list->getSelectedIndex(), 7) << "below the last row: nothing";
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(qvtest::xdo("click 4"));
        frames(3);
    }
    EXPECT_EQ(list->getScroll(), 0);
    clickAt(list->x + 50, list->y + 4 * rh + rh / 4);
    EXPECT_EQ(list->getSelectedIndex(), 7) << "a row only partly visible cannot be clicked";
}

int g_chosen = 0;
int count_chosen(alw::AllegroDialogBase*, alw::ListProc*) { return ++g_chosen, D_O_K; }

TEST_F(WidgetsTest, ListChoosesOnTheReleaseOverARow) {
    g_chosen = 0;
    const int rh = rowHeight();
    auto* list = new alw::ListProc(font, zul::Rect(40, 40, 240, 40 + 5 * rh), {"a", "b", "c"},
                                   alw::ListProc::Selection(0, 0), count_chosen, nullptr, alw::WidgetColors(), false);
    list->setItemEnabled(1, true);
    run({list});
    clickAt(list->x + 30, list->y + rh + rh / 2);
    EXPECT_EQ(list->getSelectedText(), "b");
    EXPECT_TRUE(list->isSelectedItemEnabled());
    EXPECT_EQ(g_chosen, 1);
    clickAt(list->x + 30, list->y + 4 * rh);
    EXPECT_EQ(list->getSelectedText(), "b") << "below the last item";
    EXPECT_EQ(g_chosen, 1);
}

// A row whose text is wider than the list is cut with "..." in both drawing modes and draws
// nothing past the list; while the pointer rests on it the list's tooltip is the whole text,
// in lines no wider than half the screen, before the list's own tooltip, which comes back on
// a row that is whole and when the pointer leaves.
TEST_F(WidgetsTest, ARowTooWideIsCutWithDotsAndShownWholeInItsTooltip) {
    std::string wide;
    for (int i = 0; i < 10; ++i)
        wide += "Stonegate";
    const std::string own = "Saved games";
    const int rh = rowHeight();
    for (const int opacity : {-1, 200}) {
        SCOPED_TRACE(opacity == -1 ? "opaque" : "translucent");
        auto* list = new alw::ListProc(font, zul::Rect(40, 40, 240, 40 + 4 * rh), {"short", wide},
                                       alw::ListProc::Selection(0, 0), nullptr, nullptr, alw::WidgetColors(), false);
        list->setOpacity(opacity);
        list->setToolTip(own);
        run({list});
        const int rowWidth = list->w - 2;
        EXPECT_EQ("short", list->getShownText(0, rowWidth));
        const std::string shown = list->getShownText(1, rowWidth);
        ASSERT_GT(shown.size(), 3u);
        EXPECT_EQ("...", shown.substr(shown.size() - 3));
        EXPECT_EQ(wide.substr(0, shown.size() - 3), shown.substr(0, shown.size() - 3));
        EXPECT_LE(font->getTextWidth(shown), rowWidth - 6) << "4 pixels before the text, 2 after";
        // Nothing of the row's text right of the list (the scene's background there).
        const int right = list->x + list->w;
        EXPECT_EQ(200, countOf(right + 1, list->y + rh, right + 200, list->y + rh, background));

        const auto tip = [&] {
            std::string read = list->getToolTip();
            read.erase(std::remove(read.begin(), read.end(), '\n'), read.end());
            return read;
        };
        hover(list->x + 50, list->y + rh + rh / 2);
        ASSERT_TRUE(framesUntil([&] { return tip() == wide + own; })) << list->getToolTip();
        ASSERT_NE(list->getToolTipId(), zul::Event::eInvalidId) << "the tooltip shows";
        if (auto* event = dynamic_cast<alw::TextEvent*>(sprites->findEvent(list->getToolTipId()))) {
            for (const alw::TextLine& line : event->getLines())
                EXPECT_LE(line.width, kScreenW / 2) << line.text;
        }
        hover(list->x + 50, list->y + rh / 2);
        ASSERT_TRUE(framesUntil([&] { return list->getToolTip() == own; })) << "a whole row: the own tooltip";
        hover(list->x + 50, list->y + rh + rh / 2);
        ASSERT_TRUE(framesUntil([&] { return tip() == wide + own; }));
        hover(kScreenW - 20, kScreenH - 20);
        ASSERT_TRUE(framesUntil([&] { return list->getToolTipId() == zul::Event::eInvalidId; }));
        EXPECT_EQ(own, list->getToolTip()) << "the pointer gone";
    }
}

// A list told to cut in the middle, with two names alike but for their last letters: each row
// keeps its start and its own end around "...", and the whole name's tooltip stands beside the
// row under the pointer (level with it, off the list), the lower row's lower than the upper's.
TEST_F(WidgetsTest, AListCutInTheMiddleTellsNamesAlikeApartEachTooltipByItsRow) {
    const std::string stem = "two_fords_hotseat_autumn_league_games_";
    const std::vector<std::string> items = {stem + "12.sav", "a", "b", "c", "d", "e", stem + "13.sav"};
    const int rh = rowHeight();
    auto* list = new alw::ListProc(font, zul::Rect(40, 40, 240, 40 + 8 * rh), items, alw::ListProc::Selection(0, 0),
                                   nullptr, nullptr, alw::WidgetColors(), false);
    list->setCut(alw::ListProc::Cut::eMiddle);
    run({list});
    const int rowWidth = list->w - 2;
    for (const int k : {0, 6}) {
        SCOPED_TRACE(items[k]);
        const std::string shown = list->getShownText(k, rowWidth);
        const std::size_t dots = shown.find("...");
        ASSERT_NE(std::string::npos, dots) << shown;
        EXPECT_EQ(items[k].substr(0, dots), shown.substr(0, dots));
        const std::string end = shown.substr(dots + 3);
        EXPECT_GE(end.size(), 6u) << shown;
        EXPECT_EQ(items[k].substr(items[k].size() - end.size()), end);
        EXPECT_LE(font->getTextWidth(shown), rowWidth - 6);

        const int top = list->y + 1 + k * rh;
        hover(list->x + 50, top + rh / 2);
        ASSERT_TRUE(framesUntil([&] { return list->getToolTip() == items[k]; })) << list->getToolTip();
        auto* event = dynamic_cast<alw::TextEvent*>(sprites->findEvent(list->getToolTipId()));
        ASSERT_TRUE(event) << "the tooltip shows";
        EXPECT_GT(static_cast<int>(event->getX()), list->x + list->w) << "right of the list";
        EXPECT_EQ(top, static_cast<int>(event->getY())) << "level with the row";
    }
    EXPECT_NE(list->getShownText(0, rowWidth), list->getShownText(6, rowWidth));
}

// ---- Pictures and labels that act on a click

int g_pictureClicks = 0;
int count_picture_click(alw::AllegroDialogBase*, alw::BitmapProc*) {
    ++g_pictureClicks;
    return D_O_K;
}
int g_labelClicks = 0;
int count_label_click(alw::AllegroDialogBase*, alw::Label*) {
    ++g_labelClicks;
    return D_O_K;
}

// Allegro's player sends a held press its click again each time the double-click wait (about
// 0.2 s) runs out: a team picture stepped two teams for a slow click. One press acts once,
// however long it is held; the next press acts again.
TEST_F(WidgetsTest, APictureOrLabelActsOncePerPressHoweverLongItIsHeld) {
    g_pictureClicks = 0;
    g_labelClicks = 0;
    auto* picture = new alw::BitmapProc(zul::Point(50, 50), zul::Point(40, 40), makecol(200, 60, 60), -1, -1);
    picture->setClickHandler(count_picture_click);
    auto* label = new alw::Label(font, "Register", alw::color_white, zul::Point(50, 150));
    label->setClickHandler(count_label_click);
    run({picture, label});
    const struct {
        const char* name;
        int x, y;
        int* clicks;
    } widgets[] = {{"picture", 70, 70, &g_pictureClicks}, {"label", 60, 150 + label->h / 2, &g_labelClicks}};
    for (const auto& w : widgets) {
        SCOPED_TRACE(w.name);
        hover(w.x, w.y);
        ASSERT_TRUE(qvtest::xdo("mousedown 1"));
        ASSERT_TRUE(qvtest::wait_until([] { return mouse_b == 1; }));
        frames(70);  // held for about 0.7 s
        ASSERT_TRUE(qvtest::xdo("mouseup 1"));
        ASSERT_TRUE(qvtest::wait_until([] { return mouse_b == 0; }));
        frames(3);
        EXPECT_EQ(1, *w.clicks) << "held";
        // Past the double-click wait, so that the next press is a click of its own.
        frames(40);
        clickAt(w.x, w.y);
        EXPECT_EQ(2, *w.clicks) << "pressed again";
    }
}

// ---- Combo box

int g_changes = 0;
void count_change(alw::AllegroDialogBase*, alw::ComboBox*) { ++g_changes; }

TEST_F(WidgetsTest, ComboBoxOpensOnAClickAndCallsItsHandlerOncePerChoice) {
    g_changes = 0;
    const int rh = rowHeight();
    auto* dialog = new TestDialog("Combo", 0, 0);
    auto* combo = new alw::ComboBox(font, dialog, {"North", "South", "West"}, zul::Rect(40, 40, 240, 40 + 3 * rh + 4));
    combo->setChangeHandler(count_change);
    dialog->addComponent(combo);
    post(dialog, false);
    EXPECT_EQ(g_changes, 1) << "once when the dialog is built";
    frames(2);
    EXPECT_FALSE(combo->isOpen());
    ASSERT_NE(combo->getSelectedItem(), nullptr);
    EXPECT_EQ(*combo->getSelectedItem(), "North");

    clickOn(combo->getField());
    ASSERT_TRUE(combo->isOpen());
    clickAt(combo->getList()->x + 30, combo->getList()->y + 2 * rh + rh / 2);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(g_changes, 2);
    EXPECT_EQ(*combo->getSelectedItem(), "West");
    EXPECT_EQ(combo->getSelectedIndex(), 2);

    clickOn(combo->getField());
    ASSERT_TRUE(combo->isOpen());
    clickAt(combo->getList()->x + 30, combo->getList()->y + 2 * rh + rh / 2);
    EXPECT_EQ(g_changes, 3) << "the same choice again calls it too";

    // Hidden while open and shown again: open again.
    clickOn(combo->getField());
    ASSERT_TRUE(combo->isOpen());
    combo->setVisible(false);
    EXPECT_TRUE(combo->isHidden());
    EXPECT_TRUE(combo->getList()->isHidden());
    combo->setVisible(true);
    EXPECT_TRUE(combo->isOpen());
}

// Two combo boxes as a board that shows the second only for the first's second item: both
// handlers show what the first's choice asks for (the second's handler counts too), so the
// first hides the second before the second's own first choice is made.
alw::ComboBox* g_kind = nullptr;
alw::ComboBox* g_amount = nullptr;
void show_amount_for_second_kind(alw::AllegroDialogBase*, alw::ComboBox* combo) {
    if (combo == g_amount)
        ++g_changes;
    if (g_kind && g_amount)
        g_amount->setVisible(g_kind->getSelectedIndex() == 1);
}

TEST_F(WidgetsTest, ComboBoxShownByAnotherOnesChoiceShowsItsFieldClosedAndOpensOnAClick) {
    g_changes = 0;
    const int rh = rowHeight();
    auto* dialog = new TestDialog("Combo", 0, 0);
    auto* kind = new alw::ComboBox(font, dialog, {"Letter", "Gift"}, zul::Rect(40, 40, 240, 40 + 2 * rh + 4));
    g_kind = kind;
    kind->setChangeHandler(show_amount_for_second_kind);
    dialog->addComponent(kind);
    g_amount = new alw::ComboBox(font, dialog, {"100", "500", "1000"}, zul::Rect(40, 120, 240, 120 + 3 * rh + 4));
    g_amount->setChangeHandler(show_amount_for_second_kind);
    dialog->addComponent(g_amount);
    post(dialog, false);
    frames(2);
    EXPECT_TRUE(g_amount->isHidden());
    EXPECT_TRUE(g_amount->getField()->isHidden());
    EXPECT_TRUE(g_amount->getList()->isHidden());

    clickOn(kind->getField());
    ASSERT_TRUE(kind->isOpen());
    clickAt(kind->getList()->x + 30, kind->getList()->y + rh + rh / 2);
    EXPECT_EQ(*kind->getSelectedItem(), "Gift");
    EXPECT_FALSE(g_amount->isHidden());
    EXPECT_FALSE(g_amount->getField()->isHidden()) << "the field shows";
    EXPECT_FALSE(g_amount->isOpen()) << "closed";

    clickOn(g_amount->getField());
    ASSERT_TRUE(g_amount->isOpen());
    clickAt(g_amount->getList()->x + 30, g_amount->getList()->y + rh + rh / 2);
    EXPECT_FALSE(g_amount->isOpen());
    EXPECT_FALSE(g_amount->getField()->isHidden());
    EXPECT_EQ(*g_amount->getSelectedItem(), "500");
    EXPECT_EQ(g_changes, 2) << "built, then chosen";
    g_kind = nullptr;
    g_amount = nullptr;
}

TEST_F(WidgetsTest, ComboBoxOfOneItemNeverOpens) {
    g_changes = 0;
    auto* dialog = new TestDialog("Combo", 0, 0);
    auto* combo = new alw::ComboBox(font, dialog, {"Alone"}, zul::Rect(40, 40, 240, 100));
    combo->setChangeHandler(count_change);
    dialog->addComponent(combo);
    post(dialog, false);
    frames(2);
    clickOn(combo->getField());
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(g_changes, 1);
    combo->select(1);
    EXPECT_EQ(*combo->getSelectedItem(), "Alone") << "an index past the items changes nothing";
}

// ---- Text input

std::vector<std::pair<int, int>> g_keys;
void record_key(alw::AllegroDialogBase*, alw::TextInputProc*, int code, int character) {
    g_keys.emplace_back(code, character);
}

class TextInputTest : public WidgetsTest {
protected:
    alw::TextInputProc* runField(int maxLength, int filter, const std::string& text = "") {
        hover(600, 500);
        g_keys.clear();
        auto* field = new alw::TextInputProc(font, "Field", maxLength, zul::Rect(40, 40, 300, 70), text, filter);
        field->setKeyHandler(record_key);
        run({field});
        clickOn(field);
        return field;
    }
};

TEST_F(TextInputTest, DigitsFieldOfTwoTakesTwelveFromTwelveAThree) {
    alw::TextInputProc* field = runField(2, alw::TextInputProc::eDigits);
    ASSERT_TRUE(field->hasFocus());
    type("12a3");
    EXPECT_EQ(field->getText(), "12");
    EXPECT_EQ(field->getCaret(), 2);
    // The letter was swallowed before the handler; the 3 reached it but found the field full.
    const std::vector<std::pair<int, int>> expected = {{7, '1'}, {7, '2'}, {7, '3'}};
    EXPECT_EQ(g_keys, expected);
}

TEST_F(TextInputTest, BytesAbove127PassOnlyTheUnfilteredField) {
    struct Case {
        const char* name;
        int filter;
        std::string text;
    };
    for (const Case& c : {Case{"filter 4 swallows it", alw::TextInputProc::eNameCharacters, ""},
                          Case{"a filter outside 0..4 takes it", 9, "\xE9"}}) {
        SCOPED_TRACE(c.name);
        alw::TextInputProc* field = runField(10, c.filter);
        typeKey("eacute");
        EXPECT_EQ(field->getText(), c.text);
        EXPECT_EQ(g_keys.size(), c.text.size());
    }
}

TEST_F(TextInputTest, KeypadEnterNeverReachesTheHandlerAndBackspaceAtZeroStillDoes) {
    alw::TextInputProc* field = runField(10, alw::TextInputProc::ePrintable);
    keys("KP_Enter BackSpace Return Delete");
    EXPECT_EQ(field->getText(), "");
    ASSERT_EQ(g_keys.size(), 3u);
    EXPECT_EQ(g_keys[0].first, 0) << "Backspace at 0";
    EXPECT_EQ(g_keys[1].first, 1) << "Enter";
    EXPECT_EQ(g_keys[2].first, 2) << "Delete at the end";
}

TEST_F(TextInputTest, CaretShowsOnlyWhileFocusedAndEnabled) {
    alw::TextInputProc* field = runField(10, alw::TextInputProc::ePrintable, "abc");
    keys("End");
    frames(2);
    // The caret: a line in the frame's colour right after the text.
    const int caret = alw::WidgetColors().colors[alw::WidgetColors::eFrame];
    const int cx = field->x + 1 + 4 + font->getTextWidth("abc");
    EXPECT_GE(countOf(cx, field->y + 2, cx, field->y + field->h - 2, caret), field->h - 6);
    field->setEnabled(false);
    frames(2);
    EXPECT_EQ(countOf(cx, field->y + 2, cx, field->y + field->h - 2, caret), 0) << "no caret while disabled";
    type("x");
    EXPECT_EQ(field->getText(), "abc") << "and no editing";
}

// Allegro's player gives the focus to a widget under the pointer when it starts, without a
// message; the dialog tells the widget, so that its caret shows.
TEST_F(TextInputTest, FieldUnderThePointerWhenTheDialogStartsHasTheFocusAndItsCaret) {
    hover(60, 55);
    auto* field = new alw::TextInputProc(font, "Field", 10, zul::Rect(40, 40, 300, 70), "", 0);
    run({field});
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(current->getFocusedComponent(), field);
    const int caret = alw::WidgetColors().colors[alw::WidgetColors::eFrame];
    EXPECT_GE(countOf(field->x + 5, field->y + 2, field->x + 5, field->y + field->h - 2, caret), field->h - 6);
}

// The field's keys enable the button while the field holds text, as a letter's "Send" is.
alw::ButtonBase* g_sendOnText = nullptr;
void enable_send_on_text(alw::AllegroDialogBase*, alw::TextInputProc* field, int, int) {
    g_sendOnText->setEnabled(!field->getText().empty());
}

// The pointer rests on the button while keys typed in the field enable it, again or for the
// first time: it shows its hover and takes the next press there, the pointer unmoved.
TEST_F(TextInputTest, AButtonTheKeysEnableUnderThePointerTakesTheNextClick) {
    struct Case {
        const char* name;
        std::string text;
    };
    Clicks clicks[2];
    int k = 0;
    for (const Case& c : {Case{"enabled already", "a"}, Case{"enabled by the key", ""}}) {
        SCOPED_TRACE(c.name);
        hover(600, 500);
        auto* field = new alw::TextInputProc(font, "Field", 10, zul::Rect(40, 40, 300, 70), c.text, 0);
        field->setKeyHandler(enable_send_on_text);
        auto* send = new alw::ButtonProc<Clicks>(font, alw::ButtonBase::ePlain, false, picture("button70x30_idle"),
                                                 picture("button70x30_focus"), picture("button70x30_press"),
                                                 zul::Point(50, 100), &clicks[k], &Clicks::onClick, "Send", "Send", -1);
        send->setEnabled(!c.text.empty());
        g_sendOnText = send;
        run({field, send});
        clickOn(field);
        hover(send->x + send->w / 2, send->y + send->h / 2);
        EXPECT_EQ(send->getState(), c.text.empty() ? alw::ButtonSkin::eDisabled : alw::ButtonSkin::eHover);
        type("b");
        EXPECT_EQ(field->getText(), c.text + "b") << "the field kept the focus";
        EXPECT_EQ(send->getState(), alw::ButtonSkin::eHover);
        pressAndRelease();
        EXPECT_TRUE(framesUntil([&] { return clicks[k].count == 1; }));
        ++k;
    }
}

TEST_F(TextInputTest, PressPutsTheCaretUnderThePointer) {
    alw::TextInputProc* field = runField(10, alw::TextInputProc::ePrintable, "abcdef");
    clickAt(field->x + field->w - 10, field->y + field->h / 2);
    EXPECT_EQ(field->getCaret(), 6) << "right of the text: after its last character";
    clickAt(field->x + 2, field->y + field->h / 2);
    EXPECT_EQ(field->getCaret(), 0) << "left of the text: at the view";
    // Measured from the field's left edge: as many characters as are narrower than that.
    clickAt(field->x + font->getTextWidth("ab") + 1, field->y + field->h / 2);
    EXPECT_EQ(field->getCaret(), 2);
}

// A text marked whole answers the first key as a whole: an edit empties it (a letter then goes
// into the empty field), a key that moves the caret leaves it with the caret at its start or
// its end, Enter leaves it marked. A letter typed after the key shows where the caret stands.
TEST_F(TextInputTest, AMarkedTextGivesWayWholeToTheFirstKeyThatEdits) {
    struct Case {
        const char* keys;
        const char* text;  // after the key and a "y"
    };
    const Case cases[] = {
        {"x", "xy"},
        {"BackSpace", "y"},
        {"Delete", "y"},
        {"Home", "yabcdef"},
        {"Left", "yabcdef"},
        {"End", "abcdefy"},
        {"Right", "abcdefy"},
        {"Return", "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        alw::TextInputProc* field = runField(10, alw::TextInputProc::ePrintable, "abcdef");
        field->setWholeMarking(true);
        field->resetCaret();
        field->markWhole();
        keys(c.keys);
        type("y");
        EXPECT_EQ(field->getText(), c.text);
        EXPECT_FALSE(field->isMarked());
    }
}

// Ctrl+A marks the whole text, typed or not, only where the field is asked to; any other field
// swallows it and keeps its caret. A press in a marked field leaves the caret under the pointer.
TEST_F(TextInputTest, CtrlAMarksTheWholeTextOnlyWhereAskedAndAPressUnmarks) {
    for (const bool marking : {true, false}) {
        SCOPED_TRACE(marking ? "marking" : "plain");
        alw::TextInputProc* field = runField(10, alw::TextInputProc::ePrintable);
        field->setWholeMarking(marking);
        type("abc");
        keys("ctrl+a");
        EXPECT_EQ(field->isMarked(), marking);
        EXPECT_EQ(field->getCaret(), 3);
        type("x");
        EXPECT_EQ(field->getText(), marking ? "x" : "abcx");
    }
    alw::TextInputProc* field = runField(10, alw::TextInputProc::ePrintable, "abcdef");
    field->setWholeMarking(true);
    field->markWhole();
    clickAt(field->x + font->getTextWidth("ab") + 1, field->y + field->h / 2);
    EXPECT_FALSE(field->isMarked());
    type("x");
    EXPECT_EQ(field->getText(), "abxcdef");
}

// ---- Grid, radio buttons, boxes, pictures

TEST_F(WidgetsTest, GridClickSelectsOneCellAndCellsWithoutAStateStayUnselectable) {
    std::vector<int> states = {1, 0, 0};  // the fourth cell has no state
    alw::albitmap cell(30, 30);
    cell.clear(makecol(200, 60, 60));
    std::vector<BITMAP*> images(4, cell.get());
    auto* grid = new alw::GridProc(zul::Grid(2, 2, 40, 40), zul::Point(50, 50), &states, &images);
    run({grid});
    clickAt(50 + 40 + 20, 50 + 20);
    EXPECT_EQ(states, (std::vector<int>{0, 1, 0}));
    clickAt(50 + 40 + 20, 50 + 40 + 20);
    EXPECT_EQ(states, (std::vector<int>{0, 1, 0})) << "the cell without a state";
    // The ring of the selected cell: centre (cell + 15), radius 15.
    EXPECT_EQ(rgb(getpixel(screen, 90 + 15, 50 + 15 - 15)), rgb(makecol(127, 255, 212)));
}

TEST_F(WidgetsTest, RadioButtonsOfAGroupKeepOneSelected) {
    auto* first = new alw::RadioButtonProc("first", "One", zul::Point(50, 50), 1, 0, true, nullptr);
    auto* second = new alw::RadioButtonProc("second", "Two", zul::Point(50, 80), 1, 0, false, nullptr);
    run({first, second});
    clickHeldAt(second->x + 8, second->y + 7);
    EXPECT_TRUE(second->isSelected());
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(second->getGroup(), 1);
}

// A picture drawn through its alpha channel at an opacity shows the opacity it has now and the
// picture it has now (its faded copy is kept between frames).
TEST_F(WidgetsTest, AnAlphaPictureAtAnOpacityFollowsItsOpacityAndItsPicture) {
    const auto solid = [](int r, int g, int b) {
        BITMAP* p = alw::create_bitmap32(20, 20);
        clear_to_color(p, makeacol32(r, g, b, 255));
        return p;
    };
    auto* picture = new alw::BitmapProc("faded", solid(250, 0, 0), zul::Point(60, 60));
    picture->setAlpha(true);
    picture->setOpacity(255);
    run({picture});
    const qvtest::Rgb under = qvtest::rgb_at(screen, 100, 100);
    const auto shown = [] { return qvtest::rgb_at(screen, 70, 70); };
    EXPECT_EQ(shown(), (qvtest::Rgb{250, 0, 0})) << "opacity 255: the picture as it is";
    picture->setOpacity(128);
    frames(2);
    const qvtest::Rgb half = shown();
    EXPECT_NEAR(half.r, (250 + under.r) / 2, 3);
    picture->setOpacity(0);
    frames(2);
    EXPECT_EQ(shown(), under) << "opacity 0: nothing";
    picture->setOpacity(128);
    picture->setBitmap(solid(0, 0, 250));
    frames(2);
    EXPECT_NEAR(shown().b, (250 + under.b) / 2, 3) << "the new picture";
    EXPECT_NEAR(shown().r, under.r / 2, 3);
}

TEST_F(WidgetsTest, BoxesLinesAndPictures) {
    const int red = makecol(220, 20, 20);
    auto* titled = new alw::StaticBoxProc(font, zul::Rect(40, 40, 240, 140), "Title", red, -1, nullptr);
    auto* plain = new alw::StaticBoxProc(font, zul::Rect(300, 40, 400, 140), "", red, -1, nullptr);
    auto* invisible = new alw::StaticBoxProc(font, zul::Rect(450, 40, 550, 140), "", -1, -1, nullptr);
    auto* line = new alw::StaticLine(-1, zul::Point(40, 200), 100);
    auto* bordered = new alw::BitmapProc(zul::Point(40, 250), zul::Point(40, 20), makecol(0, 0, 200), 0, -1);
    auto* filled = new alw::BitmapProc(zul::Point(100, 250), zul::Point(40, 20), makecol(0, 0, 200), -1, -1);
    auto* empty = new alw::BitmapProc("empty", nullptr, zul::Point(200, 250));
    auto* label = new alw::Label(font, "Two\nlines, the second longer", alw::color_white, zul::Point(300, 250));
    run({titled, plain, invisible, line, bordered, filled, empty, label});
    qvtest::screenshot("boxes");
    EXPECT_EQ(rgb(getpixel(screen, 300, 40)), rgb(red)) << "plain box frame";
    EXPECT_EQ(rgb(getpixel(screen, 40 + 2, 40)), rgb(red)) << "top edge before the title";
    EXPECT_NE(rgb(getpixel(screen, 40 + 10 + font->getTextWidth("Title") / 2, 40)), rgb(red)) << "gap under the title";
    EXPECT_EQ(countOf(450, 40, 550, 140, red), 0) << "colour -1 draws nothing";
    EXPECT_EQ(qvtest::count_other_than(screen, 40, 200, 140, 200, background), 0);
    EXPECT_EQ(rgb(getpixel(screen, 41, 251)), rgb(makecol(0, 0, 0))) << "two-pixel black border";
    EXPECT_EQ(rgb(getpixel(screen, 42, 252)), rgb(makecol(0, 0, 200)));
    EXPECT_EQ(rgb(getpixel(screen, 101, 251)), rgb(makecol(0, 0, 200))) << "no border at -1";
    EXPECT_EQ(empty->w, 0);
    EXPECT_EQ(empty->h, 0);
    EXPECT_EQ(label->w, font->getTextWidth("lines, the second longer"));
    EXPECT_EQ(label->h, font->getHeight());
}

}  // namespace
