// Strikes worked by hand: every random draw of a strike is fixed by a script of raw values
// (a percent roll is the value modulo 100, a zone the value modulo 6 plus 1), and the message
// lines, the result and the units are compared with what the rules give.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "army/battle_fixture.h"
#include "rules/effect_template.h"
#include "rules/skill.h"
#include "zul/random.h"

namespace {

using battle::Battle;
using battle::BattleUnit;
using battle::StrikeResult;
namespace weapons = qvtest::weapons;

// Raw draws: 0 passes every chance above 0, 99 fails every chance up to 99.
constexpr int P = 0;
constexpr int F = 99;
// zone(z) returns z - 1 so that the percent-free zone rule, the draw modulo 6 plus 1, gives z
// back: zone(4) is 3, and 3 % 6 + 1 is 4.
constexpr int zone(int z) { return z - 1; }

// The first message line of a plain sword blow in zone 4 against a defender with no shield or
// weapon bonus; the wear cases compare whole line lists that start with it, and the trample test
// expects it when no charge is tried.
const char* const kSwordBlowAt4 =
    "Kind 32 attack: strike (with Sword) at 4 / defense: shield - 0(+0), weapon(Sword) - 0(+0)";

// Fixture for single strikes: duel builds a one-on-one melee battle and keeps its two battle units
// in A and B, and recordHurt gives the struck unit a hurt-moment skill so the recording logic logs
// a use when it is hit.
class BattleStrike : public qvtest::BattleTest {
protected:
    // A melee duel in detailed mode: the attacker at (195, 60) with the defender, 20 pixels
    // above it, as its target. Both of size 1.
    void duel(Battle& b, Unit* attacker, Unit* defender) {
        // Both sizes are forced to 1 before the battle is built, so a test that needs another size
        // sets it after duel, as the trample test does.
        attacker->size = defender->size = 1;
        setUp(b, {attacker}, {defender});
        // The tests compare the message lines of the strike, which this mode writes.
        b.settings.detailed = true;
        A = b.attackerFighters[0];
        B = b.defenderFighters[0];
        placeAt(A, 195, 60);
        placeAt(B, 195, 40);
        A->target = B;
        // Lines written while setting up are dropped, so each test sees only what the strike
        // writes.
        screen.lines.clear();
    }
    // A skill of the struck unit's moment, run by the recording logic.
    void recordHurt(Unit* unit) {
        // The skill record is defined first, then made a battle skill fired on being hurt; the
        // wear test expects exactly one recorded use, by the defender.
        qvx::Skill& skill = defineSkill(eStormTrooperSkill);
        skill.type = eBattleSkill;
        skill.battleUse = eOnBeingHurt;
        unit->addSkill(eStormTrooperSkill, 1, false, "");
    }

    BattleUnit* A = nullptr;
    BattleUnit* B = nullptr;
};

// Each case sets the sword's damage and wear chance, gives the dwarf level 2 armour in zone 4 and
// scripts the draws: payment, hit, zone, then the rolls after it, with two extra draws where the
// armour breaks fully. D 25 breaks one level and hurts nothing, so hp stays 20. D 45 breaks both
// levels and lets 15 through, so hp is 20 - 15 = 5.
TEST_F(BattleStrike, ArmourWearByHand) {
    struct Case {
        const char* name;
        int damage;
        int rubk;
        std::vector<std::int32_t> draws;
        std::vector<std::string> lines;
        int armourLeft;
        int hitPoints;
        int effectClass;
    };
    const Case cases[] = {
        {"D 25 on heavy armour: one level breaks, the rest is too weak",
         25,
         50,
         {F, P, zone(4), F, F, F, F},
         {kSwordBlowAt4, "straight strike: damage k - 25, body damage k - 1.0, skin - 0",
          "armour broken - 1", "after strike: hp - 20, armour - 000100"},
         1,
         20,
         2},
        {"D 45 and a successful wear roll: both levels break, 15 remain",
         45,
         50,
         {F, P, zone(4), F, F, F, F, P, F},
         {kSwordBlowAt4, "straight strike: damage k - 45, body damage k - 1.0, skin - 0",
          "armour broken - 2", "inflicted damage - 15", "after strike: hp - 5, armour - 000000"},
         0,
         5,
         4},
        {"a wear chance of 0 after a break ends the wear with nothing left",
         35,
         0,
         {F, P, zone(4), F, F, F, F, F},
         {kSwordBlowAt4, "straight strike: damage k - 35, body damage k - 1.0, skin - 0",
          "armour broken - 1", "after strike: hp - 20, armour - 000100"},
         1,
         20,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sword record is shared by all cases, so both fields are written anew before each
        // case builds its units.
        weapons_table[weapons::kSword].based = c.damage;
        weapons_table[weapons::kSword].rubk = c.rubk;
        Unit* defender = fighter(kDwarves);
        defender->armour[4] = 2;
        recordHurt(defender);
        // Recorded uses are cleared here, so the size check at the end counts only this strike.
        logic.uses.clear();
        Battle b;
        duel(b, fighter(kMen), defender);
        StrikeResult result{};
        {
            zul::RandomScript script(c.draws);
            b.strike(A, Battle::kMelee, result);
            // Nothing left means the strike made at least as many draws as the case lists.
            EXPECT_EQ(script.remaining(), 0u);
        }
        EXPECT_EQ(screen.lines, c.lines);
        EXPECT_EQ(defender->armour[4], c.armourLeft);
        EXPECT_EQ(defender->hitPoints, c.hitPoints);
        // result[2] is the effect class the cases expect: 2 where the armour stopped the blow, 4
        // where damage got through; result[4] is the damage done, which equals the hit points lost
        // from 20.
        EXPECT_EQ(result[2], c.effectClass);
        EXPECT_EQ(result[4], 20 - c.hitPoints);
        ASSERT_EQ(logic.uses.size(), 1u) << "the struck unit's hurt skills ran";
        EXPECT_EQ(logic.uses[0].unit, defender);
        // The skill records are cleared so that the next case's recordHurt defines the skill
        // afresh.
        unit_skills.clear();
    }
}

// Damage worked per case: a sword of 2 against skin 3 still does 1; a sword of 10 in zone 6
// doubles to 20; bare fists of 4 in zone 6 stay 4; against lifeType 2 only payment, hit and zone
// are drawn and the sword's 10 in zone 4 is done as it is.
TEST_F(BattleStrike, DamageByZoneSkinAndLife) {
    struct Case {
        const char* name;
        int weapon;
        int based;
        int z;
        int skin;
        int lifeType;
        std::vector<std::int32_t> draws;
        int damage;
    };
    const Case cases[] = {
        {"1 point against skin 3 still hurts", weapons::kSword, 2, 1, 3, 0,
         {F, P, zone(1), F, F, F, F}, 1},
        {"a sword at the head doubles", weapons::kSword, 10, 6, 0, 0,
         {F, P, zone(6), F, F, F, F}, 20},
        {"bare fists at the head do not", weapons::kNone, 4, 6, 0, 0,
         {F, P, zone(6), F, F, F, F}, 4},
        {"an undead target: no double damage, stun, critical or poison roll", weapons::kSword, 10,
         4, 0, 2, {F, P, zone(4)}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weapons_table[c.weapon].based = c.based;
        Unit* defender = fighter(kDwarves);
        defender->skin = c.skin;
        defender->lifeType = c.lifeType;
        Battle b;
        duel(b, fighter(kMen, c.weapon), defender);
        StrikeResult result{};
        {
            zul::RandomScript script(c.draws);
            b.strike(A, Battle::kMelee, result);
            EXPECT_EQ(script.remaining(), 0u);
        }
        EXPECT_EQ(result[4], c.damage);
        EXPECT_EQ(defender->hitPoints, 20 - c.damage);
        // result[3] holds the zone that the third draw chose.
        EXPECT_EQ(result[3], c.z);
    }
}

// The draws are payment, hit, zone 4, no double damage, then two passes for penetration and its
// depth, no stun and no poison; the blow counts as class 3 and keeps the sword's 10 damage.
TEST_F(BattleStrike, APenetratingBlowOfAWeaponWithoutPenetrationFactorKeepsItsDamage) {
    WeaponData& sword = weapons_table[qvtest::weapons::kSword];
    sword.penetr = 100;
    sword.penetrk = 100;
    sword.pqk = 0.0f;  // would divide by zero
    Unit* defender = fighter(kDwarves);
    defender->armour[4] = 1;
    Battle b;
    duel(b, fighter(kMen), defender);
    StrikeResult result{};
    {
        // Payment, hit, zone 4, no double damage, penetration and its depth, no stun, no poison.
        zul::RandomScript script({F, P, zone(4), F, P, P, F, F});
        b.strike(A, Battle::kMelee, result);
        EXPECT_EQ(script.remaining(), 0u);
    }
    EXPECT_EQ(result[0], 1);
    EXPECT_EQ(result[2], 3);
    EXPECT_EQ(result[4], 10);
    // The armour level set above is unchanged after the penetrating blow.
    EXPECT_EQ(defender->armour[4], 1) << "a penetrating blow wears no armour";
}

TEST_F(BattleStrike, ParriedStrikesDoNoDamage) {
    // Two blank shield records stand in the table for this test; record 1 is the one the defender
    // carries in the shield case.
    qvtest::ScopedRecords<ShieldData> shields(shields_table, shields_count, {ShieldData(), ShieldData()});
    shields_table[1].size = 1;  // parries the one zone its die shows
    shields_table[1].strength = 1.0;
    weapons_table[weapons::kSword].parry = 3;
    weapons_table[weapons::kSword].wparried = 3;
    struct Case {
        const char* name;
        bool shield;
        std::vector<std::int32_t> draws;
        const char* parryLine;
    };
    const Case cases[] = {
        {"by the weapon", false, {F, P, zone(4)}, "strike was parried by weapon"},
        {"by the shield (neither weapon nor shield breaks)", true, {F, P, zone(4), F, F},
         "strike was parried by shield"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* defender = fighter(kDwarves);
        defender->shield = c.shield ? 1 : 0;
        Battle b;
        duel(b, fighter(kMen), defender);
        // The defender's weapon die shows 4, the zone the script picks for the blow, so the blow
        // meets the parry in that zone; the shield die shows 4 only when a shield is carried.
        B->weaponDice = {4, 0};
        B->shieldDice = {c.shield ? 4 : 0, 0};
        StrikeResult result{};
        {
            zul::RandomScript script(c.draws);
            b.strike(A, Battle::kMelee, result);
            EXPECT_EQ(script.remaining(), 0u);
        }
        // result[1] of 1 marks the parry, and no effect class or damage follows it.
        EXPECT_EQ(result[1], 1);
        EXPECT_EQ(result[2], 0);
        EXPECT_EQ(result[4], 0);
        EXPECT_EQ(defender->hitPoints, 20);
        EXPECT_EQ(screen.lines.back(), c.parryLine);
        EXPECT_EQ(defender->shield, c.shield ? 1 : 0);
    }
}

// A lightning shot takes 5 mana from the player's pool: with 5.0 it falls to 0 and the shot lands
// in zone 4; with 4.9 nothing is taken, a line says so, and the unit takes its second weapon, the
// sword.
TEST_F(BattleStrike, LightningCostsFiveManaOrSwitchesWeapons) {
    struct Case {
        const char* name;
        float mana;
        float manaAfter;
        bool strikes;
    };
    for (const Case& c : {Case{"5.0 mana", 5.0f, 0.0f, true}, Case{"4.9 mana", 4.9f, 4.9f, false}}) {
        SCOPED_TRACE(c.name);
        Player::list[kMen]->setMana(c.mana);
        Unit* mage = fighter(kMen, weapons::kLightning);
        mage->secondWeapon = weapons::kSword;
        Battle b;
        duel(b, mage, fighter(kDwarves));
        StrikeResult result{};
        {
            // Its remaining draws are not checked, because the no-mana case stops before using
            // them.
            zul::RandomScript script({F, P, zone(4), F, F, F, F});
            b.strike(A, Battle::kShot, result);
        }
        EXPECT_FLOAT_EQ(Player::list[kMen]->getMana(), c.manaAfter);
        if (c.strikes) {
            EXPECT_EQ(result[3], 4);
            EXPECT_EQ(A->weaponRecord->id, weapons::kLightning);
        } else {
            EXPECT_EQ(screen.lines, std::vector<std::string>{"Out of mana - switching weapon."});
            EXPECT_EQ(A->weaponRecord->id, weapons::kSword);
        }
    }
}

// A bow without arrows writes the same line whatever the second hand holds, but takes up a sword
// when it has one and keeps the bow when the second weapon is kNothing; in both cases no strike is
// made.
TEST_F(BattleStrike, ArrowsAndReloading) {
    Unit* empty = fighter(kMen, weapons::kBow);
    empty->maxArrows = 10;
    empty->arrows = 0;
    for (const int second : {weapons::kSword, weapons::kNothing}) {
        SCOPED_TRACE(second == weapons::kSword ? "a sword to switch to" : "an empty second hand");
        empty->secondWeapon = second;
        Battle b;
        duel(b, empty, fighter(kDwarves));
        StrikeResult result{};
        b.strike(A, Battle::kShot, result);
        EXPECT_EQ(screen.lines, std::vector<std::string>{"Out of arrows - switching weapon."});
        EXPECT_EQ(A->weaponRecord->id, second == weapons::kSword ? weapons::kSword : weapons::kBow);
        EXPECT_EQ(result[3], 0) << "no strike";
    }

    Unit* crossbowman = fighter(kMen, weapons::kCrossbow);
    // The crossbow's first shot only reloads, with one turn left and all 10 arrows kept; the
    // second shot spends an arrow and leaves a wait counter of 2.
    crossbowman->maxArrows = crossbowman->arrows = 10;
    Battle b;
    duel(b, crossbowman, fighter(kDwarves));
    StrikeResult result{};
    b.strike(A, Battle::kShot, result);
    EXPECT_EQ(screen.lines, std::vector<std::string>{"Reloading (1 turn(s) left)"});
    EXPECT_EQ(crossbowman->arrows, 10);
    screen.lines.clear();
    {
        zul::RandomScript script({F, P, zone(4)});
        b.strike(A, Battle::kShot, result);
    }
    EXPECT_EQ(crossbowman->arrows, 9) << "the second round shoots";
    EXPECT_EQ(A->waitCounter, 2);
}

// Accuracy halves only for an attacker's shot with walls up: level 3 gives 50%, no walls and a
// defender shooting from them give 100%. The test looks for the accuracy text only in the first
// line.
TEST_F(BattleStrike, ShotsFromBelowTheWallsAreHalfAsAccurate) {
    struct Case {
        const char* name;
        bool fromAttacker;
        int walls;
        const char* accuracy;
    };
    const Case cases[] = {
        {"an attacker's shot at a walled site", true, 3, "(accuracy - 50%"},
        {"an attacker's shot without walls", true, 0, "(accuracy - 100%"},
        {"a defender's shot from the walls", false, 3, "(accuracy - 100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* archer = fighter(c.fromAttacker ? kMen : kDwarves, weapons::kBow);
        archer->maxArrows = archer->arrows = 5;
        Unit* other = fighter(c.fromAttacker ? kDwarves : kMen);
        Battle b;
        if (c.fromAttacker) {
            duel(b, archer, other);
        } else {
            // duel makes the first unit the attacker, so the archer is built on the defending side
            // and the two pointers are swapped so that A is the archer; its target is set again
            // because duel aimed the other way.
            duel(b, other, archer);
            std::swap(A, B);
            A->target = B;
        }
        b.defenses.wallLevel = c.walls;
        StrikeResult result{};
        // This script stays in force until the end of the loop body.
        zul::RandomScript script({F, P, zone(4), F, F, F, F});
        b.strike(A, Battle::kShot, result);
        ASSERT_FALSE(screen.lines.empty());
        EXPECT_NE(screen.lines.front().find(c.accuracy), std::string::npos) << screen.lines.front();
    }
}

// A rider with trample 100 tries no charge at a run-up of 39, has half the chance at 40 and the
// whole chance at 60. The first draw passes, and in every case the rider keeps its 40 energy.
TEST_F(BattleStrike, TrampleNeedsARunUpOfFortyPixels) {
    struct Case {
        const char* name;
        int runUp;
        const char* firstLine;  // null: no trample
    };
    const Case cases[] = {
        {"39 pixels: not tried", 39, nullptr},
        {"40 pixels: half the chance", 40, "Trample mode! (distance moved: 40, chance 50%)"},
        {"60 pixels: the whole chance", 60, "Trample mode! (distance moved: 60, chance 100%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* rider = fighter(kMen);
        rider->trample = 100;
        Battle b;
        duel(b, rider, fighter(kDwarves));
        // Set after duel, which forced size 1.
        rider->size = 2;
        A->runUp = c.runUp;
        StrikeResult result{};
        zul::RandomScript script({P, F, zone(4), F, F, F, F, F, F});
        b.strike(A, Battle::kMelee, result);
        if (c.firstLine == nullptr) {
            EXPECT_EQ(screen.lines.front(), kSwordBlowAt4);
            EXPECT_EQ(rider->energy, 40) << "the morale roll made the blow free";
        } else {
            EXPECT_EQ(screen.lines.front(), c.firstLine);
            EXPECT_EQ(rider->energy, 40) << "a charge costs no energy";
        }
    }
}

// A strike costs 1 energy and always misses here. With energy 1, equal to the cost, no skip roll
// is made and the blow takes the energy to 0. With energy 0 the second draw is the skip roll at
// 25%: 24 skips and keeps the energy, 25 strikes and spends 1, leaving -1.
TEST_F(BattleStrike, TooTiredToStrike) {
    struct Case {
        const char* name;
        int energy;
        std::vector<std::int32_t> draws;
        bool skips;
    };
    const Case cases[] = {
        {"energy equal to the cost: no skip roll", 1, {F, F}, false},
        {"one below: skipped at 25%", 0, {F, 24}, true},
        {"one below: the roll of 25 strikes", 0, {F, 25, F}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weapons_table[weapons::kSword].strikeEpCost = 1;
        weapons_table[weapons::kSword].accuracy = 0;  // every blow that is made misses
        Unit* tired = fighter(kMen);
        tired->energy = c.energy;
        Battle b;
        duel(b, tired, fighter(kDwarves));
        StrikeResult result{};
        {
            zul::RandomScript script(c.draws);
            b.strike(A, Battle::kMelee, result);
            EXPECT_EQ(script.remaining(), 0u);
        }
        // Exactly one line is written in every case: the skip line or the miss line.
        ASSERT_EQ(screen.lines.size(), 1u);
        if (c.skips) {
            EXPECT_EQ(screen.lines[0], "low energy, skip turn (chance - 25%)");
            EXPECT_EQ(tired->energy, c.energy);
        } else {
            EXPECT_EQ(screen.lines[0], "missed (accuracy - 0%, arrows - 0)");
            EXPECT_EQ(tired->energy, c.energy - 1);
        }
    }
}

// A sword blow against a unit of 5 hit points kills it: the unit leaves use, the striker's target
// is cleared, the defenders' list empties, the battle is over and the defenders lose one unit
// killed.
TEST_F(BattleStrike, AKillingBlowRemovesTheTarget) {
    Unit* victim = fighter(kDwarves);
    victim->hitPoints = 5;
    Battle b;
    duel(b, fighter(kMen), victim);
    StrikeResult result{};
    {
        zul::RandomScript script({F, P, zone(4), F, F, F, F});
        b.strike(A, Battle::kMelee, result);
    }
    EXPECT_EQ(screen.lines.back(), "Killed!");
    // The journal's last entry is the drawn text, and the message says an empty line precedes it.
    EXPECT_EQ(screen.journal[screen.journal.size() - 1], "text 20,473: Killed!")
        << "one empty line before it";
    EXPECT_FALSE(victim->isInUse());
    EXPECT_EQ(A->target, nullptr);
    EXPECT_TRUE(b.defenderFighters.empty());
    EXPECT_TRUE(b.over);
    EXPECT_EQ(b.outcome.defenders.losses.killed.size(), 1u);
}

// A miss counts as minor: with display on and minor strikes skipped, the battle is drawn once
// ("sleep 0") but no key is waited for ("flip"); with skipping off the next strike waits once. The
// counts add up over both calls, so the single flip comes from the second strike.
TEST_F(BattleStrike, OnlyTheImportantStrikesWaitWhenMinorOnesAreSkipped) {
    weapons_table[weapons::kSword].accuracy = 0;  // a miss: a minor strike
    Battle b;
    duel(b, fighter(kMen), fighter(kDwarves));
    b.settings.display = true;
    b.settings.skipMinor = true;
    b.doStrike(A, Battle::kMelee);
    EXPECT_EQ(screen.count("flip"), 0) << "no key was waited for";
    EXPECT_EQ(screen.count("sleep 0"), 1) << "but the battle was drawn";
    b.settings.skipMinor = false;
    b.doStrike(A, Battle::kMelee);
    EXPECT_EQ(screen.count("flip"), 1);
}

}  // namespace
