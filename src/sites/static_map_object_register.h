// The one register through which the game treats the sites of every kind as a whole: a table
// with one entry per site kind (the functions that empty and refill the kind's pool), walked
// in a fixed order, and the sites' share of the turns:
//
//  - nextTurn, at the start of every player's turn: each site of the current player that did
//    not change hands since the last evolution pays its mana, then its gold upkeep, then
//    produces and grows ("Events"/"Produce") and starts its emerge events ("Events"/"Emerge");
//    every castle in use posts the castle-held hook, whoever owns it.
//  - evolveTurn, once per cycle at the neutral turn: every site in use grows one turn older.
//
// Both passes walk the global array by index up to the size it has when the pass begins: a
// site built during a pass (an ambush's strike leaves a battlefield) waits for the next one.
#ifndef QV_SITES_STATIC_MAP_OBJECT_REGISTER_H
#define QV_SITES_STATIC_MAP_OBJECT_REGISTER_H

#include <vector>

class StaticMapObj;

class StaticMapObjectRegister {
public:
    struct TypeEntry {
        void (*allocate)(int n);  // empties the kind's pool, then fills it with n free objects
        void (*clear)();          // empties the kind's pool
        // The kind's pool taken whole, and given back (HasStaticObjectList::takeAll, putBack).
        std::vector<StaticMapObj*> (*takeAll)();
        void (*putBack)(const std::vector<StaticMapObj*>& objects);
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

    // The sites' share of the current player's new turn.
    void nextTurn();
    // The castle-held hook of a castle in use (flag: the current player holds it).
    void nextTurnHooks(StaticMapObj* site);
    // Upkeep of a site in use that has it: paid in full from the current player's mana (gold)
    // when it suffices, equality included; else the site's onMaintenanceUnpaid and nothing paid.
    void payManaMaintenance(StaticMapObj* site);
    void payMoneyMaintenance(StaticMapObj* site);
    // Production and growth (when produce is on; production only while enabled on the site),
    // then emerge events (when emerge is on).
    void runSiteTurn(StaticMapObj* site);
    // Every site in use: no longer captured this turn, then evolve.
    void evolveTurn();

    const std::vector<TypeEntry>& getEntries() const { return entries_; }

private:
    StaticMapObjectRegister();

    template <class T>
    static std::vector<StaticMapObj*> takeAllOf();
    template <class T>
    static void putBackOf(const std::vector<StaticMapObj*>& objects);
    template <class T>
    void add() {
        entries_.push_back(TypeEntry{&T::allocate, &T::clearList, &takeAllOf<T>, &putBackOf<T>});
    }

    std::vector<TypeEntry> entries_;
};

#endif
