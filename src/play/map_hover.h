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

#include "alw/bitmap.h"
#include "zul/geometry.h"
#include "zul/point.h"
#include "zul/screen_area.h"

class Army;
class MapPos;
class Player;
class Unit;

// What the pop-up says of one cell of the loaded map.
struct MapHoverText {
    std::string text;
    bool hostile = false;
    const Player* owner = nullptr;  // the army's owner, else the site's; null: none
    // Whose small portrait stands beside the text: the owner's, but on a hostile text the
    // hostile side's (the viewer's army in an enemy's castle shows the enemy, not the viewer).
    const Player* pictured = nullptr;
};

// The army line ("Army of <owner>"), the site line (its name, else its type name with a
// capital first letter; a capturable site "(owned by ...)" or "(enslaved by ...)", a friendly
// site's training), then "Terrain: <name>"; with the test data switched on the position and the
// ids follow. The army is the cell's (of two, the lower pool id), the site the cell's; an owner
// id naming no player reads "Neutral". What is seen and what is hostile are the screen's
// viewer's (qvx::drawn_sight), whoever's turn it is.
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

// Where the hover text's box of the size stands: at the corner right of and below the pointer's
// cursor; where it would pass the map view's right edge, left of the pointer, and where it would
// pass the view's bottom edge, above it, so that the panels beside the view keep their texts
// free (never past the view's left or top edge). The view's edges count as inside.
zul::Point hover_box_place(const zul::Point& pointer, const zul::Point& corner, const zul::Point& size,
                           const zul::Rect& view);

namespace game {

// The receiver of the screen area "Map": every frame over a cell of the loaded map it puts the
// cell's frame, the text and the pictures on the hover pop-up; off the map, while map input is
// refused and when the pointer leaves, the pop-up is cleared.
class MapAreaOwner : public zul::AreaOwner {
public:
    // Loads the cell frame's sheet (two frames side by side).
    MapAreaOwner();
    // Takes its pictures off the pop-up before they are freed.
    ~MapAreaOwner() override;

    // The pop-up's hover timer off.
    void onEnter() override;
    // The pop-up cleared; no cell hovered ((-1, -1)).
    void onLeave() override;
    // The text follows the pointer on every frame; the frame, the owner's picture and the join
    // preview are made anew when the cell changes.
    void onHover() override;

    const zul::Point& getHoveredCell() const { return hovered_; }

private:
    // The count and the unit pictures of the pointed army joining the selected one, made anew
    // only when the pair or their unit counts change.
    void makeJoinPictures(const Army& pointed, const Army& selected);

    zul::Point hovered_;
    alw::albitmap selection_;
    alw::albitmap avatar_;
    alw::albitmap count_;
    alw::albitmap join_;
    unsigned selectionId_;
    unsigned avatarId_;
    unsigned countId_;
    unsigned joinId_;
    // What the join pictures show: the two armies and their unit counts.
    int joinKey_[4] = {-1, -1, -1, -1};
};

}  // namespace game

#endif
