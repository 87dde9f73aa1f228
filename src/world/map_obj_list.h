// The pool of a class of map objects (armies and every kind of site): HasStaticObjectList
// with creation at a position and lookups by map position.
//
//     Army* army = Army::createItemAt(10, 12, owner);   // in use, placed, constructed
//     Army* here = Army::getItemAt(zul::Point(10, 12));
//
// A lookup walks the pool from index 0 and returns the first object in use for which
// T::coversCell (x, y) is true: the whole footprint for sites, the own cell for armies.
#ifndef QV_WORLD_MAP_OBJ_LIST_H
#define QV_WORLD_MAP_OBJ_LIST_H

#include "world/list_obj.h"
#include "world/map_pos.h"

template <class T>
class HasStaticObjectList_MapObj : public HasStaticObjectList<T> {
    using Pool = HasStaticObjectList<T>;

public:
    // A free object put in use for the owner and placed at (x, y); not yet on the map cells.
    static T* newItemAt(int x, int y, Player* owner) {
        T* object = Pool::takeFreeItem(owner);
        if (object != nullptr)
            object->setPosition(zul::Point(x, y));
        return object;
    }
    // newItemAt, then the object's construction hook (which links it into the map).
    static T* createItemAt(int x, int y, Player* owner) {
        T* object = newItemAt(x, y, owner);
        if (object != nullptr)
            object->onConstruction();
        return object;
    }
    static T* createItemAtPoint(const zul::Point& p, Player* owner) {
        return createItemAt(p.x, p.y, owner);
    }

    // Index of the first object in use found at the cell, or -1.
    static int findIndexAt(int x, int y) {
        const auto& objects = Pool::list;
        for (int i = 0; i < static_cast<int>(objects.size()); ++i) {
            const T* object = objects[i];
            if (object != nullptr && object->isInUse() && object->coversCell(x, y))
                return i;
        }
        return -1;
    }
    static T* getItemAt(int x, int y) {
        const int i = findIndexAt(x, y);
        return i < 0 ? nullptr : Pool::list[i];
    }
    static T* getItemAt(const zul::Point& p) { return getItemAt(p.x, p.y); }
    static T* getItemOn(const MapPos* cell) {
        return cell == nullptr ? nullptr : getItemAt(cell->getPosition());
    }
    // delItem of the object found at the cell (-1 when none: logged by delItem).
    static void delItemAt(int x, int y) { Pool::delItem(findIndexAt(x, y)); }
};

#endif
