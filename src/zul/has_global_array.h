// A base that keeps every constructed object of T in one process-wide list, in the order of
// construction:
//
//     class StaticMapObj : public MapObj, public zul::HasGlobalArray<StaticMapObj> { ... };
//     for (StaticMapObj* site : zul::HasGlobalArray<StaticMapObj>::array) ...
//
// Construction appends the object, destruction removes its entry. Users walk the list and test
// each object themselves. Pools free their objects in construction order (or the reverse), so
// removal looks at both ends first: emptying a pool stays linear. The list is never destroyed,
// so objects
// that die during the program's exit may still leave it whatever the order of static
// destruction. `array` is bound while the static objects are built: walk it from main on.
#ifndef ZUL_HAS_GLOBAL_ARRAY_H
#define ZUL_HAS_GLOBAL_ARRAY_H

#include <algorithm>
#include <deque>

namespace zul {

template <class T>
class HasGlobalArray {
    // Declared before `array`, whose initialiser calls it: a static member's initialiser sees
    // only the members declared above it.
    static std::deque<T*>& storage() {
        static std::deque<T*>* objects = new std::deque<T*>();
        return *objects;
    }

public:
    static inline std::deque<T*>& array = storage();

protected:
    HasGlobalArray() { storage().push_back(self()); }
    // A copy is an object of its own and is listed as such.
    HasGlobalArray(const HasGlobalArray&) : HasGlobalArray() {}
    HasGlobalArray& operator=(const HasGlobalArray&) { return *this; }
    ~HasGlobalArray() {
        std::deque<T*>& objects = storage();
        T* me = self();
        if (objects.empty())
            return;
        if (objects.front() == me)
            objects.pop_front();
        else if (objects.back() == me)
            objects.pop_back();
        else
            objects.erase(std::remove(objects.begin(), objects.end(), me), objects.end());
    }

private:
    // The address of the T object around this base. Computed while T is not yet (or no longer)
    // fully built, so the sanitizer's dynamic-type check of the cast does not apply here.
    __attribute__((no_sanitize("vptr"))) T* self() { return static_cast<T*>(this); }
};

}  // namespace zul

#endif
