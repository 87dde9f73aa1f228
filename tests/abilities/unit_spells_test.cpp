// Spells on the casting army's units and on clicked cells: "Heal", "Bless", "Haste", "Dark
// Haste", "Restore Magic Armor", "Grow Mountain" and "Fire Ball".
#include <gtest/gtest.h>

#include "abilities/spell_fixture.h"
#include "rules/effect_state.h"
#include "rules/effect_template.h"
#include "sites/village.h"
#include "support/equipment_tables_fixture.h"
#include "world/player.h"

namespace qvtest {
namespace {

// Spell tests on a SpellTest fixture with nothing added.
class UnitSpellsTest : public SpellTest {};

TEST_F(UnitSpellsTest, HealRefusesAPoisonedOrDiseasedUnit) {
    Unit* healer = casterAt(qvx::eWhiteSpellBook, 2, 2);
    Unit* sick = unit();
    sick->hitPoints = 3;
    healer->army->addUnits({sick});
    for (const int effect : {static_cast<int>(ePoisoned), static_cast<int>(eDiseased)}) {
        SCOPED_TRACE(effect);
        // Each pass starts with only the one effect, an empty record of cast spells, no messages,
        // and a fresh pick of unit 1, the sick unit added after the healer.
        sick->effects.effects.clear();
        sick->effects.effects.push_back(qvx::Effect(effect, 1));
        casterOf(healer).castedMagic.clear();
        clearMessages();
        services.screen.unitPicks = {1};
        cast(healer, "Heal");
        EXPECT_TRUE(posted("Selected unit can not be healed (due to poison / disease / full health)!"));
        EXPECT_TRUE(posted("Failed to cast Heal!"));
        // The refused heal leaves the 3 hit points as they were.
        EXPECT_EQ(sick->hitPoints, 3);
    }
}

TEST_F(UnitSpellsTest, BlessTakesRottenFleshAwayOrFailsWhenRefused) {
    Unit* healer = casterAt(qvx::eWhiteSpellBook, 2, 2);
    Unit* rotten = unit();
    rotten->effects.effects.push_back(qvx::Effect(eRottenFleshEffect, 1));
    healer->army->addUnits({rotten});
    services.screen.unitPicks = {1};
    cast(healer, "Bless");
    EXPECT_TRUE(rotten->effects.has(eBlessed));
    EXPECT_FALSE(rotten->effects.has(eRottenFleshEffect));
    EXPECT_EQ(display.user_messages, (std::vector<int>{eMsg_UnitIsBlessed, 27}))
        << "then the good deed's";
    // Bless uses all 10 casting points.
    EXPECT_EQ(casterOf(healer).castingPoints, 0);

    // Blessed again (another day): the effect refuses a second entry.
    casterOf(healer).onNewTurn();
    clearMessages();
    services.screen.unitPicks = {1};
    cast(healer, "Bless");
    EXPECT_EQ(display.user_messages, std::vector<int>{eMsg_UnitCanNotBeBlessed});
    EXPECT_TRUE(posted("Failed to cast Bless!"));
    EXPECT_EQ(casterOf(healer).castingPoints, 10);
}

TEST_F(UnitSpellsTest, HasteDoublesAnUnmovedUnitsMovesAndMayLiftItsEnergyOverTheMaximum) {
    Unit* pegasus = casterAt(qvx::ePegasusSpellBook, 2, 2);
    EXPECT_TRUE(cast(pegasus, "Haste"));
    // Haste doubles the 4 moves to 8 and doubles energy to 40, twice the maximum of 20.
    EXPECT_EQ(pegasus->moves, 8);
    EXPECT_EQ(pegasus->energy, 40) << "kept over the maximum of 20";
    EXPECT_EQ(journal("sprite"), std::vector<std::string>{"sprite: assets/sprites/magic/white_wind_magic.bmp 5x5 at 2,2"});

    // After a step: refused before any event is made.
    Unit* moved = casterAt(qvx::ePegasusSpellBook, 5, 5);
    // Moves of 3 mark a unit that has stepped, so Haste is refused.
    moved->moves = 3;
    clearMessages();
    EXPECT_FALSE(cast(moved, "Haste"));
    EXPECT_EQ(display.user_messages, std::vector<int>{eMsg_ActionCanBePerformedBeforeUnitsHasMoved});
    EXPECT_TRUE(posted("Failed to cast Haste!"));
    // The spell force holds no events, which shows the refusal happens before any event is made.
    EXPECT_EQ(qvx::spell_force().size(), 0u);
}

TEST_F(UnitSpellsTest, DarkHasteCostsTheDarkPlayerFortyManaOnTopOfThePoints) {
    // Dark Haste needs the current player to be the dark side.
    current_player = Player::list.at(kDark);
    Player& dark = *current_player;
    struct Case {
        const char* name;
        float mana;
        int moves;
        bool acts;
        std::vector<int> userMessages;
    };
    // Exactly 40 mana is enough and 39.9 is not. A moved steward is refused even with 60 mana. On
    // success moves double from 4 to 8, mana goes to 0, and casting points fall from 50 to 40.
    const std::vector<Case> cases = {
        {"exactly 40 mana", 40.0f, 4, true, {28}},  // the evil deed's message
        {"39.9 mana", 39.9f, 4, false, {eMsg_NotEnoughMana}},
        {"moved", 60.0f, 3, false, {eMsg_ActionCanBePerformedBeforeUnitsHasMoved}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* steward = casterAt(qvx::eBookOfGrimSteward, 2, 2, kDark, kGrimStewardType);
        steward->moves = c.moves;
        dark.setMana(c.mana);
        clearMessages();
        EXPECT_EQ(cast(steward, "Dark Haste"), c.acts);
        EXPECT_EQ(display.user_messages, c.userMessages);
        EXPECT_EQ(steward->moves, c.acts ? 8 : c.moves);
        EXPECT_EQ(steward->effects.has(eDarkHasteEffect), c.acts);
        EXPECT_FLOAT_EQ(dark.getMana(), c.acts ? 0.0f : c.mana);
        EXPECT_EQ(casterOf(steward).castingPoints, c.acts ? 40 : 50);
        clearArmies();
    }

    // Not the dark side: refused without a word of its own.
    current_player = Player::list.at(kMen);
    Unit* other = casterAt(qvx::eBookOfGrimSteward, 2, 2, kMen, kGrimStewardType);
    clearMessages();
    EXPECT_FALSE(cast(other, "Dark Haste"));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Grim Steward is chanting Dark Haste",
                                                    "Failed to cast Dark Haste!"}));
    EXPECT_TRUE(display.user_messages.empty());
}

TEST_F(UnitSpellsTest, RestoreMagicArmorIsPaidFromTheOwnersManaAndAlsoCostsCastingPoints) {
    // Armour piece 1 is the helmet. armour[6] below holds its current points, out of a maximum of
    // 4.
    const EquipmentTables equipment({}, {}, {ArmourData(), EquipmentTables::piece(1, 1, {0, 0, 0, 0, 0, 4}, 10)});
    struct Case {
        const char* name;
        int helmetPoints;  // of 4
        float mana;
        bool repairs;
        int userMessage;  // -1: none of the spell's own
        float manaAfter;
    };
    // With 1 of 4 points left, 3 are missing. Repairing them takes exactly 15 mana: 14 is refused
    // and 15 leaves 0. A full helmet gets "nothing to repair" and keeps its mana.
    const std::vector<Case> cases = {
        {"undamaged", 4, 100.0f, false, eMsg_NothingToRepair, 100.0f},
        {"3 missing, 14 mana", 1, 14.0f, false, eMsg_NotEnoughMana, 14.0f},
        {"3 missing, 15 mana", 1, 15.0f, true, -1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* knight = casterAt(qvx::eBlackSpellBook, 2, 2, kMen, kDarkKnightType);
        knight->helmet = 1;
        knight->armour[6] = c.helmetPoints;
        Player::list.at(kMen)->setMana(c.mana);
        clearMessages();
        cast(knight, "Restore Magic Armor");
        EXPECT_FLOAT_EQ(Player::list.at(kMen)->getMana(), c.manaAfter);
        EXPECT_EQ(knight->armour[6], c.repairs ? 4 : c.helmetPoints);
        // A repair also uses the 10 casting points; a refusal leaves them.
        EXPECT_EQ(casterOf(knight).castingPoints, c.repairs ? 0 : 10);
        EXPECT_EQ(posted("15 castingPoints spent for repairs"), c.repairs);
        EXPECT_EQ(posted("Failed to cast Restore Magic Armor!"), !c.repairs);
        if (c.userMessage >= 0) {
            EXPECT_EQ(display.user_messages.front(), c.userMessage);
        }
        clearArmies();
    }
}

// ---- Cells ----------------------------------------------------------------------------------

TEST_F(UnitSpellsTest, GrowMountainRaisesHillsUnderAnArmyButNotOnASite) {
    Unit* shaman = casterAt(qvx::eDwarvenShamanSpellBook, 2, 2);
    // The army at (4,4) is the spell's target cell; it keeps its place while the terrain changes.
    Army* standing = armyAt(4, 4, units(1), kDwarves);
    EXPECT_TRUE(cast(shaman, "Grow Mountain"));
    EXPECT_TRUE(click(4, 4));
    // The cell's terrain code becomes 99, the army still stands there, and the full 10 casting
    // points are spent.
    EXPECT_EQ(cell(4, 4).terrain_code, 99);
    EXPECT_EQ(Army::getItemAt(4, 4), standing);
    EXPECT_EQ(casterOf(shaman).castingPoints, 0);
    EXPECT_EQ(journal("sprite"), std::vector<std::string>{"sprite: assets/sprites/magic/heal_magic.bmp 5x5 at 2,2"});

    // The village makes (5,2) a site. Growing a mountain there fails and the terrain stays plains.
    Village* village = Village::createItemAt(5, 2, Player::list.at(kNeutral));
    ASSERT_NE(village, nullptr);
    casterOf(shaman).onNewTurn();
    clearMessages();
    EXPECT_TRUE(cast(shaman, "Grow Mountain"));
    // An in-range click is taken by the spell even when the spell then fails. The failure is not
    // charged: the points stay at 10.
    EXPECT_TRUE(click(5, 2)) << "in range: the click is the spell's, whatever the effect";
    EXPECT_TRUE(posted("Cast on clean terrain!"));
    EXPECT_TRUE(posted("Failed to cast Grow Mountain!"));
    EXPECT_EQ(cell(5, 2).terrain_code, kPlainsCode);
    EXPECT_EQ(casterOf(shaman).castingPoints, 10);
}

TEST_F(UnitSpellsTest, FireBallChangesNothingButIsChargedAndDrawn) {
    Unit* healer = casterAt(qvx::eWhiteSpellBook, 2, 2);
    // The event is made straight from the prototype. It waits for one click before it acts.
    qvx::GlobalSpellEvent* event = qvx::spell_prototypes().fireBall.cast(healer->spellCaster);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->getInteractive().waitsForClick, 1);
    qvx::spell_force().postEvent(event);
    // The caster is at (2,2): (6,2) is 4 cells away, beyond a range of 3, and the click is not
    // taken.
    EXPECT_FALSE(click(6, 2)) << "4 cells: beyond the range of 3";
    // A fresh event is posted for the in-range click at (5,2), 3 cells away.
    qvx::spell_force().postEvent(qvx::spell_prototypes().fireBall.cast(healer->spellCaster));
    EXPECT_TRUE(click(5, 2));
    // The fireball uses all 10 casting points and draws one sprite.
    EXPECT_EQ(casterOf(healer).castingPoints, 0);
    EXPECT_EQ(journal("sprite").size(), 1u);
}

}  // namespace
}  // namespace qvtest
