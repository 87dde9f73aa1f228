/*
 * Tracks, for each registered screen region, whether the pointer is inside, and turns each frame's
 * hit test into enter, hover and leave calls on the region's receiver. AreaRegistry::update does
 * the hit test and hands the result to AreaDescriptor::notify, which keeps the inside flag.
 */
#include "zul/screen_area.h"

#include <algorithm>

#include "zul/mouse.h"

namespace zul {

void AreaDescriptor::notify(bool hit) {
    const std::shared_ptr<AreaOwner> owner = owner_.lock();
    if (!owner)
        return;
    // Outside and not hit does nothing; a leave resets the flag so the next hit is an enter again.
    if (!inside_) {
        if (hit) {
            owner->onEnter();
            inside_ = true;
        }
    } else if (hit) {
        owner->onHover();
    } else {
        owner->onLeave();
        inside_ = false;
    }
}

void AreaRegistry::addArea(const std::string& name, std::shared_ptr<Area> area, std::weak_ptr<AreaOwner> owner) {
    const bool known = std::any_of(areas_.begin(), areas_.end(),
                                   [&name](const std::shared_ptr<AreaDescriptor>& d) { return d->getName() == name; });
    if (!known)
        areas_.push_back(std::make_shared<AreaDescriptor>(std::move(area), std::move(owner), name));
}

void AreaRegistry::update(const Point& position) {
    const bool onScreen = is_mouse_on_screen();
    // A receiver may add regions or clear the registry from its notification: walk a copy.
    const std::vector<std::shared_ptr<AreaDescriptor>> areas = areas_;
    for (const std::shared_ptr<AreaDescriptor>& d : areas) {
        const std::shared_ptr<Area> area = d->getArea();
        const bool hit = onScreen && area && area->contains(position.x, position.y);
        // Regions neither hit nor inside are skipped and get no call; a region without an area
        // counts as not hit.
        if (hit || d->isInside())
            d->notify(hit);
    }
}

}  // namespace zul
