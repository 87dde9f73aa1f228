// Test helper: what a captured widget looks like, measured on the frames' thread while the
// widget draws (frame_capture.h keeps it with the widget): a button's state and the light of
// the picture it shows against its enabled face's, and a framed picture's hole, the clear
// middle that a text inside the frame must keep to.
#ifndef QV_TESTS_LAYOUT_WIDGET_LOOKS_H
#define QV_TESTS_LAYOUT_WIDGET_LOOKS_H

#include <allegro.h>

#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/dialog_component.h"
#include "zul/geometry.h"

namespace qvtest {

struct WidgetLook {
    bool button = false;
    bool disabled = false;
    // Mean relative luminance (0 black to 1 white) of the picture the button shows now and of
    // its idle picture, the face an enabled button shows; -1 unmeasured (enabled buttons).
    double face = -1;
    double enabledFace = -1;
    // A framed picture's clear middle on the screen; empty for pictures without one.
    zul::Rect hole;
};

// The picture's pixel is see-through: the mask colour, or no alpha in a picture that uses it.
inline bool clear_pixel(BITMAP* picture, int x, int y, bool alpha) {
    const int pixel = getpixel(picture, x, y);
    if (pixel == bitmap_mask_color(picture))
        return true;
    return alpha && bitmap_color_depth(picture) == 32 && geta32(pixel) == 0;
}

// The mean relative luminance of the picture's shown pixels (the mask colour and clear alpha
// left out); -1 for a picture without any.
inline double mean_luminance(BITMAP* picture) {
    if (!picture)
        return -1;
    bool alpha = false;
    if (bitmap_color_depth(picture) == 32)
        for (int y = 0; y < picture->h && !alpha; ++y)
            for (int x = 0; x < picture->w && !alpha; ++x)
                alpha = geta32(getpixel(picture, x, y)) > 0;
    double sum = 0;
    long n = 0;
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x)
            if (!clear_pixel(picture, x, y, alpha)) {
                sum += alw::relative_luminance(alw::colour_rgb(getpixel(picture, x, y)));
                ++n;
            }
    return n > 0 ? sum / static_cast<double>(n) : -1;
}

// A frame's hole, relative to the picture: the clear run through its middle row and column,
// when the middle is clear and the picture is drawn all round it; empty otherwise. Alpha
// counts where the middle row or column uses it.
inline zul::Rect frame_hole(BITMAP* picture) {
    if (!picture || picture->w < 3 || picture->h < 3)
        return zul::Rect();
    const int cx = picture->w / 2;
    const int cy = picture->h / 2;
    bool alpha = false;
    if (bitmap_color_depth(picture) == 32) {
        for (int x = 0; x < picture->w && !alpha; ++x)
            alpha = geta32(getpixel(picture, x, cy)) > 0;
        for (int y = 0; y < picture->h && !alpha; ++y)
            alpha = geta32(getpixel(picture, cx, y)) > 0;
    }
    if (!clear_pixel(picture, cx, cy, alpha))
        return zul::Rect();
    int x1 = cx;
    int x2 = cx;
    int y1 = cy;
    int y2 = cy;
    while (x1 > 0 && clear_pixel(picture, x1 - 1, cy, alpha))
        --x1;
    while (x2 < picture->w - 1 && clear_pixel(picture, x2 + 1, cy, alpha))
        ++x2;
    while (y1 > 0 && clear_pixel(picture, cx, y1 - 1, alpha))
        --y1;
    while (y2 < picture->h - 1 && clear_pixel(picture, cx, y2 + 1, alpha))
        ++y2;
    // Open to an edge: a picture with a clear middle, not a frame.
    if (x1 == 0 || y1 == 0 || x2 == picture->w - 1 || y2 == picture->h - 1)
        return zul::Rect();
    return zul::Rect(x1, y1, x2 + 1, y2 + 1);
}

inline WidgetLook look_of(const alw::DialogComponent& component) {
    WidgetLook look;
    if (auto* button = dynamic_cast<const alw::ButtonBase*>(&component)) {
        look.button = true;
        look.disabled = !button->isEnabled();
        if (look.disabled) {
            look.face = mean_luminance(button->getSkin().getCurrent());
            look.enabledFace = mean_luminance(button->getSkin().getImage(alw::ButtonSkin::eIdle));
        }
    } else if (auto* picture = dynamic_cast<const alw::BitmapProc*>(&component)) {
        const zul::Rect hole = frame_hole(picture->getBitmap());
        if (hole.getWidth() > 0) {
            const zul::Rect box = component.getRect();
            look.hole = zul::Rect(box.x1 + hole.x1, box.y1 + hole.y1, box.x1 + hole.x2, box.y1 + hole.y2);
        }
    }
    return look;
}

}  // namespace qvtest

#endif
