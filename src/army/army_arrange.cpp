// The order of an army's slots: which armies are ordered automatically, the value order and
// the mount-and-rider order, and the hand operations on the selected block.
#include <algorithm>
#include <cstddef>

#include "army/army.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "world/player.h"
#include "zul/log.h"

std::map<int, int> unitValues;

namespace {

using namespace unit_kinds;

// Slots 0.. take the ids, the rest becomes empty; flags are left alone.
void write_slots(std::array<std::int32_t, Army::kMaxUnits>& slots, const std::vector<int>& ids) {
    slots.fill(-1);
    for (std::size_t i = 0; i < ids.size() && i < slots.size(); ++i)
        slots[i] = ids[i];
}

}  // namespace

bool UnitValueCompare::operator()(int a, int b) const {
    const Unit* first = pool_.at(a);
    const Unit* second = pool_.at(b);
    const auto valueOf = [this](const Unit* unit) {
        const auto found = values_.find(unit->type);
        return found == values_.end() ? 0 : found->second;
    };
    return valueOf(first) > valueOf(second);
}

bool Army::allowsStackOrders() const {
    const Player* player = PlayerUtil::getPlayerById(owner);
    if (player == nullptr)
        return true;
    if (player->isDark()) {
        const std::vector<Unit*> units = getUnits();
        return units_include_hero(units) || units_include_type(units, kOrcCommander) ||
               units_include_type(units, kDarkHero);
    }
    if (player->isNeutral())
        return false;
    if (player->isDwarves() && hasUnitOfRace(kGriffonRace))
        return false;
    return true;
}

void Army::autoArrange() {
    if (allowsStackOrders())
        return;
    const std::vector<Unit*> chosen = getSelectedUnits();
    if (hasUnitOfRace(kGriffonRace))
        mountRiderAutoStack();
    else
        applyAutoFormation();
    selectUnits(chosen);
}

void Army::applyAutoFormation() {
    std::vector<int> ids;
    for (const int id : unitSlots)
        if (id != -1)
            ids.push_back(id);
    // A slot may hold a unit that is no longer in use: only live units are compared.
    std::vector<int> live;
    std::vector<int> stale;
    for (const int id : ids)
        (Unit::getItem(id) != nullptr ? live : stale).push_back(id);
    // Stable: units of equal value keep their order.
    std::stable_sort(live.begin(), live.end(), UnitValueCompare(unitValues, Unit::list));
    live.insert(live.end(), stale.begin(), stale.end());
    write_slots(unitSlots, live);
}

void Army::mountRiderAutoStack() {
    const char* const where = "Army::mountRiderAutoStack";
    ZUL_LOG_INFO(where) << "mountRiderAutoStack";
    const std::vector<Unit*> units = getUnits();
    std::vector<int> placed;
    const auto isPlaced = [&placed](const Unit* unit) {
        return std::find(placed.begin(), placed.end(), unit->id) != placed.end();
    };
    for (const Unit* unit : units) {
        if (!unit->isMount() || isPlaced(unit))
            continue;
        ZUL_LOG_INFO(where) << "push mount";
        placed.push_back(unit->id);
        const Unit* rider = unit->getMountPartner();
        if (rider != nullptr && units_contain(units, rider) && !isPlaced(rider)) {
            ZUL_LOG_INFO(where) << "push rider";
            placed.push_back(rider->id);
        }
    }
    for (const Unit* unit : units) {
        if (isPlaced(unit))
            continue;
        ZUL_LOG_INFO(where) << "push other";
        placed.push_back(unit->id);
    }
    write_slots(unitSlots, placed);
    ZUL_LOG_INFO(where) << "mountRiderAutoStack done";
}

void Army::shiftSelectedToFront() {
    const std::vector<Unit*> chosen = getSelectedUnits();
    const std::vector<Unit*> others = getUnselectedUnits();
    std::vector<int> ids = units_to_ids(chosen);
    const std::vector<int> rest = units_to_ids(others);
    ids.insert(ids.end(), rest.begin(), rest.end());
    write_slots(unitSlots, ids);
    selected.fill(0);
    std::fill(selected.begin(), selected.begin() + static_cast<std::ptrdiff_t>(chosen.size()), 1);
}

void Army::shiftSelectedToBack() {
    const std::vector<Unit*> chosen = getSelectedUnits();
    const std::vector<Unit*> others = getUnselectedUnits();
    std::vector<int> ids = units_to_ids(others);
    const std::vector<int> rest = units_to_ids(chosen);
    ids.insert(ids.end(), rest.begin(), rest.end());
    write_slots(unitSlots, ids);
    selected.fill(0);
    std::fill(selected.begin() + static_cast<std::ptrdiff_t>(others.size()),
              selected.begin() + static_cast<std::ptrdiff_t>(ids.size()), 1);
}

namespace {

// The selected block among the first `units` slots (the live units; a flag left set behind
// the last unit selects nothing): first set flag and the first clear one after it (20 when
// none); first is -1 when nothing is selected. True when the selection is one unbroken block.
bool find_selected_block(const std::array<std::int32_t, Army::kMaxUnits>& flags, int units, int& first,
                         int& end) {
    const auto isSet = [&flags, units](int i) { return i < units && flags[i] != 0; };
    first = -1;
    for (int i = 0; i < Army::kMaxUnits; ++i)
        if (isSet(i)) {
            first = i;
            break;
        }
    if (first < 0)
        return false;
    end = first;
    while (end < Army::kMaxUnits && isSet(end))
        ++end;
    int count = 0;
    for (int i = 0; i < Army::kMaxUnits; ++i)
        count += isSet(i) ? 1 : 0;
    return count == end - first;
}

}  // namespace

void Army::moveSelectedForward() {
    int first = 0;
    int end = 0;
    if (!find_selected_block(selected, getUnitCount(), first, end) || first == 0)
        return;
    const int before = unitSlots[first - 1];
    for (int i = first - 1; i <= end - 2; ++i)
        unitSlots[i] = unitSlots[i + 1];
    unitSlots[end - 1] = before;
    selected[first - 1] = 1;
    selected[end - 1] = 0;
}

void Army::moveSelectedBackward() {
    int first = 0;
    int end = 0;
    if (!find_selected_block(selected, getUnitCount(), first, end) || end >= kMaxUnits ||
        getUnit(end) == nullptr)
        return;
    const int after = unitSlots[end];
    for (int i = end; i >= first + 1; --i)
        unitSlots[i] = unitSlots[i - 1];
    unitSlots[first] = after;
    selected[first] = 0;
    selected[end] = 1;
}
