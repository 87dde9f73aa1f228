// Photos of a battle fought on screen: a session folder under "replay/" named after the local
// time (day-month-year-hour-minute-second), and the battle's 400 x 280 field saved as scr1,
// scr2, ... in it. "replay/replay.ini" switches it (WORK=true; off unless asked for: a missing
// file is made reading WORK=false) and picks the file type by its extension (EXT=tga; Allegro's
// save_bitmap chooses the format from it).
#ifndef QV_APP_BATTLE_PHOTO_H
#define QV_APP_BATTLE_PHOTO_H

#include <cstdint>
#include <string>

#include "alw/allegro_fwd.h"
#include "alw/bitmap.h"

class BattlePhotoReporter {
public:
    // The longest photo path: longer names are refused (Warning), never cut.
    static constexpr std::size_t kMaxPathLength = 63;

    // Reads the settings (the file is made from the defaults when missing; an unreadable one
    // leaves photos off; an extension that is not letters and digits only becomes
    // "tga"), and when photos are on takes the 400 x 280 top-left part of target as the view,
    // names the session folder and creates it.
    void startNewSession(BITMAP* target, const std::string& settingsPath = "replay/replay.ini");
    // The next photo of the session, when photos are on and a session is open.
    void takePhoto();
    // Ends the session: the view is released (the target is not touched).
    void endSession();

    std::int32_t counter() const { return counter_; }
    const char* folder() const { return folder_; }
    const std::string& extension() const { return extension_; }
    bool enabled() const { return enabled_; }

private:
    std::int32_t counter_ = 0;
    alw::albitmap view_;
    char folder_[64] = {};
    std::string extension_;
    bool enabled_ = false;
    BITMAP* target_ = nullptr;
};

#endif
