// Battles fought from the map, the advisor's silent runs and replays: the road from two or
// three armies to a finished fight (carriers, the split, retreats, the seed, the sides), the
// end of the fight applied to the armies, and the battle report.
//
// The aftermath touches only what is still in the game: a dark lord's death, carried out once
// the fight is over, may take units of the sides and whole armies with it.
#include <algorithm>
#include <memory>
#include <vector>

#include "ai/human_players.h"
#include "app/common/battle_screen.h"
#include "app/common/clock_service.h"
#include "app/common/end_turn.h"
#include "app/common/selection.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/battle/battle_replay.h"
#include "army/battle/battle_report.h"
#include "army/battle/battle_report_manager.h"
#include "army/battle/replay_file.h"
#include "army/split_combine.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/effect_template.h"
#include "sites/static_map_obj.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/random.h"

namespace battle {

// Added to the clock seed in simulate, so that several simulations started within the same second
// still draw different sequences: with clock seconds s, three runs are seeded s, s+1 and s+2.
std::uint32_t simulations_run = 0;

namespace {

// Registers a reset that sets the simulation counter back to zero for the world stage.
const qvx::GameStateReset simulations_run_reset(qvx::GameStage::kWorld, "battle::simulations_run",
                                                [] { simulations_run = 0; }, qvx::keep_aside(simulations_run));

// Gives -1 for a missing army, so the log line and defender2ArmyId hold -1 when there is no second
// defender.
std::int32_t id_of(const Army* army) { return army != nullptr ? army->id : -1; }

bool in_use(const Army* army) { return army != nullptr && army->isInUse(); }

// Whole seconds only, so two battles started in the same second draw the same sequence; the seed
// is also handed to the replay, which reproduces the fight from it.
std::uint32_t clock_seed() { return static_cast<std::uint32_t>(qvx::clock().seconds()); }

void mouse_visible(bool visible) { qvx::battle_screen().setMouseVisible(visible); }

// A shown fight gives the screen back however it is left, an exception included.
class ScreenGivenBack {
public:
    // Whether the screen is given back is fixed at construction, so later changes to the display
    // setting during the fight do not change it.
    explicit ScreenGivenBack(bool shown) : shown_(shown) {}
    ~ScreenGivenBack() {
        if (shown_)
            qvx::battle_screen().endBattle();
    }
    // Copying is refused so that endBattle cannot run twice for one fight.
    ScreenGivenBack(const ScreenGivenBack&) = delete;
    ScreenGivenBack& operator=(const ScreenGivenBack&) = delete;

private:
    bool shown_;
};

// The unit's battle-only effects (Berserk Rage, Terrified, ...) end with the battle.
void purge_battle_effects(Unit& unit) {
    // The battle-only effects are gathered into a separate list before any of them is purged, so
    // purging never runs during the collection.
    std::vector<const qvx::EffectTemplate*> battleOnly;
    unit.effects.collectByPersistence(0, battleOnly);
    for (const qvx::EffectTemplate* effect : battleOnly)
        unit.effects.purge(unit, effect->id);
}

Player* player_of(std::int32_t id) { return PlayerUtil::getPlayerById(id); }

}  // namespace

// --- run_battle ------------------------------------------------------------------------------

bool Battle::run_battle(Army* attacker, Army* defender, Army* defender2) {
    const char* const where = "battle::Battle::run_battle";
    ZUL_LOG_INFO(where) << zul::Format("Battle::run_battle(defArmy=%1%, defArmy2=%2%, attackerArmy=%3%)") %
                               id_of(defender) % id_of(defender2) % id_of(attacker);
    if (!in_use(attacker) || !in_use(defender)) {
        ZUL_LOG_ERROR(where) << "an attacking and a defending army are needed";
        return false;
    }
    // Takes the addresses because the armies that fight may not be the ones passed in.
    useCarriedArmies(&attacker, &defender);
    // With nothing selected, the whole army is selected and fights rather than the battle being
    // refused.
    if (attacker->getSelectedUnitCount() == 0) {
        ZUL_LOG_ERROR(where) << zul::Format("Attacking army [%1%] has no selected units!") % attacker->id;
        attacker->selectAll();
    }
    // Remembered for the aftermath: it tells reloc_army whether the beaten attacker was the whole
    // army.
    wholeArmyAttacks = attacker->getUnselectedUnits().empty();
    if (!wholeArmyAttacks) {
        split(attacker);
        // A split refused (no room for another army on the cell, no free army) leaves the
        // unselected units in the army: they sit the fight out.
        bystanders_ = attacker->getUnselectedUnits();
    }

    // Both defenders are asked before either pointer changes. If only the first retreats, the
    // second takes its place; if both retreat, defender ends up null and the attack is won without
    // a fight.
    const bool firstLeft = army_retreats_on_attack(defender);
    const bool secondLeft = army_retreats_on_attack(defender2);
    if (secondLeft)
        defender2 = nullptr;
    if (firstLeft) {
        defender = defender2;
        defender2 = nullptr;
    }
    if (defender == nullptr) {
        qvx::Msg::post("Won without a fight! Enemy is scattered!");
        // Returns before the seed, the placement and the report: nothing of the battle is set up.
        return true;
    }

    mouse_visible(false);
    // The order below matters: the seed comes first so every draw of the preparation is in the
    // sequence the replay repeats, placeArmies fills the unit lists that buildFighterLists reads,
    // and the weapons are chosen from prepared units.
    const std::uint32_t seed = clock_seed();
    zul::srand(seed);
    placeArmies(attacker, defender, defender2);
    buildFighterLists();
    prepareUnits();
    prepareUnitsForBattle();
    chooseStartingWeapons();

    // Taken before the fight, while every unit of both sides is still listed.
    const ReportData report = takeReportData(*attacker);
    replay = std::make_unique<BattleReplay>(attackerUnits, defenderUnits, defender2Units, seed, defenses);

    const Player* actor = player_of(report.actor);
    const Player* reader = player_of(report.reader);
    // A fight started by a computer player is not shown and runs without delay when the other side
    // is absent, a computer, or the game does not have exactly one human player.
    if (actor != nullptr && actor->isComputer() &&
        (reader == nullptr || reader->isComputer() || !ai::has_one_human_player())) {
        settings.display = false;
        settings.delay = 0;
    }
    // Read after the settings above may have turned the display off.
    const bool shown = settings.display;
    if (shown)
        startPhotoSession();

    bool won = false;
    {
        // The screen is given back when this block ends, after the aftermath and before the
        // report, also if either call throws.
        const ScreenGivenBack screen(shown);
        mainLoop();
        won = shutdown_run_battle(attacker);
    }

    // The fog of war is briefly set to the reader's view so the report is made from what that
    // player sees, then set back for the current player.
    if (reader != nullptr && !reader->isComputer()) {
        update_fog_of_war(player_of(report.reader));
        makeReport(won, report, attacker);
        update_fog_of_war(current_player);
    }
    mouse_visible(true);
    return won;
}

Battle::ReportData Battle::takeReportData(const Army& attacker) const {
    ReportData data;
    // The actor is the side of the player whose turn it is; the reader is the other side, who
    // receives the report.
    data.actorIsAttacker = current_player != nullptr && attackerOwner_ == current_player->getId();
    data.actor = data.actorIsAttacker ? attackerOwner_ : defenderOwner_;
    data.reader = data.actorIsAttacker ? defenderOwner_ : attackerOwner_;
    collect_unit_type_ids(attackerUnits, data.attackerTypes);
    collect_unit_type_ids(defenderUnits, data.defenderTypes);
    collect_unit_type_ids(defender2Units, data.defenderTypes);
    const Army* defending = get_army(defenderArmyId);
    // Falls back to the attacker's cell when the defending army is gone.
    data.position = defending != nullptr ? defending->getPosition() : attacker.getPosition();
    return data;
}

void Battle::makeReport(bool won, const ReportData& data, const Army* attacker) {
    const Player* actor = player_of(data.actor);
    const Player* reader = player_of(data.reader);
    if (actor == nullptr || reader == nullptr || reader->isComputer())
        return;
    // A copy, because it is cleared when the winning actor is not seen.
    std::vector<std::int32_t> actorTypes = data.actorIsAttacker ? data.attackerTypes : data.defenderTypes;
    const std::vector<std::int32_t>& readerTypes =
        data.actorIsAttacker ? data.defenderTypes : data.attackerTypes;
    std::unique_ptr<BattleReplay> copy;
    // True when the fight went the actor's way: the attacker won and the actor attacked, or the
    // attacker lost and the actor defended.
    const bool actorWon = won == data.actorIsAttacker;
    bool seen = true;
    if (actorWon) {
        // The winner's army is seen on the battle's cell, or the addressee learns nothing of it.
        const Army* actorArmy = data.actorIsAttacker ? attacker : nullptr;
        // A defending actor's army is the first defender while it is still in use, else the
        // second.
        if (!data.actorIsAttacker)
            actorArmy = in_use(get_army(defenderArmyId)) ? get_army(defenderArmyId) : get_army(defender2ArmyId);
        const MapPos* cell = get_map_pos(data.position.x, data.position.y);
        if (in_use(actorArmy) && cell != nullptr)
            seen = cell->visibility > actorArmy->getStealthAt(cell);
    }
    if (seen) {
        if (replay)
            copy = std::make_unique<BattleReplay>(*replay);
    } else {
        actorTypes.clear();
    }
    BattleReportManager::instance().add(new BattleReport(turn_counter, data.position, *reader, *actor,
                                                         data.actorIsAttacker, actorTypes, readerTypes,
                                                         std::move(copy), *this));
}

// --- placeArmies -----------------------------------------------------------------------------

void Battle::placeArmies(Army* attacker, Army* defender, Army* defender2) {
    if (const StaticMapObj* site = get_static_obj_on(defender->getMapPos())) {
        // A site fills the whole record; the water a carrier brought stays.
        const bool onWater = defenses.onWater;
        site->getStaticDefenses(defenses);
        defenses.onWater = defenses.onWater || onWater;
    }
    defenderArmyId = defender->id;
    defender2ArmyId = id_of(defender2);
    attackerOwner_ = attacker->owner;
    defenderOwner_ = defender->owner;
    if (defender2 != nullptr) {
        const auto first = split_army_melee_missile(*defender);
        const auto second = split_army_melee_missile(*defender2);
        // The armies trade places when the second has entries in the pair's second list and either
        // more of them than the first, or no first-list units while the first army has some.
        // Example: first army with 3 and 1, second with 0 and 2: 2 > 1, so they swap.
        if (!second.second.empty() &&
            (second.second.size() > first.second.size() || (second.first.empty() && !first.first.empty()))) {
            std::swap(defenderArmyId, defender2ArmyId);
            // Undone in shutdown_run_battle before the survivors are given back.
            sidesSwapped = true;
        }
    }
    attackerUnits = attacker->getSelectedUnits();
    // Read through the ids, so a swap above also swaps which army fills defenderUnits.
    defenderUnits = get_army(defenderArmyId)->getUnits();
    defender2Units.clear();
    if (const Army* second = get_army(defender2ArmyId))
        defender2Units = second->getUnits();
}

// --- shutdown_run_battle ---------------------------------------------------------------------

void Battle::dropUnitsNoLongerInUse() {
    // The plain unit lists are pruned first; the BattleUnits are deleted only through fighters,
    // and only after the side lists, whose test reads each fighter's unit, have been pruned.
    const auto unitGone = [](Unit* const& unit) { return !unit->isInUse(); };
    for (std::vector<Unit*>* list : {&attackerUnits, &defenderUnits, &defender2Units, &allUnits, &bystanders_})
        list->erase(std::remove_if(list->begin(), list->end(), unitGone), list->end());
    const auto fighterGone = [](BattleUnit* const& unit) { return !unit->unit->isInUse(); };
    for (BattleUnitList* list : {&attackerFighters, &defenderFighters, &defender2Fighters})
        list->erase(std::remove_if(list->begin(), list->end(), fighterGone), list->end());
    BattleUnitList kept;
    for (BattleUnit* unit : fighters) {
        if (fighterGone(unit))
            delete unit;
        else
            kept.push_back(unit);
    }
    fighters.swap(kept);
}

bool Battle::shutdown_run_battle(Army* attacker) {
    ZUL_LOG_INFO("battle::Battle::shutdown_run_battle") << "shut_downb()";
    endPhotoSession();
    // Restores the first and second defender to their order before the fight, so ids and unit
    // lists match again.
    if (sidesSwapped) {
        std::swap(defenderFighters, defender2Fighters);
        std::swap(defenderUnits, defender2Units);
        std::swap(defenderArmyId, defender2ArmyId);
        sidesSwapped = false;
    }
    // The deaths of fallen dark lords, kept until now so that the fight is the same as its
    // replay, take his creatures (also on this field) and his side's mana.
    for (const int owner : fallenDarkLords)
        carry_out_dark_lord_death(owner);
    fallenDarkLords.clear();
    // After the dark lords' deaths, so units they took with them are neither given back nor
    // counted as alive.
    dropUnitsNoLongerInUse();

    const bool attackerAlive = !attackerFighters.empty();
    const bool defenderAlive = !defenderFighters.empty();
    const bool defender2Alive = !defender2Fighters.empty();
    // Reaching the round limit counts as a loss for the attacker even with fighters left.
    const bool won = attackerAlive && !roundLimitReached;

    // Survivors (and, in the attacker's army, the units that sat out) back into their armies.
    const auto giveBack = [](Army* army, const std::vector<Unit*>& survivors, const std::vector<Unit*>& others) {
        if (!in_use(army) || (survivors.empty() && others.empty()))
            return;
        std::vector<Unit*> units = survivors;
        units.insert(units.end(), others.begin(), others.end());
        army->setUnits(units);
        if (!others.empty())
            army->selectUnits(survivors);
        for (Unit* unit : survivors)
            unit->recordBattleState(1);
        army->updateStackEffects();
    };
    giveBack(attacker, attackerUnits, bystanders_);
    giveBack(get_army(defenderArmyId), defenderUnits, {});
    giveBack(get_army(defender2ArmyId), defender2Units, {});

    // Each fighter still in the battle: battle-only effects end, it remounts, and a shooter gets
    // arrows back.
    for (BattleUnit* fighter : fighters) {
        Unit& unit = *fighter->unit;
        purge_battle_effects(unit);
        unit.remount();
        if (unit.weaponShoots()) {
            if (attackerAlive || !defenses.castle) {
                // Part of the shots fired are recovered: 11 shots give (11 - 3) / 2 = 4 arrows, at
                // most up to the maximum; 4 shots or fewer give none.
                const int recovered = (fighter->shotsFired - 3) / 2;
                if (recovered > 0)
                    unit.arrows = std::min(unit.arrows + recovered, unit.maxArrows);
            } else {
                // Reached only when the attacker was wiped out at a castle: the defenders' quivers
                // are refilled.
                unit.arrows = unit.maxArrows;
            }
        }
        ++unit.battles;
        unit.recalculate(false);
    }

    closingLines(won);
    // offerReplay waits for the key asked for by the closing lines.
    if (current_player != nullptr && !current_player->isComputer())
        offerReplay();

    // Beaten armies leave the map; an attacker still holding units that sat out stays.
    if (!attackerAlive && !roundLimitReached) {
        if (in_use(attacker) && attacker->getUnitCount() == 0) {
            reloc_army(attacker->id, wholeArmyAttacks);
            if (attackerTransportArmyId == -1)
                clear_selection();
        } else {
            selected_stack_entry = -1;
        }
    } else {
        selected_stack_entry = -1;
    }
    // The ship of the defenders is deleted only when both defending armies fell.
    if (!defenderAlive) {
        if (in_use(get_army(defenderArmyId)))
            reloc_army(defenderArmyId, true);
        if (!defender2Alive) {
            // A ship whose cargo fell sinks with its crew: none of its units stays in use
            // outside an army.
            if (in_use(get_army(defenderTransportArmyId)))
                del_army(defenderTransportArmyId, true);
            if (in_use(get_army(defender2ArmyId)))
                reloc_army(defender2ArmyId, true);
        } else if (Army* second = get_army(defender2ArmyId); in_use(second)) {
            second->updateMapPicture();
        }
    } else if (!defender2Alive && in_use(get_army(defender2ArmyId))) {
        reloc_army(defender2ArmyId, true);
        if (Army* first = get_army(defenderArmyId))
            first->updateMapPicture();
    }
    update_fog_of_war(current_player);
    return won;
}

void Battle::closingLines(bool won) {
    settings.detailed = true;
    // Prints the owner id of the winning side; the defender wins also when the round limit ended
    // the fight.
    const int winner = won ? attackerOwner_ : defenderOwner_;
    messages.printLine("Player %d has won.", winner);
    if (loot != 0.0f)
        messages.printLine("The loot is %d gold.", static_cast<int>(loot));
    messages.newLine();
    messages.print("Press 's' to save replay or any other key to continue...");
}

void Battle::offerReplay() {
    // Only the 's' key with a recorded replay saves; any other key just continues.
    if (keys::scancode(readKey()) != keys::kS || !replay)
        return;
    qvx::BattleScreenService& screen = qvx::battle_screen();
    screen.setMouseVisible(true);
    const std::string path = screen.saveReplayDialog();
    if (!path.empty()) {
        // A failed save is logged and shown but not passed on, so the battle's end still
        // completes.
        try {
            save_replay(path.c_str(), *replay);
        } catch (const std::exception& e) {
            // The battle's end goes on: the player hears that the replay was not saved.
            ZUL_LOG_ERROR("battle::Battle::offerReplay") << "the replay was not saved: " << e.what();
            qvx::play_screen().pictureMessage("Error", std::string("The replay could not be saved: ") + e.what(),
                                              qvx::DialogPicture(), 0);
        }
    }
    screen.setMouseVisible(false);
}

// --- simulate, replay_battle -----------------------------------------------------------------

bool Battle::simulate(Army* attacker, Army* defender, Army* defender2) {
    if (!in_use(attacker) || !in_use(defender)) {
        ZUL_LOG_ERROR("battle::Battle::simulate") << "an attacking and a defending army are needed";
        return false;
    }
    // Also sets up through placeArmies, but the fight runs on copies of the units, so the armies
    // on the map are not changed by it.
    zul::srand(clock_seed() + simulations_run++);
    placeArmies(attacker, defender, defender2);
    clone_unit_list(attackerUnits);
    clone_unit_list(defenderUnits);
    clone_unit_list(defender2Units);
    buildFighterLists();
    // Taken right after the lists are built, before any unit can die and leave allUnits, so every
    // copy is deleted afterwards.
    const std::vector<Unit*> clones = allUnits;
    prepareUnits();
    prepareUnitsForBattle();
    chooseStartingWeapons();
    settings.display = false;
    // In simulation mode kills record no loot or statistics, and the mana spent in the fight is
    // restored when mainLoop ends.
    settings.simulation = true;
    settings.delay = 0;
    mainLoop();
    for (Unit* clone : clones)
        delete clone;
    // The lists named the copies, which are gone.
    for (std::vector<Unit*>* list : {&attackerUnits, &defenderUnits, &defender2Units, &allUnits})
        list->clear();
    // Same win rule as a real battle: attackers left and the round limit not reached.
    return !attackerFighters.empty() && !roundLimitReached;
}

void Battle::replay_battle(BattleReplay& record) {
    mouse_visible(false);
    std::uint32_t seed = 0;
    // The record supplies the seed, the defences and the units, so the same draws repeat the fight
    // as it was.
    record.getContents(seed, defenses, attackerUnits, defenderUnits, defender2Units);
    zul::srand(seed);
    buildFighterLists();
    prepareUnits();
    chooseStartingWeapons();
    // Makes the replayed kills leave game statistics and mana untouched.
    settings.simulation = true;
    {
        const ScreenGivenBack screen(settings.display);
        mainLoop();
    }
    mouse_visible(true);
}

}  // namespace battle
