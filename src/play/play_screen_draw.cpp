/*
 * Draws the play screen's panels onto a module-wide target bitmap that set_panel_target_bitmap
 * points. It covers the selected army's stack panel, the current player's status line, the turn
 * number with a colour swatch, and the information panel, and it offers a hit test for the
 * minimap. Each drawing function returns without drawing when its target, layout, player or needed
 * object is missing, or while play_screen_hidden() holds. StatusLine lays out the status row by
 * moving an x cursor along it, each item advancing by its fixed step or by its measured width,
 * whichever is larger.
 */
#include "play/play_screen_draw.h"

#include <allegro.h>

#include <algorithm>
#include <string>

#include "alw/colors.h"
#include "alw/draw_bitmap.h"
#include "alw/font.h"
#include "alw/resource_manager.h"
#include "app/common/end_turn.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "army/army.h"
#include "army/info_table.h"
#include "play/info_panel.h"
#include "play/stack_panel.h"
#include "world/player.h"

namespace {

BITMAP* g_panel_target_bitmap = nullptr;

}  // namespace

void draw_selected_stack() {
    // Only a human current player sees the stack panel, and only for an army whose owner, found by
    // id, is allied with that player; an unknown owner shows nothing.
    if (!selected_army || !current_player || current_player->isComputer())
        return;
    const Player* owner = PlayerUtil::getPlayerById(selected_army->getOwner());
    if (owner && owner->isAlliedWith(*current_player))
        draw_stack_panel(selected_army);
}

namespace {

// kResourceStep and kIncomeStep are the least advance of a resource or income item; kValueAt and
// kIncomeAt are how far right of the icon its numbers start.
constexpr int kResourceStep = 70;
constexpr int kIncomeStep = 65;
constexpr int kValueAt = 45;
constexpr int kIncomeAt = 32;
// Room kept between a number and the next item's icon: a number longer than the item's step
// leaves (four digits of gold) pushes the items after it along.
constexpr int kNumberGap = 8;

BITMAP* gfx(const char* name) {
    return static_cast<BITMAP*>(alw::ResourceManager::getInstance()->getObject("gfx", name));
}

// The status line's items from x along the line at y.
class StatusLine {
public:
    StatusLine(BITMAP* target, int x, int y) : target_(target), x_(x), y_(y), font_(get_font_sylfaen15()) {}

    void resource(const char* icon, int value) {
        alw::draw_bitmap(gfx(icon), target_, x_, y_ - 19, false, -1);
        const int width = write(std::to_string(value), x_ + kValueAt, y_ - 6);
        // Worked example: a number 10 px wide gives 45+10+8=63, below 70, so x advances 70; one 45
        // px wide gives 45+45+8=98, so x advances 98 and the later items shift right.
        x_ += std::max(kResourceStep, kValueAt + width + kNumberGap);
    }
    // Income is written above (y-17) and upkeep below (y-1) in one column, so the item advances by
    // the wider of the two numbers.
    void income(int income, int upkeep) {
        alw::draw_bitmap(gfx("GOLD_ARROW"), target_, x_, y_ - 14, false, -1);
        const int incomeWidth = write(std::to_string(income), x_ + kIncomeAt, y_ - 17);
        alw::draw_bitmap(gfx("GREY_ARROW"), target_, x_ + 5, y_ + 1, false, -1);
        const int upkeepWidth = write(std::to_string(upkeep), x_ + kIncomeAt, y_ - 1);
        x_ += std::max(kIncomeStep, kIncomeAt + std::max(incomeWidth, upkeepWidth) + kNumberGap);
    }

private:
    // Writes the number, ringed so that it reads on any grain of the wood; answers its width.
    int write(const std::string& text, int x, int y) {
        // Without a font nothing is written and the width is 0, so items advance by their fixed
        // steps alone.
        if (!font_)
            return 0;
        font_->textoutOutlined(text, target_, x, y, alw::color_dark_gray, alw::outline_for(alw::color_dark_gray));
        return font_->getTextWidth(text);
    }

    BITMAP* target_;
    int x_;
    int y_;
    alw::Font* font_;
};

}  // namespace

void draw_player_status() {
    BITMAP* target = get_panel_target_bitmap();
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    const Player* player = current_player;
    // The status line is skipped while an army is selected, during a computer's turn, or while the
    // screen is hidden.
    if (!target || !layout || !player || selected_army || player->isComputer() || play_screen_hidden())
        return;
    StatusLine line(target, layout->playerInfoPos.x, layout->playerInfoPos.y);
    const bool dark = player->isDark();
    // The mana pair appears only for a dark player or a player with a mage tower; gold is always
    // shown.
    if (dark || player->hasMageTower()) {
        line.resource("MANA", static_cast<int>(player->getMana()));
        line.income(player->getManaIncome(), player->getManaUpkeep() + player->getSitesManaMaintenance());
    }
    line.resource("MONEY", static_cast<int>(player->getGold()));
    // Upkeep here is army upkeep plus site maintenance, with cities production added only for a
    // player who is not dark.
    line.income(player->getMoneyIncome(), player->getMoneyUpkeep() + player->getSitesMoneyMaintenance() +
                                              (dark ? 0 : player->getCitiesProduction()));
    if (!dark)
        line.resource("CITIES", player->getCityCount());
    line.resource("GFX_UNITS_INFO_ICON", player->getFieldArmyUnitCount());
}

void draw_turn_number() {
    BITMAP* target = get_panel_target_bitmap();
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    if (!target || !layout || play_screen_hidden())
        return;
    // Without the font the number is skipped, but the colour swatch below is still drawn.
    if (alw::Font* font = get_font_philosopher14())
        font->textout(std::to_string(turn_counter), target, layout->turnsPos.x, layout->turnsPos.y,
                      alw::color_dark_gray, true);
    if (current_player) {
        const int colour = current_player->getColour();
        const zul::Point& at = layout->curPlayerColorPos;
        // The colour is unpacked as 0xRRGGBB: 0x3366CC becomes makecol(0x33, 0x66, 0xCC). Both
        // corners are included, so the swatch is 11 by 11 pixels.
        rectfill(target, at.x, at.y, at.x + 10, at.y + 10,
                 makecol((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
    }
}

void draw_info_panel(BITMAP* ground) {
    const std::shared_ptr<objinf::ObjectInfoPrinter> printer = get_info_printer();
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    if (!printer || !layout || play_screen_hidden())
        return;
    const zul::Point& at = layout->infoPos;
    // The joints are set from the ground picture over the panel's rectangle before anything
    // prints, so the rows avoid them; ground defaults to null.
    printer->setJoints(ground_joints(ground, zul::Rect(at.x, at.y, at.x + layout->infoSize.x, at.y + layout->infoSize.y)));
    // An explicit info_panel description takes precedence over the selected army.
    if (info_panel) {
        printer->print(*info_panel);
        return;
    }
    if (!selected_army || !current_player || current_player->isComputer())
        return;
    InfoTable table;
    // The player's own army gets its full description; anyone else's gets the foreign one.
    if (selected_army->getOwner() == current_player->getId())
        selected_army->describe(table);
    else
        selected_army->describeForeign(table);
    printer->print(table);
}

BITMAP* set_panel_target_bitmap(BITMAP* bitmap) {
    // The previous target is returned so a caller can restore it after drawing elsewhere.
    BITMAP* previous = g_panel_target_bitmap;
    g_panel_target_bitmap = bitmap;
    return previous;
}

BITMAP* get_panel_target_bitmap() { return g_panel_target_bitmap; }

bool is_in_minimap_area(int x, int y) {
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    if (!layout)
        return false;
    const zul::Point& at = layout->minimapPos;
    const zul::Point& size = layout->minimapSize;
    // The comparisons are strict, so the border is outside: with at.x=10 and size.x=100, only x
    // from 11 to 109 counts.
    return at.x < x && x < at.x + size.x && at.y < y && y < at.y + size.y;
}
