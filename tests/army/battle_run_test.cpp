// Battles fought from the map with hand-made units: who leads two defending armies, what the
// survivors take home (arrows among them), who watches, and what the end of a fight leaves on
// the map when a dark lord falls, a ship's cargo is wiped out or the attacker could not split.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "army/army.h"
#include "army/battle/battle.h"
#include "army/battle_map_fixture.h"
#include "army/transport_army.h"
#include "support/temp_dir.h"
#include "army/unit_kinds.h"
#include "rules/effect_template.h"
#include "world/achievements.h"
#include "world/object_pools.h"
#include "zul/log_capture.h"

namespace {

using battle::Battle;
namespace weapons = qvtest::weapons;

// A site whose walls make it a castle of level 1.
class Fort : public StaticMapObj, public HasStaticObjectList_MapObj<Fort> {
public:
    // Deletes this fort from Fort's own static list, looked up by its id.
    void removeFromList() override { delItem(id); }
    std::string getTypeName() const override { return "fort"; }
    bool isWalkThrough() const override { return true; }
    // Gives any battle on the fort's cell castle defences.
    // ShootersGetArrowsBackByTheShotsTheyFired checks defenses.castle to see that they were picked
    // up.
    void getStaticDefenses(battle::StaticDefenses& defenses) const override {
        defenses.castle = true;
        defenses.wallLevel = 3;
        defenses.fireInterval = 2;
    }
};

class RunBattle : public qvtest::BattleMapTest {
protected:
    // Returns the unit types in unit order, for comparison with vectors such as
    // std::vector<int>(3, kBowman).
    static std::vector<int> types(const std::vector<Unit*>& units) {
        std::vector<int> result;
        for (const Unit* unit : units)
            result.push_back(unit->type);
        return result;
    }
    // Every slot of every army in use holds a unit in use or nothing.
    static bool noDeletedUnitInAnArmy() {
        // An id of -1 marks an empty slot. Any other id must still resolve through Unit::getItem.
        // Null armies and armies not in use are skipped.
        for (const Army* army : Army::list) {
            if (army == nullptr || !army->isInUse())
                continue;
            for (const int id : army->unitSlots)
                if (id != -1 && Unit::getItem(id) == nullptr)
                    return false;
        }
        return true;
    }
};

// Two dwarf armies defend one cell with three units each, swordsmen passed first and archers
// second. The archers' army leads the fight, yet after the battle each army keeps only its own
// survivors and the sides are swapped back.
TEST_F(RunBattle, TwoDefendersTheArchersArmyLeadsAndEachKeepsItsSurvivors) {
    constexpr int kBowman = 20;
    std::vector<Unit*> archers = sideOf(3, kDwarves, 30, weapons::kBow);
    for (Unit* u : archers) {
        // Each archer's type is changed and relinkRecords is called before the units join an army.
        u->type = kBowman;
        u->relinkRecords();
    }
    // Both defending armies share cell (5,3); the lone attacker comes from (5,4).
    Army* swords = armyAt(5, 3, sideOf(3, kDwarves, 30), kDwarves);
    Army* bows = armyAt(5, 3, archers, kDwarves);
    Army* attacker = armyAt(5, 4, sideOf(1, kMen, 1), kMen);
    {
        Battle look;
        // placeArmies, buildFighterLists and prepareUnits are called in this order here and in the
        // other tests that inspect fighters without running a full battle.
        look.placeArmies(attacker, swords, bows);
        look.buildFighterLists();
        look.prepareUnits();
        EXPECT_TRUE(look.sidesSwapped);
        EXPECT_EQ(look.defenderArmyId, bows->id);
        EXPECT_EQ(types(look.defenderUnits), std::vector<int>(3, kBowman));
        EXPECT_EQ(look.defenderFighters.front()->y, 40) << "the archers stand in the main rows";
        EXPECT_EQ(look.defender2Fighters.front()->y, 70) << "the swordsmen stand in front";
    }
    Battle b;
    // run_battle returns false because the attack failed; the single weak attacker's army is gone
    // afterwards.
    EXPECT_FALSE(b.run_battle(attacker, swords, bows));
    EXPECT_FALSE(attacker->isInUse());
    ASSERT_TRUE(swords->isInUse());
    ASSERT_TRUE(bows->isInUse());
    EXPECT_EQ(b.defenderArmyId, swords->id) << "the sides are swapped back";
    EXPECT_EQ(types(bows->getUnits()), std::vector<int>(bows->getUnitCount(), kBowman));
    // No unit changed army during the fight: each army still holds units of its own type only.
    EXPECT_EQ(types(swords->getUnits()), std::vector<int>(swords->getUnitCount(), 32));
    // Three archers plus three swordsmen gives 6, so no defender died.
    EXPECT_EQ(swords->getUnitCount() + bows->getUnitCount(), 6) << "one weak attacker hurt nobody to death";
    EXPECT_TRUE(everyUnitInUseIsInAnArmy());
}

// Each shooter starts with 20 minus the shots fired. Worked cases: 9 fired starts at 11 and ends
// at 14, so 3 came back; 4 fired starts at 16 and stays there; a castle whose attacker fell
// refills to 20.
TEST_F(RunBattle, ShootersGetArrowsBackByTheShotsTheyFired) {
    struct Case {
        const char* name;
        int fired;
        bool castle;
        bool attackerFell;
        int arrowsAfter;  // of 20, the shots fired spent
    };
    const Case cases[] = {
        {"9 fired: 3 back", 9, false, false, 14},
        {"4 fired: none back", 4, false, false, 16},
        {"the attacker fell on open ground: 3 back", 9, false, true, 14},
        {"a castle whose attacker holds on: 3 back", 9, true, false, 14},
        {"a castle whose attacker fell: full again", 9, true, true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.castle) {
            // The fort goes on the defender's cell together with a site overlay code, so that
            // prepareUnits finds castle defences there.
            Fort::createItemAt(5, 3, Player::list.at(kDwarves));
            get_map_pos(5, 3)->overlay_code = 90;  // a site's picture marks the cell
        }
        Unit* shooter = sideOf(1, kDwarves, 20, weapons::kBow).front();
        shooter->maxArrows = 20;
        shooter->arrows = 20 - c.fired;
        Army* defender = armyAt(5, 3, {shooter}, kDwarves);
        Army* attacker = armyAt(5, 4, sideOf(2, kMen, 20), kMen);
        Battle b;
        b.placeArmies(attacker, defender, nullptr);
        b.buildFighterLists();
        b.prepareUnits();
        EXPECT_EQ(b.defenses.castle, c.castle);
        // shotsFired is set directly after prepareUnits, so the arrows returned depend only on
        // this number.
        b.defenderFighters.front()->shotsFired = c.fired;
        // Either the defender's shooter kills every attacker, or over is set while both sides
        // still stand. Either way shutdown_run_battle runs on a finished battle.
        if (c.attackerFell)
            while (!b.attackerFighters.empty())
                b.killUnit(b.defenderFighters.front(), b.attackerFighters.front());
        else
            b.over = true;
        b.shutdown_run_battle(attacker);
        EXPECT_EQ(shooter->arrows, c.arrowsAfter);
        EXPECT_EQ(shooter->battles, 1);
        // The fort, the overlay and the armies are cleared after each case, so the next case
        // starts without a castle.
        Fort::deinitList();
        get_map_pos(5, 3)->overlay_code = 0;
        clearArmies();
    }
}

// Whether the fight is shown depends on who controls which player. A human attacker, or a computer
// attacking the only human, sees the fight. Two computers, or a computer attacking one of two
// humans, do not.
TEST_F(RunBattle, WhoWatchesTheFight) {
    struct Case {
        const char* name;
        int attacker;
        int defender;
        std::vector<std::int32_t> controls;  // players 1, 2, 3
        bool shown;
    };
    const std::int32_t human = Player::kHuman;
    const std::int32_t computer = Player::kComputer;
    const Case cases[] = {
        {"a human attacks a computer", kMen, kDwarves, {human, computer, computer}, true},
        {"a computer attacks the only human", kDwarves, kMen, {human, computer, computer}, true},
        {"two computers", kMen, kDwarves, {computer, computer, human}, false},
        {"a computer attacks one of two humans", kDwarves, kMen, {human, computer, human}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int id = 1; id <= 3; ++id)
            control(id, c.controls[static_cast<std::size_t>(id - 1)]);
        makeCurrent(c.attacker);
        screen.journal.clear();
        // Three strong attackers against one weak defender, so run_battle is expected to win in
        // every case.
        Army* attacker = armyAt(5, 4, sideOf(3, c.attacker, 30), c.attacker);
        Army* defender = armyAt(5, 3, sideOf(1, c.defender, 1), c.defender);
        Battle b;
        EXPECT_TRUE(b.run_battle(attacker, defender, nullptr));
        EXPECT_EQ(screen.count("sleep 50") > 0, c.shown);
        EXPECT_EQ(screen.count("compose") > 0, c.shown);
        // Photos of a shown fight only; a shown fight gives the screen back after its last
        // redraw and its closing question.
        EXPECT_EQ(screen.count("photos: start"), c.shown ? 1 : 0);
        EXPECT_EQ(screen.count("photos: end"), c.shown ? 1 : 0);
        EXPECT_EQ(screen.count("end"), c.shown ? 1 : 0);
        if (c.shown) {
            // After the screen is given back ("end"), nothing may be composed and no key may be
            // asked for.
            const auto end = std::find(screen.journal.begin(), screen.journal.end(), "end");
            EXPECT_EQ(std::find(end, screen.journal.end(), "compose"), screen.journal.end());
            EXPECT_EQ(std::find(end, screen.journal.end(), "key 0"), screen.journal.end());
        }
        clearArmies();
    }
}

// The redraw throws during a shown fight. The Battle is destroyed inside the inner block while the
// exception leaves, and afterwards the screen must have received exactly one "end".
TEST_F(RunBattle, AShownFightLeftByAnExceptionStillGivesTheScreenBack) {
    // A screen whose redraw fails (the display went away).
    struct FailingScreen : qvtest::FakeBattleScreen {
        // The base call records the redraw before the throw.
        void showField(const battle::Battle& fight) override {
            FakeBattleScreen::showField(fight);
            throw std::runtime_error("no display");
        }
    };
    FailingScreen failing;
    qvx::ScopedBattleScreenService installed(failing);
    control(1, Player::kHuman);
    control(2, Player::kComputer);
    makeCurrent(kMen);
    Army* attacker = armyAt(5, 4, sideOf(3, kMen, 30), kMen);
    Army* defender = armyAt(5, 3, sideOf(1, kDwarves, 1), kDwarves);
    {
        Battle b;
        EXPECT_THROW(b.run_battle(attacker, defender, nullptr), std::runtime_error);
    }
    EXPECT_EQ(1, failing.count("end"));
}

// Two kills are done by hand: first the attacker kills the lord, then the lord's side kills the
// attacker. Shutting the battle down must kill every undead of his, including one in another army,
// take his player's mana, and leave his army only the living soldier, if there is one.
TEST_F(RunBattle, ADarkLordWhoFellTakesHisCreaturesAtTheEnd) {
    // The lord falls first, then his side kills the attacker; at the end his undead die with
    // him, wherever they stand, and his army holds only what is left.
    for (const bool withLiving : {false, true}) {
        SCOPED_TRACE(withLiving ? "a living soldier beside the undead" : "only undead beside him");
        qvtest::LogCapture log;
        Unit* lord = sideOf(1, kDark, 1, weapons::kSword).front();
        lord->type = unit_kinds::kDarkHero;
        std::vector<Unit*> dark = {lord};
        for (Unit* undead : sideOf(2, kDark, 50)) {
            // lifeType 2 is what this test gives the units it treats as undead.
            undead->lifeType = 2;
            dark.push_back(undead);
        }
        Unit* living = withLiving ? sideOf(1, kDark, 50).front() : nullptr;
        if (living != nullptr)
            dark.push_back(living);
        // An undead in a separate army at (9,6), away from the fight, must also die at the end.
        Unit* farUndead = sideOf(1, kDark, 50).front();
        farUndead->lifeType = 2;
        Army* far = armyAt(9, 6, {farUndead}, kDark);
        Army* defender = armyAt(5, 3, dark, kDark);
        Army* attacker = armyAt(5, 4, sideOf(1, kMen, 20), kMen);
        Player::list[kDark]->setMana(40.0f);
        achievements["Dark_Lord"] = 1;
        Battle b;
        b.placeArmies(attacker, defender, nullptr);
        b.buildFighterLists();
        b.prepareUnits();
        // defenderFighters.front() is the lord, because he is first in dark. After his death the
        // next front fighter kills the only attacker, which ends the battle.
        b.killUnit(b.attackerFighters.front(), b.defenderFighters.front());
        b.killUnit(b.defenderFighters.front(), b.attackerFighters.front());
        ASSERT_TRUE(b.over);
        EXPECT_TRUE(dark[1]->isInUse()) << "his creatures fought on";

        EXPECT_FALSE(b.shutdown_run_battle(attacker));
        // Three undead: the two in the defending army and the one far away.
        EXPECT_TRUE(log.contains("3 dark creatures died!"));
        EXPECT_FLOAT_EQ(Player::list[kDark]->getMana(), 0.0f);
        EXPECT_FALSE(far->isInUse());
        EXPECT_FALSE(attacker->isInUse());
        // The defending army stays in use only while the living soldier is in it.
        EXPECT_EQ(defender->isInUse(), withLiving);
        if (withLiving) {
            EXPECT_EQ(defender->getUnits(), std::vector<Unit*>{living});
        }
        EXPECT_TRUE(noDeletedUnitInAnArmy());
        EXPECT_TRUE(everyUnitInUseIsInAnArmy());
        EXPECT_TRUE(screen.lines.back().find("continue") != std::string::npos);
        // The closing lines name player 3 as the winner even though the lord fell.
        EXPECT_NE(std::find(screen.lines.begin(), screen.lines.end(), "Player 3 has won."), screen.lines.end());
        clearArmies();
    }
}

// A ship army with one crew carries a cargo army. When the attack wipes the cargo out, the ship
// and its crew are gone too.
TEST_F(RunBattle, ACarriedDefenderWipedOutSinksItsShipWithItsCrew) {
    Unit* crew = sideOf(1, kDwarves, 10).front();
    Army* ship = armyAt(5, 3, {crew}, kDwarves);
    make_longship_transport(ship);
    Army* cargo = armyAt(7, 3, sideOf(2, kDwarves, 1), kDwarves);
    cargo->aboard = true;
    cargo->carrier = ship->id;
    // The link is set on both sides: the cargo names its carrier and stands on the ship's
    // position, and the ship lists the cargo's id.
    cargo->setPosition(ship->getPosition());
    ship->transport->cargo.assign(1, cargo->id);
    Army* attacker = armyAt(5, 4, sideOf(3, kMen, 30), kMen);

    Battle b;
    // The ship is passed as the defender; the battle records it as the defender's transport and
    // fights on water.
    EXPECT_TRUE(b.run_battle(attacker, ship, nullptr));
    EXPECT_EQ(b.defenderTransportArmyId, ship->id);
    EXPECT_TRUE(b.defenses.onWater);
    EXPECT_FALSE(cargo->isInUse());
    EXPECT_FALSE(ship->isInUse());
    EXPECT_FALSE(crew->isInUse()) << "the crew went down with the ship";
    EXPECT_TRUE(everyUnitInUseIsInAnArmy());
    EXPECT_TRUE(attacker->isInUse());
}

// Units 0 and 1 are selected, and a second army on the same cell leaves no room to split off the
// selected units. Only the selected units fight, and the army keeps the units that sat out.
TEST_F(RunBattle, AnAttackerThatCouldNotSplitKeepsTheUnitsThatSatOut) {
    for (const bool attackWins : {false, true}) {
        SCOPED_TRACE(attackWins ? "the attack wins" : "the attack fails");
        // A strength of 30 against defenders of 1 makes the attack win; a strength of 1 against 40
        // makes it fail.
        std::vector<Unit*> party = sideOf(2, kMen, attackWins ? 30 : 1);
        std::vector<Unit*> stayers = sideOf(2, kMen, 15);
        std::vector<Unit*> all = party;
        all.insert(all.end(), stayers.begin(), stayers.end());
        Army* attacker = armyAt(5, 4, all, kMen);
        select(*attacker, {0, 1});
        armyAt(5, 4, sideOf(1, kMen, 5), kMen);  // the cell's second place: no room to split
        Army* defender = armyAt(5, 3, sideOf(2, kDwarves, attackWins ? 1 : 40), kDwarves);

        Battle b;
        EXPECT_EQ(b.run_battle(attacker, defender, nullptr), attackWins);
        EXPECT_FALSE(b.wholeArmyAttacks);
        ASSERT_TRUE(attacker->isInUse()) << "the army still holds the units that sat out";
        std::vector<Unit*> expected;
        for (Unit* u : party)
            if (u->isInUse())
                expected.push_back(u);
        EXPECT_EQ(expected.empty(), !attackWins);
        const std::size_t survivors = expected.size();
        expected.insert(expected.end(), stayers.begin(), stayers.end());
        // Surviving fighters come first in the army, followed by the units that sat out; only the
        // survivors remain selected.
        EXPECT_EQ(attacker->getUnits(), expected) << "survivors first, then the units that sat out";
        EXPECT_EQ(attacker->getSelectedUnits(),
                  std::vector<Unit*>(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(survivors)));
        // A unit that sat out is not counted as having fought a battle.
        EXPECT_EQ(stayers[0]->battles, 0);
        EXPECT_EQ(defender->isInUse(), !attackWins);
        EXPECT_TRUE(everyUnitInUseIsInAnArmy());
        clearArmies();
    }
}

// After the first defending army is killed, the cell's army picture must follow what is left. It
// shows the second army's picture only while that army still holds on.
TEST_F(RunBattle, BeatenDefendersLeaveNoPictureOfTheirArmyOnTheirCell) {
    for (const bool secondHoldsOn : {false, true}) {
        SCOPED_TRACE(secondHoldsOn ? "the second defending army holds on" : "the defending side is gone");
        Army* first = armyAt(5, 3, sideOf(2, kDwarves, 10), kDwarves);
        Army* second = armyAt(5, 3, sideOf(1, kDwarves, 10), kDwarves);
        // The first army's picture is put on the cell before the fight, and the second army's
        // picture is taken now for the comparison at the end.
        first->updateMapPicture();
        const std::string secondPicture = second->getPictureName();
        Army* attacker = armyAt(5, 4, sideOf(1, kMen, 20), kMen);
        Battle b;
        b.placeArmies(attacker, first, second);
        b.buildFighterLists();
        b.prepareUnits();
        while (!b.defenderFighters.empty())
            b.killUnit(b.attackerFighters.front(), b.defenderFighters.front());
        if (!secondHoldsOn)
            while (!b.defender2Fighters.empty())
                b.killUnit(b.attackerFighters.front(), b.defender2Fighters.front());
        EXPECT_EQ(b.over, !secondHoldsOn);
        // shutdown_run_battle returns true in both cases, even while the second army still stands.
        EXPECT_EQ(b.shutdown_run_battle(attacker), true);
        EXPECT_FALSE(first->isInUse());
        EXPECT_EQ(second->isInUse(), secondHoldsOn);
        EXPECT_EQ(get_map_pos(5, 3)->army_picture, secondHoldsOn ? secondPicture : std::string());
        clearArmies();
    }
}

// After the fight, the key S opens a save dialog and writes the replay to the path it answers.
// Another key opens no dialog. A path that cannot be written gives one message titled Error. In
// every case the battle's end still runs.
TEST_F(RunBattle, TheReplayIsOfferedForSavingWithTheKeyS) {
    qvtest::TempDir dir;
    struct Case {
        const char* name;
        int key;
        std::string path;  // the dialog's answer
        bool dialog;
        bool written;
        bool told;  // of a failure
    };
    const Case cases[] = {
        {"S and a path", qvtest::key_of(battle::keys::kS), dir.file("fords.rep"), true, true, false},
        {"S and the dialog cancelled", qvtest::key_of(battle::keys::kS), "", true, false, false},
        {"another key", qvtest::key_of(battle::keys::kEnter), dir.file("fords.rep"), false, false, false},
        {"S and a path that cannot be written", qvtest::key_of(battle::keys::kS),
         dir.file("no/such/folder/fords.rep"), true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed before each case, so the exists check only reflects that case.
        std::filesystem::remove(dir.file("fords.rep"));
        screen.journal.clear();
        screen.keys = {c.key};
        screen.replayPath = c.path;
        playScreen.messages.clear();
        Army* attacker = armyAt(5, 4, sideOf(3, kMen, 30), kMen);
        Army* defender = armyAt(5, 3, sideOf(1, kDwarves, 1), kDwarves);
        Battle b;
        EXPECT_TRUE(b.run_battle(attacker, defender, nullptr));
        EXPECT_EQ(screen.count("dialog: save replay"), c.dialog ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(dir.file("fords.rep")), c.written);
        if (c.written) {
            // A written file must begin with the archive header text checked here.
            EXPECT_EQ(qvtest::TempDir::read(dir.file("fords.rep")).rfind("22 serialization::archive", 0), 0u);
        }
        ASSERT_EQ(playScreen.messages.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(playScreen.messages[0].title, "Error");
        }
        EXPECT_FALSE(defender->isInUse()) << "the battle's end went on";
        clearArmies();
    }
}

// Every defender has the retreat-on-attack effect. The attacker wins without a fight: no replay is
// made, no background is drawn and no battle report is added.
TEST_F(RunBattle, DefendersWhoAllRetreatLeaveAWinWithoutAFight) {
    qvtest::LogCapture log;
    std::vector<Unit*> fleeing = sideOf(2, kDwarves, 10);
    for (Unit* u : fleeing)
        u->addEffect(eRetreatOnAttackEffect, 1);
    Army* defender = armyAt(5, 3, fleeing, kDwarves);
    Army* attacker = armyAt(5, 4, sideOf(1, kMen, 10), kMen);
    Battle b;
    EXPECT_TRUE(b.run_battle(attacker, defender, nullptr));
    EXPECT_TRUE(log.contains("Won without a fight! Enemy is scattered!"));
    EXPECT_FALSE(defender->isInUse());
    EXPECT_EQ(b.replay, nullptr);
    EXPECT_EQ(screen.count("background"), 0) << "no fight";
    EXPECT_TRUE(battle::BattleReportManager::instance().getReports().empty());
}

// An attacker with nothing selected logs this and attacks with its whole army; both of its units
// stay in it after the win.
TEST_F(RunBattle, AnAttackerWithoutASelectedUnitAttacksWithAll) {
    qvtest::LogCapture log;
    Army* attacker = armyAt(5, 4, sideOf(2, kMen, 30), kMen);
    attacker->unselectAll();
    Army* defender = armyAt(5, 3, sideOf(1, kDwarves, 1), kDwarves);
    Battle b;
    EXPECT_TRUE(b.run_battle(attacker, defender, nullptr));
    EXPECT_TRUE(log.contains("Attacking army [" + std::to_string(attacker->id) + "] has no selected units!"));
    EXPECT_TRUE(b.wholeArmyAttacks);
    EXPECT_EQ(attacker->getUnitCount(), 2);
}

}  // namespace
