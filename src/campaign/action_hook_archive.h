// Saving and loading the hook tracker's state and a listener's part of it through a Boost
// archive. Kept apart from campaign/action_hook.h so that only the saving code (and its tests)
// pulls in the archive headers.
//
//     boost::archive::text_oarchive out(stream);
//     out << qvx::game_hook_tracker();
//
// The tracker writes stopped, queueProcessed, expiryDue, busy, listenerCursor and then the
// delayed completions (player, objectiveId, result each). Listeners and queued hooks are not
// saved: a restored campaign registers its objectives again. A listener's part is its state,
// then keepListening.
#ifndef QV_CAMPAIGN_ACTION_HOOK_ARCHIVE_H
#define QV_CAMPAIGN_ACTION_HOOK_ARCHIVE_H

#include <boost/serialization/vector.hpp>

#include "campaign/action_hook.h"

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

template <class Archive>
void ActionHookTracker::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & stopped;
    ar & queueProcessed;
    ar & expiryDue;
    // Saved as it stands; a load never happens inside processing, so a loaded tracker is
    // never busy (a set flag would halt every later processing).
    ar & busy;
    ar & listenerCursor;
    ar & delayedCancels;
    if (Archive::is_loading::value) {
        busy = false;
        // Queued hooks are not saved, so no hook is half delivered.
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

#endif
