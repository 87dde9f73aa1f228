/*
 * Manages the life cycle of all object pools and the deletion of armies and units.
 * init_all_obj_lists and deinit_all_obj_lists empty the pools in a fixed order, clearing waiting
 * spell events before the spell-caster pool. A registered state reset runs the tear-down, while
 * set_pools_aside moves every pool's objects, the player list and the all-sites array into a kept
 * bundle that its closure restores. Deletion runs inward: real_del_unit removes a unit from its
 * army and calls del_army once the army is empty. del_army runs reloc_army, which unlinks the army
 * from its site, path, cell and carrier and frees it, then deletes the units of a copy of its
 * slots.
 */
#include "world/object_pools.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "abilities/spell_caster.h"
#include "abilities/spell_force.h"
#include "app/common/selection.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/rule_tables.h"
#include "sites/static_map_obj.h"
#include "sites/static_map_object_register.h"
#include "world/exceptions.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/mount_relation.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"

namespace {

// The objects of every pool, the player list and the list of all sites, set aside whole
// while another game is loaded.
struct PoolsAside {
    std::vector<Player*> players;
    std::vector<Unit*> units;
    std::vector<Army*> armies;
    std::vector<qvx::SpellCaster*> casters;
    std::vector<qvx::MountRelation*> relations;
    std::vector<std::vector<StaticMapObj*>> sites;  // by register entry
    std::deque<StaticMapObj*> allSites;
};

// Pools hand over their objects through takeAll, while the players and the all-sites array move by
// swap, so the live containers are left empty for the incoming game. Sites are kept per register
// entry in register order, and the restore pairs them back by index.
std::function<void()> set_pools_aside() {
    auto kept = std::make_shared<PoolsAside>();
    kept->players.swap(Player::list);
    kept->units = Unit::takeAll();
    kept->armies = Army::takeAll();
    kept->casters = qvx::SpellCaster::takeAll();
    kept->relations = qvx::MountRelation::takeAll();
    for (const auto& kind : StaticMapObjectRegister::instance().getEntries())
        kept->sites.push_back(kind.takeAll());
    kept->allSites.swap(zul::HasGlobalArray<StaticMapObj>::array);
    return [kept] {
        // What is in place was emptied by the reset; the kept objects take its place. (The
        // players are swapped back by hand: deinitList would clear current_player, which is
        // put back on its own.)
        Player::list.swap(kept->players);
        // After the swap, whatever the live list held is in kept->players. Those players are
        // deleted here and the vector is cleared.
        for (Player* player : kept->players)
            delete player;
        kept->players.clear();
        Unit::putBack(std::move(kept->units));
        Army::putBack(std::move(kept->armies));
        qvx::SpellCaster::putBack(std::move(kept->casters));
        qvx::MountRelation::putBack(std::move(kept->relations));
        const auto& kinds = StaticMapObjectRegister::instance().getEntries();
        // The loop stops at the shorter of the two lengths, so each register entry gets back only
        // the sites kept at its own index.
        for (std::size_t i = 0; i < kinds.size() && i < kept->sites.size(); ++i)
            kinds[i].putBack(kept->sites[i]);
        zul::HasGlobalArray<StaticMapObj>::array.swap(kept->allSites);
    };
}

// Every pool and the player list, emptied after the globals that point into them.
const qvx::GameStateReset pools_reset(qvx::GameStage::kPools, "deinit_all_obj_lists", &deinit_all_obj_lists,
                                      &set_pools_aside);

// Makes unit 0 for the first player from the fortification's template.
void init_castle_def() {
    // With no players there is no owner for the unit, so nothing is made and nothing is logged.
    if (Player::list.empty())
        return;
    Unit* unit = Unit::newItem(Player::list.front());
    if (unit != nullptr) {
        // When the template record is missing, the unit keeps its pool slot but gets no template
        // values.
        if (const UnitTemplate* castle = unit_template_record(unit_kinds::kCastleCrossbowOperator))
            unit->initFromTemplate(*castle);
    }
    ZUL_LOG_INFO("init_castle_def") << "init_castle_def - done";
}

}  // namespace

void init_all_obj_lists() {
    ZUL_LOG_INFO("init_all_obj_lists") << "init_all_obj_lists()...";
    // initList deinitialises the old player list itself, then builds player_count new players. The
    // players must exist before init_castle_def, which gives the first of them its unit.
    Player::initList();
    Unit::deinitList();
    Army::deinitList();
    // Waiting spells name their casters by pool index.
    qvx::clear_spell_events();
    qvx::SpellCaster::deinitList();
    qvx::MountRelation::deinitList();
    StaticMapObjectRegister::instance().initAllObjects();
    init_castle_def();
    ZUL_LOG_INFO("init_all_obj_lists") << "init_all_obj_lists()... done";
}

void deinit_all_obj_lists() {
    const char* const where = "deinit_all_obj_lists";
    ZUL_LOG_INFO(where) << "deinit_all_obj_lists()...";
    // Tear-down order: sites first, then armies, units, spell events, casters and relations, with
    // the player list last.
    StaticMapObjectRegister::instance().deinitAllObjects();
    ZUL_LOG_INFO(where) << "Army::deinitList()";
    Army::deinitList();
    ZUL_LOG_INFO(where) << "Unit::deinitList()";
    Unit::deinitList();
    qvx::clear_spell_events();
    ZUL_LOG_INFO(where) << "SpellCaster::deinitList()";
    qvx::SpellCaster::deinitList();
    ZUL_LOG_INFO(where) << "MountRelation::deinitList()";
    qvx::MountRelation::deinitList();
    ZUL_LOG_INFO(where) << "Player::deinitList()";
    Player::deinitList();
    ZUL_LOG_INFO(where) << "deinit_all_obj_lists()... done";
}

Army* get_army(int i) { return Army::getItem(i); }

void reloc_army(int armyIndex, bool clearCellPicture) {
    // An out-of-range index is logged with the flag printed as 0 or 1, so reloc_army(-1, true)
    // logs "reloc_army(-1, 1)", and nothing changes.
    if (armyIndex < 0 || armyIndex >= static_cast<int>(Army::list.size())) {
        ZUL_LOG_INFO("reloc_army") << zul::Format("reloc_army(%1%, %2%) -> army index out of range!") %
                                          armyIndex % (clearCellPicture ? 1 : 0);
        return;
    }
    Army* army = Army::list[armyIndex];
    // The site is unlinked only when its garrison is this army, so another army recorded there
    // keeps its link.
    if (StaticMapObj* site = army->getMapPosObject())
        if (site->getArmy() == army)
            site->setArmy(nullptr);
    army->clearPath();
    if (clearCellPicture && !army->aboard && !army->disembarking)
        if (MapPos* cell = army->getMapPos())
            cell->army_picture.clear();
    // An army aboard clears the whole cargo list of its carrier. This happens only when the
    // carrier id resolves to an army that has a transport.
    if (army->aboard) {
        const Army* carrier = get_army(army->carrier);
        if (carrier != nullptr && carrier->transport)
            carrier->transport->cargo.clear();
    }
    Army::delItem(armyIndex);
}

void del_army(int armyIndex, bool clearCellPicture) {
    reloc_army(armyIndex, clearCellPicture);
    // The same range guard as in reloc_army, so an invalid index also skips the unit deletion.
    if (armyIndex < 0 || armyIndex >= static_cast<int>(Army::list.size()))
        return;
    // A copy: deleting a unit may delete others of the army (a dark lord's death), which
    // repacks the slots under the loop.
    const auto unitSlots = Army::list[armyIndex]->unitSlots;
    for (const int unitId : unitSlots)
        if (unitId > -1 && Unit::getItem(unitId) != nullptr)
            Unit::delItem(unitId);
}

void real_del_unit(int unitIndex) {
    Unit* unit = nullptr;
    if (unitIndex >= 0 && unitIndex < static_cast<int>(Unit::list.size()))
        unit = Unit::list[unitIndex];
    ZUL_LOG_INFO("real_del_unit") << "real_del_unit() - " << unitIndex;
    // A slot that exists but is not in use counts as already deleted, and the throw comes before
    // any army lookup.
    if (unit == nullptr || !unit->isInUse())
        throw qvx::InvalidOperationError("real_del_unit() - unit already deleted!");

    Army* army = unit->getArmy();
    // A unit without an army is logged as an error and stays in the unit pool.
    if (army == nullptr) {
        ZUL_LOG_ERROR("real_del_unit") << zul::Format("[ERROR] Failed to find unit army... (%1%)") % unitIndex;
        return;
    }
    army->removeUnit(unit);
    // The army goes only once its last unit has been removed. If it was the selected army, the
    // play screen's selection is cleared.
    if (army->getUnitCount() == 0) {
        ZUL_LOG_INFO("real_del_unit") << "real_del_unit() - calling del_army()" << unitIndex;
        del_army(army->id, true);
        if (army == selected_army)
            clear_selection();
        // The site at the unit's birthplace is checked as well as the map-position site that
        // reloc_army already unlinked.
        StaticMapObj* site = get_static_obj_at(unit->birthplace.x, unit->birthplace.y);
        if (site != nullptr && site->getArmy() == army)
            site->setArmy(nullptr);
    }
    // The unit's own slot is freed last, after its army and birthplace have been read.
    Unit::delItem(unitIndex);
}
