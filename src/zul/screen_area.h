// Named regions of the screen that are told when the pointer enters them, stays in them and
// leaves them. A game state registers each region with a shape and a receiver; once per frame
// the scene manager hands the pointer position to the registry.
#ifndef ZUL_SCREEN_AREA_H
#define ZUL_SCREEN_AREA_H

#include <memory>
#include <string>
#include <vector>

#include "zul/geometry.h"
#include "zul/point.h"

namespace zul {

// The shape of a region, in screen pixels.
class Area {
public:
    virtual ~Area() = default;
    virtual bool contains(int x, int y) const = 0;
};

// A rectangle; both corners belong to it.
class RectangularArea : public Area {
public:
    explicit RectangularArea(const Rect& rect) : rect_(rect) {}
    bool contains(int x, int y) const override { return rect_.contains(x, y); }
    const Rect& getRect() const { return rect_; }

private:
    Rect rect_;
};

// The receiver of one region's notifications. A receiver that needs the pointer position
// asks for it itself (get_mouse_position).
class AreaOwner {
public:
    virtual ~AreaOwner() = default;
    virtual void onEnter() = 0;
    virtual void onLeave() = 0;
    virtual void onHover() = 0;
};

// One registered region. The receiver is held weakly: the state that created it owns it, and
// a region whose receiver is gone stays registered but silent.
class AreaDescriptor {
public:
    AreaDescriptor(std::shared_ptr<Area> area, std::weak_ptr<AreaOwner> owner, std::string name)
        : area_(std::move(area)), owner_(std::move(owner)), name_(std::move(name)) {}

    std::shared_ptr<Area> getArea() const { return area_; }
    std::weak_ptr<AreaOwner> getOwner() const { return owner_; }
    std::string getName() const { return name_; }
    // Whether the pointer was inside at the last notification.
    bool isInside() const { return inside_; }

    // One frame's news for the region: onEnter when the pointer came in, onHover while it
    // stays, onLeave when it has gone. Nothing happens, the inside flag included, when the
    // receiver no longer exists.
    void notify(bool hit);

private:
    std::shared_ptr<Area> area_;
    std::weak_ptr<AreaOwner> owner_;
    std::string name_;
    bool inside_ = false;
};

// The regions in the order in which they were added. Used by the render thread only.
class AreaRegistry {
public:
    // Adds a region unless one of that name (exact comparison) is registered already; the
    // existing one then keeps its area and receiver.
    void addArea(const std::string& name, std::shared_ptr<Area> area, std::weak_ptr<AreaOwner> owner);

    // Tells every region about the pointer at `position` (screen pixels). A pointer off the
    // screen (is_mouse_on_screen) is inside no region. Regions that overlap are told
    // independently, in the order in which they were added.
    void update(const Point& position);

    // Forgets every region without telling anybody.
    void clear() { areas_.clear(); }

    const std::vector<std::shared_ptr<AreaDescriptor>>& getAreas() const { return areas_; }

private:
    std::vector<std::shared_ptr<AreaDescriptor>> areas_;
};

}  // namespace zul

#endif
