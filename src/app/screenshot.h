// The F1 screenshot of the play screen: the map view as it stands in the back buffer, saved as
// "replay/screen.jpg" and offered to the battle server through the after-action report.
#ifndef QV_APP_SCREENSHOT_H
#define QV_APP_SCREENSHOT_H

// "replay/screen.jpg", relative to the working folder.
extern const char* const screenshot_file;

// Copies the map view of the layout in force (its cells times 40 pixels, from "map_pos") out
// of the back buffer into screenshot_file, replacing an older picture. When the file exists
// afterwards, "Screenshot saved" is posted and the after-action report is offered with the
// file and shift (left Shift held: handed on with the upload). Nothing at all happens before
// the back buffer exists; a failed save says nothing. The layout file's exceptions pass
// through. Render thread.
void save_screenshot(bool shift);

#endif
