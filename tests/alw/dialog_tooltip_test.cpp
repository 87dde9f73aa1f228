// Tooltips of dialog widgets: shown as a parchment box while the pointer is over the widget,
// placed beside it by the half of the screen it lies in, kept 10 pixels inside the right
// edge, deleted when the pointer leaves or the widget is suspended.
#include <gtest/gtest.h>

#include <string>

#include "alw/combo_box.h"
#include "dialog_scene.h"

namespace {

using qvtest::DialogScene;
using qvtest::rgb;
using qvtest::TestDialog;

class DialogTooltipTest : public DialogScene {
protected:
    // A dialog at (0, 0) with one picture widget of w x h at (x, y) carrying the tooltip.
    alw::BitmapProc* postWidget(int x, int y, int w, int h, const std::string& tip) {
        auto* dialog = new TestDialog("Tips", 0, 0);
        auto* widget = new alw::BitmapProc(zul::Point(x, y), zul::Point(w, h), makecol(90, 90, 160), -1, -1);
        widget->setToolTip(tip);
        dialog->addComponent(widget);
        dialogs.push_back(dialog);
        post(dialog, false);
        frames(2);
        return widget;
    }

    // The tooltip's display event, null when none is shown.
    alw::TextEvent* tooltipOf(const alw::DialogComponent* widget) const {
        if (widget->getToolTipId() == zul::Event::eInvalidId)
            return nullptr;
        return dynamic_cast<alw::TextEvent*>(sprites->findEvent(widget->getToolTipId()));
    }

    // The box at (x, y) of the size is on the screen: its frame corners in the tooltip frame
    // colour, parchment inside, the background just outside its top-left corner.
    void expectBoxOnScreen(int x, int y, const zul::Point& size, const std::string& shot) {
        qvtest::screenshot(shot);
        BITMAP* picture = screen;
        const int frame = rgb(makecol(109, 95, 77));
        EXPECT_EQ(rgb(getpixel(picture, x, y)), frame);
        EXPECT_EQ(rgb(getpixel(picture, x + size.x, y + size.y)), frame);
        EXPECT_EQ(rgb(getpixel(picture, x - 1, y - 1)), rgb(background));
        const int inside = getpixel(picture, x + 2, y + size.y - 2);
        EXPECT_GT(getr(inside), 180) << "parchment inside";
        EXPECT_GT(getg(inside), 160);
    }

    std::vector<TestDialog*> dialogs;
};

TEST_F(DialogTooltipTest, BoxStandsBesideTheWidgetByTheHalfOfTheScreen) {
    struct Case {
        const char* name;
        int x, y, w, h;
        std::string tip;
        // The expected corner from the tooltip's size (tw, th).
        int (*expectX)(int tw);
        int (*expectY)(int th);
    };
    const Case cases[] = {
        {"left half: right of and below", 60, 60, 70, 30, "Gold", [](int) { return 60 + 70 + 10; },
         [](int) { return 60 + 30 + 10; }},
        {"right half: left of it", 500, 60, 70, 30, "Mana", [](int tw) { return 500 - (tw + 10); },
         [](int) { return 60 + 30 + 10; }},
        {"lower half: above it", 60, 400, 70, 30, "Food", [](int) { return 60 + 70 + 10; },
         [](int th) { return 400 - (th + 10); }},
        {"crossing the right edge: ends 10 pixels from it", 350, 200, 40, 30,
         "A long tooltip that would run past the right edge of the window, and further",
         [](int tw) { return 800 - 10 - tw; },
         [](int) { return 200 + 30 + 10; }},
    };
    int shot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alw::BitmapProc* widget = postWidget(c.x, c.y, c.w, c.h, c.tip);
        hover(c.x + c.w / 2, c.y + c.h / 2);
        const alw::TextEvent* tip = tooltipOf(widget);
        ASSERT_NE(tip, nullptr);
        const zul::Point size = tip->getSize();
        EXPECT_EQ(static_cast<int>(tip->getX()), c.expectX(size.x));
        EXPECT_EQ(static_cast<int>(tip->getY()), c.expectY(size.y));
        EXPECT_EQ(tip->getPriority(), alw::kLayersOverDialogsMin);
        expectBoxOnScreen(c.expectX(size.x), c.expectY(size.y), size, "tooltip_" + std::to_string(shot++));

        const std::uint32_t id = widget->getToolTipId();
        hover(10, 590);
        EXPECT_EQ(widget->getToolTipId(), zul::Event::eInvalidId);
        EXPECT_EQ(sprites->findEvent(id), nullptr) << "leaving deletes the event";
        dialogs.back()->close(1);
        frames(1);
    }
}

TEST_F(DialogTooltipTest, EmptyTextCreatesNoTooltip) {
    alw::BitmapProc* widget = postWidget(60, 60, 70, 30, "");
    hover(95, 75);
    EXPECT_EQ(widget->getToolTipId(), zul::Event::eInvalidId);
    widget->updateToolTip("Now with text");
    hover(10, 590);
    hover(95, 75);
    const alw::TextEvent* tip = tooltipOf(widget);
    ASSERT_NE(tip, nullptr) << "entering again shows the new text";
    EXPECT_EQ(tip->getText(), "Now with text");
}

TEST_F(DialogTooltipTest, ShownTooltipTakesAnUpdatedText) {
    alw::BitmapProc* widget = postWidget(60, 60, 70, 30, "Before");
    hover(95, 75);
    widget->updateToolTip("After, and longer");
    const alw::TextEvent* tip = tooltipOf(widget);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getText(), "After, and longer");
}

TEST_F(DialogTooltipTest, SuspendedWidgetHidesItsTooltipAtItsNextMessage) {
    alw::BitmapProc* widget = postWidget(60, 60, 70, 30, "Gold");
    hover(95, 75);
    const std::uint32_t id = widget->getToolTipId();
    ASSERT_NE(sprites->findEvent(id), nullptr);
    // A modal layer on top suspends the layer of the widget; its next frame only redraws it.
    scene->pushUIManager(std::make_shared<alw::UIManager>());
    EXPECT_TRUE(widget->isSuspended());
    frames(2);
    EXPECT_EQ(widget->getToolTipId(), zul::Event::eInvalidId);
    EXPECT_EQ(sprites->findEvent(id), nullptr);
    scene->popUIManager();
}

}  // namespace
