/*
 * Builds two modal dialogs in which every button only closes the dialog: arrow buttons on the
 * cells around an army's cell, and a board of an army's twenty unit slots. MoveArmyDialog puts its
 * origin at the cell up and to the left of the army. It places each arrow at the neighbour's
 * screen point minus that origin's, so the buttons sit over the map cells. ChangeWeaponDialog
 * centres itself, adds Ok and Cancel, then adds a number, backdrop, unit picture and frame for
 * each slot, and sets the components' opacity before construct(). The run_ functions create a
 * dialog and hand it to launch_dialog.
 */
#include "play/army_dialogs.h"

#include <allegro.h>

#include <vector>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/widgets.h"
#include "app/common/quorvane_config.h"
#include "app/common/services.h"
#include "app/game_fonts.h"
#include "app/screen_utils.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "play/dialog_runner.h"
#include "play/map_cursor.h"
#include "play/map_view.h"
#include "world/map_queries.h"
#include "zul/format.h"
#include "zul/log.h"

namespace {

// Style passed to the text buttons (Close, Ok, Cancel).
constexpr int kButtonStyle = 1;
// A map cell in pixels: the size of the blank arrow and the side of a slot's tile.
constexpr int kCellSize = 40;
// Twenty slots are always drawn; units past the twentieth are not shown.
constexpr int kSlots = 20;
constexpr int kSlotHeight = 44;
// Backdrop opacity of a filled slot; kEmptyOpacity is an empty slot's, and kUnselectedOpacity is
// used for the picture of a unit outside the selection.
constexpr int kUnitOpacity = 225;
constexpr int kEmptyOpacity = 120;
constexpr int kUnselectedOpacity = 90;

// The picture file, or a blank of a cell's size (drawn as nothing) and a Warning.
alw::albitmap load_arrow(const std::string& file) {
    alw::albitmap picture(file.c_str());
    if (picture.empty()) {
        ZUL_LOG_WARNING("MoveArmyDialog") << zul::Format("picture %1% missing: the arrow is drawn without it") % file;
        // A missing file still gives a cell-sized button, cleared to the mask colour so that it
        // shows as nothing.
        picture.reset(alw::create_bitmap32(kCellSize, kCellSize));
        picture.clear(alw::color_mask);
    }
    return picture;
}

}  // namespace

MoveArmyDialog::MoveArmyDialog(const zul::Point& cell)
    : QuorvaneInGameDialog("", map_col_to_screen_x(cell.x - 1), map_row_to_screen_y(cell.y - 1),
                           alw::DoubleBuffer::getBuffer()),
      cellX_(cell.x),
      cellY_(cell.y) {
    std::vector<zul::Point> neighbours;
    collect_cells_around(cell.x, cell.y, neighbours, false);
    const zul::Point corner = map_cell_to_screen(cell.x - 1, cell.y - 1);
    for (const zul::Point& next : neighbours) {
        // The direction from the army's cell to the neighbour picks the file, and the one picture
        // serves as all three of the button's pictures.
        const alw::albitmap arrow = load_arrow(arrowFile(zul::direction_name(cell, next)));
        addComponent(new alw::ButtonProc<MoveArmyDialog>(get_font_sylfaen15(), alw::ButtonBase::eExit, false,
                                                         arrow.clone(), arrow.clone(), arrow.clone(),
                                                         map_cell_to_screen(next.x, next.y) - corner, this, nullptr,
                                                         "", "", -1));
    }
    addComponent(new alw::ButtonProc<MoveArmyDialog>(get_font_sylfaen15(), alw::ButtonBase::eExit, false,
                                                     kButtonStyle, zul::Point(200, 200), this, nullptr, "Close", "",
                                                     KEY_ESC));
}

MoveArmyDialog::~MoveArmyDialog() = default;

// E.g. "East" gives "assets/images/arrow_East.bmp"; the direction's case is kept.
std::string MoveArmyDialog::arrowFile(const std::string& direction) {
    return "assets/images/arrow_" + direction + ".bmp";
}

ChangeWeaponDialog::ChangeWeaponDialog(Army& army)
    : CustomBitmapsDialogBase("Change weapon dialog", 0, 0, alw::DoubleBuffer::getBuffer()), army_(army) {
    const zul::Point at = centre_on_screen(zul::Point(640, 480));
    setPosition(at.x, at.y);
    addComponent(new alw::BitmapProc("", dialogPicture("dialog640x480"), zul::Point(0, 0)));
    for (const auto& button : {std::make_pair("Ok", 450), std::make_pair("Cancel", 540)})
        addComponent(new alw::ButtonProc<ChangeWeaponDialog>(get_font_sylfaen15(), alw::ButtonBase::eExit, false,
                                                             kButtonStyle, zul::Point(button.second, 430), this,
                                                             nullptr, button.first, "", -1));

    alw::Font* font = get_font_sylfaen15();
    const std::vector<Unit*> units = army.getUnits();
    // Units not in this list get their picture dimmed to kUnselectedOpacity.
    const ArmyUnitList selected(true, &army);
    for (int s = 0; s < kSlots; ++s) {
        Unit* unit = s < static_cast<int>(units.size()) ? units[s] : nullptr;
        const zul::Point corner = slotCorner(s);
        const zul::Point tile = corner + zul::Point(20, 0);
        if (unit != nullptr) {
            // Centres the number in the 44-pixel slot: a 20-pixel font drops (44 - 20) / 2 = 12,
            // and a font at least as tall as the slot is not moved.
            const int drop = font->getHeight() < kSlotHeight ? (kSlotHeight - font->getHeight()) / 2 : 0;
            addComponent(new alw::Label(font, std::to_string(s + 1) + ".", alw::color_black, corner + zul::Point(0, drop)));
        }
        addComponent(new alw::BitmapProc(tile, zul::Point(kCellSize, kCellSize),
                                         unit ? alw::color_parchment : alw::color_gray, -1,
                                         unit ? kUnitOpacity : kEmptyOpacity));
        if (unit != nullptr) {
            const std::shared_ptr<alw::albitmap> picture = unit->getBattlePicture(true, false);
            auto* shown = new alw::BitmapProc("", picture ? picture->clone() : nullptr, tile);
            shown->setAlpha(true);
            if (!selected.contains(unit))
                shown->setOpacity(kUnselectedOpacity);
            addComponent(shown);
        }
        // The right and bottom edges, corner.x + 60 and corner.y + 40, are the tile's own (the
        // tile starts 20 right of the corner), so the box frames the 40-pixel tile.
        addComponent(new alw::StaticBoxProc(font, zul::Rect(tile.x, tile.y, corner.x + 60, corner.y + 40), "",
                                            alw::color_black, -1, nullptr));
    }
    // Applied after every component has been added and before construct().
    setComponentsOpacity(dialog_alpha, false);
    alw::AllegroDialogBase::construct();
    if (qvx::display().isPlayStateCurrent())
        set_cursor_by_id(eCursorDefault);
}

ChangeWeaponDialog::~ChangeWeaponDialog() = default;

// Slots 0 to 9 form the left column and 10 to 19 the right: slot 3 is at (20, 152), slot 13 at
// (220, 152).
zul::Point ChangeWeaponDialog::slotCorner(int slot) {
    return slot < 10 ? zul::Point(20, 20 + kSlotHeight * slot) : zul::Point(220, 20 + kSlotHeight * (slot - 10));
}

// The move dialog is opened at the army's map cell.
void run_move_army_dialog(Army& army) { launch_dialog(new MoveArmyDialog(army.getPosition())); }

void run_change_weapon_dialog(Army& army) { launch_dialog(new ChangeWeaponDialog(army)); }
