/*
 * Carries out one army step into a neighbouring map cell and the selection of an army, and
 * supplies the advisor, interception and unit-query helpers that the step uses. step runs in a
 * fixed order. First come the checks that may refuse. Then it decides who stands on the target and
 * leaves the current site, and checks interception and haste. Next comes a merge, a battle or a
 * split, and last the move itself with its costs, notifications and hooks. The flags move_mode and
 * path_planned are cleared through GameStateReset entries for the play stage. The autosave door
 * defaults to a service that only logs.
 */
#include "app/common/army_move.h"

#include <algorithm>

#include "ai/army_moves.h"
#include "app/common/end_turn.h"
#include "app/common/selection.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/common/user_messages.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/movement.h"
#include "army/split_combine.h"
#include "army/transport_army.h"
#include "army/unit.h"
#include "campaign/action_hook.h"
#include "rules/race_data.h"
#include "rules/skill_handler.h"
#include "sites/basic_sites.h"
#include "sites/battlefield.h"
#include "sites/static_map_obj.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/message_log.h"
#include "world/player.h"
#include "world/reputation.h"
#include "world/terrain.h"
#include "world/test_data_switch.h"
#include "zul/format.h"
#include "zul/log.h"

// step clears this when a walk meets an enemy, so a walk stops there. While it is set, a cell that
// can't be entered is refused without the "not enough moves" message.
bool move_mode = false;
bool path_planned = false;
std::atomic<bool> shift_held{false};
std::atomic<bool> ctrl_held{false};

namespace {

// Each reset is registered for the play stage under its name, and its lambda sets its flag back to
// false.
const qvx::GameStateReset move_mode_reset(qvx::GameStage::kPlay, "move_mode", [] { move_mode = false; },
                                          qvx::keep_aside(move_mode));
const qvx::GameStateReset path_planned_reset(qvx::GameStage::kPlay, "path_planned", [] { path_planned = false; },
                                             qvx::keep_aside(path_planned));

// Rule ids used by step and the helpers below: the slave skill needs an escort, the two haste
// effects forbid attacking, and wolf or crow armies need the pack leader type to split.
constexpr int kSlaveSkill = 78;
constexpr int kHasteEffect = 13;
constexpr int kSecondHasteEffect = 36;
constexpr int kWolfRace = 6;
constexpr int kCrowRace = 20;
constexpr int kPackLeaderType = 55;
constexpr const char* kIntercepted = "Another army will intercept your attack!";

// show goes through the display's user-message box; post sends the same message's text through
// qvx::Msg::post instead.
void show(int messageId) { qvx::display().showUserMessage(messageId); }
void post(int messageId) { qvx::Msg::post(qvx::display().userMessageText(messageId)); }

// The two owners are the same player or mutually allied.
bool allied(int a, int b) {
    // Equal ids count as allied without any lookup, so even an unknown id is allied with itself.
    // Otherwise both players must be found, and only the first is asked about its alliance with
    // the second.
    if (a == b)
        return true;
    const Player* pa = PlayerUtil::getPlayerById(a);
    const Player* pb = PlayerUtil::getPlayerById(b);
    return pa != nullptr && pb != nullptr && pa->isAlliedWith(*pb);
}

// Whether an own army may join the site's garrison by stepping onto the site: no kind of
// site of our rules lets it.
bool lets_own_army_join_garrison(const StaticMapObj*) { return false; }

qvx::DialogPicture picture(const char* path) {
    return qvx::DialogPicture(qvx::pictures().loadPicture(path), false);
}

// After a battle fought for the target cell: a battlefield there, else where the attacker
// stood.
void leave_battlefield(const battle::Battle& fight, const MapPos* targetCell, const MapPos* attackerCell) {
    // place_battlefield returns null when it places nothing on a cell; only then is the attacker's
    // cell tried. This is called after both lost and won battles.
    if (place_battlefield(targetCell, fight.outcome) == nullptr)
        place_battlefield(attackerCell, fight.outcome);
}

// A garrison that has left its site in this step and is stopped before it moves (Shift, a lost
// interception, haste, a refused merge or attack, a lost battle it survived) goes back into the
// site when the step ends: it would otherwise stand in no place of its cell and be neither seen
// nor selectable. The site keeps having been told that the units left.
class GarrisonReturn {
public:
    GarrisonReturn() = default;
    GarrisonReturn(const GarrisonReturn&) = delete;
    GarrisonReturn& operator=(const GarrisonReturn&) = delete;
    // The army is put back only if the site and the army both still exist, the site has gained no
    // other garrison, and the site still belongs to the army's owner. A captured site or a
    // vanished army leaves things as they are.
    ~GarrisonReturn() {
        if (site_ != nullptr && site_->isInUse() && army_->isInUse() && site_->getArmy() == nullptr &&
            site_->owner == army_->owner)
            site_->setArmy(army_);
    }
    // step calls this only when the whole army was the site's garrison and every unit is moving; a
    // partial selection leaves the garrison in place.
    void released(StaticMapObj* site, Army* army) {
        site_ = site;
        army_ = army;
    }
    // The army has left the site's cell (or is gone): nothing to put back.
    void moved() { site_ = nullptr; }

private:
    StaticMapObj* site_ = nullptr;
    Army* army_ = nullptr;
};

// Returns true after a merge, or after the move stage has run, even when the army died in a won
// battle. False means the step stopped. Refusals before the Leaving block move nothing; refusals
// after it come after the site has been told of the exit, and GarrisonReturn restores the
// garrison.
bool step(Army* army, int x, int y) {
    // An army not owned by the current player is refused without a message.
    const int current = current_player_index;
    if (army->owner != current)
        return false;
    // While ai_busy is set, the commandable flag is not checked.
    if (!army->commandable && !ai_busy) {
        show(eMsg_CantCommandArmy_Warning);
        return false;
    }
    // An escort is any unit without the skill that is not a beast; a unit with no race data counts
    // as one.
    if (army_has_skill(army, kSlaveSkill) && !army_has_escort_for(army, kSlaveSkill)) {
        show(eMsg_SlavesRequireEscort);
        return false;
    }
    // Shift asks for the advisor (or is told of an interception) on a human's own move only: a
    // key the human holds changes nothing of a computer's or the neutral player's.
    const bool advised = shift_held && !ai_busy && current_player != nullptr && !current_player->isComputer() &&
                         !current_player->isNeutral();
    StaticMapObj* currentSite = army->getMapPosObject();
    zul::Point target(x, y);
    const MapPos* targetCell = get_map_pos(target);
    if (targetCell == nullptr)
        return false;
    StaticMapObj* targetSite = targetCell->getStaticObject();
    // Stepping onto the cell of the site the army already stands in is not entering:
    // askBeforeEnter, the reveal and the redirect to an entry cell are skipped.
    const bool entering = targetSite != nullptr && targetSite != currentSite;
    const std::vector<Unit*> selected = army->getSelectedUnits();

    // May the army go there at all?
    if (!army->aboard) {
        if (!army->canEnter(targetCell, true)) {
            if (!move_mode)
                show(eMsg_NotEnoughMovesOrEnergyOrBadTerrain);
            return false;
        }
    } else {
        // Aboard, each selected unit must be able to spend 2 moves and 2 energy. copy_if keeps the
        // order, so the lists differ exactly when some unit fails. With three selected units and
        // one unable, able holds two and the step is refused with "(2/2 required)".
        std::vector<Unit*> able;
        std::copy_if(selected.begin(), selected.end(), std::back_inserter(able),
                     [](const Unit* unit) { return units_can_act({const_cast<Unit*>(unit)}, 2, 2); });
        if (!same_unit_list(able, selected)) {
            qvx::Msg::post((zul::Format("Not enough move/energy points (%1%/%1% required)") % 2).str());
            return false;
        }
    }
    if (entering) {
        if (!targetSite->askBeforeEnter(selected))
            return false;
        if (targetSite->getStealth() > 0)
            targetSite->revealTo(army->getUnits());
        // The step lands on the site's first entry cell, not the clicked one. targetCell is
        // re-read so that the occupant and the step costs below belong to that entry cell.
        const std::vector<zul::Point> entries = targetSite->getEntryCells();
        if (entries.empty())
            return false;
        target = entries.front();
        targetCell = get_map_pos(target);
        if (targetCell == nullptr)
            return false;
    }

    // Who stands there?
    Army* targetArmy = targetCell->getArmy();
    // On a single click, the autosave happens before any later check decides whether the attack
    // really goes on.
    if (targetArmy != nullptr && targetArmy->owner != current && !allied(targetArmy->owner, army->owner)) {
        if (move_mode) {
            move_mode = false;  // a walk ends in front of an enemy
            return false;
        }
        qvx::autosaves().autosave();
    }
    Army* secondDefender = nullptr;
    // A foreign site's garrison is the defender when the cell holds no army; otherwise it fights
    // as a second defender beside the cell's army.
    if (targetSite != nullptr) {
        if (Army* garrison = targetSite->getArmy()) {
            if (targetSite->owner != army->owner) {
                if (targetArmy == nullptr)
                    targetArmy = garrison;
                else
                    secondDefender = garrison;
            } else if (targetArmy == nullptr && lets_own_army_join_garrison(targetSite)) {
                targetArmy = garrison;
            }
        }
    }
    if (targetArmy != nullptr) {
        // An allied cart, or one's own, is not entered: the army takes food from it and the step
        // ends with false.
        if (targetArmy->kind == Army::kCart && allied(targetArmy->owner, army->owner)) {
            food_cart_take_food(army, targetArmy);
            return false;
        }
        // An army of any non-ordinary kind that is not carried by a transport may not step onto a
        // foreign army; a siege engine is pointed to indirect fire.
        if (army->kind != Army::kOrdinary && army->transport == nullptr && targetArmy->owner != current) {
            post(army->kind == Army::kSiegeEngine ? eMsg_UseIndirectFire_Warning : eMsg_CantAttack_Warning);
            return false;
        }
        // Stepping onto one's own transported non-ordinary army is allowed only from aboard. The
        // target then becomes the transport's cargo army, so the merge below joins it.
        if (targetArmy->kind != Army::kOrdinary && targetArmy->owner == current && targetArmy->transport != nullptr) {
            if (!army->aboard) {
                post(eMsg_CantJoinTransports_Warning);
                return false;
            }
            targetArmy = targetArmy->transport->getCargoArmy();  // boarding joins the cargo
        }
    }

    // A wolf or crow pack splits only with a pack leader on both sides.
    const int selectedCount = static_cast<int>(selected.size());
    // Only a true split is checked: some, but not all, units selected. With four wolves and one
    // leader, selecting two including the leader leaves the rest leaderless, and the split is
    // refused.
    if (selectedCount > 0 && selectedCount < army->getUnitCount() &&
        (army->hasUnitOfRace(kWolfRace) || army->hasUnitOfRace(kCrowRace))) {
        if (!units_have_type(selected, kPackLeaderType) || !units_have_type(army->getUnselectedUnits(), kPackLeaderType)) {
            qvx::Msg::post("This army can not be split");
            return false;
        }
    }

    // Leaving.
    GarrisonReturn garrison;
    if (currentSite != nullptr) {
        // onExit hears of the selected units even when the step is refused afterwards.
        currentSite->onExit(selected);
        if (currentSite->getArmy() == army && selectedCount == army->getUnitCount()) {
            currentSite->setArmy(nullptr);
            garrison.released(currentSite, army);
        }
    }
    // Entering a foreign claimable site meets interception first. With Shift held, the warning is
    // shown instead and no one fights.
    if (targetSite != nullptr && targetSite->owner != current && targetSite->isClaimable()) {
        if (advised) {
            qvx::play_screen().smallOkDialog(kIntercepted);
            return false;
        }
        if (!intercept_attack(army, targetSite))
            return false;
    }
    // An allied defender counts as attacked too, since its owner differs from the current player.
    const bool attack = (targetArmy != nullptr && targetArmy->owner != current) ||
                        (secondDefender != nullptr && secondDefender->owner != current);
    if (attack && army_is_hasted(army)) {
        show(eMsg_CanNotAttackWhileHasted);
        return false;
    }
    // Sites near the start cell are noted before the move, so that those left out of reach get
    // onMovingAway afterwards.
    const std::vector<StaticMapObj*> nearBefore = NearbyStaticObjects(army->getPosition()).getObjects();

    bool wonBattle = false;
    if (targetArmy != nullptr) {
        if (targetArmy->owner == army->owner) {
            // The armies merge: nothing is entered or left, no battle, no autosave.
            if (!combine(targetArmy, army))
                return false;
            // Whatever combine did, the army is no longer a garrison to restore.
            garrison.moved();
            army->clearPath();
            army->mountRiderAutoStack();
            army->autoArrange();
            army->updateMapPicture();
            selected_stack_entry = -1;
            update_fog_of_war(current_player);
            qvx::play_screen().redrawMinimap();
            return true;
        }
        if (allied(targetArmy->owner, army->owner)) {
            if (!qvx::play_screen().smallYesNoDialog(qvx::display().userMessageText(eMsg_ConfirmAttackingAlly)))
                return false;
            // After the confirmation, the attacker's reputation records a mean deed of amount 30,
            // and the alliance is broken both ways before the fight.
            Player* attacker = PlayerUtil::getPlayerById(army->owner);
            Player* defender = PlayerUtil::getPlayerById(targetArmy->owner);
            std::shared_ptr<DeedsRegistrator> deeds = attacker->getReputation().makeDeedsRegistrator();
            deeds->setAmount(30);
            deeds->meanDeed();
            attacker->unallyWithPlayer(*defender);
            defender->unallyWithPlayer(*attacker);
        }
        // A defender of any non-ordinary kind may also be intercepted by armies allied with its
        // owner.
        if (targetArmy->kind != Army::kOrdinary) {
            if (advised) {
                qvx::play_screen().smallOkDialog(kIntercepted);
                return false;
            }
            if (!intercept_attack(army, targetArmy))
                return false;
        }
        // With Shift held, the advisor's prediction replaces the attack; nothing fights and the
        // step ends.
        if (advised) {
            military_advisor(army, targetArmy, secondDefender);
            return false;
        }
        const MapPos* attackerCell = army->getMapPos();
        battle::Battle fight;
        // A lost battle leaves the attacker in place, but the battlefield is still placed and the
        // game autosaved; GarrisonReturn may put a surviving garrison back.
        if (!fight.run_battle(army, targetArmy, secondDefender)) {
            leave_battlefield(fight, targetCell, attackerCell);
            if (targetArmy->isInUse())
                targetArmy->updateMapPicture();
            qvx::autosaves().autosave();
            return false;
        }
        // After a win the site's garrison slot is emptied, whether or not its garrison fought.
        if (targetSite != nullptr)
            targetSite->setArmy(nullptr);
        leave_battlefield(fight, targetCell, attackerCell);
        wonBattle = true;
    } else if (selectedCount > 0 && selectedCount < army->getUnitCount()) {
        split(army);
    }

    // An army that died winning pays nothing and does not move; the step still returns true.
    if (army->isInUse()) {
        garrison.moved();
        const std::vector<Unit*> moving = army->getSelectedUnits();
        if (!army->aboard)
            units_pay_step_costs(moving, targetCell, army->kind);
        else
            units_spend_moves_and_energy(moving, 2, 2);
        const zul::Point from = army->getPosition();
        army->setPosition(target);
        if (army->transport != nullptr)
            if (Army* cargo = army->transport->getCargoArmy()) {
                cargo->setPosition(target);
                units_spend_moves_and_energy(cargo->getUnits(), 2, 0);
            }
        // Fog is updated before the site and terrain calls and again after the hook, because those
        // calls can change or remove the army; isInUse is checked again below.
        update_fog_of_war(current_player);
        const std::vector<StaticMapObj*> nearAfter = NearbyStaticObjects(target).getObjects();
        for (StaticMapObj* site : nearBefore)
            if (std::find(nearAfter.begin(), nearAfter.end(), site) == nearAfter.end())
                site->onMovingAway(army);
        if (!army->aboard)
            if (const Terrain* terrain = targetCell->getTerrain())
                terrain->onUnitsEnter(moving);
        qvx::actionhook::post_enter_square(target.x, target.y, army);
        update_fog_of_war(current_player);
        if (army->isInUse()) {
            army->updateMapPicture();
            // Drops the cell just reached only when it was the first point of the stored path.
            if (!army->path.empty() && army->path.front() == target)
                army->path.erase(army->path.begin());
            const Player* owner = PlayerUtil::getPlayerById(army->owner);
            // The camera follows only armies of human players.
            if (owner != nullptr && !owner->isComputer())
                qvx::play_screen().followArmyStep(from, target);
            qvx::skill_handler::on_global_map_move(target.x, target.y, moving);
        }
    }
    // Capture and onEnter run for any site on the target cell, even the one the army started in;
    // capture runs only when the owners differ. Each call may remove the army or the site, hence
    // the isInUse checks.
    if (targetSite != nullptr && army->isInUse()) {
        if (targetSite->owner != army->owner) {
            targetSite->onCapture(army->getSelectedUnits());
            qvx::actionhook::post_capture_object(targetSite, army);
        }
        if (army->isInUse() && targetSite->isInUse())
            targetSite->onEnter(army->getSelectedUnits());
    }
    if (army->isInUse())
        for (NearbyStaticObjects near(army->getPosition()); StaticMapObj* site = near.next();) {
            site->onApproach(army);
            if (!army->isInUse())
                break;
        }
    if (army->isInUse()) {
        army->mountRiderAutoStack();
        army->autoArrange();
        army->updateMapPicture();
    } else {
        army->clearPath();
    }
    selected_stack_entry = -1;
    update_fog_of_war(current_player);
    qvx::play_screen().redrawMinimap();
    // A won battle autosaves after the move; a lost one was saved above.
    if (wonBattle)
        qvx::autosaves().autosave();
    return true;
}

// g_autosave never becomes null: install_autosave_service falls back to this logging default.
qvx::AutosaveService g_default_autosave;
qvx::AutosaveService* g_autosave = &g_default_autosave;

}  // namespace

namespace qvx {

bool ArmyMover::moveArmy(Army& army, int x, int y) { return step(&army, x, y); }

// Every selection, even a null one, clears the stack entry and the info-panel index. Only an own
// army is marked not done and sets path_planned from its stored path; other armies leave the flag
// as it was.
void ArmyMover::selectMapObject(Army* army) {
    selected_stack_entry = -1;
    selected_army = army;
    qvx::play_screen().resetInfoPanelIndex();
    if (army == nullptr)
        return;
    if (army->owner == current_player_index) {
        army->done = false;
        path_planned = !army->path.empty();
    }
    actionhook::post_select_army(army->x, army->y);
    if (army->openMoveDialog)
        launch_move_army_dialog(army);
}

void AutosaveService::autosave() {
    ZUL_LOG_DEBUG("qvx::AutosaveService::autosave") << "no autosave installed - nothing written";
}

AutosaveService& autosaves() { return *g_autosave; }

void install_autosave_service(AutosaveService* service) {
    g_autosave = service != nullptr ? service : &g_default_autosave;
}

}  // namespace qvx

// --- The advisor and the interception --------------------------------------------------------

const char* military_advice_text(int saldo) {
    // The bounds are strict: 80 gives "most probably win", 40 "uncertain", -40 "most probably
    // lose" and -80 "definitely lose".
    if (saldo > 80)
        return "You will definitely win!";
    if (saldo > 40)
        return "You will most probably win!";
    if (saldo > -40)
        return "The outcome is uncertain...\n\nReconnaissance in force is advised prior to main attack.";
    if (saldo > -80)
        return "You will most probably lose...\n\nConsider sending reinforcements to finish off the remnants.";
    return "You will definitely lose...\n\nIt will be a suicidal assault!";
}

void military_advisor(Army* attacker, Army* defender, Army* secondDefender) {
    qvx::PlayScreenService& screen = qvx::play_screen();
    screen.setWaitCursor(true);
    screen.doFrame();
    // The defenders' total includes the second defender, so both percentages below rest on the
    // starting totals of stat 2.
    const int a = sum_army_units_stat(attacker, 2).sum;
    const int d = sum_army_units_stat(defender, 2).sum +
                  (secondDefender != nullptr ? sum_army_units_stat(secondDefender, 2).sum : 0);
    double attackerLeft = 0.0;
    double defenderLeft = 0.0;
    // Each run adds the remaining stat as a percent of the starting total; a side with a total of
    // 0 adds nothing.
    for (int run = 0; run < 10; ++run) {
        battle::Battle silent;
        silent.simulate(attacker, defender, secondDefender);
        if (a > 0)
            attackerLeft += 100.0 * silent.outcome.attackers.remainingHitPoints / a;
        if (d > 0)
            defenderLeft += 100.0 * silent.outcome.defenders.remainingHitPoints / d;
    }
    // The summed difference divided by ten is the average balance. Suppose an attacker keeps 600
    // of 1000 each run and the defenders 100 of 500. The sums are 600 and 200, and (600 - 200) /
    // 10 = 40, which gives "uncertain".
    const int saldo = static_cast<int>((attackerLeft - defenderLeft) / 10.0);
    ZUL_LOG_INFO("military_advisor") << "military advisor (saldoHpPercLeft): " << saldo;
    if (show_test_data)
        qvx::Msg::post("hp% left saldo: " + std::to_string(saldo));
    screen.setWaitCursor(false);
    screen.pictureMessage("Military Adviser", military_advice_text(saldo), picture("assets/images/human_advisor.bmp"), 0);
}

Army* find_strongest_allied_army(const Army* excluded, const MapObj* target) {
    if (target == nullptr)
        return nullptr;
    Army* strongest = nullptr;
    int best = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0)
                continue;
            const MapPos* cell = get_map_pos(target->x + dx, target->y + dy);
            if (cell == nullptr)
                continue;
            for (Army* army : {cell->first_army, cell->second_army}) {
                // Both army slots of each cell are checked; armies of other kinds, vanished ones
                // and the attacker itself never intercept.
                if (army == nullptr || army == excluded || !army->isInUse() || army->kind != Army::kOrdinary ||
                    !allied(army->owner, target->owner))
                    continue;
                const int strength = sum_army_units_stat(army, 8).sum;
                if (strength > best) {
                    best = strength;
                    strongest = army;
                }
            }
        }
    return strongest;
}

// With no interceptor, the attack goes on without a message. A win over the interceptor also
// returns true, and the attack then proceeds against its first target.
bool intercept_attack(Army* attacker, MapObj* target) {
    Army* interceptor = find_strongest_allied_army(attacker, target);
    if (interceptor == nullptr)
        return true;
    qvx::play_screen().pictureMessage("Intercept!", "Your attack has been intercepted!",
                                      picture("assets/images/intercepted.bmp"), 0);
    battle::Battle fight;
    if (!fight.run_battle(attacker, interceptor, nullptr)) {
        if (interceptor->isInUse())
            interceptor->updateMapPicture();
        return false;
    }
    return true;
}

// A null army gives an empty sum for the given stat.
SumUnitStat sum_army_units_stat(const Army* army, int stat) {
    SumUnitStat sum(stat);
    if (army != nullptr)
        for (const Unit* unit : army->getUnits())
            sum(unit);
    return sum;
}

bool army_has_skill(const Army* army, int skill) {
    const std::vector<Unit*> units = army->getUnits();
    return std::any_of(units.begin(), units.end(), [skill](const Unit* unit) { return unit->skills.has(skill); });
}

// An army of only skilled units, or of only beasts, has no escort.
bool army_has_escort_for(const Army* army, int skill) {
    const std::vector<Unit*> units = army->getUnits();
    return std::any_of(units.begin(), units.end(), [skill](const Unit* unit) {
        const RaceData* race = unit->getRace();
        return !unit->skills.has(skill) && (race == nullptr || !race->beast);
    });
}

bool units_have_type(const std::vector<Unit*>& units, int typeId) {
    return std::any_of(units.begin(), units.end(), [typeId](const Unit* unit) { return unit->type == typeId; });
}

bool army_is_hasted(const Army* army) {
    return any_unit_has_either_effect(*army, kHasteEffect, -1, kSecondHasteEffect, -1);
}

// Vector equality compares the same pointers in the same order, so a reordered list differs.
bool same_unit_list(const std::vector<Unit*>& a, const std::vector<Unit*>& b) { return a == b; }

int centre_on_selected_army() {
    if (selected_army != nullptr)
        qvx::play_screen().centerCameraOn(selected_army->x, selected_army->y);
    return 0;
}
