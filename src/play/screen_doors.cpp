#include "play/screen_doors.h"

#include <memory>

#include "alw/bitmap.h"
#include "alw/display_event.h"
#include "alw/resource_manager.h"
#include "app/game_fonts.h"
#include "app/scene.h"

int post_overlay_text(const std::string& text, int x, int y, int colour) {
    if (text.empty())
        return 0;
    return static_cast<int>(post_overlay_event(new alw::TextEvent(static_cast<float>(x), static_cast<float>(y), -1,
                                                                  text, get_font_sylfaen15(), colour, -1, -1, 0, 0,
                                                                  colour)));
}

qvx::DialogPicture dialog_picture(const std::string& datafile, const std::string& object, bool alpha) {
    BITMAP* copy = alw::ResourceManager::getInstance()->getBitmapCopy(datafile, object);
    return qvx::DialogPicture(copy ? std::make_shared<alw::albitmap>(copy) : nullptr, alpha);
}
