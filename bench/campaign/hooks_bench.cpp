// The action hooks' share of a frame and of an objective's start.
//
//  - The play state's hook step at the start of a human turn on a large map: 60 castle hooks,
//    NewTurn and ActivePlayers handed to 40 objectives of the player (20 waiting for castles,
//    10 for the turn, 10 for kills). The tracker and the records' answers alone (listeners
//    whose parameters are parsed once): goal under 1 ms. Beside it the same with listeners
//    that parse their parameter text for every hook, as an objective does: under 4 ms (one
//    frame at a turn start; the frame has 16). The step of a frame with nothing queued: goal
//    under 1 us.
//  - The same turn start with a mission's objectives (campaign_tick: their hooks, the
//    precondition check of the turn and the phase check): 40 open objectives of the player, 20
//    waiting to enter cells, 10 for castles, 10 for a turn, each parsing its parameters for
//    every hook and renewing its marker's caption at the new turn. Goal: under 1 ms.
//  - The precondition of an EnterSquare objective whose area of radius 50 covers most of the
//    100 x 100 map, with 1000 armies: one pass over the army pool (ours), beside the plain form
//    that lists the area's cells and looks each one up in the pool. Goal: ours under 1 ms.
//
// Run by hand: build/bin/bench_campaign_hooks
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/common/xml_util.h"
#include "army/army.h"
#include "app/common/end_turn.h"
#include "campaign/action_hook.h"
#include "campaign/campaign.h"
#include "campaign/hook_params.h"
#include "campaign/hook_preconditions.h"
#include "world/game_state.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log.h"

namespace {

// Answers hooks as an objective does; parsePerHook parses the parameter text for every hook.
class Objective : public qvx::ActionHookListener {
public:
    Objective(std::string params, bool parsePerHook)
        : params_(std::move(params)), parsed_(parse_xml_text(params_)), parsePerHook_(parsePerHook) {}
    std::string toString() const override { return "objective"; }
    int getPlayer() const override { return 1; }
    bool isExpired(int) override { return false; }
    void handleActionHook(const std::shared_ptr<qvx::ActionHookParams>& hook) override {
        const zul::xml::XmlElementPtr element = parsePerHook_ ? parse_xml_text(params_) : parsed_;
        hook->listener = this;
        if (!hook->ignoreIf(element))
            benchmark::DoNotOptimize(hook->matchXMLParams(element));
    }
    void handleExpiration() override {}

private:
    std::string params_;
    zul::xml::XmlElementPtr parsed_;
    bool parsePerHook_;
};

std::string pos(int x, int y) {
    return "<pos><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y></pos>";
}

void new_world() {
    zul::get_log().enabled = false;
    qvx::reset_game_state();
    player_count = 5;
    init_all_obj_lists();
    current_player_index = 1;
    current_player = Player::list[1];
}

void BM_HookStepAtATurnStart(benchmark::State& state) {
    const bool parsePerHook = state.range(0) != 0;
    new_world();
    std::vector<std::unique_ptr<Objective>> objectives;
    qvx::ActionHookTracker& hooks = qvx::game_hook_tracker();
    for (int i = 0; i < 20; ++i)
        objectives.push_back(std::make_unique<Objective>("<HookParams>" + pos(i * 5, i * 3) + "</HookParams>", parsePerHook));
    for (int i = 0; i < 10; ++i)
        objectives.push_back(std::make_unique<Objective>("<HookParams><turn>" + std::to_string(50 + i) + "</turn></HookParams>", parsePerHook));
    for (int i = 0; i < 10; ++i)
        objectives.push_back(std::make_unique<Objective>(
            "<HookParams><unit><id>" + std::to_string(i * 10) + "-" + std::to_string(i * 10 + 9) +
            "</id></unit><survive>0</survive></HookParams>", parsePerHook));
    for (std::size_t i = 0; i < objectives.size(); ++i)
        hooks.addListener(i < 20   ? qvx::eActionHook_HoldCastle
                          : i < 30 ? qvx::eActionHook_NewTurn
                                   : qvx::eActionHook_UnitKill,
                          objectives[i].get());
    for (auto _ : state) {
        for (int c = 0; c < 60; ++c)
            hooks.queueAction(qvx::eActionHook_HoldCastle,
                              std::make_shared<qvx::ActionHookParams_HoldCastle>(c * 5 % 100, c * 3 % 100, c % 2 == 0));
        hooks.queueAction(qvx::eActionHook_NewTurn, std::make_shared<qvx::ActionHookParams_NewTurn>(7));
        hooks.queueAction(qvx::eActionHook_ActivePlayers,
                          std::make_shared<qvx::ActionHookParams_ActivePlayers>(std::vector<int>{1, 3}));
        hooks.onNewTurn();
        hooks.processQueue(1);
        hooks.processExpired(1, 7);
    }
    hooks.reset();
}
BENCHMARK(BM_HookStepAtATurnStart)->ArgName("parsePerHook")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_HookStepWithNothingQueued(benchmark::State& state) {
    new_world();
    qvx::ActionHookTracker& hooks = qvx::game_hook_tracker();
    for (auto _ : state) {
        hooks.processQueue(1);
        hooks.processExpired(1, 7);
    }
}
BENCHMARK(BM_HookStepWithNothingQueued)->Unit(benchmark::kNanosecond);

void BM_CampaignTickAtATurnStart(benchmark::State& state) {
    new_world();
    Player::list[1]->setNewTurnActionDone(true);
    qvx::campaign::Campaign& campaign = qvx::game_campaign();
    campaign.clear();
    const auto add = [&campaign](const std::string& hook, const std::string& params) {
        campaign.addObjective(campaign.readObjectiveFromText(
            "<Objective><Player>1</Player><Name>N</Name><SuccessMessage>S</SuccessMessage><Hook>eActionHook_" + hook +
            "</Hook><HookParams>" + params + "</HookParams><Marker>1|1</Marker>"
            "<TurnLimit><turns>90</turns><result>1</result></TurnLimit></Objective>"));
    };
    for (int i = 0; i < 20; ++i)
        add("EnterSquare", pos(i * 5, i * 3));
    for (int i = 0; i < 10; ++i)
        add("HoldCastle", pos(i * 7, i * 2));
    for (int i = 0; i < 10; ++i)
        add("NewTurn", "<turn>" + std::to_string(50 + i) + "</turn>");
    campaign.phases[1] = 0;
    qvx::ActionHookTracker& hooks = qvx::game_hook_tracker();
    for (auto _ : state) {
        for (int c = 0; c < 60; ++c)
            hooks.queueAction(qvx::eActionHook_HoldCastle,
                              std::make_shared<qvx::ActionHookParams_HoldCastle>(c * 5 % 100, c * 3 % 100, true));
        hooks.queueAction(qvx::eActionHook_NewTurn, std::make_shared<qvx::ActionHookParams_NewTurn>(7));
        hooks.queueAction(qvx::eActionHook_ActivePlayers,
                          std::make_shared<qvx::ActionHookParams_ActivePlayers>(std::vector<int>{1, 3}));
        hooks.onNewTurn();
        campaign.setPreconditionCheck(true);
        qvx::campaign::campaign_tick();
    }
    campaign.clear();
    hooks.reset();
}
BENCHMARK(BM_CampaignTickAtATurnStart)->Unit(benchmark::kMicrosecond);

// 1000 armies over the map, of players 1 to 3; the area holds many of them.
void place_armies() {
    new_world();
    for (int i = 0; i < 1000; ++i)
        Army::createItemAt((i * 37) % 100, (i * 59 + i / 100) % 100, Player::list[2 + i % 2]);
}

const std::string kWideArea = "<HookParams><area><x>50</x><y>50</y><rad>50</rad></area></HookParams>";

void BM_EnterSquarePreconditionOverTheArmyPool(benchmark::State& state) {
    place_armies();  // none of them the current player's: the whole area is searched
    const zul::xml::XmlElementPtr params = parse_xml_text(kWideArea);
    for (auto _ : state)
        benchmark::DoNotOptimize(qvx::actionhook::precondition_enter_square(params));
}
BENCHMARK(BM_EnterSquarePreconditionOverTheArmyPool)->Unit(benchmark::kMicrosecond);

// The plain form: every cell of the area looked up in the army pool.
void BM_EnterSquarePreconditionCellByCell(benchmark::State& state) {
    place_armies();
    const zul::xml::XmlElementPtr params = parse_xml_text(kWideArea);
    for (auto _ : state) {
        std::vector<zul::Circle> area;
        qvx::actionhook::read_area_from(params, area);
        std::vector<zul::Point> cells;
        zul::circles_area(area, cells);
        int found = 0;
        for (const zul::Point& cell : cells) {
            const Army* army = Army::getItemAt(cell);
            found += army != nullptr && army->owner == current_player->getId();
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_EnterSquarePreconditionCellByCell)->Unit(benchmark::kMillisecond);

}  // namespace
