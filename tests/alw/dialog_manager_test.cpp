// Which dialogs of a UI manager run in a frame and which are only redrawn, how their events
// end and are deleted, and how the answer comes back (handler, callback, done signal).
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "alw/button.h"
#include "dialog_scene.h"
#include "zul/condition.h"

namespace {

using qvtest::DialogScene;
using qvtest::TestDialog;

// Counts its updates and redraws; one exit button that accepts.
class CountingDialog : public TestDialog {
public:
    CountingDialog(const std::string& name, int x, int y, alw::Font* font, BITMAP* (*picture)(const char*))
        : TestDialog(name, x, y) {
        exit = new alw::ButtonProc<CountingDialog>(font, alw::ButtonBase::eExit, false, picture("button70x30_idle"),
                                                   picture("button70x30_focus"), picture("button70x30_press"),
                                                   zul::Point(10, 10), nullptr, nullptr, "Exit", "Exit", -1);
        addComponent(exit);
    }
    int doUpdate(int& closingObject, bool shutdownWhenDone) override {
        ++updates;
        return TestDialog::doUpdate(closingObject, shutdownWhenDone);
    }
    void doScreenUpdate() override {
        ++redraws;
        TestDialog::doScreenUpdate();
    }

    alw::ButtonProc<CountingDialog>* exit;
    int updates = 0;
    int redraws = 0;
};

class DialogManagerTest : public DialogScene {
protected:
    CountingDialog* makeDialog(const std::string& name, int x, int y) {
        return new CountingDialog(name, x, y, font, &DialogScene::picture);
    }
    void clickOn(const alw::DialogComponent* widget) { clickAt(widget->x + widget->w / 2, widget->y + widget->h / 2); }
};

TEST_F(DialogManagerTest, NonBlockingDialogsAllUpdateOnTheTopLayerAndOnlyRedrawBelowIt) {
    CountingDialog* a = makeDialog("A", 10, 10);
    CountingDialog* b = makeDialog("B", 200, 10);
    post(a, false);
    post(b, false);
    frame();
    a->updates = b->updates = 0;
    frames(3);
    EXPECT_EQ(a->updates, 3) << "both update in every frame of the top layer";
    EXPECT_EQ(b->updates, 3);
    EXPECT_FALSE(scene->getInputHandler() == nullptr);
    EXPECT_TRUE(input->isMouseEnabled()) << "no blocking dialog: game input on";

    scene->pushUIManager(std::make_shared<alw::UIManager>());
    a->updates = b->updates = a->redraws = b->redraws = 0;
    frames(3);
    EXPECT_EQ(a->updates + b->updates, 0) << "below the top layer: only redrawn";
    EXPECT_EQ(a->redraws, 3);
    EXPECT_EQ(b->redraws, 3);
    scene->popUIManager();
    frames(1);
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 1);
}

TEST_F(DialogManagerTest, SecondBlockingDialogMakesTheFirstWaitUntilItIsGone) {
    CountingDialog* first = makeDialog("First", 10, 10);
    alw::UIEvent* firstEvent = post(first, true);
    frames(2);
    DIALOG_PLAYER* player = first->getPlayer();
    CountingDialog* second = makeDialog("Second", 300, 200);
    alw::UIEvent* secondEvent = post(second, true);
    EXPECT_TRUE(firstEvent->isNew()) << "posting makes the older one wait";
    EXPECT_TRUE(firstEvent->isSuspended());
    EXPECT_TRUE(secondEvent->isRunning());
    first->updates = 0;
    frames(3);
    EXPECT_EQ(first->updates, 0);
    EXPECT_GE(first->redraws, 3);
    EXPECT_GT(second->updates, 0);
    EXPECT_TRUE(ui()->isMouseOverDialog() == false);
    hover(second->exit->x + 5, second->exit->y + 5);
    EXPECT_TRUE(ui()->isMouseOverDialog()) << "the pointer is over a widget of the running blocking dialog";

    pressAndRelease();
    EXPECT_TRUE(framesUntil([&] { return ui()->getLastHandler().result; })) << "ended on its accepting object";
    frames(2);
    ASSERT_TRUE(ui()->hasEvents());
    EXPECT_TRUE(firstEvent->isRunning()) << "the first runs again";
    EXPECT_FALSE(firstEvent->isSuspended());
    EXPECT_EQ(first->getPlayer(), player) << "from where it was";
    EXPECT_GT(first->updates, 0);
}

// A quick click's release on an exit button closes the player while Allegro's double-click
// timer still runs: the player keeps D_CLOSE and ends at its next update. A dialog made to wait
// in between (a newer one was posted) still ends in the next frame. The player is closed here as
// that release leaves it: a real press held past the double-click time (a loaded machine's
// pace) ends the dialog within the release's own frame, and nothing would be left to wait.
TEST_F(DialogManagerTest, DialogWhosePlayerHasJustClosedEndsWhileWaiting) {
    CountingDialog* first = makeDialog("First", 10, 10);
    std::shared_ptr<zul::ConditionVar> firstDone = post(first, true)->getDoneSignal();
    frames(2);
    DIALOG_PLAYER* player = first->getPlayer();
    ASSERT_NE(player, nullptr);
    first->setResultIndex(first->exit->getIndex());
    player->obj = first->exit->getIndex();
    player->res = D_CLOSE;
    post(makeDialog("Second", 300, 200), true);
    frame();
    EXPECT_TRUE(firstDone->isSet()) << "ended and deleted";
    EXPECT_TRUE(ui()->getLastHandler().result);
    EXPECT_TRUE(ui()->hasEvents()) << "the second stays";
}

int g_accepted_calls = 0;
int g_refused_calls = 0;

TEST_F(DialogManagerTest, CallbackHearsTheAnswerAndTheDoneSignalWakesAnotherThread) {
    g_accepted_calls = g_refused_calls = 0;
    CountingDialog* dialog = makeDialog("Callback", 10, 10);
    dialog->setSpriteManager(sprites);
    auto callback = std::make_shared<zul::logic::ConditionEx<>>(true, [] { ++g_accepted_calls; },
                                                                [] { ++g_refused_calls; });
    auto* event = new alw::UIEventEx(dialog, true, callback);
    std::shared_ptr<zul::ConditionVar> done = event->getDoneSignal();
    bool woke = false;
    std::thread waiter([&] { woke = done->waitFor(10000); });
    ui()->postEvent(event);
    frames(2);
    clickOn(dialog->exit);
    waiter.join();
    EXPECT_TRUE(woke);
    EXPECT_EQ(g_accepted_calls, 1);
    EXPECT_EQ(g_refused_calls, 0);
    EXPECT_FALSE(ui()->hasEvents());
}

TEST_F(DialogManagerTest, ClosedNonBlockingDialogEndsAtItsNextRun) {
    CountingDialog* dialog = makeDialog("Closing", 10, 10);
    post(dialog, false);
    frames(2);
    dialog->close(0);
    frame();
    EXPECT_FALSE(ui()->hasEvents());
    EXPECT_FALSE(ui()->getLastHandler().result) << "the answer given to close";
}

}  // namespace
