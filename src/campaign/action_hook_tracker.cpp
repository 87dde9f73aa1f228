// The hook tracker: posted hooks wait in a queue; each frame the play state lets it hand every
// queued hook to the current player's listeners of its type, one listener per step, in
// registration order; once per turn the listeners whose time is over expire.
//
// Campaign files are outside input, and a listener's answer to a hook is worked out from them:
// whatever a listener throws (a broken parameter text, a failed allocation) is logged with the
// listener's name and counts as "hook ignored" for that listener, which keeps its state. The
// cursor moves on and `busy` is cleared on every way out, so nothing can leave the queue stuck.
#include <algorithm>
#include <exception>

#include "app/common/services.h"
#include "campaign/action_hook.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"

namespace qvx {

namespace {

// The listener's name for a log line; a name that cannot be made does not stop the tracker.
std::string describe(const ActionHookListener* listener) {
    try {
        return listener->toString();
    } catch (const std::exception& e) {
        return std::string("(unnamed listener: ") + e.what() + ")";
    } catch (...) {
        return "(unnamed listener)";
    }
}

// Runs body; any exception out of it is logged at Error level under where, with what() (made
// only then) saying what failed.
template <class What, class Body>
void guarded(const char* where, What what, Body body) {
    try {
        body();
    } catch (const std::exception& e) {
        try {
            ZUL_LOG_ERROR(where) << zul::Format("%1% failed: %2%") % what() % e.what();
        } catch (...) {
        }
    } catch (...) {
        try {
            ZUL_LOG_ERROR(where) << zul::Format("%1% failed: unknown exception") % what();
        } catch (...) {
        }
    }
}

// Clears the flag when the scope ends, however it ends.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

ActionHookTracker::~ActionHookTracker() {
    ZUL_LOG_INFO("qvx::ActionHookTracker::~ActionHookTracker") << "~ActionHookTracker()";
}

void ActionHookTracker::reset() {
    stopped = queueProcessed = expiryDue = busy = false;
    listenerCursor = 0;
    listeners.clear();
    workQueue.clear();
    postedQueue.clear();
    delayedCancels.clear();
    removedListeners.clear();
}

void ActionHookTracker::swap(ActionHookTracker& other) {
    std::swap(stopped, other.stopped);
    std::swap(queueProcessed, other.queueProcessed);
    std::swap(expiryDue, other.expiryDue);
    std::swap(busy, other.busy);
    std::swap(listenerCursor, other.listenerCursor);
    listeners.swap(other.listeners);
    workQueue.swap(other.workQueue);
    postedQueue.swap(other.postedQueue);
    delayedCancels.swap(other.delayedCancels);
    removedListeners.swap(other.removedListeners);
}

void ActionHookTracker::queueAction(int type, std::shared_ptr<ActionHookParams> params) {
    ZUL_LOG_INFO("qvx::ActionHookTracker::queueAction") << "ActionHookTracker::queueAction()";
    ZUL_LOG_INFO("qvx::ActionHookTracker::queueAction") << "Hook id = " << type;
    postedQueue.emplace_back(type, std::move(params));
}

void ActionHookTracker::addDelayedCancel(int player, int objectiveId, bool result) {
    DelayedCancel cancel;
    cancel.player = player;
    cancel.objectiveId = objectiveId;
    cancel.result = result;
    delayedCancels.push_back(cancel);
}

void ActionHookTracker::addListener(int type, ActionHookListener* listener) {
    if (listener == nullptr)
        return;
    const int player = listener->getPlayer();
    ListenerList& list = listeners[type][player];
    if (std::find(list.begin(), list.end(), listener) != list.end())
        return;
    list.push_back(listener);
    const char* const where = "qvx::ActionHookTracker::addListener";
    ZUL_LOG_INFO(where) << "ActionHookTracker::addListener()";
    ZUL_LOG_INFO(where) << describe(listener);
    ZUL_LOG_INFO(where) << "Hook id = " << type;
    ZUL_LOG_INFO(where) << "Player id = " << player;
}

void ActionHookTracker::removeListener(ActionHookListener* listener) {
    ZUL_LOG_INFO("qvx::ActionHookTracker::removeListener") << "ActionHookTracker::removeListener()";
    // Named, not by its address: a game's log repeats itself from process to process.
    ZUL_LOG_INFO("qvx::ActionHookTracker::removeListener") << describe(listener);
    if (std::find(removedListeners.begin(), removedListeners.end(), listener) ==
        removedListeners.end())
        removedListeners.push_back(listener);
}

void ActionHookTracker::eraseRemovedListeners() {
    if (removedListeners.empty())
        return;
    const char* const where = "qvx::ActionHookTracker::eraseRemovedListeners";
    ZUL_LOG_INFO(where) << "ActionHookTracker::eraseRemovedListeners()";
    ZUL_LOG_INFO(where) << "removeVector size = " << removedListeners.size();
    std::vector<ActionHookListener*> marked = removedListeners;
    std::sort(marked.begin(), marked.end());
    for (auto& byType : listeners)
        for (auto& byPlayer : byType.second) {
            ListenerList& list = byPlayer.second;
            const std::size_t before = list.size();
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&marked](ActionHookListener* l) {
                                          return std::binary_search(marked.begin(), marked.end(), l);
                                      }),
                       list.end());
            ZUL_LOG_INFO(where) << "removed listeners / initial / size = ";
            ZUL_LOG_INFO(where) << before - list.size();
            ZUL_LOG_INFO(where) << before;
            ZUL_LOG_INFO(where) << list.size();
        }
    removedListeners.clear();
}

void ActionHookTracker::onNewTurn() {
    ZUL_LOG_INFO("qvx::ActionHookTracker::onNewTurn") << "ActionHookListener::onNewTurn()";
    if (current_player != nullptr) {
        const int player = current_player->getId();
        for (const DelayedCancel& cancel : delayedCancels)
            if (cancel.player == player)
                queueAction(eActionHook_ObjectiveForceComplete,
                            std::make_shared<ActionHookParams_ObjectiveForceComplete>(
                                cancel.objectiveId, cancel.result));
        delayedCancels.erase(std::remove_if(delayedCancels.begin(), delayedCancels.end(),
                                            [player](const DelayedCancel& c) { return c.player == player; }),
                             delayedCancels.end());
    }
    expiryDue = true;
    queueProcessed = false;
}

void ActionHookTracker::hardStop() {
    ZUL_LOG_INFO("qvx::ActionHookTracker::hardStop") << "ActionHookListener::hardStop()";
    stopped = true;
}

void ActionHookTracker::resume() {
    ZUL_LOG_INFO("qvx::ActionHookTracker::resume") << "ActionHookListener::resume()";
    stopped = false;
}

ActionHookTracker::ListenerList ActionHookTracker::getListeners(int type, int player) const {
    const auto byType = listeners.find(type);
    if (byType == listeners.end())
        return ListenerList();
    const auto byPlayer = byType->second.find(player);
    return byPlayer == byType->second.end() ? ListenerList() : byPlayer->second;
}

bool ActionHookTracker::heldByDialog(int player) {
    if (!display().hasBlockingDialog())
        return false;
    const Player* owner = PlayerUtil::getPlayerById(player);
    return owner == nullptr || !owner->isNeutral();
}

void ActionHookTracker::processQueue(int player) {
    // While stopped the posted hooks wait for resume (moving them on would drop them below).
    if (busy || stopped)
        return;
    if (heldByDialog(player))
        return;
    BusyScope scope(busy);
    guarded("qvx::ActionHookTracker::processQueue", [] { return "processing the hook queue"; }, [&] {
        eraseRemovedListeners();
        // Hooks posted from here on (by the listeners themselves) wait for the next call.
        while (!postedQueue.empty()) {
            workQueue.push_back(std::move(postedQueue.front()));
            postedQueue.pop_front();
        }
        while (!workQueue.empty()) {
            if (stopped)
                break;
            ZUL_LOG_INFO("qvx::ActionHookTracker::processQueue") << "ActionHookTracker::processQueue()";
            processOneAction(player);
        }
        if (!workQueue.empty()) {
            workQueue.clear();
            listenerCursor = 0;
        }
        queueProcessed = true;
    });
}

void ActionHookTracker::dropFrontHook() {
    workQueue.pop_front();
    listenerCursor = 0;
}

void ActionHookTracker::processOneAction(int player) {
    const char* const where = "qvx::ActionHookTracker::processOneAction";
    const int type = workQueue.front().first;
    const auto byType = listeners.find(type);
    if (byType == listeners.end()) {
        dropFrontHook();
        ZUL_LOG_INFO(where) << "ActionHookTracker::processOneAction() - listener!";
        ZUL_LOG_INFO(where) << "Hook id = " << type;
        return;
    }
    ZUL_LOG_INFO(where) << "ActionHookTracker::processOneAction()";
    ZUL_LOG_INFO(where) << "Hook id = " << type;
    ZUL_LOG_INFO(where) << "Player id = " << player;
    const auto byPlayer = byType->second.find(player);
    if (byPlayer == byType->second.end()) {
        dropFrontHook();
        ZUL_LOG_INFO(where) << "ActionHookTracker::processOneAction() - can not find player!";
        return;
    }
    // Map entries are never erased, so the list stays where it is while listeners run, even
    // when they register or erase listeners (which may change its length).
    ListenerList& list = byPlayer->second;
    ZUL_LOG_INFO(where) << "Listeners count = " << list.size();
    ZUL_LOG_INFO(where) << "Listener id = " << listenerCursor;
    // The cursor must name a listener of the list (or be 0 for an empty one). It can fall
    // outside when the list shrinks while the hook is half delivered (a listener erased
    // others): which of them have had the hook can then no longer be told, so the hook is
    // dropped rather than given twice, and no listener is called.
    const auto size = [&list] { return static_cast<std::int64_t>(list.size()); };
    const auto outOfBounds = [&] {
        ZUL_LOG_ERROR(where) << "ERROR!!! Out of bounds of listeners array! ";
        dropFrontHook();
    };
    if (listenerCursor < 0 || listenerCursor > size() || (listenerCursor == size() && size() > 0))
        return outOfBounds();
    if (!list.empty()) {
        const std::shared_ptr<ActionHookParams> hook = workQueue.front().second;
        processListener(list[static_cast<std::size_t>(listenerCursor)], hook);
        if (listenerCursor > size())
            return outOfBounds();
    }
    if (listenerCursor == size())
        dropFrontHook();
}

void ActionHookTracker::processListener(ActionHookListener* listener,
                                        const std::shared_ptr<ActionHookParams>& hook) {
    ZUL_LOG_INFO("qvx::ActionHookTracker::processListener") << "ActionHookListener::processListener()";
    const auto what = [&] {
        return (zul::Format("%1% handling hook %2%") % describe(listener) % hook->type).str();
    };
    guarded("qvx::ActionHookTracker::processListener", what, [&] {
        if (listener->state == 0)
            listener->onHook(hook);
        if (listener->state == 1 && listener->keepListening)
            listener->state = 0;
    });
    ++listenerCursor;
}

void ActionHookTracker::processExpired(int player, int turn) {
    // While stopped the turn's check waits for resume instead of being used up.
    if (!expiryDue || !queueProcessed || busy || stopped)
        return;
    if (heldByDialog(player))
        return;
    BusyScope scope(busy);
    expiryDue = false;
    guarded("qvx::ActionHookTracker::processExpired", [] { return "the expiry check"; }, [&] {
        ZUL_LOG_INFO("qvx::ActionHookTracker::processExpired") << "ActionHookListener::processExpired()";
        for (ActionHookListener* listener : getExpiredPlayerListeners(player, turn)) {
            if (stopped)
                break;
            ZUL_LOG_INFO("qvx::ActionHookTracker::processExpired") << "Player id : " << player;
            processExpiredListener(listener);
        }
    });
}

std::vector<ActionHookListener*> ActionHookTracker::getExpiredPlayerListeners(int player, int turn) {
    const char* const where = "qvx::ActionHookTracker::getExpiredPlayerListeners";
    ZUL_LOG_INFO(where) << "ActionHookListener::getExpiredPlayerListeners()";
    std::vector<ActionHookListener*> expired;
    for (const auto& byType : listeners) {
        const auto byPlayer = byType.second.find(player);
        if (byPlayer == byType.second.end())
            continue;
        for (ActionHookListener* listener : byPlayer->second) {
            const std::string name = describe(listener);
            ZUL_LOG_INFO(where) << name;
            bool over = false;
            guarded(where, [&] { return name + " asked whether it expired"; },
                    [&] { over = listener->isExpired(turn); });
            ZUL_LOG_INFO(where) << (over ? "Expired!" : "Not expired.");
            if (over)
                expired.push_back(listener);
        }
    }
    return expired;
}

void ActionHookTracker::processExpiredListener(ActionHookListener* listener) {
    ZUL_LOG_INFO("qvx::ActionHookTracker::processExpiredListener")
        << "ActionHookListener::processExpiredListener()";
    guarded("qvx::ActionHookTracker::processExpiredListener",
            [&] { return describe(listener) + " expiring"; }, [&] {
        if (listener->state == 0)
            listener->onExpire();
        if (listener->state == 1 && listener->keepListening)
            listener->state = 0;
    });
}

}  // namespace qvx
