// The minimap picture of the play screen: the whole map at one pixel per cell, darkened where
// the screen's viewer sees nothing, stretched to the layout's "minimap_size", with the marks of
// cities, huts, villages and visible armies in their owners' colours. The map view blits it
// and frames the visible part.
#ifndef QV_PLAY_MINIMAP_PICTURE_H
#define QV_PLAY_MINIMAP_PICTURE_H

#include "zul/point.h"

namespace qvx {
class Sight;
}

// The picture itself is minimap_bitmap (play/play_screen_draw.h), remade by draw_minimap.

// Where cell (column, row) lies on a minimap of that size, relative to its top-left corner:
// each axis by its own factor (size / the map's cells on that axis), rounded up.
zul::Point minimap_cell_offset(int column, int row, const zul::Point& minimapSize);

// A cell's minimap colour: the terrain's colour, at 60 % where the sight has not seen the cell.
int minimap_cell_colour(const qvx::Sight& sight, int column, int row);

// Lets go of the cells' colours that draw_minimap keeps between frames (release_minimap_bitmap
// calls it).
void release_minimap_ground();

#endif
