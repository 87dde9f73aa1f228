// Listeners for the hook tests: they answer hooks as a campaign objective does (parse their
// parameter text, put themselves in the record, ask ignoreIf and then matchXMLParams) and write
// what happened into a shared journal ("a: hook 1 ignored", "b: hook 4 -> 1"). A test may give
// one a step to run when a hook reaches it, before it answers (to post, stop or unregister in
// the middle of a delivery).
#ifndef QV_TESTS_CAMPAIGN_HOOK_FIXTURE_H
#define QV_TESTS_CAMPAIGN_HOOK_FIXTURE_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/xml_util.h"
#include "campaign/action_hook.h"
#include "turn/turn_fixture.h"

namespace qvtest {

class TestListener : public qvx::ActionHookListener, public qvx::HookProgress {
public:
    TestListener(std::vector<std::string>& journal, std::string name, int player,
                 std::string hookParams = "<HookParams></HookParams>")
        : hookParams(std::move(hookParams)), journal_(journal), name_(std::move(name)),
          player_(player) {}

    std::string toString() const override { return name_; }
    int getPlayer() const override { return player_; }
    bool isExpired(int turn) override { return expiresAt >= 0 && turn >= expiresAt; }
    void handleActionHook(const std::shared_ptr<qvx::ActionHookParams>& hook) override {
        if (onHook)
            onHook(*hook);
        const std::string hookName = name_ + ": hook " + std::to_string(hook->type);
        const zul::xml::XmlElementPtr params = parse_xml_text(hookParams);
        hook->listener = this;
        if (hook->ignoreIf(params)) {
            journal_.push_back(hookName + " ignored");
            return;
        }
        journal_.push_back(hookName + " -> " + (hook->matchXMLParams(params) ? "1" : "0"));
    }
    void handleExpiration() override { journal_.push_back(name_ + ": expired"); }
    std::string& getProgress() override { return progress; }

    std::string hookParams;
    std::string progress;
    int expiresAt = -1;  // the turn from which the listener is expired; -1 never
    std::function<void(qvx::ActionHookParams&)> onHook;

private:
    std::vector<std::string>& journal_;
    std::string name_;
    int player_;
};

// The turn engine's small world (whose reset gives a new game's hook tracker) and a journal.
class HookTest : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        makeCurrent(1);
    }

    // A listener of the player registered for the types, kept by the test.
    TestListener& listen(const std::string& name, int player, std::vector<int> types,
                         const std::string& params = "<HookParams></HookParams>") {
        listeners_.push_back(std::make_unique<TestListener>(journal, name, player, params));
        for (int type : types)
            hooks.addListener(type, listeners_.back().get());
        return *listeners_.back();
    }

    qvx::ActionHookTracker& hooks = qvx::game_hook_tracker();
    std::vector<std::string> journal;

private:
    std::vector<std::unique_ptr<TestListener>> listeners_;
};

}  // namespace qvtest

#endif
