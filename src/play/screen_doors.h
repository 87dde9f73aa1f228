// What the play screen answers the engine's drawing doors with: text over the dialogs and
// pictures for its dialogs.
#ifndef QV_PLAY_SCREEN_DOORS_H
#define QV_PLAY_SCREEN_DOORS_H

#include <string>

#include "app/common/turn_services.h"

// Sylfaen 15 on an opaque box of the colour (0xRRGGBB), in white or, where white does not
// read on it at 4.5:1, black, with a dark grey frame 5 pixels out, over the dialogs at (x, y);
// its display-event id (0 for an empty text).
int post_overlay_text(const std::string& text, int x, int y, int colour);
// A copy of the datafile's picture; no bitmap when it is missing.
qvx::DialogPicture dialog_picture(const std::string& datafile, const std::string& object, bool alpha);

#endif
