// Saving and loading the hook tracker's state and a listener's part of it through a Boost
// archive. Kept apart from campaign/action_hook.h so that only the saving code (and its tests)
// pulls in the archive headers.
//
//     boost::archive::text_oarchive out(stream);
//     out << qvx::game_hook_tracker();
//
// The tracker writes stopped, queueProcessed, expiryDue, busy, listenerCursor, the delayed
// completions (player, objectiveId, result each), and then the hooks being handed out and the
// hooks posted and not yet handed out, each queue a count and then every hook's type and its
// record's fields. A game saved between the posting of a hook and its delivery (the autosave
// at the end of a step that won a battle and captured a site) thus delivers it once loaded.
// Files of the tracker's class version 0 hold no queues; they load with none. Listeners are not
// saved: a restored campaign registers its objectives again. A listener's part is its state,
// then keepListening.
#ifndef QV_CAMPAIGN_ACTION_HOOK_ARCHIVE_H
#define QV_CAMPAIGN_ACTION_HOOK_ARCHIVE_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "campaign/action_hook.h"
#include "world/save_archive.h"

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& ar, qvx::DelayedCancel& cancel, const unsigned int /*version*/) {
    ar & cancel.player;
    ar & cancel.objectiveId;
    ar & cancel.result;
}

}  // namespace serialization
}  // namespace boost

namespace qvx {

// The record's own fields, those of its class: a base class's fields before its own. A
// ritual's `matched` and the `listener` being asked are not saved: each listener's question
// sets them anew.
template <class Archive>
void serialize_hook_record(Archive& ar, ActionHookParams& record) {
    if (auto* turn = dynamic_cast<ActionHookParams_NewTurn*>(&record))
        ar & turn->turn;
    if (auto* square = dynamic_cast<ActionHookParams_Square*>(&record)) {
        ar & square->x;
        ar & square->y;
    }
    if (auto* castle = dynamic_cast<ActionHookParams_HoldCastle*>(&record))
        ar & castle->held;
    if (auto* ritual = dynamic_cast<ActionHookParams_Ritual*>(&record)) {
        ar & ritual->ritual;
        ar & ritual->params;
    }
    if (auto* entered = dynamic_cast<ActionHookParams_EnterSquare*>(&record)) {
        ar & entered->units;
        ar & entered->taskForces;
    }
    if (auto* kill = dynamic_cast<ActionHookParams_KillUnit*>(&record)) {
        ar & kill->unitId;
        ar & kill->taskForce;
    }
    if (auto* ended = dynamic_cast<ActionHookParams_ObjectiveComplete*>(&record)) {
        ar & ended->objectiveId;
        ar & ended->result;
    }
    if (auto* active = dynamic_cast<ActionHookParams_ActivePlayers*>(&record))
        ar & active->players;
}

// A queue of the tracker: its length, then each hook's type and record. A type that has no
// record is refused on loading; writing a record that is not of its type's class is a fault
// of the program.
template <class Archive>
void serialize_hook_queue(Archive& ar, std::deque<ActionHookTracker::Entry>& queue) {
    // The saved games' reader refuses a count beyond the bytes left before anything is made.
    boost::serialization::collection_size_type count(queue.size());
    ar & count;
    if constexpr (Archive::is_loading::value) {
        queue.clear();
        for (std::size_t i = 0; i < count; ++i) {
            std::int32_t type = 0;
            ar & type;
            std::shared_ptr<ActionHookParams> record = blank_hook_record(type);
            if (!record)
                throw SaveFormatError("a queued hook of type " + std::to_string(type) + " has no record");
            serialize_hook_record(ar, *record);
            queue.emplace_back(type, std::move(record));
        }
    } else {
        for (ActionHookTracker::Entry& entry : queue) {
            std::int32_t type = entry.first;
            const std::shared_ptr<ActionHookParams> blank = blank_hook_record(type);
            const ActionHookParams* posted = entry.second.get();
            if (posted == nullptr || blank == nullptr || posted->type != type ||
                typeid(*posted) != typeid(*blank))
                throw std::logic_error("a queued hook of type " + std::to_string(type) +
                                       " is not of its record's class");
            ar & type;
            serialize_hook_record(ar, *entry.second);
        }
    }
}

template <class Archive>
void ActionHookTracker::serialize(Archive& ar, const unsigned int version) {
    ar & stopped;
    ar & queueProcessed;
    ar & expiryDue;
    // Saved as it stands; a load never happens inside processing, so a loaded tracker is
    // never busy (a set flag would halt every later processing).
    ar & busy;
    ar & listenerCursor;
    ar & delayedCancels;
    if (version >= 1) {
        serialize_hook_queue(ar, workQueue);
        serialize_hook_queue(ar, postedQueue);
    }
    if (Archive::is_loading::value) {
        busy = false;
        // The cursor names a listener of the hook being handed out: with none it starts over.
        if (workQueue.empty())
            listenerCursor = 0;
    }
}

// The listener's saved part, for the objective that holds it.
template <class Archive>
void serialize_listener_state(Archive& ar, ActionHookListener& listener) {
    ar & listener.state;
    ar & listener.keepListening;
}

}  // namespace qvx

// 1: the two queues follow the delayed completions.
BOOST_CLASS_VERSION(qvx::ActionHookTracker, 1)

#endif
