// The fight in rounds and ticks: who acts first, steps and strikes, morale and surrender,
// climbing and kicking, the walls' volleys, the removal of the dead with what it is worth,
// the main loop's ends and the keys of a watched battle.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "army/battle_fixture.h"
#include "rules/effect_template.h"
#include "rules/skill.h"
#include "world/achievements.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace {

using battle::Battle;
using battle::BattleUnit;
namespace weapons = qvtest::weapons;

// These tests drive a fixture-built Battle through single ticks, morale and climb checks, wall
// volleys, kills, whole battles and key reads. They observe the results through the fake screen's
// circles and text lines, the fake sound, scripted random draws and the players' statistics,
// reputation, mana and gold. Units are positioned by hand with placeAt, so reach, columns and the
// wall line are exact. Global weapon and skill tables are changed per test to force misses, kicks
// or skill use. The helper counts text lines by prefix, for messages that repeat.
class BattleRounds : public qvtest::BattleTest {
protected:
    static int linesStartingWith(const std::vector<std::string>& lines, const std::string& start) {
        int n = 0;
        for (const std::string& line : lines)
            n += line.compare(0, start.size(), start) == 0 ? 1 : 0;
        return n;
    }
};

// tick lets units act by order, highest first, with ties decided by chance. The two weapon-9
// attackers have length 5 and the pikeman 3, so the pikeman is always third, while each length-5
// unit comes first in more than 60 of 200 rounds. Every weapon gets accuracy 0, so nobody falls
// and each round has the same three actors.
TEST_F(BattleRounds, TheHighestOrderActsFirstEqualValuesByChance) {
    weapons_table[9].length = 5;
    weapons_table[weapons::kSword].accuracy = 0;  // blows miss: nobody falls
    weapons_table[weapons::kPike].accuracy = 0;
    weapons_table[9].accuracy = 0;
    weapons_table[weapons::kNone].accuracy = 0;
    Battle b;
    setUp(b, {fighter(kMen, 9), fighter(kMen, 9), fighter(kMen, weapons::kPike)},
          {fighter(kDwarves, weapons::kNone), fighter(kDwarves, weapons::kNone),
           fighter(kDwarves, weapons::kNone)});
    b.settings.detailed = true;
    const int columns[] = {100, 150, 200};
    // Each attacker stands 20 pixels below its defender in the same column.
    for (int i = 0; i < 3; ++i) {
        placeAt(b.attackerFighters[i], columns[i], 60);
        placeAt(b.defenderFighters[i], columns[i], 40);
    }
    std::map<std::string, int> firsts;
    for (int round = 0; round < 200; ++round) {
        screen.journal.clear();
        b.tickCounter = 1;
        b.tick();
        // The acting units' white circles, attackers at y 60 (+120 on the screen), in order.
        std::vector<std::string> actors;
        // A unit's circle can be drawn several times in a row, so consecutive repeats are
        // collapsed before the three actors are counted.
        for (const std::string& line : screen.journal)
            if (line.find(",180 r15") != std::string::npos &&
                (actors.empty() || actors.back() != line))
                actors.push_back(line);
        ASSERT_EQ(actors.size(), 3u);
        EXPECT_EQ(actors[2], "circle 340,180 r15 ffffff") << "order 3 after both 5s";
        ++firsts[actors[0]];
    }
    // Screen x is the field column plus 140, so 240 and 290 are the two length-5 attackers. An
    // even split expects about 100 firsts each, and the bound of 60 leaves room for chance.
    EXPECT_GT(firsts["circle 240,180 r15 ffffff"], 60);
    EXPECT_GT(firsts["circle 290,180 r15 ffffff"], 60);
}

// tickCounter counts down from 20. Every tick moves the melee unit one pixel toward the enemy, but
// shooting waits for the tick that ends the round, which also raises roundCounter to 1 and sets
// the counter back to 20. The archer stays in its column throughout.
TEST_F(BattleRounds, UnitsStepInEveryTickAndStrikeOnlyInTheLast) {
    Unit* archer = fighter(kMen, weapons::kBow);
    archer->maxArrows = archer->arrows = 20;
    Unit* walker = fighter(kMen);
    Battle b;
    setUp(b, {archer, walker}, {fighter(kDwarves)});
    BattleUnit* shooter = b.attackerFighters[0];
    BattleUnit* melee = b.attackerFighters[1];
    const int walkerStart = melee->y;
    const int shooterX = shooter->x;
    for (int tick = 1; tick < 20; ++tick) {
        b.tick();
        EXPECT_EQ(archer->arrows, 20) << "tick " << tick;
    }
    EXPECT_EQ(melee->y, walkerStart - 19) << "one pixel a tick";
    EXPECT_EQ(shooter->x, shooterX);
    EXPECT_EQ(b.roundCounter, 0);
    b.tick();
    EXPECT_LT(archer->arrows, 20) << "the last tick's shot";
    EXPECT_EQ(b.roundCounter, 1);
    EXPECT_EQ(b.tickCounter, 20);
}

// Terrified at level 2 gives morale -1. The script supplies 0 for the pick and 45 for the morale
// roll, a value between the acting 40 and the surrendering 50 of MoraleChecks, and the unit
// surrenders. The surrender takes it out of play and off the attacker list and ends the one-on-one
// battle. It records no loss, no loot from its wage, no kill and no statistics on either side.
TEST_F(BattleRounds, ASurrenderRemovesTheUnitAndCountsForNothing) {
    Unit* coward = fighter(kMen);
    coward->addEffect(eTerrifiedEffect, 2);
    ASSERT_EQ(coward->getMorale(), -1);
    coward->wage = 10.0f;
    Unit* enemy = fighter(kDwarves, weapons::kNone);
    Battle b;
    setUp(b, {coward}, {enemy});
    placeAt(b.attackerFighters[0], 195, 60);
    placeAt(b.defenderFighters[0], 195, 40);
    b.tickCounter = 1;
    {
        zul::RandomScript script({0, 45});  // the pick, the morale roll
        b.tick();
        EXPECT_EQ(script.remaining(), 0u);
    }
    EXPECT_FALSE(coward->isInUse());
    EXPECT_TRUE(b.attackerFighters.empty());
    EXPECT_TRUE(b.over);
    EXPECT_EQ(b.outcome.attackers.countLosses(), 0);
    EXPECT_EQ(b.loot, 0.0f);
    EXPECT_EQ(enemy->kills, 0);
    EXPECT_EQ(Player::list[kMen]->getStatistics().getTotals(), GameStatistics::Pair(0, 0));
    EXPECT_EQ(Player::list[kDwarves]->getStatistics().getTotalKills(), GameStatistics::Pair(0, 0));
}

// Morale is 1 minus the terrified level, and each check takes one draw. Morale 0 skips on 29 and
// acts on 30. Morale -1 skips on 39, acts on 40 and 51, and surrenders on 50. Morale -2 acts even
// on a roll of 0. Only a skip or a surrender prints a line in detailed mode.
TEST_F(BattleRounds, MoraleChecks) {
    struct Case {
        const char* name;
        int terrified;  // morale = 1 - this
        int roll;
        bool acts;
        const char* line;  // null: none
    };
    const Case cases[] = {
        {"morale 0, roll 29: skips", 1, 29, false, "low morale (0): skip turn"},
        {"morale 0, roll 30: acts", 1, 30, true, nullptr},
        {"morale -1, roll 39: skips", 2, 39, false, "low morale (-1): skip turn"},
        {"morale -1, roll 40: acts", 2, 40, true, nullptr},
        {"morale -1, roll 50: surrenders", 2, 50, false, "low morale (-1): surrenders"},
        {"morale -1, roll 51: acts", 2, 51, true, nullptr},
        {"morale -2 always acts", 3, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* u = fighter(kMen);
        u->addEffect(eTerrifiedEffect, c.terrified);
        Battle b;
        setUp(b, {u}, {fighter(kDwarves)});
        b.settings.detailed = true;
        screen.lines.clear();
        zul::RandomScript script({c.roll});
        EXPECT_EQ(b.moraleCheck(b.attackerFighters[0]), c.acts);
        EXPECT_EQ(screen.lines.empty(), c.line == nullptr);
        if (c.line != nullptr) {
            EXPECT_EQ(screen.lines.front(), c.line);
        }
    }
}

// climbCountdown resolves the climber whose climbCounter is 1 and counts every other climber down,
// so the unit at 3 reaches 2 and the last line reports it. With the sword's push-off chance at 50,
// a roll of 0 kicks the climber off and a roll of 99 lets it up to y 88, raising
// eStormTrooperSkill to 1. A fall from 20 hit points leaves 10 and the unit stays at y 116; with 4
// hit points it dies and the guard gets the kill.
TEST_F(BattleRounds, ClimbingTheWall) {
    defineSkill(eStormTrooperSkill).type = eBattleSkill;
    weapons_table[weapons::kSword].pushOffChance = 50;
    struct Case {
        const char* name;
        int hitPoints;
        bool friendAbove;
        int roll;
        const char* line;
        bool survives;
        int y;
        int stormTrooper;
    };
    const Case cases[] = {
        {"kicked down from 4 hit points on walls of level 4: dead", 4, false, 0, nullptr, false, 0, 0},
        {"kicked down from 20: 10 left, still below", 20, false, 0,
         "fell down: 10 hp (enemy kick chance: 50)", true, 116, 0},
        {"the kick misses: up the wall, and learnt from it", 20, false, 99, nullptr, true, 88, 1},
        {"a friend right above: waits", 20, true, 0, "waiting to climb up", true, 116, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* climber = fighter(kMen);
        climber->hitPoints = c.hitPoints;
        Unit* guard = fighter(kDwarves);
        Battle b;
        setUp(b, {climber, fighter(kMen), fighter(kMen)}, {guard});
        b.defenses.wallLevel = 4;
        b.settings.detailed = true;
        BattleUnit* up = b.attackerFighters[0];
        BattleUnit* later = b.attackerFighters[1];
        placeAt(up, 195, 116);
        up->climbCounter = 1;
        placeAt(later, 100, 116);
        later->climbCounter = 3;
        // The third attacker either stands right above the climber at (195,90), which makes it
        // wait with climbCounter still 1, or stands out of the way at (300,230).
        placeAt(b.attackerFighters[2], c.friendAbove ? 195 : 300, c.friendAbove ? 90 : 230);
        placeAt(b.defenderFighters[0], 195, 80);
        screen.lines.clear();
        {
            zul::RandomScript script({c.roll});
            b.climbCountdown();
        }
        EXPECT_EQ(climber->isInUse(), c.survives);
        if (c.survives) {
            EXPECT_EQ(up->y, c.y);
            EXPECT_EQ(climber->skills.getLevel(eStormTrooperSkill), c.stormTrooper);
            EXPECT_EQ(up->climbCounter, c.friendAbove ? 1 : 0);
        } else {
            EXPECT_EQ(guard->kills, 1) << "the kicking defender's kill";
            EXPECT_EQ(b.outcome.attackers.losses.killed.size(), 1u);
            EXPECT_EQ(b.attackerFighters.size(), 2u);
        }
        if (c.line != nullptr) {
            EXPECT_EQ(screen.lines.front(), c.line);
        }
        EXPECT_EQ(later->climbCounter, 2) << "the next climber's turn came";
        EXPECT_EQ(screen.lines.back(), "climbing: 2 turns left");
    }
}

// With fireInterval 2, four calls shoot 0, 2, 0 and 2 times, each shot drawing a red circle at
// screen (240,320) for the unit at (100,200). The unit at y 112 has y + 8 = 120, which does not
// pass the wall line, so nothing is ever drawn at (290,232). The four shots print three strike
// lines and one reloading line, and the 1000-hit-point target gains no attack experience.
TEST_F(BattleRounds, TheWallsShootEverySecondRoundAtAttackersBelowThem) {
    Unit* target = fighter(kMen);
    target->hitPoints = target->maxHitPoints = 1000;
    Battle b;
    b.defenses.fireInterval = 2;
    b.defenses.wallLevel = 3;
    setUp(b, {target, fighter(kMen)}, {fighter(kDwarves)});
    b.settings.detailed = true;
    placeAt(b.attackerFighters[0], 100, 200);  // y + 8 > 120
    placeAt(b.attackerFighters[1], 150, 112);  // y + 8 = 120: above the line
    std::vector<int> shotsPerRound;
    for (int round = 0; round < 4; ++round) {
        const int before = screen.count("circle 240,320 r4 ff0000");
        b.wallFire();
        shotsPerRound.push_back(screen.count("circle 240,320 r4 ff0000") - before);
    }
    EXPECT_EQ(shotsPerRound, (std::vector<int>{0, 2, 0, 2}));
    EXPECT_EQ(screen.count("circle 290,232 r4 ff0000"), 0);
    EXPECT_EQ(linesStartingWith(screen.lines, "Wall crossbow attack: strike at "), 3)
        << "the first shot of the battle reloads";
    EXPECT_EQ(linesStartingWith(screen.lines, "Reloading (1 turn(s) left)"), 1);
    EXPECT_EQ(target->attackExp, 0);
}

// A kill adds the victim's wage and savings to the loot (10 + 4 = 14). Seven goes to the killer's
// savings and 7 to its player's gold (100 to 107). Each side's statistics record the kill or the
// loss, and killing the only defender ends the battle.
TEST_F(BattleRounds, AKillIsWorthLootKillsAndStatistics) {
    Unit* killer = fighter(kMen);
    Unit* victim = fighter(kDwarves);
    victim->wage = 10.0f;
    victim->savings = 4.0f;
    Player::list[kMen]->setGold(100.0f);
    Battle b;
    setUp(b, {killer}, {victim});
    b.killUnit(b.attackerFighters[0], b.defenderFighters[0]);
    EXPECT_FLOAT_EQ(b.loot, 14.0f);
    EXPECT_EQ(killer->kills, 1);
    EXPECT_FLOAT_EQ(killer->savings, 7.0f);
    EXPECT_FLOAT_EQ(Player::list[kMen]->getGold(), 107.0f);
    EXPECT_EQ(Player::list[kMen]->getStatistics().getTotalKills().first, 1);
    EXPECT_EQ(Player::list[kDwarves]->getStatistics().getTotals().first, 1);
    EXPECT_FALSE(victim->isInUse());
    EXPECT_TRUE(b.over);
}

// killUnit files a natural unit (lifeType 0) under killed and the undead types 2 and 3 under
// otherLosses. A lifeType 1 unit goes under neither and adds nothing to countLosses. A second
// defender remains, so the battle is not over.
TEST_F(BattleRounds, LossesAreKeptByLifeType) {
    struct Case {
        const char* name;
        int lifeType;
        std::size_t killed;
        std::size_t other;
    };
    for (const Case& c : {Case{"natural", 0, 1, 0}, Case{"undead", 2, 0, 1},
                          Case{"high undead", 3, 0, 1}, Case{"dead", 1, 0, 0}}) {
        SCOPED_TRACE(c.name);
        Unit* victim = fighter(kDwarves);
        victim->lifeType = c.lifeType;
        Battle b;
        setUp(b, {fighter(kMen)}, {fighter(kDwarves), victim});
        b.killUnit(b.attackerFighters[0], b.defenderFighters[1]);
        EXPECT_EQ(b.outcome.defenders.losses.killed.size(), c.killed);
        EXPECT_EQ(b.outcome.defenders.losses.otherLosses.size(), c.other);
        EXPECT_EQ(b.outcome.defenders.countLosses(), static_cast<int>(c.killed + c.other));
        EXPECT_EQ(b.outcome.attackers.countLosses(), 0);
        EXPECT_FALSE(b.over);
    }
}

// When the fortification kills, the kill and the matching loss are recorded for the player owning
// the army named by defenderArmyId, and the neutral player gets nothing. Killing the dark hero
// adds 30 good deeds to that same player.
TEST_F(BattleRounds, TheWallsKillForTheDefendingPlayer) {
    Unit* lord = fighter(kDark, weapons::kSword, unit_kinds::kDarkHero);
    Unit* defender = fighter(kDwarves);
    Army* defending = army({defender}, kDwarves, 5);
    Battle b;
    setUp(b, {lord, fighter(kDark)}, {defender});
    b.defenderArmyId = defending->id;
    b.killUnit(b.fortification, b.attackerFighters[0]);
    Player& dwarves = *Player::list[kDwarves];
    EXPECT_EQ(dwarves.getStatistics().getTotalKills().first, 1);
    EXPECT_EQ(Player::list[kNeutral]->getStatistics().getTotalKills().first, 0);
    ASSERT_NE(Player::list[kDark]->getStatistics().find(dwarves), nullptr);
    EXPECT_EQ(Player::list[kDark]->getStatistics().find(dwarves)->unitsLost, 1);
    EXPECT_EQ(dwarves.getReputation().getGoodDeeds(), 30) << "the dark lord's fall";
    EXPECT_EQ(Player::list[kNeutral]->getReputation().getGoodDeeds(), 0);
}

// Killing a dark hero while one of his lifeType 2 creatures still stands leaves the creature
// fighting, keeps his mana and the achievement, and records only his player id among the fallen
// lords, plus 30 good deeds for the killer's player. carry_out_dark_lord_death then removes the
// remaining creature, zeroes the mana and clears the achievement.
TEST_F(BattleRounds, ADarkLordFallsButHisCreaturesFightOnUntilTheEnd) {
    Unit* lord = fighter(kDark, weapons::kSword, unit_kinds::kDarkHero);
    Unit* creature = fighter(kDark);
    creature->lifeType = 2;
    army({lord, creature}, kDark, 5);
    Player& dark = *Player::list[kDark];
    dark.setMana(50.0f);
    achievements["Dark_Lord"] = 1;
    Battle b;
    setUp(b, {fighter(kMen)}, {lord, creature});
    b.killUnit(b.attackerFighters[0], b.defenderFighters[0]);
    EXPECT_FALSE(lord->isInUse());
    EXPECT_TRUE(creature->isInUse());
    EXPECT_EQ(b.defenderFighters.size(), 1u);
    EXPECT_FLOAT_EQ(dark.getMana(), 50.0f);
    EXPECT_EQ(achievements["Dark_Lord"], 1);
    EXPECT_EQ(b.getFallenDarkLords(), std::vector<int>{kDark});
    EXPECT_EQ(Player::list[kMen]->getReputation().getGoodDeeds(), 30);

    carry_out_dark_lord_death(kDark);  // the battle's end
    EXPECT_FALSE(creature->isInUse());
    EXPECT_FLOAT_EQ(dark.getMana(), 0.0f);
    EXPECT_EQ(achievements["Dark_Lord"], 0);
}

// The death-hit skill acts once in both modes. A simulation keeps the victim in play, records no
// loss and leaves the dark player's evil and mean deeds at 0, while a fought battle removes the
// victim and adds one deed of each kind.
TEST_F(BattleRounds, SoulEaterKillsRecordDeedsOnlyOutsideSimulations) {
    qvx::Skill& soulEater = defineSkill(eSoulEaterSkill);
    soulEater.type = eBattleSkill;
    soulEater.battleUse = eOnDeliveringDeathHit;
    soulEater.alignment = eEvilAlignmentSkill;
    soulEater.behaviour = eMeanBehaviourSkill;
    for (const bool simulation : {true, false}) {
        SCOPED_TRACE(simulation ? "simulation" : "fought");
        Player& dark = *Player::list[kDark];
        dark.getReputation().setDeeds(0, 0, 0, 0);
        Unit* eater = fighter(kDark);
        eater->addSkill(eSoulEaterSkill, 1, false, "");
        Unit* victim = fighter(kMen);
        logic.uses.clear();
        Battle b;
        setUp(b, {eater}, {victim});
        b.settings.simulation = simulation;
        b.killUnit(b.attackerFighters[0], b.defenderFighters[0]);
        EXPECT_EQ(logic.uses.size(), 1u) << "the skill acted";
        EXPECT_EQ(dark.getReputation().getEvilDeeds(), simulation ? 0 : 1);
        EXPECT_EQ(dark.getReputation().getMeanDeeds(), simulation ? 0 : 1);
        EXPECT_EQ(victim->isInUse(), simulation);
        EXPECT_EQ(b.outcome.defenders.countLosses(), simulation ? 0 : 1);
    }
}

// With no defenders, mainLoop ends before any round: over is set without the round limit, and the
// remaining hit points are summed per side (two units of 20 give 40). The battle sound is started
// and stopped once each.
TEST_F(BattleRounds, ASideEmptyAtTheStartEndsTheBattleAtOnce) {
    Battle b;
    setUp(b, fighters(2, kMen), {});
    b.mainLoop();
    EXPECT_TRUE(b.over);
    EXPECT_FALSE(b.roundLimitReached);
    EXPECT_EQ(b.roundCounter, 0);
    EXPECT_EQ(b.outcome.attackers.remainingHitPoints, 40);
    EXPECT_EQ(b.outcome.defenders.remainingHitPoints, 0);
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"battle sound: play", "battle sound: stop"}));
}

// Archers with a store but no arrows and no second weapon cannot hurt each other, so mainLoop runs
// to kMaxRounds, sets roundLimitReached and logs a warning. All six units keep their 20 hit
// points, 60 per side.
TEST_F(BattleRounds, SidesThatCannotHurtEachOtherStopAtTheRoundLimit) {
    std::vector<Unit*> a = fighters(3, kMen, weapons::kBow);
    std::vector<Unit*> d = fighters(3, kDwarves, weapons::kBow);
    for (Unit* u : a)
        u->maxArrows = 10;  // none left, and an empty second hand
    for (Unit* u : d)
        u->maxArrows = 10;
    Battle b;
    setUp(b, a, d);
    qvtest::LogCapture log(zul::eLogWarning);
    b.mainLoop();
    EXPECT_TRUE(b.over);
    EXPECT_TRUE(b.roundLimitReached);
    EXPECT_EQ(b.roundCounter, Battle::kMaxRounds);
    EXPECT_TRUE(log.contains("[Warning] [battle::Battle::mainLoop] no side fell in 200 rounds"))
        << log.text();
    EXPECT_EQ(b.outcome.attackers.remainingHitPoints, 60);
    EXPECT_EQ(b.outcome.defenders.remainingHitPoints, 60);
}

// In a simulation the mage's spent mana is given back, so the player ends at the starting 20; a
// fought battle leaves it lower.
TEST_F(BattleRounds, ASimulationGivesBackTheManaItSpent) {
    for (const bool simulation : {true, false}) {
        SCOPED_TRACE(simulation ? "simulation" : "fought");
        Player::list[kMen]->setMana(20.0f);
        Unit* mage = fighter(kMen, weapons::kLightning);
        mage->secondWeapon = weapons::kSword;
        Battle b;
        setUp(b, {mage}, {fighter(kDwarves)});
        b.settings.simulation = simulation;
        b.mainLoop();
        if (simulation)
            EXPECT_FLOAT_EQ(Player::list[kMen]->getMana(), 20.0f);
        else
            EXPECT_LT(Player::list[kMen]->getMana(), 20.0f);
    }
}

// readKey returns 0 while display is off. With display on, each call shows the frame and takes one
// key. T toggles detailed mode, Enter sets skipMinor, and M and F1 leave it alone, the pair
// producing one screenshot. Any other key, such as S, clears skipMinor and is returned. Six calls
// give six flips, and the last queued M is never read.
TEST_F(BattleRounds, KeysOfAWatchedBattle) {
    Battle b;
    setUp(b, fighters(1, kMen), fighters(1, kDwarves));
    EXPECT_EQ(b.readKey(), 0) << "an unwatched battle reads no key";
    EXPECT_TRUE(screen.journal.empty() || screen.journal.back() != "key 0");

    b.settings.display = true;
    using qvtest::key_of;
    screen.keys = {key_of(battle::keys::kT), key_of(battle::keys::kT), key_of(battle::keys::kEnter),
                   key_of(battle::keys::kM), key_of(battle::keys::kF1), key_of(battle::keys::kS),
                   key_of(battle::keys::kM)};
    const bool detailed = b.settings.detailed;
    b.readKey();
    EXPECT_NE(b.settings.detailed, detailed);
    b.readKey();
    EXPECT_EQ(b.settings.detailed, detailed) << "T twice: as before";
    b.readKey();
    EXPECT_TRUE(b.settings.skipMinor) << "Enter";
    b.readKey();
    b.readKey();
    EXPECT_TRUE(b.settings.skipMinor) << "M and F1 leave it";
    EXPECT_EQ(screen.count("screenshot"), 1);
    EXPECT_EQ(b.readKey(), key_of(battle::keys::kS));
    EXPECT_FALSE(b.settings.skipMinor) << "any other key clears it";
    EXPECT_EQ(screen.count("flip"), 6) << "the frame is shown before each wait";
}

// Esc in a watched battle sets the delay to 0, so every pause in mainLoop becomes sleep 0 instead
// of sleep 50, and the background is drawn only once.
TEST_F(BattleRounds, EscInAWatchedBattleDropsThePause) {
    Battle b;
    setUp(b, fighters(1, kMen), fighters(1, kDwarves));
    b.settings.display = true;
    b.settings.delay = 50;
    screen.waiting = 1;
    screen.keys = {qvtest::key_of(battle::keys::kEsc)};
    b.mainLoop();
    EXPECT_EQ(b.settings.delay, 0);
    EXPECT_EQ(screen.count("sleep 50"), 0);
    EXPECT_GT(screen.count("sleep 0"), 0);
    EXPECT_EQ(screen.count("background"), 1);
}

// Without a screen service, a watched and detailed battle with a 50 ms delay neither draws nor
// sleeps. One round of 20 such pauses would already take 1000 ms, so finishing under 500 ms and
// leaving the fake's journal empty shows both. The fake is reinstalled so later tests see it
// again.
TEST_F(BattleRounds, TheQuietScreenNeitherDrawsNorSleeps) {
    qvx::install_battle_screen_service(nullptr);  // the fixture's fake goes back in at the end
    Battle b;
    setUp(b, fighters(3, kMen), fighters(3, kDwarves));
    b.settings.display = true;
    b.settings.detailed = true;
    b.settings.delay = 50;
    const auto start = std::chrono::steady_clock::now();
    b.mainLoop();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(b.over);
    EXPECT_GT(b.roundCounter, 0) << "20 ticks or more, each asking for a 50 ms pause";
    EXPECT_LT(elapsed, std::chrono::milliseconds(500));
    EXPECT_TRUE(screen.journal.empty());
    qvx::install_battle_screen_service(&screen);
}

}  // namespace
