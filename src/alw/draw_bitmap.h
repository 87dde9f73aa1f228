// The one routine by which the toolkit draws a picture masked, translucent or through its own
// alpha channel, and a translucent fill. On 32-bit pictures in memory both do Allegro's sums in
// their own loops, without touching Allegro's blender or drawing mode.
#ifndef ALW_DRAW_BITMAP_H
#define ALW_DRAW_BITMAP_H

#include "alw/allegro_fwd.h"
#include "zul/geometry.h"

namespace alw {

// Draws the whole source with its top-left corner at (x, y); nothing when either is null.
//   alpha off, opacity < 0:  masked (the mask colour stays see-through);
//   alpha off, opacity >= 0: translucent at that opacity (0..255);
//   alpha on,  opacity < 0:  through the source's alpha channel;
//   alpha on,  opacity >= 0: through the alpha channel lowered by 255 - opacity (opacity is
//                            limited to 255, which leaves the channel as it is).
void draw_bitmap(BITMAP* source, BITMAP* destination, int x, int y, bool alpha, int opacity);
// draw_bitmap without telling the draw watcher of the picture: for the face of a widget, which
// the watcher hears of as the widget itself (a button's).
void draw_face(BITMAP* source, BITMAP* destination, int x, int y, bool alpha, int opacity);
// draw_bitmap masked (alpha off, no opacity), told as the ground of the destination: a map's
// terrain tile, a battle field's tile or wall, under the figures that stand on them.
void draw_ground(BITMAP* source, BITMAP* destination, int x, int y);
// Allegro's blit of the source's part (cut to the source) to (x, y) of the destination, told
// as that part drawn solid, so that a watcher brings along what was drawn on the source there
// (a map's window copied to the screen); as the ground of the destination when asked (the map
// view under the texts drawn over it).
void copy_part(BITMAP* source, BITMAP* destination, const zul::Rect& part, int x, int y, bool background = false);
// A 32-bit copy of the source whose alpha channel is lowered by 255 - opacity, as draw_bitmap
// draws it with alpha on and that opacity (drawn with alpha on and no opacity, it shows the
// same); the caller owns it. Null for a null source or when it cannot be made.
BITMAP* create_faded_copy(BITMAP* source, int opacity);
// Blends the colour over the rectangle at the opacity (0..255): the pixels of rectfill with
// the corners given in Allegro's translucent mode after set_trans_blender(0, 0, 0, opacity),
// for 32-bit pictures in memory without Allegro's drawing mode (the other pictures go through
// it, solid mode after). An opacity below 0 fills solid (rectfill).
void fill_translucent(BITMAP* destination, int x1, int y1, int x2, int y2, int colour, int opacity);

}  // namespace alw

#endif
