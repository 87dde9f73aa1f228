// Field works and building commands: an ambush that hides the army, an abatis raised by
// builders, a hidden lair held by a dwarven guard, a griffon's nest built by a dwarf hero, and
// the rebuild dialog for damaged sites next to builders. The sites are taken from their pools
// on the army's cell for the current player.
#include <algorithm>
#include <vector>

#include "abilities/skill_logic.h"
#include "app/common/end_turn.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/common/user_messages.h"
#include "army/army.h"
#include "army/army_commands.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "world/map_pos.h"
#include "world/message_log.h"
#include "world/player.h"

namespace {

// Both the guard's moves and its energy must reach 5, and both lose 5 when the lair is made.
constexpr int kLairMoves = 5;
// Moves and energy the dwarf hero needs and spends on a nest, each 6.
constexpr int kNestPoints = 6;
// Gold the builder's owner pays per nest.
constexpr int kNestPrice = 500;

// The percentage of its maximum move points a unit needs to lie in ambush.
constexpr int kAmbusherMoves = 20;
// The percentage asked of units without the ambusher skill, three times the ambusher share.
constexpr int kOtherMoves = 60;

// An empty list passes, since 0 units counted equals size 0; an army with no ambushers is tested
// only against the 60 percent rule.
bool all_units_have_moves(const UnitList& units, int percent) {
    return count_units_with_moves(units, percent, 1) == static_cast<int>(units.size());
}

// The selected units that hold the builder skill and may use it now.
UnitList ready_builders(Army* army) {
    return army->splitSelectedSkillUsers(SkillUserFilter(ArmyUnitList(true, army), eBuilderSkill)).first;
}

bool is_dwarf_hero(const Unit* unit) { return unit->hero && unit->race == unit_kinds::kDwarf; }

// A lair in use of the owner on the cell or one of its neighbours.
bool own_lair_near(int owner, int x, int y) {
    // Every lair in the pool is scanned; lairs of other owners and those out of use never block a
    // new one.
    for (const Lair* lair : Lair::list)
        if (lair->isInUse() && lair->getOwner() == owner && is_within_one_cell(lair->x, lair->y, x, y))
            return true;
    return false;
}

}  // namespace

bool is_rebuildable_site(const StaticMapObj* site) {
    if (site == nullptr)
        return false;
    // With no current player nothing counts as allied, so only sites that cannot be captured pass
    // this step.
    const bool allied = current_player != nullptr && current_player->isAlliedWithId(site->getOwner());
    if (!allied && site->isCapturable())
        return false;
    if (!site->isVacant())
        return false;
    // Razed or unfinished sites qualify whatever their hit points; any other site qualifies on any
    // shortfall below its maximum.
    return site->state == eRazed || site->state == eUnderConstruction ||
           site->hitPoints < site->getMaxHitPoints();
}

bool MakeAmbushCommand::isAvailable(Army* army) const {
    const MapPos* cell = army->getMapPos();
    // A null cell (army off the map) makes the command unavailable rather than failing.
    return cell != nullptr && (cell->isSwampTile() || cell->isForest() || cell->isHills()) &&
           !cell->hasStaticObject();
}

void MakeAmbushCommand::execute(Army* army) const {
    // The test is repeated here because shortcut commands run without the menu's availability
    // check.
    if (!isAvailable(army)) {
        qvx::Msg::post("Can't make ambush here.");
        return;
    }
    // The first list holds the units with the ambusher skill, the second the rest; both lists must
    // pass their own threshold.
    const UnitListPair byAmbusher = split_units_by_skill(army->getUnits(), eAmbusherSkill);
    if (!all_units_have_moves(byAmbusher.first, kAmbusherMoves) ||
        !all_units_have_moves(byAmbusher.second, kOtherMoves)) {
        qvx::Msg::post("Not enough move points.");
        return;
    }
    qvx::Msg::post("Now stay low. Any movement will reveal you!");
    // The ambush belongs to the current player and receives every unit of the army, not just the
    // selected ones.
    if (Ambush* ambush = Ambush::createItemAtPoint(army->getPosition(), current_player))
        ambush->onEnter(army->getUnits());
    update_fog_of_war(current_player);
}

bool CreateAbatisCommand::isAvailable(Army* army) const {
    const MapPos* cell = army->getMapPos();
    // Only ordinary armies may build; other kinds never see the command.
    return cell != nullptr && army->kind == Army::kOrdinary && !cell->hasStaticObject() &&
           (cell->isForest() || cell->isHills() || cell->isPlains());
}

void CreateAbatisCommand::execute(Army* army) const {
    if (!isAvailable(army)) {
        qvx::Msg::post("Can't make abatis here.");
        return;
    }
    const UnitList builders = ready_builders(army);
    if (builders.empty()) {
        qvx::Msg::post("Not enough builders to accomplish task \n(at least 1 builder is required).");
        return;
    }
    qvx::Msg::post("Creating abatis!");
    // When the build yields no abatis, no builder spends its skill.
    Abatis* abatis = Abatis::build(army->getMapPos());
    if (abatis == nullptr)
        return;
    std::vector<SkillUseInfo> results;
    Army::useUnitsWithSkill(builders, eBuilderSkill, army->x, army->y, results);
    // rebuild() is called only once the builders' work has brought the abatis to full hit points.
    if (abatis->hitPoints == abatis->getMaxHitPoints())
        abatis->rebuild();
}

bool MakeLairCommand::isAvailable(Army* army) const {
    const MapPos* cell = army->getMapPos();
    const Unit* guard = army->getUnit(0);
    // Available only to an army of exactly one unit, a Grim Guard in slot 0, on a cell whose
    // overlay code is 0.
    return army->getUnitCount() == 1 && guard != nullptr && guard->type == unit_kinds::kGrimGuard &&
           cell != nullptr && cell->overlay_code == 0;
}

void MakeLairCommand::execute(Army* army) const {
    // This message is posted before the check, so a refused call shows it too.
    qvx::Msg::post("Making hidden lair...");
    if (!isAvailable(army))
        return;
    Unit* guard = army->getUnit(0);
    // For example, moves 7 and energy 4 is refused; moves 7 and energy 5 passes and leaves 2 and
    // 0.
    if (guard->moves < kLairMoves || guard->energy < kLairMoves) {
        qvx::display().showUserMessage(eMsg_NotEnoughMovesOrEnergy);
        return;
    }
    if (own_lair_near(guard->getOwner(), army->x, army->y)) {
        qvx::Msg::post("Can't make lair here, too close to other lair");
        return;
    }
    guard->moves -= kLairMoves;
    guard->energy -= kLairMoves;
    if (Lair* lair = Lair::createItemAtPoint(army->getPosition(), current_player)) {
        lair->setArmy(army);
        lair->onEnter(army->getUnits());
    }
    update_fog_of_war(current_player);
}

bool BuildGriffonNestCommand::isAvailable(Army* army) const {
    const MapPos* cell = army->getMapPos();
    const UnitList units = army->getUnits();
    return std::any_of(units.begin(), units.end(), is_dwarf_hero) && cell != nullptr && cell->isHills() &&
           !cell->hasRoad() && !cell->hasStaticObject();
}

void BuildGriffonNestCommand::execute(Army* army) const {
    if (!isAvailable(army))
        return;
    const UnitList units = army->getUnits();
    // isAvailable has just confirmed a dwarf hero, so find_if finds one; the first in unit order
    // is the one that pays.
    Unit* builder = *std::find_if(units.begin(), units.end(), is_dwarf_hero);
    // Gold comes from the builder's owner, while the nest is made for the current player.
    Player* payer = PlayerUtil::getPlayerById(builder->getOwner());
    // The checks run limit, gold, then points; only the first failing one is reported.
    if (Gnest::isNestLimitReached(payer)) {
        qvx::Msg::post("Too many griffon nests");
        return;
    }
    if (payer->getGold() < kNestPrice) {
        qvx::display().showUserMessage(eMsg_NotEnoughGold);
        return;
    }
    if (builder->moves < kNestPoints || builder->energy < kNestPoints) {
        qvx::display().showUserMessage(eMsg_NotEnoughMovesOrEnergy);
        return;
    }
    // Costs are charged only when the nest is created. For example, 620 gold and 8 moves become
    // 120 and 2.
    if (Gnest::createItemAtPoint(army->getPosition(), current_player) != nullptr) {
        builder->moves -= kNestPoints;
        builder->energy -= kNestPoints;
        payer->setGold(payer->getGold() - kNestPrice);
        // The cell's overlay code is set to the nest tile, so a later lair test (overlay 0) fails
        // on this cell.
        army->getMapPos()->overlay_code = Gnest::kNestTileCode;
    }
    update_fog_of_war(current_player);
}

bool RebuildCommand::isAvailable(Army* army) const {
    // The builder test comes first, so an army without ready builders skips the area scan.
    if (ready_builders(army).empty())
        return false;
    std::vector<StaticMapObj*> sites;
    // Sites within radius 1 of the army are kept only if is_rebuildable_site accepts them.
    collect_static_objects_in_area(sites, army->getPosition(), 1, false, is_rebuildable_site);
    return !sites.empty();
}

// Availability is not rechecked here; the dialog is opened for the army as is.
void RebuildCommand::execute(Army* army) const { launch_rebuild_dialog(army); }
