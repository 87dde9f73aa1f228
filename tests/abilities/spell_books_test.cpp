// The eight spell books and the casters that units are born with.
#include <gtest/gtest.h>

#include "abilities/spell_fixture.h"
#include "rules/unit_template.h"

namespace qvtest {
namespace {

// Lists the book's spell names in the order getSpells yields them; the expectations below need
// that order to be by name.
std::vector<std::string> names_in(const qvx::SpellBook& book) {
    std::vector<std::string> names;
    for (const auto& entry : book.getSpells())
        names.push_back(entry.first);
    return names;
}

// Serials 0 to 7 each find a book whose serial, display name and sorted spell names match the row.
TEST(SpellBooks, EachSerialHoldsItsSpellsInNameOrder) {
    struct Case {
        int serial;
        const char* name;
        std::vector<std::string> spells;
    };
    const std::vector<Case> cases = {
        {0, "Black Spellbook", {"Dark Portal", "Defile Ritual", "Raise Dead", "Restore Magic Armor"}},
        {1, "White Spellbook", {"Banish Undead", "Bless", "Heal", "Magic Vision", "Purify"}},
        {2, "Pegasus Spellbook", {"Banish Undead", "Haste", "Heal"}},
        {3, "Book of Dark Magic", {"Plague", "Summon Crows"}},
        {4, "Book of Grim Steward",
         {"Dark Haste", "Dark Portal", "Defile Ritual", "Raise Dead", "Restore Magic Armor",
          "Summon Blood Demon", "Summon Spider Queen", "Teleport to Dark Castle"}},
        {5, "Book of Lich", {"Defile Ritual", "Lesser Raise Dead", "Summon Crows"}},
        {6, "Book of Necromancer", {"Defile Ritual", "Raise Dead", "Summon Lich"}},
        {7, "Book of Dwarven Shaman", {"Grow Mountain", "Heal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qvx::SpellBook* book = qvx::SpellBookLibrary::find(c.serial);
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->getSerial(), c.serial);
        EXPECT_STREQ(book->getDisplayName(), c.name);
        EXPECT_EQ(names_in(*book), c.spells);
    }
    // One name, two spells: each book casts its own.
    qvx::SpellPrototypes& p = qvx::spell_prototypes();
    // Books 0 and 4 both hold a spell named "Dark Portal", but each resolves the name to a
    // different prototype, so a lookup by name depends on the book asked.
    EXPECT_EQ(qvx::SpellBookLibrary::find(0)->findSpell("Dark Portal"), &p.darkPortal);
    EXPECT_EQ(qvx::SpellBookLibrary::find(4)->findSpell("Dark Portal"), &p.advancedDarkPortal);
    EXPECT_EQ(p.advancedDarkPortal.getName(), "Dark Portal");
    // The lesser and full Raise Dead differ in corpse budget, 10 against 40, and the lesser
    // recharges in one turn.
    EXPECT_EQ(p.raiseDeadLesser.getCorpseBudget(), 10);
    EXPECT_EQ(p.raiseDead.getCorpseBudget(), 40);
    EXPECT_EQ(p.raiseDeadLesser.rechargeTurns, 1);
    // A name no book holds finds nothing in any of the eight.
    for (int serial = 0; serial < 8; ++serial)
        EXPECT_EQ(qvx::SpellBookLibrary::find(serial)->findSpell("Fire Ball"), nullptr) << serial;
}

class CasterRecipesTest : public SpellTest {};

// With its recipe every caster may cast every spell of its book.
TEST_F(CasterRecipesTest, UnitsOfTheCasterTypesAreBornWithTheirBooksCaster) {
    struct Case {
        int type;
        int book;
        int power;
        int points;
    };
    // Types 29 and 71 are the fixture's Grim Steward and Necromancer types. Each row gives the
    // book, power and casting points the recipe must yield.
    const std::vector<Case> cases = {{78, qvx::eWhiteSpellBook, 2, 10},
                                     {29, qvx::eBookOfGrimSteward, 5, 50},
                                     {71, qvx::eNecromancerSpellBook, 4, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        UnitTemplate& record = tables.unitTemplate(c.type);
        record.race = 0;
        record.offw = 0;
        Unit* u = Unit::newItem(Player::list.at(kMen));
        // initFromTemplate gives the unit its caster. The caster starts full, with casting points
        // equal to the maximum, and refers back to the unit by id.
        u->initFromTemplate(record);
        const qvx::SpellCaster* caster = u->getSpellCaster();
        ASSERT_NE(caster, nullptr);
        EXPECT_EQ(caster->bookSerial, c.book);
        EXPECT_EQ(caster->power, c.power);
        EXPECT_EQ(caster->castingPoints, c.points);
        EXPECT_EQ(caster->maxCastingPoints, c.points);
        EXPECT_EQ(caster->unitId, u->id);
        qvx::SpellMap castable;
        // With the recipe's power every spell of the book passes the filter, so the castable map
        // is as large as the book.
        qvx::select_castable_spells(*qvx::SpellBookLibrary::find(c.book), *caster, castable);
        EXPECT_EQ(castable.size(), qvx::SpellBookLibrary::find(c.book)->getSpells().size());
    }
}

}  // namespace
}  // namespace qvtest
