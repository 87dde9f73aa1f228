// Noses, clairvoyants, the feeling for danger and scouts: what they post and show, on the
// small map where every cell is hidden from the current player unless a test shows it.
#include <string>
#include <vector>

#include "abilities/logic_world.h"
#include "abilities/scout_report.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "world/player.h"

namespace qvtest {
namespace {

using SensingLogics = LogicWorld;

// A dwarven dump with stealth 2 and a dwarven army on its cell, two columns east of a level 1
// nose; one run posts one text for the hidden army and one for the dump's food.
TEST_F(SensingLogics, AGoodNoseSmellsTheGarrisonAndTheFoodOfAHiddenDump) {
    Dump* dump = Dump::createItemAt(6, 3, Player::list.at(kDwarves));
    dump->stealth = 2;
    Army* garrison = armyAt(6, 3, {soldier(kDwarves)}, kDwarves);
    dump->setArmy(garrison);
    Unit* nose = holder(eGoodNoseSkill, 1, 4, 3);
    nose->name = "Sniffer";

    const SkillUseInfo info = run("GoodNoseLogic", nose, eGoodNoseSkill);
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.message, "");
    EXPECT_EQ(postedCount("I smell a hidden enemy!"), 1);
    EXPECT_EQ(postedCount("I smell food!"), 1);

    // A beast speaks of itself; a dump that can be seen says nothing; an army that can be seen
    // neither.
    tables.race(3).beast = true;
    tables.unitTemplate(15).typeName = "Hound";
    // With the dump's cell seen, neither text is posted, so only what the current player cannot
    // see is smelt.
    seen(6, 3);
    run("GoodNoseLogic", nose, eGoodNoseSkill);
    EXPECT_FALSE(posted("Hound smells food!"));
    EXPECT_FALSE(posted("Hound smells a hidden enemy!"));
    // Hiding the cell again brings both texts back, now in the third-person form with the type
    // name "Hound", which follows from race 3 being a beast and template 15 being renamed.
    cell(6, 3).visibility = 0;
    run("GoodNoseLogic", nose, eGoodNoseSkill);
    EXPECT_TRUE(posted("Hound smells food!"));
    EXPECT_TRUE(posted("Hound smells a hidden enemy!"));
}

// An army of the unit's own side one cell away and a foreign army four columns away both give no
// message, so four cells is outside a level 1 nose's reach.
TEST_F(SensingLogics, AGoodNoseIgnoresAlliesAndWhatIsOutOfReach) {
    Army* own = armyAt(5, 3, {soldier(kMen)}, kMen);
    ASSERT_NE(own, nullptr);
    armyAt(8, 3, {soldier(kDwarves)}, kDwarves);  // four cells away
    Unit* nose = holder(eGoodNoseSkill, 1, 4, 3);
    run("GoodNoseLogic", nose, eGoodNoseSkill);
    EXPECT_TRUE(messages().empty());
}

// Sources on the seer's own cell, two cells east, three cells north and five cells east; the last
// is past the four-cell limit and gives nothing.
TEST_F(SensingLogics, ClairvoyanceFeelsEveryForceSourceWithinFourCells) {
    cell(4, 3).third_code = 1;
    cell(6, 3).third_code = 1;
    cell(4, 0).third_code = 1;
    cell(9, 3).third_code = 1;  // five cells away
    Unit* seer = holder(eClairvoyanceSkill, 1, 4, 3);
    seer->name = "Vala";

    // The expected list is compared as a whole, so both the order and the count of messages count.
    const SkillUseInfo info = run("ClairvoyanceLogic", seer, eClairvoyanceSkill);
    EXPECT_EQ(info.code, 0);
    // The source on the seer's own cell posts a text without the name prefix; the others carry
    // "Vala : " and a direction.
    const std::vector<std::string> expected = {"Vala : I feel the force source to the North!",
                                               "I can feel the strong force source here!",
                                               "Vala : I feel the force source to the East!"};
    EXPECT_EQ(messages(), expected) << "the walk goes row by row";
}

// Each row places one trap three rows into the map at siteX, with the sensing unit at (4, 3), so
// siteX - 4 is the distance in cells to the east.
TEST_F(SensingLogics, DangerIsSensedByVisibilityLevelAndDistance) {
    struct Row {
        const char* name;
        int level;
        int siteX;
        bool visible;
        int owner;
        int threat;
        const char* expected;  // null: nothing posted
    };
    // Hidden traps at level 2 name a distance word (1 cell "very close", 2 "close", 3 "nearby", 4
    // none) and a direction; level 1 gives neither; a seen trap names its kind; an own trap or a
    // zero threat posts nothing.
    const Row rows[] = {
        {"hidden, level 2, two cells", 2, 6, false, kDwarves, 10, "Scout : I sense close hidden danger to the East!"},
        {"hidden, level 2, one cell", 2, 5, false, kDwarves, 10, "Scout : I sense very close hidden danger to the East!"},
        {"hidden, level 2, three cells", 2, 7, false, kDwarves, 10, "Scout : I sense nearby hidden danger to the East!"},
        {"hidden, level 2, four cells", 2, 8, false, kDwarves, 10, "Scout : I sense hidden danger to the East!"},
        {"hidden, level 1", 1, 6, false, kDwarves, 10, "Scout : I sense hidden danger nearby!"},
        {"seen", 1, 6, true, kDwarves, 10, "Scout : I sense danger coming from trap to the East!"},
        {"its own", 2, 6, false, kMen, 10, nullptr},
        {"no threat", 2, 6, false, kDwarves, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Armies, static sites and the message list are rebuilt for each row, so a trap or text
        // from an earlier row cannot match a later one.
        clearArmies();
        StaticMapObjectRegister::instance().deinitAllObjects();
        destroy_messanger();
        create_messanger();
        // Visibility 10 makes the trap's cell seen; 0 keeps it hidden.
        cell(row.siteX, 3).visibility = row.visible ? 10 : 0;
        Trap* trap = Trap::createItemAt(row.siteX, 3, Player::list.at(row.owner));
        trap->stealth = 3;
        // kindValue carries the trap's threat; the row with 0 shows that a trap without threat is
        // not sensed.
        trap->kindValue = row.threat;
        Unit* sensitive = holder(eDangerFeeling, row.level, 4, 3);
        sensitive->name = "Scout";

        EXPECT_EQ(run("DangerFeelingLogic", sensitive, eDangerFeeling).code, 0);
        if (row.expected != nullptr)
            EXPECT_EQ(messages(), std::vector<std::string>{row.expected});
        else
            EXPECT_TRUE(messages().empty());
    }
}

TEST_F(SensingLogics, ScoutsCountTheSeenForeignArmiesAround) {
    Unit* scout = holder(eScoutSkill, 1, 4, 3);
    // Called through the skill record directly, as the fixture's use does, to see the message with
    // no army around: "0 parties" uses the plural and no report is added.
    SkillUseInfo info(2, false, 100);
    find_skill(eScoutSkill)->use(info, contextOf(scout, 4));
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.message, "0 parties scouted!");
    EXPECT_TRUE(screen.scoutReports.empty());

    // Two dwarves at (5, 4), one column east and one row south of the scout, which the report
    // names "South-East"; rows therefore grow southward.
    armyAt(5, 4, {soldier(kDwarves), soldier(kDwarves)}, kDwarves);
    // Foreign but not yet seen, so it is not counted in the first run.
    armyAt(3, 3, {soldier(kDwarves)}, kDwarves);  // hidden
    // Seen but of the scout's own side, so it never counts.
    armyAt(4, 4, {soldier(kMen)}, kMen);          // own
    seen(5, 4);
    seen(4, 4);
    const SkillUseInfo one = run("ScoutLogic", scout, eScoutSkill);
    EXPECT_EQ(one.message, "1 party scouted!");
    ASSERT_EQ(screen.scoutReports.size(), 1u);
    EXPECT_EQ(screen.scoutReports[0].direction, "South-East");
    // Two plain soldiers without armour, flight or mount fall in the light infantry count.
    EXPECT_EQ(screen.scoutReports[0].report.counts[ScoutReport::eLightInfantry], 2);

    // Once (3, 3) is seen the dwarf there is counted too, taking the total to two parties.
    seen(3, 3);
    EXPECT_EQ(run("ScoutLogic", scout, eScoutSkill).message, "2 parties scouted!");
}

// The kinds are checked in the order heroes, flyers, beasts, cavalry, mages, heavy infantry, light
// infantry; each row meets the test of its own kind and of later kinds, so it proves the earlier
// kind wins.
TEST_F(SensingLogics, EachUnitCountsInTheFirstKindThatFits) {
    struct Row {
        const char* name;
        bool hero;
        bool flies;
        bool beast;
        int mount;
        bool caster;
        int armourLevel;
        ScoutReport::Kind kind;
    };
    const Row rows[] = {
        {"mounted hero", true, false, false, 1, false, 0, ScoutReport::eHeroes},
        {"flying beast", false, true, true, 0, false, 0, ScoutReport::eFlyers},
        {"mounted beast", false, false, true, 1, false, 0, ScoutReport::eBeasts},
        {"rider", false, false, false, 1, true, 2, ScoutReport::eCavalry},
        {"mage", false, false, false, 0, true, 2, ScoutReport::eMages},
        {"armoured", false, false, false, 0, false, 2, ScoutReport::eHeavyInfantry},
        {"light", false, false, false, 0, false, 1, ScoutReport::eLightInfantry},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearArmies();
        // The beast flag of race 3 is set anew for each row, so a beast row does not carry over
        // into the next.
        tables.race(3).beast = row.beast;
        Unit* u = soldier();
        u->hero = row.hero;
        u->mount = row.mount;
        if (row.flies)
            learn(u, eFlightSkill, 1);
        if (row.armourLevel > 0)
            learn(u, eWearArmourSkill, row.armourLevel);
        if (row.caster)
            u->spellCaster = qvx::SpellCaster::newItem(nullptr)->id;
        // A census of just this unit; the loop then demands 1 in the expected kind and 0 in every
        // other.
        const ScoutReport report = census_units({u});
        for (int kind = 0; kind < ScoutReport::kKinds; ++kind)
            EXPECT_EQ(report.counts[kind], kind == row.kind ? 1 : 0) << "kind " << kind;
    }
}

}  // namespace
}  // namespace qvtest
