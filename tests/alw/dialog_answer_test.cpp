// How a dialog's answer reaches its caller: exit buttons ending a blocking dialog through its
// player, close taken at the next run, and the keys that Allegro's own dialog handling would
// use (Esc, Tab, Enter), which the key devourer keeps from closing or moving anything.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "alw/button.h"
#include "alw/input_handler.h"
#include "alw/widgets.h"
#include "dialog_scene.h"
#include "zul/condition.h"
#include "zul/log_capture.h"

namespace {

using qvtest::DialogScene;
using qvtest::TestDialog;

// What an answer dialog heard, kept past the dialog's end.
struct Tally {
    int ok = 0;
    int cancel = 0;
    int resultIndex = -2;
};

// A dialog with an accepting exit button, a cancelling exit button, a plain button that can
// hold the focus, and a keyboard record that hears every key no widget used (ahead of the
// key devourer). It counts the buttons' clicks and the keys.
class AnswerDialog : public TestDialog, public alw::KeyboardEventListener {
public:
    AnswerDialog(alw::Font* font, BITMAP* (*picture)(const char*)) : TestDialog("Answer", 100, 100) {
        ok = addButton(font, picture, "OK", alw::ButtonBase::eExit, false, zul::Point(20, 20));
        cancel = addButton(font, picture, "Cancel", alw::ButtonBase::eExit, true, zul::Point(120, 20));
        plain = addButton(font, picture, "Plain", alw::ButtonBase::ePlain, false, zul::Point(20, 80));
        addComponent(new alw::KeyboardProc(this));
    }

    ~AnswerDialog() override { tally->resultIndex = getResultIndex(); }

    void onOk() {
        ++okClicks;
        ++tally->ok;
    }
    void onCancel() {
        ++cancelClicks;
        ++tally->cancel;
    }
    void onPlain() { ++plainClicks; }
    int onKey(int key) override {
        keysHeard.push_back(key & 0xFF);
        return D_O_K;
    }

    alw::ButtonProc<AnswerDialog>* ok;
    alw::ButtonProc<AnswerDialog>* cancel;
    alw::ButtonProc<AnswerDialog>* plain;
    int okClicks = 0;
    int cancelClicks = 0;
    int plainClicks = 0;
    std::vector<int> keysHeard;
    std::shared_ptr<Tally> tally = std::make_shared<Tally>();

private:
    alw::ButtonProc<AnswerDialog>* addButton(alw::Font* font, BITMAP* (*picture)(const char*), const char* caption,
                                             int mode, bool isCancel, const zul::Point& at) {
        auto click = mode == alw::ButtonBase::ePlain ? &AnswerDialog::onPlain
                                                     : isCancel ? &AnswerDialog::onCancel : &AnswerDialog::onOk;
        auto* button = new alw::ButtonProc<AnswerDialog>(font, mode, isCancel, picture("button70x30_idle"),
                                                         picture("button70x30_focus"), picture("button70x30_press"),
                                                         at, this, click, caption, caption, -1);
        addComponent(button);
        return button;
    }
};

class DialogAnswerTest : public DialogScene {
protected:
    AnswerDialog* makeDialog() { return new AnswerDialog(font, &DialogScene::picture); }

    // The middle of a placed widget.
    static zul::Point centre(const alw::DialogComponent* widget) {
        return zul::Point(widget->x + widget->w / 2, widget->y + widget->h / 2);
    }

    // Presses on the widget, runs frames, releases; the frames after are the caller's.
    void pressOn(const alw::DialogComponent* widget) {
        const zul::Point at = centre(widget);
        hover(at.x, at.y);
        pressAndRelease();
    }
};

// Allegro's player delivers the release in one update and, once its double-click timer has
// ruled, takes the D_CLOSE it got at the top of its next update: on an idle machine the dialog
// ends in the first frame after the one that clicked the button, on a loaded one a frame
// sooner or a few later. The dialog answers with the button's result either way.
TEST_F(DialogAnswerTest, ExitButtonsEndABlockingDialogWithTheirAnswerAfterTheRelease) {
    struct Case {
        const char* name;
        bool onCancel;
        bool accepted;
    };
    for (const Case& c : {Case{"accepting exit button", false, true}, Case{"cancel exit button", true, false}}) {
        SCOPED_TRACE(c.name);
        qvtest::LogCapture log(zul::eLogInfo);
        AnswerDialog* dialog = makeDialog();
        post(dialog, true);
        frames(2);
        const alw::DialogComponent* button = c.onCancel ? static_cast<alw::DialogComponent*>(dialog->cancel)
                                                        : static_cast<alw::DialogComponent*>(dialog->ok);
        const int index = button->getIndex();
        const std::shared_ptr<Tally> tally = dialog->tally;
        pressOn(button);
        EXPECT_TRUE(framesUntil([&] { return !ui()->hasEvents(); })) << "ended and deleted";
        EXPECT_EQ(tally->ok, c.onCancel ? 0 : 1);
        EXPECT_EQ(tally->cancel, c.onCancel ? 1 : 0);
        EXPECT_EQ(tally->resultIndex, c.onCancel ? -1 : index);
        EXPECT_EQ(ui()->getLastHandler().result, c.accepted);
        EXPECT_TRUE(log.contains("Initialize dialog player"));
        EXPECT_TRUE(log.contains("Update result (obj) == " + std::to_string(index)));
        EXPECT_TRUE(log.contains("Dialog processed (in update)"));
        frames(2);
    }
}

// Counts the callback's two ways.
int g_matched = 0;
int g_mismatched = 0;

TEST_F(DialogAnswerTest, CloseIsTakenAtTheNextRunWithoutThePostAction) {
    g_matched = g_mismatched = 0;
    auto callback = std::make_shared<zul::logic::ConditionEx<>>(true, [] { ++g_matched; }, [] { ++g_mismatched; });
    AnswerDialog* dialog = makeDialog();
    dialog->setSpriteManager(sprites);
    ui()->postEvent(new alw::UIEventEx(dialog, true, callback));
    frames(2);
    qvtest::LogCapture log(zul::eLogInfo);
    dialog->close(1);
    char answer = 0;
    EXPECT_TRUE(dialog->getResult(answer));
    EXPECT_EQ(answer, 1);
    frame();
    EXPECT_FALSE(ui()->hasEvents());
    EXPECT_TRUE(ui()->getLastHandler().result);
    EXPECT_TRUE(log.contains("Dialog processed (force close)"));
    EXPECT_FALSE(log.contains("Update result")) << "no post action";
    EXPECT_EQ(g_matched + g_mismatched, 0) << "the callback is not called";
}

// Without the key devourer Esc would close the dialog, Tab move the focus to the next
// button and Enter press the focused one.
TEST_F(DialogAnswerTest, EscTabAndEnterCloseNothingAndMoveNoFocus) {
    AnswerDialog* dialog = makeDialog();
    alw::UIEvent* event = post(dialog, true);
    frames(2);
    const zul::Point at = centre(dialog->plain);
    clickAt(at.x, at.y);
    ASSERT_EQ(dialog->getFocusedComponent(), dialog->plain);
    ASSERT_EQ(dialog->plainClicks, 1);
    keys("Escape Tab Return");
    EXPECT_EQ(dialog->keysHeard, (std::vector<int>{27, 9, 13})) << "the keys arrived";
    EXPECT_TRUE(ui()->hasEvents());
    EXPECT_FALSE(event->isDone());
    EXPECT_EQ(dialog->getFocusedComponent(), dialog->plain) << "the focus stays";
    EXPECT_EQ(dialog->plainClicks, 1) << "Enter pressed nothing";
    EXPECT_EQ(dialog->okClicks + dialog->cancelClicks, 0);
    char answer = 0;
    EXPECT_FALSE(dialog->getResult(answer));
}

}  // namespace
