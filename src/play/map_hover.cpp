#include "play/map_hover.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "alw/bitmap.h"
#include "army/army.h"
#include "army/unit.h"
#include "play/map_cursor.h"
#include "sites/site_mixins.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "world/terrain.h"
#include "world/test_data_switch.h"
#include "zul/format.h"

namespace {

constexpr int kFullArmy = 20;
constexpr int kDismountedEffect = 48;

std::string owner_name(const Player* owner) { return owner != nullptr ? owner->getName() : "Neutral"; }

bool is_neutral(const Player* player) { return player == nullptr || player->isNeutral(); }

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

MapHoverText map_hover_text(const MapPos& cell) {
    MapHoverText hover;
    Army* army = army_on_cell(&cell);
    StaticMapObj* site = cell.getStaticObject();
    std::string armyLine;
    std::string siteLine;
    if (army != nullptr && army->isVisible()) {
        const Player* owner = PlayerUtil::getPlayerById(army->owner);
        hover.owner = owner;
        armyLine = "Army of " + owner_name(owner) + "\n";
        hover.hostile = current_player != nullptr && !current_player->isAlliedOwnerOf(army) && !is_neutral(owner);
    }
    if (site != nullptr && site->isVisible()) {
        const Player* player = PlayerUtil::getPlayerById(site->owner);
        if (hover.owner == nullptr)
            hover.owner = player;
        if (current_player != nullptr && player != nullptr && !current_player->isAlliedWith(*player) &&
            !player->isNeutral())
            hover.hostile = true;
        siteLine = site->getName().empty() ? site->getTypeName() : site->getName();
        if (!siteLine.empty()) {
            if (site->isCapturable())
                siteLine += (zul::Format(" (%1% by %2%)") % (site->isEnslaved() ? "enslaved" : "owned") %
                             owner_name(player))
                                .str();
            if (!hover.hostile && !is_neutral(player))
                if (auto* production = dynamic_cast<HasProduction*>(site)) {
                    std::string training;
                    production->getProductionText(training, false);
                    if (lower(training) != "none")
                        siteLine += "\n  [Training " + training + "]";
                }
            siteLine += "\n";
            siteLine[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(siteLine[0])));
        }
    }
    const Terrain* terrain = cell.getTerrain();
    hover.text = (zul::Format("%1%%2%Terrain: %3%") % armyLine % siteLine % (terrain ? terrain->getName() : "")).str();
    if (show_test_data) {
        hover.text += (zul::Format("\nPosition: %1%,%2% (tile id: %3%)") % cell.x % cell.y % cell.terrain_code).str();
        if (army != nullptr)
            hover.text += "\nArmy index: " + std::to_string(army->id);
        if (site != nullptr)
            if (const Army* garrison = site->getArmy())
                hover.text += (zul::Format("\nInner Army ID: %1%") % garrison->id).str();
        hover.text += "\nArmy in MapPos: " + (army != nullptr ? std::to_string(army->id) : std::string(" none"));
        hover.text += "\nMapObj in MapPos: " + (site != nullptr ? std::to_string(site->id) : std::string(" none"));
    }
    return hover;
}

JoinCount join_count(const Army& pointed, const Army& selected) {
    JoinCount count;
    const int n = pointed.getUnitCount();
    const int m = selected.getSelectedUnitCount();
    count.first = std::to_string(n) + " + ";
    count.second = std::to_string(m);
    count.fits = n + m <= kFullArmy;
    return count;
}

UnitPictureLayout layout_unit_pictures(const std::vector<Unit*>& units, bool dismount) {
    UnitPictureLayout layout;
    std::vector<zul::Point> sizes;
    for (const Unit* unit : units) {
        zul::Point size;
        if (unit != nullptr) {
            const std::shared_ptr<alw::albitmap> picture =
                unit->getBattlePicture(true, dismount && unit->effects.has(kDismountedEffect));
            if (picture && !picture->empty())
                size = zul::Point(picture->getWidth(), picture->getHeight());
        }
        sizes.push_back(size);
    }
    const std::size_t firstRow = std::min<std::size_t>(10, sizes.size());
    int widths[2] = {0, 0};
    int heights[2] = {0, 0};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int row = i < firstRow ? 0 : 1;
        widths[row] += sizes[i].x;
        heights[row] = std::max(heights[row], sizes[i].y);
    }
    int x[2] = {0, 0};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int row = i < firstRow ? 0 : 1;
        if (sizes[i].x == 0 && sizes[i].y == 0) {
            layout.places.emplace_back(0, 0);
            continue;
        }
        const int bottom = row == 0 ? heights[0] : heights[0] + heights[1];
        layout.places.emplace_back(x[row], bottom - sizes[i].y);
        x[row] += sizes[i].x;
    }
    layout.size = zul::Point(std::max(widths[0], widths[1]), heights[0] + heights[1]);
    return layout;
}
