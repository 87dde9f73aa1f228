// After a saved game was read: who owns what the read made, the rules a loaded world keeps,
// and its links. Kept apart from the archive code, so that it compiles without Boost.
#include "world/saved_game_checks.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "ai/command_register.h"
#include "army/battle/battle_report.h"
#include "army/battle/battle_report_manager.h"
#include "sites/static_map_obj.h"
#include "sites/static_map_object_register.h"
#include "sites/saved_event_classes.h"
#include "sites/unit_produce_manager.h"
#include "rules/effect_template.h"
#include "rules/rule_tables.h"
#include "world/action_report.h"
#include "world/loaded_objects.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/saved_game.h"
#include "world/saved_pools.h"
#include "zul/format.h"
#include "zul/has_global_array.h"

namespace qvx {

namespace {

// Claims each entry of a list of T; an entry that cannot be claimed is replaced by null.
template <class T>
void claim_list(std::vector<T*>& list, LoadedObjects& objects, const char* what,
                std::vector<std::string>& problems) {
    // A null entry is allowed. An entry that claim refuses is reported with its index and set to
    // null, so the list never keeps an object it does not own: if entries 3 and 5 name one object,
    // entry 3 claims it and entry 5 is reported and nulled.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == nullptr || objects.claim(list[i]))
            continue;
        problems.push_back((zul::Format("%1% entry %2% names no object of its own") % what % i).str());
        list[i] = nullptr;
    }
}

}  // namespace

// Problems are collected instead of thrown, so every list is walked and each object the read made
// is claimed before the caller destroys what nobody owns.
std::vector<std::string> claim_read_objects(LoadedObjects& objects) {
    std::vector<std::string> problems;
    claim_list(Player::list, objects, "the player list", problems);
#define QV_CLAIM_POOL(Type, name) claim_list(Type::list, objects, name, problems);
    QV_SAVED_POOLS(QV_CLAIM_POOL)
#undef QV_CLAIM_POOL

    // The reports come back as the classes a report list holds.
    auto& reports = battle::BattleReportManager::instance().loadedReports();
    // A report may be of any of the three classes. A report that is refused is reported and nulled
    // like a list entry.
    for (std::size_t i = 0; i < reports.size(); ++i)
        if (reports[i] != nullptr &&
            !objects.claim(reports[i], {&typeid(IndirectFireReport), &typeid(CatapultFireReport),
                                        &typeid(battle::BattleReport)})) {
            problems.push_back((zul::Format("report %1% names no report") % i).str());
            reports[i] = nullptr;
        }

    // A command may stand twice in the register (it is one command).
    auto& commands = ai::CommandRegister::instance().loadedCommands();
    // held keeps the commands already claimed. For the register A, B, A, A is claimed at 0, B at
    // 1, and the second A is skipped instead of refused. A pointer refused once is tried, and
    // refused, again wherever it stands.
    std::unordered_set<const ai::Command*> held;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i] == nullptr || held.count(commands[i]) != 0)
            continue;
        if (objects.claim(commands[i])) {
            held.insert(commands[i]);
        } else {
            problems.push_back((zul::Format("command %1% names no command") % i).str());
            commands[i] = nullptr;
        }
    }

    // The production events, of the classes the queue holds.
#define QV_EVENT_CLASS(Event) &typeid(Event),
    // The production queue may hold the base event class or any saved event class.
    const std::initializer_list<const std::type_info*> events = {
        &typeid(UnitProduceBaseEvent), QV_SAVED_EVENT_CLASSES(QV_EVENT_CLASS)};
#undef QV_EVENT_CLASS
    // The callback returns true for an event to be dropped, which is one that claim refuses. A
    // null event is kept.
    unitProduceManager.dropEventsIf([&](UnitProduceBaseEvent* event) {
        if (event == nullptr || objects.claim(event, events))
            return false;
        problems.push_back("a production event names no event");
        return true;
    });
    return problems;
}

namespace {

// It is marked noreturn so the checks below can call it where a throw would stand.
[[noreturn]] void refuse(const std::string& what) { throw SaveFormatError(what); }

template <class T>
bool in_use(int id) {
    // An id counts as in use when the pool's getItem gives an object for it.
    return T::getItem(id) != nullptr;
}

template <class T>
bool in_pool(int id) {
    // Only the bounds of the list are checked. With 10 entries, 0 to 9 pass and -1 and 10 fail,
    // whether the entry is in use or not.
    return id >= 0 && id < static_cast<int>(T::list.size());
}

// Every entry is there; an entry's in-use flag is 0 or 1 and an entry in use has its index
// as id.
template <class T>
void check_pool(const char* name) {
    // Entry 4 in use with the id 7 is refused. An entry not in use may keep any id, but its flag
    // must still be 0 or 1.
    for (std::size_t i = 0; i < T::list.size(); ++i) {
        const T* object = T::list[i];
        if (object == nullptr)
            refuse((zul::Format("%1% has no entry %2%") % name % i).str());
        if (object->in_use != 0 && object->in_use != 1)
            refuse((zul::Format("%1% entry %2% is in use %3%") % name % i % object->in_use).str());
        if (object->isInUse() && object->id != static_cast<int>(i))
            refuse((zul::Format("%1% entry %2% has the id %3%") % name % i % object->id).str());
    }
}

void check_players() {
    // Player ids must equal their index, and current_player_index must name one of them, because
    // relink_game_world reads Player::list at that index.
    if (Player::list.empty())
        refuse("a game without players");
    for (std::size_t i = 0; i < Player::list.size(); ++i) {
        if (Player::list[i] == nullptr)
            refuse((zul::Format("no player %1%") % i).str());
        if (Player::list[i]->getId() != static_cast<int>(i))
            refuse((zul::Format("player %1% has the id %2%") % i % Player::list[i]->getId()).str());
    }
    if (current_player_index < 0 || current_player_index >= static_cast<int>(Player::list.size()))
        refuse((zul::Format("the current player index %1% names no player") % current_player_index).str());
}

// The rule records a unit (or a unit to be made) stands on: its template, its race, the weapon
// skill of its first weapon.
void check_records(const std::string& name, int type, int race, int weapon) {
    // Each number must name a record of its table; for the weapon, its weapon skill record is
    // looked up.
    if (unit_template_record(type) == nullptr)
        refuse((zul::Format("%1% is of the template %2%, which does not exist") % name % type).str());
    if (race_record(race) == nullptr)
        refuse((zul::Format("%1% is of the race %2%, which does not exist") % name % race).str());
    if (weapon_skill_record(weapon) == nullptr)
        refuse((zul::Format("%1% has the weapon %2%, which has no weapon skill") % name % weapon).str());
}

bool has_effect_template(int id) {
    // Any std::exception from the lookup is taken as a missing template.
    try {
        find_effect_template(id);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void check_unit_records(const std::string& name, const Unit& unit) {
    check_records(name, unit.type, unit.race, unit.weapon);
    // Beyond the records, every effect on the unit must name an existing effect template.
    for (const qvx::Effect& effect : unit.effects.effects)
        if (!has_effect_template(effect.effectId))
            refuse((zul::Format("%1% has the effect %2%, which does not exist") % name % effect.effectId).str());
}

namespace {

void check_units() {
    // Only units in use are checked. A unit's mount relation must exist and name that unit as its
    // rider or its mount.
    for (const Unit* unit : Unit::list) {
        if (!unit->isInUse())
            continue;
        const std::string name = (zul::Format("unit %1%") % unit->id).str();
        check_unit_records(name, *unit);
        if (unit->mountRelation != -1) {
            const qvx::MountRelation* relation = qvx::MountRelation::getItem(unit->mountRelation);
            if (relation == nullptr || (relation->riderId != unit->id && relation->mountId != unit->id))
                refuse((zul::Format("%1% names the mount relation %2%, which is not its own") % name %
                        unit->mountRelation)
                           .str());
        }
        // -1 means no spell caster; any other id must be in use.
        if (unit->spellCaster != -1 && !in_use<qvx::SpellCaster>(unit->spellCaster))
            refuse((zul::Format("%1% names the spell caster %2%, which is not in use") % name % unit->spellCaster)
                       .str());
    }
    // Mount relations are checked from their own side too: both units must be in use and distinct,
    // so a unit riding itself is refused.
    for (const qvx::MountRelation* relation : qvx::MountRelation::list) {
        if (!relation->isInUse())
            continue;
        if (!in_use<Unit>(relation->riderId) || !in_use<Unit>(relation->mountId) ||
            relation->riderId == relation->mountId)
            refuse((zul::Format("mount relation %1% pairs the units %2% and %3%") % relation->id %
                    relation->riderId % relation->mountId)
                       .str());
    }
}

void check_armies() {
    // holder maps each unit id to the army that holds it, or -1. A unit id is used as its index
    // only after in_use found the unit, and a second holder is refused, as in "the unit 8 is held
    // by the armies 2 and 5".
    std::vector<int> holder(Unit::list.size(), -1);
    for (const Army* army : Army::list) {
        if (!army->isInUse())
            continue;
        const std::string name = (zul::Format("army %1%") % army->id).str();
        if (!is_on_loaded_map(army->x, army->y))
            refuse(name + " stands off the map at " + army->getPosition().toString());
        for (const int unitId : army->unitSlots) {
            if (unitId == -1)
                continue;
            if (!in_use<Unit>(unitId))
                refuse((zul::Format("%1% holds the unit %2%, which is not in use") % name % unitId).str());
            if (holder[unitId] != -1)
                refuse((zul::Format("the unit %1% is held by the armies %2% and %3%") % unitId % holder[unitId] %
                        army->id)
                           .str());
            holder[unitId] = army->id;
        }
        // A carrier must be another army that has a transport. An army marked aboard with no
        // carrier is refused.
        if (army->carrier != -1) {
            const Army* carrier = get_army(army->carrier);
            if (carrier == nullptr || carrier == army || !carrier->transport)
                refuse((zul::Format("%1% is carried by the army %2%, which is no transport") % name % army->carrier)
                           .str());
        } else if (army->aboard) {
            refuse(name + " is aboard nothing");
        }
        // Each cargo entry must be an army in use other than the transport itself.
        if (army->transport)
            for (const int cargo : army->transport->cargo)
                if (!in_use<Army>(cargo) || cargo == army->id)
                    refuse((zul::Format("%1% carries the army %2%, which is not in use") % name % cargo).str());
    }
}

template <class T>
void check_index(const std::string& owner, const char* what, int id) {
    // -1 means no link. Otherwise only the bounds are checked, so the index of an entry not in use
    // passes.
    if (id != -1 && !in_pool<T>(id))
        refuse((zul::Format("%1% names the %2% %3%, which does not exist") % owner % what % id).str());
}

void check_sites() {
    for (const StaticMapObj* site : zul::HasGlobalArray<StaticMapObj>::array) {
        if (!site->isInUse())
            continue;
        const std::string name = (zul::Format("the %1% %2%") % site->getTypeName() % site->id).str();
        // A site covers size cells each way from its corner: one of size 3 at (5,5) reaches (7,7),
        // and both corners must lie on the loaded map.
        if (!is_on_loaded_map(site->x, site->y) || !is_on_loaded_map(site->x + site->size - 1, site->y + site->size - 1))
            refuse(name + " stands off the map at " + site->getPosition().toString());
        if (site->armyId != -1 && !in_use<Army>(site->armyId))
            refuse((zul::Format("%1% keeps the army %2%, which is not in use") % name % site->armyId).str());
        // The links of cities, villages, stables and portals are checked by bounds only, each
        // against the pool of the class it names.
        if (const auto* city = dynamic_cast<const City*>(site)) {
            for (const int village : city->villageIds)
                check_index<Village>(name, "village", village);
            check_index<Stables>(name, "stables", city->stablesId);
            check_index<SeaPort>(name, "sea port", city->seaPortId);
            check_index<TrainingGround>(name, "training ground", city->trainingGroundId);
            check_index<StoneHenge>(name, "Stonehenge", city->stoneHengeId);
        } else if (const auto* village = dynamic_cast<const Village*>(site)) {
            check_index<City>(name, "castle", village->cityId);
        } else if (const auto* stables = dynamic_cast<const Stables*>(site)) {
            check_index<City>(name, "castle", stables->cityId);
        } else if (const auto* portal = dynamic_cast<const Portal*>(site)) {
            check_index<Unit>(name, "Dark Knight", portal->darkKnightId);
        }
    }
}

// The units that reports keep (replays and the fallen) and the units that production events
// will make.
void check_records_of_reports_and_events() {
    for (const GenericActionReport* report : battle::BattleReportManager::instance().getReports()) {
        const auto* battleReport = dynamic_cast<const battle::BattleReport*>(report);
        // Only battle reports keep units; other reports are skipped.
        if (battleReport == nullptr)
            continue;
        // Every side of a replay must hold real units, and each must stand on existing records.
        if (const battle::BattleReplay* replay = battleReport->getReplay())
            for (const auto* side : {&replay->getAttackers(), &replay->getDefenders(), &replay->getSecondDefenders()})
                for (const Unit* unit : *side) {
                    if (unit == nullptr)
                        refuse("a battle replay holds no unit");
                    check_unit_records("a replay's unit", *unit);
                }
        const battle::BattleOutcome& outcome = battleReport->getOutcome();
        for (const battle::ArmyBattleStatus* side : {&outcome.defenders, &outcome.attackers})
            for (const auto* fallen : {&side->losses.killed, &side->losses.otherLosses})
                for (const battle::DeadUnitInfo& unit : *fallen)
                    check_unit_records("a fallen unit of a report", unit);
    }
    // Both the queued and the posted events are checked, and each unit template record passes its
    // offw as the weapon.
    for (const auto* list : {&unitProduceManager.queuedEvents(), &unitProduceManager.postedEvents()})
        for (const UnitProduceBaseEvent* event : *list)
            for (const UnitFactoryTemplateData& record : event->unitTemplates)
                check_records("a production event's unit", record.type, record.race, record.offw);
}

}  // namespace

void check_loaded_world() {
    // Players and pools come first, because the later checks walk the pools' entries and compare
    // ids against them.
    check_players();
#define QV_CHECK_POOL(Type, name) check_pool<Type>(name);
    QV_SAVED_POOLS(QV_CHECK_POOL)
#undef QV_CHECK_POOL
    check_units();
    check_armies();
    check_sites();
    check_records_of_reports_and_events();
}

}  // namespace qvx

// Every cell loses its links first, so that each link made below comes only from the loaded sites
// and armies.
void relink_game_world() {
    // The links of the cells are made anew.
    for (MapPos* cell : map_cell_list) {
        cell->first_army = nullptr;
        cell->second_army = nullptr;
        cell->site = nullptr;
    }
    player_count = static_cast<std::int32_t>(Player::list.size());
    // at throws when the index names no player. After check_loaded_world, which read_game_archive
    // runs first, the index is in range.
    current_player = Player::list.at(static_cast<std::size_t>(current_player_index));
#define QV_REBUILD_POOL(Type, name) Type::rebuildFreeIndex();
    QV_SAVED_POOLS(QV_REBUILD_POOL)
#undef QV_REBUILD_POOL
    unitProduceManager.rebuildIndex();

    StaticMapObjectRegister::instance().recreateVisualEvents();
    for (StaticMapObj* site : zul::HasGlobalArray<StaticMapObj>::array)
        if (site->isInUse())
            site->linkCells();
    // Every unit's army is cleared before the armies in use link their units.
    for (Unit* unit : Unit::list)
        unit->army = nullptr;
    for (Army* army : Army::list) {
        if (!army->isInUse())
            continue;
        army->linkUnits();
        // Armies aboard, or for which isGarrisonHere holds, link their units but take no place on
        // a cell.
        if (army->aboard || army->isGarrisonHere())
            continue;
        // An army with no cell is skipped. On a cell whose first_army and second_army are both
        // set, a third army refuses the load, which read_game_archive turns into a failure that
        // puts the running game back.
        MapPos* cell = army->getMapPos();
        if (cell == nullptr)
            continue;
        // Both places keep their armies; a third has no place.
        if (cell->first_army != nullptr && cell->second_army != nullptr)
            throw qvx::SaveFormatError((zul::Format("a third army (%1%) on the cell %2%") % army->id %
                                        cell->getPosition().toString())
                                           .str());
        cell->setArmy(army);
    }
}
