// Spells on a small map: the army fixture's 12 x 8 plains with the five players of a new game
// (men current and human), recording fakes of the display (user messages), the play screen
// (scripted unit choices, sprites, camera) and the army orders (steps), the message list read
// back as texts, and the spell force emptied before and after each test.
#ifndef QV_TESTS_ABILITIES_SPELL_FIXTURE_H
#define QV_TESTS_ABILITIES_SPELL_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "abilities/spell.h"
#include "abilities/spell_book.h"
#include "abilities/spell_caster.h"
#include "abilities/spell_caster_recipes.h"
#include "abilities/spell_force.h"
#include "abilities/spells.h"
#include "army/map_army_fixture.h"
#include "support/fake_army_services.h"
#include "support/fake_turn_services.h"
#include "world/message_log.h"

namespace qvtest {

class SpellTest : public MapArmyTest {
protected:
    // Unit types of the casters by book.
    static constexpr int kHealerType = 6;
    static constexpr int kDarkKnightType = 40;
    static constexpr int kDarkMageType = 41;
    static constexpr int kGrimStewardType = 29;
    static constexpr int kNecromancerType = 71;

    void SetUp() override {
        MapArmyTest::SetUp();
        qvx::clear_spell_events();
        create_messanger();
        tables.unitTemplate(kHealerType).typeName = "Healer";
        tables.unitTemplate(kDarkMageType).typeName = "Dark Mage";
        tables.unitTemplate(kGrimStewardType).typeName = "Grim Steward";
        tables.unitTemplate(kDarkKnightType).typeName = "Dark Knight";
    }
    void TearDown() override {
        qvx::clear_spell_events();
        selected_army = nullptr;
        destroy_messanger();
        MapArmyTest::TearDown();
    }

    // A unit of the type with a caster of the book, alone in a new army of the owner at (x, y).
    Unit* casterAt(int book, int x, int y, int owner = kMen, int type = kHealerType) {
        Unit* u = unit(type, 0, owner);
        qvx::createspellcaster(book, u->id, u->spellCaster);
        armyAt(x, y, {u}, owner);
        return u;
    }
    static qvx::SpellCaster& casterOf(const Unit* u) { return *qvx::SpellCaster::list.at(u->spellCaster); }

    // The caster casts; then the pass of the army command (no click).
    static bool cast(Unit* u, const char* spell) {
        const bool cast = casterOf(u).castGlobalSpell(spell);
        qvx::spell_force().processEvents(qvx::GlobalMagicHandler());
        return cast;
    }
    // A map click on the cell; true when a spell used it.
    static bool click(int x, int y) {
        return qvx::spell_force().processEvents(qvx::GlobalMagicHandler(zul::Point(x, y))).done;
    }

    // The texts of the message list, oldest first; emptied by clearMessages.
    static std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const qvx::MessageEntry& entry : messanger->getEntries())
            texts.push_back(entry.text);
        return texts;
    }
    static bool posted(const std::string& text) {
        const std::vector<std::string> texts = messages();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    void clearMessages() {
        messanger->clear();
        display.user_messages.clear();
        services.journal.lines.clear();
        services.screen.sprites.clear();
    }
    // Journal lines that start with the prefix.
    std::vector<std::string> journal(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const std::string& line : services.journal.lines)
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        return lines;
    }

    FakeTurnServices services;
    FakeArmyOrders orders;
    qvx::ScopedArmyOrderService ordersScope{orders};
};

}  // namespace qvtest

#endif
