// Hook parameters from campaign files: the text parsed as an objective parses its "HookParams",
// read by every reader, asked by a record of every kind through the hook tracker (as a listener
// of the current player would be), checked by every precondition, and used as a ritual's event
// and progress texts. Nothing may leave the tracker or a precondition check; the readers refuse
// a broken number with their own exceptions only.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "app/common/xml_util.h"
#include "army/army.h"
#include "army/unit.h"
#include "campaign/action_hook.h"
#include "campaign/hook_params.h"
#include "campaign/hook_preconditions.h"
#include "fuzz_support.h"
#include "quiet_log.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "support/rule_tables_fixture.h"
#include "world/exceptions.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/player.h"

namespace {

// Answers hooks as an objective does, keeping a progress text for rituals.
class FuzzListener : public qvx::ActionHookListener, public qvx::HookProgress {
public:
    explicit FuzzListener(const std::string& params) : params_(params) {}
    std::string toString() const override { return "fuzz listener"; }
    int getPlayer() const override { return 1; }
    bool isExpired(int) override { return true; }
    void handleActionHook(const std::shared_ptr<qvx::ActionHookParams>& hook) override {
        const zul::xml::XmlElementPtr element = parse_xml_text(params_);
        hook->listener = this;
        if (!hook->ignoreIf(element))
            qvfuzz::touch(hook->matchXMLParams(element) ? 1 : 0);
    }
    void handleExpiration() override {}
    std::string& getProgress() override { return progress; }
    std::string progress;

private:
    std::string params_;
};

// A small world: five players, the current one with units that carry ids and task forces in
// armies on the map, a castle and a ruin.
void make_world() {
    static qvtest::RuleTables tables;
    qvx::reset_game_state();
    player_count = 5;
    Player::initList();
    current_player_index = 1;
    current_player = Player::list.at(1);
    int id = 1;
    for (int owner : {1, 1, 2}) {
        Unit* unit = Unit::newItem(Player::list.at(owner));
        unit->skills.add(unit, eUnitIdSkill, id, false, "");
        unit->skills.add(unit, eTaskforceSkill, 1, false, id == 1 ? "north" : "south");
        Army* army = Army::createItemAt(id * 4, id * 3, Player::list.at(owner));
        army->addUnits({unit});
        ++id;
    }
    City::createItemAt(20, 20, Player::list.at(1));
    Site::createItemAt(6, 6, Player::list.at(0));
    // The pools are emptied before the leak check at exit.
    std::atexit([] { qvx::reset_game_state(); });
}

std::vector<std::shared_ptr<qvx::ActionHookParams>> records_of_every_kind(const std::string& text) {
    const std::vector<int> ids{1, 3, 12};
    const std::vector<std::string> forces{"north", ""};
    return {
        std::make_shared<qvx::ActionHookParams_NewTurn>(5),
        std::make_shared<qvx::ActionHookParams_CaptureObject>(4, 7, ids, forces),
        std::make_shared<qvx::ActionHookParams_HoldCastle>(4, 7, false),
        std::make_shared<qvx::ActionHookParams_KillUnit>(8, "north"),
        std::make_shared<qvx::ActionHookParams_SelectArmy>(10, 10),
        std::make_shared<qvx::ActionHookParams_EnterSquare>(10, 11, ids, forces),
        std::make_shared<qvx::ActionHookParams_ExploreSite>(6, 6, ids, forces),
        std::make_shared<qvx::ActionHookParams_ObjectiveComplete>(4, true),
        std::make_shared<qvx::ActionHookParams_ObjectiveForceComplete>(4, false),
        std::make_shared<qvx::ActionHookParams_Ritual>("sacrifice", text, 5, 5),
        std::make_shared<qvx::ActionHookParams_Ritual>("sacrifice", "<ritual><units>10 11</units></ritual>", 5, 5),
        std::make_shared<qvx::ActionHookParams_ActivePlayers>(std::vector<int>{1}),
    };
}

// Runs one reader; a broken number is its own refusal.
template <class Read>
void refused_or_read(Read read) {
    try {
        read();
    } catch (const qvx::QuorvaneExceptionBase&) {
    } catch (const boost::bad_lexical_cast&) {
    }
}

void read_everything(const zul::xml::XmlElementPtr& params) {
    namespace ah = qvx::actionhook;
    int id = 0;
    std::vector<int> ids;
    std::string name;
    std::vector<std::string> names;
    zul::Point cell;
    std::vector<zul::Point> cells;
    std::vector<zul::Circle> area;
    int to = 0;
    bool command = false;
    refused_or_read([&] { ah::read_unit_id_from(params, id); });
    refused_or_read([&] { ah::read_unit_ids_from(params, ids); });
    refused_or_read([&] { ah::read_taskforce_id_from(params, name); });
    refused_or_read([&] { ah::read_taskforce_ids_from(params, names); });
    refused_or_read([&] { ah::read_position_from(params, cell); });
    refused_or_read([&] { ah::read_positions_from(params, cells); });
    refused_or_read([&] { ah::read_area_from(params, area); });
    refused_or_read([&] { ah::read_transfer_from(params, to, cell, command); });
    std::vector<zul::Point> covered;
    zul::circles_area(area, covered);
    qvfuzz::touch(ids.size() + names.size() + cells.size() + covered.size() +
                  static_cast<std::size_t>(id) + static_cast<std::size_t>(to));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    make_world();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = qvfuzz::bytes(data, size);
    const zul::xml::XmlElementPtr params = parse_xml_text(text);
    read_everything(params);

    // The tracker hands every record to the listener; whatever the text, nothing leaves it.
    qvx::ActionHookTracker& hooks = qvx::game_hook_tracker();
    FuzzListener listener(text);
    listener.progress = text;
    for (const auto& record : records_of_every_kind(text)) {
        hooks.addListener(record->type, &listener);
        hooks.queueAction(record->type, record);
    }
    hooks.onNewTurn();
    hooks.processQueue(1);
    hooks.processExpired(1, 1);
    if (hooks.isBusy() || hooks.workQueueSize() != 0 || !hooks.getPostedQueue().empty())
        std::abort();
    hooks.reset();

    for (const auto& [type, check] : qvx::actionhook::hook_state_checks) {
        const int decided = check(params);
        if (decided < 0 || decided > 2)
            std::abort();
    }

    int count = 0;
    refused_or_read([&] { qvx::actionhook::read_progress_value(text, count); });
    qvfuzz::touch(static_cast<std::size_t>(count));
    qvfuzz::touch(qvx::actionhook::read_progress_text(text));
    return 0;
}
