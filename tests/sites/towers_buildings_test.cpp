// Watch towers (names, modes and their icons, garrison, capture), mage towers, griffon nests,
// stables, training grounds, Stonehenge and the dwarven mortar.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "army/info_table.h"
#include "army/unit_kinds.h"
#include "rules/effect_template.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/production_events.h"
#include "sites/settlement_events.h"
#include "sites/settlement_fixture.h"
#include "zul/random.h"

namespace qvtest {
namespace {

// Icon drawn on a tower in guard mode.
const char* const kShield = "assets/images/white-shield.bmp";
// Icon drawn on a tower in recruit mode.
const char* const kRecruit = "assets/images/recruit.tga";

class TowersBuildingsTest : public SettlementTest {
protected:
    // Joins queued and posted produce events, queued first, so a count includes an event in either
    // list.
    static std::vector<UnitProduceBaseEvent*> posted() {
        std::vector<UnitProduceBaseEvent*> events = unitProduceManager.queuedEvents();
        events.insert(events.end(), unitProduceManager.postedEvents().begin(),
                      unitProduceManager.postedEvents().end());
        return events;
    }
    static std::vector<std::string> actionsOf(StaticMapObj& site, Army* army) {
        std::vector<std::string> actions;
        site.getActions(actions, army);
        return actions;
    }
    // Looks for an info row written as "label" or "label=value", the same form the temple cases
    // use.
    static bool hasRow(StaticMapObj& site, const std::string& label) {
        InfoTable table;
        site.getInfo(table);
        for (const InfoRow& row : table.getRows())
            if (row.label + (row.value.empty() ? "" : "=" + row.value) == label)
                return true;
        return false;
    }
    // The upkeep and turn of the current player's sites.
    static void siteTurn(int playerId) {
        // current_player is set before nextTurn, which handles the sites of whoever is current.
        current_player = &player(playerId);
        StaticMapObjectRegister::instance().nextTurn();
    }
};

// A watch tower takes the name of the nearest castle within ten cells; on a tie, the castle
// created first wins.
TEST_F(TowersBuildingsTest, AWatchTowerIsNamedAfterTheNearestCastleWithinTenCells) {
    runCases({
        {"two castles: the nearer names it",
         [&] {
             castle(kMen, 10, 1.0f, 0, 0, 0)->name = "Far";
             // The tower at 5,4 is three cells from "Near" at 8,4 and farther from "Far" at 0,0.
             castle(kMen, 10, 1.0f, 0, 8, 4)->name = "Near";
             EXPECT_EQ(Tower::createItemAt(5, 4, &player(kMen))->name, "watch tower of Near");
         }},
        {"equal distances: the first castle of the pool",
         [&] {
             // Both castles are four cells from 5,4, so creation order decides, and "First" names
             // the tower.
             castle(kMen, 10, 1.0f, 0, 1, 4)->name = "First";
             castle(kMen, 10, 1.0f, 0, 9, 4)->name = "Second";
             EXPECT_EQ(Tower::createItemAt(5, 4, &player(kMen))->name, "watch tower of First");
         }},
        {"no castle within ten cells: no name",
         [&] { EXPECT_EQ(Tower::createItemAt(5, 4, &player(kMen))->name, ""); }},
    });
}

// A tower's guard and recruit modes each show one icon while a garrison stands in it. The icons go
// when the garrison leaves.
TEST_F(TowersBuildingsTest, TheModesShowOneIconEachUntilTheGarrisonLeaves) {
    Tower* tower = Tower::createItemAt(5, 4, &player(kMen));
    // Regular soldiers: those the garrison's effect lowers the wages of.
    std::vector<Unit*> garrison = band(2, kMen);
    for (Unit* u : garrison)
        learn(u, eSoldierTrainingSkill, 1);
    Army* army = armyAt(5, 4, garrison);
    tower->onEnter(garrison);
    // Once a garrison enters, the tower's range becomes 7 and every member gets the in-garrison
    // effect.
    EXPECT_EQ(tower->range, 7);
    EXPECT_TRUE(garrison[1]->effects.has(eInGarrisonEffect));
    EXPECT_EQ(actionsOf(*tower, army), (std::vector<std::string>{"Guard Area", "Recruit Garrison"}));

    // Guard Area is performed twice, yet only one shield icon appears afterward.
    tower->performAction("Guard Area", army);
    tower->performAction("Guard Area", army);
    tower->performAction("Recruit Garrison", army);
    EXPECT_EQ(screen().count("icon: " + std::string(kShield) + " 16 at 5,4"), 1);
    EXPECT_EQ(screen().count("icon: " + std::string(kRecruit) + " 16 at 5,4"), 1);
    EXPECT_EQ(actionsOf(*tower, army), (std::vector<std::string>{"Dismiss Guard", "Cancel Recruitment"}));
    // Recruit mode with a garrison present posts exactly one TowerGarrisonEvent.
    tower->startEmergeEvents();
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(typeid(*posted()[0]), typeid(TowerGarrisonEvent));

    // Loading a game: the icons go and come back while the garrison stands there.
    tower->clearVisualEvents();
    EXPECT_TRUE(services.screen.shown.empty());
    tower->recreateVisualEvents();
    EXPECT_EQ(services.screen.shown.size(), 2u);

    // The whole garrison leaves: short sight, no icons, recruiting ends, guarding stays.
    tower->onExit(garrison);
    EXPECT_FALSE(garrison[0]->effects.has(eInGarrisonEffect));
    EXPECT_EQ(tower->range, 1);
    EXPECT_EQ(tower->detect, 0);
    EXPECT_TRUE(services.screen.shown.empty());
    EXPECT_FALSE(tower->recruitMode);
    EXPECT_TRUE(tower->guardMode);

    tower->performAction("Dismiss Guard", army);
    EXPECT_FALSE(tower->guardMode);
    // With guard mode dismissed and no army present, recreating visual events shows nothing.
    clearArmies();
    tower->recreateVisualEvents();
    EXPECT_TRUE(services.screen.shown.empty());
}

TEST_F(TowersBuildingsTest, RazingCapturingAndRebuildingATower) {
    Tower* tower = Tower::createItemAt(5, 4, &player(kMen));
    // The overlay code tracks state and owner: 110 for the men's tower, 109 when razed, 122 once
    // rebuilt by dwarves, 120 after the dark capture.
    EXPECT_EQ(cell(5, 4).overlay_code, 110);
    EXPECT_EQ(tower->hitPoints, 10);
    tower->guardMode = true;
    tower->raze();
    EXPECT_EQ(cell(5, 4).overlay_code, 109);
    EXPECT_FALSE(tower->guardMode);
    // A razed tower offers no actions, even when no army is given.
    EXPECT_TRUE(actionsOf(*tower, nullptr).empty());
    tower->rebuild(band(1, kDwarves));
    EXPECT_EQ(tower->owner, kDwarves);
    EXPECT_EQ(cell(5, 4).overlay_code, 122);
    EXPECT_EQ(tower->state, eInOrder);

    tower->recruitMode = true;
    std::vector<Unit*> dark = band(1, kDark);
    armyAt(5, 4, dark, kDark);
    // Capturing the tower hands it to the dark side and switches recruit mode off.
    EXPECT_TRUE(tower->onCapture(dark));
    EXPECT_EQ(tower->owner, kDark);
    EXPECT_FALSE(tower->recruitMode);
    EXPECT_EQ(cell(5, 4).overlay_code, 120);
}

TEST_F(TowersBuildingsTest, TheGarrisonsFirstUnitForagesOncePerTurnUnlessItCanItself) {
    Tower* tower = Tower::createItemAt(5, 4, &player(kMen));
    std::vector<Unit*> garrison = band(2, kMen);
    armyAt(5, 4, garrison);
    // The first garrison unit does not gain the find food skill from the tower's turn.
    tower->evolve();
    EXPECT_FALSE(garrison[0]->skills.has(eFindFoodSkill));
    learn(garrison[0], eFindFoodSkill, 2);
    tower->evolve();
    // A unit that already has find food at level 2 still has level 2 after the tower's turn.
    EXPECT_EQ(garrison[0]->skills.getLevel(eFindFoodSkill), 2);
    clearArmies();
    // With no army present, evolve switches recruit mode off and the tower's range falls back to
    // 1.
    tower->recruitMode = true;
    tower->evolve();
    EXPECT_FALSE(tower->recruitMode);
    EXPECT_EQ(tower->range, 1);
}

TEST_F(TowersBuildingsTest, MageTowersPayByLevelAndSideAndGrowWithAMagician) {
    struct Case {
        int owner;
        int level;
        int mana;
    };
    // Mana by side and level: a dark tower pays 12 at level 0 and 25 at level 9; a men's tower
    // pays 50 and 100.
    const Case cases[] = {{kDark, 0, 12}, {kDark, 9, 25}, {kMen, 0, 50}, {kMen, 9, 100}};
    for (const Case& c : cases) {
        MageTower* tower = MageTower::createItemAt(5, 4, &player(c.owner));
        tower->level = c.level;
        EXPECT_EQ(tower->getManaIncome(), c.mana) << c.owner << " " << c.level;
        tower->removeFromList();
    }

    MageTower* tower = MageTower::createItemAt(5, 4, &player(kMen));
    EXPECT_TRUE(hasRow(*tower, "Needs magician to level up!"));
    std::vector<Unit*> mage = band(1, kMen);
    // Once this unit, with spellCaster set to 0, stands in the tower, the "needs magician" row
    // disappears.
    mage[0]->spellCaster = 0;
    armyAt(5, 4, mage);
    EXPECT_FALSE(hasRow(*tower, "Needs magician to level up!"));
    EXPECT_TRUE(hasRow(*tower, "Mana Income=50"));
    // The first evolve leaves the level at 0. Two more raise it to 2, with range 8 and detect 1.
    tower->evolve();
    EXPECT_EQ(tower->level, 0);
    tower->evolve();
    tower->evolve();
    EXPECT_EQ(tower->level, 2);
    EXPECT_EQ(tower->range, 8);
    EXPECT_EQ(tower->detect, 1);
    clearArmies();
    // Without the magician, evolve keeps level 2 but drops range to 1 and detect to 0.
    tower->evolve();
    EXPECT_EQ(tower->level, 2);
    EXPECT_EQ(tower->range, 1);
    EXPECT_EQ(tower->detect, 0);
}

TEST_F(TowersBuildingsTest, MagesComeEveryThirdTurnByTheOwnersReputation) {
    struct Case {
        const char* name;
        int good, evil;
        // -1 in type marks a case where no mage event is expected.
        int type;  // -1: none
    };
    const Case cases[] = {{"good: white mages", 100, 0, unit_kinds::kWhiteMage},
                          {"evil: necromancers", 0, 100, unit_kinds::kNecromancer},
                          {"neither: none, the sequences stay", 0, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        player(kMen).getReputation().setDeeds(c.good, c.evil, 0, 0);
        MageTower* tower = MageTower::createItemAt(5, 4, &player(kMen));
        for (int turn = 0; turn < 6; ++turn)
            tower->startEmergeEvents();
        // Six emerge calls yield two events, one every third call, when the owner's reputation is
        // clearly good or evil.
        EXPECT_EQ(posted().size(), c.type < 0 ? 0u : 2u);
        for (const UnitProduceBaseEvent* event : posted())
            EXPECT_EQ(event->unitTemplates.at(0).type, c.type);
        if (c.type < 0) {
            // With neither good nor evil deeds, no event is posted and the white mage sequence
            // counter reads 1.
            EXPECT_EQ(tower->getPerTurnsSequence(MageTower::kWhiteMageKey)->getCounter(), 1);
        }
    }
}

TEST_F(TowersBuildingsTest, ANestCostsFiftyGoldAndHatchesOnceInEveryThreeTurns) {
    struct Case {
        float gold;
        bool stays;
        float left;
    };
    // Upkeep is 50 gold a turn: with 49 the nest is abandoned and the gold is left untouched; with
    // exactly 50 it stays and the gold drops to 0.
    for (const Case& c : {Case{49.0f, false, 49.0f}, Case{50.0f, true, 0.0f}}) {
        SCOPED_TRACE(c.gold);
        freshWorld();
        services.screen.messages.clear();
        Gnest* nest = Gnest::createItemAt(5, 4, &player(kMen));
        player(kMen).setGold(c.gold);
        siteTurn(kMen);
        EXPECT_EQ(nest->isInUse(), c.stays);
        EXPECT_FLOAT_EQ(player(kMen).getGold(), c.left);
        if (!c.stays) {
            // An abandoned nest moves the camera to its cell and shows exactly one message about
            // the unpaid cost.
            EXPECT_TRUE(screen().contains("camera: 5,4"));
            ASSERT_EQ(services.screen.messages.size(), 1u);
            EXPECT_EQ(services.screen.messages[0].title, "Maintenance cost not paid!");
            EXPECT_EQ(services.screen.messages[0].text,
                      "Griffon's nest has been abandoned by Griffons due to lack of timely care and support.");
        }
    }

    freshWorld();
    Gnest* nest = Gnest::createItemAt(5, 4, &player(kMen));
    std::string name;
    EXPECT_TRUE(nest->getContentName(name));
    EXPECT_EQ(name, "griffon's nest");
    // Ten windows of three emerge calls each must each add exactly two events: one royal griffon,
    // then a flight of 5 to 8 griffons.
    for (int window = 0; window < 10; ++window) {
        const std::size_t before = posted().size();
        for (int turn = 0; turn < 3; ++turn)
            nest->startEmergeEvents();
        ASSERT_EQ(posted().size(), before + 2) << window;
        const UnitProduceBaseEvent* royal = posted()[before];
        const UnitProduceBaseEvent* flight = posted()[before + 1];
        EXPECT_EQ(royal->unitTemplates.size(), 1u);
        EXPECT_EQ(royal->unitTemplates.at(0).type, unit_kinds::kRoyalGriffon);
        EXPECT_GE(flight->unitTemplates.size(), 5u);
        EXPECT_LE(flight->unitTemplates.size(), 8u);
        EXPECT_EQ(flight->unitTemplates.at(0).type, unit_kinds::kGriffon);
    }

    std::vector<Unit*> enemies = band(1, kDwarves);
    armyAt(5, 4, enemies, kDwarves);
    // Capture by another player removes the nest rather than transferring it.
    EXPECT_TRUE(nest->onCapture(enemies));
    EXPECT_FALSE(nest->isInUse());
}

TEST_F(TowersBuildingsTest, StablesBreedForTheirOwnMensCastleUpToSix) {
    struct Case {
        const char* name;
        int castleRace;
        int castleOwner;
        int horses;
        int after;
    };
    // Horses grow by up to 2 per turn and cap at 6: 5 becomes 6, 2 becomes 4, 6 stays 6. A dwarven
    // castle or another player's castle gets no growth.
    const Case cases[] = {{"five become six", 0, kMen, 5, 6},
                          {"six stay six", 0, kMen, 6, 6},
                          {"two become four", 0, kMen, 2, 4},
                          {"a dwarven castle's: none", 1, kMen, 0, 0},
                          {"a castle of another player: none", 0, kDwarves, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        City* city = castle(c.castleOwner, 10, 1.0f, c.castleRace);
        Stables* stables = Stables::createItemAt(8, 6, &player(kMen));
        stables->cityId = city->id;
        stables->horses = c.horses;
        stables->growResources();
        EXPECT_EQ(stables->getHorses(), c.after);
    }

    freshWorld();
    City* city = castle(kMen, 10);
    Stables* stables = Stables::createItemAt(8, 6, &player(kMen));
    stables->cityId = city->id;
    EXPECT_EQ(cell(8, 6).overlay_code, 152);
    stables->horses = 3;
    // Taking 5 from 3 horses leaves 0, not a negative count.
    stables->takeHorses(5);
    EXPECT_EQ(stables->horses, 0);
    stables->horses = 2;
    EXPECT_TRUE(hasRow(*stables, "horses=2"));
    // Capture switches mounted production off, and leaves it off.
    for (int mounted : {1, 0}) {
        city->mounted = mounted;
        stables->owner = kMen;
        std::vector<Unit*> dwarves = band(1, kDwarves);
        armyAt(8, 6, dwarves, kDwarves);
        EXPECT_TRUE(stables->onCapture(dwarves));
        EXPECT_EQ(city->mounted, 0);
        EXPECT_TRUE(stables->isEnslaved());
        clearArmies();
    }
    // Razing empties the horses, switches the overlay from 152 to 153 and makes the stables
    // unclaimable; rebuilding undoes both.
    stables->raze();
    EXPECT_EQ(stables->horses, 0);
    EXPECT_EQ(cell(8, 6).overlay_code, 153);
    EXPECT_FALSE(stables->isClaimable());
    stables->rebuild();
    EXPECT_EQ(cell(8, 6).overlay_code, 152);
    EXPECT_TRUE(stables->isClaimable());
}

TEST_F(TowersBuildingsTest, TrainingGroundsStonehengeAndTheMortar) {
    // A training ground starts with 10 hit points and overlay 154, and shows 155 while razed.
    TrainingGround* ground = TrainingGround::createItemAt(2, 6, &player(kMen));
    EXPECT_EQ(cell(2, 6).overlay_code, 154);
    EXPECT_EQ(ground->hitPoints, 10);
    ground->raze();
    EXPECT_EQ(cell(2, 6).overlay_code, 155);
    EXPECT_FALSE(ground->isClaimable());
    ground->rebuild();
    EXPECT_EQ(cell(2, 6).overlay_code, 154);

    // Stonehenge cannot be claimed and offers no actions, yet it can offer a quest, and no quest
    // is active at first.
    StoneHenge* henge = StoneHenge::createItemAt(4, 6, &player(kDwarves));
    EXPECT_EQ(cell(4, 6).overlay_code, 173);
    EXPECT_FALSE(henge->isClaimable());
    EXPECT_TRUE(henge->canOfferQuest());
    EXPECT_FALSE(henge->isQuestActive());
    EXPECT_TRUE(actionsOf(*henge, nullptr).empty());

    // The mortar costs nothing: kept with no gold at all.
    DwarvenMortar* mortar = DwarvenMortar::createItemAt(6, 6, &player(kMen));
    mortar->level = 4;
    EXPECT_EQ(cell(6, 6).overlay_code, 171);
    EXPECT_TRUE(mortar->isClaimable());
    siteTurn(kMen);
    EXPECT_TRUE(mortar->isInUse());
    EXPECT_EQ(mortar->level, 4);
    mortar->removeFromList();
    // Removing the mortar clears its overlay code 173 mark to 0 on the cell.
    EXPECT_EQ(cell(6, 6).overlay_code, 0);
}

}  // namespace
}  // namespace qvtest
