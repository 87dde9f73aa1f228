/*
 * Builds the events that bring units onto the map: rebels, halflings, liegemen, raised dead,
 * slaves, longships, bandits, ruin guardians and scenario armies. Each constructor binds a site or
 * an owner with deploy cells, then fills the unit list through addUnitsOfType or addUnits. After
 * placement, doPostAction settles the site-side bookkeeping (population, corpses, gold, skills)
 * using lastActionProducedUnitVec and deployedArmy, and usually ends with the base doPostAction.
 * getSite overrides find the bound site through siteOfKind, and constructors that need a site but
 * find none mark the event eProcessed at once.
 */
#include "sites/production_events.h"

#include <algorithm>

#include "army/army.h"
#include "army/transport_army.h"
#include "army/unit.h"
#include "army/unit_condition.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "rules/army_template.h"
#include "rules/effect_state.h"
#include "rules/race_data.h"
#include "rules/rule_tables.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/settlement_events.h"
#include "sites/site_mixins.h"
#include "world/game_play_settings.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "zul/geometry.h"
#include "zul/log.h"
#include "zul/random.h"

using namespace unit_kinds;

// --- n units of one type --------------------------------------------------------------------

UnitTypeProduceEvent::UnitTypeProduceEvent(int type, int count, Player* owner,
                                           const std::vector<zul::Point>& cells, int moveKind_,
                                           bool avoidDanger_)
    : UnitProduceBaseEvent(owner, cells, moveKind_, avoidDanger_) {
    logConstruction("UnitTypeProduceEvent::UnitTypeProduceEvent", "UnitTypeProduceEvent");
    addUnitsOfType(type, count);
}

UnitTypeProduceEvent::UnitTypeProduceEvent(int type, int count, StaticMapObj* site, int moveKind_,
                                           bool avoidDanger_)
    : UnitProduceBaseEvent(site, moveKind_, avoidDanger_) {
    logConstruction("UnitTypeProduceEvent::UnitTypeProduceEvent", "UnitTypeProduceEvent");
    addUnitsOfType(type, count);
}

// The count is drawn inclusively from min to max: min 4 and max 6 give 4 + r % 3, that is 4, 5 or
// 6. A max below min always gives min.
UnitTypeProduceEvent::UnitTypeProduceEvent(int type, int minCount, int maxCount, StaticMapObj* site,
                                           int moveKind_, bool avoidDanger_)
    : UnitTypeProduceEvent(type, minCount + zul::rand15() % (std::max(maxCount - minCount, 0) + 1),
                           site, moveKind_, avoidDanger_) {}

// --- Rebels ---------------------------------------------------------------------------------

namespace {

// Free cells around the point for walking units; the event deploys onto these.
std::vector<zul::Point> free_cells_around(const zul::Point& point) {
    std::vector<zul::Point> cells;
    get_free_cells_around(cells, point, move_walking, true);
    return cells;
}


// A null object gives a null owner, and position_of below gives the invalid point, so callers need
// no null checks of their own.
Player* owner_of(const MapObj* object) {
    return object != nullptr ? PlayerUtil::getPlayerById(object->owner) : nullptr;
}

zul::Point position_of(const MapObj* object) {
    return object != nullptr ? object->getPosition() : zul::g_invalid_point;
}

}  // namespace

RebelsJoinEvent::RebelsJoinEvent(int type, int count, Player* owner, const zul::Point& point)
    : UnitTypeProduceEvent(type, count, owner, free_cells_around(point), move_walking, true) {
    makeFree();
    removeArmour();
}

// The base settles placement first; then only the units of the last action get the skill.
void RebelsJoinEvent::doPostAction() {
    UnitProduceBaseEvent::doPostAction();
    for (Unit* unit : lastActionProducedUnitVec)
        unit->addSkill(eUltraPatriotSkill, 1, false, "");
}

// --- Halflings -----------------------------------------------------------------------------

HalflingMerchantSellEvent::HalflingMerchantSellEvent(MapObj* buyer, int price_)
    : UnitTypeProduceEvent(kHalflingSlinger, 1, owner_of(buyer), free_cells_around(position_of(buyer)),
                           move_walking, true) {
    price = price_;
    newArmy = true;
    free = true;
}

// The army kind is set before the null check. The food and the price charge apply only when an
// army was deployed, and the price is taken here once, after placement.
void HalflingMerchantSellEvent::doPostAction() {
    UnitProduceBaseEvent::doPostAction();
    setDeployedArmyKind(Army::kCart);
    if (deployedArmy == nullptr)
        return;
    deployedArmy->food = 120;
    if (Player* owner = getOwner())
        owner->setGold(owner->getGold() - static_cast<float>(price));
}

// The owner is whoever's turn it is. At most three slingers come: population 5 gives 3, and
// population 2 gives 2. A good player's cost is replaced by upkeep in every unit record.
HalflingJoinEvent::HalflingJoinEvent(HalflingHome* home) : UnitProduceBaseEvent(home, move_walking, true) {
    if (current_player != nullptr)
        ownerId = current_player->getId();
    const int n = home != nullptr ? std::min(home->getPopulation(), 3) : 0;
    if (n > 0)
        addUnitsOfType(kHalflingSlinger, n);
    // A good player pays only their upkeep.
    if (current_player != nullptr && current_player->isGood())
        for (UnitFactoryTemplateData& record : unitTemplates)
            record.cost = record.upkeep;
}

StaticMapObj* HalflingJoinEvent::getSite() const { return siteOfKind<HalflingHome>(); }

// The home's population falls by the number actually placed, before the base settles the event.
void HalflingJoinEvent::doPostAction() {
    HalflingHome* home = siteOfKind<HalflingHome>();
    if (home != nullptr && !lastActionProducedUnitVec.empty())
        home->addPopulation(-static_cast<int>(lastActionProducedUnitVec.size()));
    UnitProduceBaseEvent::doPostAction();
}

// --- Liegemen -------------------------------------------------------------------------------

LiegemenSummonEvent::LiegemenSummonEvent(Player* owner, const std::vector<zul::Point>& cells)
    : UnitProduceBaseEvent(owner, cells, move_walking, true) {
    addUnitsOfType(kHouseGuard, 2);
    logConstruction("LiegemenSummonEvent::LiegemenSummonEvent", "LeiegemenSummonEvent");
}

// --- The raised dead ------------------------------------------------------------------------

RaiseZombyEvent::RaiseZombyEvent(BattleField* battleField, int n)
    : UnitProduceBaseEvent(battleField, move_walking, true) {
    // The kind is recorded so that getSite knows which site class to look up.
    corpseSiteKind = kBattleField;
    if (battleField != nullptr)
        addCorpses(battleField->heroes, battleField->warriors, n);
}

RaiseZombyEvent::RaiseZombyEvent(GraveYard* graveYard, int n)
    : UnitProduceBaseEvent(graveYard, move_walking, true) {
    corpseSiteKind = kGraveYard;
    if (graveYard != nullptr)
        addCorpses(graveYard->heroes, graveYard->warriors, n);
}

// Heroes rise as ghosts, and the rest of n as zombies from the warriors. With heroes 2, warriors
// 10 and n 5 you get 2 ghosts and 3 zombies; with heroes 6 and n 5 you get 5 ghosts and no
// zombies.
void RaiseZombyEvent::addCorpses(int heroes, int warriors, int n) {
    addUnitsOfType(kGhost, std::min(heroes, n));
    if (n - heroes >= 1)
        addUnitsOfType(kZomby, std::min(warriors, n - heroes));
    if (current_player != nullptr)
        ownerId = current_player->getId();
}

StaticMapObj* RaiseZombyEvent::getSite() const {
    if (corpseSiteKind == kGraveYard)
        return siteOfKind<GraveYard>();
    if (corpseSiteKind == kBattleField)
        return siteOfKind<BattleField>();
    return nullptr;
}

// With nothing placed, only the base runs. Otherwise each unit is drained and counted by type, so
// the site loses exactly the bodies that rose.
void RaiseZombyEvent::doPostAction() {
    const char* const where = "RaiseZombyEvent::doPostAction";
    if (lastActionProducedUnitVec.empty()) {
        ZUL_LOG_INFO(where) << "RaiseZombyEvent::doPostAction() - lastActionProducedUnitVec.empty()";
        UnitProduceBaseEvent::doPostAction();
        return;
    }
    ZUL_LOG_INFO(where) << "RaiseZombyEvent::doPostAction() - !lastActionProducedUnitVec.empty()";
    int ghosts = 0;
    int zombies = 0;
    for (Unit* unit : lastActionProducedUnitVec) {
        ghosts += unit->type == kGhost ? 1 : 0;
        zombies += unit->type == kZomby ? 1 : 0;
        UnitDrain drain;  // half of the maxima, not below 0
        drain.moveAmount = 50;
        drain.energyAmount = 50;
        drain.kind = 1;
        drain.apply(*unit);
    }

    StaticMapObj* site = getSite();
    if (auto* bodies = dynamic_cast<CorpsesObjectInterface*>(site)) {
        bodies->heroes = std::max(0, bodies->heroes - ghosts);
        bodies->warriors = std::max(0, bodies->warriors - zombies);
    }
    // The loss uses the race of the first raised unit for all of them: minhp 30 takes 10 hit
    // points from each, never below 0.
    if (dynamic_cast<GraveYard*>(site) != nullptr) {
        // The graveyard's dead are older: a third of their race's least hit points is gone.
        const RaceData* race = race_record(lastActionProducedUnitVec.front()->race);
        const int loss = race != nullptr ? race->minhp / 3 : 0;
        for (Unit* unit : lastActionProducedUnitVec)
            unit->hitPoints = std::max(0, unit->hitPoints - loss);
    } else if (auto* battleField = dynamic_cast<BattleField*>(site)) {
        battleField->removeIfEmpty();
    }
    UnitProduceBaseEvent::doPostAction();
}

// --- Slaves ---------------------------------------------------------------------------------

RaiseSlavesEvent::RaiseSlavesEvent(int count, StaticMapObj* site) : UnitProduceBaseEvent(site, move_walking, true) {
    // A populated site supplies slaves of its own race. A sea port draws a race per slave; any
    // other site adds no units.
    if (auto* people = dynamic_cast<HasPopulation*>(site)) {
        const int race = people->getPopulationRace();
        if (const UnitTemplate* slave = draw_unit_template(find_unit_templates(SLAVE_BLD, race)))
            addUnits(*slave, count);
    } else if (dynamic_cast<SeaPort*>(site) != nullptr) {
        // The market's slaves: for each, a race drawn from dwarves, men and orcs.
        int races[] = {kDwarf, kHuman, kOrc};
        for (int i = 0; i < count; ++i) {
            // Fisher–Yates over the three races, so races[0] is each race with equal chance; each
            // slave reshuffles the current order.
            for (int j = 2; j > 0; --j)
                std::swap(races[j], races[zul::rand15() % (j + 1)]);
            if (const UnitTemplate* slave = draw_unit_template(find_unit_templates(SLAVE_BLD, races[0])))
                addUnits(*slave, 1);
        }
    }
}

void RaiseSlavesEvent::doPostAction() {
    // Its creators run it at once and delete it: it does not end itself.
    StaticMapObj* site = getSite();
    // The population falls by the slaves placed. They share the site's food, and the store loses
    // only what distribute_food_to_units reports as handed out.
    if (auto* people = dynamic_cast<HasPopulation*>(site)) {
        people->addPopulation(-static_cast<int>(lastActionProducedUnitVec.size()));
        if (auto* store = dynamic_cast<HasFood*>(site)) {
            int food = store->getFood();
            const int taken = distribute_food_to_units(lastActionProducedUnitVec, food);
            store->addFood(-taken);
        }
        for (Unit* unit : lastActionProducedUnitVec) {
            unit->addSkill(eSlaveSkill, 1, false, "");
            unit->addSkill(eRunawaySkill, 1, false, "");
        }
    } else if (dynamic_cast<SeaPort*>(site) != nullptr) {
        // Market slaves start with one ration, capped at their food maximum.
        for (Unit* unit : lastActionProducedUnitVec)
            unit->food = std::min(unit->ration, unit->maxFood);
    }
}

// --- Longships ------------------------------------------------------------------------------

LongshipProduceEvent::LongshipProduceEvent(SeaPort* port) : UnitProduceBaseEvent(port, move_swimming, true) {
    // The crew and ship form one fresh army deployed together onto water cells.
    allTogether = true;
    newArmy = true;
    // "Hire Ship" costs 200 gold at the port, crew included: the crew is not charged again.
    free = true;
    addUnitsOfType(kPikemanLight, 1);
    logConstruction("LongshipProduceEvent::LongshipProduceEvent", "LongshipProduceEvent");
}

StaticMapObj* LongshipProduceEvent::getSite() const { return siteOfKind<SeaPort>(); }

// Without a deployed army nothing happens, not even the base settlement. Food consumption is
// cleared before the army is turned into the ship.
void LongshipProduceEvent::doPostAction() {
    if (deployedArmy == nullptr)
        return;
    clearFoodConsumption();
    // The army that received the crew becomes the ship; its units are the crew aboard.
    make_longship_transport(deployedArmy);
    UnitProduceBaseEvent::doPostAction();
}

// --- Bandits --------------------------------------------------------------------------------

BanditRaiseEvent::BanditRaiseEvent(BanditLair* lair, int count) : UnitProduceBaseEvent(lair, move_walking, true) {
    joinSiteArmy = true;
    // Without a lair the event is finished before any unit is added.
    if (getSite() == nullptr) {
        setState(eProcessed);
        return;
    }
    const int k = live_unit_count(lair->getArmy());
    // The raise is capped so the lair's army reaches at most Army::kMaxUnits live units: with k
    // live units it adds kMaxUnits - k at most.
    add_random_bandits(*this, k + count > Army::kMaxUnits ? Army::kMaxUnits - k : count);
    logConstruction("BanditRaiseEvent::BanditRaiseEvent", "BanditRaiseEvent");
}

StaticMapObj* BanditRaiseEvent::getSite() const { return siteOfKind<BanditLair>(); }

// --- Ruins ----------------------------------------------------------------------------------

City* find_nearest_city(const Site& ruin) {
    // Only cities in use within distance 15 qualify. A strictly closer city replaces the current
    // one, so on equal distances the first city in the list stays; no city within 15 gives null.
    City* nearest = nullptr;
    double best = 15.0;
    for (City* city : City::list) {
        if (city == nullptr || !city->isInUse())
            continue;
        const double d = zul::distance(city->getCenter(), ruin.getPosition());
        if (d < best || (nearest == nullptr && d <= best)) {
            nearest = city;
            best = d;
        }
    }
    return nearest;
}

namespace {

// What a creature of each level is worth (level 1 to 10).
int creature_value(int level) {
    // Indexed by level - 1: creature_value(2) is 75 and creature_value(6) is 375.
    static const int values[] = {25, 75, 90, 140, 200, 375, 500, 800, 1500, 2500};
    return values[level - 1];
}

// Both the nearest city and its owner must be of men; this adds a sixth case to SitePopulateEvent.
bool men_castle_of_men_near(const Site& ruin) {
    const City* city = find_nearest_city(ruin);
    const Player* owner = city != nullptr ? PlayerUtil::getPlayerById(city->owner) : nullptr;
    return city != nullptr && city->isMen() && owner != nullptr && owner->isMen();
}

}  // namespace

SitePopulateEvent::SitePopulateEvent(Site* ruin) : UnitProduceBaseEvent(ruin, move_walking, true) {
    joinSiteArmy = true;
    if (getSite() == nullptr) {
        setState(eProcessed);
        return;
    }
    logConstruction("SitePopulateEvent::SitePopulateEvent", "SitePopulateEvent");
    // With five cases the draw never reaches default, so the pegasus appears only near a men's
    // city held by men.
    const int cases = men_castle_of_men_near(*ruin) ? 6 : 5;
    switch (zul::rand15() % cases) {
    // Five to seven zombies, with reward 75 each and mana half of the reward. At n 7 the reward is
    // 525 and the mana 262; half the time one ghost then replaces two zombies.
    case 0: {
        const int n = 5 + zul::rand15() % 3;
        ruin->rewardGold = creature_value(2) * n;
        ruin->energyMana = ruin->rewardGold / 2;
        int zombies = n;
        if (n == 7 && zul::rand15() % 2 == 1) {
            addUnitsOfType(kGhost, 1);
            zombies = 5;
        }
        // The blessed effect goes on this local copy, not on the stored zombie template.
        UnitTemplate zombie = get_unit_template(kZomby);
        zombie.effectSets.emplace_back(50, eBlessed, true);
        addUnits(zombie, zombies);
        break;
    }
    case 1: {
        const int n = 3 + zul::rand15() % 2;
        addUnitsOfType(kGhost, n);
        ruin->rewardGold = creature_value(4) * n;
        ruin->energyMana = ruin->rewardGold / 2;
        break;
    }
    case 2: {
        // One troll with chance two in three, else two, at 375 treasure each. A lone troll brings
        // one or two orcs half the time, adding 75 treasure per orc.
        const int n = zul::rand15() % 3 != 0 ? 1 : 2;
        addUnitsOfType(kTrollUnit, n);
        ruin->treasureGold = creature_value(6) * n;
        if (n == 1 && zul::rand15() % 100 < 50) {
            const int k = 1 + zul::rand15() % 2;
            addUnitsOfType(kOrcUnit, k);
            ruin->treasureGold += creature_value(2) * k;
        }
        break;
    }
    case 3: {
        const int n = 3 + zul::rand15() % 2;
        addUnitsOfType(kShelobSibling, n);
        ruin->rewardGold = creature_value(3) * n;
        break;
    }
    case 4:
        addUnitsOfType(kNecromancer, 1);
        addUnitsOfType(kLich, 1);
        // Necromancer and lich: 375 + 140 = 515 reward gold.
        ruin->rewardGold = creature_value(6) + creature_value(4);
        break;
    default:
        addUnitsOfType(kPegasus, 1);
        break;
    }
    // The setting is applied after the draw and scales only the gold: setting 0 clears both,
    // setting 2 multiplies treasure by 4 and reward by 2. energyMana stays as computed.
    switch (qvx::GamePlaySettings::instance.rewards) {
    case 0:
        ruin->treasureGold = 0;
        ruin->rewardGold = 0;
        break;
    case 2:
        ruin->treasureGold *= 4;
        ruin->rewardGold *= 2;
        break;
    default:
        break;
    }
}

StaticMapObj* SitePopulateEvent::getSite() const { return siteOfKind<Site>(); }

// --- Scenario army templates ----------------------------------------------------------------

ArmyTemplateProduceEvent::ArmyTemplateProduceEvent(const qvx::ArmyTemplate& t) {
    // No site: owner and a single deploy cell come from the template.
    ownerId = t.player;
    deployCells = {t.position};
    moveKind = move_walking;
    avoidDanger = true;
    armyTemplate = &t;
    addTemplateUnits();
}

ArmyTemplateProduceEvent::ArmyTemplateProduceEvent(const qvx::ArmyTemplate& t, StaticMapObj* site)
    : UnitProduceBaseEvent(site, move_walking, true) {
    ownerId = t.player;
    armyTemplate = &t;
    addTemplateUnits();
    if (site == nullptr)
        return;
    // transferObj hands the site to the template's player; innerArmy releases the site's army so
    // the new units join the site instead.
    if (t.transferObj) {
        site->setOwner(PlayerUtil::getPlayerById(t.player));
        site->updateVisibility();
    }
    if (t.innerArmy) {
        site->releaseArmy();
        joinSiteArmy = true;
        if (getSite() == nullptr)
            setState(eProcessed);
    }
}

// One unit per template entry, in order; doPostAction pairs unitTemplates[i] with t.units[i] by
// index.
void ArmyTemplateProduceEvent::addTemplateUnits() {
    for (const qvx::ArmyTemplateUnit& entry : armyTemplate->units)
        addUnits(entry.unitTemplate, 1);
    logConstruction("ArmyTemplateProduceEvent::addTemplateUnits", "ArmyTemplateProduceEvent");
}

void ArmyTemplateProduceEvent::doPostAction() {
    if (armyTemplate != nullptr) {
        const qvx::ArmyTemplate& t = *armyTemplate;
        // (0, 0) is no home: a template without one leaves the units' birthplace alone.
        const bool hasHome = !t.home.isZero() && map_rect.contains(t.home);
        // The loop stops at the shorter list and skips units that were not placed; names and the
        // task force id are applied only when set.
        for (std::size_t i = 0; i < unitTemplates.size() && i < t.units.size(); ++i) {
            Unit* unit = unitTemplates[i].unit;
            if (unit == nullptr || !unitTemplates[i].placed)
                continue;
            if (!t.units[i].name.empty())
                unit->name = t.units[i].name;
            if (hasHome)
                unit->birthplace = t.home;
            if (!t.taskForceId.empty())
                unit->addSkill(eTaskforceSkill, 1, true, t.taskForceId);
        }
        // The template's army kind and food override what placement gave, and the map picture is
        // redrawn to match the kind.
        if (deployedArmy != nullptr) {
            deployedArmy->kind = t.kind;
            deployedArmy->food = t.crtfood;
            deployedArmy->updateMapPicture();
        }
    }
    UnitProduceBaseEvent::doPostAction();
}

void produce_army_template(const qvx::ArmyTemplate& t) {
    // A site at the template's position selects the site-bound constructor.
    StaticMapObj* site = get_static_obj_at(t.position.x, t.position.y);
    ArmyTemplateProduceEvent event = site != nullptr ? ArmyTemplateProduceEvent(t, site) : ArmyTemplateProduceEvent(t);
    event.free = true;
    event.unitIdBase = t.id;
    event.canCommand = t.canCommand;
    event.ambush = t.ambush;
    // An army that cannot be commanded, or lies in ambush, is always deployed as a fresh army. The
    // event is run at once on this local copy.
    event.newArmy = !t.canCommand || t.ambush;
    event.forceExecute();
}
