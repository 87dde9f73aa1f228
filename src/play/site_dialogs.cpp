/*
 * Builds the hut and portal boards as radio dialogs whose drawBody writes the ticked choice back
 * into the site on every draw, so the site follows the selection with no accept step. onKey
 * catches N and P, finds the owner's next matching site in that type's pool through step_in_pool,
 * points the dialog at it, ticks its current mode and then brings it into view with follow_site.
 * The portal board keeps its Dark Knight picture and labels as named components, and
 * showDarkKnight refreshes them after each step. Both boards are launched as question dialogs
 * drawn on the double buffer.
 */
#include "play/site_dialogs.h"

#include <allegro.h>

#include <cstddef>
#include <string>
#include <vector>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/draw_bitmap.h"
#include "alw/widgets.h"
#include "app/common/army_services.h"
#include "app/game_fonts.h"
#include "app/video.h"
#include "army/unit.h"
#include "play/dialog_runner.h"
#include "play/info_panel.h"
#include "play/map_view.h"
#include "rules/rule_tables.h"
#include "rules/unit_template.h"
#include "sites/hut.h"
#include "sites/portal.h"

namespace {

// The hut's call of a wolf pack makes this unit type; it is shown by one picture of the pack.
constexpr int kWolfPackType = 13;
// An index into unit_pictures, drawn once in place of a row of units; drawBody checks it against
// the table's size and for an empty picture before use.
constexpr int kWolfPackPicture = 97;
// The units a hut will make are drawn this far apart from the dialog's (40, 170).
constexpr int kUnitStep = 18;

// The hut's choices by its kind: orcs (1) and Uruk-hai (2); any other kind only "None".
std::vector<std::string> hut_choices(int kind) {
    if (kind == 1)
        return {"None", "Orc infantry", "Orc archer", "Wolfraider", "Call wolfpack"};
    if (kind == 2)
        return {"None", "Uruk with second axe", "Uruk shielded", "Uruk pikeman"};
    return {"None"};
}

// The next (forward) or previous site of the pool after the current one, wrapping, that the
// test admits; the current one itself is never found; null when there is none.
template <class Site, class Admits>
Site* step_in_pool(const Site& current, bool forward, Admits admits) {
    // Site ids index Site::list, so the walk starts at current.id and visits each of the other
    // size - 1 slots once.
    const std::vector<Site*>& pool = Site::list;
    const int size = static_cast<int>(pool.size());
    const int start = current.id;
    for (int step = 1; step < size; ++step) {
        // The second modulo keeps a backward step non-negative: with size 5 and start 0, one step
        // back gives (-1 % 5 + 5) % 5 = 4, the last slot.
        const int i = ((forward ? start + step : start - step) % size + size) % size;
        Site* site = pool[static_cast<std::size_t>(i)];
        // Null slots and sites out of use are skipped before the owner's test sees them.
        if (site != nullptr && site != &current && site->isInUse() && admits(*site))
            return site;
    }
    return nullptr;
}

// The stepped-to site comes into view, its garrison selected and its information shown.
void follow_site(StaticMapObj& site) {
    center_camera_on(&site);
    if (Army* garrison = site.getArmy())
        select_map_object(garrison);
    show_site_info(&site);
}

// Allegro key values carry the scancode in the high byte.
int scancode_of(int key) { return key >> 8; }

struct KnightShown {
    BITMAP* picture = nullptr;
    std::string name;
    std::string status;
    int statusColor = -1;
};

// With no Dark Knight the status stays empty, which showDarkKnight reads as "keep what is shown";
// the picture is a copy that the caller must hand on or destroy.
KnightShown knight_of(const Portal& portal) {
    KnightShown shown;
    if (const Unit* knight = portal.getDarkKnight()) {
        shown.picture = picture_copy(knight->getBattlePicture(true, false));
        shown.name = knight->name;
        const bool alive = knight->isInUse();
        shown.status = alive ? "(alive)" : "(dead)";
        shown.statusColor = alive ? alw::color_green : alw::color_red;
    }
    return shown;
}

}  // namespace

// ---- The hut

EditHutDialog::EditHutDialog(Hut& hut_, BITMAP* canvas)
    : RadioDialogBase(hut_.kind == 2 ? "Uruk-hai Hut" : "Orc hut", canvas), hut(&hut_) {
    int y = 60;
    for (const std::string& choice : hut_choices(hut->kind)) {
        addRadio(choice, y);
        y += 20;
    }
    select(hut->productionMode);
}

void EditHutDialog::drawBody() {
    // Written on every draw, so the hut's production follows the tick at once; onKey therefore has
    // to tick the new hut's mode before the next draw.
    hut->productionMode = getSelected();
    const int type = hut->getProductionUnitType();
    BITMAP* canvas = getCanvas();
    if (canvas == nullptr)
        return;
    const int x = getX() + 40;
    const int y = getY() + 170;
    // The wolf pack is shown by one picture, not by a count of units.
    if (type == kWolfPackType) {
        if (kWolfPackPicture < static_cast<int>(unit_pictures.size()) && unit_pictures[kWolfPackPicture] &&
            !unit_pictures[kWolfPackPicture]->empty())
            alw::draw_bitmap(unit_pictures[kWolfPackPicture]->get(), canvas, x, y, false, -1);
        return;
    }
    const UnitTemplate* record = type > 0 ? unit_template_record(type) : nullptr;
    const std::shared_ptr<alw::albitmap> picture = record ? record->getBattlePicture(true, false) : nullptr;
    if (!picture || picture->empty())
        return;
    // The units are laid left to right 18 pixels apart: three of them start at x, x + 18 and x +
    // 36.
    const int count = hut->getProductionAmount(type);
    for (int i = 0; i < count; ++i)
        alw::draw_bitmap(picture->get(), canvas, x + kUnitStep * i, y, true, -1);
}

int EditHutDialog::onKey(int key) {
    const int scancode = scancode_of(key);
    // Every other key, F1 among them, gets the in-game dialog's handling.
    if (scancode != KEY_N && scancode != KEY_P)
        return QuorvaneInGameDialog::onKey(key);
    const Hut& current = *hut;
    Hut* next = step_in_pool(current, scancode == KEY_N, [&current](const Hut& other) {
        return other.owner == current.owner && other.kind == current.kind;
    });
    // No other matching hut: the key is used and nothing changes.
    if (next == nullptr)
        return 0;
    hut = next;
    // Ticked right after the switch; otherwise the next drawBody would write the previous hut's
    // choice into this one.
    select(hut->productionMode);
    follow_site(*hut);
    return 0;
}

// ---- The portal

EditPortalDialog::EditPortalDialog(Portal& portal_, BITMAP* canvas)
    : RadioDialogBase("Portal", canvas), portal(&portal_) {
    addRadio("Gargoyles", 80);
    addRadio("Dark mages", 100);
    addRadio("Nothing", 120);
    // The knight's widgets are made even without a knight (no picture, empty texts) so that
    // showDarkKnight can find them by name after a step.
    KnightShown knight = knight_of(*portal);
    auto* picture = new alw::BitmapProc("DarkKnight_Pic", knight.picture, zul::Point(45, 140));
    picture->setAlpha(true);
    addComponent(picture);
    auto* name = new alw::Label(get_font_sylfaen15(), knight.name, alw::color_gray, zul::Point(85, 140));
    name->setName("DarkKnight_Label_Name");
    addComponent(name);
    auto* status = new alw::Label(get_font_sylfaen15(), knight.status, knight.statusColor, zul::Point(85, 160));
    status->setName("DarkKnight_Label_Status");
    addComponent(status);
    select(portal->releaseMode);
}

// As for the hut, the release mode follows the tick on each draw.
void EditPortalDialog::drawBody() { portal->releaseMode = getSelected(); }

int EditPortalDialog::onKey(int key) {
    const int scancode = scancode_of(key);
    if (scancode != KEY_N && scancode != KEY_P)
        return QuorvaneInGameDialog::onKey(key);
    const Portal& current = *portal;
    Portal* next = step_in_pool(current, scancode == KEY_N,
                                [&current](const Portal& other) { return other.owner == current.owner; });
    if (next == nullptr)
        return 0;
    portal = next;
    // Ticked before the next draw for the same reason as the hut's.
    select(portal->releaseMode);
    showDarkKnight();
    follow_site(*portal);
    return 0;
}

void EditPortalDialog::showDarkKnight() {
    KnightShown knight = knight_of(*portal);
    // No knight here: the previous portal's knight stays on the board.
    if (knight.status.empty())
        return;
    // The copied picture goes to the widget; only when the widget is not found is it destroyed
    // here.
    if (auto* picture = dynamic_cast<alw::BitmapProc*>(findComponent("DarkKnight_Pic")))
        picture->setBitmap(knight.picture);
    else
        destroy_bitmap(knight.picture);
    if (auto* name = dynamic_cast<alw::Label*>(findComponent("DarkKnight_Label_Name")))
        name->setText(knight.name, -1);
    if (auto* status = dynamic_cast<alw::Label*>(findComponent("DarkKnight_Label_Status")))
        status->setText(knight.status, knight.statusColor);
}

// Each board draws on the shared double buffer.
void launch_edit_hut_dialog(Hut& hut) { launch_question_dialog(new EditHutDialog(hut, alw::DoubleBuffer::getBuffer())); }

void launch_edit_portal_dialog(Portal& portal) {
    launch_question_dialog(new EditPortalDialog(portal, alw::DoubleBuffer::getBuffer()));
}
