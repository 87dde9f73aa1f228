/*
 * Keeps the single register of site kinds and runs the sites' passes over the game turns. The
 * constructor fills the kind table once, in a fixed order; each entry holds the four pool
 * functions of one kind. initAllObjects and deinitAllObjects walk that table. The turn passes
 * instead walk the global array of every constructed site and skip those not in use. Mana and gold
 * upkeep share one template that reads and writes the current player's store through member
 * pointers.
 */
#include "sites/static_map_object_register.h"

#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "app/common/end_turn.h"
#include "campaign/action_hook.h"
#include "sites/site_mixins.h"
#include "sites/static_map_obj.h"
#include "sites/village.h"
#include "world/exceptions.h"
#include "world/game_play_settings.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"

// A function-local static is built on the first call, so the table is complete before any caller
// reaches it, and C++11 makes that construction thread-safe.
StaticMapObjectRegister& StaticMapObjectRegister::instance() {
    static StaticMapObjectRegister the_register;
    return the_register;
}

// Each T* in the kind's pool converts implicitly to its StaticMapObj base as the range is copied
// into the returned vector.
template <class T>
std::vector<StaticMapObj*> StaticMapObjectRegister::takeAllOf() {
    const std::vector<T*> objects = T::takeAll();
    return std::vector<StaticMapObj*>(objects.begin(), objects.end());
}

// Precondition: every pointer must point at a T, as takeAllOf<T> returns them. static_cast does no
// check of the real kind.
template <class T>
void StaticMapObjectRegister::putBackOf(const std::vector<StaticMapObj*>& objects) {
    std::vector<T*> typed;
    typed.reserve(objects.size());
    for (StaticMapObj* object : objects)
        typed.push_back(static_cast<T*>(object));
    T::putBack(std::move(typed));
}

StaticMapObjectRegister::StaticMapObjectRegister() {
    ZUL_LOG_INFO("StaticMapObjectRegister::StaticMapObjectRegister") << "StaticMapObjectRegister";
    // The table's order is fixed: walks over the kinds (emptying the pools) follow it.
    add<Tower>();
    add<Gnest>();
    add<Portal>();
    add<Temple>();
    add<Village>();
    add<City>();
    add<Site>();
    add<Lair>();
    add<Hut>();
    add<MageTower>();
    add<Trap>();
    add<GraveYard>();
    add<Dump>();
    add<BattleField>();
    add<SpiderWeb>();
    add<Ambush>();
    add<StoneHenge>();
    add<Abatis>();
    add<Mine>();
    add<Mill>();
    add<Hideout>();
    add<HalflingHome>();
    add<MilitaryCamp>();
    add<Plant>();
    add<BanditLair>();
    add<Stables>();
    add<TrainingGround>();
    add<Bridge>();
    add<DwarvenMortar>();
    add<SeaPort>();
}

StaticMapObjectRegister::~StaticMapObjectRegister() {
    ZUL_LOG_INFO("StaticMapObjectRegister::~StaticMapObjectRegister") << "~StaticMapObjectRegister()";
}

void StaticMapObjectRegister::initAllObjects() {
    ZUL_LOG_INFO("StaticMapObjectRegister::initAllObjects") << "StaticMapObjectRegister::initAllObjects()";
    // Visual events are cleared while the sites still exist; allocate(0) then empties each pool
    // and refills it with no objects.
    clearVisualEvents();
    for (const TypeEntry& entry : entries_)
        entry.allocate(0);
}

void StaticMapObjectRegister::deinitAllObjects() {
    ZUL_LOG_INFO("StaticMapObjectRegister::deinitAllObjects") << "StaticMapObjectRegister::deinitAllObjects()";
    // Only the pools are emptied here; unlike initAllObjects, no visual events are cleared first.
    for (const TypeEntry& entry : entries_)
        entry.clear();
}

void StaticMapObjectRegister::clearVisualEvents() {
    ZUL_LOG_INFO("StaticMapObjectRegister::clearVisualEvents") << "StaticMapObjectRegister::clearVisualEvents()";
    // The global array also lists free pooled sites, so the isInUse filter is what limits the walk
    // to sites on the map.
    for (StaticMapObj* site : zul::HasGlobalArray<StaticMapObj>::array)
        if (site->isInUse())
            site->clearVisualEvents();
}

void StaticMapObjectRegister::recreateVisualEvents() {
    ZUL_LOG_INFO("StaticMapObjectRegister::recreateVisualEvents")
        << "StaticMapObjectRegister::recreateVisualEvents()";
    for (StaticMapObj* site : zul::HasGlobalArray<StaticMapObj>::array)
        if (site->isInUse())
            site->recreateVisualEvents();
}

void StaticMapObjectRegister::nextTurn() {
    ZUL_LOG_INFO("StaticMapObjectRegister::nextTurn") << "StaticMapObjectRegister::nextTurn()";
    auto& sites = zul::HasGlobalArray<StaticMapObj>::array;
    const std::size_t count = sites.size();
    // The second bound stops the walk if the array shrinks during the pass.
    for (std::size_t i = 0; i < count && i < sites.size(); ++i) {
        StaticMapObj* site = sites[i];
        // With no current player, no site pays or produces, yet nextTurnHooks still runs for each
        // site. A site captured this turn skips upkeep and production until evolveTurn clears
        // changedThisTurn.
        if (site->isInUse() && current_player != nullptr && site->owner == current_player->getId() &&
            !site->changedThisTurn) {
            // Mana and gold are settled separately, so a site may pay one and go unpaid on the
            // other.
            payManaMaintenance(site);
            payMoneyMaintenance(site);
            runSiteTurn(site);
        }
        nextTurnHooks(site);
    }
}

void StaticMapObjectRegister::nextTurnHooks(StaticMapObj* site) {
    // dynamic_cast keeps only City objects, which the header calls castles.
    if (site == nullptr || !site->isInUse() || dynamic_cast<City*>(site) == nullptr)
        return;
    // held is false when there is no current player.
    const bool held = current_player != nullptr && site->owner == current_player->getId();
    ZUL_LOG_INFO("StaticMapObjectRegister::nextTurnHooks")
        << zul::Format("eActionHook_HoldCastle x = %1%,y = %2% %3%") % site->x % site->y % (held ? 1 : 0);
    auto record = std::make_shared<qvx::ActionHookParams_HoldCastle>(site->x, site->y, held);
    qvx::game_hook_tracker().queueAction(qvx::eActionHook_HoldCastle, record);
}

namespace {

// Pays the site's upkeep from the current player's store (read and written through the two
// members) when it suffices: a comparison that fails, NaN included, pays nothing and tells the
// site instead.
template <class Maintenance>
void pay_upkeep(StaticMapObj* site, int (Maintenance::*cost)(), float (Player::*get)() const,
                void (Player::*set)(float)) {
    if (current_player == nullptr || site == nullptr || !site->isInUse())
        return;
    auto* upkeep = dynamic_cast<Maintenance*>(site);
    if (upkeep == nullptr)
        return;
    // Example: a cost of 5 against a store of 5.0 pays and leaves 0, while a store of 4.5 calls
    // onMaintenanceUnpaid. A negative cost always passes and raises the store.
    const float amount = static_cast<float>((upkeep->*cost)());
    const float store = (current_player->*get)();
    if (amount <= store)
        (current_player->*set)(store - amount);
    else
        upkeep->onMaintenanceUnpaid();
}

}  // namespace

void StaticMapObjectRegister::payManaMaintenance(StaticMapObj* site) {
    pay_upkeep(site, &HasManaMaintenance::getManaMaintenance, &Player::getMana, &Player::setMana);
}

void StaticMapObjectRegister::payMoneyMaintenance(StaticMapObj* site) {
    pay_upkeep(site, &HasMoneyMaintenance::getMoneyMaintenance, &Player::getGold, &Player::setGold);
}

void StaticMapObjectRegister::runSiteTurn(StaticMapObj* site) {
    const qvx::GamePlayEvents& events = qvx::GamePlaySettings::instance.events;
    if (events.produce) {
        // isInUse is checked again before each call, so a site taken out of use by an earlier step
        // gets no further call.
        if (site->isInUse() && site->productionEnabled)
            site->startProduction();
        if (site->isInUse())
            site->growResources();
    }
    if (events.emerge && site->isInUse())
        site->startEmergeEvents();
}

void StaticMapObjectRegister::evolveTurn() {
    ZUL_LOG_INFO("StaticMapObjectRegister::evolveTurn")
        << zul::Format("EVOLVE all static objects at turn %1%") % turn_counter;
    auto& sites = zul::HasGlobalArray<StaticMapObj>::array;
    const std::size_t count = sites.size();
    for (std::size_t i = 0; i < count && i < sites.size(); ++i) {
        StaticMapObj* site = sites[i];
        if (!site->isInUse())
            continue;
        // The flag is cleared before evolve, so a site whose evolve throws is still no longer
        // marked as captured.
        site->changedThisTurn = false;
        // A site in a state it can never reach (a damaged saved game) is left as it is; the
        // others evolve.
        try {
            site->evolve();
        } catch (const qvx::InvalidObjectStateError& e) {
            ZUL_LOG_ERROR("StaticMapObjectRegister::evolveTurn")
                << zul::Format("%1% [%2%] at %3%,%4% did not evolve: %5%") % site->getTypeName() % site->name %
                       site->x % site->y % e.what();
        }
    }
}
