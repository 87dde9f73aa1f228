// Showing the play screen's dialogs.
//
// launch_dialog runs a dialog to its end on the render thread and answers; it is entered from
// inside a frame (a click or a key led to the question), so it drives the further frames
// itself, in a dialog layer and a menu layer of its own, at the frame rate of the render
// thread, until the dialog is done or the program is to end. While a computer player plays,
// an in-game dialog is accepted on its first frame without waiting for anyone. Modal runs nest:
// a question asked from a button of a modal dialog pushes a further layer.
//
// post_dialog only queues a dialog on the top dialog layer; the ordinary frames run it and
// nobody waits for its answer. It may be called from any thread (through the scene's work
// queue), and so may close_dialog_later.
#ifndef QV_PLAY_DIALOG_RUNNER_H
#define QV_PLAY_DIALOG_RUNNER_H

#include <memory>

namespace alw {
class AllegroDialogBase;
class UIManager;
}  // namespace alw

class QuorvaneInGameDialog;

// What launch_dialog answers: the dialog's answer (true: accepted) and the dialog layer that
// ran it. The layer holds the finished dialog event, which owns the dialog: while a copy of the
// record lives, the dialog may still be read; the last copy dropped destroys it.
struct DialogResult {
    DialogResult(bool answer_, std::shared_ptr<alw::UIManager> holder_)
        : answer(answer_), holder(std::move(holder_)) {}
    bool answer;
    std::shared_ptr<alw::UIManager> holder;
};

// Runs the dialog (taken over) modally; render thread only. Without an application the dialog
// is deleted and the answer is false. A play screen's dialog in a computer's turn is accepted
// at once and run without a frame of it reaching the screen.
DialogResult launch_dialog(alw::AllegroDialogBase* dialog);
// launch_dialog, and only the answer: the dialog is gone when it returns.
bool launch_question_dialog(alw::AllegroDialogBase* dialog);
// Queues the dialog (taken over) as a blocking dialog on the top dialog layer; any thread.
void post_dialog(alw::AllegroDialogBase* dialog);
// Closes the in-game dialog with the answer on the render thread (at once when this thread may
// take the scene, else at the next frame step); nothing when the dialog is gone by then. Any
// thread.
void close_dialog_later(QuorvaneInGameDialog* dialog, bool answer);
// The configuration's "WORK_MODE" is "true" exactly: the quit question is skipped.
bool is_work_mode();

#endif
