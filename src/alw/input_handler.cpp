/*
 * Turns Allegro's polled mouse_b, mouse_z and key[] into per-frame notifications. update runs each
 * mouse button through button, compares the wheel with its last reading and then polls the
 * keyboard. Mouse notifications go through notify to the callbacks registered per kind. Keys seen
 * down by key-down listeners are remembered in heldKeys_, and pollKeyboard raises key-up listeners
 * only for such keys once they are up.
 */
#include "alw/input_handler.h"

#include <allegro.h>

#include <algorithm>
#include <iterator>

namespace alw {

// Starting from the wheel's present position keeps the first update from raising a turn.
AllegroInputHandler::AllegroInputHandler() : lastWheel_(mouse_z) {}

void AllegroInputHandler::update() {
    if (mouseEnabled_) {
        button(1, leftDown_, leftSpent_, &AllegroInputHandler::onLeftPressed, &AllegroInputHandler::onLeftHeld,
               &AllegroInputHandler::onLeftReleased);
        button(2, rightDown_, rightSpent_, &AllegroInputHandler::onRightPressed, &AllegroInputHandler::onRightHeld,
               &AllegroInputHandler::onRightReleased);
        const int wheel = mouse_z;
        if (wheel != lastWheel_) {
            // Several wheel steps between two frames give a single notification.
            onWheel(wheel > lastWheel_);
            lastWheel_ = wheel;
        }
    }
    if (keyboardEnabled_) {
        pollKeyboard();
        notifyKeyboardListeners();
    }
}

void AllegroInputHandler::spendMouse() {
    // One reading: Allegro's thread may change mouse_b meanwhile.
    const int buttons = mouse_b;
    // Also a button the listeners hold as down: a board opened on its press, and the press
    // that closes the board would be heard held after it (over the minimap it moves the view).
    leftSpent_ = (buttons & 1) != 0;
    rightSpent_ = (buttons & 2) != 0;
    // Later wheel turns are measured from here, so earlier ones are never raised.
    lastWheel_ = mouse_z;
}

void AllegroInputHandler::button(int bit, bool& down, bool& spent, Notification pressed, Notification held,
                                 Notification released) {
    // While spent, the button raises nothing; the first frame it is up clears the flag and goes
    // on, so a press the listeners had heard (down still set) is then released.
    if (spent) {
        if (mouse_b & bit)
            return;
        spent = false;
    }
    // mouse_b is read afresh at each test: Allegro's thread may change it meanwhile.
    if (mouse_b & bit) {
        if (!down) {
            down = true;
            (this->*pressed)();
        } else {
            (this->*held)();
        }
    }
    if (!(mouse_b & bit) && down) {
        down = false;
        (this->*released)();
    }
}

void AllegroInputHandler::pollKeyboard() {
    std::vector<int> released;
    for (const KeyRecord& record : keyUpListeners_) {
        if (key[record.key])
            continue;
        // Only keys a key-down listener saw down are released, so a key-up listener fires only for
        // a key that also has a key-down listener.
        if (std::find(heldKeys_.begin(), heldKeys_.end(), record.key) == heldKeys_.end())
            continue;
        record.callback(record.key, false, record.userWord);
        released.push_back(record.key);
    }
    if (released.empty())
        return;
    // set_difference needs both ranges sorted.
    std::sort(released.begin(), released.end());
    std::sort(heldKeys_.begin(), heldKeys_.end());
    std::vector<int> left;
    std::set_difference(heldKeys_.begin(), heldKeys_.end(), released.begin(), released.end(),
                        std::back_inserter(left));
    heldKeys_.swap(left);
}

void AllegroInputHandler::notifyKeyboardListeners() {
    for (const KeyRecord& record : keyDownListeners_) {
        if (!key[record.key])
            continue;
        heldKeys_.push_back(record.key);
        record.callback(record.key, true, record.userWord);
    }
}

void AllegroInputHandler::addListener(int kind, MouseCallback callback, void* userWord) {
    if (kind < 0 || kind >= kMouseEventKinds)
        return;
    std::vector<MouseRecord>& list = mouseListeners_[kind];
    for (const MouseRecord& record : list)
        if (record.callback == callback)
            return;
    list.push_back(MouseRecord{kind, callback, userWord});
}

void AllegroInputHandler::removeListener(int kind, MouseCallback callback) {
    if (kind < 0 || kind >= kMouseEventKinds)
        return;
    std::vector<MouseRecord>& list = mouseListeners_[kind];
    list.erase(std::remove_if(list.begin(), list.end(),
                              [callback](const MouseRecord& r) { return r.callback == callback; }),
               list.end());
}

void AllegroInputHandler::notify(int kind) {
    if (mouseListeners_[kind].empty())
        return;
    // A copy, so that a callback which adds or removes listeners of this kind cannot invalidate
    // the loop.
    const std::vector<MouseRecord> records = mouseListeners_[kind];
    for (const MouseRecord& record : records)
        record.callback(record.userWord);
}

}  // namespace alw
