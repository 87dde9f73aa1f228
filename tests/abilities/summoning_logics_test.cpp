// Lieges, spiders, wolves, dogs and hawks brought in by production events, a village's militia
// raised through the offer, and the drill of the selected units.
#include <string>
#include <vector>

#include "abilities/logic_world.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/production_events.h"
#include "sites/unit_produce_manager.h"
#include "sites/village.h"
#include "world/player.h"
#include "zul/random.h"

namespace qvtest {
namespace {

// Fixture for the summoning and drill skills on a LogicWorld map. It adds two helpers that count
// what a skill left behind: units of a type, and production events posted since an id.
class SummoningLogics : public LogicWorld {
protected:
    // Production events live in unitProduceManager, not on the map, so each test deletes them
    // before the base teardown runs.
    void TearDown() override {
        unitProduceManager.deleteAllEvents();
        LogicWorld::TearDown();
    }
    // Counts the entries of Unit::list that are non-null, in use and of the given type. Released
    // units therefore drop out of the count.
    static int unitsOfType(int type) {
        int n = 0;
        for (const Unit* u : Unit::list)
            n += u != nullptr && u->isInUse() && u->type == type ? 1 : 0;
        return n;
    }
    // The events posted since the first id given, in posting order.
    static std::vector<UnitProduceBaseEvent*> postedSince(std::uint32_t firstId) {
        // Walks every id from firstId up to the current counter. An id with no event found, such
        // as one already deleted, adds nothing, so the result holds only live events, oldest
        // first.
        std::vector<UnitProduceBaseEvent*> events;
        for (std::uint32_t id = firstId; id < UnitProduceBaseEvent::idCounter; ++id)
            if (UnitProduceBaseEvent* event = unitProduceManager.findEvent(id))
                events.push_back(event);
        return events;
    }
};

// Three untrained thinking soldiers, then the trainer: 2 move points train two of them.
TEST_F(SummoningLogics, ADrillMasterTrainsTheSelectedWhileThePointsLast) {
    // The trainees are raised with race 3 able to think. trainingb is the max hit point bonus: 10
    // base becomes 14 below.
    tables.race(3).intel = 1;
    tables.race(3).trainingb = 4;
    Unit* trainer = soldier();
    learn(trainer, eMilitaryTrainerSkill, 1);
    learn(trainer, eSoldierTrainingSkill, 1);
    learn(trainer, eWearArmourSkill, 1);
    // At 1 move point per trainee, 2 points cover only the first two trainees in army order, so
    // trainees[2] stays untrained.
    trainer->moves = 2;
    std::vector<Unit*> trainees;
    for (int i = 0; i < 3; ++i) {
        Unit* u = soldier();
        u->moves = u->maxMoves = 10;
        u->baseHitPoints = 10;
        trainees.push_back(u);
    }
    // The trainer goes into the army first, so the trainees are units 1 to 3 of the army.
    Army* army = armyAt(4, 3, {trainer, trainees[0], trainees[1], trainees[2]});
    ASSERT_NE(army, nullptr);

    SkillUseInfo info(2, false, 100);
    find_skill(eMilitaryTrainerSkill)->use(info, contextOf(trainer, 4));

    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.message, "2 unit(s) received military training.");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each trained unit pays 6 moves and 6 energy (10→4, 20→14) and gains max hit points of 10
        // + 4. The third keeps its 10 moves and 20 energy.
        const bool trained = i < 2;
        EXPECT_EQ(trainees[i]->skills.has(eSoldierTrainingSkill), trained);
        EXPECT_EQ(trainees[i]->skills.has(eWearArmourSkill), trained);
        EXPECT_EQ(trainees[i]->moves, trained ? 4 : 10);
        EXPECT_EQ(trainees[i]->energy, trained ? 14 : 20);
        EXPECT_EQ(trainees[i]->maxHitPoints, trained ? 14 : 10);
    }
    // The trainer spends its 2 points, one per trainee. Against the 20 energy of an untrained
    // soldier, it has also lost one energy per trainee.
    EXPECT_EQ(trainer->moves, 0);
    EXPECT_EQ(trainer->energy, 18);
}

// Three ways to fail with code 1, one per row: every trainee is a beast, no trainee can think, or
// the trainee has 5 moves against the 6 it must pay.
TEST_F(SummoningLogics, ADrillMasterFindsNoOneToTrainOrRunsShort) {
    struct Row {
        const char* name;
        bool beast;
        int intel;
        int traineeMoves;
        const char* message;
    };
    const Row rows[] = {
        {"only beasts", true, 1, 10, "No units found that could be trained..."},
        {"no thinkers", false, 0, 10, "No units found that could be trained..."},
        {"too tired", false, 1, 5, "Trainer or trainee(s) do not have enough points (1 per each and 6 respectively)."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row builds a fresh army, so a row cannot find units left over from the one before.
        clearArmies();
        tables.race(3).beast = row.beast;
        tables.race(3).intel = row.intel;
        tables.race(0).intel = 1;
        Unit* trainer = unit(15, 0, kMen);
        learn(trainer, eMilitaryTrainerSkill, 1);
        learn(trainer, eSoldierTrainingSkill, 1);
        learn(trainer, eWearArmourSkill, 1);
        Unit* trainee = soldier();
        trainee->moves = row.traineeMoves;
        armyAt(4, 3, {trainer, trainee});

        SkillUseInfo info(2, false, 100);
        find_skill(eMilitaryTrainerSkill)->use(info, contextOf(trainer, 4));
        EXPECT_EQ(info.code, 1);
        EXPECT_EQ(info.message, row.message);
        // Failing still puts the skill on cooldown: a use that finds nothing to do is charged like
        // a success.
        EXPECT_GT(trainer->skills.getCooldown(eMilitaryTrainerSkill), 0) << "tried: charged";
        EXPECT_FALSE(trainee->skills.has(eSoldierTrainingSkill));
    }
}

TEST_F(SummoningLogics, ATraineeWithSoldierTrainingOnlyLearnsToWearArmour) {
    tables.race(3).intel = 1;
    // The trainer stands at (4,3). The city placed at (3,2) is one cell away from it.
    Unit* trainer = holder(eMilitaryTrainerSkill, 1, 4, 3);
    learn(trainer, eSoldierTrainingSkill, 1);
    learn(trainer, eWearArmourSkill, 1);
    Unit* veteran = soldier();
    // The veteran pays the usual 6 of its 8 moves (8→2), even though it only gains Wear Armour.
    veteran->moves = 8;
    learn(veteran, eSoldierTrainingSkill, 1);
    // Both base and max hit points are 10, so any bonus from a second soldier training would show
    // as a change in maxHitPoints.
    veteran->baseHitPoints = veteran->maxHitPoints = 10;
    trainer->army->addUnits({veteran});
    City::createItemAt(3, 2, Player::list.at(kMen));

    EXPECT_EQ(run("MilitaryTrainerLogic", trainer, eMilitaryTrainerSkill).message,
              "1 unit(s) received military training.");
    EXPECT_TRUE(veteran->skills.has(eWearArmourSkill));
    EXPECT_EQ(veteran->maxHitPoints, 10) << "trained before: no second bonus";
    EXPECT_FALSE(veteran->effects.has(45)) << "only new soldier training in a castle cheapens upkeep";
    EXPECT_EQ(veteran->moves, 2);
}

// Militia fixture: a village at (5,5) holding an army of ten soldiers. The village is tied to the
// home city at (8,1) by the city's id. The raiser stands in the village cell.
class Militia : public SummoningLogics {
protected:
    void SetUp() override {
        SummoningLogics::SetUp();
        home = City::createItemAt(8, 1, Player::list.at(kMen));
        village = Village::createItemAt(5, 5, Player::list.at(kMen));
        // The village starts with a population of 20; raising the militia takes it to 19.
        village->setup(20, home->id);
        std::vector<Unit*> members;
        for (int i = 0; i < 10; ++i)
            members.push_back(soldier());
        village->setArmy(armyAt(5, 5, members));
        militia = village->getArmy();
        raiser = holder(eRaiseMilitiaSkill, 1, 5, 5);  // entering the village
        // A birthplace of (9,2) lies next to the home city at (8,1). At level 1 this is what makes
        // the village the raiser's own fief; moving it to (1,1) is refused below.
        raiser->birthplace = zul::Point(9, 2);
    }
    City* home = nullptr;
    Village* village = nullptr;
    Army* militia = nullptr;
    Unit* raiser = nullptr;
};

TEST_F(Militia, OnlyTheFiefsOwnMayRaiseItAtLevelOne) {
    // A birthplace far from the home city makes the village someone else's fief. Level 1 refuses
    // with code 2 before any question is asked.
    raiser->birthplace = zul::Point(1, 1);
    SkillUseInfo info = run("RaiseMilitiaLogic", raiser, eRaiseMilitiaSkill);
    EXPECT_EQ(info.code, 2);
    EXPECT_EQ(info.message, "Not my fief to raise militia.");
    EXPECT_TRUE(screen.joinQuestions.empty());

    // From level 2 the fief check no longer applies and the offer is made. screen.joinAnswer was
    // left false, so the offer is declined: code 2 with an empty message, and the village keeps
    // its army.
    raiser->skills.lookup(eRaiseMilitiaSkill).level = 2;
    info = run("RaiseMilitiaLogic", raiser, eRaiseMilitiaSkill);
    ASSERT_EQ(screen.joinQuestions.size(), 1u) << "from level 2 any village will do";
    EXPECT_EQ(info.code, 2) << "declined";
    EXPECT_EQ(info.message, "");
    EXPECT_EQ(village->getArmy(), militia);
}

TEST_F(Militia, TheAcceptedMilitiaJoinsSelectedFedAndPaid) {
    // Accept the offer, so the militia units leave the village army and join the raiser's side.
    screen.joinAnswer = true;
    const SkillUseInfo info = run("RaiseMilitiaLogic", raiser, eRaiseMilitiaSkill);

    ASSERT_EQ(screen.joinQuestions.size(), 1u);
    const qvx::UnitsJoinQuestion& question = screen.joinQuestions[0];
    EXPECT_EQ(question.title, "Militia!");
    EXPECT_EQ(question.who, "Militia");
    EXPECT_TRUE(question.grouped);
    EXPECT_EQ(question.inspirer, raiser);
    EXPECT_EQ(question.units.size(), 10u);
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.message, "Raised several brave souls to fight for the fatherland!");
    // The village loses its army, and the army that held the militia is released.
    EXPECT_EQ(village->getArmy(), nullptr);
    EXPECT_FALSE(militia->isInUse());
    EXPECT_EQ(village->population, 19) << "a tenth of an inhabitant for each of ten";
    // Each raised unit is moved into a live army other than the old militia army, and is given a
    // ration of 1 and an upkeep of 1.
    for (Unit* u : question.units) {
        ASSERT_TRUE(u->isInUse());
        ASSERT_NE(u->army, nullptr);
        EXPECT_TRUE(u->army->isInUse());
        EXPECT_NE(u->army, militia);
        EXPECT_EQ(u->ration, 1);
        EXPECT_EQ(u->upkeep, 1);
    }
}

TEST_F(Militia, NoVillageOrNoMilitia) {
    // With its army released, the village has nothing to raise.
    village->releaseArmy();
    EXPECT_EQ(run("RaiseMilitiaLogic", raiser, eRaiseMilitiaSkill).message, "No militia here!");
    // A level 2 holder at (1,7), away from the village, gets the same message as a village with no
    // militia.
    Unit* away = holder(eRaiseMilitiaSkill, 2, 1, 7);
    EXPECT_EQ(run("RaiseMilitiaLogic", away, eRaiseMilitiaSkill).message, "No militia here!");
}

TEST_F(SummoningLogics, DogsAndHawksComeByTheLevel) {
    Village* village = Village::createItemAt(5, 3, Player::list.at(kMen));
    // The village needs setInOrder first; after raze() below, the same skill is refused.
    village->setInOrder();
    const struct {
        int level;
        const char* dogs;
        const char* hawks;
    } rows[] = {{1, "Adopted homeless dog.", "Hawk released!"}, {3, "Adopted homeless dogs.", "Hawks released!"}};
    int dogs = 0;
    int hawks = 0;
    // Each row adds as many units as the skill level, and the counts add up across rows. Dogs go 1
    // then 1+3=4, with a singular then a plural message; hawks do the same.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        Unit* master = holder(eWatchDogMaster, row.level, 5, 3);
        const SkillUseInfo adopted = run("WatchdogMasterLogic", master, eWatchDogMaster);
        EXPECT_EQ(adopted.code, 0);
        EXPECT_EQ(adopted.message, row.dogs);
        dogs += row.level;
        EXPECT_EQ(unitsOfType(61), dogs);

        // The falconer stands at (2,6), apart from the village, and its hawks are released there
        // all the same.
        Unit* falconer = holder(eHawkMasterSkill, row.level, 2, 6);
        const SkillUseInfo released = run("HawkMasterLogic", falconer, eHawkMasterSkill);
        EXPECT_EQ(released.code, 0);
        EXPECT_EQ(released.message, row.hawks);
        hawks += row.level;
        EXPECT_EQ(unitsOfType(63), hawks);
    }
    // Razing the village turns the next adoption into a refusal with its own message.
    village->raze();
    Unit* master = holder(eWatchDogMaster, 1, 5, 3);
    EXPECT_EQ(run("WatchdogMasterLogic", master, eWatchDogMaster).message,
              "Can not use this skill in a razed or abandoned village!");
    // At (8,6) the holder has no village near enough, which gives a different message from the
    // razed one.
    Unit* stray = holder(eWatchDogMaster, 1, 8, 6);
    EXPECT_EQ(run("WatchdogMasterLogic", stray, eWatchDogMaster).message, "No village around.");
}

TEST_F(SummoningLogics, AWolfJoinsOnlyInAForestArmyWithRoom) {
    cell(4, 3).terrain_code = kForestCode;
    Unit* caller = holder(eSummonWolfSkill, 1, 4, 3);
    // The roll is compared with the chance of 46: a roll of 46 fails and 45 succeeds, so only a
    // roll strictly below the chance brings a wolf.
    caller->age = 2;  // chance 46
    {
        zul::RandomScript rolls({46});
        EXPECT_EQ(run("SummonWolfLogic", caller, eSummonWolfSkill).code, 2);
    }
    {
        zul::RandomScript rolls({45});
        const SkillUseInfo info = run("SummonWolfLogic", caller, eSummonWolfSkill);
        EXPECT_EQ(info.code, 0);
        EXPECT_EQ(info.message, "Wolf joined the pack.");
    }
    EXPECT_EQ(unitsOfType(13), 1);

    // Not forest, so even a roll of 0 brings no wolf.
    Unit* inPlains = holder(eSummonWolfSkill, 1, 8, 3);
    zul::RandomScript rolls({0});
    EXPECT_EQ(run("SummonWolfLogic", inPlains, eSummonWolfSkill).code, 2);
    cell(8, 5).terrain_code = kForestCode;
    Unit* crowded = holder(eSummonWolfSkill, 1, 8, 5);
    // The holder plus 19 units make 20, which leaves no room for a wolf. The count stays at the
    // single wolf summoned earlier.
    crowded->army->addUnits(units(19));
    EXPECT_EQ(run("SummonWolfLogic", crowded, eSummonWolfSkill).code, 2);
    EXPECT_EQ(unitsOfType(13), 1);
}

TEST_F(SummoningLogics, SpidersAreQueuedAtTheWebOrAroundTheCell) {
    // The id counter is read first, so that only events posted by this test are collected.
    const std::uint32_t first = UnitProduceBaseEvent::idCounter;
    Unit* onPlains = holder(eBroodMotherSkill, 1, 2, 2);
    // The plains cell gives neither a web nor the terrain spiders need, so no event is posted.
    EXPECT_EQ(run("BroodMotherLogic", onPlains, eBroodMotherSkill).code, 2);
    EXPECT_TRUE(postedSince(first).empty());

    // The mother stands on hills. The web stands on forest at (7,3) and belongs to kDark, the same
    // side as the weaver on that cell.
    cell(4, 3).terrain_code = kHillsCode;
    cell(7, 3).terrain_code = kForestCode;
    SpiderWeb* web = SpiderWeb::createItemAt(7, 3, Player::list.at(kDark));
    Unit* mother = holder(eBroodMotherSkill, 1, 4, 3);
    Unit* weaver = holder(eBroodMotherSkill, 1, 7, 3, kDark);
    const SkillUseInfo born = run("BroodMotherLogic", mother, eBroodMotherSkill);
    EXPECT_EQ(born.code, 0);
    EXPECT_EQ(born.message, "New spiders are born!");
    EXPECT_EQ(run("BroodMotherLogic", weaver, eBroodMotherSkill).code, 0);
    const std::vector<UnitProduceBaseEvent*> posted = postedSince(first);
    ASSERT_EQ(posted.size(), 2u);
    // Events come back in posting order: the mother's first, then the weaver's. The mother's event
    // is not tied to a web; it holds 2 templates and is owned by kMen. The weaver's event sits at
    // the web's position.
    const UnitProduceBaseEvent& free = *posted[0];
    const UnitProduceBaseEvent& atWeb = *posted[1];
    EXPECT_EQ(free.getTemplateCount(), 2);
    EXPECT_EQ(free.ownerId, kMen);
    EXPECT_EQ(atWeb.sitePosition, web->getPosition());
}

TEST_F(SummoningLogics, LiegesAreOfferedAndQueuedOnlyWhenAccepted) {
    // Each row sets the lord's age, skill level, whether it is at home, and the answer to the
    // offer. It then expects a result code and how many offers are shown.
    struct Row {
        const char* name;
        int age;
        int level;
        bool home;
        bool accept;
        int code;
        int asked;
    };
    const Row rows[] = {
        {"accepted at home", 2, 1, true, true, 0, 1},
        {"declined", 2, 2, false, false, 2, 1},
        {"level 1 abroad", 2, 1, false, true, 2, 0},
        {"too young", 1, 3, true, true, 2, 0},
        {"level 0", 2, 0, true, true, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Armies, events and questions are reset, so each row's counts start from zero.
        clearArmies();
        unitProduceManager.deleteAllEvents();
        screen.joinQuestions.clear();
        screen.joinAnswer = row.accept;
        Unit* lord = holder(eSummonLiegemenSkill, row.level, 4, 3);
        lord->age = row.age;
        // A birthplace of (5,3) lies next to the lord at (4,3) and counts as home; (90,90) is far
        // away.
        lord->birthplace = row.home ? zul::Point(5, 3) : zul::Point(90, 90);
        // The counter is read after the lord is made and just before the run, so only this row's
        // event can be found.
        const std::uint32_t first = UnitProduceBaseEvent::idCounter;

        const SkillUseInfo info = run("SummonLiegemenLogic", lord, eSummonLiegemenSkill);
        EXPECT_EQ(info.code, row.code);
        ASSERT_EQ(static_cast<int>(screen.joinQuestions.size()), row.asked);
        // An event is posted while the offer is made. When the offer is declined the event is
        // deleted again, so only code 0 leaves one.
        EXPECT_EQ(postedSince(first).size(), row.code == 0 ? 1u : 0u) << "a declined event is gone";
        EXPECT_EQ(lord->skills.getLevel(eSummonLiegemenSkill), row.level) << "the level never rises";
        if (row.asked == 1) {
            EXPECT_EQ(screen.joinQuestions[0].title, "Lieges!");
            EXPECT_EQ(screen.joinQuestions[0].who, "some lieges");
            // The offer is for two units of type 10.
            EXPECT_EQ(screen.joinQuestions[0].unitTypes, (std::vector<int>{10, 10}));
        }
    }
}

}  // namespace
}  // namespace qvtest
