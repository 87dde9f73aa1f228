// Pooled game objects. Every object that others refer to by number lives in a pool of its own
// class, and its id is its index in that pool; -1 means "none" everywhere.
//
//     class Unit : public ListObj, public HasStaticObjectList<Unit> { ... };
//     Unit* unit = Unit::newItem(owner);      // takes the lowest free slot, or appends one
//     Unit::delItem(unit->id);                // marks the slot free; nothing is freed
//     for (Unit* u : Unit::list) if (u->isInUse()) ...
//
// A pool owns its objects for the whole run; deleting only marks a slot free, and the next
// new object of the class takes the lowest free slot again. `deinitList` destroys them all.
// What is kept across turns names an object by a PoolRef (slot and generation), so that a
// newcomer to the slot is not taken for it.
#ifndef QV_WORLD_LIST_OBJ_H
#define QV_WORLD_LIST_OBJ_H

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "zul/log.h"
#include "zul/format.h"
#include "zul/point.h"
#include "zul/type_name.h"

class Player;
class MapPos;

// The base of every pooled object. Its four fields are saved with the object in this order;
// the generation is not saved.
class ListObj {
public:
    ListObj();
    ListObj(const ListObj&) = default;
    ListObj& operator=(const ListObj&) = default;

    // id -1, not in use, owner -1, reusable; returns -1. Overrides reset their own fields too.
    virtual int reset();
    virtual ~ListObj();
    // Called by the pool right after the object was put in use.
    virtual void onConstruction();
    // Called by the pool right after the object's slot was marked free.
    virtual void onDestruction();

    bool isInUse() const { return in_use == 1; }
    int getId() const { return id; }
    int getOwner() const { return owner; }

    std::int32_t id;      // index in the pool while in use; -1 after reset
    std::int32_t in_use;  // 1 in use, 0 free
    std::int32_t owner;   // owning player's id, -1 for none
    bool reusable;        // a free slot is taken again only while this is set
    // Tells this object from the earlier and later ones of its slot: the pool gives every
    // object it puts in use a number no object had before (0 for those it never did, such as
    // a loaded game's). Reset leaves it.
    std::uint32_t generation = 0;

protected:
    // Sets the four fields as reset does, without the virtual call.
    void resetListObj();
};

// The base of the objects that stand on the map: armies and sites.
class MapObj : public ListObj {
public:
    MapObj();

    // Marks the cells within the object's vision and detection ranges.
    virtual void updateVisibility() = 0;
    virtual void setPosition(const zul::Point& position) = 0;
    virtual int getStealth() const = 0;
    // The stealth as reckoned against the viewer (getStealth: against the current player).
    virtual int getStealthAgainst(const Player* viewer) const { return getStealth(); }
    virtual bool hasArmy() const = 0;
    // The viewer sees the object where his seen level of its cell is above its stealth
    // against him.
    virtual bool isSeenBy(const Player* viewer, int level) const;
    // The object is seen in the cell when the cell's visibility level is above its stealth
    // (isSeenBy the current player at the cell's level).
    virtual bool isVisibleIn(const MapPos* cell) const;
    virtual bool isVisible() const;
    virtual bool isEnterableAt(const MapPos* cell) const = 0;
    virtual bool isEnterable() const;
    virtual bool isGateCell(const MapPos* cell) const = 0;

    zul::Point getPosition() const { return zul::Point(x, y); }
    // The cell under (x, y), null off the map.
    MapPos* getMapPos() const;
    // True when the cell lies in the object's footprint, the size x size square from (x, y).
    // The pools' lookups by position ask it (armies answer for their own cell only).
    bool coversCell(int cx, int cy) const {
        return x <= cx && cx < x + size && y <= cy && cy < y + size;
    }

    std::int32_t range;    // vision range in cells
    std::int32_t detect;   // detection range in cells
    std::int32_t size;     // side of the square footprint in cells
    bool is_static;        // false for armies, true for sites
    std::int32_t x;        // top-left cell of the object
    std::int32_t y;
    std::int32_t stealth;  // invisibility value

protected:
    // Sets the MapObj fields as construction does.
    void resetMapObj();
};

// The id a pool gives the objects it makes for a player: the player's id.
int player_id_of(const Player& player);

// A number no object put in use had before (never 0).
std::uint32_t next_pool_generation();

// The pool of class T, held as the static member T::list (a vector of owned pointers whose
// entry i is the object with id i). Callers may walk T::list directly. Code that writes the
// in-use or reusable flags itself (loading a saved game, a class's own creation operation)
// calls rebuildFreeIndex afterwards, so that the next creation sees the free slots again.
template <class T>
class HasStaticObjectList {
public:
    static inline std::vector<T*> list;

    // The index of a free slot, reset and ready for a new object: the lowest free reusable
    // slot, or a new object appended when there is none.
    static int findFreeIndex();
    // A new object in use with id = its index and the owner's id (-1 without an owner).
    static T* newItem(Player* owner);
    // Marks object i free and calls its onDestruction; misuse is logged and changes nothing.
    static void delItem(int i);
    // Destroys every object of the pool and empties it.
    static void deinitList();
    // Empties the pool, then fills it with n new objects, all free (none when n <= 0).
    static void allocate(int n);
    // The same as deinitList.
    static void clearList() { deinitList(); }
    // Rebuilds the free-slot cache from the objects' flags.
    static void rebuildFreeIndex();
    // Loading a saved game: every object leaves the pool (pointers to them stay good) and the
    // pool is empty; putBack makes them the pool again, in place of what it holds then.
    static std::vector<T*> takeAll() {
        std::vector<T*> objects;
        objects.swap(list);
        free_slots_.clear();
        return objects;
    }
    static void putBack(std::vector<T*> objects) {
        deinitList();
        list.swap(objects);
        rebuildFreeIndex();
    }

    // The object with id i when 0 <= i < size and it is in use; null otherwise.
    static T* getItem(int i) {
        if (i < 0 || i >= static_cast<int>(list.size()) || list[i] == nullptr || !list[i]->isInUse())
            return nullptr;
        return list[i];
    }

    // "HasStaticObjectList<class Unit>::delItem" and the like.
    static std::string logName(const char* operation) {
        return "HasStaticObjectList<" + zul::TypeName<T>::get() + ">::" + operation;
    }

protected:
    // The slot of findFreeIndex put in use: id = index, owner = the owner's id (kept at -1
    // without an owner). No construction hook is called.
    static T* takeFreeItem(Player* owner);

private:
    // Indices whose object was free when they were added. Entries may turn stale when code
    // takes a slot without the pool; findFreeIndex drops those on its way.
    static inline std::set<int> free_slots_;

    static bool isFreeSlot(int i) {
        return i >= 0 && i < static_cast<int>(list.size()) && list[i] != nullptr &&
               list[i]->in_use == 0 && list[i]->reusable;
    }
};

template <class T>
int HasStaticObjectList<T>::findFreeIndex() {
    while (!free_slots_.empty()) {
        const int i = *free_slots_.begin();
        if (isFreeSlot(i)) {
            list[i]->reset();
            return i;
        }
        free_slots_.erase(free_slots_.begin());
    }
    T* object = new T();
    list.push_back(object);
    object->reset();
    const int i = static_cast<int>(list.size()) - 1;
    free_slots_.insert(i);  // free until someone puts it in use
    return i;
}

template <class T>
T* HasStaticObjectList<T>::takeFreeItem(Player* owner) {
    const int i = findFreeIndex();
    if (i < 0)
        return nullptr;
    T* object = list[i];
    object->in_use = 1;
    object->id = i;
    object->generation = next_pool_generation();
    free_slots_.erase(i);
    if (owner != nullptr)
        object->owner = player_id_of(*owner);
    return object;
}

template <class T>
T* HasStaticObjectList<T>::newItem(Player* owner) {
    T* object = takeFreeItem(owner);
    if (object == nullptr) {
        ZUL_LOG_ERROR(logName("newItem")) << "ERROR: newItem(...) -> 0";
        return nullptr;
    }
    object->onConstruction();
    return object;
}

template <class T>
void HasStaticObjectList<T>::delItem(int i) {
    if (i == -1) {
        ZUL_LOG_ERROR(logName("delItem")) << "ERROR: delItem(int i) -> i == -1";
        return;
    }
    if (i >= static_cast<int>(list.size()) || i < -1) {
        ZUL_LOG_ERROR(logName("delItem")) << "ERROR: delItem(int i) -> i >- list.size()";
        return;
    }
    T* object = list[i];
    if (object == nullptr || !object->isInUse()) {
        ZUL_LOG_WARNING(logName("delItem")) << zul::Format("delItem(%1%) - item not in use") % i;
        return;
    }
    object->in_use = 0;
    free_slots_.insert(i);
    object->onDestruction();
}

template <class T>
void HasStaticObjectList<T>::deinitList() {
    // Taken out first: a destructor that looks at the pool finds it empty.
    std::vector<T*> objects;
    objects.swap(list);
    free_slots_.clear();
    for (T* object : objects)
        delete object;
}

template <class T>
void HasStaticObjectList<T>::allocate(int n) {
    deinitList();
    if (n <= 0)
        return;
    list.reserve(n);
    for (int i = 0; i < n; ++i)
        list.push_back(new T());
    rebuildFreeIndex();
}

template <class T>
void HasStaticObjectList<T>::rebuildFreeIndex() {
    free_slots_.clear();
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (isFreeSlot(i))
            free_slots_.insert(i);
}

// An object of a pool named by its slot and the generation it had then, for what is kept
// across turns and uses (a stored choice): get() answers null once the object left its pool,
// and also when a newer object took the slot, which a pointer or a bare id would name
// instead. Base is the class the holder sees; the object is looked up in the pool of its own
// class, so one kind of reference may name objects of several pools (a castle, a village).
//
//     PoolRef<StaticMapObj> target(village);   // Village::list, the village's slot
//     if (StaticMapObj* site = target.get()) ...
template <class Base>
class PoolRef {
public:
    // Names nothing.
    PoolRef() = default;
    // Names the object in use (nothing for null).
    template <class T>
    explicit PoolRef(T* object)
        : slot_(object != nullptr ? object->id : -1),
          generation_(object != nullptr ? object->generation : 0),
          find_(object != nullptr ? &PoolRef::findIn<T> : nullptr) {}

    // Whether an object was named (it may be gone since).
    bool named() const { return find_ != nullptr; }
    // The named object while it is in use in its slot; null when none was named, or it is gone.
    Base* get() const {
        Base* object = find_ != nullptr ? find_(slot_) : nullptr;
        return object != nullptr && object->generation == generation_ ? object : nullptr;
    }
    int slot() const { return slot_; }

private:
    template <class T>
    static Base* findIn(int slot) {
        return T::getItem(slot);
    }

    std::int32_t slot_ = -1;
    std::uint32_t generation_ = 0;
    Base* (*find_)(int) = nullptr;
};

#endif
