// Dialogs on Allegro's dialog player, one update per frame.
//
// A dialog owns its widgets (alw::DialogComponent), builds from them the array of records
// that Allegro's player runs (construct), and wraps the player (init_dialog, update_dialog,
// shutdown_dialog) so that the scene advances it by exactly one update per frame instead of
// Allegro's own blocking loop. It keeps the answer it was closed with, a recursive mutex that
// serialises everything done to it, and a queue of commands that other threads hand it to be
// run on the render thread. Running a dialog frame by frame and handing its answer to the
// caller is the work of alw::UIEvent and alw::UIManager (alw/ui_manager.h).
//
// The array holds one record per widget in the order they were added, the key devourer last
// (it eats every key no widget used, so Allegro's own keyboard handling never runs: no focus
// moves on Tab, nothing closes on Esc or activates on Enter), then a yield record and the
// terminator. The object index that the player reports is an index into this array.
//
// Widgets are drawn in that order, and the pointer goes to the last one under it, so a widget
// added later lies over one added before. A widget kept on top (keepOnTop: a combo box's list,
// which drops open over its neighbours) is the exception: while shown it is drawn after all the
// others, and drawn again after the player's update when a widget under it drew itself anew,
// and the pointer over it goes to it, whatever lies under it.
//
// Calling order: create the dialog and add its widgets; wrap it in a UIEvent (which builds
// it); the event's first run starts the player; then one doUpdate per frame; the event
// deletes the dialog.
//
// Threads: the player and the widgets are used on the render thread only, and doUpdate,
// close and the event's run hold the dialog's mutex. Another thread that must change a dialog
// takes getMutex, queues an alw::DelayedCommand and lets go; the render thread runs it at the
// dialog's next frame.
#ifndef ALW_DIALOG_H
#define ALW_DIALOG_H

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "alw/allegro_fwd.h"
#include "alw/delayed_command.h"
#include "alw/dialog_record.h"
#include "alw/ui_interface.h"

namespace alw {

class DialogComponent;
class KeyDevourerProc;
class SpriteManager;

class AllegroDialogInterface : public AllegroUIInterface {};

// The wrapper of one Allegro dialog player.
class AllegroDialogInterfaceCommon : public AllegroDialogInterface {
public:
    AllegroDialogInterfaceCommon() = default;
    // Releases the queued commands without running them.
    ~AllegroDialogInterfaceCommon() override;
    AllegroDialogInterfaceCommon(const AllegroDialogInterfaceCommon&) = delete;
    AllegroDialogInterfaceCommon& operator=(const AllegroDialogInterfaceCommon&) = delete;

    // One update of the player, under the mutex: redraws the whole dialog first unless the
    // player is about to redraw or close anyway (the scene behind it is redrawn every
    // frame), updates the player once and stores the object it reports in closingObject.
    // With shutdownWhenDone the player is shut down once the dialog has ended or was closed.
    // 0 once the dialog has ended (and always without a player), else non-zero.
    int doUpdate(int& closingObject, bool shutdownWhenDone) override;
    // Redraws the dialog now; 0.
    int requestScreenUpdate() override;

    virtual DIALOG* getDialogArray() { return nullptr; }
    // Whether ending on that object counts as acceptance.
    virtual bool isResultIndex(int /*object*/) const { return true; }
    virtual DIALOG_PLAYER* getPlayer() const { return player_; }
    // Starts the player on the array with no object focused, then calls onInitPlayer.
    virtual void initPlayer(DIALOG* array);
    // Shuts a running player down (logged, also without one).
    virtual void deinitPlayer();
    virtual std::string getName() const { return "unknown"; }
    virtual void construct() {}
    // A word for a dialog's own use; the toolkit never calls it and ignores it.
    virtual void onUserWord(int /*word*/) {}
    // Ends the dialog with an answer. Here: shuts the player down.
    virtual void close(char result);
    // Writes the answer; true once the dialog was closed with close.
    virtual bool getResult(char& /*result*/) const { return false; }
    virtual void setComponentsSuspended(bool /*suspended*/) {}
    virtual void doScreenUpdate() {}
    std::recursive_mutex& getMutex() const { return mutex_; }
    // Runs the queued commands in the order they came, each once, and drops them. The caller
    // holds the mutex.
    virtual void runQueuedCommands();
    // Called right after the player was made.
    virtual void onInitPlayer() {}

    // Appends a command for the render thread (under the mutex, which the caller may hold
    // already).
    void queueCommand(std::shared_ptr<DelayedCommand> command);
    std::size_t queuedCommandCount() const;

protected:
    // Shuts the player down without a virtual call (the destructors use it).
    void shutdownPlayer();

    DIALOG_PLAYER* player_ = nullptr;
    mutable std::recursive_mutex mutex_;
    std::deque<std::shared_ptr<DelayedCommand>> commands_;
};

// The base of every dialog of the program.
class AllegroDialogBase : public AllegroDialogInterfaceCommon {
public:
    // Widgets draw on the canvas (dialogs pass the back buffer); (x, y) is the dialog's place
    // on the screen, which construct adds to every widget's position.
    AllegroDialogBase(const std::string& name, int x, int y, BITMAP* canvas);
    // Shuts the player down, frees the array and deletes every widget in the order added.
    ~AllegroDialogBase() override;

    // The update of the base; then, when a widget under a shown widget kept on top drew itself
    // in it, the widgets on top drawn again over it.
    int doUpdate(int& closingObject, bool shutdownWhenDone) override;

    DIALOG* getDialogArray() override { return as_dialog(dialogArray_); }
    bool isResultIndex(int object) const override { return object == okClose_; }
    std::string getName() const override { return name_; }
    // Builds the array once; later calls do nothing. Then every widget's afterConstruct, then
    // the onDialogConstructed callback.
    void construct() override;
    // Under the mutex: closed, with the answer. The player goes on until the dialog's event
    // sees it at its next run.
    void close(char result) override;
    bool getResult(char& result) const override;
    void setComponentsSuspended(bool suspended) override;
    // Draws every widget that is not hidden, in the order added, those kept on top last.
    void doScreenUpdate() override;
    // Sets the opacity of every widget (force), or of those still opaque (-1).
    virtual void setComponentsOpacity(int opacity, bool force);
    // Called by the message router after every message a widget got, with its answer.
    virtual void onComponentMessage(DialogComponent* /*component*/, int /*msg*/, int /*c*/,
                                    int /*result*/) {}

    // Takes the widget over (null is ignored); answers it. Added after construct, it is owned
    // but gets no record, so the player never sends it a message.
    DialogComponent* addComponent(DialogComponent* component);
    // Taken over like addComponent, placed behind every other widget when the dialog is built.
    DialogComponent* addLateComponent(DialogComponent* component);
    // Forgets every occurrence without deleting it.
    void removeComponent(DialogComponent* component);
    // The first widget of that exact name; null when none has it.
    DialogComponent* findComponent(const std::string& name) const;
    // The widget that has the player's focus; null without an array or focus.
    DialogComponent* getFocusedComponent();
    // The running dialog's keys go to the widget (a text field); nothing before the dialog runs.
    void focusComponent(const DialogComponent* component);
    // For a board whose text field holds the keys, called from onComponentMessage: a click on
    // any other widget (buttons, lists and combo boxes take the focus when pressed) gives the
    // keys back to the field once the widget has taken the click.
    void refocusAfterClick(const DialogComponent* field, const DialogComponent* clicked, int msg);
    const std::vector<DialogComponent*>& getComponents() const { return components_; }
    // Whether a placed, shown widget other than `besides` that does more than show something
    // (DialogComponent::onlyShows) lies under the screen point.
    bool hasPointerWidgetAt(int x, int y, const DialogComponent* besides) const;

    // The widget (one of this dialog's) stands over all the others while it is shown: drawn
    // last and given the pointer wherever it lies (see the head of this file); false puts it
    // back in its place among them.
    void keepOnTop(DialogComponent* component, bool onTop = true);
    // Whether a placed, shown widget kept on top lies under the screen point while `component`
    // is not kept on top: `component` then leaves the pointer to it.
    bool isUnderTopWidget(const DialogComponent* component, int x, int y) const;
    // For the message router, before a widget draws: false for a widget kept on top asked to
    // draw out of its turn (it is drawn over the others instead, at the end of the frame's
    // drawing); a widget drawn over a shown one kept on top has that one drawn again after the
    // player's update.
    bool beforeDraw(const DialogComponent* component);

    BITMAP* getCanvas() const { return canvas_; }
    KeyDevourerProc* getKeyDevourer() const { return keyDevourer_; }
    int getResultIndex() const { return okClose_; }
    void setResultIndex(int object) { okClose_ = object; }
    void setSpriteManager(std::shared_ptr<SpriteManager> manager) { spriteManager_ = std::move(manager); }
    std::shared_ptr<SpriteManager> getSpriteManager() const { return spriteManager_; }
    // The widgets' tooltips go here (the shared pointer need not be copied).
    SpriteManager* spriteManager() const { return spriteManager_.get(); }
    // Places the dialog on the screen; only before construct, which adds the position to the
    // widgets' own.
    void setPosition(int x, int y) {
        x_ = x;
        y_ = y;
    }
    int getX() const { return x_; }
    int getY() const { return y_; }
    bool isConstructed() const { return constructed_; }

private:
    void dumpInfo() const;
    bool isKeptOnTop(const DialogComponent* component) const;
    // Draws the shown widgets kept on top, in the order they were kept.
    void drawOnTop();

    std::shared_ptr<SpriteManager> spriteManager_;
    std::string name_;
    int x_;
    int y_;
    BITMAP* canvas_;
    bool constructed_ = false;
    DialogRecord* dialogArray_ = nullptr;
    std::vector<DialogComponent*> components_;
    std::vector<DialogComponent*> lateComponents_;
    // The widgets kept on top (a few at most: one per combo box).
    std::vector<DialogComponent*> onTop_;
    bool drawingOnTop_ = false;
    bool onTopDirty_ = false;
    int okClose_ = -1;
    KeyDevourerProc* keyDevourer_ = nullptr;
    bool closed_ = false;
    char result_ = 0;
};

// For applying to lists of widgets.
void hide_component(DialogComponent* component);
void show_component(DialogComponent* component);
void disable_component(DialogComponent* component);
void enable_component(DialogComponent* component);

}  // namespace alw

#endif
