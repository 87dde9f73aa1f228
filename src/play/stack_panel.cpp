/*
 * Draws the selected army's units onto the panel target bitmap, one 40-pixel slot each in rows of
 * ten from the layout's stack position. Each slot can hold a tinted square behind a selected unit,
 * the unit's front-facing battle picture, hit-point and armour bars, and a row of status icons.
 * Battle pictures come from a cache keyed by picture name. Each draw_stack_panel pass ends with
 * endFrame, and release_stack_panel_pictures empties the cache. A transport's carried army is
 * drawn last, as one picture from the "armies_v1" resources.
 */
#include "play/stack_panel.h"

#include <allegro.h>

#include <memory>
#include <string>
#include <vector>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "alw/draw_bitmap.h"
#include "alw/frame_pictures.h"
#include "alw/resource_manager.h"
#include "app/common/end_turn.h"
#include "app/resolution_config.h"
#include "army/army.h"
#include "army/transport_army.h"
#include "army/unit.h"
#include "play/play_screen_draw.h"
#include "rules/unit_template.h"
#include "world/player.h"

namespace {

// Slot n sits at column n % 10 and row n / 10. For example, slot 13 is drawn at stackPos + (120,
// 40).
constexpr int kSlot = 40;
constexpr int kSlotsPerRow = 10;
// rectfill includes both ends, so a full bar covers x to x + 24.
constexpr int kBarLength = 24;
constexpr int kBarX = 8;
constexpr int kActingOpacity = 100;
constexpr int kSpentOpacity = 120;
constexpr int kVeteranArmourSkill = 59;

// A predicate and the resource name passed to draw_stack_icon; the icon is drawn only when the
// predicate returns true.
struct StatusIcon {
    bool (*shows)(const Unit&);
    const char* name;
};

// In order; each shown icon takes the next place.
const StatusIcon status_icons[] = {
    {[](const Unit& u) { return u.skills.has(72); }, "GFX_CLOAK_ICON"},
    {[](const Unit& u) { return u.canFly(); }, "WING"},
    {[](const Unit& u) { return !u.canFly() && u.skills.has(25); }, "GFX_WAVE_ICON"},
    {[](const Unit& u) { return u.effects.getLevel(52) > 0; }, "GFX_EYE"},
    {[](const Unit& u) { return u.getMorale() > 1; }, "GFX_HIGH_MORALE_ICON"},
    {[](const Unit& u) { return u.getMorale() < 1; }, "GFX_LOW_MORALE_ICON"},
    {[](const Unit& u) { return u.skills.has(71); }, "GFX_KNIFE_ICON"},
    {[](const Unit& u) { return u.skills.has(67); }, "GFX_BERSERK_ICON"},
    {[](const Unit& u) { return u.skills.has(29) || u.skills.has(30); }, "GFX_BLESS_ICON"},
    {[](const Unit& u) { return u.effects.has(10); }, "DISEASE"},
    {[](const Unit& u) { return u.effects.has(9); }, "POISON"},
    {[](const Unit& u) { return u.effects.has(43); }, "GFX_BLOODLUST_ICON"},
};

// A bar of two pixel rows from x: the filled part for value of maximum, the rest missing.
void draw_bar(BITMAP* target, int x, int y, int value, int maximum, int filled, int missing) {
    // The ratio is worked in double so small fractions are not lost to integer division. For
    // example, 30 of 120 gives 25.0, so end = x + 6. Callers draw a bar only when maximum is
    // positive.
    const double percent = value * 100.0 / maximum;
    const int end = x + static_cast<int>(percent * kBarLength / 100);
    rectfill(target, x, y, end, y + 1, filled);
    // At full value the missing part is skipped. Otherwise it starts at end + 1, so the two
    // colours never overlap.
    if (value < maximum)
        rectfill(target, end + 1, y, x + kBarLength, y + 1, missing);
}

// The units' pictures, copied out of the datafile once and kept while the panel shows them.
alw::FramePictures<std::string, std::shared_ptr<alw::albitmap>>& unit_pictures() {
    // Never destroyed: deinit_game, run at exit, lets go of its pictures after the function
    // statics made later than its registration would have gone.
    static auto* pictures = new alw::FramePictures<std::string, std::shared_ptr<alw::albitmap>>;
    return *pictures;
}

// The unit's picture facing front, dismounted under effect 48; null when it has none.
const std::shared_ptr<alw::albitmap>& battle_picture(const Unit& unit) {
    // A static empty pointer, so the returned reference stays valid for units without a template.
    static const std::shared_ptr<alw::albitmap> none;
    const UnitTemplate* record = unit.getTemplate();
    if (record == nullptr)
        return none;
    const bool dismounted = unit.effects.has(48);
    // The key is the picture name for the facing and the dismounted state; the lambda fills the
    // entry from the unit's template.
    return unit_pictures().get(record->battlePictureName(true, dismounted),
                               [&](std::shared_ptr<alw::albitmap>& picture) {
                                   picture = record->getBattlePicture(true, dismounted);
                               });
}

}  // namespace

void release_stack_panel_pictures() { unit_pictures().clear(); }

void draw_stack_panel(const Army* army) {
    BITMAP* target = get_panel_target_bitmap();
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    // Any missing piece leaves the panel undrawn.
    if (!army || !target || !layout)
        return;
    // Two 38-pixel squares, filled once per call and reused for every selected slot. They are
    // drawn 2 pixels in, inside the slot's edge.
    alw::albitmap acting(create_bitmap(kSlot - 2, kSlot - 2));
    alw::albitmap spent(create_bitmap(kSlot - 2, kSlot - 2));
    clear_to_color(acting.get(), alw::color_green);
    clear_to_color(spent.get(), alw::color_dark_rose);
    const std::vector<Unit*> units = army->getUnits();
    // A flag list shorter than the units counts the remaining units as not selected.
    const std::vector<int> selected = army->getSelectedFlags();
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Unit& unit = *units[i];
        const int slot = static_cast<int>(i);
        const int x = layout->stackPos.x + slot % kSlotsPerRow * kSlot;
        const int y = layout->stackPos.y + slot / kSlotsPerRow * kSlot;
        if (i < selected.size() && selected[i]) {
            // A unit can act when it has moves left and either has energy or is tireless.
            const bool canAct = unit.moves > 0 && (unit.energy > 0 || unit.isTireless());
            alw::draw_bitmap(canAct ? acting.get() : spent.get(), target, x + 2, y + 2, false,
                             canAct ? kActingOpacity : kSpentOpacity);
        }
        if (const std::shared_ptr<alw::albitmap>& picture = battle_picture(unit)) {
            if (!picture->empty()) {
                const int w = picture->getWidth();
                const int h = picture->getHeight();
                // A narrow picture is centred across the slot. A tall one keeps its foot on the
                // slot's bottom edge and rises above the slot: a 30 by 50 picture gets dx = 5 and
                // dy = -10.
                const int dx = w < kSlot ? (kSlot - w) / 2 : 0;
                const int dy = h < kSlot ? (kSlot - h) / 2 : kSlot - h;
                alw::draw_bitmap(picture->get(), target, x + dx, y + dy, true, -1);
            }
        }
        if (show_health_armour) {
            if (unit.maxHitPoints > 0)
                draw_bar(target, x + kBarX, y + 1, unit.hitPoints, unit.maxHitPoints, makecol(173, 35, 35),
                         makecol(255, 205, 243));
            const int maxArmour = unit.getMaxArmourTotal();
            if (maxArmour > 0) {
                // When skill kVeteranArmourSkill is above level 1, the armour bar uses its other
                // pair of colours.
                const bool veteran = unit.skills.getLevel(kVeteranArmourSkill) > 1;
                draw_bar(target, x + kBarX, y + 4, unit.getArmourTotal(), maxArmour,
                         veteran ? makecol(205, 127, 50) : makecol(49, 109, 173),
                         veteran ? makecol(192, 192, 192) : makecol(148, 193, 242));
            }
        }
        // k counts only the icons shown, so the first shown icon always takes place 1, whichever
        // icons before it were skipped.
        int k = 0;
        for (const StatusIcon& icon : status_icons)
            if (icon.shows(unit))
                draw_stack_icon(slot, ++k, icon.name);
    }
    // Closes this pass over the picture cache; it must come after every battle_picture call of the
    // pass.
    unit_pictures().endFrame();
    if (const std::shared_ptr<TransportArmy> transport = army->getTransport())
        if (const Army* cargo = transport->getCargoArmy()) {
            BITMAP* picture =
                static_cast<BITMAP*>(alw::ResourceManager::getInstance()->getObject("armies_v1", cargo->getPictureName()));
            if (picture)
                alw::draw_bitmap(picture, target, layout->stackPos.x + 100, layout->stackPos.y + 20, true, -1);
        }
}
