/*
 * Carries out the skills that change map sites. Each use reads the cell, unit or army of the
 * SkillUseContext and the skill's SkillState, and answers with a SkillUseInfo whose code starts at
 * 2 and becomes 0 once something was done; DisarmTrapLogic answers 1 on a failed roll. The tower
 * and the temple share buy_building, which checks the cell, the owner and the gold before creating
 * the building and charging for it. BuilderLogic, MakeTrapLogic and DisarmTrapLogic may raise
 * state.level after a success, each with its own roll and limit.
 */
#include "abilities/building_logics.h"

#include <memory>
#include <string>
#include <vector>

#include "abilities/skill_routines.h"
#include "army/army.h"
#include "army/unit.h"
#include "rules/skill_state.h"
#include "sites/basic_sites.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "world/reputation.h"
#include "zul/log.h"
#include "zul/random.h"

namespace qvx {

namespace {

// Charged by BuildScoutTowerLogic through buy_building, and compared against the owner's gold as a
// float.
constexpr int kScoutTowerCost = 100;

// A site that builders may repair: vacant, and razed, under construction or short of hit points.
bool needs_builders(const StaticMapObj& site) {
    // Every case requires a vacant site. An occupied site that is short of hit points is not
    // repaired, but a vacant razed one is, even at full hit points.
    return site.isVacant() && (site.state == eRazed || site.state == eUnderConstruction ||
                               site.hitPoints < site.getMaxHitPoints());
}

// Up to 3 bodies of the battlefield, heroes first, into a graveyard within one cell of it.
void bury_bodies(BattleField& field) {
    // The counts before and after takeBodies give what it actually took. With 1 hero and 5
    // warriors left as 0 and 3, addDead receives 2 warriors and 1 hero, in that argument order.
    const int heroes = field.heroes;
    const int warriors = field.warriors;
    field.takeBodies(3);
    GraveYard::addDead(field.x, field.y, 1, warriors - field.warriors, heroes - field.heroes, true);
}

// The tower or the temple: on a clear cell, for the unit's owner, against the price. The new
// building, or null with the refusal in the result.
template <class Building>
Building* buy_building(const SkillUseContext& context, int price, const char* kind, const char* ready,
                       SkillUseInfo& result) {
    const MapPos* cell = get_map_pos(context.position);
    // A missing map cell, a site or a road refuses the purchase before anything is charged.
    if (cell == nullptr || cell->hasStaticObject() || cell->hasRoad()) {
        result.message = std::string("Find a clear place to build a ") + kind + ".";
        return nullptr;
    }
    // An unknown owner refuses without setting a message.
    Player* owner = PlayerUtil::getPlayerById(context.unit->owner);
    if (owner == nullptr)
        return nullptr;
    if (owner->getGold() < static_cast<float>(price)) {
        result.message = "Not enough money! (" + std::to_string(price) + " gold coins needed)";
        return nullptr;
    }
    Building* building = Building::createItemAtPoint(context.position, owner);
    if (building == nullptr)
        return nullptr;
    // Gold is taken only after creation succeeded, so a failed creation costs nothing and leaves
    // the result's default code.
    owner->setGold(owner->getGold() - static_cast<float>(price));
    result.code = 0;
    result.message = ready;
    return building;
}

}  // namespace

// Repair takes precedence, so a battlefield that also needs builders is repaired, not buried. With
// neither case, the result keeps code 2 and the level is not rolled.
SkillUseInfo BuilderLogic::use(const SkillUseContext& context, SkillState& state) {
    SkillUseInfo result(2, false, 100);
    StaticMapObj* site = get_static_obj_at(context.position.x, context.position.y);
    if (site == nullptr)
        return result;
    auto* field = dynamic_cast<BattleField*>(site);
    if (needs_builders(*site)) {
        ZUL_LOG_INFO("qvx::BuilderLogic::use") << "BuilderLogic::use()";
        site->repair(state.level);
    } else if (field != nullptr && !field->isEmpty()) {
        bury_bodies(*field);
    } else {
        return result;
    }
    // The chance is about 1 in (level + 8): at level 2, one roll value in 10 raises the level.
    if (zul::rand15() % (state.level + 8) == 0)
        ++state.level;
    result.code = 0;
    return result;
}

SkillUseInfo DemolisherLogic::use(const SkillUseContext& context, SkillState& state) {
    ZUL_LOG_INFO("qvx::DemolisherLogic::use") << "DemolisherLogic::use()";
    StaticMapObj* site = get_static_obj_at(context.position.x, context.position.y);
    // A razed site, or one with no hit points left, answers code 2 untouched.
    if (site == nullptr || site->state == eRazed || site->hitPoints < 1)
        return SkillUseInfo(2, false, 100);
    site->demolish(state.level);
    return SkillUseInfo(0, false, 100);
}

SkillUseInfo BuildScoutTowerLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::BuildScoutTowerLogic::use") << "BuildScoutTowerLogic use!";
    SkillUseInfo result(2, false, 100);
    buy_building<Tower>(context, kScoutTowerCost, "scout tower", "Scout tower is ready!", result);
    return result;
}

SkillUseInfo BuildTempleLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::BuildTempleLogic::use") << "BuildTempleLogic use!";
    SkillUseInfo result(2, false, 100);
    // The good deed goes to the reputation of temple->owner, and only when a temple was actually
    // built.
    if (const Temple* temple = buy_building<Temple>(context, temple_cost, "temple", "Temple is ready!", result)) {
        std::shared_ptr<DeedsRegistrator> deeds =
            PlayerUtil::getPlayerById(temple->owner)->getReputation().makeDeedsRegistrator();
        deeds->setAmount(10);
        deeds->goodDeed();
    }
    return result;
}

SkillUseInfo MakeTrapLogic::use(const SkillUseContext& context, SkillState& state) {
    ZUL_LOG_INFO("qvx::MakeTrapLogic::use") << "MakeTrapLogic::use()";
    SkillUseInfo result(2, false, 100);
    std::vector<zul::Point> cells;
    AreaPositionIterator area(3, context.position, true);
    for (zul::Point p = area.next(); p != invalid_pos; p = area.next()) {
        const MapPos* cell = get_map_pos(p);
        if (cell != nullptr && is_open_ground(*cell))
            cells.push_back(p);
    }
    // The level is read once, so a level raised inside the loop does not add a trap. Level 0 sets
    // none and keeps code 2.
    const int traps = state.level;
    for (int i = 0; i < traps && !cells.empty(); ++i) {
        // Cells are taken from the back, so the last cells the area iterator gave are used first.
        // The message is overwritten each time and names the last trap.
        const zul::Point place = cells.back();
        cells.pop_back();
        // Traps belong to current_player, not to the unit's owner.
        Trap::createItemAtPoint(place, current_player);
        result.code = 0;
        result.message = "Trap is set at " + place.toString();
        if (i == 0 && state.level < 3 && zul::rand15() % 100 < 20)
            ++state.level;
    }
    return result;
}

SkillUseInfo SpinSpiderWebLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::SpinSpiderWebLogic::use") << "SpinSpiderWebLogic::use()";
    SkillUseInfo result(2, false, 100);
    const MapPos* cell = get_map_pos(context.position);
    // Only forest or hills with neither site nor road qualify. Anything else keeps code 2 with no
    // message.
    if (cell == nullptr || !(cell->isHills() || cell->isForest()) || cell->hasStaticObject() || cell->hasRoad())
        return result;
    SpiderWeb* web = SpiderWeb::createItemAtPoint(context.position, current_player);
    if (web == nullptr)
        return result;
    web->onEnter(units_of(context.army));
    result.code = 0;
    result.message = "Web!";
    return result;
}

SkillUseInfo DisarmTrapLogic::use(const SkillUseContext&, SkillState& state) {
    static const int chances[] = {0, 25, 50, 75, 95};
    // Level 0 and levels beyond 4 get a chance of 0, so the table's first entry is never used. At
    // level 2, roll values 0 to 49 of 100 succeed.
    const int chance = state.level >= 1 && state.level <= 4 ? chances[state.level] : 0;
    if (zul::rand15() % 100 < chance) {
        if (state.level < 4)
            ++state.level;
        SkillUseInfo result(0, false, 100);
        result.message = "Trap disarmed!";
        return result;
    }
    SkillUseInfo result(1, false, 100);
    result.message = "Could not disarm!";
    return result;
}

}  // namespace qvx
