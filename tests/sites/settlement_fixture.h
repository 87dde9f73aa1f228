// Castles, villages, huts and visits on a small map: the skill logics' 12 x 8 plains (the five
// players of a new game, men current and human, our skill records, the message list), recording
// fakes of the play screen (questions answered from a script), tables of named cases run each in
// a fresh world, and small builders of the sites and armies the tests need.
#ifndef QV_TESTS_SITES_SETTLEMENT_FIXTURE_H
#define QV_TESTS_SITES_SETTLEMENT_FIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "abilities/skill_logic_fixture.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/static_map_object_register.h"
#include "sites/unit_produce_manager.h"
#include "sites/village.h"
#include "support/fake_turn_services.h"
#include "world/game_play_settings.h"

namespace qvtest {

class SettlementTest : public SkillLogicTest {
protected:
    void SetUp() override {
        SkillLogicTest::SetUp();
        qvx::GamePlaySettings::instance.reset();
        for (Player* p : Player::list) {
            p->setGold(0.0f);
            p->getReputation().setDeeds(0, 0, 0, 0);
        }
    }
    void TearDown() override {
        unitProduceManager.deleteAllEvents();
        qvx::GamePlaySettings::instance.reset();
        SkillLogicTest::TearDown();
    }

    // Between the rows of a table: no units, armies or sites, the map all plains again, no
    // gold, messages or journal lines.
    void freshWorld() {
        renewMap();
        for (Player* p : Player::list) {
            p->setGold(0.0f);
            p->getReputation().setDeeds(0, 0, 0, 0);
        }
        unitProduceManager.deleteAllEvents();
        messanger->clear();
        screen().lines.clear();
    }

    struct Case {
        const char* name;
        std::function<void()> run;
    };
    void runCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            freshWorld();
            c.run();
        }
    }

    static Player& player(int id) { return *Player::list.at(id); }
    // A castle of the owner at (x, y) set up as the map does (level 1).
    static City* castle(int owner, int population, float wealth = 1.0f, int race = 0, int x = 2, int y = 2) {
        City* city = City::createItemAt(x, y, &player(owner));
        city->setup(1, population, wealth, race);
        return city;
    }
    static Village* village(int owner, int population, float wealth, City* city = nullptr, int x = 8, int y = 2) {
        Village* v = Village::createItemAt(x, y, &player(owner));
        v->setup(population, -1);
        v->wealth = wealth;
        if (city != nullptr)
            city->addVillage(v, 0.0f);
        return v;
    }
    static Hut* hut(int owner, int kind, int population, int wolves, int x = 8, int y = 5) {
        Hut* h = Hut::createItemAt(x, y, &player(owner));
        h->setup(kind, population, wolves);
        return h;
    }
    // Units of the owner whose race is of the given kind, rested (moves and energy 10).
    std::vector<Unit*> band(int n, int owner, int race = 0, int type = 15) {
        std::vector<Unit*> members = units(n, type, race, owner);
        for (Unit* u : members) {
            u->maxMoves = u->moves = 10;
            u->maxEnergy = u->energy = 10;
        }
        return members;
    }
    TurnJournal& screen() { return services.journal; }

    FakeTurnServices services;
};

}  // namespace qvtest

#endif
