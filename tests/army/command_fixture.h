// The army commands on the small plains map of the map-army fixture: men (player 1) current and
// human, the message window open, the play screen's dialogs answered by a recording fake, and
// a weapon table with a bow that fires indirectly and a two-handed axe.
#ifndef QV_TESTS_ARMY_COMMAND_FIXTURE_H
#define QV_TESTS_ARMY_COMMAND_FIXTURE_H

#include <stdexcept>
#include <string>
#include <vector>

#include "army/army_commands.h"
#include "army/map_army_fixture.h"
#include "support/equipment_tables_fixture.h"
#include "support/fake_turn_services.h"
#include "world/message_log.h"

namespace qvtest {

class CommandTest : public MapArmyTest {
protected:
    // Weapon ids of the fixture's table.
    static constexpr int kBow = 1;      // fires indirectly
    static constexpr int kAxe = 2;      // two-handed
    static constexpr int kDagger = 3;   // shoots, but not indirectly

    void SetUp() override {
        MapArmyTest::SetUp();
        create_messanger();
        current_player->setControl(Player::kHuman);
    }

    // A new world for the next row of a table: no skill records, no user messages shown (the
    // dialogs' script and journal stay).
    void freshWorld() {
        TearDown();
        SetUp();
        unit_skills.clear();
        display.user_messages.clear();
    }
    // The register's command with that menu title.
    static const ArmyCommand& command(const std::string& title) {
        for (const auto& c : ArmyCommandRegister::instance()->getCommands())
            if (c->getTitle() == title)
                return *c;
        throw std::invalid_argument("no command " + title);
    }
    // The menu for the army: the titles, "--" for the separator.
    static std::vector<std::string> menu(Army* army) {
        std::vector<std::string> titles;
        for (const ArmyCommand* c : ArmyCommandRegister::instance()->getAvailableCommands(army))
            titles.push_back(c->getTitle().empty() ? "--" : c->getTitle());
        return titles;
    }
    // Texts posted to the message window so far, oldest first.
    static std::vector<std::string> posted() {
        std::vector<std::string> texts;
        for (const qvx::MessageEntry& entry : messanger->getEntries())
            texts.push_back(entry.getText());
        return texts;
    }
    // An archer: a bow, arrows, the moves and energy of the lists fixture.
    Unit* archer(int owner = kMen) {
        Unit* u = unit(15, 3, owner);
        u->weapon = kBow;
        u->arrows = u->maxArrows = 10;
        return u;
    }

    static std::vector<WeaponData> weapons() {
        std::vector<WeaponData> records(4);
        records[kBow].shoot = 1;
        records[kBow].indirectFire = true;
        records[kAxe].twohanded = 1;
        records[kDagger].shoot = 1;
        return records;
    }

    TurnJournal journal;
    FakePlayScreen screen{journal};
    qvx::ScopedPlayScreenService scopedScreen{screen};
    EquipmentTables equipment{weapons(), {ShieldData()}, {ArmourData()}};
};

}  // namespace qvtest

#endif
