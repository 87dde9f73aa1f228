/*
 * Keeps the held flags of the left Ctrl and Shift keys from raw scancodes: bit 7 marks a release,
 * and the remaining bits pick the key.
 */
#include "app/play_services.h"

#include "app/common/army_move.h"

namespace {

constexpr int kLeftCtrl = 117;
constexpr int kLeftShift = 115;
constexpr int kReleased = 0x80;

}  // namespace

void track_modifier_keys(int scancode) {
    const bool held = (scancode & kReleased) == 0;
    switch (scancode & ~kReleased) {
    case kLeftCtrl:
        ctrl_held = held;
        break;
    case kLeftShift:
        shift_held = held;
        break;
    default:
        break;
    }
}
