// While the pointer rests over the map view the play screen names what lies under it: an
// animated frame marks the cell, and a pop-up text next to the pointer names the army and the
// site there with their owners and the terrain, on red when they are hostile; the owner's
// small picture stands left of the text, and pointing at another own army while one is
// selected shows the pictures of its units and the count of the joined army above the text.
//
// Render thread only.
#ifndef QV_PLAY_MAP_HOVER_H
#define QV_PLAY_MAP_HOVER_H

#include <string>
#include <vector>

#include "zul/point.h"

class Army;
class MapPos;
class Player;
class Unit;

// What the pop-up says of one cell of the loaded map.
struct MapHoverText {
    std::string text;
    bool hostile = false;
    const Player* owner = nullptr;  // the army's owner, else the site's; null: none
};

// The army line ("Army of <owner>"), the site line (its name, else its type name with a
// capital first letter; a capturable site "(owned by ...)" or "(enslaved by ...)", a friendly
// site's training), then "Terrain: <name>"; with the test data switched on the position and the
// ids follow. The army is the cell's (of two, the lower pool id), the site the cell's; an owner
// id naming no player reads "Neutral".
MapHoverText map_hover_text(const MapPos& cell);

// The join preview's count: "<units> + " and "<selected units>", the second part fitting (the
// joined army holds at most 20) or not.
struct JoinCount {
    std::string first;
    std::string second;
    bool fits = true;
};
JoinCount join_count(const Army& pointed, const Army& selected);

// The unit pictures' places in two rows (the first ten units, then the rest), bottom-aligned,
// and the rectangle around them ((0, 0) to the wider row's width, both rows' heights).
struct UnitPictureLayout {
    std::vector<zul::Point> places;
    zul::Point size;
};
UnitPictureLayout layout_unit_pictures(const std::vector<Unit*>& units, bool dismount);

#endif
