#include "play/unit_sheet.h"

#include <allegro.h>

#include "alw/colors.h"
#include "alw/display_event.h"
#include "alw/resource_manager.h"
#include "app/common/quorvane_config.h"
#include "app/game_fonts.h"
#include "app/game_states.h"
#include "app/resolution_config.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "play/info_panel.h"
#include "play/map_view.h"
#include "rules/unit_template.h"
#include "zul/format.h"

int unit_portrait_opacity = 75;

namespace {

constexpr int kPortraitMaximum = 225;
constexpr int kFadeStep = 15;
constexpr int kSlot = 40;
constexpr int kTextTop = 60;
const char* const kPageNames[] = {"Main", "Experience", "Skills", "Effects", "Spells"};

// (a - b) / 2 when a is the larger, else 0.
int centring(int a, int b) { return a > b ? (a - b) / 2 : 0; }

// The sheet's background the size of the map view and its printer.
void rebuild_unit_sheet(UnitSheet& sheet, const ResolutionConfig& layout) {
    const zul::Rect view = get_map_view_rect();
    sheet.sheet.reset(alw::ResourceManager::getInstance()->getBitmapCopy("gui/dialogs", "dialog800x600"));
    if (sheet.sheet.empty())
        sheet.sheet.reset(alw::create_bitmap32(view.getWidth(), view.getHeight()));
    else
        sheet.sheet.resize(view.getWidth(), view.getHeight());
    const zul::Point textSize = layout.infoSize;
    const int textX = sheet.sheet.getWidth() - 20 - textSize.x;
    auto printer = std::make_shared<objinf::ObjectInfoPrinter>(sheet.sheet.get(), get_font_play_console(), textX,
                                                               textX + textSize.x, kTextTop, layout.infoLineStep);
    printer->setColour(1, makecol(0, 100, 0));
    printer->setColour(2, makecol(139, 0, 0));
    printer->setColour(3, alw::color_black);
    printer->setColour(4, makecol(0, 0, 255));
    if (alw::Font* big = get_font_philosopher22())
        printer->setFont(3, big, big->getHeight());
    if (alw::Font* medium = get_font_philosopher18())
        printer->setFont(4, medium, medium->getHeight());
    sheet.printer = printer;
}

}  // namespace

bool UnitPicSprite::animate() {
    if (!alw::FrameSprite::animate())
        return false;
    if (getOpacity() < maximum_) {
        setOpacity(std::min(maximum_, getOpacity() + kFadeStep));
        unit_portrait_opacity = getOpacity();
    }
    return true;
}

void show_unit_sheet(UnitSheet& sheet, const Unit& unit, int slot, int page) {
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

    InfoTable table;
    unit.describe(table, page);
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
    const std::string pageName = page >= 0 && page < 5 ? kPageNames[page] : "";
    auto* hint = new alw::TextEvent(static_cast<float>(layout->stackPos.x + c + 90), static_cast<float>(y + 10), -1,
                                    (zul::Format("Scroll Up/Down for UNIT INFO (%1%)") % pageName).str(),
                                    get_font_play_console(), alw::color_white, alw::color_blue, -1, 3, 0,
                                    alw::color_white);
    popup->attach(hint, sheet.hintId, false);
}
