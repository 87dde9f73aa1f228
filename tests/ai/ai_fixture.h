// The army AI on a small map: the battle map fixture (small rule tables, recording battle
// screen, sound and play screen, a fixed clock, the players of a new game) on a 20 x 14 map of
// plains, a recording display, the real step of an army installed, autosaves counted, and the
// AI's tracing kept in a string. The men (player 1) are current and computer-controlled, the
// dwarves and the dark side human.
#ifndef QV_TESTS_AI_AI_FIXTURE_H
#define QV_TESTS_AI_AI_FIXTURE_H

#include <sstream>
#include <string>
#include <vector>

#include "ai/army_moves.h"
#include "ai/command_register.h"
#include "ai/trace.h"
#include "app/common/army_move.h"
#include "app/common/clock_service.h"
#include "army/battle/battle_report_manager.h"
#include "army/battle_map_fixture.h"
#include "campaign/action_hook.h"
#include "sites/static_map_object_register.h"
#include "support/fake_services.h"
#include "support/fake_turn_services.h"
#include "world/map_pos.h"
#include "world/player.h"

namespace qvtest {

class CountingAutosave : public qvx::AutosaveService {
public:
    void autosave() override { ++count; }
    int count = 0;
};

class AiTest : public BattleMapTest {
protected:
    static constexpr int kWidth = 20;
    static constexpr int kHeight = 14;

    void SetUp() override {
        BattleMapTest::SetUp();
        map_.setUp(kWidth, kHeight);  // over the battle map's, given back before it
        control(kMen, Player::kComputer);
        ai::set_trace_stream(&trace_);
        qvx::game_hook_tracker().reset();
    }
    void TearDown() override {
        ai::set_trace_stream(nullptr);
        ai::CommandRegister::instance().clear();
        qvx::game_hook_tracker().reset();
        StaticMapObjectRegister::instance().deinitAllObjects();
        map_.tearDown();
        ai_busy = false;
        BattleMapTest::TearDown();
    }

    static Player* player(int id) { return Player::list.at(id); }
    static MapPos& cell(int x, int y) { return *get_map_pos(x, y); }

    // A fighter of the owner that walks far: 30 move points, 60 energy.
    Unit* walker(int owner, int weapon = weapons::kSword) {
        Unit* u = fighter(owner, weapon);
        u->maxMoves = u->moves = 30;
        u->maxEnergy = u->energy = 60;
        return u;
    }
    // A walker whose strength score is the score: its energy counts nothing (half its maximum),
    // and its wounds are tuned (hit points against their maximum).
    Unit* scored(int owner, int score, int weapon = weapons::kSword) {
        Unit* u = walker(owner, weapon);
        u->maxEnergy = 2 * u->energy;
        for (int hp = 1; hp < 200; ++hp)
            for (int max = 2 * hp; max >= hp; --max) {
                u->hitPoints = hp;
                u->maxHitPoints = max;
                if (u->getStrengthScore() == score)
                    return u;
            }
        ADD_FAILURE() << "no unit scores " << score;
        return u;
    }
    std::vector<Unit*> walkers(int n, int owner) {
        std::vector<Unit*> result;
        for (int i = 0; i < n; ++i)
            result.push_back(walker(owner));
        return result;
    }
    // The trace lines written so far that start with the text.
    std::vector<std::string> traced(const std::string& start) const {
        std::vector<std::string> found;
        std::istringstream in(trace_.str());
        for (std::string line; std::getline(in, line);)
            if (line.rfind(start, 0) == 0)
                found.push_back(line);
        return found;
    }
    std::string traceText() const { return trace_.str(); }
    void clearTrace() { trace_.str(std::string()); }

    FakeDisplay display;
    qvx::ScopedDisplayService displayInstalled{display};
    qvx::ArmyMover mover;
    qvx::ScopedArmyOrderService moverInstalled{mover};
    CountingAutosave autosaves;
    qvx::ScopedAutosaveService autosaveInstalled{autosaves};

private:
    PlainsMap map_;
    std::ostringstream trace_;
};

}  // namespace qvtest

#endif
