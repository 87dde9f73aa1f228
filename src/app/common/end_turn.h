// The end of a human player's turn and the begin of the next one: end_turn hands the turn on
// through the computer and neutral players to the next active human player and sets up that
// player's new turn. Also the fog of war and the play screen's per-game globals.
#ifndef QV_APP_COMMON_END_TURN_H
#define QV_APP_COMMON_END_TURN_H

#include <cstdint>
#include <string>
#include <vector>

class City;
class Player;
class StaticMapObj;
class Unit;

// Per-game globals of the play screen's commands (new-game values in brackets).
extern std::int32_t turn_counter;        // the turn number (1)
extern bool end_turn_dialog_open;        // the end-turn dialog is up (false)
extern bool autosave_enabled;            // "Autosave" (true)
extern bool show_grid;                   // "Show Grid" (false)
extern bool show_health_armour;          // "Show Health/Armour" (true)
extern std::string current_save_name;    // last saved or loaded name (empty)
// The game has ended (its mission won or lost, no human player left): no turn passes any more
// and nothing is saved (false).
extern bool game_over;

// Ends the current player's turn and begins the next active human player's (canBegin is false
// in a network game). When a whole cycle finds no active human player, the game is over:
// the game logic's gameOver is told and nothing further happens. What the turn's last steps
// set off is settled first (the campaign's hooks go to the player whose steps they were): a
// mission they end ends the game before the end-turn board shows. Once the game is over, at
// any point of the cycle, no further turn is played. Returns 0.
int end_turn(bool canBegin);

// While end_turn (or a loaded game's turn passing on) runs: a change of the program's state
// asked for meanwhile (back to the menu at a mission's end) waits until the cycle has stopped,
// so that no dialog inside the cycle takes the game away from under it.
bool turn_cycle_running();

// A loaded game waits for the password of the human whose turn it shows or begins: nothing of
// the game is drawn until he has given it (false).
extern bool turn_awaits_password;

// A turn is handed over between two or more humans: nothing of the map is drawn, so that the
// one now at the screen sees nothing of the others' (false).
extern bool hand_over_hidden;

// Nothing of the game is drawn (the map, the minimap, the panels, the map's hover box): the
// end-turn board is up, a loaded game's turn waits for its player's password, or a turn is
// handed over between two or more humans: from the board's Begin (or the load of a game saved
// in a computer's or the neutral player's turn) until the incoming human's turn shows
// (show_incoming_turn), through the computers' and the neutral player's turns, a defeat and the
// boards after it, his first turn's password set-up and the game's end.
bool play_screen_hidden();

// The incoming human's turn shows: his fog of war is set and his view centred where his turn
// begins; whatever the hand-over hid is drawn again.
void show_incoming_turn();

// The player whose sight the screen shows: the current player in a human's turn; in a
// computer's or the neutral player's turn, the one active human of a game that has one; null
// otherwise (no human, or two or more, between whom the hand-over shows nothing).
Player* screen_viewer();

// One frame of a computer's or the neutral player's turn. It draws the map under the sight of
// the screen's viewer (screen_viewer) alone, reckoned apart from the fog the turn has set in the
// cells for its own reckoning (app/common/screen_sight.h), as every drawing of the map does.
void draw_turn_frame();

// Run by every load of a saved game, once the game is in: a protected game hides itself until
// resume_loaded_game has the password of the human whose turn it shows or begins.
void guard_loaded_turn();

// After a saved game was loaded into the play screen; every way of loading one comes here. A
// game that is already over (a winning objective of its mission has ended, or no human player
// is active) is told with its outcome and left for the menu: false. A game saved at the
// end-turn board shows the board again at once (end_turn), whoever is current: its Begin hands
// the turn on once, to the next human, after his password; the load itself passes nothing on.
// Otherwise, in a protected game, the password of the human whose turn the game shows (the
// current player) or begins (the next human, in a game saved during a computer's or the neutral
// player's turn) is asked first, as the board's Begin asks it; Cancel leaves the game unplayed
// for the menu, with no game to resume: false. Then a game saved in a computer's or the neutral
// player's turn (the autosave around their attacks) passes the turn on to the next human
// player, as that turn's end would. True while the game goes on.
bool resume_loaded_game();

// Out of the game (in a free game): no capital, and for the dark side no portal either.
bool is_player_defeated(const Player& player);

// Recomputes the seen level of every cell of the map for the player; null does nothing.
void update_fog_of_war(Player* player);

// The per-game globals back to their new-game values, the current player index to 0 and the
// achievements emptied (when a game stops).
void reset_play_globals();

// turn_counter.
std::int32_t get_current_turn();
// The turn number the end-turn dialog shows, the one the next active human player plays:
// turn_counter + 1 when the hand-off to that player passes player 0 (a new round begins; with
// one human the turn comes back round to the same player), else turn_counter. Throws
// std::runtime_error "No players with valid status found!" when no player is active.
std::int32_t get_next_turn_number();

// Sets the application's resumable flag and goes to the game menu. Returns 0.
int go_to_game_menu(bool resumable);

// One of the player's cities at random; null without one.
City* pick_random_site(const Player* player);
// The next city in use of the player after start in pool order, going round; start itself
// (or the last slot's city when start is null) is never returned; null when none.
City* next_city_of_player(const City* start, std::int32_t playerId);
// The same walk backwards: the city before start, going round from the first slot to the last;
// for a null start every slot from the last one down.
City* prev_city_of_player(const City* start, std::int32_t playerId);
// The player's portals in use; empty for null.
std::vector<StaticMapObj*> get_player_portals(const Player* player);
// Units of the list with the hero flag.
std::int32_t count_hero_units(const std::vector<Unit*>& units);

#endif
