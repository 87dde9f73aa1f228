/*
 * Tests the registry of game-state resets: each GameStateReset holds a stage, a unique name and a
 * function, and stays registered only while the object lives. reset_game_state runs every
 * registered function stage by stage and then by name, and reset_game_stage runs one stage alone.
 * A table of cases, one per registered name, spoils each global and checks it comes back after a
 * reset. The same table drives set_game_aside, which swaps the whole game out for a new game's
 * values and then either puts it back or discards it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "abilities/skill_logic_data.h"
#include "abilities/spell_caster.h"
#include "abilities/spell_force.h"
#include "ai/army_moves.h"
#include "ai/command_register.h"
#include "app/common/army_move.h"
#include "app/common/game_logic.h"
#include "app/common/end_turn.h"
#include "app/common/selection.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/battle/battle_report_manager.h"
#include "army/unit.h"
#include "campaign/action_hook.h"
#include "sites/unit_produce_manager.h"
#include "sites/basic_sites.h"
#include "sites/static_map_obj.h"
#include "sites/static_map_object_register.h"
#include "world/action_report.h"
#include "support/fake_services.h"
#include "world/achievements.h"
#include "world/action_report.h"
#include "world/game_play_settings.h"
#include "world/game_state.h"
#include "world/scenario_setup.h"
#include "world/map_pos.h"
#include "world/message_log.h"
#include "world/mount_relation.h"
#include "world/player.h"
#include "world/test_data_switch.h"
#include "zul/has_global_array.h"
#include "zul/log.h"

namespace {

using qvx::GameStage;
using qvx::GameStateReset;

// Ordered record of which test reset functions ran; the registered lambdas capture nothing, so
// they append here, and each test clears it before use.
std::vector<std::string>& calls() {
    static std::vector<std::string> lines;
    return lines;
}

// The registered names that start with "test ", in the order the registry gives them.
std::vector<std::string> test_names() {
    std::vector<std::string> names;
    // Keeps names that start with "test " (rfind at position 0), leaving out the engine's own
    // registrations so the checks see only what these tests added.
    for (const std::string& name : qvx::game_state_names())
        if (name.rfind("test ", 0) == 0)
            names.push_back(name);
    return names;
}

// reset_game_state without the engine's own resets' log lines.
void quiet_reset() {
    // The full reset also runs every engine registration, whose log lines would clutter the
    // output, so logging is switched off around it.
    zul::get_log().enabled = false;
    qvx::reset_game_state();
    zul::get_log().enabled = true;
}

TEST(GameStateRegistry, RunsStageByStageThenByNameWhateverTheRegistrationOrder) {
    calls().clear();
    // Registered against the run order on purpose.
    const GameStateReset cells(GameStage::kMapCells, "test cells", [] { calls().push_back("cells"); });
    const GameStateReset poolB(GameStage::kPools, "test pool b", [] { calls().push_back("pool b"); });
    const GameStateReset poolA(GameStage::kPools, "test pool a", [] { calls().push_back("pool a"); });
    const GameStateReset play(GameStage::kPlay, "test play", [] { calls().push_back("play"); });

    // The registry lists names in run order: kPlay before kPools before kMapCells, and within a
    // stage by name, so "pool a" precedes "pool b".
    EXPECT_EQ(test_names(),
              (std::vector<std::string>{"test play", "test pool a", "test pool b", "test cells"}));
    quiet_reset();
    EXPECT_EQ(calls(), (std::vector<std::string>{"play", "pool a", "pool b", "cells"}));

    calls().clear();
    // Only the two kPools functions run; the other stages are left alone.
    qvx::reset_game_stage(GameStage::kPools);
    EXPECT_EQ(calls(), (std::vector<std::string>{"pool a", "pool b"}));
}

TEST(GameStateRegistry, ARegistrationEndsWithItsObject) {
    calls().clear();
    {
        const GameStateReset gone(GameStage::kWorld, "test gone", [] { calls().push_back("gone"); });
        // While the object lives its name is listed; leaving the block destroys it, which removes
        // the registration, so the later full reset does not call its function.
        EXPECT_EQ(test_names(), std::vector<std::string>{"test gone"});
    }
    EXPECT_TRUE(test_names().empty());
    quiet_reset();
    EXPECT_TRUE(calls().empty());
}

TEST(GameStateRegistry, RefusesANameTwiceAndARegistrationWithoutNameOrFunction) {
    const GameStateReset first(GameStage::kWorld, "test twice", [] {});
    // A duplicate name is refused even at another stage, so names are unique across all stages.
    EXPECT_THROW(GameStateReset(GameStage::kPools, "test twice", [] {}), std::logic_error);
    // A null name or a null function throws the same std::logic_error.
    EXPECT_THROW(GameStateReset(GameStage::kPools, nullptr, [] {}), std::logic_error);
    EXPECT_THROW(GameStateReset(GameStage::kPools, "test null", nullptr), std::logic_error);
    // The refused ones left nothing behind, and the first is still there once.
    EXPECT_EQ(test_names(), std::vector<std::string>{"test twice"});
}

// One case per registered reset: spoil gives the state a value no reset would leave, isReset
// says whether it is back at the value of a new game. A global registered without a case here
// fails the test, and so does a case whose global is not registered.
struct StateCase {
    // Must equal the registered name exactly; the coverage check matches cases to registrations by
    // this string.
    const char* name;
    std::function<void()> spoil;
    std::function<bool()> isReset;
};

// A cell is new only with zero codes, no army, picture or site, and coordinates equal to its own
// grid position, so a reset must also write x and y back.
bool cell_is_new(int x, int y) {
    const MapPos& cell = *get_map_pos(x, y);
    return cell.terrain_code == 0 && cell.overlay_code == 0 && cell.visibility == 0 &&
           cell.first_army == nullptr && cell.army_picture.empty() && cell.site == nullptr && cell.x == x && cell.y == y;
}

// Serves as the isReset of the pool case: every pool must be empty at once.
bool pools_empty() {
    // Every site of every kind is in the array of all sites.
    return Player::list.empty() && Unit::list.empty() && Army::list.empty() &&
           qvx::SpellCaster::list.empty() && qvx::MountRelation::list.empty() &&
           zul::HasGlobalArray<StaticMapObj>::array.empty();
}

// Builds a fresh list on each call; spoils run in this order, and some reach into the pools, so
// the caller must fill players and an army first.
std::vector<StateCase> state_cases() {
    return {
        // The play screen's globals.
        {"turn_counter", [] { turn_counter = 40; }, [] { return turn_counter == 1; }},
        {"end_turn_dialog_open", [] { end_turn_dialog_open = true; }, [] { return !end_turn_dialog_open; }},
        {"game_over", [] { game_over = true; }, [] { return !game_over; }},
        {"turn_awaits_password", [] { turn_awaits_password = true; }, [] { return !turn_awaits_password; }},
        {"hand_over_hidden", [] { hand_over_hidden = true; }, [] { return !hand_over_hidden; }},
        {"autosave_enabled", [] { autosave_enabled = false; }, [] { return autosave_enabled; }},
        {"show_grid", [] { show_grid = true; }, [] { return !show_grid; }},
        {"show_health_armour", [] { show_health_armour = false; }, [] { return show_health_armour; }},
        {"show_test_data", [] { show_test_data = true; }, [] { return !show_test_data; }},
        {"move_mode", [] { move_mode = true; }, [] { return !move_mode; }},
        {"path_planned", [] { path_planned = true; }, [] { return !path_planned; }},
        {"selected_stack_entry", [] { selected_stack_entry = 3; }, [] { return selected_stack_entry == -1; }},
        {"achievements", [] { achievements["dragons slain"] = 2; }, [] { return achievements.empty(); }},
        {"current_player_index", [] { current_player_index = 3; }, [] { return current_player_index == 0; }},
        // The map's globals.
        {"map_width", [] { map_width = 40; }, [] { return map_width == map_grid_width; }},
        {"map_height", [] { map_height = 30; }, [] { return map_height == map_grid_height; }},
        {"current_save_name", [] { current_save_name = "siege"; }, [] { return current_save_name.empty(); }},
        {"map_view_x", [] { map_view_x = 12; }, [] { return map_view_x == 0; }},
        {"map_view_y", [] { map_view_y = 7; }, [] { return map_view_y == 0; }},
        {"destroyed_bandit_lairs", [] { destroyed_bandit_lairs = 4; }, [] { return destroyed_bandit_lairs == 0; }},
        // The others.
        {"current_player", [] { current_player = Player::list.at(2); }, [] { return current_player == nullptr; }},
        {"player_count", [] { player_count = 3; }, [] { return player_count == 5; }},
        {"player_colour_index", [] { player_colour_index[4] = 1; }, [] { return player_colour_index.empty(); }},
        {"selected_army", [] { selected_army = Army::list.at(0); }, [] { return selected_army == nullptr; }},
        {"saved_selected_army", [] { saved_selected_army = Army::list.at(0); },
         [] { return saved_selected_army == nullptr; }},
        {"ai_busy", [] { ai_busy = true; }, [] { return !ai_busy; }},
        {"battle::simulations_run", [] { battle::simulations_run = 7; }, [] { return battle::simulations_run == 0; }},
        {"pending_skill_choice",
         [] { pending_skill_choice.store(std::make_unique<qvx::SkillLogicData>(), 40); },
         [] { return pending_skill_choice.get() == nullptr && pending_skill_choice.skillId() == -1; }},
        {"CenteringInfo", [] { CenteringInfo.mode = qvx::CenteringInfo::eUnit; },
         [] { return CenteringInfo.mode == qvx::CenteringInfo::eCapital; }},
        {"player_init_info", [] { player_init_info.entries.resize(5); },
         [] { return player_init_info.entries.empty(); }},
        {"diplomacy_info", [] { diplomacy_info.groups.push_back({1, 2}); },
         [] { return diplomacy_info.groups.empty(); }},
        {"game::QuorvaneLogic",
         [] {
             // Three fields of the game logic move off their defaults; the check wants all three
             // back: free game, no network, empty id.
             game::QuorvaneLogic& logic = game::current_game_logic();
             logic.gameType.mode = game::GameType::kTutorialMission;
             logic.gameType.network = true;
             logic.identity.gameId = "g7";
         },
         [] {
             const game::QuorvaneLogic& logic = game::current_game_logic();
             return logic.gameType.mode == game::GameType::kFreeGame && !logic.gameType.network &&
                    logic.identity.gameId.empty();
         }},
        {"qvx::GamePlaySettings::instance",
         [] {
             qvx::GamePlaySettings::instance.capital = 2;
             qvx::GamePlaySettings::instance.playerPassword = true;
         },
         [] {
             return qvx::GamePlaySettings::instance.capital == 1 &&
                    !qvx::GamePlaySettings::instance.playerPassword;
         }},
        // Every pool filled: players, units, armies, spell casters, mount relations and one
        // site of every kind.
        {"deinit_all_obj_lists",
         [] {
             // Refills the player list, then adds two units of player 1, an army at (5, 5) holding
             // both, a spell caster, a mount relation between the pair and one site of each
             // registered kind.
             Player::initList();
             Unit* rider = Unit::newItem(Player::list.at(1));
             Unit* mount = Unit::newItem(Player::list.at(1));
             Army::createItemAt(5, 5, Player::list.at(1))->addUnits({rider, mount});
             qvx::SpellCaster::newItem(Player::list.at(1));
             qvx::MountRelation::create(rider, mount);
             for (const auto& kind : StaticMapObjectRegister::instance().getEntries())
                 kind.allocate(1);
         },
         pools_empty},
        // Queues.
        {"messanger",
         [] {
             // The check wants the messanger to still exist but be empty, so a reset clears its
             // entries without destroying it; the tests destroy it at their end.
             create_messanger();
             messanger->add(qvx::MessageEntry("[New] ", "left over", 0));
         },
         [] { return messanger != nullptr && messanger->getEntries().empty(); }},
        {"ai::CommandRegister", [] { ai::CommandRegister::instance().add(new ai::Command(ai::Command::eMove)); },
         [] { return ai::CommandRegister::instance().getCommands().empty(); }},
        {"qvx::game_hook_tracker",
         [] {
             qvx::ActionHookTracker& hooks = qvx::game_hook_tracker();
             // Fills the queue and the delayed cancels, then runs a new turn and a hard stop; the
             // check wants the queue and cancels empty and neither expiry nor stop pending.
             hooks.queueAction(1, std::make_shared<qvx::ActionHookParams_NewTurn>(1));
             hooks.addDelayedCancel(2, 3, true);
             hooks.onNewTurn();
             hooks.hardStop();
         },
         [] {
             const qvx::ActionHookTracker& hooks = qvx::game_hook_tracker();
             return hooks.getPostedQueue().empty() && hooks.getDelayedCancels().empty() &&
                    !hooks.isExpiryDue() && !hooks.isStopped();
         }},
        {"battle::BattleReportManager",
         [] { battle::BattleReportManager::instance().add(new IndirectFireReport(3, zul::Point(1, 1), 1, 2, 1, 9)); },
         [] { return battle::BattleReportManager::instance().getReports().empty(); }},
        {"qvx::spell_force",
         [] { qvx::spell_force().postEvent(new zul::Event(nullptr, zul::Event::eRunning)); },
         [] { return qvx::spell_force().size() == 0; }},
        {"unitProduceManager",
         [] { unitProduceManager.postEvent(new UnitProduceBaseEvent()); },
         [] { return unitProduceManager.findEvent(UnitProduceBaseEvent::idCounter - 1) == nullptr; }},
        // The map's cells, back for the whole grid whatever map size was set.
        {"reset_map_cells",
         [] {
             // Spoils go both inside and outside the 40 by 30 size set above: (99, 99) and (50, 7)
             // lie beyond it.
             get_map_pos(0, 0)->terrain_code = 3;
             get_map_pos(99, 99)->visibility = 2;
             get_map_pos(99, 99)->army_picture = "knight";
             get_map_pos(50, 7)->overlay_code = 9;
         },
         [] { return cell_is_new(0, 0) && cell_is_new(99, 99) && cell_is_new(50, 7); }},
        {"map_cell_list", [] { init_map(); }, [] { return map_cell_list.empty(); }},
    };
}

TEST(GameState, EveryRegisteredGlobalGoesBackToItsResetValue) {
    // Fake picture and display services are installed for the test's scope, so spoils and resets
    // that reach those services run against the fakes.
    qvtest::FakePictures pictures;
    qvtest::FakeDisplay display;
    qvx::ScopedPictureService pictureScope{pictures};
    qvx::ScopedDisplayService displayScope{display};
    const std::vector<StateCase> cases = state_cases();

    const std::vector<std::string> registered = qvx::game_state_names();
    const std::set<std::string> registeredSet(registered.begin(), registered.end());
    std::set<std::string> covered;
    for (const StateCase& c : cases) {
        covered.insert(c.name);
        EXPECT_EQ(registeredSet.count(c.name), 1u) << c.name << " is not registered";
    }
    for (const std::string& name : registered)
        EXPECT_EQ(covered.count(name), 1u) << name << " is registered but has no case here";

    zul::get_log().enabled = false;
    // A reset first puts every global at its new-game value, so each spoil below is measured from
    // a known start.
    qvx::reset_game_state();
    Player::initList();  // some spoils point into the pools; the pool case refills them
    Army::createItemAt(1, 1, Player::list.at(1));
    for (const StateCase& c : cases) {
        c.spoil();
        // A spoil that leaves its global at the reset value would make the later check pass
        // without proving anything, so it is flagged here.
        EXPECT_FALSE(c.isReset()) << c.name << ": the spoiled value is the reset value";
    }
    // One full reset must bring back every global at once, pools and cells included.
    qvx::reset_game_state();
    zul::get_log().enabled = true;
    for (const StateCase& c : cases)
        EXPECT_TRUE(c.isReset()) << c.name << " is not back at its reset value";
    // The messanger survives a reset, so it is destroyed here to leave no instance to later tests.
    destroy_messanger();
}

// The same cases through a load's set-aside: every registered global is set aside (a new
// game's values in place), then put back with the spoiled values; or the kept game is
// discarded and the new game's values stay.
TEST(GameState, EveryRegisteredGlobalIsSetAsideWholeAndPutBack) {
    qvtest::FakePictures pictures;
    qvtest::FakeDisplay display;
    qvx::ScopedPictureService pictureScope{pictures};
    qvx::ScopedDisplayService displayScope{display};
    const std::vector<StateCase> cases = state_cases();
    // Any registration made without a set-aside fails the test, since one such entry makes
    // set_game_aside refuse the whole game.
    for (const std::string& name : qvx::game_state_names_without_set_aside())
        ADD_FAILURE() << name << " is registered without a set-aside";

    zul::get_log().enabled = false;
    // The first pass puts the game back, the second discards it; each pass starts from a fresh
    // reset and the same spoils.
    for (const bool putBack : {true, false}) {
        qvx::reset_game_state();
        Player::initList();
        Army::createItemAt(1, 1, Player::list.at(1));
        for (const StateCase& c : cases)
            c.spoil();
        // (A later spoil may undo an earlier one: the player list's set-up picks the current
        // player again.)
        std::vector<bool> spoiled;
        // Records which cases are spoiled after all spoils ran; the put-back is compared with
        // this, not with the assumption that every spoil held.
        for (const StateCase& c : cases)
            spoiled.push_back(!c.isReset());
        // The army stands in its cell, which the set-aside keeps with it.
        Army* kept = Army::list.at(0);
        // ASSERT ends the test here if the army is not in its cell, since the later cell checks
        // would mean nothing.
        ASSERT_EQ(get_map_pos(1, 1)->getArmy(), kept);
        // The returned object holds the old game while every global takes a new game's value; the
        // cell at (1, 1) loses its army too.
        qvx::GameAside aside = qvx::set_game_aside();
        for (const StateCase& c : cases)
            EXPECT_TRUE(c.isReset()) << c.name << " is not at a new game's value while set aside";
        EXPECT_EQ(get_map_pos(1, 1)->getArmy(), nullptr);
        if (putBack) {
            // Each case must come back exactly as spoiled, and the army list yields the same
            // object at the same cell, not a new one.
            aside.putBack();
            for (std::size_t i = 0; i < cases.size(); ++i)
                EXPECT_EQ(!cases[i].isReset(), spoiled[i]) << cases[i].name << " did not come back";
            EXPECT_EQ(Army::list.at(0), kept);
            EXPECT_EQ(get_map_pos(1, 1)->getArmy(), kept);
        } else {
            // Discarding drops the held game; afterwards the object holds nothing and the new
            // game's values stay.
            aside.discard();
            EXPECT_FALSE(aside.isHeld());
            for (const StateCase& c : cases)
                EXPECT_TRUE(c.isReset()) << c.name << " came back from a discarded game";
        }
    }
    // Leaves a fresh game for later tests.
    qvx::reset_game_state();
    zul::get_log().enabled = true;
    destroy_messanger();
}

TEST(GameStateRegistry, ARegistrationWithoutSetAsideKeepsAGameFromBeingSetAside) {
    int value = 5;
    // A static pointer lets the captureless lambda reach the local value.
    static int* watched = nullptr;
    watched = &value;
    const GameStateReset plain(GameStage::kWorld, "test plain", [] { *watched = 0; });
    // set_game_aside throws before running any reset: the value stays 5, so the refusal leaves the
    // game as it was.
    EXPECT_THROW(qvx::set_game_aside(), std::logic_error);
    EXPECT_EQ(value, 5) << "nothing was reset";
}

}  // namespace
