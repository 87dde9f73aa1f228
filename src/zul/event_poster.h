// A base for objects that post events to the one manager of type M (sites post production
// events, spell books spell events). Start-up points the poster type at that manager.
#ifndef ZUL_EVENT_POSTER_H
#define ZUL_EVENT_POSTER_H

#include <string>

#include "zul/log.h"
#include "zul/type_name.h"

namespace zul {

template <class M>
class EventPoster {
public:
    using EventType = typename M::EventType;

    virtual ~EventPoster() = default;

    // Hands the event to the manager's own postEvent; the manager owns it from then on.
    // Before start-up has set a manager the event stays with the caller and a Warning is logged.
    virtual void postEvent(EventType* event) {
        if (manager_) {
            manager_->postEvent(event);
            return;
        }
        static const std::string function = "zul::EventPoster<" + TypeName<M>::get() + ">::postEvent";
        ZUL_LOG_WARNING(function) << "No event manager is set; event not posted: "
                                  << (event ? event->toString() : std::string("null"));
    }

    static void setManager(M* manager) { manager_ = manager; }
    static M* getManager() { return manager_; }

private:
    static inline M* manager_ = nullptr;
};

}  // namespace zul

#endif
