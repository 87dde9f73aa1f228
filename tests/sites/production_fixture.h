// A small world for the production events' tests: the armies' map fixture (rule tables, the
// five players of a new game, a 12 x 8 map of plains, men current and human) with every unit
// template a free human unit of its own type name, the production queue empty, and helpers
// that read what a run left on the map.
#ifndef QV_TESTS_SITES_PRODUCTION_FIXTURE_H
#define QV_TESTS_SITES_PRODUCTION_FIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "army/map_army_fixture.h"
#include "sites/unit_produce_event.h"
#include "sites/unit_produce_manager.h"
#include "world/game_play_settings.h"
#include "world/player.h"

namespace qvtest {

class ProductionTest : public MapArmyTest {
protected:
    static constexpr int kManaRace = 7;

    void SetUp() override {
        MapArmyTest::SetUp();
        for (int id = 0; id < 79; ++id) {
            UnitTemplate& t = tables.unitTemplate(id);
            t.race = 0;
            t.offw = 0;
            t.typeName = "Kind" + std::to_string(id);
            t.typeNamePl = "Kinds" + std::to_string(id);
        }
        tables.race(kManaRace).isManaCost = true;
        for (Player* p : Player::list) {
            p->setGold(0.0f);
            p->setMana(0.0f);
        }
    }
    void TearDown() override {
        unitProduceManager.deleteAllEvents();
        MapArmyTest::TearDown();
    }

    // Between the rows of a table: no units, armies or sites, the map all plains again, no
    // gold or mana, the queue empty.
    static void freshWorld() {
        renewMap();
        for (Player* p : Player::list) {
            p->setGold(0.0f);
            p->setMana(0.0f);
        }
        unitProduceManager.deleteAllEvents();
    }

    // A row of a table of cases: its name and what it builds, runs and checks.
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    // Each case in a fresh world with a new game's settings.
    static void runCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            freshWorld();
            qvx::GamePlaySettings::instance.reset();
            c.run();
        }
    }

    static Player& player(int id) { return *Player::list.at(id); }
    // A record of the type that costs cost (in the purse of its race).
    static UnitTemplate templateOf(int type, int cost, int race = 0) {
        UnitTemplate t = get_unit_template(type);
        t.cost = cost;
        t.race = race;
        return t;
    }
    static int unitsInUse() {
        int n = 0;
        for (const Unit* unit : Unit::list)
            n += unit != nullptr && unit->isInUse() ? 1 : 0;
        return n;
    }
    static std::vector<bool> placedFlags(const UnitProduceBaseEvent& event) {
        std::vector<bool> flags;
        for (const UnitFactoryTemplateData& record : event.unitTemplates)
            flags.push_back(record.placed);
        return flags;
    }
    // The unit types of the army's units, in slot order.
    static std::vector<int> typesOf(const Army* army) {
        std::vector<int> types;
        if (army != nullptr)
            for (const Unit* unit : army->getUnits())
                types.push_back(unit->type);
        return types;
    }
    static int liveUnits(const Army* army) { return army == nullptr ? 0 : army->getUnitCount(); }
};

}  // namespace qvtest

#endif
