// The ritual record's answers. A ritual listener waits for enough units to be sacrificed at one
// of its cells while its named unit lives: every sacrifice there adds to a count kept in the
// listener's progress text (it survives saving with the listener), and the sacrifice that
// reaches the required number completes it. Sacrifices never fail a ritual listener.
#include <algorithm>
#include <limits>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/lexical_cast.hpp>

#include "app/common/xml_util.h"
#include "army/unit.h"
#include "campaign/action_hook.h"
#include "campaign/hook_params.h"
#include "rules/unit_template.h"
#include "rules/xml_readers.h"
#include "rules/xmlloaders.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"

namespace qvx {

namespace {

// The only ritual kind handleRitual accepts. The listener's ritual is compared with it ignoring
// case, so "Sacrifice" is accepted as well.
constexpr const char* kSacrifice = "sacrifice";

}  // namespace

// Answers true to skip the event. It goes on only for the listener's own ritual name (ignoring
// case), a readable unit id, and a current player who has a unit with that id. The event is then
// kept only when handleRitual completes the ritual, so each sacrifice short of the goal still
// updates the stored count but is skipped.
bool ActionHookParams_Ritual::ignoreIf(const zul::xml::XmlElementPtr& params) {
    const char* const where = "qvx::ActionHookParams_Ritual::ignoreIf";
    if (ActionHookParams_Square::ignoreIf(params))
        return true;
    const zul::xml::XmlElementPtr ritualElement = params->findChild("ritual");
    if (!ritualElement) {
        ZUL_LOG_ERROR(where) << "No ritual tag in xml params!";
        return true;
    }
    std::string name;
    read_child_string(ritualElement, "name", name);
    // Another ritual's event is skipped before anything is counted.
    if (!boost::algorithm::iequals(name, ritual))
        return true;
    int unitId = 0;
    if (!actionhook::read_unit_id_from(params, unitId)) {
        ZUL_LOG_ERROR(where) << "No unit id in ritual hook params!";
        return true;
    }
    if (current_player == nullptr)
        return true;
    const std::vector<Unit*> named =
        actionhook::split_units_by_unit_id(PlayerUtil::getPlayerUnits(*current_player),
                                           actionhook::HasUnitId({unitId}))
            .first;
    // The named unit is not among the current player's units, so nothing is counted.
    if (named.empty())
        return true;
    return !handleRitual(named.front(), ritualElement);
}

// Ignores its argument and reports what the last handleRitual left, so the answer holds only after
// ignoreIf has run for the same event.
bool ActionHookParams_Ritual::matchXMLParams(const zul::xml::XmlElementPtr&) { return matched; }

bool ActionHookParams_Ritual::handleRitual(Unit*, const zul::xml::XmlElementPtr& ritualElement) {
    const char* const where = "qvx::ActionHookParams_Ritual::handleRitual";
    // Cleared first, so every failing return below leaves the listener unmatched.
    matched = false;
    // The sacrificed template ids are read from this parsed params text, and the required number
    // from the incoming ritual element.
    const zul::xml::XmlElementPtr event = parse_xml_text(params);
    if (!event) {
        ZUL_LOG_ERROR(where)
            << zul::Format("ActionHookParams_Ritual::handleRitual() - could not parse ritual params: %1%") %
                   params;
        return false;
    }
    if (!boost::algorithm::iequals(ritual, kSacrifice)) {
        ZUL_LOG_ERROR(where)
            << zul::Format("ActionHookParams_Ritual::handleRitual() - Not supported ritual: %1%") % ritual;
        return false;
    }
    // The count lives with the listener, so that it survives saving; a listener that keeps no
    // progress cannot count.
    auto* progress = dynamic_cast<HookProgress*>(listener);
    if (progress == nullptr) {
        ZUL_LOG_ERROR(where) << "ActionHookParams_Ritual::handleRitual() - the listener keeps no progress";
        return false;
    }

    // Without a race tag every listed unit counts; with one, only units of the listed races count.
    std::vector<int> races;
    std::string raceText;
    if (try_read_child_string(ritualElement, "race", raceText))
        for (const std::string& race : actionhook::split_at_space_runs(raceText))
            races.push_back(xmlloaders::StringToRace(race));

    int required = 0;
    read_child_int(ritualElement, "units", required);
    std::string unitsText;
    read_child_string(event, "units", unitsText);

    std::int64_t count = 0;
    for (const std::string& item : actionhook::split_at_space_runs(unitsText)) {
        // A token that is not an integer makes boost::lexical_cast throw out of this method. A
        // repeated id counts each time it appears.
        const int templateId = boost::lexical_cast<int>(item);
        if (races.empty()) {
            ++count;
            continue;
        }
        // E.g. races {2} and units "5 5 7", where template 5 is of race 2 and template 7 of race
        // 3: count is 2. An invalid template never counts.
        const UnitTemplate unitTemplate = get_unit_template(templateId);
        if (unitTemplate.isValid() &&
            std::find(races.begin(), races.end(), unitTemplate.race) != races.end())
            ++count;
    }

    int previous = 0;
    actionhook::read_progress_value(progress->getProgress(), previous);
    // Added in 64 bits and capped at the int maximum. With a stored 2, a count of 1 and 3
    // required, total is 3: the ritual completes and the progress text is left as it was. A
    // required number of 0 lets any event complete, even one with no counted unit.
    const int total = static_cast<int>(
        std::min<std::int64_t>(previous + count, std::numeric_limits<int>::max()));
    if (total >= required) {
        matched = true;
        return true;
    }
    const std::string display = (zul::Format("%1% (%2%)") %
                                 actionhook::progress_count_text(total, required) %
                                 actionhook::progress_percent_text(required, total))
                                    .str();
    // Stored back only short of the goal; the next event reads this total back as previous.
    progress->getProgress() = actionhook::make_progress_text(total, display);
    return false;
}

}  // namespace qvx
