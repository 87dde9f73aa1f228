// The play screen's commands as its keys, menus and dialogs call them: orders to the selected
// army, walking and skipping the current player's armies, the alliance toggle and the transfer
// of an army to an ally, the move mode, the test-data switch and a few entries of the menus.
// Each is a plain function without arguments (or with the one the caller has), acting on the
// play screen's selection (selected_army, selected_stack_entry) and the current player; a
// command that does not apply does nothing, or says why in the message window or by a user
// message, and leaves the game as it was. The stack orders are in app/common/stack_orders.h,
// the cheats in app/common/cheats.h, the help pages in app/common/help_pages.h.
//
// The keys that reach these (the menu bar's key listener): Ctrl+D confirm_disband_selected_army,
// Ctrl+R repair_army_command, Ctrl+E equip_army_command, Ctrl+P cast_spell_command, Ctrl+K
// use_skill_command, Ctrl+C centre_on_selected_army (app/common/army_move.h), Ctrl+M
// toggle_show_test_data, N select_next_army, P select_previous_army, D skip_selected_army,
// G set_move_mode, Esc clear_move_mode.
#ifndef QV_APP_COMMON_PLAY_COMMANDS_H
#define QV_APP_COMMON_PLAY_COMMANDS_H

class Army;
class Player;

// --- Orders to the selected army ------------------------------------------------------------

// Disbands the selected units of the selected army when it is the current player's: user
// message 12 when the army may not be commanded, else Army::destroySelectedUnits.
void disband_selected_army();
// "Are you sure?" in the small yes/no dialog; on yes disband_selected_army (asked also without
// a selected army).
void confirm_disband_selected_army();
// The army menu's commands run on the selected army (ArmyCommand::executeOn: user message 12
// for an army the current player may not command); nothing without a selected army.
void repair_army_command();
void equip_army_command();
void cast_spell_command();
void use_skill_command();

// --- Walking the current player's armies ----------------------------------------------------

// The army belongs to the player, may be commanded, is not aboard, is not done for this turn,
// and every unit of it has at least 1 move point and 1 energy (tireless units need none).
bool army_can_still_move(int playerId, const Army* army);
// The next army in use of the army pool after `after` (going round) that can still move for
// the player, and the one before it. `after` itself is never returned; with no army, the walk
// tries every slot: from slot 0 onwards (next) or from the last slot backwards (previous).
// Null when none.
Army* next_movable_army(const Army* after, int playerId);
Army* previous_movable_army(const Army* after, int playerId);
// N: with a stack entry selected, the next unit of the selected army's stack list becomes the
// selected entry (the last wraps to the first; an entry not in the list changes nothing);
// otherwise the next army of the current player that can still move is selected and the view
// centred on it.
void select_next_army();
// P: the same backwards.
void select_previous_army();
// D: the selected army is done for this turn; the stack entry is cleared and the next army
// selected, or nothing when no other army can move.
void skip_selected_army();

// --- Move mode and the test-data switch -----------------------------------------------------

// G: the selected army walks its planned path (only with a selected army). Esc: it stops.
void set_move_mode();
void clear_move_mode();
// Ctrl+M: show_test_data (world/test_data_switch.h) flips.
void toggle_show_test_data();

// --- Alliances and the transfer of an army --------------------------------------------------

// The diplomacy dialog's player buttons: offers (or makes) an alliance with the other player
// when the current player has neither one with him nor an offer out to him, else ends it; then
// the current player's fog of war is renewed. Nothing for null or the current player himself.
void toggle_alliance_with(Player* other);
// The transfer dialog's buttons: the selected army goes to the allied player of that id. A
// hero, a unit of noble birth or a mercenary (skills 75 and 76) or a dead unit keeps the army
// ("Can not transfer some of the unit(s) in the army"), so do spent points ("Must have full
// move and energy points"); otherwise "Army is transfered to ally!", the army and its units
// change owner (the map picture renewed), the site under the army is captured by the ally when
// it can be, and the selection is cleared. Nothing without a selected army of the current
// player or for a player that is not his ally.
void transfer_army_to_ally(int playerId);
// Whether the army menu offers the transfer: an army of the current player is selected,
// another active player is his ally, the site under the army (if any) can be captured, and at
// least one unit of the army may be transferred.
bool can_transfer_selected_army();

// --- Menu entries ---------------------------------------------------------------------------

// "Version": the full version text in the small OK dialog.
void show_version();
// "Check for updates": the web service's update check, run modally.
void check_for_updates();
// "Spells": the picture message, empty.
void show_spells_help();

#endif
