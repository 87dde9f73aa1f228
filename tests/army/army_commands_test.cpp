// The army menu: which commands each kind of army is offered and in what order, the guard that
// every command runs behind, and the commands that only open a dialog or switch effects (the
// dialogs' arguments, the mounts, abandoning a machine).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "app/common/selection.h"
#include "army/command_fixture.h"
#include "army/transport_army.h"
#include "army/unit_kinds.h"
#include "rules/effect_state.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "support/fake_army_services.h"
#include "world/object_pools.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

// The stack group, which heads every army's menu in the availability table.
const std::vector<std::string> kStack = {"Select/Unselect all", "Apply auto formation", "Shift selected",
                                         "Select row"};

// The menu of an army: the four stack commands, the separator, then these.
std::vector<std::string> stack_then(const std::vector<std::string>& others) {
    // Titles as the menu lists them: the stack commands, "--" for the separator, then the rest.
    std::vector<std::string> titles = kStack;
    titles.push_back("--");
    titles.insert(titles.end(), others.begin(), others.end());
    return titles;
}

class ArmyCommandsTest : public CommandTest {
protected:
    // The deep water is set first so the army stands on water when it is made a longship
    // transport.
    Army* longship(int x, int y, int owner = kMen) {
        cell(x, y).terrain_code = kDeepWaterCode;
        Army* ship = armyAt(x, y, {unit(15, 3, owner)}, owner);
        make_longship_transport(ship);
        return ship;
    }
    // A command that records the armies it ran for; the "delete" one also deletes its army.
    class Probe : public ArmyCommand {
    public:
        // Available for every army; it keeps a reference to the caller's vector, which must
        // outlive the probe.
        Probe(std::vector<Army*>& runs, bool deletes) : runs_(runs), deletes_(deletes) {}
        bool isAvailable(Army*) const override { return true; }
        void execute(Army* army) const override {
            // The army is recorded before any deletion, so the pointer is logged even when the
            // army is then removed.
            runs_.push_back(army);
            if (deletes_)
                del_army(army->id, true);
        }

    private:
        std::vector<Army*>& runs_;
        bool deletes_;
    };
};

TEST_F(ArmyCommandsTest, TheRegisterIsMadeOnceWithEveryCommandInMenuOrder) {
    // instance() must hand back the same register each time.
    const auto one = ArmyCommandRegister::instance();
    EXPECT_EQ(one, ArmyCommandRegister::instance());
    std::vector<std::string> titles;
    // Group names are appended in brackets so the expected list also pins which commands belong to
    // the stack group.
    for (const auto& c : one->getCommands())
        titles.push_back(c->getTitle() + (c->getGroup().empty() ? "" : " [" + c->getGroup() + "]"));
    EXPECT_EQ(titles, (std::vector<std::string>{
                          "Select/Unselect all [stack]", "Apply auto formation [stack]", "Shift selected [stack]",
                          "Select row [stack]", "Cast spell", "Use skill", "Repair army", "Equip army", "Make lair",
                          "Build griffon's nest", "Distribute food", "Make ambush", "Create abatis", "Move army",
                          "Rebuild", "Indirect fire(archers)", "Indirect fire(siege)", "Mount", "Dismount",
                          "Embark", "Disembark", "Change weapons", "Abandon machinery/transport"}));
    // The separator has no title and is never available, so it reaches the menu only through
    // select_available_commands.
    EXPECT_TRUE(one->getSeparator()->getTitle().empty());
    EXPECT_FALSE(one->getSeparator()->isAvailable(nullptr));
}

// What the menu offers each army, as one table; the rows build their armies on a fresh map.
TEST_F(ArmyCommandsTest, AvailabilityTable) {
    struct Row {
        const char* name;
        std::function<Army*()> make;
        std::vector<std::string> offered;  // after the stack commands and the separator
    };
    // The fake orders service is scoped to this test; steps stay refused unless a row allows them.
    FakeArmyOrders orders;
    qvx::ScopedArmyOrderService scopedOrders(orders);
    // "Change weapons" is offered in every row. Among the rows: the dark army in a city gets
    // neither repair nor equip; a lone guard gets "Make lair" but loses it with company; a siege
    // engine whose crew has 2 moves loses siege fire; an eater shares food only with another unit
    // present; and the swamp cell with a road offers an ambush but no abatis.
    const std::vector<Row> rows = {
        {"archers in a city",
         [&] {
             City::createItemAt(0, 0, Player::list.at(kMen));
             return armyAt(1, 1, {archer(), archer()});
         },
         {"Repair army", "Equip army", "Indirect fire(archers)", "Change weapons"}},
        {"archers in the open", [&] { return armyAt(5, 5, {archer(), archer()}); },
         {"Create abatis", "Indirect fire(archers)", "Change weapons"}},
        {"archers whose bows cannot fire indirectly, or with no arrows left",
         [&] {
             Unit* dagger = archer();
             dagger->weapon = kDagger;
             Unit* empty = archer();
             empty->arrows = 0;
             return armyAt(5, 5, {dagger, empty});
         },
         {"Create abatis", "Change weapons"}},
        {"a dark army in a city",
         [&] {
             City::createItemAt(0, 0, Player::list.at(kDark));
             return armyAt(1, 1, {archer(kDark)}, kDark);
         },
         {"Indirect fire(archers)", "Change weapons"}},
        {"an army beside its own cart",
         [&] {
             armyAt(6, 5, {unit()})->kind = Army::kCart;
             return armyAt(5, 5, {unit()});
         },
         {"Repair army", "Create abatis", "Change weapons"}},
        {"an army beside another player's cart",
         [&] {
             armyAt(6, 5, {unit(15, 3, kDwarves)}, kDwarves)->kind = Army::kCart;
             return armyAt(5, 5, {unit()});
         },
         {"Create abatis", "Change weapons"}},
        {"a cart with archers beside its army",
         [&] {
             armyAt(5, 5, {unit()});
             Army* cart = armyAt(6, 5, {archer()});
             cart->kind = Army::kCart;
             return cart;
         },
         {"Change weapons", "Abandon machinery/transport"}},
        {"a siege engine in a tower",
         [&] {
             Tower::createItemAt(3, 3, Player::list.at(kMen));
             Army* engine = armyAt(3, 3, {unit(), unit()});
             engine->kind = Army::kSiegeEngine;
             return engine;
         },
         {"Indirect fire(siege)", "Change weapons", "Abandon machinery/transport"}},
        {"a siege engine whose selected crew is short of moves",
         [&] {
             Army* engine = armyAt(3, 3, {unit(), unit()});
             engine->kind = Army::kSiegeEngine;
             // Slot 1 is part of the selection, and 2 moves are too few for siege fire (3 are
             // needed, see WhoMayFireIndirectly).
             engine->getUnit(1)->moves = 2;
             return engine;
         },
         {"Change weapons", "Abandon machinery/transport"}},
        {"a loaded longship with a free cell",
         [&] {
             Army* ship = longship(5, 4);
             // Steps are allowed here only so that load can move the army onto the ship.
             orders.allowSteps = true;
             ship->transport->load(ship, armyAt(4, 4, {unit()}));
             return ship;
         },
         {"Disembark", "Change weapons"}},
        {"an empty longship with a free cell", [&] { return longship(5, 4); }, {"Change weapons"}},
        {"a dwarf hero on hills",
         [&] {
             cell(5, 5).terrain_code = kHillsCode;
             Unit* hero = unit(kDwarfHero2, kDwarf);
             hero->hero = true;
             return armyAt(5, 5, {unit(), hero});
         },
         {"Build griffon's nest", "Make ambush", "Create abatis", "Change weapons"}},
        {"a dwarf hero on hills crossed by a road",
         [&] {
             cell(5, 5).terrain_code = kHillsCode;
             cell(5, 5).overlay_code = 56;
             Unit* hero = unit(kDwarfHero2, kDwarf);
             hero->hero = true;
             return armyAt(5, 5, {hero});
         },
         {"Make ambush", "Create abatis", "Change weapons"}},
        {"a lone dwarven guard", [&] { return armyAt(5, 5, {unit(kGrimGuard, kDwarf)}); },
         {"Make lair", "Create abatis", "Change weapons"}},
        {"a dwarven guard with company", [&] { return armyAt(5, 5, {unit(kGrimGuard, kDwarf), unit()}); },
         {"Create abatis", "Change weapons"}},
        {"mounted and dismounted units selected",
         [&] {
             Unit* mounted = unit();
             mounted->addEffect(eMountedEffect, 1);
             Unit* dismounted = unit();
             dismounted->addEffect(eDismountedEffect, 2);
             return armyAt(5, 5, {mounted, dismounted});
         },
         {"Create abatis", "Mount", "Dismount", "Change weapons"}},
        {"a dismounted unit that is not selected",
         [&] {
             Unit* dismounted = unit();
             dismounted->addEffect(eDismountedEffect, 2);
             Army* army = armyAt(5, 5, {unit(), dismounted});
             select(*army, {0});
             return army;
         },
         {"Create abatis", "Change weapons"}},
        {"an army next to its own transport",
         [&] {
             longship(5, 4);
             return armyAt(4, 4, {unit()});
         },
         {"Create abatis", "Embark", "Change weapons"}},
        {"an army next to a foreign transport",
         [&] {
             longship(5, 4, kDwarves);
             return armyAt(4, 4, {unit()});
         },
         {"Create abatis", "Change weapons"}},
        {"a unit with a skill to use",
         [&] {
             defineSkill(50).useType = eUserActivatedSkill;
             Unit* user = unit();
             user->skills.add(user, 50, 1, false, "");
             return armyAt(5, 5, {unit(), user});
         },
         {"Use skill", "Create abatis", "Change weapons"}},
        {"a spell caster",
         [&] {
             Unit* caster = unit();
             // 0 is set in spellCaster, which is enough for "Cast spell" to be offered.
             caster->spellCaster = 0;
             return armyAt(5, 5, {caster});
         },
         {"Cast spell", "Create abatis", "Change weapons"}},
        {"two units, one of which eats",
         [&] {
             Unit* eater = unit();
             eater->ration = 1;
             Army* army = armyAt(5, 5, {unit(), eater});
             // With everything unselected, "Distribute food" is still offered for the two units.
             army->unselectAll();
             return army;
         },
         {"Distribute food", "Create abatis", "Change weapons"}},
        {"one unit that eats", [&] {
             Unit* eater = unit();
             eater->ration = 1;
             return armyAt(5, 5, {eater});
         },
         {"Create abatis", "Change weapons"}},
        {"a builder beside a damaged mine",
         [&] {
             defineSkill(eBuilderSkill);
             // A mine at 3 hit points on a neighbouring cell makes "Rebuild" available to the
             // builder.
             Mine::createItemAt(6, 6, Player::list.at(kMen))->hitPoints = 3;
             Unit* builder = unit();
             builder->skills.add(builder, eBuilderSkill, 1, false, "");
             return armyAt(5, 5, {builder});
         },
         {"Create abatis", "Rebuild", "Change weapons"}},
        {"an army on a swamp cell with a road",
         [&] {
             cell(5, 5).terrain_code = kSwampCode;
             cell(5, 5).overlay_code = 56;
             return armyAt(5, 5, {unit()});
         },
         {"Make ambush", "Change weapons"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        freshWorld();
        // Each row starts on a fresh map with steps refused again, so the longship row's
        // permission does not carry over.
        orders.allowSteps = false;
        Army* army = row.make();
        EXPECT_EQ(menu(army), stack_then(row.offered));
    }
}

// The menu's rule on lists of its own: with nothing of the empty group available the four stack
// commands stand alone; a separator only ever stands between two groups.
TEST_F(ArmyCommandsTest, SeparatorsStandOnlyBetweenGroups) {
    class Fixed : public ArmyCommand {
    public:
        Fixed(const std::string& title, const std::string& group, bool available)
            : ArmyCommand(title, group), available_(available) {}
        bool isAvailable(Army*) const override { return available_; }
        void execute(Army*) const override {}

    private:
        bool available_;
    };
    const SeparatorCommand separator;
    // Four stack commands that are always available.
    const Fixed a("a", "stack", true), b("b", "stack", true), c("c", "stack", true), d("d", "stack", true);
    // Ungrouped commands: two never available and one available.
    const Fixed never1("never", "", false), never2("never either", "", false), other("other", "", true);
    const Fixed stackOff("e", "stack", false), late("late", "stack", true);
    Army* army = armyAt(5, 5, {unit()});
    auto titles = [&](const std::vector<const ArmyCommand*>& commands) {
        std::vector<std::string> out;
        // Each command is tested against the army; the separator is turned into "--" for
        // comparison.
        for (const ArmyCommand* command : select_available_commands(commands, &separator, army))
            out.push_back(command == &separator ? "--" : command->getTitle());
        return out;
    };
    // Nothing from the empty group is available, so no separator follows the stack commands.
    EXPECT_EQ(titles({&a, &b, &c, &d, &never1, &never2}), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(titles({&a, &b, &c, &d, &never1, &other, &never2}),
              (std::vector<std::string>{"a", "b", "c", "d", "--", "other"}));
    // An unavailable leading command adds nothing. A separator stands wherever the available
    // commands switch group, here from the empty group back to "stack".
    EXPECT_EQ(titles({&stackOff, &other, &late}), (std::vector<std::string>{"other", "--", "late"}));
    EXPECT_EQ(titles({&never1, &never2}), std::vector<std::string>{});
    // A null army gets no commands, even ones that are always available.
    EXPECT_TRUE(select_available_commands({&a}, &separator, nullptr).empty());
}

TEST_F(ArmyCommandsTest, MoveArmyIsNeverOfferedButOpensTheDialogWhenRun) {
    Army* army = armyAt(5, 5, {unit()});
    EXPECT_FALSE(command("Move army").isAvailable(army));
    command("Move army").executeOn(army);
    // The dialog receives the army's id, and "Moved army" is posted afterwards.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"move dialog: " + std::to_string(army->id)}));
    EXPECT_EQ(posted(), (std::vector<std::string>{"Moved army"}));
}

TEST_F(ArmyCommandsTest, ACommandThatDeletesItsArmyLeavesNothingSelected) {
    std::vector<Army*> runs;
    // The probe deletes its army while it runs.
    const Probe deleting(runs, true);
    Army* army = armyAt(5, 5, {unit(), unit()});
    selected_army = army;
    selected_stack_entry = 1;
    // executeOn returns false when the army no longer exists afterwards. The global selection is
    // then cleared to nullptr and -1, so nothing points at the deleted army.
    EXPECT_FALSE(deleting.executeOn(army));
    EXPECT_FALSE(army->isInUse());
    EXPECT_EQ(selected_army, nullptr);
    EXPECT_EQ(selected_stack_entry, -1);

    // An army that stays keeps the selection.
    const Probe keeping(runs, false);
    Army* other = armyAt(6, 6, {unit()});
    selected_army = other;
    selected_stack_entry = 0;
    // The army is still in use, so executeOn returns true and the selected army and stack entry
    // stay as they were.
    EXPECT_TRUE(keeping.executeOn(other));
    EXPECT_EQ(selected_army, other);
    EXPECT_EQ(selected_stack_entry, 0);
}

TEST_F(ArmyCommandsTest, OnlyTheCurrentPlayersCommandableArmiesTakeOrders) {
    struct Case {
        const char* name;
        int owner;
        bool commandable;
        bool runs;
    };
    // Only an own commandable army is run. A foreign army, or an own army with commandable false,
    // gets user message 12 instead.
    const Case cases[] = {
        {"own army", kMen, true, true},
        {"foreign army", kDwarves, true, false},
        {"own army that may not be commanded", kMen, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        std::vector<Army*> runs;
        const Probe probe(runs, false);
        Army* army = armyAt(5, 5, {unit(15, 3, c.owner)}, c.owner);
        army->commandable = c.commandable;
        // executeOn still returns true for a refused army, since the army itself survives.
        EXPECT_TRUE(probe.executeOn(army));
        EXPECT_EQ(runs.size(), c.runs ? 1u : 0u);
        EXPECT_EQ(display.user_messages, c.runs ? std::vector<int>{} : std::vector<int>{12});
        EXPECT_TRUE(journal.lines.empty());
        EXPECT_TRUE(posted().empty());
    }
}

TEST_F(ArmyCommandsTest, IndirectFireRanges) {
    struct Case {
        const char* name;
        int kind;
        const char* site;  // "city", "tower" or none
        const char* title;
        const char* dialog;  // range and mode
    };
    // From the cases: archers fire at range 2 from a city or tower and 1 in the open. A siege
    // engine fires at 3 from a tower and 2 in the open. Siege fire by an ordinary army works like
    // the archers': 2 from a city, 1 in the open. The trailing flag is 1 for archer fire and 0 for
    // siege fire.
    const Case cases[] = {
        {"archers in a city", Army::kOrdinary, "city", "Indirect fire(archers)", "range 2 archers 1"},
        {"archers in a tower", Army::kOrdinary, "tower", "Indirect fire(archers)", "range 2 archers 1"},
        {"archers in the open", Army::kOrdinary, "", "Indirect fire(archers)", "range 1 archers 1"},
        {"siege engine in a tower", Army::kSiegeEngine, "tower", "Indirect fire(siege)", "range 3 archers 0"},
        {"siege engine in the open", Army::kSiegeEngine, "", "Indirect fire(siege)", "range 2 archers 0"},
        {"giants in a city", Army::kOrdinary, "city", "Indirect fire(siege)", "range 2 archers 0"},
        {"giants in the open", Army::kOrdinary, "", "Indirect fire(siege)", "range 1 archers 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        // The city at (0,0) covers the army at (1,1), while the tower is placed on the army's own
        // cell.
        if (std::string(c.site) == "city")
            City::createItemAt(0, 0, Player::list.at(kMen));
        else if (std::string(c.site) == "tower")
            Tower::createItemAt(1, 1, Player::list.at(kMen));
        Army* army = armyAt(1, 1, {archer()});
        army->kind = c.kind;
        command(c.title).executeOn(army);
        EXPECT_EQ(journal.lines,
                  (std::vector<std::string>{"indirect fire: " + std::to_string(army->id) + " " + c.dialog}));
        journal.lines.clear();
    }
}

TEST_F(ArmyCommandsTest, WhoMayFireIndirectly) {
    struct Case {
        const char* name;
        std::function<void(Army&, Unit&)> prepare;
        bool archers;
        bool siege;
    };
    // From the cases: archer fire needs more than 1 move and, with 2 moves, more than 1 energy,
    // except for undead (lifeType 2). A cart may not fire. Siege fire needs a giant with 10 moves
    // and 10 energy, or a tireless giant whatever its energy. A siege crew needs 3 moves and 3
    // energy.
    const Case cases[] = {
        {"archer", [](Army&, Unit&) {}, true, false},
        {"archer with 2 moves and 1 energy", [](Army&, Unit& u) { u.moves = 2, u.energy = 1; }, false, false},
        {"undead archer with 2 moves and 1 energy",
         [](Army&, Unit& u) { u.moves = 2, u.energy = 1, u.lifeType = 2; }, true, false},
        {"archer with 1 move", [](Army&, Unit& u) { u.moves = 1; }, false, false},
        {"archer in a cart", [](Army& a, Unit&) { a.kind = Army::kCart; }, false, false},
        {"giant with 10 moves and 10 energy",
         [](Army&, Unit& u) { u.skills.add(&u, eGiantSkill, 1, false, ""), u.moves = 10, u.energy = 10; }, true,
         true},
        {"giant with 9 moves",
         [](Army&, Unit& u) { u.skills.add(&u, eGiantSkill, 1, false, ""), u.moves = 9, u.energy = 10; }, true,
         false},
        {"tireless giant without energy",
         [](Army&, Unit& u) {
             u.skills.add(&u, eGiantSkill, 1, false, "");
             u.moves = 10, u.energy = 0, u.maxEnergy = kTirelessEnergy;
         },
         true, true},
        {"siege crew with 3 moves and 3 energy",
         [](Army& a, Unit& u) { a.kind = Army::kSiegeEngine, u.moves = 3, u.energy = 3; }, false, true},
        {"siege crew with 3 moves and 2 energy",
         [](Army& a, Unit& u) { a.kind = Army::kSiegeEngine, u.moves = 3, u.energy = 2; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        Unit* shooter = archer();
        Army* army = armyAt(5, 5, {shooter});
        c.prepare(*army, *shooter);
        EXPECT_EQ(command("Indirect fire(archers)").isAvailable(army), c.archers);
        EXPECT_EQ(command("Indirect fire(siege)").isAvailable(army), c.siege);
    }
}

TEST_F(ArmyCommandsTest, DialogCommandsOpenTheirDialogs) {
    FakeArmyOrders orders;
    qvx::ScopedArmyOrderService scopedOrders(orders);
    Army* ship = longship(5, 4);
    Army* crew = armyAt(4, 4, {unit()});
    const std::string id = std::to_string(crew->id);
    command("Change weapons").executeOn(crew);
    command("Embark").executeOn(crew);
    orders.allowSteps = true;
    ship->transport->load(ship, crew);
    command("Disembark").executeOn(ship);
    // The change-weapon dialog gets the crew's id. The embark entries carry the army id followed
    // by 1 for embarking the crew and 0 for disembarking from the ship.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"change weapon dialog: " + id, "embark: " + id + " 1",
                                                       "embark: " + std::to_string(ship->id) + " 0"}));
}

TEST_F(ArmyCommandsTest, MountAndDismountTouchOnlySelectedUnitsWithTheOtherEffect) {
    Unit* mounted = unit();
    mounted->addEffect(eMountedEffect, 1);
    Unit* dismounted = unit();
    dismounted->addEffect(eDismountedEffect, 2);
    Unit* idleDismounted = unit();
    idleDismounted->addEffect(eDismountedEffect, 2);
    Army* army = armyAt(5, 5, {mounted, dismounted, idleDismounted});
    // Slots 0 and 1 are selected; the third dismounted unit is not.
    select(*army, {0, 1});

    command("Mount").executeOn(army);
    // Mount turns a selected dismounted unit into a mounted one; the unit that is already mounted
    // gets no dismounted effect.
    EXPECT_TRUE(dismounted->effects.has(eMountedEffect));
    EXPECT_FALSE(idleDismounted->effects.has(eMountedEffect)) << "not selected";
    EXPECT_FALSE(mounted->effects.has(eDismountedEffect));
    EXPECT_EQ(posted(), (std::vector<std::string>{"Mount horses!"}));

    select(*army, {0});
    command("Dismount").executeOn(army);
    EXPECT_TRUE(mounted->effects.has(eDismountedEffect));
    // The dismounted effect is given at level 2, the same level used when the test sets it up.
    EXPECT_EQ(mounted->effects.getLevel(eDismountedEffect), 2);
    EXPECT_EQ(posted().back(), "Dismount horses!");
}

TEST_F(ArmyCommandsTest, AbandoningAMachineAddsAPlaceholderOnceAndAFullArmyTakesNone) {
    // The placeholder's template is named so the unit added for it can be created.
    tables.unitTemplate(kNoneUnit).typeName = "nobody";
    Army* cart = armyAt(5, 5, {unit()});
    cart->kind = Army::kCart;
    ASSERT_TRUE(command("Abandon machinery/transport").isAvailable(cart));
    command("Abandon machinery/transport").executeOn(cart);
    // Abandoning adds one placeholder unit in slot 1, owned by the army's owner and selected.
    ASSERT_EQ(cart->getUnitCount(), 2);
    EXPECT_EQ(cart->getUnit(1)->type, kNoneUnit);
    EXPECT_EQ(cart->getUnit(1)->getOwner(), kMen);
    EXPECT_EQ(cart->selected[1], 1);
    // After abandoning, the command is no longer offered, so the placeholder is added only once.
    EXPECT_FALSE(command("Abandon machinery/transport").isAvailable(cart));
    // The move dialog opens so the abandoned machine can be left.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"move dialog: " + std::to_string(cart->id)}));

    // A full army has no room for the placeholder.
    Army* full = armyAt(7, 5, units(Army::kMaxUnits));
    full->kind = Army::kSiegeEngine;
    // Counts the units in use in the pool, to show that the full army takes none.
    const auto inUse = [] {
        return std::count_if(Unit::list.begin(), Unit::list.end(), [](const Unit* u) { return u->isInUse(); });
    };
    const auto before = inUse();
    command("Abandon machinery/transport").executeOn(full);
    EXPECT_EQ(full->getUnitCount(), Army::kMaxUnits);
    EXPECT_EQ(inUse(), before) << "no unit taken from the pool";
    // The move dialog still opens for the full army.
    EXPECT_EQ(journal.lines.back(), "move dialog: " + std::to_string(full->id));
}

}  // namespace
}  // namespace qvtest
