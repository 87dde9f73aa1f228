// The wild map's sites: gold mines with their slaves and bandit guards, bridges, abatis, traps,
// dumps, plants, halfling homes, dwarven lairs and the ambush's choice of enemies, with the
// values a damaged saved game may bring.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "abilities/skill_logic.h"
#include "app/common/selection.h"
#include "army/unit_kinds.h"
#include "rules/effect_state.h"
#include "rules/effect_template.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/settlement_fixture.h"
#include "support/equipment_tables_fixture.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

// The race index that SetUp marks as beasts.
constexpr int kWildBeastRace = 9;
// Overlay code used for a road in the abatis and ambush tests.
constexpr int kRoad = 62;
constexpr int kBow = 1;  // the weapon whose type shoots (1)

// Two weapon records; only index kBow has the shooting type, so a unit holding weapon 0 cannot
// shoot.
std::vector<WeaponData> shooting_weapons() {
    std::vector<WeaponData> records(2);
    records[kBow].type = 1;
    return records;
}

class WildSitesTest : public SettlementTest {
protected:
    // Besides marking the beast race, SetUp gives race 0 an intel value of 3.
    void SetUp() override {
        SettlementTest::SetUp();
        tables.race(kWildBeastRace).beast = true;
        tables.race(0).intel = 3;
    }
    std::vector<std::string> actionsOf(StaticMapObj& site, Army* army) {
        std::vector<std::string> actions;
        site.getActions(actions, army);
        return actions;
    }
    static bool has(const std::vector<std::string>& list, const std::string& entry) {
        return std::find(list.begin(), list.end(), entry) != list.end();
    }
    bool said(const std::string& text) { return has(messages(), text); }
    // Teaches every unit the skill at level 1 and returns the same units, so callers can still
    // compare pointers.
    static std::vector<Unit*> withSkill(std::vector<Unit*> members, int skill) {
        for (Unit* u : members)
            learn(u, skill, 1);
        return members;
    }
    static int inUse(const std::vector<Unit*>& members) {
        return static_cast<int>(std::count_if(members.begin(), members.end(), [](const Unit* u) { return u->isInUse(); }));
    }

    // Equipment tables built from the shooting_weapons records, one default shield and one default
    // armour; they stay alive as long as the fixture.
    EquipmentTables equipment{shooting_weapons(), {ShieldData()}, {ArmourData()}};
};

// --- Mine ------------------------------------------------------------------------------------

TEST_F(WildSitesTest, MineSlavesDeployedAndFreed) {
    runCases({
        {"workforce 25, a knight and 6 slaves selected: the first five slots hold 4 slaves",
         [&] {
             Mine* mine = Mine::createItemAt(5, 3, &player(kMen));
             mine->workers = 25;
             std::vector<Unit*> members = band(1, kMen);
             for (Unit* slave : withSkill(band(6, kMen), eSlaveSkill))
                 members.push_back(slave);
             Army* army = armyAt(5, 3, members, kMen);
             EXPECT_TRUE(has(actionsOf(*mine, army), "Deploy slaves"));
             // Only the first five slots are considered, so the knight and four slaves. The four
             // slaves go to the mine, and at 2 income each the income becomes 25 + 8. The army
             // keeps the knight and the two slaves outside those slots.
             mine->performAction("Deploy slaves", army);
             EXPECT_EQ(mine->slaves, 4);
             EXPECT_EQ(mine->getMoneyIncome(), 25 + 8);
             EXPECT_TRUE(army->isInUse());
             EXPECT_EQ(army->getUnitCount(), 3);
         }},
        {"an army of slaves that fits goes once, the selection with it",
         [&] {
             Mine* mine = Mine::createItemAt(5, 3, &player(kMen));
             mine->workers = 10;
             Army* army = armyAt(5, 3, withSkill(band(3, kMen), eSlaveSkill), kMen);
             selected_army = army;
             LogCapture log(zul::eLogWarning);
             // When every slave fits, the whole army is deleted and the selection pointing at it
             // is cleared. A second deletion would log an error, and the log capture must show
             // none.
             mine->performAction("Deploy slaves", army);
             EXPECT_EQ(mine->slaves, 3);
             EXPECT_FALSE(army->isInUse());
             EXPECT_EQ(selected_army, nullptr);
             EXPECT_FALSE(log.contains("Error")) << "deleted once";
         }},
        {"a full mine offers no deployment; freeing asks a player who is not evil",
         [&] {
             Mine* mine = Mine::createItemAt(5, 3, &player(kMen));
             mine->workers = 20;
             mine->slaves = 10;
             Army* army = armyAt(5, 3, withSkill(band(1, kMen), eSlaveSkill), kMen);
             const std::vector<std::string> actions = actionsOf(*mine, army);
             // At 20 workers and 10 slaves the mine takes no more slaves, but freeing is still
             // offered to the men's army. The dark army is not offered freeing.
             EXPECT_FALSE(has(actions, "Deploy slaves"));
             EXPECT_TRUE(has(actions, "Free slaves"));
             Army* dark = armyAt(6, 3, band(1, kDark, 3), kDark);
             EXPECT_FALSE(has(actionsOf(*mine, dark), "Free slaves"));
         }},
    });

    struct Freed {
        int slaves;
        int nobleDeeds;
    };
    // Freeing 15 slaves earns 10 noble deeds; freeing 14 earns 5. Either way the mine ends with no
    // slaves.
    for (const Freed f : {Freed{15, 10}, Freed{14, 5}}) {
        SCOPED_TRACE(f.slaves);
        freshWorld();
        Mine* mine = Mine::createItemAt(5, 3, &player(kMen));
        mine->slaves = f.slaves;
        mine->performAction("Free slaves", armyAt(5, 3, band(1, kMen), kMen));
        EXPECT_EQ(mine->slaves, 0);
        EXPECT_EQ(player(kMen).getReputation().getNobleDeeds(), f.nobleDeeds);
    }
}

TEST_F(WildSitesTest, MineGuardsSurrenderToTwiceTheirNumberAndCaptures) {
    struct Row {
        const char* name;
        int entering;
        bool helpNear;  // an army of the mine's owner beside it
        bool asked;
    };
    const Row rows[] = {
        {"6 against 3", 6, false, true},
        {"5 against 3", 5, false, false},
        {"6 against 3 with help beside the mine", 6, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        freshWorld();
        Mine* mine = Mine::createItemAt(5, 3, &player(kNeutral));
        // The bandit army is created off-site at (0, 7) and then made the mine's army.
        Army* bandits = armyAt(0, 7, band(3, kNeutral), kNeutral);
        mine->setArmy(bandits);
        if (r.helpNear)
            armyAt(6, 4, band(2, kNeutral), kNeutral);
        services.screen.surrenderAnswer = true;
        // Surrender is offered only when the entering units are at least twice the bandits (6
        // against 3) and no army of the mine's owner stands beside it. An accepted surrender moves
        // both the mine and the bandits to the entering side.
        mine->askBeforeEnter(band(r.entering, kMen));
        EXPECT_EQ(services.journal.contains("surrender: Bandits 3"), r.asked);
        EXPECT_EQ(mine->owner, r.asked ? kMen : kNeutral);
        EXPECT_EQ(bandits->owner, r.asked ? kMen : kNeutral);
    }

    // Beasts alone take nothing and are told nothing; men take it and hear of the bandits.
    freshWorld();
    Mine* mine = Mine::createItemAt(5, 3, &player(kNeutral));
    std::vector<Unit*> wolves = band(2, kMen, kWildBeastRace);
    for (Unit* u : wolves)
        u->size = 1;
    // Two beast-race units of size 1 neither capture the mine nor trigger the board message. A
    // single man does both.
    EXPECT_FALSE(mine->onCapture(wolves));
    EXPECT_FALSE(services.journal.contains("board: gold mine"));
    EXPECT_TRUE(mine->onCapture(band(1, kMen)));
    EXPECT_TRUE(services.journal.contains("board: gold mine"));
    EXPECT_EQ(mine->owner, kMen);
}

// --- Bridge and abatis -----------------------------------------------------------------------

TEST_F(WildSitesTest, ABridgeBreaksAndIsRebuilt) {
    cell(4, 4).overlay_code = 68;
    // Building from an intact bridge code records that code as the bridge's intact form.
    Bridge* bridge = Bridge::create_from_map(4, 4);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->intactCode, 68);
    // Razing swaps in the broken code, and crossing then uses the terrain's movement cost.
    // Rebuilding restores both the code and the bridge's own cost of 1 mp and 1 ep.
    bridge->raze();
    EXPECT_EQ(cell(4, 4).overlay_code, 158);
    EXPECT_TRUE(bridge->useTerrainMoveCost) << "the water's cost";
    bridge->rebuild();
    EXPECT_EQ(cell(4, 4).overlay_code, 68);
    EXPECT_FALSE(bridge->useTerrainMoveCost);
    EXPECT_EQ(bridge->getMoveCost().mp, 1);
    EXPECT_EQ(bridge->getMoveCost().ep, 1);

    // The map's broken bridge starts razed and knows its whole form.
    cell(6, 4).overlay_code = 161;
    // A bridge read from a broken code starts razed and keeps that code on the map, while already
    // knowing its intact code.
    Bridge* broken = Bridge::create_from_map(6, 4);
    EXPECT_EQ(broken->state, eRazed);
    EXPECT_EQ(broken->intactCode, 71);
    EXPECT_EQ(cell(6, 4).overlay_code, 161);

    struct Code {
        int code;
        int broken;
        int intact;
        bool bridge;
    };
    // A broken code maps to itself under broken_bridge_code and an intact code to itself under
    // intact_bridge_code. A code that is not a bridge, such as the road, is returned unchanged by
    // both functions.
    for (const Code c : {Code{68, 158, 68, true}, Code{77, 163, 77, true}, Code{163, 163, 77, true},
                         Code{62, 62, 62, false}, Code{164, 164, 164, false}}) {
        EXPECT_EQ(broken_bridge_code(c.code), c.broken) << c.code;
        EXPECT_EQ(intact_bridge_code(c.code), c.intact) << c.code;
        EXPECT_EQ(is_bridge_tile(c.code), c.bridge) << c.code;
    }
}

TEST_F(WildSitesTest, AbatisBuiltWorkedRazedAndBlocking) {
    struct Row {
        const char* name;
        int terrain;
        int road;
        int builder;     // hit points a builder of level 2 adds
        int demolisher;  // hit points a demolisher of level 2 takes
    };
    // On the plains road a level-2 builder adds 2 hit points and a level-2 demolisher removes 6.
    // On hills off the road the figures are reversed: 6 and 2.
    const Row rows[] = {
        {"on a road over plains", kPlainsCode, kRoad, 2, 6},
        {"on hills off the road", kHillsCode, 0, 6, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        freshWorld();
        cell(4, 4).terrain_code = r.terrain;
        cell(4, 4).overlay_code = r.road;
        // A newly built abatis starts at 0 hit points, under construction. It remembers the cell's
        // previous overlay so that razing can restore it.
        Abatis* abatis = Abatis::build(&cell(4, 4));
        ASSERT_NE(abatis, nullptr);
        EXPECT_EQ(abatis->hitPoints, 0);
        EXPECT_EQ(abatis->state, eUnderConstruction);
        EXPECT_EQ(abatis->previousObjectCode, r.road);
        EXPECT_EQ(cell(4, 4).overlay_code, 138);
        abatis->repair(2);
        EXPECT_EQ(abatis->hitPoints, r.builder);
        abatis->hitPoints = 20;
        abatis->demolish(2);
        EXPECT_EQ(abatis->hitPoints, 20 - r.demolisher);
        abatis->raze();
        EXPECT_FALSE(abatis->isInUse());
        EXPECT_EQ(cell(4, 4).overlay_code, r.road);
    }

    // Finished, an army sent onto it stays and, with a sapper, is asked to raze it.
    freshWorld();
    // An abatis created from an existing tile is finished, at 30 hit points.
    Abatis* abatis = Abatis::create_from_tile(&cell(4, 4));
    ASSERT_NE(abatis, nullptr);
    EXPECT_EQ(abatis->hitPoints, 30);
    Army* army = armyAt(3, 4, band(2, kDwarves), kDwarves);
    Unit* sapper = army->getUnits().front();
    sapper->skills.add(sapper, eDemolisherSkill, 1, false, "");
    services.screen.yesNoAnswer = false;
    // With a sapper in the army, entering prompts the raze question. Answering no keeps the army
    // out and leaves the abatis standing.
    EXPECT_FALSE(abatis->askBeforeEnter(army->getUnits()));
    EXPECT_TRUE(services.journal.contains("large yes/no: Raze abatis?"));
    EXPECT_TRUE(abatis->isInUse());
    abatis->state = eUnderConstruction;
    EXPECT_TRUE(abatis->askBeforeEnter(army->getUnits())) << "builders walk into their work";
}

// --- Trap ------------------------------------------------------------------------------------

TEST_F(WildSitesTest, ATrapTakesOneWalkerOrALoneWalkersArmy) {
    struct Row {
        const char* name;
        int walkers;
        int flyers;
        int sneakers;
        int walkersLeft;  // -1: the army is gone
        bool sprung;
    };
    // Walkers are units without the flight or sneak skill. With several walkers the trap takes
    // one. A lone walker loses its whole army, even with a flyer alongside. Flyers only, sneakers
    // only or the trap owner's allies pass without springing it.
    const Row rows[] = {
        {"three walkers lose one", 3, 0, 0, 2, true},
        {"a lone walker with a flyer: the army goes", 1, 1, 0, -1, true},
        {"flyers only pass", 0, 2, 0, 0, false},
        {"sneakers only pass", 0, 0, 2, 0, false},
        {"the owner's allies pass", 0, 0, 0, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        freshWorld();
        Trap* trap = Trap::createItemAt(4, 4, &player(kDwarves));
        std::vector<Unit*> walkers = band(r.walkers, kMen);
        std::vector<Unit*> members = walkers;
        for (Unit* u : withSkill(band(r.flyers, kMen), eFlightSkill))
            members.push_back(u);
        for (Unit* u : withSkill(band(r.sneakers, kMen), eSneakSkill))
            members.push_back(u);
        // When a row asks for no units, the army is built from the trap owner's dwarves instead.
        const bool allies = members.empty();
        if (allies)
            members = band(2, kDwarves);
        Army* army = armyAt(4, 4, members, allies ? kDwarves : kMen);
        // onCapture returns false whether or not the trap springs. A sprung trap is removed, shows
        // its message and plays the blood sprite on the trap's cell.
        EXPECT_FALSE(trap->onCapture(army->getUnits()));
        EXPECT_EQ(trap->isInUse(), !r.sprung);
        EXPECT_EQ(said("Trap!!! Aaaaaarrghhhhrhh...."), r.sprung);
        EXPECT_EQ(services.journal.contains("sprite: assets/sprites/blood.bmp 5x1 at 4,4 fps 5"), r.sprung);
        if (r.walkersLeft < 0) {
            EXPECT_FALSE(army->isInUse());
        } else {
            EXPECT_TRUE(army->isInUse());
            EXPECT_EQ(inUse(walkers), r.walkersLeft);
        }
    }
}

// A disarming logic that answers the scripted codes in turn (none left: 1, failed) and notes
// who tried.
class ScriptedDisarm : public qvx::SkillLogic {
public:
    // Pops the next scripted code for every call; code 0 means disarmed, and an empty script
    // answers 1, a failure.
    SkillUseInfo use(const SkillUseContext& context, qvx::SkillState&) override {
        tried.push_back(context.unit);
        const int code = codes.empty() ? 1 : codes.front();
        if (!codes.empty())
            codes.pop_front();
        return SkillUseInfo(code, false, 0);
    }
    std::deque<int> codes;
    std::vector<Unit*> tried;
};

TEST_F(WildSitesTest, DisarmersTryInTurnUntilOneSucceeds) {
    // The skill record is looked up as const and patched to use the scripted logic. The original
    // logic is put back after the rows.
    auto* record = const_cast<qvx::Skill*>(find_skill(eDisarmTrapSkill));
    ASSERT_NE(record, nullptr);
    qvx::SkillLogic* const ours = record->impl;
    ScriptedDisarm disarm;
    record->impl = &disarm;
    struct Row {
        const char* name;
        std::deque<int> codes;
        int tries;
        bool disarmed;
    };
    // Disarmers try in slot order until one returns 0, and the third, unskilled unit never tries.
    // In every case the trap is removed; on a failure it also takes one unit, so only 2 of the 3
    // remain in use.
    const Row rows[] = {
        {"the first fails, the second disarms", {1, 0}, 2, true},
        {"both fail: sprung", {1, 1}, 2, false},
        {"the first disarms: the second never tries", {0}, 1, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        freshWorld();
        disarm.codes = r.codes;
        disarm.tried.clear();
        Trap* trap = Trap::createItemAt(4, 4, &player(kDwarves));
        std::vector<Unit*> members = withSkill(band(2, kMen), eDisarmTrapSkill);
        members.push_back(band(1, kMen).front());
        Army* army = armyAt(4, 4, members, kMen);
        EXPECT_EQ(trap->onCapture(army->getUnits()), r.disarmed);
        EXPECT_FALSE(trap->isInUse());
        ASSERT_EQ(static_cast<int>(disarm.tried.size()), r.tries);
        EXPECT_EQ(disarm.tried[0], members[0]);
        EXPECT_EQ(said("Trap disarmed!"), r.disarmed);
        EXPECT_EQ(inUse(members), r.disarmed ? 3 : 2);
    }
    record->impl = ours;
}

// --- Dump, plant, halfling home, dwarven lair ------------------------------------------------

TEST_F(WildSitesTest, ADumpFillsQuiversAndFeeds) {
    Dump* dump = Dump::createItemAt(4, 4, &player(kDwarves));
    dump->arrows = 5;
    Unit* archer = band(1, kDwarves).front();
    archer->weapon = kBow;
    archer->maxArrows = 8;
    archer->arrows = 0;
    Unit* footman = band(1, kDwarves).front();
    footman->maxArrows = 8;
    armyAt(4, 4, {footman, archer}, kDwarves);
    // Only units holding the shooting weapon are refilled, limited by the dump's stock: 5 arrows
    // against room for 8 gives 5, which empties the dump.
    dump->onEnter({footman, archer});
    EXPECT_EQ(archer->arrows, 5);
    EXPECT_EQ(footman->arrows, 0) << "no bow, no arrows";
    EXPECT_EQ(dump->arrows, 0);
    // addFood returns the amount it took, which is the room left below kFoodLimit, and the dump is
    // then full.
    EXPECT_EQ(dump->addFood(100), Dump::kFoodLimit - dump->food);
    EXPECT_EQ(dump->food, Dump::kFoodLimit);
    dump->food = 0;
    // A dump that evolves with 0 food is removed.
    dump->evolve();
    EXPECT_FALSE(dump->isInUse()) << "a dump without food goes";
}

TEST_F(WildSitesTest, PlantsFeedTheSelectedUnitsWhilePortionsLast) {
    struct Row {
        const char* name;
        int kind;
        int effect;  // -1: nobody is affected
    };
    const Row rows[] = {
        {"white mushroom", Plant::eWhiteMushroom, eMushroomPoisonEffect},
        {"red flower", Plant::eRedFlower, eRedFlowerEffect},
        {"a saved kind 5 feeds nobody", 5, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        freshWorld();
        Plant* plant = Plant::createItemAt(4, 4, &player(kNeutral));
        plant->kind = r.kind;
        plant->portions = 4;
        std::vector<Unit*> eaters = band(6, kMen);
        Army* army = armyAt(4, 4, eaters, kMen);
        // Only the first 4 of the 6 selected eaters receive the plant's effect, one per portion.
        // Once the portions run out, the plant is removed. An unknown kind feeds nobody and
        // remains.
        plant->performAction("Eat plant", army);
        for (int i = 0; i < 6; ++i) {
            const bool fed = r.effect >= 0 && i < 4;
            EXPECT_EQ(fed && eaters[i]->effects.getLevel(r.effect) > 0, fed) << i;
        }
        EXPECT_EQ(plant->isInUse(), r.effect < 0);
    }
    freshWorld();
    Plant* plant = Plant::createItemAt(4, 4, &player(kNeutral));
    // A new plant that evolves holds 2 portions and stays in use.
    plant->evolve();
    EXPECT_EQ(plant->portions, 2);
    EXPECT_TRUE(plant->isInUse());
}

TEST_F(WildSitesTest, HalflingHomeGrowsAndSellsCarts) {
    HalflingHome* home = HalflingHome::createItemAt(4, 4, &player(kNeutral));
    home->foodStock = 180;
    home->population = 11;
    home->hiredThisTurn = 4;
    // Evolving adds 20 food stock (180 to 200) and one halfling (11 to 12), and resets the turn's
    // hires to 0.
    home->evolve();
    EXPECT_EQ(home->foodStock, 200);
    EXPECT_EQ(home->population, 12);
    EXPECT_EQ(home->hiredThisTurn, 0);

    // A cart bought beside a free cell takes 120 stock and the price.
    player(kMen).setGold(500.0f);
    Army* buyer = armyAt(4, 4, band(1, kMen), kMen);
    EXPECT_TRUE(has(actionsOf(*home, buyer), "Buy Food"));
    EXPECT_TRUE(has(actionsOf(*home, buyer), "Hire halflings"));
    services.screen.foodCartAnswer = true;
    // An accepted food cart takes 120 of the 200 stock and charges 200 gold, leaving 80 stock and
    // 300 gold.
    home->performAction("Buy Food", buyer);
    EXPECT_EQ(home->foodStock, 80);
    EXPECT_FLOAT_EQ(player(kMen).getGold(), 300.0f);

    // No free cell around: no cart, stock and gold kept.
    home->foodStock = 200;
    // Fills the eight cells around the home with deep water, which leaves no free cell for a cart.
    for (int y = 3; y <= 5; ++y)
        for (int x = 3; x <= 5; ++x)
            if (x != 4 || y != 4)
                cell(x, y).terrain_code = kDeepWaterCode;
    home->performAction("Buy Food", buyer);
    EXPECT_EQ(home->foodStock, 200);
    EXPECT_FLOAT_EQ(player(kMen).getGold(), 300.0f);

    // An evil visitor only demands tribute.
    Army* dark = armyAt(4, 4, band(1, kDark, 0), kDark);
    // A dark visitor is offered only the tribute demand, not buying or hiring.
    EXPECT_EQ(actionsOf(*home, dark), (std::vector<std::string>{"Demand tribute"}));
}

TEST_F(WildSitesTest, DwarvenLairEmptyCrumblesAndOrdersWords) {
    Lair* lair = Lair::createItemAt(4, 4, &player(kDwarves));
    // A new lair shows its empty tile. It survives two growResources calls and is removed on the
    // third.
    EXPECT_EQ(cell(4, 4).overlay_code, Lair::kEmptyTileCode);
    lair->growResources();
    lair->growResources();
    EXPECT_TRUE(lair->isInUse());
    lair->growResources();
    EXPECT_FALSE(lair->isInUse()) << "gone at its third owner turn";

    struct Word {
        int orders;
        const char* word;
    };
    // Orders 1 and 2 have their own words and 3 joins both. Any other value, including -1, gives
    // "unknown".
    for (const Word w : {Word{0, "idle"}, Word{1, "forage"}, Word{2, "traps"}, Word{3, "traps / forage"},
                         Word{7, "unknown"}, Word{-1, "unknown"}})
        EXPECT_EQ(lairOrdersWord(w.orders), w.word) << w.orders;

    // One dwarven guard moves in and takes its orders; others are turned away.
    freshWorld();
    lair = Lair::createItemAt(4, 4, &player(kDwarves));
    std::vector<Unit*> guard = band(1, kDwarves, 0, unit_kinds::kGrimGuard);
    // Two dwarves are refused; the single grim guard is allowed in.
    EXPECT_FALSE(lair->askBeforeEnter(band(2, kDwarves)));
    EXPECT_TRUE(lair->askBeforeEnter(guard));
    armyAt(4, 4, guard, kDwarves);
    // With the scripted answers yes then no, the guard's orders end as forage. The lair shows its
    // held tile, and the guard learns the find-food skill.
    services.screen.smallAnswers = {true, false};
    lair->onEnter(guard);
    EXPECT_EQ(lair->orders, eLairForage);
    EXPECT_EQ(cell(4, 4).overlay_code, Lair::kHeldTileCode);
    EXPECT_TRUE(guard.front()->skills.has(eFindFoodSkill));
}

// --- Ambush ----------------------------------------------------------------------------------

TEST_F(WildSitesTest, TheAmbushStrikesTheEnemiesOfItsMode) {
    struct Row {
        int mode;
        int units;
        bool struck;
    };
    // "All" strikes any size. "Scouts" strikes a single unit but not two. "Armies" strikes from 16
    // units, not at 15. "Hide" and the unknown mode 9 strike nobody.
    const Row rows[] = {
        {eAmbushAll, 1, true},     {eAmbushAll, 2, true},     {eAmbushAll, 16, true},
        {eAmbushScouts, 1, true},  {eAmbushScouts, 2, false}, {eAmbushArmies, 15, false},
        {eAmbushArmies, 16, true}, {eAmbushHide, 1, false},   {9, 1, false},
    };
    Ambush* ambush = Ambush::createItemAt(4, 4, &player(kDwarves));
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.mode) + " against " + std::to_string(r.units));
        ambush->mode = r.mode;
        // Each row starts with no armies on the map. The target stands two cells from the ambush
        // at (6, 4).
        clearArmies();
        Army* army = armyAt(6, 4, band(r.units, kMen), kMen);
        EXPECT_EQ(ambush->matchesMode(*army), r.struck);
        if (r.struck) {
            // Once every unit sneaks, no mode strikes the army.
            for (Unit* u : army->getUnits())
                learn(u, eSneakSkill, 1);
            EXPECT_FALSE(ambush->matchesMode(*army)) << "sneakers pass";
        }
    }
    EXPECT_EQ(ambush_mode_texts(), (std::vector<std::string>{"Hide", "Ambush all enemy parties",
                                                             "Ambush enemy scouts", "Ambush enemy armies"}));
}

TEST_F(WildSitesTest, TheAmbushSetUpRefusedOrLeftGivesBackRoadAndInvisibility) {
    // "no": no site, the road shows again, the units as they were.
    cell(4, 4).overlay_code = kRoad;
    std::vector<Unit*> members = band(2, kMen);
    members[0]->addEffect(eInvisibilityEffect, 3);
    Army* army = armyAt(4, 4, members, kMen);
    // Creating the ambush replaces the road overlay with its own code.
    Ambush* ambush = Ambush::createItemAt(4, 4, &player(kMen));
    EXPECT_EQ(cell(4, 4).overlay_code, 164);
    services.screen.smallAnswers = {false};
    // Refusing the offer removes the site and restores the road. It also leaves each unit's
    // invisibility as it was: 3 on the first unit and none on the second.
    ambush->onEnter(army->getUnits());
    EXPECT_EQ(Ambush::getItemAt(4, 4), nullptr);
    EXPECT_EQ(cell(4, 4).overlay_code, kRoad);
    EXPECT_EQ(members[0]->effects.getLevel(eInvisibilityEffect), 3);
    EXPECT_EQ(members[1]->effects.getLevel(eInvisibilityEffect), 0);

    // "yes", orders 2: hidden at level 1, no moves left, the owner's icon; leaving restores.
    ambush = Ambush::createItemAt(4, 4, &player(kMen));
    services.screen.smallAnswers = {true};
    services.screen.listPicks = {eAmbushScouts};
    // Accepting with the scouts order sets every member's invisibility to 1, including the one
    // that had 3, and leaves no moves. The icon is shown only to the owner and is hidden during
    // computer turns.
    ambush->onEnter(army->getUnits());
    EXPECT_TRUE(ambush->armed);
    EXPECT_EQ(ambush->mode, eAmbushScouts);
    EXPECT_EQ(members[0]->effects.getLevel(eInvisibilityEffect), 1);
    EXPECT_EQ(members[1]->effects.getLevel(eInvisibilityEffect), 1);
    EXPECT_EQ(members[1]->moves, 0);
    ASSERT_NE(ambush->iconEventId, -1);
    EXPECT_EQ(services.screen.viewers[ambush->iconEventId], (std::set<int>{kMen}));
    EXPECT_EQ(services.screen.hiddenInComputerTurns.count(ambush->iconEventId), 1u);
    const int icon = ambush->iconEventId;
    // Leaving removes the ambush, restores the road and each unit's earlier invisibility, and
    // deletes the icon event whose id was saved.
    ambush->onExit(army->getUnits());
    EXPECT_FALSE(ambush->isInUse());
    EXPECT_EQ(cell(4, 4).overlay_code, kRoad);
    EXPECT_EQ(members[0]->effects.getLevel(eInvisibilityEffect), 3);
    EXPECT_EQ(members[1]->effects.getLevel(eInvisibilityEffect), 0);
    EXPECT_TRUE(services.journal.contains("display event deleted: " + std::to_string(icon)));

    // A cancelled order leaves mode 0: armed, striking nobody. The neutral player's ghosts
    // strike everyone at once.
    ambush = Ambush::createItemAt(4, 4, &player(kMen));
    services.screen.smallAnswers = {true};
    // With no list pick scripted, the order is cancelled. The ambush is still armed, but in hide
    // mode, which strikes nobody.
    ambush->onEnter(army->getUnits());
    EXPECT_TRUE(ambush->armed);
    EXPECT_EQ(ambush->mode, eAmbushHide);
    ambush->onExit(army->getUnits());
    Ambush* ghosts = Ambush::createItemAt(8, 4, &player(kNeutral));
    // The neutral player's ambush arms in "all" mode without asking anything and has no icon, so
    // iconEventId stays -1.
    ghosts->onEnter(armyAt(8, 4, band(1, kNeutral), kNeutral)->getUnits());
    EXPECT_TRUE(ghosts->armed);
    EXPECT_EQ(ghosts->mode, eAmbushAll);
    EXPECT_EQ(ghosts->iconEventId, -1);

    // An ally stepping on asks first; the neutral player's ambush asks nobody.
    Ambush* own = Ambush::createItemAt(6, 6, &player(kMen));
    services.screen.yesNoAnswer = false;
    // When a unit of the ambush's owner steps on, it is warned that the position will be revealed,
    // and answering no keeps it off. Units of other players, or any unit entering the neutral
    // ambush, are let on without a question.
    EXPECT_FALSE(own->askBeforeEnter(band(1, kMen)));
    EXPECT_TRUE(services.journal.contains("large yes/no: You are to reveal ambush position! Are you sure?"));
    EXPECT_TRUE(own->askBeforeEnter(band(1, kDwarves)));
    EXPECT_TRUE(ghosts->askBeforeEnter(band(1, kNeutral)));
}

}  // namespace
}  // namespace qvtest
