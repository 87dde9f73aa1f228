// The cast flow: the spells a caster is offered, the book's checks, readiness and recharge,
// the queue with its clicks and range, the charge and record after an effect, and the
// caster's new turn.
#include <gtest/gtest.h>

#include <sstream>

#include "abilities/spell_event.h"
#include "abilities/spell_fixture.h"
#include "rules/effect_template.h"
#include "rules/rules_enums.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log.h"

namespace qvtest {
namespace {

using qvx::SpellBookLibrary;

// Spell names in the map's own iteration order, which the checks compare with lists sorted by
// name.
std::vector<std::string> names_of(const qvx::SpellMap& spells) {
    std::vector<std::string> names;
    for (const auto& entry : spells)
        names.push_back(entry.first);
    return names;
}

class SpellCastingTest : public SpellTest {};

// At power 2 every White book spell passes the filter; at power 1 none does.
TEST_F(SpellCastingTest, AWhiteCasterOfPowerTwoIsOfferedItsBookInNameOrder) {
    Unit* healer = casterAt(qvx::eWhiteSpellBook, 2, 2);
    qvx::SpellMap castable;
    qvx::select_castable_spells(*SpellBookLibrary::find(qvx::eWhiteSpellBook), casterOf(healer), castable);
    EXPECT_EQ(names_of(castable), (std::vector<std::string>{"Banish Undead", "Bless", "Heal",
                                                             "Magic Vision", "Purify"}));

    // A weaker caster is not offered the spells above its power.
    casterOf(healer).power = 1;
    // Emptied so the next check sees only what the second selection adds.
    castable.clear();
    qvx::select_castable_spells(*SpellBookLibrary::find(qvx::eWhiteSpellBook), casterOf(healer), castable);
    EXPECT_TRUE(castable.empty());
}

// Heal costs the healer all 10 of its points here and leaves one record behind. The dialog is
// offered the whole army. The scripted pick of index 1 is the wounded unit, since the healer comes
// first.
TEST_F(SpellCastingTest, HealOnAPickedUnitChargesRecordsDrawsAndCountsAGoodDeed) {
    Unit* healer = casterAt(qvx::eWhiteSpellBook, 2, 2);
    Unit* wounded = unit();
    wounded->maxHitPoints = 20;
    wounded->hitPoints = 13;
    Army* army = healer->army;
    army->addUnits({wounded});
    services.screen.unitPicks = {1};
    clearMessages();

    EXPECT_TRUE(cast(healer, "Heal"));
    // 13 of 20 hit points is healed in full, which the message reports as 20 - 13 = 7.
    EXPECT_EQ(wounded->hitPoints, 20);
    EXPECT_TRUE(wounded->effects.has(eHealedEffect));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Healer is chanting Heal", "Healed 7 hit points."}));
    EXPECT_EQ(casterOf(healer).castingPoints, 0);
    ASSERT_EQ(casterOf(healer).castedMagic.size(), 1u);
    // The heal counts as two good deeds for the caster's player.
    EXPECT_EQ(Player::list.at(kMen)->getReputation().getGoodDeeds(), 2);
    EXPECT_EQ(services.screen.offered.at(0), army->getUnits());
    // The sprite is drawn at the caster's army cell, (2, 2).
    EXPECT_EQ(journal("sprite"), (std::vector<std::string>{"sprite: assets/sprites/magic/heal_magic.bmp 5x5 at 2,2"}));
    EXPECT_EQ(qvx::spell_force().size(), 0u) << "the event is done and deleted";

    // The same turn: Heal is not ready (16) before the points are asked; any other spell finds
    // no points left (14). Nothing is queued.
    display.user_messages.clear();
    EXPECT_FALSE(cast(healer, "Heal"));
    EXPECT_FALSE(cast(healer, "Bless"));
    // Each refused cast posts one user message code and nothing else, in the order of the casts.
    EXPECT_EQ(display.user_messages, (std::vector<int>{eMsg_SpellIsNotReady, eMsg_NotEnoughMana}));
    EXPECT_EQ(qvx::spell_force().size(), 0u);
}

TEST_F(SpellCastingTest, AFailedOrRefusedCastChargesNothing) {
    Unit* healer = casterAt(qvx::eWhiteSpellBook, 2, 2);
    struct Case {
        const char* name;
        std::deque<int> picks;  // the unit choices of the Heal dialog
        int hitPoints;          // of the only other unit
        std::vector<std::string> texts;
    };
    // In the first row no unit is chosen at all. In the second the chosen unit already has full
    // health.
    const std::vector<Case> cases = {
        {"dialog cancelled", {}, 5, {"Healer is chanting Heal", "Failed to cast Heal!"}},
        {"full health", {1}, 10,
         {"Healer is chanting Heal",
          "Selected unit can not be healed (due to poison / disease / full health)!",
          "Failed to cast Heal!"}},
    };
    Unit* other = unit();
    healer->army->addUnits({other});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearMessages();
        services.screen.unitPicks = c.picks;
        other->hitPoints = c.hitPoints;
        EXPECT_TRUE(cast(healer, "Heal")) << "the book cast it; the effect decides";
        EXPECT_EQ(messages(), c.texts);
        // Both rows leave the 10 points, the record list, the sprite journal and the good deeds as
        // they were: a failed effect charges nothing.
        EXPECT_EQ(casterOf(healer).castingPoints, 10);
        EXPECT_TRUE(casterOf(healer).castedMagic.empty());
        EXPECT_TRUE(journal("sprite").empty());
        EXPECT_EQ(Player::list.at(kMen)->getReputation().getGoodDeeds(), 0);
    }

    // A spell the book does not hold: nothing is said to the player, nothing cast.
    clearMessages();
    // The book has no Plague, so the cast is refused before anything is posted, not even the
    // chanting line.
    EXPECT_FALSE(cast(healer, "Plague"));
    EXPECT_TRUE(messages().empty());
}

// The first Heal marks the wounded unit as healed for the turn. The second caster's Heal on the
// same unit is then refused by the effect, not by the book, and costs that caster nothing.
TEST_F(SpellCastingTest, HealOfAUnitAlreadyHealedByAnotherCasterThisTurn) {
    Unit* first = casterAt(qvx::eWhiteSpellBook, 2, 2);
    Unit* second = unit(kHealerType, 0);
    // Gives the second unit a caster of the same book without making a new army, so it can join
    // the first caster's army.
    qvx::createspellcaster(qvx::eWhiteSpellBook, second->id, second->spellCaster);
    Unit* wounded = unit();
    wounded->hitPoints = 1;
    first->army->addUnits({second, wounded});
    // One pick per Heal, taken in order; index 2 is the wounded unit after the two healers.
    services.screen.unitPicks = {2, 2};
    cast(first, "Heal");
    clearMessages();
    cast(second, "Heal");
    EXPECT_EQ(messages(), (std::vector<std::string>{"Healer is chanting Heal",
                                                    "Selected unit has already been healed this turn!",
                                                    "Failed to cast Heal!"}));
    EXPECT_EQ(casterOf(second).castingPoints, 10);
}

// Banish Undead's recharge of 2 keeps it unready through the cast turn and the next new turn,
// though the points come back at the first new turn.
TEST_F(SpellCastingTest, BanishUndeadRechargesOverTwoNewTurns) {
    Unit* healer = casterAt(qvx::eWhiteSpellBook, 2, 2);
    Unit* ghost = unit();
    ghost->lifeType = eLifeUndead;
    ghost->resistances[0] = 100;  // resists: the army stays for the next cast
    armyAt(3, 2, {ghost}, kDark);

    EXPECT_TRUE(cast(healer, "Banish Undead"));  // turn t
    EXPECT_EQ(casterOf(healer).castingPoints, 0);
    display.user_messages.clear();
    EXPECT_FALSE(cast(healer, "Banish Undead"));
    EXPECT_EQ(display.user_messages, std::vector<int>{eMsg_SpellIsNotReady});

    casterOf(healer).onNewTurn();  // t + 1: points back, the spell still recharging
    // Only the caster's new turn runs here, so the unit's moves and energy are restored by hand.
    healer->moves = healer->maxMoves;
    healer->energy = healer->maxEnergy;
    EXPECT_EQ(casterOf(healer).castingPoints, 10);
    display.user_messages.clear();
    EXPECT_FALSE(cast(healer, "Banish Undead"));
    EXPECT_EQ(display.user_messages, std::vector<int>{eMsg_SpellIsNotReady});

    casterOf(healer).onNewTurn();  // t + 2: ready, and the record is gone
    EXPECT_TRUE(casterOf(healer).castedMagic.empty());
    clearMessages();
    EXPECT_TRUE(cast(healer, "Banish Undead"));
    // The ghost resists fully, so the cast goes through and charges its points yet banishes
    // nothing.
    EXPECT_TRUE(posted("No undead were banished..."));
    EXPECT_EQ(casterOf(healer).castingPoints, 0);
}

// The record rules, spell by spell: a spell with recharge R is refused for the rest of the turn
// and the next R - 1 new turns.
TEST_F(SpellCastingTest, ReadinessAfterEachNewTurnFollowsTheRechargeTurns) {
    qvx::SpellPrototypes& p = qvx::spell_prototypes();
    struct Case {
        const qvx::Spell& spell;
        int book;
        std::vector<bool> readyAfterNewTurns;  // after 0, 1, 2, ... new turns
    };
    const std::vector<Case> cases = {
        {p.heal, qvx::eWhiteSpellBook, {false, true}},
        {p.banishUndead, qvx::eWhiteSpellBook, {false, false, true}},
        {p.haste, qvx::ePegasusSpellBook, {false, false, false, true}},
        {p.summonLich, qvx::eNecromancerSpellBook, {false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spell.getName());
        Unit* u = casterAt(c.book, 1, 1);
        qvx::SpellCaster& caster = casterOf(u);
        // spendSpell writes the record as a cast would, with no effect run.
        caster.spendSpell(c.spell);
        for (std::size_t turn = 0; turn < c.readyAfterNewTurns.size(); ++turn) {
            EXPECT_EQ(caster.isSpellReady(c.spell), c.readyAfterNewTurns[turn]) << "turn " << turn;
            // The record test and isSpellReady must agree; having no record counts as ready.
            const qvx::CastedMagicState* record = caster.findRecord(c.spell.getName());
            EXPECT_EQ(record != nullptr && qvx::CastedMagicState::isNotReady(*record, c.spell),
                      !c.readyAfterNewTurns[turn]);
            caster.onNewTurn();
        }
        // After the last new turn the record has expired and is removed.
        EXPECT_TRUE(caster.castedMagic.empty());
    }
}

TEST_F(SpellCastingTest, ANewTurnRefillsPointsAndForgetsSpellsTheBookNoLongerOffers) {
    Unit* healer = casterAt(qvx::eWhiteSpellBook, 2, 2);
    qvx::SpellCaster& caster = casterOf(healer);
    caster.castingPoints = 0;
    // Records of spells the book does not hold are dropped at the new turn. Banish Undead, with
    // recharge 2, keeps its record through this one.
    caster.castedMagic.push_back({"Plague", {0, 0}});  // not in the White book
    caster.castedMagic.push_back({"Banish Undead", {0, 0}});
    caster.onNewTurn();
    EXPECT_EQ(caster.castingPoints, 10);
    ASSERT_EQ(caster.castedMagic.size(), 1u);
    EXPECT_EQ(caster.castedMagic[0].name, "Banish Undead");

    // A caster whose book is unknown forgets every record.
    caster.bookSerial = 8;
    caster.castingPoints = 3;
    caster.onNewTurn();
    EXPECT_EQ(caster.castingPoints, 10);
    EXPECT_TRUE(caster.castedMagic.empty());
}

// The player's newTurnUnits reaches each caster: the points refill, and the Heal record, with
// recharge 1, expires after this one new turn.
TEST_F(SpellCastingTest, APlayersNewTurnRefillsItsCastersPoints) {
    Unit* healer = casterAt(qvx::eWhiteSpellBook, 2, 2);
    casterOf(healer).castingPoints = 0;
    casterOf(healer).castedMagic.push_back({"Heal", {0, 0}});
    Player::list.at(kMen)->newTurnUnits();
    EXPECT_EQ(casterOf(healer).castingPoints, 10);
    EXPECT_TRUE(casterOf(healer).castedMagic.empty());
}

TEST_F(SpellCastingTest, AnUnknownSerialFindsNoBookAndCastsNothing) {
    std::ostringstream lines;
    // The log is pointed at a local stream to capture find's lines. It is pointed back before that
    // stream goes out of scope, so the global log does not keep a pointer to it.
    std::ostream* oldSink = zul::get_log().sink();
    zul::get_log().setSink(&lines);
    EXPECT_EQ(SpellBookLibrary::find(8), nullptr);
    zul::get_log().setSink(oldSink);
    const std::string log = lines.str();
    EXPECT_NE(log.find("[Info] [qvx::SpellBookLibrary::find] ERROR: SpellBookLibrary::find - unknown value!"),
              std::string::npos);
    EXPECT_NE(log.find("[Info] [qvx::SpellBookLibrary::find] serial = 8"), std::string::npos);

    // A caster holding an unknown serial is refused on every cast path shown.
    Unit* healer = casterAt(qvx::eWhiteSpellBook, 2, 2);
    casterOf(healer).bookSerial = 8;
    EXPECT_EQ(casterOf(healer).getBookName(), "Unknown spellbook");
    EXPECT_FALSE(cast(healer, "Heal"));
    EXPECT_EQ(casterOf(healer).findCastableSpell("Heal"), nullptr);
    EXPECT_FALSE(casterOf(healer).castBattleSpell("Heal"));
}

// ---- Clicks, range and the queue ------------------------------------------------------------

TEST_F(SpellCastingTest, MagicVisionActsOnAClickWithinItsRangeOnly) {
    // The map is widened to 30 columns, and each cell past the fixture's 12 columns is given its x
    // and y.
    map_width = 30;
    for (int x = 12; x < 30; ++x)
        for (int y = 0; y < map_height; ++y) {
            cell(x, y).x = x;
            cell(x, y).y = y;
        }
    // The caster stands at (1, 3), so (14, 3) is 13 cells away and (13, 3) is 12: the range is 12.
    Unit* healer = casterAt(qvx::eWhiteSpellBook, 1, 3);

    // 13 cells away along the row: 18, no effect, no charge, the event dropped, the click unused.
    EXPECT_TRUE(cast(healer, "Magic Vision"));
    EXPECT_EQ(qvx::spell_force().size(), 1u) << "waits for a click";
    display.user_messages.clear();
    EXPECT_FALSE(click(14, 3));
    EXPECT_EQ(display.user_messages, std::vector<int>{eMsg_TargetOutOfRange});
    EXPECT_EQ(cell(14, 3).visibility, 0);
    EXPECT_EQ(casterOf(healer).castingPoints, 10);
    EXPECT_EQ(qvx::spell_force().size(), 0u);

    // 12 away: the rim is in range (19); the radius-4 disc around the target that lies on the
    // map gets visibility 1.
    cell(14, 3).visibility = 2;
    EXPECT_TRUE(cast(healer, "Magic Vision"));
    display.user_messages.clear();
    EXPECT_TRUE(click(13, 3));
    // (13, 7) is 4 down and (17, 3) is 4 across, and both lie inside. (18, 3) is 5 across, and
    // (17, 7) is 4 across and 4 down; both lie outside, so the area is not a square.
    EXPECT_EQ(display.user_messages, std::vector<int>{eMsg_TargetInRange});
    EXPECT_EQ(cell(13, 3).visibility, 1);
    EXPECT_EQ(cell(17, 3).visibility, 1);
    EXPECT_EQ(cell(13, 7).visibility, 1);
    EXPECT_EQ(cell(14, 3).visibility, 1) << "whatever it was";
    EXPECT_EQ(cell(18, 3).visibility, 0);
    EXPECT_EQ(cell(17, 7).visibility, 0) << "outside the disc";
    // All 10 points are charged only after a click in range.
    EXPECT_EQ(casterOf(healer).castingPoints, 0);
    EXPECT_EQ(journal("sprite"), (std::vector<std::string>{"sprite: assets/sprites/magic/white_wind_magic.bmp 5x5 at 13,3"}));
    EXPECT_EQ(Player::list.at(kMen)->getReputation().getGoodDeeds(), 0) << "neither white nor dark";
    // Every check above is an EXPECT, so this line is reached even when one of them fails, and
    // later tests see the fixture's 12 columns again.
    map_width = 12;
}

// A Magic Vision event waits across passes without a click. The player's end of turn removes it,
// so a later click finds nothing to act on and no points are charged. Clearing all object pools
// also empties the queue.
TEST_F(SpellCastingTest, AWaitingEventIsGoneBeforeTheNextPlayersFirstClick) {
    Unit* healer = casterAt(qvx::eWhiteSpellBook, 2, 2);
    EXPECT_TRUE(cast(healer, "Magic Vision"));
    EXPECT_EQ(qvx::spell_force().size(), 1u);
    // A pass without a click leaves it waiting.
    EXPECT_FALSE(qvx::spell_force().processEvents(qvx::GlobalMagicHandler()).done);
    EXPECT_EQ(qvx::spell_force().size(), 1u);

    Player::list.at(kMen)->onEndOfTurn();
    EXPECT_EQ(qvx::spell_force().size(), 0u);
    EXPECT_FALSE(click(4, 4));
    EXPECT_EQ(cell(4, 4).visibility, 0);
    EXPECT_EQ(casterOf(healer).castingPoints, 10);

    // The pools cleared (a game stopped or loaded): nothing waits for a caster that is gone.
    EXPECT_TRUE(cast(healer, "Magic Vision"));
    deinit_all_obj_lists();
    EXPECT_EQ(qvx::spell_force().size(), 0u);
}

// Two Dark Mages in one army at (2, 2) each queue a Plague against three blessed victims at (4,
// 2). Both events are left waiting for one click.
class TwoPlagueCastersTest : public SpellTest {
protected:
    void SetUp() override {
        SpellTest::SetUp();
        first = casterAt(qvx::eBookOfDarkMagic, 2, 2, kMen, kDarkMageType);
        second = unit(kDarkMageType, 0);
        qvx::createspellcaster(qvx::eBookOfDarkMagic, second->id, second->spellCaster);
        first->army->addUnits({second});
        victims = units(3, 15, 3, kDark);
        for (Unit* v : victims)
            v->effects.push(*v, qvx::Effect(eBlessed, 1));  // nobody falls ill: the order shows
        armyAt(4, 2, victims, kDark);
        EXPECT_TRUE(cast(first, "Plague"));
        EXPECT_TRUE(cast(second, "Plague"));
        // One waiting event per caster, in casting order.
        EXPECT_EQ(qvx::spell_force().size(), 2u);
        clearMessages();
    }
    void secondDiesBeforeTheClick(bool reuseSlot);

    Unit* first = nullptr;
    Unit* second = nullptr;
    std::vector<Unit*> victims;
};

TEST_F(TwoPlagueCastersTest, OneClickInRangeLetsBothActInPostingOrderEachPayingItsOwn) {
    // Raised to 15 so the two charges can be told apart.
    casterOf(second).castingPoints = 15;
    EXPECT_TRUE(click(4, 2));
    // Plague costs 10 each: 10 - 10 = 0 for the first caster and 15 - 10 = 5 for the second, so
    // each event charges the caster that posted it.
    EXPECT_EQ(casterOf(first).castingPoints, 0);
    EXPECT_EQ(casterOf(second).castingPoints, 5);
    EXPECT_EQ(first->moves, 2);
    EXPECT_EQ(second->moves, 2);
    EXPECT_EQ(display.user_messages, (std::vector<int>{eMsg_TargetInRange, 28,
                                                        eMsg_TargetInRange, 28}))
        << "each acts (range, then its evil deed) before the next";
    // Two evil deeds per caster.
    EXPECT_EQ(Player::list.at(kMen)->getReputation().getEvilDeeds(), 4);
    EXPECT_EQ(qvx::spell_force().size(), 0u);
}

// The second caster's unit dies before the click; with reuseSlot a new caster of the same
// player takes its caster slot at once. Only "Failed to cast Plague!" for it.
void TwoPlagueCastersTest::secondDiesBeforeTheClick(bool reuseSlot) {
    // Kept so the reuse case can check that the newcomer took both the caster slot and the unit
    // id.
    const int slot = second->spellCaster;
    const int deadUnitId = second->id;
    real_del_unit(second->id);
    Unit* newcomer = nullptr;
    if (reuseSlot) {
        newcomer = casterAt(qvx::eNecromancerSpellBook, 8, 6, kMen, kNecromancerType);
        ASSERT_EQ(newcomer->spellCaster, slot) << "the pool reuses the freed caster slot";
        ASSERT_EQ(newcomer->id, deadUnitId) << "and the freed unit slot";
    }
    // The dead caster's event must notice the loss even when its slot and unit id now belong to
    // the newcomer. The first event still acts.
    EXPECT_TRUE(click(4, 2));
    EXPECT_EQ(messages(), std::vector<std::string>{"Failed to cast Plague!"});
    EXPECT_EQ(casterOf(first).castingPoints, 0) << "the first still acts";
    // Only the first caster's two evil deeds are counted.
    EXPECT_EQ(Player::list.at(kMen)->getReputation().getEvilDeeds(), 2);
    if (newcomer != nullptr) {
        EXPECT_EQ(casterOf(newcomer).castingPoints, 20) << "the newcomer is not charged";
        EXPECT_TRUE(casterOf(newcomer).castedMagic.empty());
        EXPECT_EQ(newcomer->moves, 4);
    }
}

TEST_F(TwoPlagueCastersTest, ACasterWhoseUnitDiedFails) { secondDiesBeforeTheClick(false); }

TEST_F(TwoPlagueCastersTest, ACasterWhoseSlotANewCasterTookFails) { secondDiesBeforeTheClick(true); }

// The event keeps the selected army's cell at cast time as the point its range is measured from; a
// later selection does not move it.
TEST_F(SpellCastingTest, TheEventsSourceIsTheSelectedArmysCellWhenItWasMade) {
    Unit* shaman = casterAt(qvx::eDwarvenShamanSpellBook, 2, 2);
    selected_army = armyAt(6, 6, units(1));
    ASSERT_TRUE(casterOf(shaman).castGlobalSpell("Grow Mountain"));
    selected_army = shaman->army;  // another selection before the click
    EXPECT_TRUE(click(10, 6)) << "4 cells from (6, 6), 8 from the caster";
    // The clicked cell's terrain changes, which shows the spell acted there.
    EXPECT_EQ(cell(10, 6).terrain_code, 99);
}

}  // namespace
}  // namespace qvtest
