/*
 * Counts the guarded sites of each kind and prints them as one line, with totals of owners,
 * levels, blessings, mana, garrisons, warriors and horses. Each pool is walked once to total its
 * counters, and then in_use and print_levels walk some pools again while the line is written, so
 * the fields come out in the order of the output statements. Slots that are not in use are skipped
 * everywhere, so a freed site adds nothing to any count.
 */
#include "qv_turnsim/guarded_sites.h"

#include <algorithm>
#include <ostream>

#include "sites/basic_sites.h"
#include "world/player.h"

namespace turnsim {

namespace {

// The lowest and the highest level of the pool's sites in use, "-" without any.
template <class T>
void print_levels(std::ostream& out, const std::vector<T*>& pool) {
    // high stays at -1 unless a site in use has a level of 0 or more, so the check after the loop
    // prints "-" for an empty pool. For example, levels 2 and 5 in use print "2-5".
    int low = 10, high = -1;
    for (const T* site : pool)
        if (site->isInUse()) {
            low = std::min<int>(low, site->level);
            high = std::max<int>(high, site->level);
        }
    if (high < 0)
        out << "-";
    else
        out << low << "-" << high;
}

// Counts the slots of the pool whose isInUse holds, narrowed to int for printing.
template <class T>
int in_use(const std::vector<T*>& pool) {
    return static_cast<int>(std::count_if(pool.begin(), pool.end(), [](const T* site) { return site->isInUse(); }));
}

// A site counts as owned only when its owner id resolves to a player and that player is not the
// neutral one.
bool owned(const StaticMapObj& site) {
    const Player* player = PlayerUtil::getPlayerById(site.owner);
    return player != nullptr && !player->isNeutral();
}

}  // namespace

void print_guarded_sites(std::ostream& out, const char* when) {
    int templesOwned = 0, blessings = 0;
    for (const Temple* temple : Temple::list)
        if (temple->isInUse()) {
            // Temples with no owner, or a neutral one, still add their blessings.
            templesOwned += owned(*temple) ? 1 : 0;
            blessings += temple->blessingsLeft;
        }
    int portalsDark = 0, portalMana = 0;
    for (Portal* portal : Portal::list)
        if (portal->isInUse()) {
            const Player* player = PlayerUtil::getPlayerById(portal->owner);
            // An owner id that resolves to no player counts as not dark, but its portal's mana is
            // still added.
            portalsDark += player != nullptr && player->isDark() ? 1 : 0;
            portalMana += portal->getManaIncome();
        }
    int named = 0, garrisoned = 0, guarding = 0;
    for (const Tower* tower : Tower::list)
        if (tower->isInUse()) {
            named += tower->name.empty() ? 0 : 1;
            // A tower counts as garrisoned when an army stands at its position, whether or not
            // that tower is in guard mode.
            garrisoned += tower->getArmyAtPosition() != nullptr ? 1 : 0;
            guarding += tower->guardMode ? 1 : 0;
        }
    int mageMana = 0;
    for (MageTower* tower : MageTower::list)
        if (tower->isInUse())
            mageMana += tower->getManaIncome();
    int warriors = 0;
    for (const BattleField* field : BattleField::list)
        if (field->isInUse())
            warriors += field->warriors;
    int horses = 0;
    for (const Stables* stables : Stables::list)
        if (stables->isInUse())
            horses += stables->horses;
    out << "guarded sites at " << when << ": temples " << in_use(Temple::list) << " owned " << templesOwned
        << " levels ";
    print_levels(out, Temple::list);
    out << " blessings " << blessings << ", portals " << in_use(Portal::list) << " dark " << portalsDark
        << " levels ";
    print_levels(out, Portal::list);
    out << " mana " << portalMana << ", watch towers " << in_use(Tower::list) << " named " << named
        << " garrisoned " << garrisoned << " guarding " << guarding << ", mage towers " << in_use(MageTower::list)
        << " levels ";
    print_levels(out, MageTower::list);
    out << " mana " << mageMana << ", battlefields " << in_use(BattleField::list) << " warriors " << warriors
        << ", mortars " << in_use(DwarvenMortar::list) << ", nests " << in_use(Gnest::list) << ", stables "
        << in_use(Stables::list) << " horses " << horses << ", training grounds " << in_use(TrainingGround::list)
        << ", stonehenges " << in_use(StoneHenge::list) << "\n";
}

}  // namespace turnsim
