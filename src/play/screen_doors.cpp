#include "play/screen_doors.h"

#include <memory>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "alw/display_event.h"
#include "alw/resource_manager.h"
#include "app/game_fonts.h"
#include "app/scene.h"

namespace {
// The frame stands this far outside the box.
constexpr int kOverlayFrameOffset = 5;
}  // namespace

int post_overlay_text(const std::string& text, int x, int y, int colour) {
    if (text.empty())
        return 0;
    // White letters, or black where white does not read on the colour (white, yellow, red).
    const int ground = colour & 0xffffff;
    const int letters =
        alw::contrast_ratio(0xffffff, ground) >= alw::kReadableContrast ? alw::color_white : alw::color_black;
    auto* line = new alw::TextEvent(static_cast<float>(x), static_cast<float>(y), -1, text, get_font_sylfaen15(),
                                    letters, alw::rgb_colour(ground), -1, 0, kOverlayFrameOffset,
                                    alw::color_dark_gray);
    // Opaque: the letters read on their own ground, whatever the map or the planks show under it.
    line->setOpacity(255);
    return static_cast<int>(post_overlay_event(line));
}

qvx::DialogPicture dialog_picture(const std::string& datafile, const std::string& object, bool alpha) {
    BITMAP* copy = alw::ResourceManager::getInstance()->getBitmapCopy(datafile, object);
    return qvx::DialogPicture(copy ? std::make_shared<alw::albitmap>(copy) : nullptr, alpha);
}
