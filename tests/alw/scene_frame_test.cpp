// One frame of the scene manager: every step in its order, recorded by a scene whose parts
// write one journal; the stacks of menu and UI managers; the tickers.
#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>
#include <string>
#include <vector>

#include "alw/dialog.h"
#include "alw/display_event.h"
#include "alw/double_buffer.h"
#include "alw/input_handler.h"
#include "alw/menu.h"
#include "alw/mouse_sprite.h"
#include "alw/scene_manager.h"
#include "alw/ui_manager.h"
#include "pixels.h"
#include "pointer_input.h"
#include "zul/log_capture.h"

namespace {

using qvtest::rgb;

// Set only between SetUp and TearDown; `note` drops lines while it is null, so recording objects
// called outside a test write nothing.
std::vector<std::string>* g_journal = nullptr;
void note(const std::string& line) {
    if (g_journal)
        g_journal->push_back(line);
}

class RecordingTicker : public zul::Ticker {
public:
    void tick() override { note("tick"); }
};

class RecordingTask : public alw::TaskEvent {
public:
    void doAction() override { note("task"); }
};

// Each recording hook notes first and then calls the base, so the journal's order is the order of
// the calls.
class RecordingInput : public alw::AllegroInputHandler {
public:
    void update() override {
        note("input");
        alw::AllegroInputHandler::update();
    }
    void setMouseEnabled(bool on) override {
        note(std::string("mouse ") + (on ? "on" : "off"));
        alw::AllegroInputHandler::setMouseEnabled(on);
    }
    void setKeyboardEnabled(bool on) override {
        note(std::string("keyboard ") + (on ? "on" : "off"));
        alw::AllegroInputHandler::setKeyboardEnabled(on);
    }
};

class RecordingDisplay : public alw::DisplayEvent {
public:
    // The priority is the display layer and is part of the note, so the journal shows which layer
    // was drawn.
    explicit RecordingDisplay(int layer) : alw::DisplayEvent(0, 0, -1, 0) { setPriority(layer); }
    void doAction() override { note("display " + std::to_string(getPriority())); }
};

// The all-null entry ends an Allegro menu array, so this menu has no items.
MENU g_no_items[] = {{nullptr, nullptr, nullptr, 0, nullptr}};

class RecordingMenu : public alw::MenuEvent {
public:
    explicit RecordingMenu(const std::string& name)
        : alw::MenuEvent(new alw::AllegroMenu(g_no_items, false), 0, 0), name_(name) {}
    void doAction() override { note("menu " + name_); }

private:
    std::string name_;
};

class RecordingUIManager : public alw::UIManager {
public:
    explicit RecordingUIManager(const std::string& name) : name_(name) {}
    alw::UIEventHandler processEvents(alw::UIEventHandler handler) override {
        note("dialogs " + name_ + (handler.active ? " active" : " inactive"));
        return alw::UIManager::processEvents(handler);
    }

private:
    std::string name_;
};

class RecordingDialog : public alw::AllegroDialogBase {
public:
    explicit RecordingDialog(const std::string& name) : alw::AllegroDialogBase(name, 0, 0, alw::DoubleBuffer::getBuffer()) {}
    int doUpdate(int& closingObject, bool shutdownWhenDone) override {
        note("update " + getName());
        return alw::AllegroDialogBase::doUpdate(closingObject, shutdownWhenDone);
    }
};

// Entering and hovering write the same note, so the area step shows up whichever of the two fires.
class RecordingArea : public zul::AreaOwner {
public:
    void onEnter() override { note("area"); }
    void onLeave() override {}
    void onHover() override { note("area"); }
};

// Also leaves a mark in the back buffer, which only the flip after it can take to the screen.
class RecordingMouseSprite : public alw::MouseSpriteChangeEvent {
public:
    explicit RecordingMouseSprite(int color) : color_(color) {}
    void doAction() override {
        note("mouse sprite");
        putpixel(alw::DoubleBuffer::getBuffer(), 3, 3, color_);
    }

private:
    int color_;
};

class SceneFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        QV_REQUIRE_INPUT_SCREEN(800, 600);
        // Puts the pointer in the middle, inside the "everything" area and away from the window's
        // edges.
        ASSERT_TRUE(qvtest::move_pointer(400, 300));
        // Zero stops Allegro's GUI focus from following the pointer.
        gui_mouse_focus = 0;
        g_journal = &journal;
        scene = std::make_unique<alw::SceneManager>();
    }
    void TearDown() override {
        // The scene is destroyed while the journal is still set; `journal`, declared before
        // `scene`, outlives it.
        scene.reset();
        g_journal = nullptr;
    }

    std::vector<std::string> journal;
    std::unique_ptr<alw::SceneManager> scene;
};

TEST_F(SceneFrameTest, OneFrameRunsEveryStepInOrder) {
    RecordingTicker ticker;
    scene->addTicker(&ticker);
    scene->addTicker(&ticker);
    scene->addTicker(nullptr);
    // Adding the same ticker twice and adding null both leave a single ticker.
    EXPECT_EQ(scene->getTickerCount(), 1u) << "a ticker added twice is kept once";

    scene->setInputHandler(std::make_shared<RecordingInput>());
    auto sprites = std::make_shared<alw::SpriteManager>();
    // Layers 499999 and 500000 sit on either side of the split the expected order shows: 499999 is
    // drawn before the menus, 500000 after the dialogs.
    sprites->postEvent(new RecordingDisplay(500000));
    sprites->postEvent(new RecordingDisplay(499999));
    scene->setSpriteManager(sprites);
    auto mouseSprites = std::make_shared<alw::MouseSpriteManager>();
    const int mark = makecol(250, 10, 200);
    mouseSprites->postEvent(new RecordingMouseSprite(mark));
    scene->setMouseSpriteManager(mouseSprites);
    scene->getTaskManager().postEvent(new RecordingTask());

    auto lowerMenus = std::make_shared<alw::MenuManager>();
    auto upperMenus = std::make_shared<alw::MenuManager>();
    lowerMenus->postEvent(new RecordingMenu("lower"));
    upperMenus->postEvent(new RecordingMenu("upper"));
    scene->pushMenuManager(lowerMenus);
    // Only the top menu manager runs, so only "menu upper" should appear.
    scene->pushMenuManager(upperMenus);

    // A blocking dialog below the top layer does not turn the game's input off.
    auto lowerDialogs = std::make_shared<RecordingUIManager>("lower");
    auto upperDialogs = std::make_shared<RecordingUIManager>("upper");
    // The second argument marks the dialog as blocking; "A" sits in the lower layer, so input
    // stays on in this frame.
    lowerDialogs->postEvent(new alw::UIEvent(new RecordingDialog("A"), true));
    scene->pushUIManager(lowerDialogs);
    upperDialogs->postEvent(new alw::UIEvent(new RecordingDialog("B"), false));
    scene->pushUIManager(upperDialogs);

    auto area = std::make_shared<RecordingArea>();
    scene->getAreaRegistry().addArea("everything", std::make_shared<zul::RectangularArea>(zul::Rect(0, 0, 799, 599)), area);

    scene->doUpdate();
    // The expected frame runs input switches, tickers, tasks, input, low sprites, the top menus,
    // the UI layers from bottom to top, high sprites, areas and then the mouse sprite.
    const std::vector<std::string> expected = {
        "mouse on", "keyboard on", "tick", "task", "input", "display 499999", "menu upper",
        "dialogs lower inactive",  // its dialog waits: redrawn only
        "dialogs upper active", "update B", "display 500000", "area", "mouse sprite",
    };
    EXPECT_EQ(journal, expected);
    // The mark was drawn only in the back buffer, so finding it on screen proves the flip followed
    // the mouse sprite step.
    EXPECT_EQ(rgb(getpixel(screen, 3, 3)), rgb(mark)) << "the flip came after the mouse sprite step";

    // A blocking dialog on the top layer turns it off from the next frame on.
    upperDialogs->postEvent(new alw::UIEvent(new RecordingDialog("C"), true));
    journal.clear();
    // The blocking dialog "C" on the top layer makes the next frame begin by turning the mouse and
    // keyboard off.
    scene->doUpdate();
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "mouse off");
    EXPECT_EQ(journal[1], "keyboard off");

    // Captures info-level logging: the first removal reports success and the second reports a
    // failure, both with zero tickers left.
    qvtest::LogCapture log(zul::eLogInfo);
    scene->removeTicker(&ticker);
    scene->removeTicker(&ticker);
    EXPECT_TRUE(log.contains("Ticker removed, tickers left : 0"));
    EXPECT_TRUE(log.contains("Ticker remove failed, tickers left : 0"));

    EXPECT_FALSE(lowerDialogs->getLastHandler().active);
    EXPECT_TRUE(upperDialogs->getLastHandler().active);
    scene->popUIManager();
    EXPECT_EQ(scene->getUIManager(), lowerDialogs);
    scene->popUIManager();
    EXPECT_EQ(scene->getUIManager(), nullptr) << "popping the last leaves the stack empty";
    // Popping an empty stack does nothing, and the count stays at zero.
    scene->popUIManager();
    EXPECT_EQ(scene->getUIManagerCount(), 0u);
    scene->popMenuManager();
    EXPECT_EQ(scene->getMenuManager(), lowerMenus);
}

// Pushing a layer suspends every layer below it; popping resumes only the new top.
TEST_F(SceneFrameTest, PushSuspendsTheLayersBelowAndPopResumesTheNewTop) {
    // The events are kept so their suspension can still be checked after the managers have taken
    // them.
    std::vector<alw::UIEvent*> events;
    auto layer = [&events] {
        auto manager = std::make_shared<alw::UIManager>();
        events.push_back(new alw::UIEvent(new RecordingDialog("D"), false));
        manager->postEvent(events.back());
        return manager;
    };
    auto first = layer();
    auto second = layer();
    auto third = layer();
    auto suspended = [&events](int i) { return events[i]->isSuspended(); };
    scene->pushUIManager(first);
    scene->pushUIManager(second);
    scene->pushUIManager(third);
    EXPECT_TRUE(suspended(0));
    EXPECT_TRUE(suspended(1));
    EXPECT_FALSE(suspended(2));
    // After the pop, only `second`, now on top, is resumed; `first` stays suspended.
    scene->popUIManager();
    EXPECT_TRUE(suspended(0)) << "only the new top is resumed";
    EXPECT_FALSE(suspended(1));
}

}  // namespace
