/*
 * Carries out the play screen's commands over shared selection state: selected_army,
 * selected_stack_entry, move_mode and current_player. select_next_army and select_previous_army
 * first try to step within the selected army's stack. Otherwise movable_army_beside walks
 * Army::list round from the selected army's id through walk_armies, keeping only armies for which
 * army_can_still_move holds. skip_selected_army marks its army done before that walk, so the walk
 * passes over it. The transfer checks apply may_change_owner to each unit: transfer_army_to_ally
 * needs every unit to pass, can_transfer_selected_army only one.
 */
#include "app/common/play_commands.h"

#include <algorithm>
#include <vector>

#include "app/common/army_move.h"
#include "app/common/army_services.h"
#include "app/common/end_turn.h"
#include "app/common/selection.h"
#include "app/common/turn_services.h"
#include "app/common/user_messages.h"
#include "app/common/version.h"
#include "army/army.h"
#include "army/army_commands.h"
#include "army/movement.h"
#include "army/unit.h"
#include "sites/static_map_obj.h"
#include "world/message_log.h"
#include "world/player.h"
#include "world/test_data_switch.h"

namespace {

constexpr int kNobleBirthSkill = 75;
constexpr int kMercenarySkill = 76;
constexpr int kDeadLife = 1;

// A hero, a noble or a mercenary, or a dead unit serves only its own lord.
bool may_change_owner(const Unit* unit) {
    return !unit->hero && !unit->skills.has(kNobleBirthSkill) && !unit->skills.has(kMercenarySkill) &&
           unit->lifeType != kDeadLife;
}

// The command run on the selected army as the menu runs it; nothing without a selected army
// of the current player.
void run_on_selected_army(const ArmyCommand& command) {
    if (Army* army = own_selected_army())
        command.executeOn(army);
}

// The walk over the army pool from `start` by `step` (+1 or -1) going round, at most `count`
// slots; the first army that can still move for the player.
Army* walk_armies(int start, int step, int count, int playerId) {
    const int size = static_cast<int>(Army::list.size());
    // Adding size before the modulo keeps the slot non-negative when step is -1. Example: size 5,
    // start 3, step -1, count 4 visits slots 3, 2, 1, 0; from slot 0 the next would be (0 - 1 + 5)
    // % 5 = 4.
    for (int i = 0, slot = start; i < count; ++i, slot = (slot + step + size) % size) {
        Army* army = Army::list[slot];
        if (army != nullptr && army->isInUse() && army_can_still_move(playerId, army))
            return army;
    }
    return nullptr;
}

// The next (step +1) or previous (-1) movable army after `after`: every other slot once, or
// every slot when there is no army to start from.
Army* movable_army_beside(const Army* after, int playerId, int step) {
    const int size = static_cast<int>(Army::list.size());
    if (size == 0)
        return nullptr;
    // The army's id serves as its slot in the pool; an id outside 0 to size - 1 is treated like no
    // army at all.
    if (after == nullptr || after->id < 0 || after->id >= size)
        return walk_armies(step > 0 ? 0 : size - 1, step, size, playerId);
    // A count of size - 1 leaves out the starting army's own slot. Example: id 2, size 5, step +1
    // visits 3, 4, 0, 1.
    return walk_armies((after->id + step + size) % size, step, size - 1, playerId);
}

// With a stack entry selected, the entry `step` places on in the selected army's stack list,
// going round; true when the entry was handled so (also when it is not in the list).
bool step_stack_entry(int step) {
    // -1 means no stack entry is selected. The early returns with true make N and P stop here
    // rather than move on to another army.
    if (selected_stack_entry == -1)
        return false;
    if (selected_army == nullptr)
        return true;
    const std::vector<int> entries = selected_army->getUnitIndices();
    const auto at = std::find(entries.begin(), entries.end(), selected_stack_entry);
    if (at == entries.end())
        return true;
    const int size = static_cast<int>(entries.size());
    const int index = static_cast<int>(at - entries.begin());
    // Example: entries {4, 7, 9}, selected 9, step +1: index 2 gives (2 + 1 + 3) % 3 = 0, so entry
    // 4.
    selected_stack_entry = entries[(index + step + size) % size];
    return true;
}

void select_army_beside(int step) {
    if (step_stack_entry(step) || current_player == nullptr)
        return;
    // current_player_index is the playerId that army_can_still_move compares with army->owner.
    Army* army = movable_army_beside(selected_army, current_player_index, step);
    if (army == nullptr)
        return;
    select_map_object(army);
    centre_on_selected_army();
}

}  // namespace

void disband_selected_army() {
    Army* army = own_selected_army();
    if (army == nullptr)
        return;
    // The commandable check is needed here because destroySelectedUnits is called directly, not
    // through an ArmyCommand.
    if (!army->commandable) {
        qvx::display().showUserMessage(eMsg_CantCommandArmy_Warning);
        return;
    }
    Army::destroySelectedUnits(army);
}

void confirm_disband_selected_army() {
    // The dialog is asked before own_selected_army is checked.
    if (launch_small_yes_no_dialog("Are you sure?"))
        disband_selected_army();
}

void repair_army_command() { run_on_selected_army(RepairArmyCommand()); }
void equip_army_command() { run_on_selected_army(EquipArmyCommand()); }
void cast_spell_command() { run_on_selected_army(CastSpellCommand()); }
void use_skill_command() { run_on_selected_army(UseSkillCommand()); }

bool army_can_still_move(int playerId, const Army* army) {
    return army != nullptr && army->owner == playerId && army->commandable && !army->aboard && !army->done &&
           units_can_act(army->getUnits(), 1, 1);
}

Army* next_movable_army(const Army* after, int playerId) { return movable_army_beside(after, playerId, 1); }
Army* previous_movable_army(const Army* after, int playerId) { return movable_army_beside(after, playerId, -1); }

void select_next_army() { select_army_beside(1); }
void select_previous_army() { select_army_beside(-1); }

void skip_selected_army() {
    Army* army = selected_army;
    if (army == nullptr)
        return;
    army->done = true;
    // Clearing the entry makes select_next_army take the army walk rather than step within the
    // stack. The army is already done, so the walk rejects it.
    selected_stack_entry = -1;
    select_next_army();
    // The selection still holds the skipped army only when the walk found nothing to select.
    if (selected_army == army)
        clear_selection();
}

void set_move_mode() {
    if (selected_army != nullptr)
        move_mode = true;
}

void clear_move_mode() { move_mode = false; }

void toggle_show_test_data() { show_test_data = !show_test_data; }

void toggle_alliance_with(Player* other) {
    if (other == nullptr || current_player == nullptr || other == current_player)
        return;
    // An offer already made counts like an alliance here, so a second press withdraws it.
    if (!current_player->isAlliedWith(*other) && !current_player->hasOfferedAllianceTo(*other))
        current_player->allyWithPlayer(*other);
    else
        current_player->unallyWithPlayer(*other);
    update_fog_of_war(current_player);
}

void transfer_army_to_ally(int playerId) {
    Army* army = own_selected_army();
    Player* ally = PlayerUtil::getPlayerById(playerId);
    if (army == nullptr || ally == nullptr || ally == current_player || !current_player->isAlliedWithId(playerId))
        return;
    const std::vector<Unit*> units = army->getUnits();
    // A single unit that fails may_change_owner blocks the whole army. This check runs before the
    // rest check, so its message comes first.
    if (!std::all_of(units.begin(), units.end(), may_change_owner)) {
        qvx::Msg::post("Can not transfer some of the unit(s) in the army");
        return;
    }
    if (!army->isFullyRested()) {
        qvx::Msg::post("Must have full move and energy points");
        return;
    }
    qvx::Msg::post("Army is transfered to ally!");
    // The owner is set before the capture attempt, so the site is tried for the ally, who now owns
    // the army standing on it.
    army->setOwner(ally);
    if (StaticMapObj* site = army->getMapPosObject())
        site->tryCapture(ally);
    clear_selection();
}

bool can_transfer_selected_army() {
    const Army* army = own_selected_army();
    if (army == nullptr)
        return false;
    const bool hasAlly = std::any_of(Player::list.begin(), Player::list.end(), [](const Player* player) {
        return player != nullptr && player != current_player && player->isActive() &&
               current_player->isAlliedWith(*player);
    });
    if (!hasAlly)
        return false;
    const StaticMapObj* site = army->getMapPosObject();
    if (site != nullptr && !site->isCapturable())
        return false;
    const std::vector<Unit*> units = army->getUnits();
    // Here one unit that may change owner is enough, while transfer_army_to_ally needs all of
    // them, so an offered transfer can still end in "Can not transfer".
    return std::any_of(units.begin(), units.end(), may_change_owner);
}

void show_version() { launch_small_ok_dialog(game_version_full()); }

void check_for_updates() { qvx::play_screen().checkForUpdatesDialog(); }

void show_spells_help() { qvx::play_screen().pictureMessage("", "", qvx::DialogPicture(), 0); }
