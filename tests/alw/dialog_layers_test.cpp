// Dialog layers: a blocking dialog over a non-blocking one, modal runs on pushed managers
// (also from inside a widget's callback), a pop-up menu over a dialog, and commands that
// another thread hands a dialog.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "alw/button.h"
#include "alw/menu.h"
#include "dialog_scene.h"

namespace {

using qvtest::DialogScene;
using qvtest::TestDialog;

// A dialog of one plain button and one exit button; counts the plain one's clicks. A hook may
// run in the plain button's click.
class LayerDialog : public TestDialog {
public:
    LayerDialog(const std::string& name, int x, int y, alw::Font* font, BITMAP* (*picture)(const char*))
        : TestDialog(name, x, y) {
        plain = add(font, picture, alw::ButtonBase::ePlain, "Plain", zul::Point(10, 10), &LayerDialog::onPlain);
        exit = add(font, picture, alw::ButtonBase::eExit, "Exit", zul::Point(90, 10), nullptr);
    }

    void onPlain() {
        ++plainClicks;
        if (onPlainHook)
            onPlainHook();
    }

    alw::ButtonProc<LayerDialog>* plain;
    alw::ButtonProc<LayerDialog>* exit;
    int plainClicks = 0;
    std::function<void()> onPlainHook;

private:
    alw::ButtonProc<LayerDialog>* add(alw::Font* font, BITMAP* (*picture)(const char*), int mode, const char* caption,
                                      const zul::Point& at, void (LayerDialog::*click)()) {
        auto* button = new alw::ButtonProc<LayerDialog>(font, mode, false, picture("button70x30_idle"),
                                                        picture("button70x30_focus"),
                                                        picture("button70x30_press"), at, this, click, caption,
                                                        caption, -1);
        addComponent(button);
        return button;
    }
};

int g_presses = 0;
void count_press(void*) { ++g_presses; }

class DialogLayersTest : public DialogScene {
protected:
    LayerDialog* makeDialog(const std::string& name, int x, int y) {
        return new LayerDialog(name, x, y, font, &DialogScene::picture);
    }
    void clickOn(const alw::DialogComponent* widget) { clickAt(widget->x + widget->w / 2, widget->y + widget->h / 2); }
    // Pixels of the screen inside the widget's record that differ from the background.
    int drawnOver(const alw::DialogComponent* widget) const {
        return qvtest::count_other_than(screen, widget->x, widget->y, widget->x + widget->w - 1,
                                        widget->y + widget->h - 1, background);
    }

    // Runs the dialog modally as the play screen does: fresh managers pushed, frames until
    // its event is done (the hook may act between frames), the answer read from the top UI
    // manager's kept handler, both managers popped.
    bool runModal(alw::AllegroDialogBase* dialog, const std::function<void(int)>& betweenFrames) {
        dialog->setSpriteManager(sprites);
        auto* event = new alw::UIEvent(dialog, true);
        event->setModal();
        scene->pushUIManager(std::make_shared<alw::UIManager>());
        scene->pushMenuManager(std::make_shared<alw::MenuManager>());
        scene->getUIManager()->postEvent(event);
        for (int frame = 0; frame < 500 && !event->isDone(); ++frame) {
            scene->doUpdate();
            qvtest::sleep_ms(5);
            if (betweenFrames)
                betweenFrames(frame);
        }
        const bool answer = scene->getUIManager()->getLastHandler().result;
        EXPECT_TRUE(scene->getUIManager()->hasEvents()) << "a done modal event stays queued for its runner";
        scene->popUIManager();
        scene->popMenuManager();
        return answer;
    }
};

TEST_F(DialogLayersTest, BlockingDialogOverANonBlockingOneAloneReactsAndTurnsGameInputOff) {
    g_presses = 0;
    input->addListener(alw::eLeftPressed, count_press, nullptr);
    LayerDialog* lower = makeDialog("Lower", 40, 40);
    post(lower, false);
    frames(2);
    clickOn(lower->plain);
    ASSERT_EQ(lower->plainClicks, 1) << "alone, the non-blocking dialog reacts";
    ASSERT_EQ(g_presses, 1) << "and game input is on";

    // Away from the lower dialog's widgets first: a player keeps the widget it last had under
    // the pointer while a button is held, also across the frames it waited.
    hover(700, 500);
    LayerDialog* upper = makeDialog("Upper", 400, 300);
    post(upper, true);
    frames(2);
    qvtest::screenshot("blocking_over_non_blocking");
    EXPECT_GT(drawnOver(lower->plain), lower->plain->w * lower->plain->h / 2) << "the lower one stays drawn";
    EXPECT_GT(drawnOver(upper->plain), upper->plain->w * upper->plain->h / 2);

    clickOn(lower->plain);
    EXPECT_EQ(lower->plainClicks, 1) << "the lower dialog does not react";
    clickOn(upper->plain);
    EXPECT_EQ(upper->plainClicks, 1);
    EXPECT_EQ(g_presses, 1) << "no press raised while the blocking dialog is queued";

    // Pressed while the blocking dialog is up and held down while it leaves: the press was the
    // dialog's, and the game hears it neither after it left nor when the button comes up.
    hover(700, 500);
    ASSERT_TRUE(qvtest::xdo("mousedown 1"));
    ASSERT_TRUE(qvtest::wait_until([] { return mouse_b == 1; }));
    frames(2);
    EXPECT_EQ(g_presses, 1);
    upper->close(1);
    frame();
    EXPECT_EQ(ui()->getLastHandler().result, true);
    frames(2);
    EXPECT_EQ(g_presses, 1) << "not raised after it left";
    ASSERT_TRUE(qvtest::xdo("mouseup 1"));
    ASSERT_TRUE(qvtest::wait_until([] { return mouse_b == 0; }));
    frames(2);
    EXPECT_EQ(g_presses, 1);
    clickOn(lower->plain);
    EXPECT_EQ(lower->plainClicks, 2) << "the lower dialog runs again";
    EXPECT_EQ(g_presses, 2) << "and the next press is the game's";
    input->removeListener(alw::eLeftPressed, count_press);
}

TEST_F(DialogLayersTest, ModalRunLeavesTheLowerDialogRunningWhereItWas) {
    LayerDialog* lower = makeDialog("Lower", 40, 40);
    alw::UIEvent* lowerEvent = post(lower, true);
    frames(2);
    clickOn(lower->plain);
    ASSERT_EQ(lower->plainClicks, 1);
    DIALOG_PLAYER* player = lower->getPlayer();
    const alw::DialogComponent* focused = lower->getFocusedComponent();
    ASSERT_EQ(focused, lower->plain);

    LayerDialog* modal = makeDialog("Modal", 400, 300);
    const std::size_t layers = scene->getUIManagerCount();
    bool lowerDrawn = true;
    bool lowerSuspended = true;
    const bool answer = runModal(modal, [&](int frame) {
        lowerDrawn = lowerDrawn && drawnOver(lower->plain) > 0;
        lowerSuspended = lowerSuspended && lowerEvent->isSuspended() && lower->plain->isSuspended();
        if (frame == 5)
            clickOn(lower->plain);  // under the modal layer: nothing
        if (frame == 10)
            modal->close(1);
    });
    EXPECT_TRUE(answer);
    EXPECT_TRUE(lowerDrawn) << "the lower dialog was drawn in every modal frame";
    EXPECT_TRUE(lowerSuspended);
    EXPECT_EQ(scene->getUIManagerCount(), layers);
    EXPECT_EQ(scene->getMenuManagerCount(), 1u);
    EXPECT_EQ(lower->plainClicks, 1);

    frames(2);
    EXPECT_FALSE(lowerEvent->isSuspended());
    EXPECT_FALSE(lower->plain->isSuspended());
    EXPECT_EQ(lower->getPlayer(), player) << "the same player goes on";
    EXPECT_EQ(lower->getFocusedComponent(), focused);
    clickOn(lower->plain);
    EXPECT_EQ(lower->plainClicks, 2) << "and reacts again";
}

// A modal run from a widget's callback runs frames, and passes of the lower manager, while
// the lower manager's own pass is on the stack: that dialog is busy, and stays drawn.
TEST_F(DialogLayersTest, ModalRunFromAButtonCallbackKeepsTheCallingDialogDrawnAndRunning) {
    LayerDialog* lower = makeDialog("Lower", 40, 40);
    post(lower, false);
    frames(2);
    bool answer = false;
    int modalRuns = 0;
    bool lowerDrawn = true;
    lower->onPlainHook = [&] {
        ++modalRuns;
        LayerDialog* modal = makeDialog("Modal", 400, 300);
        answer = runModal(modal, [&](int frame) {
            lowerDrawn = lowerDrawn && drawnOver(lower->exit) > 0;
            if (frame == 8)
                modal->close(1);
        });
    };
    clickOn(lower->plain);
    EXPECT_EQ(modalRuns, 1);
    EXPECT_TRUE(answer);
    EXPECT_TRUE(lowerDrawn);
    EXPECT_TRUE(ui()->hasEvents()) << "the calling dialog is still queued";
    lower->onPlainHook = nullptr;
    frames(2);
    clickOn(lower->plain);
    EXPECT_EQ(lower->plainClicks, 2);
}

int g_menu_choices = 0;
int choose_item() { return ++g_menu_choices, D_O_K; }
MENU g_one_item[] = {
    {const_cast<char*>("Objectives"), choose_item, nullptr, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr},
};

// A pop-up opened over a dialog's button (as a bar's menu, moved up to fit the screen, covers
// the bar): a click on the item is the item's alone; once the menu has gone the button takes
// the next click.
TEST_F(DialogLayersTest, AClickOnAMenuItemOverAButtonIsTheItemsAlone) {
    g_menu_choices = 0;
    LayerDialog* dialog = makeDialog("Bar", 40, 40);
    post(dialog, false);
    frames(2);
    const alw::DialogComponent* button = dialog->plain;
    auto* menu = new alw::MenuEvent(new alw::AllegroMenu(g_one_item, false), button->x + 5, button->y + 2);
    scene->getMenuManager()->postEvent(menu);
    frames(2);
    const MENU_PLAYER* player = scene->getMenuManager()->getOpenPlayer();
    ASSERT_NE(player, nullptr);
    const zul::Point item(player->x + player->w / 2, player->y + player->h / 2);
    ASSERT_TRUE(item.x < button->x + button->w && item.y < button->y + button->h) << "the item lies over the button";

    clickAt(item.x, item.y);
    EXPECT_EQ(g_menu_choices, 1);
    EXPECT_EQ(scene->getMenuManager()->getOpenPlayer(), nullptr) << "the menu has gone";
    EXPECT_EQ(dialog->plainClicks, 0) << "the button under the item was not pressed";

    clickAt(item.x, item.y);
    EXPECT_EQ(dialog->plainClicks, 1);
    EXPECT_EQ(g_menu_choices, 1);
}

// Records the order and the thread of the commands it runs.
struct CommandLog {
    std::vector<int> order;
    std::vector<std::thread::id> threads;
};

class RecordingCommand : public alw::DelayedCommand {
public:
    RecordingCommand(int number, CommandLog* log) : number_(number), log_(log) {}
    void execute(alw::AllegroDialogInterfaceCommon* /*dialog*/) override {
        log_->order.push_back(number_);
        log_->threads.push_back(std::this_thread::get_id());
    }

private:
    int number_;
    CommandLog* log_;
};

TEST_F(DialogLayersTest, CommandsFromAnotherThreadRunOnceInOrderOnTheRenderThread) {
    constexpr int kCommands = 1000;
    LayerDialog* dialog = makeDialog("Worker", 40, 40);
    post(dialog, false);
    frames(1);
    CommandLog log;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < kCommands; ++i) {
            std::lock_guard<std::recursive_mutex> lock(dialog->getMutex());
            dialog->queueCommand(std::make_shared<RecordingCommand>(i, &log));
            if (i % 50 == 0)
                std::this_thread::yield();
        }
        done = true;
    });
    for (int frame = 0; frame < 2000 && !(done && log.order.size() == kCommands); ++frame) {
        scene->doUpdate();
        qvtest::sleep_ms(1);
    }
    worker.join();
    frame();
    ASSERT_EQ(log.order.size(), static_cast<std::size_t>(kCommands));
    for (int i = 0; i < kCommands; ++i)
        ASSERT_EQ(log.order[i], i);
    for (const std::thread::id& id : log.threads)
        ASSERT_EQ(id, std::this_thread::get_id());
}

}  // namespace
