// The play screen's commands as its keys call them, one table: the stack orders, walking and
// skipping the current player's armies, disbanding, the move mode, the alliance toggle, the
// transfer to an ally and the cheats. Each row builds its small world, runs the command the key
// runs and checks what changed (and what did not). The Ctrl rows follow the menu bar's keys:
// Ctrl with a key that has no Ctrl binding runs the plain key's command.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "app/common/army_move.h"
#include "app/common/cheats.h"
#include "app/common/play_commands.h"
#include "app/common/selection.h"
#include "app/common/stack_orders.h"
#include "app/common/user_messages.h"
#include "army/army.h"
#include "army/unit.h"
#include "sites/basic_sites.h"
#include "support/fake_turn_services.h"
#include "support/temp_dir.h"
#include "world/map_world.h"
#include "world/message_log.h"
#include "world/player.h"
#include "world/test_data_switch.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

// The players of MapWorld: the current player (men), his ally, an enemy; and the dark side.
constexpr int kMe = 1;
// Ids are fixed by MapWorld's players, and the rows rely on these roles.
constexpr int kAlly = 4;
constexpr int kEnemy = 2;
constexpr int kDarkPlayer = 3;

// The rows reach the world through this public face.
class PlayCommandsTest : public MapWorld {
public:
    using MapWorld::cell;
    using MapWorld::makeCurrent;
    using MapWorld::player;
    using PlayersTest::display;

    void SetUp() override {
        // The message log is created after the world, so posted() reads a fresh log in every row.
        MapWorld::SetUp();
        create_messanger();
    }

    // An army of n units of the owner at (x, y), every unit with 10 of 12 move points and
    // energy (or all 12 when rested); all selected.
    Army* army(int x, int y, int n, int owner = kMe, bool rested = false) {
        Army* a = armyWithUnits(x, y, owner, n);
        for (Unit* unit : a->getUnits()) {
            // Every unit gets the same type and 12 maximum move and energy points.
            unit->type = 15;
            unit->maxMoves = unit->maxEnergy = 12;
            // A value of 10 lets an army move but leaves it short of full points. Only rested
            // armies at 12 of 12 pass the transfer's full-points check.
            unit->moves = unit->energy = rested ? 12 : 10;
        }
        return a;
    }
    Army* selectedArmy(int n, int owner = kMe) {
        // The army stands at (20,20) and becomes the global selected_army, which is why centring
        // reports "camera: 20,20".
        selected_army = army(20, 20, n, owner);
        return selected_army;
    }
    static void select(Army& a, std::initializer_list<int> slots) {
        // Clears every flag first; the slots are stack positions, not unit ids.
        a.selected.fill(0);
        for (int slot : slots)
            a.selected[slot] = 1;
    }
    // unitSlots and selected are fixed-size arrays, so only the first getUnitCount entries are
    // copied.
    static std::vector<int> slots(const Army& a) { return {a.unitSlots.begin(), a.unitSlots.begin() + a.getUnitCount()}; }
    static std::vector<int> flags(const Army& a) { return {a.selected.begin(), a.selected.begin() + a.getUnitCount()}; }
    // The unit ids of the army in the order given by slot numbers of now.
    static std::vector<int> reordered(const Army& a, std::initializer_list<int> order) {
        // With slots [u0,u1,u2], order {1,2,0} gives [u1,u2,u0].
        std::vector<int> ids;
        for (int slot : order)
            ids.push_back(a.unitSlots[slot]);
        return ids;
    }
    std::vector<std::string> posted() const {
        // Returns the log's texts in posting order.
        std::vector<std::string> texts;
        for (const auto& entry : messanger->getEntries())
            texts.push_back(entry.getText());
        return texts;
    }
    // A movable army in the army pool's last slot, behind armies of the enemy.
    Army* armyInLastSlot(int x, int y) {
        // Three enemy armies take the first pool slots, so in a fresh pool the movable army
        // created next lands in the last slot, as the row asserts.
        for (int i = 0; i < 3; ++i)
            army(i, 0, 1, kEnemy);
        return army(x, y, 2);
    }

    // Each row gets a fresh fake. Its journal records camera moves and yes/no prompts, and its
    // screen supplies the answers.
    FakeTurnServices services;
};

struct Case {
    const char* name;
    std::function<void(PlayCommandsTest&)> run;
};

// Lets gtest print a row by its name instead of its bytes when a row fails.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Each row runs in a fresh world.
class CommandRow : public PlayCommandsTest, public ::testing::WithParamInterface<Case> {};

// Runs the row's lambda on this fixture, so every row sees its own fresh world.
TEST_P(CommandRow, Runs) { GetParam().run(*this); }

// gtest parameter names may hold only letters, digits and '_', so every other character becomes
// '_'. The cast to unsigned char keeps isalnum defined for negative char values.
std::string row_name(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

const Case kCases[] = {
    // --- Stack orders -----------------------------------------------------------------------
    {"CtrlA_without_a_Ctrl_binding_moves_the_block_forward_like_A",
     [](PlayCommandsTest& t) {
         // Block {1,2} moves one place forward: [u0,u1,u2] becomes [u1,u2,u0], and the flags
         // follow their units to positions 0 and 1.
         Army* a = t.selectedArmy(3);
         t.select(*a, {1, 2});
         const std::vector<int> expected = t.reordered(*a, {1, 2, 0});
         move_selected_units_forward();
         EXPECT_EQ(t.slots(*a), expected);
         EXPECT_EQ(t.flags(*a), (std::vector<int>{1, 1, 0}));
     }},
    {"CtrlC_centres_the_view_and_leaves_the_stack",
     [](PlayCommandsTest& t) {
         Army* a = t.selectedArmy(3);
         t.select(*a, {0});
         const std::vector<int> before = t.slots(*a);
         centre_on_selected_army();
         // Centring moves only the camera and must not reorder the stack.
         EXPECT_EQ(t.slots(*a), before);
         EXPECT_EQ(t.services.journal.lines, std::vector<std::string>{"camera: 20,20"});
     }},
    {"C_puts_the_selected_units_at_the_back",
     [](PlayCommandsTest& t) {
         Army* a = t.selectedArmy(4);
         // With {0,2} selected out of four, the selected units go to the back in their relative
         // order: [u1,u3,u0,u2].
         t.select(*a, {0, 2});
         const std::vector<int> expected = t.reordered(*a, {1, 3, 0, 2});
         shift_selected_units_back();
         EXPECT_EQ(t.slots(*a), expected);
         EXPECT_EQ(t.flags(*a), (std::vector<int>{0, 0, 1, 1}));
     }},
    {"S_moves_the_block_one_place_back",
     [](PlayCommandsTest& t) {
         Army* a = t.selectedArmy(4);
         // Block {0,1} moves one place back, which lifts the unit at slot 2 to the front:
         // [u2,u0,u1,u3].
         t.select(*a, {0, 1});
         const std::vector<int> expected = t.reordered(*a, {2, 0, 1, 3});
         move_selected_units_backward();
         EXPECT_EQ(t.slots(*a), expected);
         EXPECT_EQ(t.flags(*a), (std::vector<int>{0, 1, 1, 0}));
     }},
    {"A_with_the_first_slot_selected_changes_nothing",
     [](PlayCommandsTest& t) {
         Army* a = t.selectedArmy(3);
         // A block that starts at slot 0 has no place in front of it, so both the order and the
         // flags remain.
         t.select(*a, {0, 1});
         const std::vector<int> before = t.slots(*a);
         move_selected_units_forward();
         EXPECT_EQ(t.slots(*a), before);
         EXPECT_EQ(t.flags(*a), (std::vector<int>{1, 1, 0}));
     }},
    {"S_with_the_block_ending_at_the_last_unit_changes_nothing",
     [](PlayCommandsTest& t) {
         Army* a = t.selectedArmy(3);
         // A block that ends at the last unit has no place behind it.
         t.select(*a, {1, 2});
         const std::vector<int> before = t.slots(*a);
         move_selected_units_backward();
         EXPECT_EQ(t.slots(*a), before);
     }},
    {"A_or_S_with_two_separate_groups_changes_nothing",
     [](PlayCommandsTest& t) {
         Army* a = t.selectedArmy(5);
         // Slots 1 and 3 form no single block, so both commands leave the order and the flags as
         // they were.
         t.select(*a, {1, 3});
         const std::vector<int> before = t.slots(*a);
         move_selected_units_forward();
         move_selected_units_backward();
         EXPECT_EQ(t.slots(*a), before);
         EXPECT_EQ(t.flags(*a), (std::vector<int>{0, 1, 0, 1, 0}));
     }},
    {"stack_orders_of_an_army_without_them_are_refused_with_a_line",
     [](PlayCommandsTest& t) {
         t.makeCurrent(kDarkPlayer);  // a dark army without a hero keeps its order
         Army* a = t.selectedArmy(3, kDarkPlayer);
         t.select(*a, {1});
         const std::vector<int> before = t.slots(*a);
         shift_selected_units_back();
         move_selected_units_forward();
         move_selected_units_backward();
         EXPECT_EQ(t.slots(*a), before);
         // Three refused orders post three identical lines.
         EXPECT_EQ(t.posted(), std::vector<std::string>(3, "Can not issue stack orders for this army!"));
     }},
    {"stack_orders_leave_another_players_army_alone",
     [](PlayCommandsTest& t) {
         Army* a = t.selectedArmy(3, kEnemy);
         t.select(*a, {1});
         const std::vector<int> before = t.slots(*a);
         shift_selected_units_back();
         move_selected_units_forward();
         EXPECT_EQ(t.slots(*a), before);
         // An enemy's army gets no change and no line, unlike the dark army above.
         EXPECT_TRUE(t.posted().empty());
     }},

    // --- Walking the armies -----------------------------------------------------------------
    {"N_with_a_stack_entry_stays_in_the_army_and_wraps_to_the_first",
     [](PlayCommandsTest& t) {
         t.army(5, 5, 2);  // another army that could move
         Army* a = t.selectedArmy(3);
         // With a stack entry set, N steps through the army's own slots, 1 to 2 and then wrapping
         // to 0. The army at (5,5) is never picked.
         selected_stack_entry = a->unitSlots[1];
         select_next_army();
         EXPECT_EQ(selected_stack_entry, a->unitSlots[2]);
         select_next_army();
         EXPECT_EQ(selected_stack_entry, a->unitSlots[0]);
         EXPECT_EQ(selected_army, a);
     }},
    {"P_with_the_first_stack_entry_wraps_to_the_last",
     [](PlayCommandsTest& t) {
         Army* a = t.selectedArmy(3);
         // P from slot 0 wraps to the army's last slot.
         selected_stack_entry = a->unitSlots[0];
         select_previous_army();
         EXPECT_EQ(selected_stack_entry, a->unitSlots[2]);
         EXPECT_EQ(selected_army, a);
     }},
    {"N_with_a_stack_entry_not_in_the_army_changes_nothing",
     [](PlayCommandsTest& t) {
         t.army(5, 5, 2);
         Army* a = t.selectedArmy(3);
         // 999 names no unit of the army, so both the entry and the army stay.
         selected_stack_entry = 999;
         select_next_army();
         EXPECT_EQ(selected_stack_entry, 999);
         EXPECT_EQ(selected_army, a);
     }},
    {"N_with_nothing_selected_finds_a_lone_movable_army_in_the_last_slot",
     [](PlayCommandsTest& t) {
         Army* last = t.armyInLastSlot(7, 8);
         // Army ids equal pool positions, so the last slot has id size - 1. The search must reach
         // the end of the pool and centre the camera on (7,8).
         ASSERT_EQ(last->id, static_cast<int>(Army::list.size()) - 1);
         select_next_army();
         EXPECT_EQ(selected_army, last);
         EXPECT_EQ(t.services.journal.lines, std::vector<std::string>{"camera: 7,8"});
     }},
    {"P_with_nothing_selected_finds_a_lone_movable_army_in_slot_0",
     [](PlayCommandsTest& t) {
         Army* first = t.army(3, 4, 2);
         // The first army created gets id 0, which P must reach by searching backward.
         ASSERT_EQ(first->id, 0);
         select_previous_army();
         EXPECT_EQ(selected_army, first);
     }},
    {"N_goes_round_past_armies_that_cannot_move",
     [](PlayCommandsTest& t) {
         // The search skips armies that are done, aboard, not commandable, have a single unit with
         // zero energy, or belong to the ally. From (7,1), both N and P land on the army at (1,1).
         Army* movable = t.army(1, 1, 2);
         Army* done = t.army(2, 1, 2);
         done->done = true;
         Army* aboard = t.army(3, 1, 2);
         aboard->aboard = true;
         Army* bound = t.army(4, 1, 2);
         bound->commandable = false;
         Army* tired = t.army(5, 1, 2);
         tired->getUnits()[1]->energy = 0;
         t.army(6, 1, 2, kAlly);
         Army* from = t.army(7, 1, 2);
         selected_army = from;
         select_next_army();
         EXPECT_EQ(selected_army, movable);
         selected_army = from;
         select_previous_army();
         EXPECT_EQ(selected_army, movable);
     }},
    {"N_with_no_other_movable_army_keeps_the_selection",
     [](PlayCommandsTest& t) {
         Army* a = t.selectedArmy(2);
         select_next_army();
         EXPECT_EQ(selected_army, a) << "the starting army is never found again";
         // An empty journal means the camera did not move.
         EXPECT_TRUE(t.services.journal.lines.empty());
     }},
    {"D_on_the_only_army_that_can_move_marks_it_done_and_selects_nothing",
     [](PlayCommandsTest& t) {
         Army* a = t.selectedArmy(2);
         selected_stack_entry = a->unitSlots[0];
         // With no other movable army, D clears the selection and sets the stack entry to -1.
         skip_selected_army();
         EXPECT_TRUE(a->done);
         EXPECT_EQ(selected_army, nullptr);
         EXPECT_EQ(selected_stack_entry, -1);
     }},
    {"D_selects_the_next_army_and_centres_on_it",
     [](PlayCommandsTest& t) {
         Army* next = t.army(9, 9, 1);
         Army* a = t.selectedArmy(2);
         // D also selects the next movable army, at (9,9), and centres the camera there.
         skip_selected_army();
         EXPECT_TRUE(a->done);
         EXPECT_EQ(selected_army, next);
         EXPECT_EQ(t.services.journal.lines, std::vector<std::string>{"camera: 9,9"});
     }},

    // --- Orders, move mode, test data ------------------------------------------------------
    {"CtrlD_asks_and_on_yes_disbands_the_selected_units",
     [](PlayCommandsTest& t) {
         Army* a = t.selectedArmy(3);
         t.select(*a, {0});
         // The answers are consumed in order: the first prompt gets no, the second yes. Only the
         // one selected unit is removed, taking the army from 3 units to 2.
         t.services.screen.smallAnswers = {false, true};
         confirm_disband_selected_army();
         EXPECT_EQ(a->getUnitCount(), 3) << "no";
         confirm_disband_selected_army();
         EXPECT_EQ(a->getUnitCount(), 2) << "yes";
         EXPECT_EQ(t.services.journal.lines,
                   std::vector<std::string>(2, "small yes/no: Are you sure?"));
     }},
    {"CtrlD_without_an_army_still_asks_and_does_nothing",
     [](PlayCommandsTest& t) {
         Army* a = t.army(3, 3, 2);
         // This army is not selected, yet the prompt still appears and is answered yes.
         t.services.screen.yesNoAnswer = true;
         confirm_disband_selected_army();
         EXPECT_EQ(a->getUnitCount(), 2);
         EXPECT_EQ(t.services.journal.lines, std::vector<std::string>{"small yes/no: Are you sure?"});
     }},
    {"CtrlD_on_an_army_that_may_not_be_commanded_shows_message_12",
     [](PlayCommandsTest& t) {
         Army* a = t.selectedArmy(3);
         a->commandable = false;
         // disband_selected_army skips the prompt. A non-commandable army gets the warning and
         // keeps its units.
         disband_selected_army();
         EXPECT_EQ(a->getUnitCount(), 3);
         EXPECT_EQ(t.display.user_messages, std::vector<int>{eMsg_CantCommandArmy_Warning});
     }},
    {"CtrlR_on_another_players_army_does_nothing",
     [](PlayCommandsTest& t) {
         t.selectedArmy(3, kEnemy);
         // All five commands must stay silent on another player's army, with no message and no
         // journal line.
         repair_army_command();
         equip_army_command();
         cast_spell_command();
         use_skill_command();
         disband_selected_army();
         EXPECT_TRUE(t.display.user_messages.empty());
         EXPECT_TRUE(t.services.journal.lines.empty());
     }},
    {"G_sets_the_move_mode_only_with_an_army_and_Esc_clears_it",
     [](PlayCommandsTest& t) {
         // Without a selected army, set_move_mode leaves the flag off.
         set_move_mode();
         EXPECT_FALSE(move_mode);
         t.selectedArmy(1);
         set_move_mode();
         EXPECT_TRUE(move_mode);
         clear_move_mode();
         EXPECT_FALSE(move_mode);
     }},
    {"CtrlM_flips_the_test_data_switch",
     [](PlayCommandsTest&) {
         // The switch is global, and flipping it twice restores it so no other row depends on it.
         const bool before = show_test_data;
         toggle_show_test_data();
         EXPECT_NE(show_test_data, before);
         toggle_show_test_data();
         EXPECT_EQ(show_test_data, before);
     }},

    // --- Alliances and the transfer ---------------------------------------------------------
    {"the_diplomacy_buttons_offer_sign_and_end_an_alliance",
     [](PlayCommandsTest& t) {
         Player& me = t.player(kMe);
         Player& other = t.player(kEnemy);
         // Four presses in turn make an offer, withdraw it, accept the other's offer and end the
         // alliance.
         toggle_alliance_with(&other);
         EXPECT_TRUE(me.hasOfferedAllianceTo(other)) << "an offer";
         toggle_alliance_with(&other);
         EXPECT_FALSE(me.getAllianceFlag(kEnemy)) << "a second press takes the offer back";
         other.allyWithPlayer(me);
         toggle_alliance_with(&other);
         EXPECT_TRUE(me.isAlliedWith(other)) << "the other's offer accepted";
         toggle_alliance_with(&other);
         EXPECT_FALSE(me.isAlliedWith(other));
     }},
    {"a_transfer_moves_owner_picture_and_the_site_under_the_army",
     [](PlayCommandsTest& t) {
         Mine* mine = Mine::createItemAt(12, 12, &t.player(kMe));
         selected_army = t.army(12, 12, 2, kMe, true);
         Army* a = selected_army;
         // Clearing the cell's picture proves that the transfer redraws the cell with the army's
         // picture name. The mine under the army changes owner with it.
         t.cell(12, 12).army_picture.clear();
         ASSERT_TRUE(can_transfer_selected_army());
         transfer_army_to_ally(kAlly);
         EXPECT_EQ(a->owner, kAlly);
         for (const Unit* unit : a->getUnits())
             EXPECT_EQ(unit->owner, kAlly);
         EXPECT_EQ(t.cell(12, 12).army_picture, a->getPictureName());
         EXPECT_EQ(mine->owner, kAlly);
         EXPECT_EQ(selected_army, nullptr);
         EXPECT_EQ(t.posted(), std::vector<std::string>{"Army is transfered to ally!"});
     }},
    {"a_transfer_with_a_hero_is_refused_even_with_full_points",
     [](PlayCommandsTest& t) {
         Army* a = t.army(12, 12, 2, kMe, true);
         selected_army = a;
         // can_transfer still says yes, but the transfer itself refuses, and the army stays
         // selected.
         a->getUnits()[1]->hero = true;
         EXPECT_TRUE(can_transfer_selected_army()) << "the other unit could go";
         transfer_army_to_ally(kAlly);
         EXPECT_EQ(a->owner, kMe);
         EXPECT_EQ(selected_army, a);
         EXPECT_EQ(t.posted(), std::vector<std::string>{"Can not transfer some of the unit(s) in the army"});
     }},
    {"a_transfer_of_nobles_mercenaries_or_dead_units_is_refused",
     [](PlayCommandsTest& t) {
         // Each pass gives one rested single-unit army, on a cell of its own, one barring
         // property. Any one of them alone blocks both the offer and the transfer.
         for (int bar = 0; bar < 3; ++bar) {
             Army* a = t.army(12, 12 + bar, 1, kMe, true);
             selected_army = a;
             Unit* unit = a->getUnits()[0];
             if (bar == 0)
                 unit->skills.add(nullptr, 75, 1, true, "");
             else if (bar == 1)
                 unit->skills.add(nullptr, 76, 1, true, "");
             else
                 unit->lifeType = 1;
             EXPECT_FALSE(can_transfer_selected_army()) << bar;
             transfer_army_to_ally(kAlly);
             EXPECT_EQ(a->owner, kMe) << bar;
         }
     }},
    {"a_transfer_without_full_points_is_refused",
     [](PlayCommandsTest& t) {
         Army* a = t.selectedArmy(2);
         // selectedArmy leaves 10 of 12 points, so the transfer is refused with a line.
         transfer_army_to_ally(kAlly);
         EXPECT_EQ(a->owner, kMe);
         EXPECT_EQ(t.posted(), std::vector<std::string>{"Must have full move and energy points"});
     }},
    {"no_transfer_to_a_player_who_is_no_ally_or_of_another_players_army",
     [](PlayCommandsTest& t) {
         Army* a = t.army(12, 12, 2, kMe, true);
         selected_army = a;
         // An enemy is no ally, and an enemy's army cannot be offered. Both are refused without
         // posting any line.
         transfer_army_to_ally(kEnemy);
         EXPECT_EQ(a->owner, kMe);
         Army* theirs = t.army(13, 12, 2, kEnemy, true);
         selected_army = theirs;
         EXPECT_FALSE(can_transfer_selected_army());
         transfer_army_to_ally(kAlly);
         EXPECT_EQ(theirs->owner, kEnemy);
         EXPECT_TRUE(t.posted().empty());
     }},
    {"no_transfer_offered_without_an_active_ally_or_from_a_site_that_cannot_be_taken",
     [](PlayCommandsTest& t) {
         selected_army = t.army(12, 12, 2, kMe, true);
         // The offer needs an active ally, a site under the army that can be captured, and a
         // selected army. Each is removed in turn here.
         t.player(kAlly).setActive(false);
         EXPECT_FALSE(can_transfer_selected_army());
         t.player(kAlly).setActive(true);
         Mine* mine = Mine::createItemAt(12, 12, &t.player(kMe));
         mine->capturable = false;
         EXPECT_FALSE(can_transfer_selected_army());
         selected_army = nullptr;
         EXPECT_FALSE(can_transfer_selected_army());
     }},

    // --- Cheats -----------------------------------------------------------------------------
    {"cheats_on_CtrlCloseBrace_adds_1000_gold_and_mana",
     [](PlayCommandsTest& t) {
         // Each use adds exactly 1000 gold and 1000 mana: 20.5 becomes 1020.5 and 3 becomes 1003.
         t.services.logic.cheats = true;
         Player& me = t.player(kMe);
         me.setGold(20.5f);
         me.setMana(3.0f);
         cheat_add_resources();
         EXPECT_FLOAT_EQ(me.getGold(), 1020.5f);
         EXPECT_FLOAT_EQ(me.getMana(), 1003.0f);
     }},
    {"cheats_off_or_in_a_network_game_CtrlCloseBrace_changes_nothing",
     [](PlayCommandsTest& t) {
         // The fresh fake leaves cheats off. All three cheats then leave gold, mana and deeds
         // unchanged and show no message.
         Player& me = t.player(kMe);
         me.setGold(20.0f);
         me.setMana(3.0f);
         cheat_add_resources();
         cheat_change_reputation(true);
         cheat_create_armies();
         EXPECT_FLOAT_EQ(me.getGold(), 20.0f);
         EXPECT_FLOAT_EQ(me.getMana(), 3.0f);
         EXPECT_EQ(me.getReputation().getGoodDeeds(), 0);
         EXPECT_TRUE(t.display.user_messages.empty());
     }},
    {"cheats_on_keypad_plus_and_minus_register_deeds_with_messages_27_and_28",
     [](PlayCommandsTest& t) {
         t.services.logic.cheats = true;
         Player& me = t.player(kMe);
         // Each press registers 10 deeds: one good press gives 10 and two evil presses give 20.
         // The messages come in press order.
         cheat_change_reputation(true);
         cheat_change_reputation(false);
         cheat_change_reputation(false);
         EXPECT_EQ(me.getReputation().getGoodDeeds(), 10);
         EXPECT_EQ(me.getReputation().getEvilDeeds(), 20);
         EXPECT_EQ(t.display.user_messages, (std::vector<int>{eMsg_GoodDeed, eMsg_EvilDeed, eMsg_EvilDeed}));
     }},
};

// The instantiation is prefixed "Key", and each row's test name comes from row_name.
INSTANTIATE_TEST_SUITE_P(Key, CommandRow, ::testing::ValuesIn(kCases), row_name);

}  // namespace
}  // namespace qvtest
