// Spells of the dead: raising the bodies of battlefields and graveyards, banishing undead,
// defiling and purifying graveyards, and the plague.
#include <gtest/gtest.h>

#include <sstream>

#include "abilities/spell_fixture.h"
#include "rules/effect_state.h"
#include "rules/rules_enums.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/random.h"

namespace qvtest {
namespace {

// Casts spells of the dark and white books through the SpellTest fixture and checks the results.
// Each test places casters, sites and armies, then casts by spell name. It checks the posted
// messages, unit counts, the caster's moves, energy and casting points, and the journalled
// sprites. zul::RandomScript fixes the random outcomes by handing out its listed draws in order.
// Tests that loop over cases remove their map objects and armies at the end of each pass, because
// the next case places them on the same cells again.
constexpr int kZombyType = 22;
constexpr int kGhostType = 24;
constexpr int kLichType = 72;

// Counts through the player's countUnitsOfType; the tests use it to see how many zombies a spell
// raised.
int count_of_type(int owner, int type) { return Player::list.at(owner)->countUnitsOfType(type); }

// Casts as the dark player unless a test switches current_player. Both undead templates are put in
// race 7, which gets 4 moves and 10 for ep and maxep, so units built from them start from known
// figures.
class DeadSpellsTest : public SpellTest {
protected:
    void SetUp() override {
        SpellTest::SetUp();
        // The pointer and the index are set together, so code reading either one sees the dark
        // player.
        current_player = Player::list.at(kDark);
        current_player_index = kDark;
        for (int type : {kZombyType, kGhostType})
            tables.unitTemplate(type).race = 7;
        tables.race(7).moves = 4;
        tables.race(7).ep = 10;
        tables.race(7).maxep = 10;
    }
};

// The area is met in row order around the caster at (5, 4): the battlefield at (4, 3) comes
// before the graveyard at (6, 5).
TEST_F(DeadSpellsTest, RaiseDeadSpendsItsBudgetOnTheSitesInTheAreasOrder) {
    // Both spells get the same bodies: 25 on the battlefield and 30 in the graveyard. They differ
    // only in how many they take.
    struct Case {
        const char* spell;
        int book;
        int casterType;
        int raised;          // zombies raised in all
        bool fieldLeft;      // the battlefield is still there
        int fieldWarriors;   // when it is
        int graveWarriors;
    };
    // Traced: Raise Dead takes all 25 from the field, which then leaves the map, and 15 more from
    // the grave, leaving 15 there. Lesser Raise Dead takes 10 from the field only, leaving it with
    // 15 and the grave untouched at 30.
    const std::vector<Case> cases = {
        {"Raise Dead", qvx::eBlackSpellBook, kDarkKnightType, 40, false, 0, 15},
        {"Lesser Raise Dead", qvx::eLichSpellBook, kLichType, 10, true, 15, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spell);
        // The field at (4, 3) comes first in row order, so it is always drained before the
        // graveyard.
        BattleField* field = BattleField::createItemAt(4, 3, Player::list.at(kNeutral));
        field->warriors = 25;
        GraveYard* grave = GraveYard::createItemAt(6, 5, Player::list.at(kNeutral));
        grave->warriors = 30;
        Unit* necro = casterAt(c.book, 5, 4, kDark, c.casterType);
        clearMessages();

        EXPECT_TRUE(cast(necro, c.spell));
        EXPECT_EQ(count_of_type(kDark, kZombyType), c.raised);
        EXPECT_EQ(field->isInUse(), c.fieldLeft);
        if (c.fieldLeft) {
            EXPECT_EQ(field->warriors, c.fieldWarriors);
        }
        EXPECT_EQ(grave->warriors, c.graveWarriors);
        EXPECT_EQ(necro->moves, 0) << "drained by 4";
        EXPECT_EQ(necro->energy, 16);
        // Every raised zombie shows 2 of its race's 4 moves.
        for (const Unit* raised : PlayerUtil::getPlayerUnits(*Player::list.at(kDark)))
            if (raised->type == kZombyType) {
                EXPECT_EQ(raised->moves, 2) << "raised half spent";
            }
        // Without this teardown the next case would find the previous sites and zombies still
        // present, and its counts would be off.
        StaticMapObjectRegister::instance().deinitAllObjects();
        clearArmies();
    }
}

// A cast with no bodies nearby is still accepted (cast returns true), yet it posts a failure and
// drains no moves.
TEST_F(DeadSpellsTest, RaiseDeadWithoutBodiesOrMovesFailsAndLeavesTheCasterAlone) {
    Unit* necro = casterAt(qvx::eBlackSpellBook, 5, 4, kDark, kDarkKnightType);
    EXPECT_TRUE(cast(necro, "Raise Dead"));
    EXPECT_TRUE(posted("No corpses nearby..."));
    EXPECT_TRUE(posted("Failed to cast Raise Dead!"));
    EXPECT_EQ(necro->moves, 4);

    // Bodies are now present, so the only obstacle left is the caster's 3 moves, one short of the
    // 4 the spell drains. No zombie is raised and the casting points stay at 10.
    GraveYard::createItemAt(6, 5, Player::list.at(kNeutral))->warriors = 3;
    necro->moves = 3;
    clearMessages();
    cast(necro, "Raise Dead");
    EXPECT_EQ(display.user_messages, std::vector<int>{eMsg_NotEnoughMovesOrEnergy});
    EXPECT_EQ(count_of_type(kDark, kZombyType), 0);
    EXPECT_EQ(casterOf(necro).castingPoints, 10);
}

// Every target resists, so nothing is banished. The spell still counts as cast: moves and casting
// points drop to 0, and the lightning sprite is drawn on the target cell.
TEST_F(DeadSpellsTest, BanishUndeadWhereEveryUnitResists) {
    current_player = Player::list.at(kMen);
    Unit* healer = casterAt(qvx::eWhiteSpellBook, 5, 4);
    std::vector<Unit*> undead = units(3, kZombyType, 7, kDark);
    for (Unit* u : undead) {
        u->lifeType = eLifeUndead;
        // At resistance 100 the test expects no unit to fail its roll, so no draws need scripting.
        u->resistances[0] = 100;
    }
    Army* target = armyAt(6, 4, undead, kDark);
    EXPECT_TRUE(cast(healer, "Banish Undead"));
    EXPECT_TRUE(posted("No undead were banished..."));
    EXPECT_EQ(target->getUnitCount(), 3);
    EXPECT_EQ(healer->moves, 0);
    EXPECT_EQ(casterOf(healer).castingPoints, 0);
    EXPECT_EQ(journal("sprite"), std::vector<std::string>{"sprite: assets/sprites/magic/lightning_magic.bmp 5x4 at 6,4"});
}

TEST_F(DeadSpellsTest, BanishUndeadWithoutUndeadNearbyFailsWithoutDrain) {
    current_player = Player::list.at(kMen);
    Unit* healer = casterAt(qvx::eWhiteSpellBook, 5, 4);
    // The undead army stands three cells east of the caster, and the test expects it out of reach:
    // the failure posts a message and leaves moves at 4 and casting points at 10.
    armyAt(8, 4, {unit(kZombyType, 7, kDark)}, kDark)->getUnit(0)->lifeType = eLifeUndead;  // 3 away
    cast(healer, "Banish Undead");
    EXPECT_TRUE(posted("No undead armies nearby..."));
    EXPECT_EQ(healer->moves, 4);
    EXPECT_EQ(casterOf(healer).castingPoints, 10);
}

// Each unit rolls against its magic resistance, then each undead that failed rolls below 50 to
// go. Banishing the last unit deletes the army with it: the spell must not delete it again
// (a second deletion of the free slot is misuse of the army pool).
TEST_F(DeadSpellsTest, BanishUndeadRollsPerUnitAndDeletesAnEmptiedArmyOnce) {
    current_player = Player::list.at(kMen);
    struct Case {
        const char* name;
        int undead;                        // units in the struck army, all undead, no resistance
        std::vector<std::int32_t> draws;  // the resistance rolls, then the banishing rolls
        const char* text;
        bool armyLeft;
    };
    // Traced: each resistance roll of 99 fails against resistance 0. Then 10 banishes and 50 or 70
    // do not, because only rolls below 50 banish. "one of two" therefore loses one unit and keeps
    // its army, "none" keeps both, and "the last unit" empties and deletes the army.
    const std::vector<Case> cases = {
        {"the last unit banished", 1, {99, 10}, "1 undead were banished to where they belong!", false},
        {"one of two banished", 2, {99, 99, 10, 70}, "1 undead were banished to where they belong!", true},
        {"none banished", 2, {99, 99, 50, 70}, "No undead were banished...", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* healer = casterAt(qvx::eWhiteSpellBook, 5, 4);
        std::vector<Unit*> undead = units(c.undead, kGhostType, 7, kDark);
        for (Unit* u : undead)
            u->lifeType = eLifeUndead;
        Army* target = armyAt(6, 4, undead, kDark);
        const int targetId = target->id;
        // A second army on the same cell shows that only the struck army is deleted.
        Army* neighbour = armyAt(6, 4, units(1, 15, 3, kDark), kDark);  // shares the cell
        clearMessages();
        std::ostringstream lines;
        std::ostream* oldSink = zul::get_log().sink();
        // The log is redirected into lines so that any "delItem" line written by a double deletion
        // can be searched for.
        zul::get_log().setSink(&lines);
        {
            // The script lives in its own block, and remaining() must reach 0, so every listed
            // draw is used by this cast.
            zul::RandomScript script(c.draws);
            cast(healer, "Banish Undead");
            EXPECT_EQ(script.remaining(), 0u);
        }
        // The sink is restored before lines goes out of scope at the end of the pass; otherwise
        // the log would keep a pointer to a destroyed stream.
        zul::get_log().setSink(oldSink);
        EXPECT_TRUE(posted(c.text));
        // The army is looked up by id, since target may point at a deleted army.
        EXPECT_EQ(Army::getItem(targetId) != nullptr, c.armyLeft);
        EXPECT_TRUE(neighbour->isInUse());
        EXPECT_EQ(lines.str().find("delItem"), std::string::npos) << "no misuse of the army pool";
        EXPECT_EQ(healer->moves, 0);
        clearArmies();
    }
}

TEST_F(DeadSpellsTest, DefileAndPurifyTurnTheGraveyardUnderTheCaster) {
    // The graveyard starts at level 6 so the test can see the defilement reset it to 0.
    GraveYard* grave = GraveYard::createItemAt(5, 4, Player::list.at(kNeutral));
    grave->level = 6;
    Unit* first = casterAt(qvx::eBlackSpellBook, 5, 4, kDark, kDarkKnightType);
    EXPECT_TRUE(cast(first, "Defile Ritual"));
    EXPECT_TRUE(posted("Grave yard defiled! Aha-aha-hahaa!"));
    EXPECT_TRUE(grave->isDefiled());
    EXPECT_EQ(grave->defilerId, kDark);
    EXPECT_EQ(grave->level, 0) << "a defilement starts its evil level at 0";
    // The graveyard's own dark wind (half-size, looping), then the spell's.
    EXPECT_EQ(journal("sprite"),
              (std::vector<std::string>{"sprite: assets/sprites/magic/dark_wind_magic.bmp 5x5 at 5,4 loop scale 0.50",
                                        "sprite: assets/sprites/magic/dark_wind_magic.bmp 5x5 at 5,4"}));
    EXPECT_EQ(Player::list.at(kDark)->getReputation().getEvilDeeds(), 2);

    // Another caster the same turn, and the first one next turn: nothing left to defile.
    Unit* second = unit(kDarkKnightType, 0, kDark);
    // The second knight gets its own spell caster record before it joins the first caster's army.
    qvx::createspellcaster(qvx::eBlackSpellBook, second->id, second->spellCaster);
    first->army->addUnits({second});
    // The new turn lets the first caster cast again, so its failure comes only from the graveyard
    // already being defiled.
    casterOf(first).onNewTurn();
    for (Unit* caster : {second, first}) {
        clearMessages();
        cast(caster, "Defile Ritual");
        EXPECT_EQ(messages(), (std::vector<std::string>{"Dark Knight is chanting Defile Ritual",
                                                        "Nothing to defile here!",
                                                        "Failed to cast Defile Ritual!"}));
        EXPECT_EQ(casterOf(caster).castingPoints, 10);
    }

    // Purify: a defiled graveyard is cleansed once; a clean one has no evil.
    current_player = Player::list.at(kMen);
    Unit* healer = casterAt(qvx::eWhiteSpellBook, 5, 4);
    cast(healer, "Purify");
    EXPECT_TRUE(posted("Grave yard purified from evil."));
    EXPECT_FALSE(grave->isDefiled());
    EXPECT_EQ(grave->defilerId, -1);
    // After a new turn the healer may cast again. The clean graveyard refuses the second Purify,
    // and the casting points stay at 10.
    casterOf(healer).onNewTurn();
    clearMessages();
    cast(healer, "Purify");
    EXPECT_TRUE(posted("No evil is lurking here."));
    EXPECT_EQ(casterOf(healer).castingPoints, 10);
}

TEST_F(DeadSpellsTest, PlagueStrikesOnlyAHostileArmyAndSparesTheBlessedAndTheUndeadWilled) {
    Unit* mage = casterAt(qvx::eBookOfDarkMagic, 2, 2, kDark, kDarkMageType);
    // The army at (3, 2) belongs to the caster's own player, so the click is taken but the spell
    // fails and drains nothing.
    armyAt(3, 2, units(2, 15, 3, kDark), kDark);
    EXPECT_TRUE(cast(mage, "Plague"));
    clearMessages();
    EXPECT_TRUE(click(3, 2)) << "the click is used, the effect fails";
    EXPECT_TRUE(posted("Find an army to cast upon"));
    EXPECT_TRUE(posted("Failed to cast Plague!"));
    EXPECT_EQ(mage->moves, 4);

    // Blessed or with the undead's will: nobody may be struck; still a success with its drain.
    std::vector<Unit*> spared = units(2, 15, 3, kMen);
    spared[0]->effects.effects.push_back(qvx::Effect(eBlessed, 1));
    spared[1]->skills.add(spared[1], eUndeadWillSkill, 1, true, "");
    armyAt(4, 3, spared, kMen);
    EXPECT_TRUE(cast(mage, "Plague"));
    clearMessages();
    EXPECT_TRUE(click(4, 3));
    EXPECT_FALSE(posted("Failed to cast Plague!"));
    EXPECT_EQ(mage->moves, 2);
    for (const Unit* u : spared) {
        EXPECT_FALSE(u->effects.has(eRottenFleshEffect));
        EXPECT_FALSE(u->effects.has(eDiseased));
    }

    // One exposed unit: struck below 70, then the disease of chance 100 against its
    // resistance of 0.
    Unit* exposed = unit(15, 3, kMen);
    armyAt(2, 4, {exposed}, kMen);
    // The second cast spent 2 moves, so a new turn and full moves are needed before a third cast.
    casterOf(mage).onNewTurn();
    mage->moves = 4;
    EXPECT_TRUE(cast(mage, "Plague"));
    clearMessages();
    {
        // The first draw, 69, is just under the 70 the strike needs; the next two draws feed the
        // disease roll.
        zul::RandomScript script({69, 5, 50});
        EXPECT_TRUE(click(2, 4));
    }
    EXPECT_TRUE(exposed->effects.has(eRottenFleshEffect));
    EXPECT_TRUE(exposed->effects.has(eDiseased));
    EXPECT_TRUE(posted("Yes!"));
}

}  // namespace
}  // namespace qvtest
