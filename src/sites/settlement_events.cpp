/*
 * Builds the unit-production events of castles, villages, orc huts, towers, temples, portals,
 * mines, mills and sea ports. Each constructor works out how many units are due or missing, often
 * the site's target minus the live units of its army, and queues templates; with nothing due it
 * may mark itself processed. getSite finds the event's site as its expected kind. doPostAction
 * does the site's bookkeeping on the units just produced (population, food, wolves) before the
 * base step. form_garrison gives the garrison events their shared settings, and
 * strength_multiplier enlarges a site's first batches.
 */
#include "sites/settlement_events.h"

#include <algorithm>

#include "app/common/end_turn.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/village.h"
#include "world/game_play_settings.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/random.h"

using namespace unit_kinds;

namespace {

// An owner id with no player counts as not neutral.
bool owned_by_neutral(const StaticMapObj& site) {
    const Player* owner = PlayerUtil::getPlayerById(site.owner);
    return owner != nullptr && owner->isNeutral();
}

// The shared settings of the garrison events: into the site's own army, which the player
// cannot command; without the site there is nothing to do.
bool form_garrison(UnitProduceBaseEvent& event) {
    event.joinSiteArmy = true;
    event.canCommand = false;
    // Callers return at once on false, so the event ends processed with nothing queued.
    if (event.getSite() != nullptr)
        return true;
    event.setState(zul::Event::eProcessed);
    return false;
}

// A template whose price is the equipment it carries.
UnitTemplate equipped_template(int type) {
    // The copy's cost becomes the price of its equipment alone.
    UnitTemplate t = get_unit_template(type);
    t.cost = t.getEquipmentCost();
    return t;
}

}  // namespace

// From turn 2 on the factor is 1. Earlier, a neutral site gets twice the neutrals-strength setting
// (a setting of 2 gives 4) and any other site gets the army-strength setting.
int strength_multiplier(const StaticMapObj& site) {
    if (site.turnCount > 1)
        return 1;
    const qvx::GamePlaySettings& settings = qvx::GamePlaySettings::instance;
    return owned_by_neutral(site) ? 2 * settings.neutralsStrength : settings.armyStrength;
}

void add_random_bandits(UnitProduceBaseEvent& event, int count) {
    const std::vector<const UnitTemplate*> bandits = find_unit_templates(BANDIT_BLD);
    // With no bandit templates, the event gets none rather than count.
    if (bandits.empty())
        return;
    // Each bandit is drawn on its own, and helmet, mail and boots are each given on a separate
    // coin flip.
    for (int i = 0; i < count; ++i) {
        // A copy: the template table stays as it is.
        UnitTemplate bandit = *draw_unit_template(bandits);
        bandit.helmet = zul::rand15() % 2 == 0 ? kHumanHelmet : kNoArmour;
        bandit.mail = zul::rand15() % 2 == 0 ? 3 : kNoArmour;
        bandit.boots = zul::rand15() % 2 == 0 ? kHumanBoots : kNoArmour;
        event.addUnits(bandit, 1);
    }
}

// --- Castles --------------------------------------------------------------------------------

CityProduceEvent::CityProduceEvent(City* city) : UnitProduceBaseEvent(city, move_walking, true) {
    // A null city queues nothing, but the construction is still logged.
    if (city != nullptr) {
        // For example, an amount of 3 on the city's first turn with an army strength of 2 gives 6.
        int n = city->getProductionAmount() * strength_multiplier(*city);
        const int type = city->getProductionUnitType();
        if (n > 0 && type != 0) {
            bool infantry = false;
            bool cavalry = false;
            // The army at the castle sets these flags, which change the champion and guard
            // chances.
            Army::flagUnitSkills(city->getArmyAtPosition(), infantry, cavalry);
            // At most one special unit replaces a soldier: the guard is rolled only when the
            // champion roll fails. When n was 1, no soldiers remain.
            if (zul::rand15() % 100 < city->getChampionChance(infantry)) {
                --n;
                UnitTemplate champion = get_unit_template(kChampion);
                // The champion carries the castle's weapon as its off-hand, and its cost is
                // recomputed from that equipment.
                champion.offw = city->weaponId;
                champion.cost = champion.getEquipmentCost();
                addUnits(champion, 1);
            } else if (zul::rand15() % 100 < city->getGuardChance(cavalry)) {
                --n;
                addUnits(equipped_template(kGrimGuard), 1);
            }
            // The remaining soldiers wear the castle's armour and use the castle's own cost and
            // upkeep.
            UnitTemplate soldier = get_unit_template(type);
            soldier.defw = city->shieldId;
            soldier.helmet = city->helmetId;
            soldier.mail = city->mailId;
            soldier.boots = city->bootsId;
            soldier.cost = city->getUnitCost(false);
            soldier.upkeep = city->getUnitUpkeep();
            addUnits(soldier, n);
        }
    }
    logConstruction("CityProduceEvent::CityProduceEvent", "CityProduceEvent");
}

StaticMapObj* CityProduceEvent::getSite() const { return siteOfKind<City>(); }

void CityProduceEvent::finishUnits() {
    City* city = siteOfKind<City>();
    if (city == nullptr)
        return;
    bool infantry = false;
    bool cavalry = false;
    Army::flagUnitSkills(city->getArmyAtPosition(), infantry, cavalry);
    const bool trainingGround = city->getTrainingGround() != nullptr;
    for (Unit* unit : lastActionProducedUnitVec) {
        if (city->food > 0) {
            // A unit with mount 1 takes half its maxFood. With maxFood 10 and 7 food in the
            // castle, a foot soldier takes 7 and a rider 5. Once the castle's food reaches 0,
            // later units get none.
            const int portion = std::min(unit->mount == 1 ? unit->maxFood / 2 : unit->maxFood, city->food);
            unit->food = portion;
            city->food -= portion;
        }
        // Training experience is added only when the army at the castle has the matching flag, and
        // the unit's stats are then recalculated.
        if ((unit->mount == 0 && infantry) || (unit->mount != 0 && cavalry)) {
            int attack = 0;
            int shieldDefence = 0;
            training_experience_split(unit->shield != 0, attack, shieldDefence);
            unit->attackExp += attack;
            unit->shieldDefenceExp += shieldDefence;
            unit->recalculate(false);
        }
        const WeaponData* weapon = weapon_record(unit->weapon);
        // With a training ground, each unit without a shooting weapon has a 50% chance of berserk.
        if (trainingGround && (weapon == nullptr || weapon->shoot == 0) && zul::rand15() % 100 < 50)
            unit->addSkill(eBerserkSkill, 1, false, "");
    }
}

void CityProduceEvent::doPostAction() {
    finishUnits();
    UnitProduceBaseEvent::doPostAction();
}

CityProduceMachineEvent::CityProduceMachineEvent(City* city, int cart) : CityProduceEvent(city) {
    machineKind = cart;
    newArmy = true;
    // Only the first entry of unitTemplates is kept, and the units go into a new army.
    if (unitTemplates.size() > 1)
        unitTemplates.resize(1);
}

void CityProduceMachineEvent::doPostAction() {
    finishUnits();
    // The new army's kind is set to the cart before the base step deploys it.
    setDeployedArmyKind(machineKind);
    UnitProduceBaseEvent::doPostAction();
}

GarrisonFormEvent::GarrisonFormEvent(City* city) : UnitProduceBaseEvent(city, move_walking, true) {
    if (!form_garrison(*this))
        return;
    // form_garrison has already found the site. The city wants one guard per 5 people: with 23
    // people and 2 alive, 2 are added.
    const int n = city->population / 5 - live_unit_count(city->getArmy());
    if (n <= 0) {
        setState(eProcessed);
        return;
    }
    UnitTemplate guard = get_unit_template(kHouseGuard);
    // Wealth of 3 or more gives Knehts carrying the heavy pikeman's gear, when that template is
    // valid.
    if (city->wealth >= 3.0f) {
        guard = get_unit_template(kKneht);
        const UnitTemplate heavy = get_unit_template(kPikemanHeavy);
        if (heavy.isValid()) {
            guard.offw = heavy.offw;
            guard.offw2 = heavy.offw2;
            guard.defw = heavy.defw;
            guard.helmet = heavy.helmet;
            guard.mail = heavy.mail;
            guard.boots = heavy.boots;
        }
    }
    guard.cost = guard.getEquipmentCost();
    addUnits(guard, n);
    logConstruction("GarrisonFormEvent::GarrisonFormEvent", "GarrisonFormEvent");
}

StaticMapObj* GarrisonFormEvent::getSite() const { return siteOfKind<City>(); }

void GarrisonFormEvent::doPostAction() {
    if (!lastActionProducedUnitVec.empty()) {
        // The garrison comes out of the population, which never goes below 0, and it eats no food.
        if (City* city = siteOfKind<City>())
            city->population = std::max(0, city->population - static_cast<int>(lastActionProducedUnitVec.size()));
        clearFoodConsumption();
    }
    UnitProduceBaseEvent::doPostAction();
}

DarkCastleGuardsFormEvent::DarkCastleGuardsFormEvent(City* city)
    : UnitProduceBaseEvent(city, move_walking, true) {
    // The guards stand at the castle (its first deployment cell is the centre); while any of
    // them is left, no new ones come.
    if (city != nullptr && live_unit_count(city->getArmyAtPosition()) == 0) {
        // One troll and three pikemen, at no cost.
        addUnitsOfType(kTrollUnit, 1);
        addUnitsOfType(kUrukPikeman, 3);
        makeFree();
    }
    logConstruction("DarkCastleGuardsFormEvent::DarkCastleGuardsFormEvent", "DarkCastleGuardsFormEvent");
}

StaticMapObj* DarkCastleGuardsFormEvent::getSite() const { return siteOfKind<City>(); }

// --- Villages -------------------------------------------------------------------------------

MilitiaFormEvent::MilitiaFormEvent(Village* village) : UnitProduceBaseEvent(village, move_walking, true) {
    if (!form_garrison(*this))
        return;
    // Below 16 people (n under 4), nothing is queued and the state is left as it is. With 30
    // people and 5 alive, 2 peasants are added.
    const int n = village->population / 4;
    if (n >= 4) {
        const int missing = n - live_unit_count(village->getArmy());
        if (missing > 0)
            addUnitsOfType(kPeasant, missing);
        else
            setState(eProcessed);
    }
    logConstruction("MilitiaFormEvent::MilitiaFormEvent", "MilitiaFormEvent");
}

StaticMapObj* MilitiaFormEvent::getSite() const { return siteOfKind<Village>(); }

void MilitiaFormEvent::doPostAction() {
    if (!lastActionProducedUnitVec.empty()) {
        Village* village = siteOfKind<Village>();
        // The population is not reduced on the first turn.
        if (village != nullptr && turn_counter > 1)
            village->population =
                std::max(0, village->population - static_cast<int>(lastActionProducedUnitVec.size()));
        clearFoodConsumption();
    }
    UnitProduceBaseEvent::doPostAction();
}

// --- Orc huts -------------------------------------------------------------------------------

HutProduceEvent::HutProduceEvent(Hut* hut) : UnitProduceBaseEvent(hut, move_walking, true) {
    if (hut != nullptr) {
        // The batch is scaled, and when the type is an orc, each unit has a one-in-three chance of
        // being a pikeman instead.
        const int n = hut->getBatchSize() * strength_multiplier(*hut);
        const int type = hut->getProductionUnitType();
        if (type != 0)
            for (int i = 0; i < n; ++i)
                addUnitsOfType(type == kOrcUnit && zul::rand15() % 3 == 0 ? kOrcPikeman : type, 1);
    }
    logConstruction("HutProduceEvent::HutProduceEvent", "HutProduceEvent");
}

StaticMapObj* HutProduceEvent::getSite() const { return siteOfKind<Hut>(); }

void HutProduceEvent::doPostAction() {
    Hut* hut = siteOfKind<Hut>();
    if (hut != nullptr && !lastActionProducedUnitVec.empty()) {
        // The strength multiplier may make a batch larger than the people who are left: the
        // hut's people stay within 0 .. 40 and its wolves do not go below 0.
        hut->addPopulation(-static_cast<int>(lastActionProducedUnitVec.size()));
        // Each wolf rider uses up one of the hut's wolves.
        const int riders = static_cast<int>(
            std::count_if(lastActionProducedUnitVec.begin(), lastActionProducedUnitVec.end(),
                          [](const Unit* unit) { return unit->type == kWolfRider; }));
        hut->wolves = std::max(0, hut->wolves - riders);
    }
    UnitProduceBaseEvent::doPostAction();
}

OrcMilitiaFormEvent::OrcMilitiaFormEvent(Hut* hut) : UnitProduceBaseEvent(hut, move_walking, true) {
    if (!form_garrison(*this))
        return;
    // A neutral hut arms one per 3 people, others one per 6, limited by the army cap minus the
    // units alive. At most 5 come per run, all of one type picked by a coin flip.
    int n = hut->population / (owned_by_neutral(*hut) ? 3 : 6);
    n = std::min(n, Army::kMaxUnits) - live_unit_count(hut->getArmy());
    if (n <= 0) {
        setState(eProcessed);
        return;
    }
    addUnitsOfType(zul::rand15() % 2 == 0 ? kOrcPikeman : kOrcArcher, std::min(n, 5));
    logConstruction("OrcMilitiaFormEvent::OrcMilitiaFormEvent", "OrcMilitiaFormEvent");
}

StaticMapObj* OrcMilitiaFormEvent::getSite() const { return siteOfKind<Hut>(); }

void OrcMilitiaFormEvent::doPostAction() {
    Hut* hut = siteOfKind<Hut>();
    if (hut != nullptr && !lastActionProducedUnitVec.empty() && turn_counter > 1)
        hut->addPopulation(-static_cast<int>(lastActionProducedUnitVec.size()));
    UnitProduceBaseEvent::doPostAction();
}

WolfpackCallEvent::WolfpackCallEvent(Hut* hut) : UnitProduceBaseEvent(hut, move_walking, true) {
    // The pack moves together as a new army.
    allTogether = true;
    newArmy = true;
    if (hut != nullptr && hut->wolves > 0) {
        // 14 to 16 wolves and a leader, only while the hut has wolves.
        addUnitsOfType(kWolf, 14 + zul::rand15() % 3);
        addUnitsOfType(kWolfLeader, 1);
    }
    logConstruction("WolfpackCallEvent::WolfpackCallEvent", "WolfpackCallEvent");
}

StaticMapObj* WolfpackCallEvent::getSite() const { return siteOfKind<Hut>(); }

void WolfpackCallEvent::doPostAction() {
    Hut* hut = siteOfKind<Hut>();
    if (hut != nullptr && !lastActionProducedUnitVec.empty())
        hut->wolves = std::max(0, hut->wolves - 1);
    UnitProduceBaseEvent::doPostAction();
}

// --- Watch towers, temples and portals ------------------------------------------------------

TowerGarrisonEvent::TowerGarrisonEvent(Tower* tower) : UnitProduceBaseEvent(tower, move_walking, true) {
    if (tower == nullptr)
        return;
    // A tower's garrison is the army standing at it; the new spearmen join it there.
    const Army* standing = tower->getArmyAtPosition();
    // The tower tops up to 10 at 2 per run. With 9 standing, 1 comes; with no army there, 2 come.
    const int n = standing != nullptr ? std::min(10 - live_unit_count(standing), 2) : 2;
    if (n <= 0) {
        setState(eProcessed);
        return;
    }
    const Player* owner = getOwner();
    // A dark owner gets bandit pikemen, dwarves get dwarven pikes, and everyone else light
    // pikemen.
    int type = kPikemanLight;
    if (owner != nullptr && owner->isDark())
        type = kBanditPikeman;
    else if (owner != nullptr && owner->isDwarves())
        type = kPikeDwarfLight;
    addUnits(equipped_template(type), n);
    logConstruction("TowerGarrisonEvent::TowerGarrisonEvent", "TowerGarrisonEvent");
}

StaticMapObj* TowerGarrisonEvent::getSite() const { return siteOfKind<Tower>(); }

void TowerGarrisonEvent::doPostAction() {
    // Food is cleared and the event marked processed, without the base step.
    clearFoodConsumption();
    setState(eProcessed);
}

TempleGuardsEvent::TempleGuardsEvent(Temple* temple) : UnitProduceBaseEvent(temple, move_walking, true) {
    if (!form_garrison(*this))
        return;
    // The target number comes from the temple's level row; the guards come free.
    const int n = temple->getLevelRow().guards - live_unit_count(temple->getArmy());
    if (n < 1) {
        setState(eProcessed);
        return;
    }
    addUnitsOfType(kHouseGuard, n);
    makeFree();
    logConstruction("TempleGuardsEvent::TempleGuardsEvent", "TempleGuardsEvent");
}

StaticMapObj* TempleGuardsEvent::getSite() const { return siteOfKind<Temple>(); }

void TempleGuardsEvent::doPostAction() {
    clearFoodConsumption();
    UnitProduceBaseEvent::doPostAction();
}

TempleAvengerEvent::TempleAvengerEvent(Temple* temple) : UnitProduceBaseEvent(temple, move_walking, true) {
    // One knight errant, queued with no check on the temple.
    addUnitsOfType(kKnightErrant, 1);
    logConstruction("TempleAvengerEvent::TempleAvengerEvent", "TempleAvengerEvent");
}

PortalGuardsFormEvent::PortalGuardsFormEvent(Portal* portal) : UnitProduceBaseEvent(portal, move_walking, true) {
    if (!form_garrison(*this))
        return;
    // One a run, however many are missing.
    if ((portal->level + 1) / 2 - live_unit_count(portal->getArmy()) > 0) {
        UnitTemplate mage = get_unit_template(kDarkMage);
        // The mage costs no upkeep.
        mage.upkeep = 0;
        addUnits(mage, 1);
    }
    logConstruction("PortalGuardsFormEvent::PortalGuardsFormEvent", "PortalGuardsFormEvent");
}

StaticMapObj* PortalGuardsFormEvent::getSite() const { return siteOfKind<Portal>(); }

// --- Mines and mills ------------------------------------------------------------------------

MineGuardsEvent::MineGuardsEvent(Mine* mine) : UnitProduceBaseEvent(mine, move_walking, true) {
    if (!form_garrison(*this))
        return;
    // One bandit per 3 workforce, minus those alive.
    const int n = mine->getWorkforce() / 3 - live_unit_count(mine->getArmy());
    if (n > 0)
        add_random_bandits(*this, n);
    // The event is made free even when no bandit is queued.
    makeFree();
    logConstruction("MineGuardsEvent::MineGuardsEvent", "MineGuardsEvent");
}

StaticMapObj* MineGuardsEvent::getSite() const { return siteOfKind<Mine>(); }

void MineGuardsEvent::doPostAction() {
    clearFoodConsumption();
    UnitProduceBaseEvent::doPostAction();
}

LocalGuardsEvent::LocalGuardsEvent(StaticMapObj* site) : UnitProduceBaseEvent(site, move_walking, true) {
    if (!form_garrison(*this))
        return;
    // The site keeps three peasants.
    const int n = 3 - live_unit_count(site->getArmy());
    if (n > 0)
        addUnitsOfType(kPeasant, n);
    makeFree();
    logConstruction("LocalGuardsEvent::LocalGuardsEvent", "LocalGuardsEvent");
}

// A mill is looked for first, then a sea port. Any other site gives null, so form_garrison ends
// the event.
StaticMapObj* LocalGuardsEvent::getSite() const {
    if (StaticMapObj* mill = siteOfKind<Mill>())
        return mill;
    return siteOfKind<SeaPort>();
}

void LocalGuardsEvent::doPostAction() {
    clearFoodConsumption();
    UnitProduceBaseEvent::doPostAction();
}
