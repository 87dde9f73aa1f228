// The human player's new turn as end_turn sets it up: emerging heroes and mercenaries, and the
// neutral player's sites that act on their own, meet the player and share sight by treaty.
#include <gtest/gtest.h>

#include <memory>

#include "abilities/skill_logic.h"
#include "rules/skill.h"
#include "support/equipment_tables_fixture.h"
#include "turn/turn_fixture.h"
#include "world/game_play_settings.h"
#include "zul/random.h"

namespace qvtest {
namespace {

// A site of the neutral player with the three neutral behaviours, recording what it is asked.
class TestLair : public PooledSite<TestLair>,
                 public CanInteractWithPlayerOnNewTurn,
                 public HasNeutralPlayerActiveBehavior,
                 public HasPeaceTreatiesWithPlayers {
public:
    std::string getTypeName() const override { return "lair"; }
    bool isWalkThrough() const override { return false; }
    void interactOnNewTurn(Player* player) override { met.push_back(player->getId()); }
    void performActiveBehavior() override { ++actions; }
    bool hasPeaceTreatyWith(Player* player) override { return treaty == player->getId(); }
    void makePeaceTreaty(Player* player) override { treaty = player->getId(); }
    bool breakPeaceTreaty(Player*) override { return false; }

    std::vector<int> met;
    int actions = 0;
    int treaty = -1;
};

// A passive skill of the new turn that counts its uses.
class CountingLogic final : public qvx::SkillLogic {
public:
    SkillUseInfo use(const SkillUseContext&, qvx::SkillState&) override {
        ++uses;
        return SkillUseInfo(0, false, 100);
    }
    int uses = 0;
};

// The fixture's recording world with the engine's own steps for units and armies.
class EngineStepsWorld : public FakeWorldTurn {
public:
    using FakeWorldTurn::FakeWorldTurn;
    void recalculateUnit(Unit& unit) override { qvx::WorldTurnService::recalculateUnit(unit); }
    void updateArmyForNewTurn(Army& army) override { qvx::WorldTurnService::updateArmyForNewTurn(army); }
};

class NewTurnTest : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        oneHumanPlayer();
    }
    void TearDown() override {
        qvx::UnloadUnitSkills(&unit_skills);  // a test's skill records name its own logics
        TestLair::deinitList();
        TurnTest::TearDown();
    }
};

TEST_F(NewTurnTest, HeroChanceGrowsWithoutHeroesFromTurnTwoOnly) {
    newCity(1, 10, 10, 3);
    qvx::ByChanceSequence& hero = player(1).getHeroChance();
    hero = qvx::ByChanceSequence(0, 10, 25);
    hero.setChance(-1000);  // no roll can succeed: only the growth shows
    player(1).getMercenaryChance().setChance(-1000);
    makeCurrent(1);
    end_turn(true);  // turn 1 -> 2 as the cycle passes player 0
    ASSERT_EQ(2, turn_counter);
    // Turn 2: + 2 x 10 before the roll, + 10 by the failed roll.
    EXPECT_EQ(-1000 + 20 + 10, hero.getChance());

    // A player with a hero: only the failed roll's increment.
    Unit* champion = newUnit(1);
    champion->hero = true;
    newArmy(1, 5, 5, {champion});
    hero.setChance(-1000);
    end_turn(true);
    EXPECT_EQ(-1000 + 10, hero.getChance());
}

TEST_F(NewTurnTest, NoRollOnTurnOneOrAtADarkCastleAlone) {
    City* castle = newCity(1, 10, 10, 3);
    makeCurrent(1);
    qvx::ByChanceSequence& mercenaries = player(1).getMercenaryChance();
    mercenaries = qvx::ByChanceSequence(0, 5, 100);
    turn_counter = 0;  // the cycle raises it to 1
    end_turn(true);
    EXPECT_EQ(0, mercenaries.getChance());

    get_map_pos(10, 10)->overlay_code = City::kDarkCastleCode;
    end_turn(true);
    EXPECT_EQ(0, mercenaries.getChance());
    EXPECT_TRUE(castle->isDarkCastle());

    get_map_pos(10, 10)->overlay_code = 1;
    end_turn(true);
    // Men with one city: the increment becomes 4 before the roll.
    EXPECT_EQ(4, mercenaries.getIncrement());
    EXPECT_TRUE(mercenaries.getChance() == 4 || services.journal.contains("mercenaries"));
}

TEST_F(NewTurnTest, NeutralSitesActMeetThePlayerAndShareSightByTreaty) {
    newCity(1, 10, 10, 3);
    TestLair* lair = TestLair::createItemAt(50, 50, &player(0));
    lair->range = 2;
    TestLair* other = TestLair::createItemAt(70, 70, &player(0));
    other->range = 2;
    lair->makePeaceTreaty(&player(1));
    makeCurrent(1);
    end_turn(true);
    EXPECT_EQ(1, lair->actions);
    EXPECT_EQ((std::vector<int>{1}), lair->met);
    EXPECT_EQ(4, get_map_pos(50, 50)->visibility);
    EXPECT_EQ(0, get_map_pos(70, 70)->visibility);
}

// Between two turns a rider gets a horse and is wounded after a fight, and the player's army
// and food cart move: at the player's next turn the rider's values follow the horse and the
// kills (recalculated without refilling: the wounds stay), the army's new-turn skill is used
// once, and both moved armies show their pictures where they stand.
TEST_F(NewTurnTest, UnitsAndArmiesAreBroughtUpToDateOnceAtThePlayersTurn) {
    EngineStepsWorld world(services.journal);
    qvx::ScopedWorldTurnService worldScope(world);
    EquipmentTables equipment(std::vector<WeaponData>(2), {}, {});
    RaceData& men = tables.race(0);
    men.moves = 4;
    men.fastb = 6;
    men.ep = 5;
    men.maxep = 40;
    men.intel = 1;
    auto scout = std::make_shared<qvx::Skill>();
    CountingLogic logic;
    scout->id = eScoutSkill;
    scout->name = "Scout";
    scout->type = eGlobalSkill;
    scout->useType = ePassiveSkill;
    scout->globalUse = eOnNewGlobalTurn;
    scout->priority = defPriority;
    scout->impl = &logic;
    unit_skills.push_back(scout);

    newCity(1, 10, 10, 3);
    Unit* rider = newUnit(1);
    rider->baseHitPoints = 10;
    rider->recalculate(true);
    ASSERT_EQ(rider->maxMoves, 5);  // on foot: the race's 4 and 1 for light armour
    ASSERT_EQ(rider->maxHitPoints, 10);
    rider->skills.add(nullptr, eScoutSkill, 1, false, "");
    Army* army = newArmy(1, 5, 5, {rider});
    Army* cart = newArmy(1, 6, 6, {newUnit(1)});
    cart->kind = Army::kCart;
    makeCurrent(1);

    rider->mount = 1;
    rider->kills = 3;
    rider->hitPoints = 4;
    army->setPosition(zul::Point(30, 30));
    cart->setPosition(zul::Point(31, 31));
    ASSERT_EQ(get_map_pos(30, 30)->army_picture, "");
    ASSERT_EQ(get_map_pos(31, 31)->army_picture, "");
    end_turn(true);
    ASSERT_EQ(current_player, &player(1));

    EXPECT_EQ(rider->maxMoves, 10) << "mounted: the race's 4 and its 6 for speed";
    EXPECT_EQ(rider->maxHitPoints, 15) << "three kills: one level";
    EXPECT_EQ(rider->hitPoints, 4) << "no refill";
    EXPECT_EQ(logic.uses, 1);
    EXPECT_EQ(get_map_pos(30, 30)->army_picture, army->getPictureName());
    EXPECT_FALSE(cart->getPictureName().empty());
    EXPECT_EQ(get_map_pos(31, 31)->army_picture, cart->getPictureName());
}

// In a protected game a player is asked to set a password at each turn of theirs until one is
// set (a cancelled question leaves the player unconfigured); the neutral side never is.
TEST_F(NewTurnTest, APasswordIsAskedForAtEachTurnUntilOneIsSet) {
    const struct {
        const char* name;
        bool protectedGame;
        bool configured;
        int player;
        int asked;  // of two turns
    } rows[] = {
        {"protected, not set yet", true, false, 1, 2},
        {"protected, set (even empty)", true, true, 1, 0},
        {"not protected", false, false, 1, 0},
        {"the neutral side", true, false, 0, 0},
    };
    const bool before = qvx::GamePlaySettings::instance.playerPassword;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        qvx::GamePlaySettings::instance.playerPassword = row.protectedGame;
        Player& who = player(row.player);
        who.getSecurity().clear();
        if (row.configured)
            who.getSecurity().set({});
        services.journal.lines.clear();
        who.onNewTurn();
        who.onNewTurn();
        EXPECT_EQ(row.asked, services.journal.count("password: " + std::to_string(row.player)));
        EXPECT_EQ(row.configured, who.getSecurity().isSet());
    }
    qvx::GamePlaySettings::instance.playerPassword = before;
}

}  // namespace
}  // namespace qvtest
