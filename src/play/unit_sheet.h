// The unit sheet over the map view while the pointer rests on a unit of the stack panel: the
// sheet's background with one page of the unit's description (on the first page also the
// unit's weapons and armour with their protection pips), the portrait fading in, the slot
// blinking with the wheel's two arrows beside it, and the hint between them. Its pictures hang
// on the hover pop-up.
#ifndef QV_PLAY_UNIT_SHEET_H
#define QV_PLAY_UNIT_SHEET_H

#include <memory>

#include "alw/bitmap.h"
#include "alw/sprite.h"

class Unit;
struct ArmourData;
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

// The blinking slot marker: a white double frame around the 40 x 40 slot whose top-left corner
// it is given, and the wheel's up and down arrows 90 to 110 pixels right of the point it is
// drawn at (above and below the hint), translucent; shown 5 frames of 10.
class StackAreaHelpSprite : public alw::Sprite {
public:
    explicit StackAreaHelpSprite(const zul::Point& slotCorner) : slot_(slotCorner) {}
    int getFrameCount() const override { return 10; }
    zul::Point getFrameSize() const override { return zul::Point(0, 0); }
    void draw(int x, int y, BITMAP* target) override;

private:
    zul::Point slot_;
};

// The equipment block of the sheet's first page: the first weapon, the shield and a second
// weapon in a row from (x, y), 75 pixels apart; under them helmet, mail and boots (a spent
// piece dimmed), each with its protection pips 42 pixels lower.
void draw_unit_equipment(const Unit& unit, BITMAP* target, int x, int y);
// The piece's protection: a column of pips a body zone it covers, from the sixth zone to the
// first, 8 pixels apart each way and centred on five columns; of a zone's capacity the unit's
// present points are lit, the rest empty.
void draw_armour_pips(const Unit& unit, const ArmourData& piece, int x, int y, BITMAP* target);

// What the stack area keeps of its sheet.
struct UnitSheet {
    alw::albitmap sheet;
    alw::albitmap portrait;
    unsigned sheetId;
    unsigned portraitId;
    unsigned markerId;
    unsigned hintId;
    std::shared_ptr<objinf::ObjectInfoPrinter> printer;
};

// How many wheel steps the unit's page (0 "Main" to 4 "Spells") takes: a page too long for the
// sheet (a hero's many skills at 800 x 600) is cut into parts that each fit above its foot; 1
// for a page that fits.
int unit_sheet_parts(const Unit& unit, int page);
// The sheet of the unit in the stack slot (0 to 19) on the page (0 "Main" to 4 "Spells") and
// the page's part (from 0, kept to the parts there are; its hint names it: "Skills 2/3"), made
// anew and attached to the hover pop-up (render thread).
void show_unit_sheet(UnitSheet& sheet, const Unit& unit, int slot, int page, int part = 0);

#endif
