// The one register through which the game treats the sites of every kind as a whole: a table
// with one entry per site kind (the functions that empty and refill the kind's pool), walked
// in a fixed order.
#ifndef QV_SITES_STATIC_MAP_OBJECT_REGISTER_H
#define QV_SITES_STATIC_MAP_OBJECT_REGISTER_H

#include <vector>

class StaticMapObjectRegister {
public:
    struct TypeEntry {
        void (*allocate)(int n);  // empties the kind's pool, then fills it with n free objects
        void (*clear)();          // empties the kind's pool
    };

    static StaticMapObjectRegister& instance();
    ~StaticMapObjectRegister();
    StaticMapObjectRegister(const StaticMapObjectRegister&) = delete;
    StaticMapObjectRegister& operator=(const StaticMapObjectRegister&) = delete;

    // Empties every site pool (after the sites' clearVisualEvents).
    void initAllObjects();
    // Empties every site pool (shut-down).
    void deinitAllObjects();
    // clearVisualEvents / recreateVisualEvents of every site in use.
    void clearVisualEvents();
    void recreateVisualEvents();

    const std::vector<TypeEntry>& getEntries() const { return entries_; }

private:
    StaticMapObjectRegister();

    template <class T>
    void add() {
        entries_.push_back(TypeEntry{&T::allocate, &T::clearList});
    }

    std::vector<TypeEntry> entries_;
};

#endif
