// The game's mouse handling on real input: buttons and wheel of the X pointer driven by
// xdotool, seen by polling once per frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alw/input_handler.h"
#include "pointer_input.h"

namespace {

// Every notification as "<kind name>" in one journal; the user word is the journal.
typedef std::vector<std::string> Journal;

template <int Kind>
void record(void* journal) {
    static const char* const names[] = {"left pressed", "right pressed", "left held", "right held", "extra 1",
                                        "extra 2", "left released", "right released", "wheel up", "wheel down"};
    static_cast<Journal*>(journal)->push_back(names[Kind]);
}

void other(void* journal) { static_cast<Journal*>(journal)->push_back("other"); }

class InputHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QV_REQUIRE_INPUT_SCREEN(800, 600);
        ASSERT_TRUE(qvtest::move_pointer(400, 300));
        handler = std::make_unique<alw::AllegroInputHandler>();
        listen<0>();
        listen<1>();
        listen<2>();
        listen<3>();
        listen<6>();
        listen<7>();
        listen<8>();
        listen<9>();
    }
    template <int Kind>
    void listen() {
        handler->addListener(Kind, &record<Kind>, &journal);
    }

    // One frame of input; the journal's new lines.
    Journal frame() {
        journal.clear();
        handler->update();
        return journal;
    }
    static bool buttons(int state) {
        return qvtest::wait_until([&] { return mouse_b == state; });
    }

    std::unique_ptr<alw::AllegroInputHandler> handler;
    Journal journal;
};

TEST_F(InputHandlerTest, HeldOverThreeFramesPressedOnceHeldTwiceReleasedOnce) {
    EXPECT_EQ(frame(), Journal{});
    ASSERT_TRUE(qvtest::xdo("mousedown 1"));
    ASSERT_TRUE(buttons(1));
    EXPECT_EQ(frame(), Journal{"left pressed"});
    EXPECT_EQ(frame(), Journal{"left held"});
    EXPECT_EQ(frame(), Journal{"left held"});
    ASSERT_TRUE(qvtest::xdo("mouseup 1"));
    ASSERT_TRUE(buttons(0));
    EXPECT_EQ(frame(), Journal{"left released"});
    EXPECT_EQ(frame(), Journal{});

    // The right button the same way.
    ASSERT_TRUE(qvtest::xdo("mousedown 3"));
    ASSERT_TRUE(buttons(2));
    EXPECT_EQ(frame(), Journal{"right pressed"});
    EXPECT_EQ(frame(), Journal{"right held"});
    ASSERT_TRUE(qvtest::xdo("mouseup 3"));
    ASSERT_TRUE(buttons(0));
    EXPECT_EQ(frame(), Journal{"right released"});
}

TEST_F(InputHandlerTest, PressAndReleaseBetweenTwoFramesRaiseNothing) {
    ASSERT_TRUE(qvtest::xdo("mousedown 1"));
    ASSERT_TRUE(buttons(1));
    ASSERT_TRUE(qvtest::xdo("mouseup 1"));
    ASSERT_TRUE(buttons(0));
    EXPECT_EQ(frame(), Journal{});
}

TEST_F(InputHandlerTest, TwoWheelStepsBetweenFramesRaiseOneNotification) {
    const int z = mouse_z;
    ASSERT_TRUE(qvtest::xdo("click 4"));
    ASSERT_TRUE(qvtest::xdo("click 4"));
    ASSERT_TRUE(qvtest::wait_until([&] { return mouse_z == z + 2; }));
    EXPECT_EQ(frame(), Journal{"wheel up"});
    EXPECT_EQ(frame(), Journal{});
    ASSERT_TRUE(qvtest::xdo("click 5"));
    ASSERT_TRUE(qvtest::wait_until([&] { return mouse_z == z + 1; }));
    EXPECT_EQ(frame(), Journal{"wheel down"});
}

TEST_F(InputHandlerTest, WhatHappensWhileMouseInputIsOffIsRaisedWhenItIsBackOn) {
    ASSERT_TRUE(qvtest::xdo("mousedown 1"));
    ASSERT_TRUE(buttons(1));
    EXPECT_EQ(frame(), Journal{"left pressed"});

    handler->setMouseEnabled(false);
    const int z = mouse_z;
    ASSERT_TRUE(qvtest::xdo("mouseup 1"));
    ASSERT_TRUE(qvtest::xdo("click 4"));
    ASSERT_TRUE(buttons(0));
    ASSERT_TRUE(qvtest::wait_until([&] { return mouse_z == z + 1; }));
    EXPECT_EQ(frame(), Journal{});
    EXPECT_EQ(frame(), Journal{});

    handler->setMouseEnabled(true);
    EXPECT_EQ(frame(), (Journal{"left released", "wheel up"}));
    EXPECT_EQ(frame(), Journal{});
}

// Spent (taken by a dialog): a button down raises nothing, held or released, until it has come
// up; the wheel's turns so far none. A press the listeners saw is held no more: its release
// comes once the button is up.
TEST_F(InputHandlerTest, ASpentButtonRaisesNothingUntilItHasComeUpAndSpentWheelTurnsNone) {
    ASSERT_TRUE(qvtest::xdo("mousedown 1"));
    ASSERT_TRUE(buttons(1));
    handler->spendMouse();
    EXPECT_EQ(frame(), Journal{});
    EXPECT_EQ(frame(), Journal{});
    const int z = mouse_z;
    ASSERT_TRUE(qvtest::xdo("click 4"));
    ASSERT_TRUE(qvtest::wait_until([&] { return mouse_z == z + 1; }));
    handler->spendMouse();
    ASSERT_TRUE(qvtest::xdo("mouseup 1"));
    ASSERT_TRUE(buttons(0));
    EXPECT_EQ(frame(), Journal{});

    ASSERT_TRUE(qvtest::xdo("mousedown 1"));
    ASSERT_TRUE(buttons(1));
    EXPECT_EQ(frame(), Journal{"left pressed"}) << "the next press is raised";
    handler->spendMouse();
    EXPECT_EQ(frame(), Journal{});
    ASSERT_TRUE(qvtest::xdo("mouseup 1"));
    ASSERT_TRUE(buttons(0));
    EXPECT_EQ(frame(), Journal{"left released"});
    EXPECT_EQ(frame(), Journal{});
}

// A board opened on a press the listeners heard (a click on one's castle), released there and
// closed by another press (or by a key with the button down): when the frames are the game's
// again, that button down is neither held nor a press of theirs; they hear the first press's
// release once it is up. The right button the same way.
TEST_F(InputHandlerTest, APressThatOpenedADialogIsNotHeldAcrossTheDialogsClosingPress) {
    const struct {
        const char* name;
        int xButton;  // xdotool's number
        int bit;      // of mouse_b
        const char* pressed;
        const char* released;
    } cases[] = {{"left", 1, 1, "left pressed", "left released"}, {"right", 3, 2, "right pressed", "right released"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string down = "mousedown " + std::to_string(c.xButton);
        const std::string up = "mouseup " + std::to_string(c.xButton);
        ASSERT_TRUE(qvtest::xdo(down));
        ASSERT_TRUE(buttons(c.bit));
        EXPECT_EQ(frame(), Journal{c.pressed});

        // The dialog's frames: the game's mouse off, the dialog's input spent after each.
        handler->setMouseEnabled(false);
        handler->spendMouse();
        EXPECT_EQ(frame(), Journal{});
        ASSERT_TRUE(qvtest::xdo(up));
        ASSERT_TRUE(buttons(0));
        handler->spendMouse();
        ASSERT_TRUE(qvtest::xdo(down));
        ASSERT_TRUE(buttons(c.bit));
        handler->spendMouse();  // the press that closed the dialog

        handler->setMouseEnabled(true);
        EXPECT_EQ(frame(), Journal{}) << "the closing press is not held";
        EXPECT_EQ(frame(), Journal{});
        ASSERT_TRUE(qvtest::xdo(up));
        ASSERT_TRUE(buttons(0));
        EXPECT_EQ(frame(), Journal{c.released});
        EXPECT_EQ(frame(), Journal{});
    }
}

TEST_F(InputHandlerTest, ListenerRegistrationKeepsTheFirstOfOneKindAndCallback) {
    Journal second;
    handler->addListener(alw::eLeftPressed, &record<0>, &second);  // same kind and callback
    handler->addListener(alw::eLeftPressed, &other, &journal);     // another callback
    handler->addListener(10, &other, &journal);                    // no such kind
    handler->addListener(-1, &other, &journal);
    handler->onLeftPressed();
    EXPECT_EQ(journal, (Journal{"left pressed", "other"}));
    EXPECT_TRUE(second.empty()) << "the first user word stays";

    journal.clear();
    handler->removeListener(alw::eLeftPressed, &record<0>);
    handler->removeListener(alw::eRightPressed, &other);  // not registered there: nothing
    handler->onLeftPressed();
    handler->onExtra1();
    handler->onExtra2();
    EXPECT_EQ(journal, Journal{"other"});
}

// A listener that removes itself while it is being notified.
void remove_self(void* handler) {
    static_cast<alw::AllegroInputHandler*>(handler)->removeListener(alw::eWheelUp, &remove_self);
}

TEST_F(InputHandlerTest, ListenerMayRemoveItselfWhileNotified) {
    handler->addListener(alw::eWheelUp, &remove_self, handler.get());
    handler->onWheel(true);
    handler->onWheel(true);
    EXPECT_EQ(journal, (Journal{"wheel up", "wheel up"}));
}

}  // namespace
