#include "play/unit_sheet.h"

#include <allegro.h>

#include <algorithm>
#include <string>
#include <vector>

#include "alw/colors.h"
#include "alw/display_event.h"
#include "alw/draw_bitmap.h"
#include "alw/drawn_text.h"
#include "alw/resource_manager.h"
#include "app/common/quorvane_config.h"
#include "app/game_fonts.h"
#include "app/game_states.h"
#include "app/resolution_config.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "play/info_panel.h"
#include "play/map_view.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/unit_template.h"
#include "zul/format.h"

int unit_portrait_opacity = 75;

namespace {

constexpr int kPortraitMaximum = 225;
constexpr int kFadeStep = 15;
constexpr int kSlot = 40;
constexpr int kTextTop = 60;
// The rows end as far above the sheet's foot as the text column stands in from its right,
// clear of the sheet's frame.
constexpr int kTextBottomMargin = 20;
constexpr int kMarkerFrames = 10;
constexpr int kMarkerShownFrames = 5;
constexpr int kMarkerOpacity = 128;
constexpr int kSpentPieceLight = 130;
constexpr int kEquipmentStep = 75;
constexpr int kArmourRow = 40;
constexpr int kPipsRow = 82;
constexpr int kPipStep = 8;
constexpr int kArmourLevels = 6;
// The equipment block's place below the description's top, and its least distance below the
// description's last row: a long first page pushes the block down rather than run into it.
constexpr int kEquipmentTop = 200;
constexpr int kEquipmentGap = 6;
const char* const kPageNames[] = {"Main", "Experience", "Skills", "Effects", "Spells"};

// (a - b) / 2 when a is the larger, else 0.
int centring(int a, int b) { return a > b ? (a - b) / 2 : 0; }

// The left edge of the description on a sheet of the width, "info_size" wide and 20 pixels off
// its right.
int text_x(int sheetWidth, const ResolutionConfig& layout) { return sheetWidth - 20 - layout.infoSize.x; }

// The printer of a sheet the size of the map view, over the target (none: it only measures).
std::shared_ptr<objinf::ObjectInfoPrinter> sheet_printer(BITMAP* target, const ResolutionConfig& layout) {
    const zul::Rect view = get_map_view_rect();
    const int textX = text_x(view.getWidth(), layout);
    auto printer = std::make_shared<objinf::ObjectInfoPrinter>(target, get_font_play_console(), textX,
                                                               textX + layout.infoSize.x, kTextTop,
                                                               layout.infoLineStep,
                                                               view.getHeight() - kTextBottomMargin);
    // Dark enough to read 4.5:1 on the parchment with the map showing a little through it.
    printer->setColour(1, makecol(0, 80, 0));
    printer->setColour(2, makecol(139, 0, 0));
    printer->setColour(3, alw::color_black);
    printer->setColour(4, makecol(0, 0, 255));
    if (alw::Font* big = get_font_philosopher22())
        printer->setFont(3, big, big->getHeight());
    if (alw::Font* medium = get_font_philosopher18())
        printer->setFont(4, medium, medium->getHeight());
    // A row too wide for the column (a long name, a heading) takes a smaller font, or is cut
    // short, rather than run past it to the sheet's frame.
    printer->setKeptInColumn(true);
    return printer;
}

// The sheet's background the size of the map view and its printer.
void rebuild_unit_sheet(UnitSheet& sheet, const ResolutionConfig& layout) {
    const zul::Rect view = get_map_view_rect();
    sheet.sheet.reset(alw::ResourceManager::getInstance()->getBitmapCopy("gui/dialogs", "dialog800x600"));
    if (sheet.sheet.empty())
        sheet.sheet.reset(alw::create_bitmap32(view.getWidth(), view.getHeight()));
    else
        sheet.sheet.resize(view.getWidth(), view.getHeight());
    sheet.printer = sheet_printer(sheet.sheet.get(), layout);
}

// The page of the unit's description in the parts that each fit the sheet, one a wheel step.
std::vector<InfoTable> sheet_parts(const Unit& unit, int page, const objinf::ObjectInfoPrinter& printer) {
    InfoTable table;
    unit.describe(table, page);
    return printer.pages(table);
}

BITMAP* picture_of(const std::shared_ptr<alw::albitmap>& picture) { return picture ? picture->get() : nullptr; }

BITMAP* gfx_icon(const char* name) {
    return static_cast<BITMAP*>(alw::ResourceManager::getInstance()->getObject("gfx", name));
}

}  // namespace

void StackAreaHelpSprite::draw(int x, int y, BITMAP* target) {
    if (!target || frame_ % kMarkerFrames >= kMarkerShownFrames)
        return;
    const int white = alw::color_white;
    set_trans_blender(0, 0, 0, kMarkerOpacity);
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    rect(target, slot_.x, slot_.y, slot_.x + kSlot, slot_.y + kSlot, white);
    rect(target, slot_.x + 1, slot_.y + 1, slot_.x + kSlot - 1, slot_.y + kSlot - 1, white);
    triangle(target, x + 90, y, x + 110, y, x + 100, y - 10, white);
    triangle(target, x + 90, y + 30, x + 110, y + 30, x + 100, y + 40, white);
    solid_mode();
}

void draw_armour_pips(const Unit& unit, const ArmourData& piece, int x, int y, BITMAP* target) {
    BITMAP* lit = gfx_icon("ARMOUR_OK_STATE_ICON");
    BITMAP* empty = gfx_icon("ARMOUR_EMPTY_STATE_ICON");
    if (!target || !lit || !empty)
        return;
    int levels = 0;
    for (int capacity : piece.body)
        levels += capacity > 0;
    x += (5 - levels) * 4;
    for (int level = kArmourLevels; level >= 1; --level) {
        const int capacity = piece.body[level - 1];
        if (capacity <= 0)
            continue;
        const int present = unit.armour[level];
        for (int pip = 0; pip < capacity; ++pip)
            alw::draw_bitmap(pip < present ? lit : empty, target, x, y + pip * kPipStep, false, -1);
        x += kPipStep;
    }
}

void draw_unit_equipment(const Unit& unit, BITMAP* target, int x, int y) {
    if (!target)
        return;
    if (const WeaponData* weapon = unit.getWeaponRecord())
        alw::draw_bitmap(picture_of(weapon->picture), target, x, y, false, -1);
    if (const ShieldData* shield = unit.getShieldRecord())
        alw::draw_bitmap(picture_of(shield->picture), target, x + kEquipmentStep, y, false, -1);
    if (unit.secondWeapon != 0)
        if (const WeaponData* weapon = weapon_record(unit.secondWeapon))
            alw::draw_bitmap(picture_of(weapon->picture), target, x + 2 * kEquipmentStep, y, false, -1);
    const ArmourData* pieces[] = {unit.getArmourRecord1(), unit.getArmourRecord2(), unit.getArmourRecord3()};
    for (int i = 0; i < 3; ++i) {
        const ArmourData* piece = pieces[i];
        if (!piece)
            continue;
        const int px = x + i * kEquipmentStep;
        if (BITMAP* picture = picture_of(piece->picture)) {
            if (unit.isPieceDestroyed(piece)) {
                alw::tell_drawn_picture(picture, target, px, y + kArmourRow, alw::PictureBlend::Masked);
                set_trans_blender(0, 0, 0, kSpentPieceLight);
                draw_lit_sprite(target, picture, px, y + kArmourRow, kSpentPieceLight);
            } else {
                alw::draw_bitmap(picture, target, px, y + kArmourRow, false, -1);
            }
        }
        draw_armour_pips(unit, *piece, px, y + kPipsRow, target);
    }
}

bool UnitPicSprite::animate() {
    if (!alw::FrameSprite::animate())
        return false;
    if (getOpacity() < maximum_) {
        setOpacity(std::min(maximum_, getOpacity() + kFadeStep));
        unit_portrait_opacity = getOpacity();
    }
    return true;
}

int unit_sheet_parts(const Unit& unit, int page) {
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    if (!layout)
        return 1;
    return static_cast<int>(sheet_parts(unit, page, *sheet_printer(nullptr, *layout)).size());
}

void show_unit_sheet(UnitSheet& sheet, const Unit& unit, int slot, int page, int part) {
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    if (!layout)
        return;
    game::PopUpEvent* popup = game::get_hover_popup();
    rebuild_unit_sheet(sheet, *layout);
    const zul::Point at = layout->mapPos;

    auto* background = new alw::FrameSprite();
    background->setBitmap(sheet.sheet.get());
    background->setOpacity(dialog_alpha);
    popup->attach(new alw::SpriteEvent(static_cast<float>(at.x), static_cast<float>(at.y), background, true),
                  sheet.sheetId, false);

    sheet.portrait.reset();
    if (const UnitTemplate* kind = unit.getTemplate())
        sheet.portrait.reset(alw::ResourceManager::getInstance()->getBitmapCopy("units_v2", kind->despicV2));

    const std::vector<InfoTable> parts = sheet_parts(unit, page, *sheet.printer);
    part = std::clamp(part, 0, static_cast<int>(parts.size()) - 1);
    const InfoTable& table = parts[part];
    if (page == 0 && part == 0)
        draw_unit_equipment(unit, sheet.sheet.get(), text_x(sheet.sheet.getWidth(), *layout),
                            std::max(kTextTop + kEquipmentTop, sheet.printer->rowsEnd(table) + kEquipmentGap));
    sheet.printer->print(table);

    if (!sheet.portrait.empty()) {
        auto* portrait = new UnitPicSprite(kPortraitMaximum);
        portrait->setBitmap(sheet.portrait.get());
        portrait->setAlpha(true);
        portrait->setOpacity(unit_portrait_opacity);
        const int x = at.x + centring(sheet.sheet.getWidth() / 2, sheet.portrait.getWidth());
        const int y = at.y + centring(sheet.sheet.getHeight(), sheet.portrait.getHeight());
        popup->attach(new alw::SpriteEvent(static_cast<float>(x), static_cast<float>(y), portrait, true),
                      sheet.portraitId, false);
    }

    const int c = kSlot * (slot % 10);
    const int y = layout->stackPos.y + (slot >= 10 ? kSlot : 0);
    const zul::Point corner(layout->stackPos.x + c, y);
    popup->attach(new alw::SpriteEvent(static_cast<float>(corner.x), static_cast<float>(corner.y),
                                       new StackAreaHelpSprite(corner), true),
                  sheet.markerId, false);
    // A page in parts names the part shown: "Skills 2/3".
    std::string pageName = page >= 0 && page < 5 ? kPageNames[page] : "";
    if (parts.size() > 1)
        pageName += " " + std::to_string(part + 1) + "/" + std::to_string(parts.size());
    auto* hint = new alw::TextEvent(static_cast<float>(layout->stackPos.x + c + 90), static_cast<float>(y + 10), -1,
                                    (zul::Format("Scroll Up/Down for UNIT INFO (%1%)") % pageName).str(),
                                    get_font_play_console(), alw::color_white, alw::color_blue, -1, 3, 0,
                                    alw::color_white);
    // As strong as the pop-up's texts: the units of the stack under it do not show through.
    hint->setOpacity(game::kPopUpTextOpacity);
    popup->attach(hint, sheet.hintId, false);
}
