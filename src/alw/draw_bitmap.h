// The one routine by which the toolkit draws a picture masked, translucent or through its own
// alpha channel.
#ifndef ALW_DRAW_BITMAP_H
#define ALW_DRAW_BITMAP_H

#include "alw/allegro_fwd.h"

namespace alw {

// Draws the whole source with its top-left corner at (x, y); nothing when either is null.
//   alpha off, opacity < 0:  masked (the mask colour stays see-through);
//   alpha off, opacity >= 0: translucent at that opacity (0..255);
//   alpha on,  opacity < 0:  through the source's alpha channel;
//   alpha on,  opacity >= 0: through the alpha channel lowered by 255 - opacity (opacity is
//                            limited to 255, which leaves the channel as it is).
void draw_bitmap(BITMAP* source, BITMAP* destination, int x, int y, bool alpha, int opacity);

}  // namespace alw

#endif
