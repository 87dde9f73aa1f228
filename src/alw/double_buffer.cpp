/*
 * Keeps the process's one back buffer in a file-level instance that init creates and deinit
 * destroys. Without that instance each static call does nothing or returns null. The drawing
 * helpers fetch the buffer through getBuffer, report each picture to the draw watcher, then blit
 * or draw it. flip ends the frame: it either hides the system pointer around the copy or draws the
 * mouse sprite into the buffer, then copies the whole buffer to the screen. The cursor mode also
 * lives in a file-level flag, so a choice made before init reaches the instance init creates.
 */
#include "alw/double_buffer.h"

#include <allegro.h>

#include <algorithm>

#include "alw/draw_bitmap.h"
#include "alw/drawn_text.h"
#include "alw/mouse.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/mouse.h"

namespace alw {

namespace {
DoubleBuffer* g_instance = nullptr;
// The last cursor mode asked for, kept while no instance exists.
bool g_own_cursor_mode = false;
}  // namespace

// The size is the screen's, so a graphics mode must be set first.
DoubleBuffer::DoubleBuffer() : buffer_(create_bitmap(SCREEN_W, SCREEN_H)) {
    if (!buffer_.empty())
        clear_bitmap(buffer_.get());
    gui_set_screen(buffer_.get());
}

void DoubleBuffer::init() {
    if (!g_instance) {
        g_instance = new DoubleBuffer();
        draw_own_mouse(g_own_cursor_mode);
    }
    if (!g_instance->ownCursor_) {
        enable_hardware_cursor();
        show_mouse(screen);
        // The driver's capability flag tells whether a hardware cursor was granted; the pointer is
        // shown either way.
        if (gfx_capabilities & GFX_HW_CURSOR)
            ZUL_LOG_INFO("alw::DoubleBuffer::init") << "enable_hardware_cursor() - > enabled hardware cursor";
        else
            ZUL_LOG_INFO("alw::DoubleBuffer::init")
                << "enable_hardware_cursor() - > failed to enabled hardware cursor";
    }
}

void DoubleBuffer::deinit() {
    if (!g_instance)
        return;
    // Allegro's GUI must not keep drawing on the buffer that goes away.
    gui_set_screen(nullptr);
    delete g_instance;
    g_instance = nullptr;
    ZUL_LOG_INFO("alw::DoubleBuffer::deinit") << "DoubleBuffer::deinit()";
}

bool DoubleBuffer::isInitialized() { return g_instance != nullptr; }

BITMAP* DoubleBuffer::getBuffer() { return g_instance ? g_instance->buffer_.get() : nullptr; }

void DoubleBuffer::draw_own_mouse(bool own) {
    if (g_instance)
        g_instance->ownCursor_ = own;
    // Kept even while an instance exists, so a deinit and init pair keeps the same mode.
    g_own_cursor_mode = own;
    ZUL_LOG_INFO("alw::DoubleBuffer::draw_own_mouse") << zul::Format("DoubleBuffer::draw_own_mouse() -> %1%") % own;
}

void DoubleBuffer::setAlphaCursor(bool alpha) {
    if (g_instance)
        g_instance->alphaCursor_ = alpha;
}

void DoubleBuffer::setMouseVisible(bool visible) {
    if (g_instance)
        g_instance->cursorVisible_ = visible;
}

void DoubleBuffer::flip() {
    DoubleBuffer* self = g_instance;
    if (!self || self->buffer_.empty())
        return;
    BITMAP* buffer = self->buffer_.get();
    if (!self->ownCursor_) {
        // The system's or Allegro's pointer on the screen must not be overwritten by the copy.
        scare_mouse();
    } else if (self->cursorVisible_ && mouse_sprite && zul::is_mouse_on_screen()) {
        const int x = mouse::get_x();
        const int y = mouse::get_y();
        if (self->alphaCursor_) {
            set_alpha_blender();
            draw_trans_sprite(buffer, mouse_sprite, x, y);
            // Resets the blender so later translucent drawing does not inherit the alpha one.
            set_trans_blender(0, 0, 0, 0);
        } else {
            draw_sprite(buffer, mouse_sprite, x, y);
        }
    }
    blit(buffer, screen, 0, 0, 0, 0, buffer->w, buffer->h);
    if (!self->ownCursor_ && self->cursorVisible_)
        unscare_mouse();
}

void blit_to_buffer(int x, int y, BITMAP* source) {
    BITMAP* buffer = DoubleBuffer::getBuffer();
    if (buffer && source) {
        // The watcher hears of the picture before the blit lands.
        tell_drawn_picture(source, buffer, x, y, PictureBlend::Opaque);
        blit(source, buffer, 0, 0, x, y, source->w, source->h);
    }
}

void blit_to_buffer_around(int x, int y, BITMAP* source, const zul::Rect& hole) {
    BITMAP* buffer = DoubleBuffer::getBuffer();
    if (!buffer || !source)
        return;
    tell_drawn_picture(source, buffer, x, y, PictureBlend::Opaque);
    // The hole cut to the source's place; the bands above and below it, then left and right.
    const int right = x + source->w;
    const int bottom = y + source->h;
    const int top = std::clamp(hole.y1, y, bottom);
    const int low = std::clamp(hole.y1 + hole.getHeight(), top, bottom);
    const int left = std::clamp(hole.x1, x, right);
    const int end = std::clamp(hole.x1 + hole.getWidth(), left, right);
    const auto part = [&](int x1, int y1, int x2, int y2) {
        // Empty bands are skipped; source coordinates are the band's buffer coordinates less the
        // source's corner.
        if (x2 > x1 && y2 > y1)
            blit(source, buffer, x1 - x, y1 - y, x1, y1, x2 - x1, y2 - y1);
    };
    part(x, y, right, top);
    part(x, low, right, bottom);
    part(x, top, left, low);
    part(end, top, right, low);
}

void draw_to_buffer(int x, int y, BITMAP* sprite) {
    BITMAP* buffer = DoubleBuffer::getBuffer();
    if (buffer && sprite) {
        tell_drawn_picture(sprite, buffer, x, y, PictureBlend::Masked);
        draw_sprite(buffer, sprite, x, y);
    }
}

void draw_bitmap_to_buffer(int x, int y, BITMAP* source, bool alpha, int opacity) {
    // draw_bitmap returns on a null picture, so without an instance nothing is drawn.
    draw_bitmap(source, DoubleBuffer::getBuffer(), x, y, alpha, opacity);
}

}  // namespace alw
