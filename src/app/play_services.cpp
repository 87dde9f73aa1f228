#include "app/play_services.h"

#include <atomic>

namespace {

constexpr int kLeftCtrl = 117;
constexpr int kLeftShift = 115;
constexpr int kReleased = 0x80;

std::atomic<bool> g_left_ctrl{false};
std::atomic<bool> g_left_shift{false};

}  // namespace

void track_modifier_keys(int scancode) {
    const bool held = (scancode & kReleased) == 0;
    switch (scancode & ~kReleased) {
    case kLeftCtrl:
        g_left_ctrl = held;
        break;
    case kLeftShift:
        g_left_shift = held;
        break;
    default:
        break;
    }
}

bool left_ctrl_held() { return g_left_ctrl; }
bool left_shift_held() { return g_left_shift; }
