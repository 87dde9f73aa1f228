// What the army commands do: equipping and repairing for gold, sharing food, ambushes, lairs,
// nests and abatis, and using skills. Sums of gold are worked by hand in the comments.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "abilities/skill_logic_data.h"
#include "abilities/spell_caster.h"
#include "abilities/spell_caster_recipes.h"
#include "abilities/spell_force.h"
#include "army/command_fixture.h"
#include "army/unit_kinds.h"
#include "rules/effect_template.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "world/object_pools.h"
#include "zul/random.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

// Armour and shields of the equipment cases. Prices: shield 3, helmet 5, mail 10, boots 4.
enum { kBuckler = 1 };
enum { kHelmet = 1, kMail = 2, kBoots = 3 };

// Slot 0 is an empty record, so a piece id of 0 means nothing worn. The last argument of each
// piece is its price (helmet 5, mail 10, boots 4). The six-entry array is what wear() reads as the
// protection on body parts 1 to 6: the helmet covers only the sixth, the mail the third to fifth,
// and the boots the first two.
std::vector<ArmourData> armour() {
    return {ArmourData(), EquipmentTables::piece(1, 1, {0, 0, 0, 0, 0, 3}, 5),
            EquipmentTables::piece(2, 1, {0, 0, 2, 2, 2, 0}, 10), EquipmentTables::piece(3, 1, {2, 2, 0, 0, 0, 0}, 4)};
}

// Record 0 stays default-constructed and stands for "no shield"; only the buckler has a strength
// (1.0) and a price (3).
std::vector<ShieldData> shields() {
    std::vector<ShieldData> records(2);
    records[kBuckler].strength = 1.0;
    records[kBuckler].cost = 3;
    return records;
}

// A skill logic that answers each unit with the code set for it (0 when none), says who used
// it, and records the uses.
class ScriptedLogic : public qvx::SkillLogic {
public:
    // Logs the unit and whether a pending skill choice still existed at the moment of use, so
    // tests can check the order of calls. The result code comes from the map; a unit with no entry
    // answers 0, which the non-stackable cases treat as success. The message names the user so
    // posted() shows who acted.
    SkillUseInfo use(const SkillUseContext& context, qvx::SkillState&) override {
        users.push_back(context.unit);
        pendingSeen.push_back(pending_skill_choice.get() != nullptr);
        const auto code = codes.find(context.unit);
        SkillUseInfo result(code == codes.end() ? 0 : code->second, false, 100);
        result.message = "used by " + std::to_string(context.unit->id);
        return result;
    }
    // Result code per unit: 0 succeeds, while 1 and 2 are the failure codes that pass the turn to
    // the next holder.
    std::map<const Unit*, int> codes;
    // Every unit the logic was called for, in call order.
    std::vector<Unit*> users;
    // One entry per use, kept parallel to users.
    std::vector<bool> pendingSeen;
};

// The builder skill's logic of the abatis cases: each use repairs the abatis on the cell by the
// builder's level.
class RepairingLogic : public qvx::SkillLogic {
public:
    // Repairs only when an abatis already stands on the cell, so the command must build it before
    // the builders' skill runs. With level-5 builders on forest, each use adds 15 hit points.
    SkillUseInfo use(const SkillUseContext& context, qvx::SkillState& state) override {
        if (Abatis* abatis = Abatis::getItemAt(context.position))
            abatis->repair(state.level);
        return SkillUseInfo(0, false, 100);
    }
};

class CommandActionsTest : public CommandTest {
protected:
    // Player::list.at throws if the men's slot is missing, so the fixture must create that player
    // before a test calls this.
    Player& men() { return *Player::list.at(kMen); }
    // An armour-wearing unit of the men.
    Unit* soldier() {
        // The armour-wearing skill is added at level 1, so the unit qualifies for the equip and
        // repair cases.
        Unit* u = unit();
        u->skills.add(u, eWearArmourSkill, 1, false, "");
        return u;
    }
    // Wears the piece with every part it protects at the value given.
    static void wear(Unit& u, int pieceId, int value) {
        // Looks the piece up in a fresh armour() table, so a bad id throws from at() rather than
        // reading past the end.
        const ArmourData piece = armour().at(pieceId);
        // The piece's type picks the slot: 1 is the helmet, 2 the mail, and anything else the
        // boots.
        std::int32_t* slot = piece.type == 1 ? &u.helmet : piece.type == 2 ? &u.mail : &u.boots;
        *slot = pieceId;
        // Body parts are numbered 1 to 6 while piece.body is indexed from 0. Only the parts the
        // piece covers are set, so armour[0] and the uncovered parts keep their values.
        for (int part = 1; part <= 6; ++part)
            if (piece.body[part - 1] != 0)
                u.armour[part] = value;
    }
    // A user-activated skill of the id whose verb is the text, run by the logic.
    qvx::Skill& userSkill(int id, const std::string& verb, qvx::SkillLogic& impl, int stackable) {
        // The skill keeps a pointer to impl, so the logic object must outlive every use of the
        // skill in the test.
        qvx::Skill& skill = defineSkill(id);
        skill.useType = eUserActivatedSkill;
        skill.verb = verb;
        skill.impl = &impl;
        skill.stackable = stackable;
        return skill;
    }
    static void learn(Unit* u, int skillId, int level = 1) { u->skills.add(u, skillId, level, false, ""); }

    // Holds the weapon, shield and armour tables for each test. The equip and repair prices worked
    // out in the cases come from shields() and armour() above.
    EquipmentTables equipTables{weapons(), shields(), armour()};
};

// --- Equip and repair ----------------------------------------------------------------------

TEST_F(CommandActionsTest, EquipServesTheSelectedUnitsInSlotOrderWhileTheGoldLasts) {
    // One choice per slot, in the order shield, helmet, mail, boots. A full set costs 3 + 5 + 10 +
    // 4 = 22 per unit.
    screen.equipChoice = {kBuckler, kHelmet, kMail, kBoots};
    struct Case {
        const char* name;
        float gold;
        std::function<std::vector<Unit*>(CommandActionsTest&)> make;
        const char* message;
        float goldLeft;
        std::vector<int> shields;  // per unit, in slot order
        std::vector<int> mails;
    };
    // Short gold: two units take 22 each, leaving 50 - 44 = 6. The third unit buys its shield (3),
    // and with 3 left the helmet (5), mail (10) and boots (4) are all out of reach, so 47 is
    // spent. The axe cases show that a two-handed weapon skips the shield unless bearShield is
    // set: 5 + 10 + 4 = 19, or 22 with the shield.
    const std::vector<Case> cases = {
        // 22 + 22, then the third affords only its shield (3), with 3 left.
        {"short gold", 50.0f, [this](CommandActionsTest&) { return std::vector<Unit*>{soldier(), soldier(), soldier()}; },
         "47 money spent for equip!", 3.0f, {kBuckler, kBuckler, kBuckler}, {kMail, kMail, 0}},
        // A two-handed axe takes no shield: helmet, mail and boots, 19.
        {"two-handed weapon", 100.0f,
         [this](CommandActionsTest&) {
             Unit* axeman = soldier();
             axeman->weapon = kAxe;
             return std::vector<Unit*>{axeman};
         },
         "19 money spent for equip!", 81.0f, {0}, {kMail}},
        {"two-handed weapon borne with a shield", 100.0f,
         [this](CommandActionsTest&) {
             Unit* axeman = soldier();
             axeman->weapon = kAxe;
             axeman->bearShield = 1;
             return std::vector<Unit*>{axeman};
         },
         "22 money spent for equip!", 78.0f, {kBuckler}, {kMail}},
        {"no gold", 0.0f, [this](CommandActionsTest&) { return std::vector<Unit*>{soldier()}; },
         "Failed to equip, no money were spent...", 0.0f, {0}, {0}},
    };
    // The world is rebuilt for every case, so the city and the gold have to be set up again before
    // the units are made.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        City::createItemAt(0, 0, &men());
        men().setGold(c.gold);
        // The units are made after freshWorld, so they belong to this case's world.
        const std::vector<Unit*> members = c.make(*this);
        // The cases treat an army at (1,1) as standing in the city founded at (0,0).
        Army* army = armyAt(1, 1, members);
        command("Equip army").executeOn(army);
        EXPECT_EQ(posted(), std::vector<std::string>{c.message});
        EXPECT_FLOAT_EQ(men().getGold(), c.goldLeft);
        // Units are checked in army slot order, the order in which the gold is spent.
        for (std::size_t i = 0; i < members.size(); ++i) {
            EXPECT_EQ(members[i]->shield, c.shields[i]) << "unit " << i;
            EXPECT_EQ(members[i]->mail, c.mails[i]) << "unit " << i;
        }
    }
}

TEST_F(CommandActionsTest, EquipLeavesUnselectedUnitsAndRefusesOutsideACity) {
    City::createItemAt(0, 0, &men());
    // Only the helmet is chosen; zeros buy nothing in their slots.
    screen.equipChoice = {0, kHelmet, 0, 0};
    men().setGold(100.0f);
    Unit* chosen = soldier();
    Unit* left = soldier();
    Army* army = armyAt(1, 1, {chosen, left});
    // Only slot 0 is selected, so the second soldier must be left as it is although the gold would
    // pay for it.
    select(*army, {0});
    command("Equip army").executeOn(army);
    EXPECT_EQ(chosen->helmet, kHelmet);
    EXPECT_EQ(left->helmet, 0);
    // One helmet at 5, leaving 100 - 5 = 95.
    EXPECT_EQ(posted(), std::vector<std::string>{"5 money spent for equip!"});

    // The shortcut runs the command on an army in the open: no dialog, nothing bought.
    journal.lines.clear();
    Army* field = armyAt(6, 6, {soldier()});
    // Calling the command directly skips the menu's availability test. Away from the city it must
    // open no dialog and spend nothing, so the gold stays at 95.
    EquipArmyCommand().executeOn(field);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_FLOAT_EQ(men().getGold(), 95.0f);
}

TEST_F(CommandActionsTest, RepairsInACityAndBesideAnOwnCart) {
    struct Case {
        const char* name;
        bool city;  // else an own cart stands beside the army
        bool dark;  // a dark army, repaired through the shortcut
        float gold;
        const char* message;  // empty: user message 20
        float goldLeft;
        bool helmetReplaced;
    };
    // Each of the two units wears mail beaten from 2 to 1 on its three parts (3 points missing)
    // and the first a destroyed helmet (5 to replace); both miss arrows.
    const Case cases[] = {
        {"city: 3 + 5 + 3", true, false, 100.0f, "11 money spent for repairs", 89.0f, true},
        {"city, short gold: the first unit's 3 + 5, then 1 left", true, false, 9.0f, "8 money spent for repairs", 1.0f,
         true},
        {"cart: twice per point, helmet not replaced: 6 + 6", false, false, 100.0f, "12 money spent for repairs", 88.0f,
         false},
        {"dark army in a city by the shortcut", true, true, 100.0f, "11 money spent for repairs", 89.0f, true},
        {"no gold: nothing bought, arrows refilled", true, false, 0.0f, "", 0.0f, false},
    };
    // Every case rebuilds the world and the owner's gold. It then adds either the city at (0,0) or
    // a cart of the same owner at (2,1), beside the army at (1,1).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        const int owner = c.dark ? kDark : kMen;
        Player& player = *Player::list.at(owner);
        player.setGold(c.gold);
        if (c.city)
            City::createItemAt(0, 0, &player);
        else
            armyAt(2, 1, {unit(15, 3, owner)}, owner)->kind = Army::kCart;
        // The mail on three parts drops from 2 to 1, so each unit lacks 3 points. The first unit's
        // helmet is at 0, a destroyed piece to be replaced at its price of 5. Arrows start below
        // maxArrows.
        std::vector<Unit*> members = {unit(15, 3, owner), unit(15, 3, owner)};
        for (Unit* u : members) {
            u->skills.add(u, eWearArmourSkill, 1, false, "");
            wear(*u, kMail, 1);
            u->maxArrows = 10;
        }
        wear(*members[0], kHelmet, 0);
        Army* army = armyAt(1, 1, members, owner);
        // executeOn only acts for armies of current_player (see
        // OnlyTheCurrentPlayersCommandableArmiesTakeOrders), so the dark case needs the dark
        // player to be current.
        current_player = &player;
        RepairArmyCommand().executeOn(army);
        // An empty expected message means nothing was bought, which the command reports as user
        // message 20 instead of a posted text.
        if (*c.message == '\0') {
            EXPECT_TRUE(posted().empty());
            EXPECT_EQ(display.user_messages, std::vector<int>{20});
        } else {
            EXPECT_EQ(posted(), std::vector<std::string>{c.message});
        }
        EXPECT_FLOAT_EQ(player.getGold(), c.goldLeft);
        // A replaced helmet restores the sixth part to the piece's full value of 3 from armour().
        // In the cart case it stays at 0.
        EXPECT_EQ(members[0]->armour[6], c.helmetReplaced ? 3 : 0);
        // Refilling the arrows costs nothing, so it happens even in the zero-gold case.
        EXPECT_EQ(members[1]->arrows, 10) << "arrows are refilled for nothing";
    }
}

// The soldier wears nothing damaged and has nothing to refill, so repairing finds nothing to mend.
TEST_F(CommandActionsTest, NothingToMendShowsMessage20) {
    City::createItemAt(0, 0, &men());
    men().setGold(100.0f);
    Army* army = armyAt(1, 1, {soldier()});
    command("Repair army").executeOn(army);
    EXPECT_EQ(display.user_messages, std::vector<int>{20});
    EXPECT_TRUE(posted().empty());
}

// --- Food ------------------------------------------------------------------------------------

TEST_F(CommandActionsTest, FoodIsSharedEvenlyAndCostsTwoMoves) {
    // Three eaters with room for 10 each; only the first carries food.
    std::vector<Unit*> eaters = units(3);
    const int carried[] = {10, 0, 0};
    for (int i = 0; i < 3; ++i) {
        eaters[i]->ration = 1;
        eaters[i]->maxFood = 10;
        eaters[i]->food = carried[i];
    }
    // This unit has no ration, so it gets no share, but the order still charges it the move cost.
    Unit* noEater = unit();  // gives nothing, still pays the moves
    std::vector<Unit*> members = eaters;
    members.push_back(noEater);
    Army* army = armyAt(5, 5, members);
    command("Distribute food").executeOn(army);
    // 10 / 3 gives 3 each with 1 left over. The remainder goes to the first unit still below its
    // maximum, so the first ends with 4.
    EXPECT_EQ(eaters[0]->food, 4);  // 10 / 3 = 3 each, the one left to the first below its maximum
    EXPECT_EQ(eaters[1]->food, 3);
    EXPECT_EQ(eaters[2]->food, 3);
    EXPECT_EQ(noEater->food, 0);
    // Fixture units start with 4 moves, so 2 left means every member, the non-eater included, paid
    // 2.
    for (const Unit* u : members)
        EXPECT_EQ(u->moves, 2);
    EXPECT_EQ(posted(), std::vector<std::string>{"Food is distributed!"});
}

TEST_F(CommandActionsTest, FoodSharingRefusesTheWholeOrderForOneSlowOrLoneUnit) {
    struct Case {
        const char* name;
        int members;
        std::initializer_list<int> selectedSlots;
        int slowSlot;  // -1 none
    };
    // Whether one selected unit has too few moves, only one unit is selected, or none are, the
    // same message is posted and nothing changes.
    const Case cases[] = {
        {"one selected unit with 1 move", 3, {0, 1, 2}, 1},
        {"a single selected unit", 3, {0}, -1},
        {"nobody selected", 2, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        std::vector<Unit*> members = units(c.members);
        for (Unit* u : members) {
            u->ration = 1;
            u->maxFood = 10;
        }
        members[0]->food = 9;
        if (c.slowSlot >= 0)
            members[c.slowSlot]->moves = 1;
        Army* army = armyAt(5, 5, members);
        select(*army, c.selectedSlots);
        command("Distribute food").executeOn(army);
        EXPECT_EQ(posted(), std::vector<std::string>{"All selected units must have at least 2 move points."});
        // Food and moves stay as they were (9 food, the starting 4 moves), so a refusal charges no
        // one.
        EXPECT_EQ(members[0]->food, 9);
        EXPECT_EQ(members[0]->moves, 4);
    }
}

TEST_F(CommandActionsTest, OnlyNonHeroesThatGaveFoodAwayMayProtest) {
    int giverProtests = 0;
    // Forty seeds drive the random protest roll; the test asks only that the giver protests
    // sometimes but not always.
    for (int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        freshWorld();
        zul::srand(seed);
        Unit* hero = unit();
        hero->hero = true;
        Unit* giver = unit();
        Unit* taker = unit();
        for (Unit* u : {hero, giver, taker}) {
            u->ration = 1;
            u->maxFood = 20;
        }
        hero->food = 10;
        // The hero and the giver each carry 10 and both hand food to the taker. Only the giver, a
        // non-hero, may protest.
        giver->food = 10;  // 20 / 3: 6 each, 2 left over
        Army* army = armyAt(5, 5, {hero, giver, taker});
        command("Distribute food").executeOn(army);
        EXPECT_FALSE(hero->effects.has(eFoodSharingProtestEffect));
        EXPECT_FALSE(taker->effects.has(eFoodSharingProtestEffect));
        giverProtests += giver->effects.has(eFoodSharingProtestEffect) ? 1 : 0;
    }
    // Counts of 0 or 40 would mean the protest never or always happens, not by chance.
    EXPECT_GT(giverProtests, 0);
    EXPECT_LT(giverProtests, 40);
}

// --- Field works and building ------------------------------------------------------------------

TEST_F(CommandActionsTest, AmbushNeedsEnoughMovesOfEveryUnit) {
    struct Case {
        const char* name;
        bool ambusher;
        int moves;  // of 100
        bool made;
    };
    // Thresholds traced from the cases: without the skill a unit needs 60 of 100 moves (59 fails),
    // and with the ambusher skill 20 (19 fails). The fresh unit always has enough, so the slow
    // unit decides.
    const Case cases[] = {
        {"59 per cent without the skill", false, 59, false},
        {"60 per cent without the skill", false, 60, true},
        {"20 per cent with the ambusher skill", true, 20, true},
        {"19 per cent with the ambusher skill", true, 19, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        cell(5, 5).terrain_code = 58;  // forest
        Unit* fresh = unit();
        Unit* slow = unit();
        slow->maxMoves = 100;
        slow->moves = c.moves;
        if (c.ambusher)
            learn(slow, eAmbusherSkill);
        Army* army = armyAt(5, 5, {fresh, slow});
        // The ambush asks whether to lie in wait: "no" leaves nothing and spends nothing.
        journal.lines.clear();
        // No small answer is scripted, so the yes/no question, when it is asked at all, is
        // answered "no".
        command("Make ambush").executeOn(army);
        // The question is asked only when every unit has enough moves.
        EXPECT_EQ(journal.contains("small yes/no: Ambush armies?"), c.made);
        EXPECT_EQ(Ambush::getItemAt(5, 5), nullptr);
        EXPECT_EQ(posted(), std::vector<std::string>{c.made ? "Now stay low. Any movement will reveal you!"
                                                          : "Not enough move points."});
        // Neither the refusal nor the "no" spends moves.
        EXPECT_EQ(slow->moves, c.moves) << "no move points are spent";
        // "yes": the ambush stands.
        screen.smallAnswers = {true};
        command("Make ambush").executeOn(army);
        EXPECT_EQ(Ambush::getItemAt(5, 5) != nullptr, c.made);
        screen.smallAnswers.clear();
    }
    // The plains cell at (7,5) keeps its default terrain, where an ambush is refused whatever the
    // moves.
    messanger->clear();
    Army* onPlains = armyAt(7, 5, {unit()});
    command("Make ambush").executeOn(onPlains);
    EXPECT_EQ(posted(), std::vector<std::string>{"Can't make ambush here."});
}

TEST_F(CommandActionsTest, LairIsRefusedBesideAnOwnLairAndBuiltTwoCellsAway) {
    // This own lair at (6,5) stays for all cases, which share one world without freshWorld.
    Lair::createItemAt(6, 5, &men());
    struct Case {
        const char* name;
        int x;
        int moves;
        bool company;
        std::vector<std::string> posted;
        int userMessage;  // 0 none
        bool built;
    };
    // A lair is refused on the next cell to an own lair, for a guard with company, and with 4
    // moves (user message 21). It is built at x = 8, two cells from the existing lair. "Making
    // hidden lair..." is posted in every case.
    const std::vector<Case> cases = {
        {"beside an own lair", 5, 10, false,
         {"Making hidden lair...", "Can't make lair here, too close to other lair"}, 0, false},
        {"a guard with company", 2, 10, true, {"Making hidden lair..."}, 0, false},
        {"too tired", 8, 4, false, {"Making hidden lair..."}, 21, false},
        {"two cells away", 8, 10, false, {"Making hidden lair..."}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messanger->clear();
        display.user_messages.clear();
        Unit* guard = unit(kGrimGuard, kDwarf);
        guard->moves = c.moves;
        Army* army = armyAt(c.x, 5, {guard});
        if (c.company)
            army->addUnits({unit()});
        command("Make lair").executeOn(army);
        EXPECT_EQ(posted(), c.posted);
        EXPECT_EQ(display.user_messages, c.userMessage == 0 ? std::vector<int>{} : std::vector<int>{c.userMessage});
        Lair* lair = nullptr;
        // Lair::list holds used and unused slots, so only an in-use lair on this case's cell
        // counts.
        for (Lair* l : Lair::list)
            if (l->isInUse() && l->x == c.x && l->y == 5)
                lair = l;
        EXPECT_EQ(lair != nullptr, c.built);
        if (c.built) {
            EXPECT_EQ(lair->armyId, army->id);
            // Building takes the guard from 10 moves to 5.
            EXPECT_EQ(guard->moves, 5);
            EXPECT_EQ(guard->energy, 15);
        } else {
            EXPECT_EQ(guard->moves, c.moves);
            // The army that built nothing is deleted, because the world is not rebuilt between
            // cases.
            del_army(army->id, true);
        }
    }
}

TEST_F(CommandActionsTest, GriffonNest) {
    struct Case {
        const char* name;
        int cities;
        float gold;
        int moves;
        std::vector<std::string> posted;
        int userMessage;
        bool built;
    };
    // Exactly 500 gold builds the nest and 499 fails with user message 15, so the nest costs 500.
    // A single city refuses with a posted text, and 5 moves fail with user message 21.
    const std::vector<Case> cases = {
        {"exactly 500 gold", 2, 500.0f, 10, {}, 0, true},
        {"one castle allows no nest", 1, 500.0f, 10, {"Too many griffon nests"}, 0, false},
        {"499 gold", 2, 499.0f, 10, {}, 15, false},
        {"5 move points", 2, 500.0f, 5, {}, 21, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        // Cities at (0,0) and (0,4); the "one castle" case makes only the first.
        for (int i = 0; i < c.cities; ++i)
            City::createItemAt(0, 4 * i, &men());
        men().setGold(c.gold);
        cell(8, 5).terrain_code = kHillsCode;
        Unit* hero = unit(kDwarfHero2, kDwarf);
        hero->hero = true;
        hero->maxMoves = 10;
        hero->moves = c.moves;
        Army* army = armyAt(8, 5, {unit(), hero});
        command("Build griffon's nest").executeOn(army);
        EXPECT_EQ(posted(), c.posted);
        EXPECT_EQ(display.user_messages, c.userMessage == 0 ? std::vector<int>{} : std::vector<int>{c.userMessage});
        EXPECT_EQ(Gnest::getItemAt(8, 5) != nullptr, c.built);
        if (c.built) {
            // All 500 gold is spent, the cell gets overlay 114, and the hero drops from 10 moves
            // to 4.
            EXPECT_FLOAT_EQ(men().getGold(), 0.0f);
            EXPECT_EQ(cell(8, 5).overlay_code, 114);
            EXPECT_EQ(hero->moves, 4);
            EXPECT_EQ(hero->energy, 14);
        } else {
            EXPECT_FLOAT_EQ(men().getGold(), c.gold);
            EXPECT_EQ(cell(8, 5).overlay_code, 0);
        }
    }
}

TEST_F(CommandActionsTest, BuildersCompleteAnAbatisOnlyAtFullHitPoints) {
    RepairingLogic repairing;
    struct Case {
        const char* name;
        // Each level-5 builder adds 15 through RepairingLogic, so two reach 30 and complete the
        // abatis while one leaves it under construction at 15.
        int builders;  // of level 5: 15 hit points each on forest
        int state;
        int hitPoints;
    };
    const Case cases[] = {
        {"two builders reach 30", 2, eInOrder, 30},
        {"one builder falls short", 1, eUnderConstruction, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        // The builder skill gets the repairing logic again after each freshWorld, before any unit
        // learns it.
        defineSkill(eBuilderSkill).impl = &repairing;
        cell(5, 5).terrain_code = 58;
        // A non-builder comes first, so builders are looked for among all members, not only in the
        // first slot.
        std::vector<Unit*> members = {unit()};  // no builder
        for (int i = 0; i < c.builders; ++i) {
            Unit* builder = unit();
            learn(builder, eBuilderSkill, 5);
            members.push_back(builder);
        }
        Army* army = armyAt(5, 5, members);
        command("Create abatis").executeOn(army);
        EXPECT_EQ(posted(), std::vector<std::string>{"Creating abatis!"});
        Abatis* abatis = Abatis::getItemAt(5, 5);
        ASSERT_NE(abatis, nullptr);
        EXPECT_EQ(abatis->state, c.state);
        EXPECT_EQ(abatis->hitPoints, c.hitPoints);
        // The built tile goes on the cell whether or not the abatis is complete.
        EXPECT_EQ(cell(5, 5).overlay_code, Abatis::kBuiltTileCode);
    }

    messanger->clear();
    // This army has no builder, so no abatis is made on its cell.
    Army* idle = armyAt(7, 5, {unit()});
    command("Create abatis").executeOn(idle);
    EXPECT_EQ(posted(), std::vector<std::string>{
                            "Not enough builders to accomplish task \n(at least 1 builder is required)."});
    EXPECT_EQ(Abatis::getItemAt(7, 5), nullptr);
}

TEST_F(CommandActionsTest, RebuildTestOfASite) {
    struct Case {
        const char* name;
        int owner;
        bool capturable;
        int state;
        int hitPoints;  // of 20
        bool armyOnIt;
        bool rebuildable;
    };
    // From the cases: an own site can be rebuilt when damaged (10 of 20), razed, or under
    // construction. A capturable site of a player not allied cannot, but one that cannot be
    // captured can. An allied player's damaged site can.
    const Case cases[] = {
        {"own damaged site", kMen, true, eInOrder, 10, false, true},
        {"own site in good repair", kMen, true, eInOrder, 20, false, false},
        {"own razed site", kMen, true, eRazed, 20, false, true},
        {"own site under construction", kMen, true, eUnderConstruction, 20, false, true},
        {"capturable site of a player not allied", kDwarves, true, eInOrder, 10, false, false},
        {"damaged site of a player not allied that cannot be captured", kDwarves, false, eInOrder, 10, false, true},
        {"allied player's damaged site", kDwarves, true, eInOrder, 10, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a name starting with "allied player" makes the two players allies. That case comes
        // last because the world is not rebuilt and the alliance persists.
        if (std::string(c.name).find("allied player") == 0) {
            men().allyWithPlayer(*Player::list.at(kDwarves));
            Player::list.at(kDwarves)->allyWithPlayer(men());
        }
        Mine* site = Mine::createItemAt(6, 6, Player::list.at(c.owner));
        site->capturable = c.capturable;
        site->state = c.state;
        site->hitPoints = c.hitPoints;
        EXPECT_EQ(is_rebuildable_site(site), c.rebuildable);
        // Destroying the mine frees the cell for the next case's mine at the same place.
        site->destroy();
    }
    // A freshly built abatis counts as rebuildable until an army stands on its cell.
    Abatis* abatis = Abatis::build(&cell(4, 4));
    EXPECT_TRUE(is_rebuildable_site(abatis));
    armyAt(4, 4, {unit()});
    EXPECT_FALSE(is_rebuildable_site(abatis)) << "an army stands on it";
}

// --- Skills ----------------------------------------------------------------------------------

TEST_F(CommandActionsTest, ANonStackableSkillIsUsedByTheNextHolderOnlyAfterAFailure) {
    struct Case {
        const char* name;
        int stackable;
        int firstCode;
        int users;
    };
    // With non-stackable skills, a first holder that answers 0 ends the order. Codes 1 and 2 both
    // pass it on to the next holder, who answers 0 and stops it at 2 users. A stackable skill runs
    // for all 3 holders.
    const Case cases[] = {
        {"first succeeds", eNonStackableSkill, 0, 1},
        {"first fails", eNonStackableSkill, 1, 2},
        {"first cannot", eNonStackableSkill, 2, 2},
        {"stackable: everyone", eStackableSkill, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        ScriptedLogic scripted;
        userSkill(50, "Scout", scripted, c.stackable);
        std::vector<Unit*> holders = units(3);
        for (Unit* u : holders)
            learn(u, 50);
        Unit* without = unit();
        // A unit without the skill sits between the holders; it must be skipped without breaking
        // the order of holders.
        Army* army = armyAt(5, 5, {holders[0], without, holders[1], holders[2]});
        scripted.codes[holders[0]] = c.firstCode;
        // Pick 0 selects the only entry, "Scout".
        screen.listPicks = {0};
        command("Use skill").executeOn(army);
        ASSERT_EQ(static_cast<int>(scripted.users.size()), c.users);
        std::vector<std::string> expected;
        for (int i = 0; i < c.users; ++i) {
            // Users follow army order among the holders, and each use posts its own message.
            EXPECT_EQ(scripted.users[i], holders[i]);
            expected.push_back("used by " + std::to_string(holders[i]->id));
        }
        EXPECT_EQ(posted(), expected);
        // The list is shown once per order, however many units then act.
        ASSERT_EQ(screen.lists.size(), 1u);
        EXPECT_EQ(screen.lists[0].title, "Use skill!");
        EXPECT_EQ(screen.lists[0].entries, std::vector<std::string>{"Scout"});
        screen.lists.clear();
    }
}

TEST_F(CommandActionsTest, SkillTitlesAreMergedAndTheFirstSkillOfATitleIsUsed) {
    ScriptedLogic first, second, other;
    // Skills 50 and 51 share the verb "Hunt", so they make one entry. Skill 52 has an empty verb,
    // so its name "Trap" is listed instead.
    userSkill(50, "Hunt", first, eStackableSkill);
    userSkill(51, "Hunt", second, eStackableSkill);
    userSkill(52, "", other, eStackableSkill).name = "Trap";
    Unit* a = unit();
    learn(a, 50);
    learn(a, 52);
    Unit* b = unit();
    learn(b, 50);
    Unit* c = unit();
    learn(c, 51);
    Army* army = armyAt(5, 5, {a, b, c});
    screen.listPicks = {0};
    command("Use skill").executeOn(army);
    ASSERT_EQ(screen.lists.size(), 1u);
    // Duplicate titles are merged, keeping the order in which they were first met.
    EXPECT_EQ(screen.lists[0].entries, (std::vector<std::string>{"Hunt", "Trap"}));
    // Picking "Hunt" runs skill 50, the first skill with that title, for both of its holders. Unit
    // c holds only skill 51 and does nothing.
    EXPECT_EQ(first.users, (std::vector<Unit*>{a, b}));
    EXPECT_TRUE(second.users.empty());
}

TEST_F(CommandActionsTest, UseSkillRefusals) {
    ScriptedLogic scripted;
    qvx::Skill& skill = userSkill(50, "Scout", scripted, eStackableSkill);
    // A move cost and a cooldown are set so the checks below would catch any charge made by a
    // refused order.
    skill.mpCost = 1;
    skill.cooldown = 2;
    struct Case {
        const char* name;
        std::function<Army*()> make;
        std::vector<std::string> posted;
        bool listShown;
    };
    // Refusals: nothing selected, the army is a cart, no selected unit holds a usable skill, or
    // the list dialog is cancelled (no pick scripted). Only the last one shows the list.
    const std::vector<Case> cases = {
        {"nothing selected",
         [&] {
             Unit* u = unit();
             learn(u, 50);
             Army* army = armyAt(5, 5, {u});
             army->unselectAll();
             return army;
         },
         {"Select a unit or units to use a skill."}, false},
        {"a cart",
         [&] {
             Unit* u = unit();
             learn(u, 50);
             Army* army = armyAt(5, 5, {u});
             army->kind = Army::kCart;
             return army;
         },
         {"Not allowed!"}, false},
        {"no skills among the selected",
         [&] {
             Unit* u = unit();
             learn(u, 50);
             Army* army = armyAt(5, 5, {unit(), u});
             select(*army, {0});
             return army;
         },
         {"Selected units do not have any skills to use!"}, false},
        {"the list dialog cancelled",
         [&] {
             Unit* u = unit();
             learn(u, 50);
             return armyAt(5, 5, {u});
         },
         {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messanger->clear();
        screen.lists.clear();
        // A pending choice is stored before each case; a refused order must leave it in place.
        pending_skill_choice.store(std::make_unique<qvx::SkillLogicData>(), 50);
        Army* army = c.make();
        UseSkillCommand().executeOn(army);  // the shortcut: no availability test
        EXPECT_EQ(posted(), c.posted);
        EXPECT_EQ(screen.lists.size(), c.listShown ? 1u : 0u);
        EXPECT_TRUE(scripted.users.empty());
        for (const Unit* u : army->getUnits()) {
            // 4 is the fixture's starting moves, so no move cost was taken.
            EXPECT_EQ(u->moves, 4) << "nothing charged";
            EXPECT_EQ(u->skills.getCooldown(50), 0);
        }
        EXPECT_NE(pending_skill_choice.get(), nullptr) << "a refused order keeps the pending choice";
        // The case's army is removed because the world is not rebuilt between cases.
        del_army(army->id, true);
    }
}

TEST_F(CommandActionsTest, UseSkillDropsThePendingChoiceBeforeTheUnitsAct) {
    ScriptedLogic scripted;
    userSkill(50, "Jump", scripted, eStackableSkill);
    Unit* jumper = unit();
    learn(jumper, 50);
    Army* army = armyAt(5, 5, {jumper});
    pending_skill_choice.store(std::make_unique<qvx::SkillLogicData>(), 50);
    screen.listPicks = {0};
    command("Use skill").executeOn(army);
    // The logic saw no pending choice when it ran, so the command cleared it before any unit
    // acted.
    EXPECT_EQ(scripted.pendingSeen, std::vector<bool>{false});
    // -1 is what skillId() reports once the pending choice is gone.
    EXPECT_EQ(pending_skill_choice.skillId(), -1);
}

// --- Spells --------------------------------------------------------------------------------

class CastSpellTest : public CommandActionsTest {
protected:
    // Template id of the test casters; SetUp names it so the chant messages read "Healer is
    // chanting ...".
    static constexpr int kHealer = 6;

    void SetUp() override {
        CommandActionsTest::SetUp();
        tables.unitTemplate(kHealer).typeName = "Healer";
    }
    // A healer with a caster of the book.
    Unit* caster(int book) {
        // The caster is created for the new unit's id and filled into its spellCaster field.
        Unit* u = unit(kHealer, 0);
        qvx::createspellcaster(book, u->id, u->spellCaster);
        return u;
    }
    static int chants(const std::string& spell) {
        // Counts exact matches only, so each chant of the spell by a caster adds one.
        const std::vector<std::string> texts = posted();
        return static_cast<int>(std::count(texts.begin(), texts.end(), "Healer is chanting " + spell));
    }
    static int points(const Unit* u) { return u->getSpellCaster()->castingPoints; }
};

TEST_F(CastSpellTest, ASingleCasterSpellIsCastOnceAndAnotherByEveryCaster) {
    struct Case {
        const char* name;
        int book;
        const char* spell;
        int chants;
    };
    const Case cases[] = {
        {"single caster", qvx::eWhiteSpellBook, "Heal", 1},
        {"every caster", qvx::eBlackSpellBook, "Restore Magic Armor", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        Army* army = armyAt(5, 5, {caster(c.book), unit(), caster(c.book)});
        // A first run with pick -1 cancels the dialog and only collects the offered names, so the
        // index of the spell can be found before the real cast.
        const std::vector<std::string> names = [&] {
            screen.lists.clear();
            screen.listPicks = {-1};
            command("Cast spell").executeOn(army);
            return screen.lists.at(0).entries;
        }();
        const auto at = std::find(names.begin(), names.end(), c.spell);
        ASSERT_NE(at, names.end());
        // The offered spells are sorted by name, so the index found here is the one the second run
        // receives.
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
        screen.listPicks = {static_cast<int>(at - names.begin())};
        command("Cast spell").executeOn(army);
        EXPECT_EQ(screen.lists.back().title, "Cast spell!");
        EXPECT_EQ(chants(c.spell), c.chants);
    }
}

TEST_F(CastSpellTest, CastersWithoutABookAndWithoutSpells) {
    struct Case {
        const char* name;
        std::function<Army*()> make;
        std::vector<std::string> posted;
        std::vector<std::string> offered;  // empty: no list shown
    };
    // A caster whose book serial is unknown posts its own message, yet the known caster's spells,
    // sorted, are still offered. With only unknown or unreadable books, "Can not read this
    // spellbook!" follows and no list is shown. A selection without casters is refused before any
    // book is read.
    const std::vector<Case> cases = {
        {"an unknown book beside a known one",
         [&] {
             Unit* lost = caster(qvx::eWhiteSpellBook);
             lost->getSpellCaster()->bookSerial = 99;
             return armyAt(5, 5, {lost, caster(qvx::eDwarvenShamanSpellBook)});
         },
         {"Unknown spell book, unable to read!"}, {"Grow Mountain", "Heal"}},
        {"only an unknown book",
         [&] {
             Unit* lost = caster(qvx::eWhiteSpellBook);
             lost->getSpellCaster()->bookSerial = 99;
             return armyAt(5, 5, {lost});
         },
         {"Unknown spell book, unable to read!", "Can not read this spellbook!"}, {}},
        {"a caster too weak for its book's spells",
         [&] {
             Unit* weak = caster(qvx::eWhiteSpellBook);
             weak->getSpellCaster()->power = 1;
             return armyAt(5, 5, {weak});
         },
         {"Can not read this spellbook!"}, {}},
        {"no caster selected",
         [&] {
             Army* army = armyAt(5, 5, {unit(), caster(qvx::eWhiteSpellBook)});
             select(*army, {0});
             return army;
         },
         {"Select spell caster(s) to cast a spell!"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        screen.lists.clear();
        Army* army = c.make();
        CastSpellCommand().executeOn(army);  // the shortcut: no availability test
        EXPECT_EQ(posted(), c.posted);
        if (c.offered.empty()) {
            EXPECT_TRUE(screen.lists.empty());
        } else {
            ASSERT_EQ(screen.lists.size(), 1u);
            EXPECT_EQ(screen.lists[0].entries, c.offered);
        }
    }
}

TEST_F(CastSpellTest, ACancelledChoiceCastsAndChargesNothing) {
    Unit* healer = caster(qvx::eWhiteSpellBook);
    Army* army = armyAt(5, 5, {healer});
    const int before = points(healer);
    // No pick is scripted, so the dialog counts as cancelled.
    command("Cast spell").executeOn(army);  // no pick scripted: cancelled
    ASSERT_EQ(screen.lists.size(), 1u);
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(points(healer), before);
    // An empty spell_force means no spell was left in effect by the cancelled order.
    EXPECT_EQ(qvx::spell_force().size(), 0u);
}

}  // namespace
}  // namespace qvtest
