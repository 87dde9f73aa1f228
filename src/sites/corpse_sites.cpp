// Battlefields and graveyards: the sites that hold the bodies of the fallen, and where battles
// leave them.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "abilities/skill_logic.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/race_data.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/battlefield.h"
#include "sites/production_events.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/message_log.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/random.h"

namespace {

constexpr int kWalking = move_walking;
constexpr int kFlying = move_flying;
const char* const kBuryBodies = "Bury bodies";
const char* const kDarkWindSheet = "assets/sprites/magic/dark_wind_magic.bmp";

// A roll of the game's generator below the chance in percent.
bool roll_percent(int chance) { return zul::rand15() % 100 < chance; }

}  // namespace

// --- The bodies --------------------------------------------------------------------------------

int CorpsesObjectInterface::takeBodies(int n) {
    // Heroes are taken before warriors, and the return is how many were actually removed, which is
    // less than n when the site runs short. Example: heroes 2, warriors 5 and n 4 take both heroes
    // and 2 warriors and return 4. An n of zero or less takes nothing and returns 0.
    int taken = 0;
    if (heroes >= 1 && n >= 1) {
        taken = std::min(n, heroes);
        heroes -= taken;
    }
    if (warriors >= 1 && n - taken >= 1) {
        const int more = std::min(n - taken, warriors);
        warriors -= more;
        taken += more;
    }
    return taken;
}

int count_heroes(const std::vector<battle::DeadUnitInfo>& units) {
    return static_cast<int>(
        std::count_if(units.begin(), units.end(), [](const battle::DeadUnitInfo& unit) { return unit.hero; }));
}

// A unit whose race lookup gives null is not counted as a beast.
int count_beasts(const std::vector<battle::DeadUnitInfo>& units) {
    return static_cast<int>(std::count_if(units.begin(), units.end(), [](const battle::DeadUnitInfo& unit) {
        const RaceData* race = unit.getRace();
        return race != nullptr && race->beast;
    }));
}

// Per side, warriors are the killed units minus heroes minus beasts, so beasts never add bodies.
// Example: 10 killed, 2 heroes and 3 beasts give 5 warriors, and 7 toward the total. With a null
// field it only counts. Otherwise it also adds each side's numbers onto the field's existing
// totals.
int count_fallen(const battle::BattleOutcome& battle, BattleField* field) {
    int total = 0;
    for (const battle::ArmyBattleStatus* side : {&battle.defenders, &battle.attackers}) {
        const std::vector<battle::DeadUnitInfo>& fallen = side->losses.killed;
        const int heroes = count_heroes(fallen);
        const int warriors = static_cast<int>(fallen.size()) - heroes - count_beasts(fallen);
        total += warriors + heroes;
        if (field != nullptr) {
            field->warriors += warriors;
            field->heroes += heroes;
        }
    }
    return total;
}

// --- Battlefields ------------------------------------------------------------------------------

int BattleField::reset() {
    StaticMapObj::reset();
    range = 0;
    detect = 0;
    capturable = false;
    coversArmies = false;
    warriors = 0;
    heroes = 0;
    parasited = false;
    // -1 is the "no parasite player" value that setParasited also uses when switching off.
    parasitePlayerId = -1;
    return 0;
}

void BattleField::onConstruction() {
    ZUL_LOG_INFO("BattleField::onConstruction") << "BattleField::onConstruction()";
    PooledSite<BattleField, 124>::onConstruction();
}

// Bodies leave a battlefield through burial and rotting, and this removes the site once both
// counts reach zero.
void BattleField::removeIfEmpty() {
    if (isEmpty())
        delItemAt(x, y);
}

void BattleField::setParasited(bool on, std::int32_t playerId) {
    parasited = on;
    // The player id is kept only while the parasite is on, so startEmergeEvents never sees a stale
    // owner after clearing.
    parasitePlayerId = on ? playerId : -1;
}

BattleField* BattleField::createFromMap(const MapPos* cell) {
    if (cell == nullptr)
        return nullptr;
    BattleField* field = createItemAtPoint(cell->getPosition(), PlayerUtil::getNeutralPlayer());
    if (field != nullptr) {
        // rand15() % 5 is 0 to 4, so a battlefield read from the map starts with 10 to 14 warriors
        // and no heroes.
        field->warriors = zul::rand15() % 5 + 10;
        field->heroes = 0;
    }
    return field;
}

BattleField* BattleField::create(const zul::Point& position, const battle::BattleOutcome& battle) {
    // A dry run with no field writes nothing. It keeps a site from being created for a battle
    // whose only dead were beasts, or where nobody died.
    if (count_fallen(battle, nullptr) == 0)
        return nullptr;
    BattleField* field = createItemAtPoint(position, PlayerUtil::getNeutralPlayer());
    if (field == nullptr)
        return nullptr;
    // The second pass adds the counts onto the new field's zeroed totals.
    count_fallen(battle, field);
    ZUL_LOG_INFO("BattleField::create") << "Fallen warriors =" << field->warriors;
    ZUL_LOG_INFO("BattleField::create") << "Fallen heroes =" << field->heroes;
    return field;
}

void BattleField::update(BattleField* field, const battle::BattleOutcome& battle) {
    if (field == nullptr)
        return;
    qvx::Msg::post("Update battle field at " + zul::Point(field->x, field->y).toString());
    // Adds this battle's dead on top of whatever the field already holds.
    count_fallen(battle, field);
}

bool BattleField::getActions(std::vector<std::string>& actions, Army* army) {
    StaticMapObj::getActions(actions, army);
    // A battlefield of no player (a game without a neutral player) is nobody's: not dark.
    const Player* player = PlayerUtil::getPlayerById(owner);
    // Burial is never offered on a battlefield owned by a dark player.
    const bool dark = player != nullptr && player->isDark();
    // The action appears only when there is something left to bury and the army has at least one
    // unit with the builder skill.
    if (!dark && !isEmpty() && army != nullptr && !army->getUnitsWithSkill(eBuilderSkill).empty())
        actions.push_back(kBuryBodies);
    return true;
}

void BattleField::performAction(const std::string& action, Army* army) {
    StaticMapObj::performAction(action, army);
    if (action != kBuryBodies || army == nullptr)
        return;
    // Totals are taken before and after the skill use, so buried is whatever the skill removed
    // from this field's counts. The messages appear only when that is positive.
    const int before = warriors + heroes;
    std::vector<SkillUseInfo> results;
    army->useSkillWithSelectedUnits(eBuilderSkill, x, y, results);
    const int buried = before - heroes - warriors;
    if (buried > 0) {
        qvx::Msg::post("Rest in peace, brothers...");
        qvx::Msg::post((zul::Format("%1% warrior(s) buried.") % buried).str());
    }
    if (isEmpty())
        delItemAt(x, y);
}

void BattleField::getInfo(InfoTable& table) {
    StaticMapObj::getInfo(table);
    table.addNumberRow("Fallen heroes", heroes);
    table.addNumberRow("Fallen warriors", warriors);
    if (parasited)
        table.addLabelRow("Parasite detected!", 3);
}

void BattleField::evolve() {
    ZUL_LOG_INFO("BattleField::evolve") << "BattleField::evolve()";
    StaticMapObj::evolve();
    // Three to five bodies rot each turn. Warriors rot first and only the remainder reaches
    // heroes. Example: rotting 4 with 2 warriors leaves warriors 0 and takes 2 heroes, 5 becoming
    // 3.
    int rotting = zul::rand15() % 3 + 1 + 2;
    if (warriors > 0) {
        const int gone = std::min(rotting, warriors);
        warriors -= gone;
        rotting -= gone;
    }
    if (heroes > 0 && rotting > 0)
        heroes = std::max(0, heroes - rotting);
    if (isEmpty())
        destroy();
}

void BattleField::startEmergeEvents() {
    // A parasited field has an even chance each call to release 5 to 7 units for the parasite's
    // player onto free walkable cells nearby. The parasite is then cleared, so one parasitizing
    // yields at most one emergence.
    if (parasited && roll_percent(50)) {
        const int n = zul::rand15() % 3 + 1 + 4;
        std::vector<zul::Point> cells;
        get_free_cells_around(cells, zul::Point(x, y), kWalking, true);
        postEvent(new UnitTypeProduceEvent(unit_kinds::kShelobSibling, n,
                                           PlayerUtil::getPlayerById(parasitePlayerId), cells, kWalking, true));
        setParasited(false, -1);
    }
    // Independently of any parasite, each call has a 5 percent chance to produce 20 crows at this
    // site.
    if (roll_percent(5))
        postEvent(new UnitTypeProduceEvent(unit_kinds::kCrow, 20, this, kWalking, true));
}

// A new battlefield needs an existing cell that is not water, holds no static object and has no
// road.
bool can_hold_battlefield(int x, int y) {
    const MapPos* cell = get_map_pos(x, y);
    return cell != nullptr && !cell->isWaterTile() && !cell->hasStaticObject() && !cell->hasRoad();
}

void collect_cells_if(const zul::Rect& area, std::vector<zul::Point>& out,
                      const std::function<bool(const MapPos&)>& predicate) {
    // Cells with no map position are dropped before the predicate sees them.
    collect_rect_points_if(area, out, [&predicate](const zul::Point& p) {
        const MapPos* cell = get_map_pos(p);
        return cell != nullptr && predicate(*cell);
    });
}

// Tried in order: a fresh battlefield on a free cell, then adding to a battlefield already
// standing there, then a search of the surrounding three-by-three square.
BattleField* place_battlefield(const MapPos* cell, const battle::BattleOutcome& battle) {
    if (cell == nullptr)
        return nullptr;
    const zul::Point position = cell->getPosition();
    if (can_hold_battlefield(position.x, position.y))
        return BattleField::create(position, battle);
    if (auto* field = dynamic_cast<BattleField*>(cell->getStaticObject())) {
        if (field->isInUse()) {
            BattleField::update(field, battle);
            return field;
        }
    }
    return place_battlefield_near(zul::Rect(position.x - 1, position.y - 1, position.x + 1, position.y + 1),
                                  battle, true);
}

BattleField* place_battlefield_near(const zul::Rect& area, const battle::BattleOutcome& battle, bool search) {
    if (search) {
        std::vector<zul::Point> cells;
        area.getPoints(cells);
        shuffle_points(cells);
        // Walking the shuffled list from either end is equally random. The first existing
        // battlefield found in the area absorbs the dead instead of a new site being made.
        for (auto p = cells.rbegin(); p != cells.rend(); ++p) {
            if (BattleField* field = BattleField::getItemAt(p->x, p->y)) {
                BattleField::update(field, battle);
                return field;
            }
        }
    }
    std::vector<zul::Point> cells;
    // Only cells fit for a battlefield are candidates, further filtered by get_deploy_cells. An
    // area with none leaves the dead unplaced and returns null.
    collect_cells_if(area, cells, [](const MapPos& cell) { return can_hold_battlefield(cell.x, cell.y); });
    get_deploy_cells(cells, 0, true);
    shuffle_points(cells);
    if (cells.empty())
        return nullptr;
    return BattleField::create(cells.front(), battle);
}

// --- Graveyards --------------------------------------------------------------------------------

const GraveYardLevels::Row* GraveYardLevels::rows() {
    // Ten rows, matching levels 0 to 9, the range GraveYard::evolve keeps level in.
    static const Row table[10] = {{28}, {30}, {32}, {33}, {34}, {35}, {36}, {37}, {39}, {40}};
    return table;
}

int GraveYard::reset() {
    StaticMapObj::reset();
    warriors = 0;
    heroes = 0;
    capturable = false;
    defiled = false;
    defilerId = -1;
    // -1 means no sprite, which createDefiledSprite and clearVisualEvents rely on.
    defiledSpriteId = -1;
    return 0;
}

GraveYard* GraveYard::addDead(int x, int y, int radius, int warriors, int heroes, bool search) {
    // The area is a square reaching radius cells from the centre each way, so radius 1 covers 3 by
    // 3.
    return place_graveyard_near(zul::Rect(x - radius, y - radius, x + radius, y + radius), warriors,
                                heroes, search);
}

void collect_cells_on_map(const zul::Rect& area, std::vector<zul::Point>& out) {
    // Keeps only points inside map_rect, so areas hanging off the map edge are trimmed.
    collect_rect_points_if(area, out, [](const zul::Point& p) { return map_rect.contains(p); });
}

GraveYard* place_graveyard_near(const zul::Rect& area, int warriors, int heroes, bool search) {
    if (search) {
        std::vector<zul::Point> cells;
        collect_cells_on_map(area, cells);
        shuffle_points(cells);
        for (auto p = cells.rbegin(); p != cells.rend(); ++p) {
            const MapPos* cell = get_map_pos(*p);
            // With search on, the dead join the first graveyard found in random order rather than
            // founding a new one. Points without a map cell are skipped.
            if (auto* graveyard = dynamic_cast<GraveYard*>(cell ? cell->getStaticObject() : nullptr)) {
                graveyard->heroes += heroes;
                graveyard->warriors += warriors;
                return graveyard;
            }
        }
    }
    std::vector<zul::Point> cells;
    area.getPoints(cells);
    get_deploy_cells(cells, 0, true);
    shuffle_points(cells);
    if (cells.empty())
        return nullptr;
    // Otherwise a new neutral graveyard takes a random deployable cell. Its counts are set rather
    // than added because the site is new.
    GraveYard* graveyard = GraveYard::createItemAtPoint(cells.back(), PlayerUtil::getNeutralPlayer());
    if (graveyard != nullptr) {
        graveyard->heroes = heroes;
        graveyard->warriors = warriors;
    }
    return graveyard;
}

void GraveYard::getInfo(InfoTable& table) {
    StaticMapObj::getInfo(table);
    table.addNumberRow("Dead warriors", warriors);
    table.addNumberRow("Dead heroes", heroes);
    table.addEmptyRow();
    if (defiled) {
        table.addLabelRow("Is defiled", 3);
        table.addNumberRow("Evil ghost chance", getLevelRow().evilGhostChance);
    }
}

void GraveYard::evolve() {
    StaticMapObj::evolve();
    // While defiled, the level rises one step per evolve up to 9, raising the ghost chance read
    // from the level table.
    if (defiled && level < 9)
        ++level;
}

void GraveYard::startEmergeEvents() {
    if (!defiled || isEmpty())
        return;
    // Heroes are used up before warriors. The reference lets the single decrement below hit
    // whichever pool was chosen.
    std::int32_t& bodies = heroes > 0 ? heroes : warriors;
    // A roll of the game's generator against the current level's ghost chance decides whether a
    // ghost appears this call.
    if (!roll_percent(getLevelRow().evilGhostChance))
        return;
    Player* defiler = PlayerUtil::getPlayerById(defilerId);
    if (defiler == nullptr)
        return;  // a defiler of no player (a damaged save) raises nothing
    std::vector<zul::Point> cells;
    // Free cells are gathered as for flyers, while the event itself is posted with the walking
    // kind.
    get_free_cells_around(cells, zul::Point(x, y), kFlying, true);
    postEvent(new UnitTypeProduceEvent(unit_kinds::kGhost, 1, defiler, cells, kWalking, true));
    // Each ghost consumes one body, so a defiled graveyard eventually empties and stops producing.
    --bodies;
}

void GraveYard::setDefiled(bool on, std::int32_t playerId) {
    // The level restarts only on a real change of state. Defiling an already defiled graveyard
    // keeps its level but takes the new defiler id.
    if (on != defiled)
        level = 0;
    defiled = on;
    if (on) {
        defilerId = playerId;
        createDefiledSprite();
    } else {
        defilerId = -1;
        delete_display_event(defiledSpriteId);
        defiledSpriteId = -1;
    }
}

int GraveYard::createDefiledSprite() {
    // Returning the existing id keeps repeated defiling or recreation from stacking several
    // sprites.
    if (defiledSpriteId != -1)
        return defiledSpriteId;
    ZUL_LOG_DEBUG("GraveYard::createDefiledSprite") << "GraveYard::createDefiledSprite()";
    defiledSpriteId = post_map_pos_grid_sprite(kDarkWindSheet, zul::Point(5, 5), zul::Point(x, y), true, 0, 0.5);
    ZUL_LOG_DEBUG("GraveYard::createDefiledSprite") << "Defiled graveyard sprite id = " << defiledSpriteId;
    return defiledSpriteId;
}

// Drops the defiled sprite, and recreateVisualEvents brings it back for a graveyard that is still
// defiled.
void GraveYard::clearVisualEvents() {
    ZUL_LOG_DEBUG("GraveYard::clearVisualEvents") << "GraveYard::clearVisualEvents()";
    delete_display_event(defiledSpriteId);
    defiledSpriteId = -1;
}

void GraveYard::recreateVisualEvents() {
    ZUL_LOG_DEBUG("GraveYard::recreateVisualEvents") << "GraveYard::recreateVisualEvents()";
    if (defiled)
        createDefiledSprite();
}
