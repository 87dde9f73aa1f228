/*
 * Builds the production events that bring single leaders and small bands. Each constructor binds
 * the event to a site and fills it with units through addUnitsOfType or addUnits. It may also make
 * the event free or all-together, or mark it processed at once. The run itself belongs to
 * UnitProduceBaseEvent; the overrides here only check the site in doAction and adjust the units in
 * lastActionProducedUnitVec in doPostAction. The dark castle events share a base that accepts only
 * a dark player's capital. The portal's two events share state through the portal: the first
 * stores the knight's id in darkKnightId, and the second finds him in Unit::list and deploys him
 * again.
 */
#include "sites/leader_events.h"

#include <algorithm>

#include "abilities/spell_caster.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_deployer.h"
#include "army/unit_kinds.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "world/achievements.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/random.h"

using namespace unit_kinds;

namespace {

// The race of a player is its side; -1 without a player.
int race_of_player(int id) {
    // The callers pass -1 on to find_unit_templates as the race whenever the owner is missing.
    const Player* player = PlayerUtil::getPlayerById(id);
    return player != nullptr ? player->getSide() : -1;
}


}  // namespace

// --- Knights, mercenaries, heroes -----------------------------------------------------------

KnightEmergeEvent::KnightEmergeEvent(City* city, bool knight) : UnitProduceBaseEvent(city, move_walking, true) {
    allTogether = true;
    if (knight) {
        addUnitsOfType(kKnight, 1);
        addUnitsOfType(kHouseGuard, 2);
    } else {
        addUnitsOfType(kKnightErrant, 1);
    }
    logConstruction("KnightEmergeEvent::KnightEmergeEvent", "KnightEmergeEvent");
}

MercinariesEmergeEvent::MercinariesEmergeEvent(StaticMapObj* site) : UnitProduceBaseEvent(site, move_walking, true) {
    allTogether = true;
    // There are 5 or 6 draws. With no mercenary template for the race, the loop adds nothing and
    // the event stays empty.
    const int n = 5 + zul::rand15() % 2;
    const std::vector<const UnitTemplate*> mercenaries = find_unit_templates(MERC_BLD, race_of_player(ownerId));
    for (int i = 0; !mercenaries.empty() && i < n; ++i) {
        // This is a copy of the drawn template, so the changes below touch only this mercenary.
        UnitTemplate mercenary = *draw_unit_template(mercenaries);
        const WeaponData* weapon = weapon_record(mercenary.offw);
        const bool bareHanded = mercenary.offw == kNothing;
        // Every field is zeroed first, so a bare-handed mercenary keeps all of them at zero and a
        // shooter gains only attexp.
        mercenary.age = 0;
        mercenary.attexp = 0;
        mercenary.wdefexp = 0;
        mercenary.sdefexp = 0;
        mercenary.kills = 0;
        if (!bareHanded)
            mercenary.age = 7 + zul::rand15() % 7;
        if (weapon != nullptr && weapon->shoot != 0) {
            // A shooter gets attexp 150 to 219 and no kills.
            mercenary.attexp = 150 + zul::rand15() % 70;
        } else if (!bareHanded) {
            // Other armed ones get 1 to 5 kills, attexp and wdefexp 170 to 249 each, and sdefexp
            // 100 to 159.
            mercenary.kills = 1 + zul::rand15() % 5;
            mercenary.attexp = 170 + zul::rand15() % 80;
            mercenary.wdefexp = 170 + zul::rand15() % 80;
            mercenary.sdefexp = 100 + zul::rand15() % 60;
        }
        // The price is 25 to 35 and the upkeep is a seventh of it, rounded down: 30 gives 4 and 35
        // gives 5.
        mercenary.cost = 25 + zul::rand15() % 11;
        mercenary.upkeep = mercenary.cost / 7;
        addUnits(mercenary, 1);
    }
    logConstruction("MercinariesEmergeEvent::MercinariesEmergeEvent", "MercinariesEvent");
}

void MercinariesEmergeEvent::doPostAction() {
    // Only ever offered: the offer ends the event, so the event does not end itself.
    for (Unit* unit : lastActionProducedUnitVec) {
        unit->battles = 2;
        unit->birthplace = zul::g_invalid_point;
    }
}

HeroEmergeEvent::HeroEmergeEvent(StaticMapObj* site, int allies)
    : UnitProduceBaseEvent(site, move_walking, true) {
    // Without a site the race is -1, and the templates drawn are whatever match it, possibly none.
    const int race = site != nullptr ? race_of_player(site->owner) : -1;
    // No hero is added when the race has no hero template; the allies are tried regardless.
    if (const UnitTemplate* hero = draw_unit_template(find_unit_templates(HERO_BLD, race)))
        addUnits(*hero, 1);
    // All allies share one drawn template: allies 3 means three units of the same type.
    if (allies > 0)
        if (const UnitTemplate* ally = draw_unit_template(find_unit_templates(ALLY_BLD, race)))
            addUnits(*ally, allies);
    logConstruction("HeroEmergeEvent::HeroEmergeEvent", "HeroEvent");
}

FreeHeroEmergeEvent::FreeHeroEmergeEvent(StaticMapObj* site, int allies) : HeroEmergeEvent(site, allies) {
    // The event is made free after the hero constructor has already added its units.
    makeFree();
    logConstruction("FreeHeroEmergeEvent::FreeHeroEmergeEvent", "FreeHeroEvent");
}

// The hero is drawn among the owner's race like any other; the neutral side has no hero
// templates, so its castles get only the escort's chance.
NeutralLeaderEmergeEvent::NeutralLeaderEmergeEvent(City* city) : HeroEmergeEvent(city, 0) {
    // Without a city, only the hero part remains, drawn for race -1.
    if (city == nullptr)
        return;
    UnitTemplate escort;
    // Race 0 takes a knight errant, and race 1 takes a champion with an axe at cost 0. Any other
    // race leaves the escort default-constructed, and it is added only if isValid holds.
    if (city->race == 0) {
        escort = get_unit_template(kKnightErrant);
    } else if (city->race == 1) {
        escort = get_unit_template(kChampion);
        escort.offw = kAxe;
        escort.cost = 0;
    }
    const Army* standing = city->getArmyAtPosition();
    // The random number is drawn only after the earlier tests pass, so a castle that already has
    // such a unit uses no draw. 20 of the 100 remainders admit the escort.
    if (escort.isValid() && (standing == nullptr || !standing->hasUnitOfType(escort.type)) &&
        zul::rand15() % 100 < 20)
        addUnits(escort, 1);
    logConstruction("NeutralLeaderEmergeEvent::NeutralLeaderEmergeEvent", "NeutralLeaderEmergeEvent");
}

DwarvenElderEvent::DwarvenElderEvent(City* city) : UnitProduceBaseEvent(city, move_walking, true) {
    // A null city, or one that already has an army, ends the event with no units added.
    if (city == nullptr || city->getArmy() != nullptr) {
        setState(eProcessed);
        return;
    }
    joinSiteArmy = true;
    canCommand = false;
    addUnitsOfType(kDwarvenElder, 1);
    makeFree();
    logConstruction("DwarvenElderEvent::DwarvenElderEvent", "DwarvenElderEvent");
}

StaticMapObj* DwarvenElderEvent::getSite() const { return siteOfKind<City>(); }

void DwarvenElderEvent::doPostAction() {
    // The castle changes only if an elder came, but the base post action runs either way.
    if (!lastActionProducedUnitVec.empty()) {
        ZUL_LOG_INFO("DwarvenElderEvent::doPostAction") << "Dwarven elder emerged!";
        if (City* city = siteOfKind<City>())
            city->onOwnerChange();  // the castle shows its garrison
        clearFoodConsumption();
    }
    UnitProduceBaseEvent::doPostAction();
}

// --- The dark side --------------------------------------------------------------------------

DarkCastleProduceBaseEvent::DarkCastleProduceBaseEvent(Player* player) {
    // The capital must exist and its player must be dark; the player is read only after the null
    // check.
    City* capital = player != nullptr ? player->getCapital() : nullptr;
    if (capital != nullptr && player->isDark())
        setUpFromSite(capital, move_walking, true);
    else
        setState(eProcessed);
    // The owner id is set even when the event was marked processed.
    if (player != nullptr)
        ownerId = player->getId();
}

DarkLordEmergeEvent::DarkLordEmergeEvent(Player* player) : DarkCastleProduceBaseEvent(player) {
    // Units are added only when the base accepted the capital.
    if (!isDone())
        addUnitsOfType(kDarkHero, 1);
    logConstruction("DarkLordEmergeEvent::DarkLordEmergeEvent", "DarkLordEmergeEvent");
}

void DarkLordEmergeEvent::doPostAction() {
    // When no lord was produced, this returns before the base post action. The achievement is set
    // only once he has come.
    if (lastActionProducedUnitVec.empty())
        return;
    achievements["Dark_Lord"] = 1;
    UnitProduceBaseEvent::doPostAction();
}

DarkLordRessurectEvent::DarkLordRessurectEvent(Player* player) : DarkLordEmergeEvent(player) {
    // Every record of the dark hero's type gets cost 500, replacing the cost the emerge
    // constructor set.
    if (!isDone())
        for (UnitFactoryTemplateData& record : unitTemplates)
            if (record.type == kDarkHero)
                record.cost = 500;
    logConstruction("DarkLordRessurectEvent::DarkLordRessurectEvent", "DarkLordRessurectEvent");
}

BloodDemonSummonEvent::BloodDemonSummonEvent(Player* player) : DarkCastleProduceBaseEvent(player) {
    // A rejected capital returns before anything is added or logged.
    if (isDone())
        return;
    UnitTemplate demon = get_unit_template(kBloodGuard);
    // Example: a template cost of 100 with two blood guards already owned gives 300, and an upkeep
    // of 30.
    demon.cost = (player->countUnitsOfType(kBloodGuard) + 1) * demon.cost;
    demon.upkeep = demon.cost / 10;
    addUnits(demon, 1);
    logConstruction("BloodDemonSummonEvent::BloodDemonSummonEvent", "BloodDemonSummonEvent");
}

// --- The portal's Dark Knight ---------------------------------------------------------------

DarkKnightEmergeEvent::DarkKnightEmergeEvent(Portal* portal) : UnitProduceBaseEvent(portal, move_walking, true) {
    addUnitsOfType(kDarkKnight, 1);
    logConstruction("DarkKnightEmergeEvent::DarkKnightEmergeEvent", "DarkKnightEmergeEvent");
}

StaticMapObj* DarkKnightEmergeEvent::getSite() const { return siteOfKind<Portal>(); }

void DarkKnightEmergeEvent::doAction() {
    // The portal may be gone by the time the event runs; the event then ends with no knight.
    if (getSite() == nullptr) {
        setState(eProcessed);
        return;
    }
    UnitProduceBaseEvent::doAction();
}

void DarkKnightEmergeEvent::doPostAction() {
    // Finds the first Dark Knight among the units just produced. Without one, the base post action
    // is skipped.
    const auto knight = std::find_if(lastActionProducedUnitVec.begin(), lastActionProducedUnitVec.end(),
                                     [](const Unit* unit) { return unit->type == kDarkKnight; });
    if (knight == lastActionProducedUnitVec.end())
        return;
    // Kept in the pool when he falls: the portal resurrects this very unit.
    (*knight)->reusable = false;
    if (Portal* portal = siteOfKind<Portal>()) {
        // DarkKnightRessurectEvent later looks this id up in Unit::list.
        portal->darkKnightId = (*knight)->id;
        portal->canResurrect = true;
    }
    UnitProduceBaseEvent::doPostAction();
}

DarkKnightRessurectEvent::DarkKnightRessurectEvent(Portal* portal, int turns)
    : UnitProduceBaseEvent(portal, move_walking, true) {
    // When turns is above 0, the state becomes eNew and countdown holds the turns. Otherwise the
    // state stays as the base constructor left it.
    countdown = turns;
    if (turns > 0)
        setState(eNew);
    logConstruction("DarkKnightRessurectEvent::DarkKnightRessurectEvent", "DarkKnightRessurectEvent");
}

StaticMapObj* DarkKnightRessurectEvent::getSite() const { return siteOfKind<Portal>(); }

void DarkKnightRessurectEvent::doAction() {
    Portal* portal = siteOfKind<Portal>();
    const int knightId = portal != nullptr ? portal->darkKnightId : -1;
    // The id must be within Unit::list and its entry non-null; otherwise the event ends.
    if (portal == nullptr || knightId < 0 || knightId >= static_cast<int>(Unit::list.size()) ||
        Unit::list[knightId] == nullptr) {
        setState(eProcessed);
        return;
    }
    Unit* knight = Unit::list[knightId];
    // He is remounted first. Then his hit points, moves and energy are set to their maxima, his
    // armour is repaired and his cast magic cleared.
    if (knight->isDismounted())
        knight->remount();
    knight->hitPoints = knight->maxHitPoints;
    knight->moves = knight->maxMoves;
    knight->energy = knight->maxEnergy;
    knight->in_use = 1;
    knight->repairAllArmour();
    if (qvx::SpellCaster* caster = knight->getSpellCaster())
        caster->castedMagic.clear();

    // He is deployed toward the portal while avoiding danger. If deployment fails, the state and
    // the portal's flag stay as they are.
    UnitDeployer deployer;
    deployer.moveMode = move_walking;
    deployer.avoidDanger = true;
    deployer.setTargetSite(portal);
    if (deployer.deploy(knight).ok) {
        portal->canResurrect = true;
        setState(eProcessed);
    }
}
