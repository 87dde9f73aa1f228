// A change that a background task hands to a dialog: the task queues the command under the
// dialog's mutex, and the render thread runs it at the dialog's next frame. Display-free:
// the dialog is only named here.
#ifndef ALW_DELAYED_COMMAND_H
#define ALW_DELAYED_COMMAND_H

namespace alw {

class AllegroDialogInterfaceCommon;

class DelayedCommand {
public:
    virtual ~DelayedCommand() = default;
    // Runs on the render thread with the dialog that queued it (null when the command's owner
    // runs it without a dialog).
    virtual void execute(AllegroDialogInterfaceCommon* dialog) = 0;
};

}  // namespace alw

#endif
