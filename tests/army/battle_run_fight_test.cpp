// Whole battles from the map with our balance data: a fought battle and its replay, the
// advisor's silent runs, a seeded clock, and sides that cannot hurt each other.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "abilities/spell_caster.h"
#include "app/common/clock_service.h"
#include "army/army.h"
#include "army/balance_battle_fixture.h"
#include "army/battle/battle.h"
#include "army/battle/battle_replay.h"
#include "army/battle/replay_file.h"
#include "army/battle/battle_report_manager.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "rules/rules_block.h"
#include "rules/unit_template.h"
#include "support/battle_setup.h"
#include "support/fake_battle_screen.h"
#include "support/fake_services.h"
#include "support/temp_dir.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/mount_relation.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/reputation.h"
#include "zul/log.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace {

// Fixture for whole battles on a plains world. A fixed clock and a fake sound service are
// installed for each test's lifetime. Each scoped installer is declared right after the object it
// installs, so members are destroyed in reverse order and the installer is gone before the object
// it points to.
class FightFromTheMap : public qvtest::BalanceBattleTest {
protected:
    // Runs before each test body. AFixedClockFightsOneBattleOneWay calls new_plains_world again
    // itself, once for each of its two battles.
    void SetUp() override { qvtest::new_plains_world(); }

    // An army of the kinds (template, count) for the player at (x, 10).
    static Army* levy(const std::vector<std::pair<int, int>>& kinds, int player, int x) {
        // Units are gathered kind by kind in the order the pairs are given, so the army's slots
        // follow that order. Note that side takes the count first and the template second, the
        // reverse of the pair: {{kSwordsman, 15}} asks for side(15, kSwordsman, player).
        std::vector<Unit*> units;
        for (const auto& kind : kinds)
            for (Unit* unit : side(kind.second, kind.first, player))
                units.push_back(unit);
        // Every test army stands on row 10, the attacker at x 11 and the defender at x 10, so the
        // two are neighbouring cells.
        Army* army = Army::createItemAt(x, 10, Player::list[player]);
        army->addUnits(units);
        return army;
    }
    // Keeps the order of the given units, because the replay test compares these lists element by
    // element.
    static std::vector<int> hitPointsOf(const std::vector<Unit*>& units) {
        std::vector<int> result;
        for (const Unit* unit : units)
            result.push_back(unit->hitPoints);
        return result;
    }

    // Declared before the scoped service on the next line, so the clock outlives the installer
    // that points to it.
    qvx::FixedClock clock{1700000000};
    qvx::ScopedClockService clockInstalled{clock};
    qvtest::FakeSound sound;
    qvx::ScopedSoundService soundInstalled{sound};
};

// Everything of the game a simulation could touch, as text.
std::string world_snapshot() {
    // Two snapshots compare equal only if none of these changed: pool sizes, every unit's and
    // army's state, each player's gold, mana, deeds and totals, the army pictures of the cells
    // around the fight, and the number of battle reports.
    std::ostringstream out;
    out << "pools: units " << Unit::list.size() << ", armies " << Army::list.size() << ", casters "
        << qvx::SpellCaster::list.size() << ", mounts " << qvx::MountRelation::list.size() << "\n";
    // Units not in use are printed too, with their isInUse flag, so freeing a unit changes the
    // text even if its entry stays in the pool.
    for (const Unit* u : Unit::list) {
        out << "unit " << u->id << " " << u->isInUse() << " o" << u->owner << " t" << u->type << " hp"
            << u->hitPoints << "/" << u->maxHitPoints << " e" << u->energy << " m" << u->moves << " a"
            << u->arrows << " k" << u->kills << " b" << u->battles << " x" << u->attackExp << ","
            << u->weaponDefenceExp << "," << u->shieldDefenceExp << " mount" << u->mount << " size"
            << u->size << " w" << u->weapon << "," << u->secondWeapon << "," << u->shield << " armour";
        for (const int part : u->armour)
            out << " " << part;
        out << " effects";
        for (const qvx::Effect& e : u->effects.effects)
            out << " " << e.effectId << ":" << e.level << ":" << e.age;
        out << " skills";
        for (const qvx::SkillState& s : u->skills.states)
            out << " " << s.skillId << ":" << s.level << ":" << s.cooldown << ":" << s.status;
        out << " savings" << u->savings << "\n";
    }
    for (const Army* a : Army::list) {
        out << "army " << a->id << " " << a->isInUse() << " at " << a->x << "," << a->y << " slots";
        // Each slot prints its unit id with a star when selected, so a change of selection alone
        // changes the snapshot.
        for (int i = 0; i < Army::kMaxUnits; ++i)
            out << " " << a->unitSlots[i] << (a->selected[i] ? "*" : "");
        out << "\n";
    }
    for (const Player* p : Player::list) {
        const Reputation& r = p->getReputation();
        const auto losses = p->getStatistics().getTotals();
        const auto kills = p->getStatistics().getTotalKills();
        out << "player " << p->getId() << " gold " << p->getGold() << " mana " << p->getMana() << " deeds "
            << r.getGoodDeeds() << "," << r.getEvilDeeds() << "," << r.getNobleDeeds() << ","
            << r.getMeanDeeds() << " lost " << losses.first << " killed " << kills.first << "\n";
    }
    // Cells 8 to 12 on both axes form a 5 by 5 square around (10,10) and (11,10), where the armies
    // stand and whose pictures a battle's end may change.
    for (int y = 8; y < 13; ++y)
        for (int x = 8; x < 13; ++x)
            out << "cell " << x << "," << y << " " << get_map_pos(x, y)->army_picture << "\n";
    out << "reports " << battle::BattleReportManager::instance().getReports().size() << "\n";
    return out.str();
}

// A battle is fought in detail and its screen lines and surviving hit points are kept. Both the
// battle's own record and a copy read back from a file must then replay the same lines and hit
// points without touching the game.
TEST_F(FightFromTheMap, AReplayRepeatsItsBattleBitForBit) {
    Army* attacker = levy({{kSwordsman, 15}}, 1, 11);
    Army* defender = levy({{kOrcWarrior, 15}}, 2, 10);
    std::vector<std::string> fought;
    std::vector<int> survivors;
    battle::Battle b;
    {
        qvtest::FakeBattleScreen screen;
        screen.waiting = 1;
        screen.keys = {qvtest::key_of(battle::keys::kT)};  // the detailed mode, by key
        qvx::ScopedBattleScreenService installed(screen);
        b.run_battle(attacker, defender, nullptr);
        fought = screen.lines;
        // Hit points are taken from armies still in use, attacker first and then defender. The
        // replay check below joins its attacker and defender units in the same order.
        for (const Army* army : {attacker, defender})
            if (army->isInUse())
                for (const int hp : hitPointsOf(army->getUnits()))
                    survivors.push_back(hp);
    }
    ASSERT_NE(b.replay, nullptr);
    ASSERT_FALSE(survivors.empty());
    ASSERT_GT(fought.size(), 100u) << "the fight was shown in detail";
    // The fight's lines end with the closing lines, which a replay does not print.
    const auto closing = std::find_if(fought.begin(), fought.end(),
                                      [](const std::string& line) { return line.rfind("Player ", 0) == 0; });
    ASSERT_NE(closing, fought.end());
    const std::vector<std::string> fight(fought.begin(), closing);

    // Each replay gets its own screen, installer and Battle, so both runs below start from the
    // same state. The world snapshot is taken after the screen is installed and before the replay.
    const auto replayed = [&](battle::BattleReplay& record) {
        qvtest::FakeBattleScreen screen;
        screen.waiting = 1;
        screen.keys = {qvtest::key_of(battle::keys::kT)};
        qvx::ScopedBattleScreenService installed(screen);
        const std::string before = world_snapshot();
        battle::Battle again;
        again.replay_battle(record);
        EXPECT_EQ(world_snapshot(), before) << "a replay changes nothing of the game";
        EXPECT_EQ(0, screen.count("photos: start")) << "no photos of a replay";
        EXPECT_EQ(1, screen.count("end")) << "the screen is given back";
        EXPECT_EQ(screen.lines, fight);
        EXPECT_EQ(again.outcome.attackers.remainingHitPoints, b.outcome.attackers.remainingHitPoints);
        EXPECT_EQ(again.outcome.defenders.remainingHitPoints, b.outcome.defenders.remainingHitPoints);
        std::vector<int> left = hitPointsOf(again.attackerUnits);
        for (const int hp : hitPointsOf(again.defenderUnits))
            left.push_back(hp);
        EXPECT_EQ(left, survivors);
    };
    {
        SCOPED_TRACE("the battle's own record");
        // The lambda takes a mutable record, so a copy is replayed; *b.replay itself is still
        // needed for saving in the next block.
        battle::BattleReplay copy(*b.replay);
        replayed(copy);
    }
    {
        SCOPED_TRACE("the record saved to a replay file and read back");
        qvtest::TempDir dir;
        const std::string path = dir.file("fords.rep");
        battle::save_replay(path.c_str(), *b.replay);
        // load_replay gives a unique_ptr; the ASSERT stops the block before a null record could be
        // dereferenced.
        const std::unique_ptr<battle::BattleReplay> read = battle::load_replay(path.c_str());
        ASSERT_NE(read, nullptr);
        replayed(*read);
    }
}

// Ten advisor simulations from one starting position must leave the snapshot unchanged and must
// not all end alike.
TEST_F(FightFromTheMap, SimulationsChangeNothingAndDifferFromEachOther) {
    // Even mixed sides with a hero, knights who fight mounted, archers, a dark lord and undead.
    Army* attacker = levy({{25, 1}, {0, 3}, {32, 4}, {35, 4}}, 1, 11);
    Army* defender = levy({{unit_kinds::kDarkHero, 1}, {15, 4}, {17, 4}, {23, 3}}, 2, 10);
    // Both players get mana before the snapshot, so any mana spent in a simulation would show as a
    // difference.
    Player::list[1]->setMana(25.0f);
    Player::list[2]->setMana(40.0f);
    const std::string before = world_snapshot();
    // Each run adds its pair of remaining hit points. Equal pairs collapse in the set, so a size
    // above 1 means at least two different outcomes.
    std::set<std::pair<int, int>> results;
    for (int run = 0; run < 10; ++run) {
        battle::Battle b;
        b.simulate(attacker, defender, nullptr);
        results.insert({b.outcome.attackers.remainingHitPoints, b.outcome.defenders.remainingHitPoints});
    }
    EXPECT_EQ(world_snapshot(), before);
    EXPECT_GT(results.size(), 1u) << "ten runs within one second fight ten battles";
}

TEST_F(FightFromTheMap, AFixedClockFightsOneBattleOneWay) {
    std::string outcome[2];
    for (std::string& text : outcome) {
        // The world is rebuilt on each pass, so the second battle starts exactly as the first did.
        // to_string(bool) prints won as 0 or 1.
        qvtest::new_plains_world();
        Army* attacker = levy({{kSwordsman, 10}}, 1, 11);
        Army* defender = levy({{kOrcWarrior, 10}}, 2, 10);
        battle::Battle b;
        const bool won = b.run_battle(attacker, defender, nullptr);
        text = std::to_string(won) + " " + std::to_string(b.roundCounter) + "\n" + world_snapshot();
    }
    EXPECT_EQ(outcome[0], outcome[1]);
}

// Two sides of white mages are fought until the round cap. run_battle returns false, neither army
// loses a unit or its cell, and the closing lines name player 2, the defender, as the one who
// holds the field.
TEST_F(FightFromTheMap, WhiteMagesStopAtTheRoundCapUndecided) {
    Army* attacker = levy({{unit_kinds::kWhiteMage, 5}}, 1, 11);
    Army* defender = levy({{unit_kinds::kWhiteMage, 5}}, 2, 10);
    qvtest::FakeBattleScreen screen;
    qvx::ScopedBattleScreenService installed(screen);
    battle::Battle b;
    EXPECT_FALSE(b.run_battle(attacker, defender, nullptr));
    EXPECT_TRUE(b.roundLimitReached);
    EXPECT_TRUE(attacker->isInUse());
    EXPECT_TRUE(defender->isInUse());
    EXPECT_EQ(attacker->getUnitCount(), 5);
    EXPECT_EQ(defender->getUnitCount(), 5);
    EXPECT_EQ(get_map_pos(11, 10)->getArmy(), attacker);
    EXPECT_EQ(get_map_pos(10, 10)->getArmy(), defender);
    EXPECT_NE(std::find(screen.lines.begin(), screen.lines.end(), "Player 2 has won."), screen.lines.end())
        << "the defender holds the field";
    // A fresh Battle is used for the advisor's run after the fought battle; it must also report no
    // win.
    battle::Battle advisor;
    EXPECT_FALSE(advisor.simulate(attacker, defender, nullptr));
}

}  // namespace
