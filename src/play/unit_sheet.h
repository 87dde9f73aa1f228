// The unit sheet over the map view while the pointer rests on a unit of the stack panel: the
// sheet's background with one page of the unit's description, the portrait fading in, and the
// hint between the wheel's arrows. Its pictures hang on the hover pop-up.
#ifndef QV_PLAY_UNIT_SHEET_H
#define QV_PLAY_UNIT_SHEET_H

#include <memory>

#include "alw/bitmap.h"
#include "alw/sprite.h"

class Unit;
namespace objinf {
class ObjectInfoPrinter;
}

// The portrait's fade-in level, shared by the successive portrait sprites (75 for a new slot).
extern int unit_portrait_opacity;

// A picture that fades in: each new frame 15 more opacity, up to the maximum, kept in
// unit_portrait_opacity.
class UnitPicSprite : public alw::FrameSprite {
public:
    explicit UnitPicSprite(int maximum) : maximum_(maximum) {}
    bool animate() override;

private:
    int maximum_;
};

// What the stack area keeps of its sheet.
struct UnitSheet {
    alw::albitmap sheet;
    alw::albitmap portrait;
    unsigned sheetId;
    unsigned portraitId;
    unsigned hintId;
    std::shared_ptr<objinf::ObjectInfoPrinter> printer;
};

// The sheet of the unit in the stack slot (0 to 19) on the page (0 "Main" to 4 "Spells"), made
// anew and attached to the hover pop-up (render thread).
void show_unit_sheet(UnitSheet& sheet, const Unit& unit, int slot, int page);

#endif
