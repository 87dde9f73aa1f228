// The production queue through real turns: events that a site posts in its owner's sites' step
// wait, run and are deleted on their owner's new turns only, in posting order, and an event
// posted by another event's post action waits for the next pass.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sites/unit_produce_manager.h"
#include "turn/turn_fixture.h"
#include "world/turn_cycle.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

// An event that says in the log which one it is before its run; its post action may post a
// follow-up event to the queue.
class TaggedEvent : public UnitProduceBaseEvent {
public:
    TaggedEvent(Player& owner, const std::string& tag, int countdown_, int state)
        : UnitProduceBaseEvent(&owner, {zul::Point(owner.getId() * 10 + 5, 40)}, 0, true), tag(tag) {
        countdown = countdown_;
        setState(state);
        free = true;
        addUnitsOfType(9, 1);
    }
    void doAction() override {
        ZUL_LOG_INFO("TaggedEvent::doAction") << "tagged run " << tag;
        UnitProduceBaseEvent::doAction();
    }
    void doPostAction() override {
        UnitProduceBaseEvent::doPostAction();
        if (followUp != nullptr)
            unitProduceManager.postEvent(followUp);
        followUp = nullptr;
    }

    std::string tag;
    TaggedEvent* followUp = nullptr;
};

// A site that posts, in its owner's sites' step, the events scripted for that turn of its own.
class Barracks : public PooledSite<Barracks> {
public:
    std::string getTypeName() const override { return "barracks"; }
    bool isWalkThrough() const override { return false; }
    void startProduction() override {
        ++turns;
        for (UnitProduceBaseEvent* event : script[turns])
            postEvent(event);
        script.erase(turns);
    }

    int turns = 0;
    std::map<int, std::vector<UnitProduceBaseEvent*>> script;
};

inline const qvx::GameStateReset barracks_reset(qvx::GameStage::kPools, "qvtest::Barracks",
                                                &Barracks::deinitList);

// The fakes of the turn, but the sites' turn and the production pass are the real ones.
class ProducingWorldTurn : public FakeWorldTurn {
public:
    using FakeWorldTurn::FakeWorldTurn;
    void sitesNextTurn(Player& player) override { qvx::WorldTurnService::sitesNextTurn(player); }
    void processProductionEvents(Player& player) override {
        qvx::WorldTurnService::processProductionEvents(player);
    }
};

class ProductionTurnTest : public TurnTest {
protected:
    void TearDown() override {
        unitProduceManager.deleteAllEvents();
        TurnTest::TearDown();
    }

    // The turn lines of the log: "turn P#k" (player P's k-th new turn in the test), "run TAG"
    // and "doAction" (an event's run), "processed" (the end of the production pass).
    static std::vector<std::string> timeline(const LogCapture& log) {
        std::vector<std::string> lines;
        std::map<std::string, int> turns;
        for (const std::string& line : log.lines()) {
            const std::size_t turn = line.find("New turn for Player ");
            const std::size_t tagged = line.find("tagged run ");
            if (turn != std::string::npos) {
                const std::string who = line.substr(turn + 20, 1);
                lines.push_back("turn " + who + "#" + std::to_string(++turns[who]));
            } else if (tagged != std::string::npos) {
                lines.push_back("run " + line.substr(tagged + 11));
            } else if (line.find("] UnitProduceBaseEvent::doAction()") != std::string::npos) {
                lines.push_back("doAction");
            } else if (line.find("Processed unit factory events!") != std::string::npos) {
                lines.push_back("processed");
            }
        }
        return lines;
    }

    ProducingWorldTurn world{services.journal};
    qvx::ScopedWorldTurnService worldScope{world};
};

TEST_F(ProductionTurnTest, EventsWaitAndRunOnTheirOwnersTurnsInPostingOrder) {
    fourPlayers();  // 1 human, 2 computer, 3 human; 0 neutral
    Barracks* barracks = Barracks::createItemAt(60, 60, &player(3));
    auto* waiting = new TaggedEvent(player(3), "wait2", 2, zul::Event::eNew);
    auto* now = new TaggedEvent(player(3), "now", 0, zul::Event::eRunning);
    auto* second = new TaggedEvent(player(3), "second", 0, zul::Event::eRunning);
    auto* poster = new TaggedEvent(player(3), "poster", 0, zul::Event::eRunning);
    poster->followUp = new TaggedEvent(player(3), "child", 0, zul::Event::eRunning);
    auto* foreign = new TaggedEvent(player(1), "foreign", 1, zul::Event::eNew);
    barracks->script[1] = {waiting, now, second, poster, foreign};

    makeCurrent(1);
    LogCapture log(zul::eLogInfo);
    for (int i = 0; i < 6; ++i)  // each stops at the next human player
        end_turn(true);

    const std::vector<std::string> expected{
        "turn 2#1", "processed",
        // Posted in the sites' step of 3's turn: the running ones run in its pass, in order;
        // the child posted during the pass waits.
        "turn 3#1", "run now", "doAction", "run second", "doAction", "run poster", "doAction",
        "processed",
        "turn 0#1", "processed",
        "turn 1#1", "processed",  // foreign: counted down to 0, running
        "turn 2#2", "processed",
        "turn 3#2", "run child", "doAction", "processed",  // wait2: counted down to 0, running
        "turn 0#2", "processed",
        "turn 1#2", "run foreign", "doAction", "processed",
        "turn 2#3", "processed",
        "turn 3#3", "run wait2", "doAction", "processed",
        "turn 0#3", "processed",
        "turn 1#3", "processed",
    };
    EXPECT_EQ(timeline(log), expected);

    LogCapture debug(zul::eLogDebug);
    unitProduceManager.deleteAllEvents();
    EXPECT_TRUE(debug.contains("Events to delete = 0")) << "every event was done and deleted";
}

}  // namespace
}  // namespace qvtest
