/*
 * Drives AreaRegistry::update one frame at a time with a FakePointer device installed. Recorder
 * owners write the enter, hover and leave notifications of each registered area into a journal.
 * Each test adds areas by name with a rectangle and a shared owner, moves the device, calls update
 * with the same point, and compares the journal lines of that frame. Together the tests fix
 * inclusive rectangle edges and that an off-screen device counts as outside every area. They also
 * fix notification order by registration, one registration per name, silence once an owner is
 * gone, and clearing during an update. MouseTest checks that pointer queries read the installed
 * device and return to a default without one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fake_pointer.h"
#include "zul/mouse.h"
#include "zul/screen_area.h"

namespace {

using zul::Point;
using zul::Rect;

// Writes "<name>:enter", "<name>:hover at (x,y)" (the position it asks for itself) and
// "<name>:leave" into a shared journal.
class Recorder : public zul::AreaOwner {
public:
    // Holds a reference to the fixture's journal, so a Recorder writes into the vector that
    // frame() returns.
    Recorder(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    void onEnter() override { journal_.push_back(name_ + ":enter"); }
    void onLeave() override { journal_.push_back(name_ + ":leave"); }
    // Asks the device for the position instead of taking it as a parameter, so a hover line shows
    // where the FakePointer was last moved.
    void onHover() override { journal_.push_back(name_ + ":hover at " + zul::get_mouse_position().toString()); }

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

class ScreenAreaTest : public ::testing::Test {
protected:
    // Marked nodiscard because the registry answers its owner through getOwner().lock(), and once
    // the returned pointer is dropped the area stays silent, as RegionWhoseOwnerIsGoneStaysSilent
    // shows.
    [[nodiscard]] std::shared_ptr<Recorder> add(const std::string& name, const Rect& rect) {
        auto owner = std::make_shared<Recorder>(name, journal);
        registry.addArea(name, std::make_shared<zul::RectangularArea>(rect), owner);
        return owner;
    }
    // One frame with the pointer at p; answers the journal lines it produced.
    std::vector<std::string> frame(Point p) {
        // The device moves first because update's on-screen check asks the device, not the point
        // passed in; clearing the journal leaves only this frame's lines.
        pointer.moveTo(p);
        journal.clear();
        registry.update(p);
        return journal;
    }
    using Lines = std::vector<std::string>;

    // The point acts as the screen size: these tests treat x up to 800 and y up to 600 as on the
    // screen, edges included.
    qvtest::FakePointer pointer{Point(800, 600)};
    zul::AreaRegistry registry;
    std::vector<std::string> journal;
};

TEST_F(ScreenAreaTest, PointerEntersHoversAndLeaves) {
    auto map = add("Map", Rect(0, 0, 599, 599));
    // (700, 10) is outside the rectangle, and the area starts outside, so nothing is said, not
    // even a leave.
    EXPECT_EQ(frame(Point(700, 10)), Lines{});
    EXPECT_EQ(frame(Point(10, 10)), Lines{"Map:enter"});
    EXPECT_TRUE(registry.getAreas()[0]->isInside());
    // Staying inside gives one hover each frame, never a second enter.
    EXPECT_EQ(frame(Point(20, 10)), Lines{"Map:hover at (20,10)"});
    EXPECT_EQ(frame(Point(20, 11)), Lines{"Map:hover at (20,11)"});
    EXPECT_EQ(frame(Point(650, 11)), Lines{"Map:leave"});
    EXPECT_FALSE(registry.getAreas()[0]->isInside());
    EXPECT_EQ(frame(Point(660, 11)), Lines{});
    // After a leave, coming back in sends enter again.
    EXPECT_EQ(frame(Point(5, 5)), Lines{"Map:enter"});
}

TEST_F(ScreenAreaTest, RightAndBottomEdgesBelongToTheRectangle) {
    auto stack = add("Stack", Rect(600, 100, 799, 299));
    // The rectangle's corners are inclusive, so (799, 299) is inside.
    EXPECT_EQ(frame(Point(799, 299)), Lines{"Stack:enter"});
    EXPECT_EQ(frame(Point(600, 100)), Lines{"Stack:hover at (600,100)"});
    EXPECT_EQ(frame(Point(800, 299)), Lines{"Stack:leave"});
    // (799, 300) is outside, and after the leave an outside frame stays silent.
    EXPECT_EQ(frame(Point(799, 300)), Lines{});
}

TEST_F(ScreenAreaTest, PointerOffTheScreenIsInNoRegion) {
    auto wide = add("Wide", Rect(-100, -100, 2000, 2000));
    // The screen's own edges count as on it.
    EXPECT_EQ(frame(Point(800, 600)), Lines{"Wide:enter"});
    EXPECT_EQ(frame(Point(0, 0)), Lines{"Wide:hover at (0,0)"});
    EXPECT_EQ(frame(Point(801, 10)), Lines{"Wide:leave"});
    // (-1, 10) is off the screen, and the area is already outside, so no line is written.
    EXPECT_EQ(frame(Point(-1, 10)), Lines{});
    EXPECT_EQ(frame(Point(10, 10)), Lines{"Wide:enter"});
    // y = 601 is past the bottom edge: leaving the screen counts as leaving, even though the
    // rectangle covers the point.
    EXPECT_EQ(frame(Point(10, 601)), Lines{"Wide:leave"});
}

TEST_F(ScreenAreaTest, OnScreenTestLooksAtTheDeviceNotThePositionPassedIn) {
    auto map = add("Map", Rect(0, 0, 100, 100));
    pointer.moveTo(Point(5000, 5000));  // the device's pointer is off the screen
    journal.clear();
    // (50, 50) is inside the rectangle, but the device reports the pointer off the screen, so no
    // enter is sent.
    registry.update(Point(50, 50));
    EXPECT_EQ(journal, Lines{});
    pointer.moveTo(Point(300, 300));  // on the screen, outside the region
    // With the device back on the screen, the point passed in decides: (50, 50) enters even though
    // the device is at (300, 300).
    registry.update(Point(50, 50));
    EXPECT_EQ(journal, Lines{"Map:enter"});
}

TEST_F(ScreenAreaTest, OverlappingRegionsAreToldInTheOrderAdded) {
    auto a = add("Map", Rect(0, 0, 100, 100));
    auto b = add("Stack", Rect(50, 50, 150, 150));
    // Both enters come in the order the areas were added; at (120, 75) Map's leave comes before
    // Stack's hover.
    EXPECT_EQ(frame(Point(75, 75)), (Lines{"Map:enter", "Stack:enter"}));
    EXPECT_EQ(frame(Point(120, 75)), (Lines{"Map:leave", "Stack:hover at (120,75)"}));
    EXPECT_EQ(frame(Point(10, 10)), (Lines{"Map:enter", "Stack:leave"}));
}

TEST_F(ScreenAreaTest, ANameIsRegisteredOnce) {
    auto first = add("Map", Rect(0, 0, 10, 10));
    // The second add under the same name is ignored: the first rectangle and owner stay, so (505,
    // 505) is silent.
    auto second = add("Map", Rect(500, 500, 510, 510));
    ASSERT_EQ(registry.getAreas().size(), 1u);
    EXPECT_EQ(registry.getAreas()[0]->getName(), "Map");
    EXPECT_EQ(registry.getAreas()[0]->getOwner().lock(), first);
    EXPECT_EQ(frame(Point(505, 505)), Lines{});
    EXPECT_EQ(frame(Point(5, 5)), Lines{"Map:enter"});
    // Names compare exactly, so a different case makes a second area.
    auto other = add("map", Rect(0, 0, 10, 10));  // names compare exactly
    EXPECT_EQ(registry.getAreas().size(), 2u);
}

TEST_F(ScreenAreaTest, RegionWhoseOwnerIsGoneStaysSilent) {
    auto map = add("Map", Rect(0, 0, 100, 100));
    EXPECT_EQ(frame(Point(10, 10)), Lines{"Map:enter"});
    // With the owner gone, no notifications go out and the inside flag is no longer updated, so it
    // stays true even at (500, 500).
    map.reset();  // the state that owned the receiver is gone
    EXPECT_EQ(frame(Point(500, 500)), Lines{});
    ASSERT_EQ(registry.getAreas().size(), 1u);
    EXPECT_TRUE(registry.getAreas()[0]->isInside());  // keeps its last value
    EXPECT_EQ(frame(Point(10, 10)), Lines{});
}

TEST_F(ScreenAreaTest, ClearForgetsRegionsWithoutNotifying) {
    auto map = add("Map", Rect(0, 0, 100, 100));
    EXPECT_EQ(frame(Point(10, 10)), Lines{"Map:enter"});
    // clear drops the areas without sending a leave, although Map was inside.
    registry.clear();
    EXPECT_TRUE(registry.getAreas().empty());
    EXPECT_EQ(journal, Lines{"Map:enter"});
    EXPECT_EQ(frame(Point(500, 500)), Lines{});
    // Registered again, the region starts outside.
    auto again = add("Map", Rect(0, 0, 100, 100));
    EXPECT_EQ(frame(Point(10, 10)), Lines{"Map:enter"});
}

// A receiver that empties the registry from its notification (a state torn down on a hover).
TEST_F(ScreenAreaTest, ReceiverMayClearTheRegistryDuringAnUpdate) {
    struct Clearer : zul::AreaOwner {
        zul::AreaRegistry* registry = nullptr;
        int enters = 0;
        void onEnter() override {
            ++enters;
            registry->clear();
        }
        void onLeave() override {}
        void onHover() override {}
    };
    auto clearer = std::make_shared<Clearer>();
    clearer->registry = &registry;
    // Clearer is added before Stack; its clear() during the update empties the registry, yet
    // Stack's enter still arrives in the same frame.
    registry.addArea("Map", std::make_shared<zul::RectangularArea>(Rect(0, 0, 100, 100)), clearer);
    auto stack = add("Stack", Rect(0, 0, 100, 100));
    EXPECT_EQ(frame(Point(10, 10)), Lines{"Stack:enter"});
    EXPECT_EQ(clearer->enters, 1);
    EXPECT_TRUE(registry.getAreas().empty());
}

TEST(MouseTest, PointerQueriesGoThroughTheInstalledDevice) {
    // Without a device: the pointer at (0, 0) on a screen of size 0, which counts as on it.
    EXPECT_EQ(zul::get_mouse_position(), Point(0, 0));
    EXPECT_TRUE(zul::is_mouse_on_screen());
    {
        qvtest::FakePointer pointer(Point(640, 480));
        const struct {
            Point at;
            bool onScreen;
        } cases[] = {{{0, 0}, true},     {{640, 480}, true},  {{641, 0}, false},
                     {{0, 481}, false},  {{-1, 5}, false},    {{5, -1}, false}};
        for (const auto& c : cases) {
            pointer.moveTo(c.at);
            EXPECT_EQ(zul::get_mouse_position(), c.at);
            EXPECT_EQ(zul::is_mouse_on_screen(), c.onScreen) << c.at.toString();
        }
        // With a zero screen size, (1, 0) is past the edge and off the screen.
        pointer.setScreen(Point(0, 0));  // no graphics mode
        pointer.moveTo(Point(1, 0));
        EXPECT_FALSE(zul::is_mouse_on_screen());
    }
    // pointer_device() answers the same object on every call; once the FakePointer leaves scope,
    // queries return to the default (0, 0).
    EXPECT_EQ(&zul::pointer_device(), &zul::pointer_device());
    EXPECT_EQ(zul::get_mouse_position(), Point(0, 0));  // the default is back
}

}  // namespace
