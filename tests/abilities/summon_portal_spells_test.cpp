// Summoning and the dark ways: the creature summons and their production, crows taken over,
// the Dark Portal of the two books, and the teleport to the Dark Castle.
#include <gtest/gtest.h>

#include "abilities/spell_fixture.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/village.h"
#include "world/player.h"

namespace qvtest {
namespace {

constexpr int kShelobType = 43;
constexpr int kCrowType = 66;
constexpr int kLichType = 72;
// The lich and Shelob types are both given this race, so they share the moves and energy set in
// the fixture.
constexpr int kLichRace = 21;

class SummonPortalSpellsTest : public SpellTest {
protected:
    void SetUp() override {
        SpellTest::SetUp();
        // The dark player is made current so summons run on its turn. A later check switches to
        // men to show that the dark side is needed.
        current_player = Player::list.at(kDark);
        current_player_index = kDark;
        tables.unitTemplate(kLichType).race = kLichRace;
        tables.unitTemplate(kShelobType).race = kLichRace;
        tables.race(kLichRace).moves = 8;
        tables.race(kLichRace).ep = 20;
        tables.race(kLichRace).maxep = 20;
    }
    // The dark player's Dark Castle with its top-left cell at (x, y).
    static City* darkCastleAt(int x, int y) {
        cell(x, y).overlay_code = City::kDarkCastleCode;
        City* castle = City::createItemAt(x, y, Player::list.at(kDark));
        EXPECT_TRUE(castle->isDarkCastle());
        return castle;
    }
};

// The lich arrives at half its race's values: 8 / 2 = 4 moves and 20 / 2 = 10 energy. It is
// already placed in an army.
TEST_F(SummonPortalSpellsTest, ASummonedLichComesHalfSpent) {
    Unit* necro = casterAt(qvx::eNecromancerSpellBook, 5, 4, kDark, kNecromancerType);
    EXPECT_TRUE(cast(necro, "Summon Lich"));
    ASSERT_EQ(Player::list.at(kDark)->countUnitsOfType(kLichType), 1);
    // The lich is found among the player's units by its type.
    for (const Unit* lich : PlayerUtil::getPlayerUnits(*Player::list.at(kDark)))
        if (lich->type == kLichType) {
            EXPECT_EQ(lich->maxMoves, 8);
            EXPECT_EQ(lich->maxEnergy, 20);
            EXPECT_EQ(lich->moves, 4);
            EXPECT_EQ(lich->energy, 10);
            EXPECT_NE(lich->army, nullptr) << "deployed at once";
        }
    EXPECT_EQ(casterOf(necro).castingPoints, 0) << "20 points";
}

// Three refusals: a second Shelob, a lich the player cannot pay for, and a summon outside the dark
// player's turn.
TEST_F(SummonPortalSpellsTest, SummonsThatCannotBeMadeAreRefused) {
    Unit* steward = casterAt(qvx::eBookOfGrimSteward, 5, 4, kDark, kGrimStewardType);
    darkCastleAt(0, 0);

    // Shelob is one of a kind.
    armyAt(9, 6, {unit(kShelobType, kLichRace, kDark)}, kDark);
    clearMessages();
    EXPECT_FALSE(cast(steward, "Summon Spider Queen"));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Grim Steward is chanting Summon Spider Queen",
                                                    "Shelob is already summoned",
                                                    "Failed to cast Summon Spider Queen!"}));

    // A lich the player cannot pay: 14.
    tables.unitTemplate(kLichType).cost = 150;
    // With the race's mana cost on, the lich's 150 is paid in mana, and the player has one too
    // few.
    tables.race(kLichRace).isManaCost = true;
    Player::list.at(kDark)->setMana(149.0f);
    Unit* necro = casterAt(qvx::eNecromancerSpellBook, 7, 4, kDark, kNecromancerType);
    clearMessages();
    EXPECT_FALSE(cast(necro, "Summon Lich"));
    EXPECT_EQ(display.user_messages, std::vector<int>{eMsg_NotEnoughMana});

    // Not the dark side: only the book's failure.
    current_player = Player::list.at(kMen);
    clearMessages();
    EXPECT_FALSE(cast(steward, "Summon Blood Demon"));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Grim Steward is chanting Summon Blood Demon",
                                                    "Failed to cast Summon Blood Demon!"}));
    // No user message code: the failure comes only from the book's text.
    EXPECT_TRUE(display.user_messages.empty());
}

// With no crows near, the cast returns true but fails and keeps all 20 points. Then the crows at
// (6, 5), one cell diagonally off, are taken over with their units, while those at (8, 4), three
// cells away, stay neutral. The cast costs 10.
TEST_F(SummonPortalSpellsTest, SummonCrowsTakesOverTheCrowArmiesAround) {
    Unit* lich = casterAt(qvx::eLichSpellBook, 5, 4, kDark, kLichType);
    clearMessages();
    EXPECT_TRUE(cast(lich, "Summon Crows"));
    EXPECT_TRUE(posted("Failed to cast Summon Crows!"));
    EXPECT_EQ(casterOf(lich).castingPoints, 20);

    Army* crows = armyAt(6, 5, units(2, kCrowType, 0, kNeutral), kNeutral);
    Army* far = armyAt(8, 4, units(1, kCrowType, 0, kNeutral), kNeutral);
    clearMessages();
    EXPECT_TRUE(cast(lich, "Summon Crows"));
    EXPECT_EQ(crows->owner, kDark);
    EXPECT_EQ(crows->getUnit(0)->owner, kDark);
    EXPECT_EQ(far->owner, kNeutral);
    // The sprite is drawn at the cell of the crows that were taken over.
    EXPECT_EQ(journal("sprite"), std::vector<std::string>{"sprite: assets/sprites/magic/dark_wind_magic.bmp 5x5 at 6,5"});
    EXPECT_EQ(casterOf(lich).castingPoints, 10);
}

TEST_F(SummonPortalSpellsTest, DarkPortalOnAPlaceOfEvilForceDestroysTheVillageThere) {
    // A third_code of 1 makes the cell a place of evil force; the next test's row with 0 fails for
    // lack of it.
    cell(5, 4).third_code = 1;
    Village* village = Village::createItemAt(5, 4, Player::list.at(kNeutral));
    ASSERT_NE(village, nullptr);
    Unit* knight = casterAt(qvx::eBlackSpellBook, 5, 4, kDark, kDarkKnightType);
    EXPECT_TRUE(cast(knight, "Dark Portal"));
    EXPECT_TRUE(posted("village is destroyed by evil magic"));
    EXPECT_FALSE(village->isInUse());
    Portal* portal = Portal::getItemAt(5, 4);
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->owner, kDark);
    EXPECT_EQ(Player::list.at(kDark)->getDarkPortalCount(), 1);
    EXPECT_EQ(knight->moves, 0) << "the ordinary portal drains its caster";

    // Next turn on the same cell: 24.
    casterOf(knight).onNewTurn();
    knight->moves = knight->maxMoves;
    clearMessages();
    EXPECT_TRUE(cast(knight, "Dark Portal"));
    // The second portal on the same cell is refused by the effect: the count stays 1 and the 10
    // points are kept.
    EXPECT_EQ(display.user_messages, std::vector<int>{eMsg_DarkPortalIsAlreadyBuilt});
    EXPECT_TRUE(posted("Failed to cast Dark Portal!"));
    EXPECT_EQ(Player::list.at(kDark)->getDarkPortalCount(), 1);
    EXPECT_EQ(casterOf(knight).castingPoints, 10);
}

// The black book's portal needs full moves and refuses once one is spent. The Grim Steward's
// portal builds anyway and leaves the moves as they were. On a cell without evil force the
// steward's portal fails with its own text.
TEST_F(SummonPortalSpellsTest, TheTwoDarkPortalsDifferInTheCastersMoves) {
    struct Case {
        const char* name;
        int book;
        int type;
        int thirdCode;
        int moves;          // before the cast, of 4
        bool builds;
        int movesAfter;
        std::vector<int> userMessages;
        const char* text;  // the spell's own, "" none
    };
    const std::vector<Case> cases = {
        {"black book after a move", qvx::eBlackSpellBook, kDarkKnightType, 1, 3, false, 3,
         {eMsg_MustHaveFullMpEp}, ""},
        {"Grim Steward's after a move", qvx::eBookOfGrimSteward, kGrimStewardType, 1, 3, true, 3, {28}, ""},
        {"no evil force", qvx::eBookOfGrimSteward, kGrimStewardType, 0, 4, false, 4, {},
         "Search for place of evil force"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cell(2, 2).third_code = c.thirdCode;
        Unit* caster = casterAt(c.book, 2, 2, kDark, c.type);
        caster->moves = c.moves;
        clearMessages();
        EXPECT_EQ(cast(caster, "Dark Portal"), c.builds);
        EXPECT_EQ(Portal::getItemAt(2, 2) != nullptr, c.builds);
        EXPECT_EQ(caster->moves, c.movesAfter);
        EXPECT_EQ(display.user_messages, c.userMessages);
        EXPECT_EQ(posted("Failed to cast Dark Portal!"), !c.builds);
        // Only a non-empty text is looked for.
        if (*c.text != '\0') {
            EXPECT_TRUE(posted(c.text));
        }
        if (c.builds) {
            // Charged and recorded under the Grim Steward's own prototype.
            EXPECT_EQ(casterOf(caster).castingPoints, 40);
            EXPECT_FALSE(casterOf(caster).isSpellReady(qvx::spell_prototypes().advancedDarkPortal));
        }
        // The portal and the armies are cleared so the next row starts on an empty (2, 2).
        StaticMapObjectRegister::instance().deinitAllObjects();
        clearArmies();
    }
}

// Teleport needs 50 mana, so 49.5 is refused. With 50 mana but the mover refusing steps, the cast
// fails and takes nothing. Once steps are allowed, the army is selected and moved to (1, 1). All
// 50 mana and the steward's moves and energy are spent, the camera follows, and 10 casting points
// go.
TEST_F(SummonPortalSpellsTest, TeleportToTheDarkCastle) {
    darkCastleAt(0, 0);
    Player& dark = *Player::list.at(kDark);
    Unit* steward = casterAt(qvx::eBookOfGrimSteward, 8, 5, kDark, kGrimStewardType);

    dark.setMana(49.5f);
    clearMessages();
    EXPECT_FALSE(cast(steward, "Teleport to Dark Castle"));
    EXPECT_EQ(display.user_messages, std::vector<int>{eMsg_NotEnoughMana});

    // The step refused by the mover: nothing taken.
    dark.setMana(50.0f);
    clearMessages();
    // The book casts it; the step decides whether anything is taken.
    EXPECT_TRUE(cast(steward, "Teleport to Dark Castle"));
    EXPECT_TRUE(posted("Teleportation failed!"));
    EXPECT_FLOAT_EQ(dark.getMana(), 50.0f);
    EXPECT_EQ(steward->moves, 4);

    orders.allowSteps = true;
    orders.journal.clear();
    clearMessages();
    EXPECT_TRUE(cast(steward, "Teleport to Dark Castle"));
    EXPECT_EQ(orders.journal, (std::vector<std::string>{"select " + std::to_string(steward->army->id),
                                                        "move " + std::to_string(steward->army->id) + " -> 1,1"}));  // the castle's entry cell
    EXPECT_TRUE(posted("Teleportation successful!"));
    EXPECT_FLOAT_EQ(dark.getMana(), 0.0f);
    EXPECT_EQ(steward->moves, 0);
    EXPECT_EQ(steward->energy, 0);
    EXPECT_EQ(journal("camera"), std::vector<std::string>{"camera: 1,1"});
    // The recipe's 50 points minus 10 leaves 40.
    EXPECT_EQ(casterOf(steward).castingPoints, 40);
}

TEST_F(SummonPortalSpellsTest, TeleportRefusals) {
    Player& dark = *Player::list.at(kDark);
    // 80 mana is above the 50 needed, so none of the refusals below comes from mana.
    dark.setMana(80.0f);
    Unit* steward = casterAt(qvx::eBookOfGrimSteward, 1, 1, kDark, kGrimStewardType);
    clearMessages();
    EXPECT_FALSE(cast(steward, "Teleport to Dark Castle"));
    EXPECT_TRUE(posted("Already there!")) << "no capital";

    darkCastleAt(0, 0);
    clearMessages();
    // With the castle at (0, 0), the steward at (1, 1) stands on its middle cell.
    EXPECT_FALSE(cast(steward, "Teleport to Dark Castle"));
    EXPECT_TRUE(posted("Already there!")) << "standing on the castle's middle cell";

    Unit* moved = casterAt(qvx::eBookOfGrimSteward, 8, 5, kDark, kGrimStewardType);
    // With moves below full, the teleport is refused with the full-moves message.
    moved->moves = 2;
    clearMessages();
    EXPECT_FALSE(cast(moved, "Teleport to Dark Castle"));
    EXPECT_EQ(display.user_messages, std::vector<int>{eMsg_MustHaveFullMpEp});
}

}  // namespace
}  // namespace qvtest
