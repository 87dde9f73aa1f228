// The campaign's saved fields (see world/save_archive.h). The campaign writes, in order: its
// objectives (a count, then each objective in full), description, map, name, uuid, armies,
// welcomes, phases, the objective and unit id generators, aiCommands, the welcome outcome, and
// last the open objectives by player (player -> the positions of his open objectives in the
// list written first), which listen again once the whole game has been read
// (Campaign::restoreListeners).
//
// An objective writes its listener part (state, keepListening), then id, phase, player, hidden,
// winning, addAsGlobal, the turn limit (turns, result), the ten texts from name to
// failDialogConfig, hook, hookParams, marker, extraMarkers, its outcomes (a count, then target,
// condition, actions, question each), the difficulty, startTurn, finishTurn, succeeded,
// started, showAsCompleted, bonusScore and progress. Its map markers are not saved.
#ifndef QV_CAMPAIGN_CAMPAIGN_ARCHIVE_H
#define QV_CAMPAIGN_CAMPAIGN_ARCHIVE_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "campaign/action_hook_archive.h"
#include "campaign/campaign.h"
#include "world/save_archive.h"
#include "zul/log.h"

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& ar, qvx::campaign::PlayerWelcome& welcome, const unsigned int /*version*/) {
    ar & welcome.text;
    ar & welcome.textPic;
    ar & welcome.title;
    ar & welcome.dialogConfig;
}

}  // namespace serialization
}  // namespace boost

namespace qvx {
namespace campaign {

template <class Archive>
void serialize_outcome(Archive& ar, ObjectiveOutcome& outcome) {
    ar & outcome.target;
    ar & outcome.condition;
    ar & outcome.actions;
    ar & outcome.question;
}

template <class Archive>
void serialize_objective(Archive& ar, Objective& o) {
    ZUL_LOG_INFO("qvx::campaign::serialize_objective") << "Objective::serialize(archive) - begin";
    serialize_listener_state(ar, o);
    ar & o.id;
    ar & o.phase;
    ar & o.player;
    ar & o.hidden;
    ar & o.winning;
    ar & o.addAsGlobal;
    ar & o.turnLimit.turns;
    ar & o.turnLimit.result;
    ar & o.name;
    ar & o.description;
    ar & o.successMessage;
    ar & o.successMessagePic;
    ar & o.successTitle;
    ar & o.successDialogConfig;
    ar & o.failMessage;
    ar & o.failMessagePic;
    ar & o.failTitle;
    ar & o.failDialogConfig;
    ar & o.hook;
    ar & o.hookParams;
    ar & o.marker;
    ar & o.extraMarkers;
    std::uint32_t outcomes = static_cast<std::uint32_t>(o.outcomes.size());
    ar & outcomes;
    if (Archive::is_loading::value) {
        check_count(ar, outcomes, "objective outcomes");
        o.outcomes.assign(outcomes, ObjectiveOutcome());
    }
    for (ObjectiveOutcome& outcome : o.outcomes)
        serialize_outcome(ar, outcome);
    ar & o.difficulty.difficulty;
    ar & o.startTurn;
    ar & o.finishTurn;
    ar & o.succeeded;
    ar & o.started;
    ar & o.showAsCompleted;
    ar & o.bonusScore;
    ar & o.progress;
    if (Archive::is_loading::value && (o.state < 0 || o.state > 1))
        throw SaveFormatError("an objective's listener state is not 0 or 1");
}

template <class Archive>
void Campaign::serialize(Archive& ar, const unsigned int /*version*/) {
    const char* const what = Archive::is_loading::value ? "Campaign::load(archive)"
                                                        : "Campaign::save(archive)";
    ZUL_LOG_INFO("qvx::campaign::Campaign::serialize") << what << " - begin";
    std::uint32_t count = static_cast<std::uint32_t>(objectives.size());
    ar & count;
    if (Archive::is_loading::value) {
        check_count(ar, count, "campaign objectives");
        objectives.clear();
        for (std::uint32_t i = 0; i < count; ++i)
            objectives.push_back(std::make_shared<Objective>());
    }
    for (const ObjectivePtr& objective : objectives)
        serialize_objective(ar, *objective);
    ar & description;
    ar & map;
    ar & name;
    ar & uuid;
    ar & armies;
    ar & welcomes;
    ar & phases;
    ar & objectiveIds.next;
    ar & unitIds.next;
    ar & aiCommands;
    serialize_outcome(ar, welcomeOutcome);
    // The open objectives by player, as positions in the list above.
    std::map<int, std::vector<std::int32_t>> open;
    if (!Archive::is_loading::value) {
        std::map<const Objective*, std::int32_t> positionOf;
        for (std::size_t i = 0; i < objectives.size(); ++i)
            positionOf.emplace(objectives[i].get(), static_cast<std::int32_t>(i));
        for (const auto& entry : phases) {
            std::vector<ObjectivePtr> list;
            getPlayerObjectives(entry.first, list);
            std::vector<std::int32_t>& positions = open[entry.first];
            for (const ObjectivePtr& objective : list)
                positions.push_back(positionOf.at(objective.get()));
        }
    }
    ar & open;
    if (Archive::is_loading::value) {
        for (const auto& entry : open)
            for (std::int32_t position : entry.second)
                if (position < 0 || static_cast<std::size_t>(position) >= objectives.size())
                    throw SaveFormatError("an open objective names no objective of the campaign");
        // They listen again once the whole game has been read (restoreListeners).
        ZUL_LOG_INFO("qvx::campaign::Campaign::serialize") << "Campaign::loadAction()";
        pendingRestore = open;
    }
    ZUL_LOG_INFO("qvx::campaign::Campaign::serialize") << what << " - end";
}

}  // namespace campaign
}  // namespace qvx

#endif
