// Test helper for the web service's dialogs in the running program: the screen points of the
// dialogs' buttons on the 1024 x 768 screen, and keys typed into the program's window (the
// service's player profile: app_shell/online_profile.h).
#ifndef QV_TESTS_APP_STATES_ONLINE_SCREENS_H
#define QV_TESTS_APP_STATES_ONLINE_SCREENS_H

#include <string>

#include "alw/pointer_input.h"
#include "app_shell/online_profile.h"

namespace qvtest {

// The main menu's Network button.
constexpr int kNetworkX = 512;
constexpr int kNetworkY = 265;
// The 320 x 240 online dialogs stand at (352, 264): Submit, Begin and Continue share a place;
// the games list's first row.
constexpr int kSubmitX = 352 + 155 + 35;
constexpr int kSubmitY = 264 + 195 + 15;
constexpr int kListX = 352 + 20 + 40;
constexpr int kListTop = 264 + 70 + 1;
// The login's Remember/Forget.
constexpr int kRememberX = 352 + 190 + 35;
constexpr int kRememberY = 264 + 131 + 15;
// The version check's button.
constexpr int kCheckButtonX = 352 + 95 + 35;
constexpr int kCheckButtonY = 264 + 95 + 15;

// The text typed into the program's window, a key at a time, then the named keys (xdotool
// names, such as "Return" or "Escape").
inline bool type_into_window(const std::string& window, const std::string& text, const std::string& keys) {
    if (!xdo("windowfocus --sync " + window))
        return false;
    if (!text.empty() && !xdo("type --delay 60 '" + text + "'"))
        return false;
    return keys.empty() || xdo("key --delay 40 " + keys);
}

}  // namespace qvtest

#endif
