// The game's own mouse and keyboard handling: Allegro's polled state turned, once per frame,
// into edge-triggered notifications (a button went down, is still down, came up; the wheel
// turned) for listeners registered as plain callbacks per kind. Dialogs read their input
// through Allegro's dialog player instead; while a blocking dialog is up the scene switches
// the handler's halves off.
//
// Input is polled: a press and its release between two frames raise nothing. Used on the
// render thread only.
#ifndef ALW_INPUT_HANDLER_H
#define ALW_INPUT_HANDLER_H

#include <array>
#include <vector>

namespace alw {

enum MouseEventKind {
    eLeftPressed = 0,
    eRightPressed = 1,
    eLeftHeld = 2,
    eRightHeld = 3,
    eExtra1 = 4,  // never raised
    eExtra2 = 5,  // never raised
    eLeftReleased = 6,
    eRightReleased = 7,
    eWheelUp = 8,
    eWheelDown = 9,
};
constexpr int kMouseEventKinds = 10;

class InputHandlerInterface {
public:
    virtual ~InputHandlerInterface() = default;
    // One frame of input.
    virtual void update() = 0;
    virtual void onLeftPressed() = 0;
    virtual void onRightPressed() = 0;
    virtual void onLeftReleased() = 0;
    virtual void onRightReleased() = 0;
    virtual void onLeftHeld() = 0;
    virtual void onRightHeld() = 0;
    virtual void onExtra1() = 0;
    virtual void onExtra2() = 0;
    virtual void notifyKeyboardListeners() = 0;
    virtual void pollKeyboard() = 0;
    virtual void setKeyboardEnabled(bool enabled) = 0;
    virtual void setMouseEnabled(bool enabled) = 0;
    // What the mouse did so far went to something else that had the input (a dialog): a
    // button down now raises nothing until it has come up, neither held nor released; one whose
    // press the listeners heard before (the press that opened the dialog) is not heard held
    // either, and its release comes once the button is up. The wheel's turns so far are not
    // raised.
    virtual void spendMouse() = 0;
};

// An empty base beside the input handler for the game's keyboard command handlers.
class KeyHandlersCollection {};

// How a dialog receives the keys that Allegro's dialog player hands out: the key value as the
// player passes it (for a character, the scancode in the high byte and the character code in
// the low byte); the answer goes back to the player as the message result. The input handler
// never calls it.
class KeyboardEventListener {
public:
    virtual int onKey(int key) = 0;

protected:
    ~KeyboardEventListener() = default;
};

class AllegroInputHandler : public InputHandlerInterface {
public:
    typedef void (*MouseCallback)(void* userWord);
    typedef void (*KeyCallback)(int key, bool pressed, void* userWord);

    struct MouseRecord {
        int kind;
        MouseCallback callback;
        void* userWord;
    };
    struct KeyRecord {
        int key;  // an Allegro key code
        KeyCallback callback;
        void* userWord;
    };

    // Both buttons up, the wheel where Allegro has it, both halves enabled, no listeners.
    AllegroInputHandler();

    // Mouse: the buttons (bit 0 left, bit 1 right of mouse_b) each raise pressed in the first
    // frame they are down, held in every further one and released in the first frame they are
    // up again; the wheel raises one notification per frame in which its position changed,
    // up when it grew. Then the keyboard, when enabled: pollKeyboard, notifyKeyboardListeners.
    // A half that is off changes nothing, so what happened meanwhile (a release, a wheel turn)
    // is raised in the first frame after it is back on, unless spendMouse gave it away.
    void update() override;

    void onLeftPressed() override { notify(eLeftPressed); }
    void onRightPressed() override { notify(eRightPressed); }
    void onLeftReleased() override { notify(eLeftReleased); }
    void onRightReleased() override { notify(eRightReleased); }
    void onLeftHeld() override { notify(eLeftHeld); }
    void onRightHeld() override { notify(eRightHeld); }
    void onExtra1() override { notify(eExtra1); }
    void onExtra2() override { notify(eExtra2); }
    // Calls each key-down listener whose key is down, in every frame while it stays down.
    void notifyKeyboardListeners() override;
    // Calls each key-up listener whose key came up since it was seen down.
    void pollKeyboard() override;
    void setKeyboardEnabled(bool enabled) override { keyboardEnabled_ = enabled; }
    void setMouseEnabled(bool enabled) override { mouseEnabled_ = enabled; }
    void spendMouse() override;
    virtual void onWheel(bool up) { notify(up ? eWheelUp : eWheelDown); }

    // Registers the callback for a kind from 0 to 9, unless that callback is registered for
    // the kind already (whatever its user word: the first registration stays). Other kinds
    // are ignored.
    void addListener(int kind, MouseCallback callback, void* userWord);
    // Removes the callback's registration for the kind.
    void removeListener(int kind, MouseCallback callback);

    bool isMouseEnabled() const { return mouseEnabled_; }
    bool isKeyboardEnabled() const { return keyboardEnabled_; }

private:
    typedef void (AllegroInputHandler::*Notification)();
    // One button (its bit of mouse_b): pressed, held or released by its state and the last one;
    // nothing while it is spent and down.
    void button(int bit, bool& down, bool& spent, Notification pressed, Notification held, Notification released);
    // Calls the kind's callbacks in the order of registration. A callback may add or remove
    // listeners: the ones registered when the notification began are called.
    void notify(int kind);

    bool leftDown_ = false;
    bool rightDown_ = false;
    // Down for something else (spendMouse): nothing of the button is ours until it is up.
    bool leftSpent_ = false;
    bool rightSpent_ = false;
    int lastWheel_;
    bool mouseEnabled_ = true;
    bool keyboardEnabled_ = true;
    std::vector<KeyRecord> keyDownListeners_;
    std::vector<KeyRecord> keyUpListeners_;
    std::vector<int> heldKeys_;
    std::array<std::vector<MouseRecord>, kMouseEventKinds> mouseListeners_;
};

}  // namespace alw

#endif
