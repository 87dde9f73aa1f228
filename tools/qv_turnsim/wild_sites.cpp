/*
 * Both functions walk the game's pools and count only entries whose isInUse is true, then write
 * one summary line to out, labelled with when. print_wild_sites totals counts, incomes and stocks
 * for each kind of wild site. print_neutral_units takes every army of the neutral player and files
 * its units under the kind of site the army stands on, giving castle garrisons a closer look.
 */
#include "qv_turnsim/wild_sites.h"

#include <algorithm>
#include <map>
#include <ostream>

#include "army/army.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/rule_tables.h"
#include "rules/unit_template.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/ruin.h"
#include "sites/village.h"
#include "world/player.h"

namespace turnsim {

void print_wild_sites(std::ostream& out, const char* when) {
    int mines = 0, mineIncome = 0;
    // The pools keep slots that are not in use, so each loop skips those and only live sites are
    // counted or summed.
    for (Mine* mine : Mine::list)
        if (mine->isInUse()) {
            ++mines;
            mineIncome += mine->getMoneyIncome();
        }
    int mills = 0, water = 0, wind = 0, millIncome = 0;
    for (Mill* mill : Mill::list)
        if (mill->isInUse()) {
            ++mills;
            // A mill is sorted by its type name, so a mill named neither way still counts in mills
            // and income but in neither water nor wind, and water plus wind can be less than
            // mills.
            water += mill->getTypeName() == "water mill" ? 1 : 0;
            wind += mill->getTypeName() == "wind mill" ? 1 : 0;
            millIncome += mill->getMoneyIncome();
        }
    int plants = 0, portions = 0, most = 0;
    for (const Plant* plant : Plant::list)
        if (plant->isInUse()) {
            ++plants;
            portions += plant->portions;
            // most is the largest portions of any single live plant, and it stays 0 when no plant
            // is live.
            most = std::max<int>(most, plant->portions);
        }
    int homes = 0, people = 0, food = 0;
    for (const HalflingHome* home : HalflingHome::list)
        if (home->isInUse()) {
            ++homes;
            people += home->population;
            food += home->foodStock;
        }
    int ambushes = 0, armed = 0, allEnemies = 0;
    for (const Ambush* ambush : Ambush::list)
        if (ambush->isInUse()) {
            ++ambushes;
            armed += ambush->armed ? 1 : 0;
            // These are ambushes whose mode is eAmbushAll, printed under the label "mode 1".
            allEnemies += ambush->mode == eAmbushAll ? 1 : 0;
        }
    int bridges = 0, razed = 0;
    for (const Bridge* bridge : Bridge::list)
        if (bridge->isInUse()) {
            ++bridges;
            razed += bridge->state == eRazed ? 1 : 0;
        }
    // Counts the live entries of any pool of site pointers, for the kinds where only that count is
    // printed: abatis, traps and dumps.
    const auto inUse = [](const auto& pool) {
        return std::count_if(pool.begin(), pool.end(), [](const auto* site) { return site->isInUse(); });
    };
    int banditLairs = 0, bandits = 0, stash = 0;
    for (const BanditLair* lair : BanditLair::list)
        if (lair->isInUse()) {
            ++banditLairs;
            const Army* band = lair->getArmy();
            // A lair without an army adds no bandits but still counts as a lair and still adds its
            // gold to the stash.
            bandits += band != nullptr ? band->getUnitCount() : 0;
            stash += lair->gold;
        }
    int lairs = 0, held = 0;
    for (const Lair* lair : Lair::list)
        if (lair->isInUse()) {
            ++lairs;
            // An armyId of -1 marks a lair holding no army, so held counts the lairs that do hold
            // one.
            held += lair->armyId != -1 ? 1 : 0;
        }
    out << "wild sites at " << when << ": mines " << mines << " income " << mineIncome << ", mills " << mills
        << " (water " << water << ", wind " << wind << ") income " << millIncome << ", plants " << plants
        << " portions " << portions << " (most " << most << "), halfling homes " << homes << " people " << people
        << " food " << food << ", ambushes " << ambushes << " armed " << armed << " mode 1 " << allEnemies
        << ", bridges " << bridges << " razed " << razed << ", abatis " << inUse(Abatis::list) << ", traps "
        << inUse(Trap::list) << ", dumps " << inUse(Dump::list) << ", lairs " << lairs << " held " << held << ", bandit lairs " << banditLairs << " bandits " << bandits
        << " stash " << stash << "\n";
}

void print_neutral_units(std::ostream& out, const char* when) {
    const Player* neutral = PlayerUtil::getNeutralPlayer();
    // With no neutral player nothing is printed, not even a line of zeros.
    if (neutral == nullptr)
        return;
    int castles = 0, bandits = 0, ruins = 0, ambushes = 0, other = 0;
    // The others by their site: the garrisons of huts, villages, mills and mines, and armies
    // standing on no site.
    int huts = 0, villages = 0, mills = 0, mines = 0, elsewhere = 0;
    // In the castles: units of hero templates, and knights errant and champions (the leader
    // event's escorts) with the most that one castle holds.
    int heroes = 0, escorts = 0;
    // Escorts per castle, keyed by the site pointer, so that the largest count in one castle can
    // be found after the loop.
    std::map<const StaticMapObj*, int> escortsAt;
    for (const Army* army : Army::list) {
        if (army == nullptr || !army->isInUse() || army->owner != neutral->getId())
            continue;
        const StaticMapObj* site = army->getMapPosObject();
        const int units = army->getUnitCount();
        // The first cast that matches decides, so each army's units land under exactly one
        // heading. An army on no site has a null site, which fails every cast and ends in
        // elsewhere.
        if (dynamic_cast<const City*>(site) != nullptr) {
            castles += units;
            for (const Unit* unit : army->getUnits()) {
                const UnitTemplate* kind = unit_template_record(unit->type);
                // A unit whose template record is missing is not counted as a hero; otherwise the
                // HERO_BLD bit of builderId decides.
                heroes += kind != nullptr && (kind->builderId & HERO_BLD) != 0 ? 1 : 0;
                if (unit->type == unit_kinds::kKnightErrant || unit->type == unit_kinds::kChampion) {
                    ++escorts;
                    ++escortsAt[site];
                }
            }
        } else if (dynamic_cast<const BanditLair*>(site) != nullptr) {
            bandits += units;
        } else if (dynamic_cast<const Site*>(site) != nullptr) {
            // Units on a Site are the ones printed as ruins.
            ruins += units;
        } else if (dynamic_cast<const Ambush*>(site) != nullptr) {
            ambushes += units;
        } else {
            other += units;
            if (dynamic_cast<const Hut*>(site) != nullptr)
                huts += units;
            else if (dynamic_cast<const Village*>(site) != nullptr)
                villages += units;
            else if (dynamic_cast<const Mill*>(site) != nullptr)
                mills += units;
            else if (dynamic_cast<const Mine*>(site) != nullptr)
                mines += units;
            else
                elsewhere += units;
        }
    }
    // When no castle holds an escort the map is empty and most stays 0.
    int most = 0;
    for (const auto& held : escortsAt)
        most = std::max(most, held.second);
    // The total is the sum of the five headings, and huts, villages, mills, mines and elsewhere
    // together make up other.
    out << "neutral units at " << when << ": " << castles + bandits + ruins + ambushes + other << " (castles "
        << castles << ", bandits " << bandits << ", ruins " << ruins << ", ambushes " << ambushes << ", other "
        << other << ": huts " << huts << ", villages " << villages << ", mills " << mills << ", mines " << mines
        << ", elsewhere " << elsewhere << "); in castles: heroes " << heroes << ", knights errant and champions " << escorts
        << " (most in one castle " << most << ")\n";
}

}  // namespace turnsim
