// The one back buffer of the process. Every frame is composed in it (the scene, sprites,
// dialogs, tooltips: Allegro's GUI is pointed at it too) and copied to the screen once, at the
// end of the frame, by flip. The pointer is shown either by the system (a hardware cursor, or
// Allegro's own pointer on the screen) or by the game, which draws Allegro's current mouse
// sprite into the back buffer at the pointer position just before the copy.
//
// Every operation is static and acts on the one instance, which exists from init to deinit.
// Used by the render thread only.
#ifndef ALW_DOUBLE_BUFFER_H
#define ALW_DOUBLE_BUFFER_H

#include "alw/allegro_fwd.h"
#include "alw/bitmap.h"
#include "zul/geometry.h"

namespace alw {

class DoubleBuffer {
public:
    // Creates the instance when there is none (a buffer of the screen's size and colour depth,
    // cleared, made the bitmap Allegro's GUI draws on) and applies the remembered cursor mode.
    // Then, when the system pointer is used, asks for a hardware cursor and shows the pointer
    // on the screen. Calling it again only repeats that last step.
    static void init();
    // Destroys the instance (and the buffer) when it exists; Allegro's GUI draws on the
    // screen again.
    static void deinit();
    static bool isInitialized();
    // The back buffer; null while there is no instance.
    static BITMAP* getBuffer();

    // Chooses who draws the pointer: true, the game (in flip); false, the system. The choice
    // is remembered while no instance exists and applied by the next init.
    static void draw_own_mouse(bool own);
    // Draws the game's pointer through its alpha channel. Nothing without an instance.
    static void setAlphaCursor(bool alpha);
    // Shows or hides the pointer, whoever draws it. Nothing without an instance.
    static void setMouseVisible(bool visible);

    // Ends a frame: draws the game's pointer into the buffer (when it is the game's, visible,
    // and the pointer lies on the screen) and copies the buffer to the screen.
    static void flip();

    bool ownsCursor() const { return ownCursor_; }
    bool hasAlphaCursor() const { return alphaCursor_; }
    bool isCursorVisible() const { return cursorVisible_; }

private:
    DoubleBuffer();
    DoubleBuffer(const DoubleBuffer&) = delete;
    DoubleBuffer& operator=(const DoubleBuffer&) = delete;

    bool ownCursor_ = false;
    bool alphaCursor_ = false;
    bool cursorVisible_ = true;
    albitmap buffer_;
};

// Blits the whole source into the back buffer with its top-left corner at (x, y).
void blit_to_buffer(int x, int y, BITMAP* source);
// The same but for the hole (from its top-left corner, getWidth() x getHeight() pixels of the
// buffer), which the caller covers whole afterwards: the copy of pixels that would be drawn
// over at once is left out. The draw watcher hears of the whole source.
void blit_to_buffer_around(int x, int y, BITMAP* source, const zul::Rect& hole);
// Draws the sprite into the back buffer at (x, y), the mask colour left see-through.
void draw_to_buffer(int x, int y, BITMAP* sprite);
// draw_bitmap of the source into the back buffer at (x, y) with the alpha flag and opacity.
void draw_bitmap_to_buffer(int x, int y, BITMAP* source, bool alpha, int opacity);

}  // namespace alw

#endif
