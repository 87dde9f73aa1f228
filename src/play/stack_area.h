// The army stack panel's screen area ("Stack"): while the pointer rests over a unit of the
// selected army, and no board, menu or work of the game has the input (as the map's own hover
// asks), the map view is covered by a sheet about that unit (its portrait fading in,
// its equipment and one page of its description), the slot blinks and the mouse wheel pages
// through the sheet; over a transport's panel a short text about the carried army is shown.
// The pictures hang on the hover pop-up.
#ifndef QV_PLAY_STACK_AREA_H
#define QV_PLAY_STACK_AREA_H

#include <memory>

#include "alw/bitmap.h"
#include "play/unit_sheet.h"
#include "zul/point.h"
#include "zul/screen_area.h"

class Unit;

namespace game {

class StackAreaOwner : public zul::AreaOwner {
public:
    // Registers the wheel listeners (forward: next page, back: previous page) and becomes
    // stack_area_owner.
    StackAreaOwner();
    // Removes the listeners.
    ~StackAreaOwner() override;

    void onEnter() override {}
    // Clears the pop-up; no slot, page 0 (its first part).
    void onLeave() override;
    void onHover() override;

    int getSlot() const { return slot_; }
    int getPage() const { return page_; }
    // The part shown of a page too long for the sheet (from 0, its first part).
    int getPart() const { return part_; }
    // The wheel: pages forward or back through the sheet of the recorded slot's unit, from the
    // last page to the first and back (nothing without a recorded slot; forward nothing over an
    // empty one either). A page cut in parts shows its first part whichever way the wheel comes
    // onto it; the next step that way shows its next part, a step the other way the part before.
    void nextPage();
    void previousPage();

private:
    enum class Way { Forward, Back };
    // A wheel step the way: the next or previous part of the page (by the way the page is
    // read), or the first part of the next page that way.
    void turn(Way way);
    // The page next to the one shown, that way.
    int pageAfter(Way way) const;
    int lastPage() const;
    // The parts of the page for the recorded slot's unit (1 without one).
    int parts(int page) const;

    int slot_ = -1;
    int page_ = 0;
    int part_ = 0;
    // The way the wheel came onto the page shown: its parts are read that way.
    Way reading_ = Way::Forward;
    bool redraw_ = false;
    UnitSheet sheet_;
};

}  // namespace game

// The one stack owner while the play screen is up; null otherwise.
extern game::StackAreaOwner* stack_area_owner;

// The wheel listeners (input kinds 8 and 9).
void stack_page_next(void* owner);
void stack_page_previous(void* owner);

#endif
