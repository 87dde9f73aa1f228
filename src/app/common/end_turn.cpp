#include "app/common/end_turn.h"

#include <map>
#include <stdexcept>
#include <vector>

#include "app/common/selection.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/unit.h"
#include "campaign/action_hook.h"
#include "campaign/campaign.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/site_mixins.h"
#include "world/achievements.h"
#include "world/game_play_settings.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "world/password.h"
#include "world/player_holdings.h"
#include "world/scenario_setup.h"
#include "world/test_data_switch.h"
#include "world/turn_cycle.h"
#include "world/visibility.h"
#include "zul/log.h"
#include "zul/random.h"

std::int32_t turn_counter = 1;
bool end_turn_dialog_open = false;
bool autosave_enabled = true;
bool show_grid = false;
bool show_health_armour = true;
std::string current_save_name;
bool game_over = false;
bool turn_awaits_password = false;
bool hand_over_hidden = false;

namespace {

// The play screen's switches and counters go back with reset_play_globals; the save name
// goes with the map (reset_map_globals).
const qvx::GameStateReset turn_counter_reset(qvx::GameStage::kPlay, "turn_counter",
                                             [] { turn_counter = 1; },
                                             qvx::keep_aside(turn_counter));
const qvx::GameStateReset end_turn_dialog_open_reset(qvx::GameStage::kPlay, "end_turn_dialog_open",
                                                     [] { end_turn_dialog_open = false; },
                                                     qvx::keep_aside(end_turn_dialog_open));
const qvx::GameStateReset autosave_enabled_reset(qvx::GameStage::kPlay, "autosave_enabled",
                                                 [] { autosave_enabled = true; },
                                                 qvx::keep_aside(autosave_enabled));
const qvx::GameStateReset show_grid_reset(qvx::GameStage::kPlay, "show_grid", [] { show_grid = false; },
                                          qvx::keep_aside(show_grid));
const qvx::GameStateReset show_health_armour_reset(qvx::GameStage::kPlay, "show_health_armour",
                                                   [] { show_health_armour = true; },
                                                   qvx::keep_aside(show_health_armour));
const qvx::GameStateReset turn_awaits_password_reset(qvx::GameStage::kPlay, "turn_awaits_password",
                                                     [] { turn_awaits_password = false; },
                                                     qvx::keep_aside(turn_awaits_password));
const qvx::GameStateReset hand_over_hidden_reset(qvx::GameStage::kPlay, "hand_over_hidden",
                                                 [] { hand_over_hidden = false; },
                                                 qvx::keep_aside(hand_over_hidden));
const qvx::GameStateReset game_over_reset(qvx::GameStage::kPlay, "game_over", [] { game_over = false; },
                                          qvx::keep_aside(game_over));
const qvx::GameStateReset current_save_name_reset(qvx::GameStage::kMap, "current_save_name",
                                                  [] { current_save_name.clear(); },
                                                  qvx::keep_aside(current_save_name));

constexpr const char* kEndTurn = "end_turn";

int turn_cycle_depth = 0;

// Marks the turn cycle as running for its lifetime.
struct TurnCycle {
    TurnCycle() { ++turn_cycle_depth; }
    ~TurnCycle() { --turn_cycle_depth; }
    TurnCycle(const TurnCycle&) = delete;
    TurnCycle& operator=(const TurnCycle&) = delete;
};

enum class HandOff { kHuman, kNoHuman, kGameOver };

// Passes the turn on from the current player to the next active human player (the neutral
// and computer players between play their turns). kNoHuman after a full cycle of the list
// that found none; kGameOver as soon as a turn has ended the game.
HandOff hand_turn_on() {
    const std::int32_t cycle = player_count;
    std::int32_t steps = 0;
    for (;;) {
        if (current_player != nullptr && current_player->isActive())
            current_player->onEndOfTurn();
        do {
            if (steps >= cycle)
                return HandOff::kNoHuman;
            PlayerUtil::selectNextPlayer();
            ++steps;
            if (current_player == nullptr)
                return HandOff::kNoHuman;
            if (current_player->getId() == 0)
                ++turn_counter;
            if (current_player->isNeutral())
                current_player->neutralTurn();
            else if (current_player->isActive() && current_player->isComputer())
                current_player->computerTurn();
            if (game_over)
                return HandOff::kGameOver;
            if (qvx::display().isPlayStateCurrent() && !current_player->isComputer())
                qvx::play_screen().setSkinMode(current_player->getSide());
        } while (!current_player->isActive());
        if (!current_player->isNeutral() && !current_player->isComputer())
            return HandOff::kHuman;
    }
}


// Emerging heroes and mercenaries at a random city of the player, from turn 2 on.
void roll_emerging_units(Player& player) {
    if (turn_counter <= 1)
        return;
    qvx::ByChanceSequence& hero = player.getHeroChance();
    if (count_hero_units(PlayerUtil::getPlayerUnits(player)) == 0)
        hero.setChance(std::min(hero.getChance() + 2 * hero.getIncrement(), hero.getMaxChance()));
    City* city = pick_random_site(&player);
    if (city != nullptr && city->isDarkCastle())
        city = next_city_of_player(city, player.getId());
    if (city == nullptr || city->isDarkCastle())
        return;
    const bool emerge = qvx::GamePlaySettings::instance.events.emerge;
    if (hero.next() && emerge)
        qvx::play_screen().offerEmergingHero(*city);
    if (player.getMercenaryChance().next() && emerge)
        qvx::play_screen().offerMercenaries(*city);
}

void begin_new_turn(Player& player) {
    update_fog_of_war(&player);
    qvx::play_screen().redrawMinimap();
    player.onNewTurn();
    qvx::computer_players().executeCommandsForPlayer(player);
    qvx::actionhook::post_new_turn(turn_counter);
    qvx::actionhook::post_active_players();
    player.updateMercenaryChance();
    roll_emerging_units(player);
    if (Player* neutral = PlayerUtil::getNeutralPlayer()) {
        for (auto* meeting : get_static_objs_of_player<CanInteractWithPlayerOnNewTurn>(*neutral))
            if (dynamic_cast<const StaticMapObj*>(meeting)->isInUse())
                meeting->interactOnNewTurn(&player);
    }
    // What equipment and effects changed since the last turn shows in the units' values; what
    // they hold (hit points, moves, energy) stays. Every army shows its picture where it stands.
    for (Unit* unit : PlayerUtil::getPlayerUnits(player))
        if (unit->isInUse())
            qvx::world_turn().recalculateUnit(*unit);
    for (Army* army : PlayerUtil::getPlayerArmies(player))
        if (army->isInUse())
            qvx::world_turn().updateArmyForNewTurn(*army);
    update_fog_of_war(&player);
    CenteringInfo.apply(current_player);
    show_incoming_turn();
    clear_selection();
    qvx::world_turn().postNewTurnHooks(turn_counter);
    set_new_turn_action_done(player, true);
}

void hand_over_at_board(bool canBegin);

// A hand-over begun between two or more humans stays hidden until the incoming human's turn
// shows, whoever is defeated on the way.
void hide_hand_over_between_humans() {
    hand_over_hidden = hand_over_hidden || PlayerUtil::countActiveHumanPlayers() >= 2;
}

// The turn passed on from the current player to the next active human player, whose new turn
// begins; the end of the game where the cycle finds it.
void pass_turn_on(bool canBegin) {
    switch (hand_turn_on()) {
    case HandOff::kGameOver:
        ZUL_LOG_INFO(kEndTurn) << "end_turn() - the game is over: no further turn";
        return;
    case HandOff::kNoHuman: {
        bool anyActive = false;
        for (const Player* player : Player::list)
            anyActive = anyActive || (player != nullptr && player->isActive());
        const std::string outcome = anyActive ? "No active human player is left."
                                              : "No active player is left.";
        ZUL_LOG_WARNING(kEndTurn) << "end_turn() - game over: " << outcome;
        game_over = true;
        qvx::game_logic().gameOver(outcome);
        ZUL_LOG_INFO(kEndTurn) << "end_turn() - END";
        return;
    }
    case HandOff::kHuman:
        break;
    }
    qvx::play_screen().clearMessageWindow();
    Player& player = *current_player;
    if (qvx::game_logic().gameMode() == 0 && is_player_defeated(player)) {
        ZUL_LOG_INFO(kEndTurn) << "end_turn() - defeated: " << player.getName();
        qvx::play_screen().defeatDialog(player);
        player.setActive(false);
        const bool nextCanBegin = qvx::game_logic().isNetworkGame() ? false : canBegin;
        // The next human's turn begins at his own board, as every turn does: his password is
        // asked there, and a network game's machine hands the game on instead of playing it.
        // With no human left the cycle goes on to the game's end.
        if (PlayerUtil::countActiveHumanPlayers() > 0)
            hand_over_at_board(nextCanBegin);
        else
            pass_turn_on(nextCanBegin);
        return;
    }
    begin_new_turn(player);
    ZUL_LOG_INFO(kEndTurn) << "end_turn() - END";
}

// The end-turn board for the next human player, then the turn passed on to him; the board's
// Exit leaves for the game menu instead.
void hand_over_at_board(bool canBegin) {
    clear_selection();
    if (!qvx::play_screen().endTurnDialog(canBegin)) {
        go_to_game_menu(canBegin);
        return;
    }
    hide_hand_over_between_humans();
    pass_turn_on(canBegin);
}

bool is_active_human(const Player* player) {
    return player != nullptr && player->isActive() && !player->isNeutral() && !player->isComputer();
}

// The outcome of a game that is over as its saved state tells it; empty for one that goes on.
std::string finished_game_outcome() {
    for (const qvx::campaign::ObjectivePtr& objective : qvx::game_campaign().getObjectives())
        if (objective && objective->winning && objective->isFinished())
            return objective->hasSucceeded() ? "This game is over: its mission was won."
                                             : "This game is over: its mission was lost.";
    for (const Player* player : Player::list)
        if (is_active_human(player))
            return std::string();
    return "This game is over: no human player is left.";
}

// The human whose turn a loaded game shows (its current player) or begins (the next one, when
// it was saved in a computer's or the neutral player's turn), when his password guards it; null
// for a game saved at the end-turn board, whose Begin asks the password of the one it names.
Player* loaded_turn_guarded_by() {
    if (end_turn_dialog_open)
        return nullptr;
    Player* owner = is_active_human(current_player) ? current_player : PlayerUtil::getNextHumanPlayer();
    return owner != nullptr && qvx::turn_needs_password(*owner) ? owner : nullptr;
}

}  // namespace

int end_turn(bool canBegin) {
    ZUL_LOG_INFO(kEndTurn) << "end_turn() - BEGIN";
    if (game_over) {
        ZUL_LOG_INFO(kEndTurn) << "end_turn() - the game is over: no further turn";
        return 0;
    }
    const TurnCycle running;
    clear_selection();
    qvx::campaign::campaign_tick();
    if (game_over) {
        ZUL_LOG_INFO(kEndTurn) << "end_turn() - the game is over: no further turn";
        return 0;
    }
    hand_over_at_board(canBegin);
    return 0;
}

bool turn_cycle_running() { return turn_cycle_depth > 0; }

bool play_screen_hidden() { return end_turn_dialog_open || turn_awaits_password || hand_over_hidden; }

void show_incoming_turn() { hand_over_hidden = false; }

Player* screen_viewer() {
    if (is_active_human(current_player))
        return current_player;
    return PlayerUtil::countActiveHumanPlayers() == 1 ? PlayerUtil::getPreviousHumanPlayer() : nullptr;
}

void draw_turn_frame() { qvx::play_screen().doFrame(); }

void guard_loaded_turn() {
    turn_awaits_password = loaded_turn_guarded_by() != nullptr;
    // Saved in a computer's or the neutral player's turn, the game shows nothing of the map until
    // the next human's turn (two or more humans), or only the one human's sight.
    const bool handingOver = !end_turn_dialog_open && !is_active_human(current_player);
    hand_over_hidden = handingOver && PlayerUtil::countActiveHumanPlayers() >= 2;
    if (handingOver)
        update_fog_of_war(screen_viewer());
}

bool resume_loaded_game() {
    const std::string outcome = finished_game_outcome();
    if (!outcome.empty()) {
        ZUL_LOG_WARNING(kEndTurn) << "the loaded game: " << outcome;
        game_over = true;
        qvx::play_screen().smallOkDialog(outcome);
        go_to_game_menu(false);
        return false;
    }
    if (end_turn_dialog_open) {
        // The board again, as it stood: its Begin hands the turn on once, to the human it names,
        // whoever is current (the one who ended his turn, or one defeated as his turn came).
        ZUL_LOG_INFO(kEndTurn) << "the loaded game was saved at the end-turn board: the board again";
        turn_awaits_password = false;
        end_turn(true);
        return !game_over;
    }
    if (Player* guard = loaded_turn_guarded_by()) {
        turn_awaits_password = true;
        if (!qvx::play_screen().enterPasswordDialog(*guard)) {
            ZUL_LOG_INFO(kEndTurn) << "the loaded game waits for the password of " << guard->getName()
                                   << ": left unplayed";
            go_to_game_menu(false);
            return false;
        }
    }
    turn_awaits_password = false;
    if (is_active_human(current_player))
        return true;
    hide_hand_over_between_humans();
    ZUL_LOG_INFO(kEndTurn) << "the loaded game was saved in a turn of "
                           << (current_player != nullptr ? current_player->getName() : std::string("nobody"))
                           << ": the turn passes on";
    const TurnCycle running;
    pass_turn_on(!qvx::game_logic().isNetworkGame());
    return !game_over;
}

void update_fog_of_war(Player* player) {
    if (player == nullptr)
        return;
    const MapPos* cells = map_cells();
    const bool dark = player->isDark();
    for (int y = 0; y < map_height && y < map_grid_height; ++y)
        for (int x = 0; x < map_width && x < map_grid_width; ++x)
            marked_level(x, y) = dark && cells[y * map_grid_width + x].third_code != 0 ? 2 : 0;
    for (std::int32_t i = 0; i < Player::kMaxPlayers && i < static_cast<std::int32_t>(Player::list.size()); ++i) {
        Player* other = Player::list[i];
        if (other == nullptr)
            continue;
        if (other == player || player->isAlliedWith(*other)) {
            update_player_sites_visibility(i);
            for (Army* army : Army::list)
                if (army != nullptr && army->isInUse() && army->owner == other->getId())
                    army->updateVisibility();
        } else if (other->isNeutral()) {
            for (StaticMapObj* site : zul::HasGlobalArray<StaticMapObj>::array) {
                if (site == nullptr || !site->isInUse() || site->owner != i)
                    continue;
                auto* treaties = dynamic_cast<HasPeaceTreatiesWithPlayers*>(site);
                if (treaties != nullptr && treaties->hasPeaceTreatyWith(player))
                    site->updateVisibility();
            }
        }
    }
}

bool is_player_defeated(const Player& player) {
    if (player.getCapital() != nullptr)
        return false;
    return !player.isDark() || get_player_portals(&player).empty();
}

void reset_play_globals() { qvx::reset_game_stage(qvx::GameStage::kPlay); }

std::int32_t get_current_turn() { return turn_counter; }

std::int32_t get_next_turn_number() {
    PlayerUtil::peekNextActivePlayer();
    // The walk of hand_turn_on: the computer players between two humans play first, so the
    // round passes player 0 whenever the walk to the next human does, not only when player 0
    // comes right after the current player.
    const std::int32_t count = static_cast<std::int32_t>(Player::list.size());
    for (std::int32_t step = 1, index = current_player_index; step <= count; ++step) {
        index = (index + 1) % count;
        if (index == 0)
            return turn_counter + 1;
        const Player* player = Player::list[static_cast<std::size_t>(index)];
        if (player != nullptr && player->isActive() && !player->isNeutral() && !player->isComputer())
            return turn_counter;
    }
    return turn_counter + 1;
}

int go_to_game_menu(bool resumable) {
    // Left at a board of the hand-over: Resume shows that board again over the bare planks.
    show_incoming_turn();
    qvx::game_logic().goToGameMenu(resumable);
    return 0;
}

City* pick_random_site(const Player* player) {
    if (player == nullptr)
        return nullptr;
    const std::vector<City*> cities = PlayerUtil::getPlayerCities(player);
    if (cities.empty())
        return nullptr;
    return cities[static_cast<std::size_t>(zul::rand15()) % cities.size()];
}

City* next_city_of_player(const City* start, std::int32_t playerId) {
    const int count = static_cast<int>(City::list.size());
    if (count == 0)
        return nullptr;
    const int startSlot = start != nullptr ? start->id : count - 1;
    for (int step = 1; step < count; ++step) {
        City* city = City::list[(startSlot + step) % count];
        if (city != nullptr && city->isInUse() && city->owner == playerId)
            return city;
    }
    return nullptr;
}

City* prev_city_of_player(const City* start, std::int32_t playerId) {
    const int count = static_cast<int>(City::list.size());
    if (count == 0)
        return nullptr;
    const int startSlot = start != nullptr ? start->id : count;
    const int steps = start != nullptr ? count - 1 : count;
    for (int step = 1; step <= steps; ++step) {
        City* city = City::list[(startSlot - step + count) % count];
        if (city != nullptr && city->isInUse() && city->owner == playerId)
            return city;
    }
    return nullptr;
}

std::vector<StaticMapObj*> get_player_portals(const Player* player) {
    std::vector<StaticMapObj*> portals;
    if (player == nullptr)
        return portals;
    for (Portal* portal : Portal::list)
        if (portal != nullptr && portal->isInUse() && portal->owner == player->getId())
            portals.push_back(portal);
    return portals;
}

std::int32_t count_hero_units(const std::vector<Unit*>& units) {
    std::int32_t count = 0;
    for (const Unit* unit : units)
        if (unit->hero)
            ++count;
    return count;
}
