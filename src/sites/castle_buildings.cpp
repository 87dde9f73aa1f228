// Griffon's nests, stables, training grounds, Stonehenge and the mortar (see
// sites/castle_buildings.h).
#include "sites/castle_buildings.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/common/turn_services.h"
#include "army/info_table.h"
#include "army/unit_kinds.h"
#include "sites/city.h"
#include "sites/production_events.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "zul/random.h"

// --- Griffon's nests -------------------------------------------------------------------------

Gnest::Gnest() : griffonSequence(3, true) {
    griffonSequence.setCounter(1);
    griffonSequence.setCountdown(0);
}

int Gnest::reset() {
    StaticMapObj::reset();
    range = 2;
    detect = 1;
    stealth = 2;
    coversArmies = false;
    // The period and randomization are set here as well as in the constructor, so a nest taken
    // from the pool again still hatches on a random turn of each window of three.
    griffonSequence.setPeriod(3);
    griffonSequence.setRandomized(true);
    return 0;
}

bool Gnest::getContentName(std::string& name) {
    name = getTypeName();
    return true;
}

void Gnest::startEmergeEvents() {
    // One next() answer decides both events below, so the royal griffon and its flock always hatch
    // on the same turn.
    if (!griffonSequence.next())
        return;
    postEvent(new UnitTypeProduceEvent(unit_kinds::kRoyalGriffon, 1, this, move_walking, true));
    postEvent(new UnitTypeProduceEvent(unit_kinds::kGriffon, 5, 8, this, move_walking, true));
}

bool Gnest::onCapture(const UnitList& units) {
    // Only a capture the base accepts takes the nest out of its list; a refused capture leaves it
    // standing.
    const bool taken = StaticMapObj::onCapture(units);
    if (taken)
        removeFromList();
    return taken;
}

void Gnest::onMaintenanceUnpaid() {
    qvx::centre_view_for_board(x, y);
    std::string text = getTypeName() + " has been abandoned by Griffons due to lack of timely care and support.";
    // getTypeName gives "griffon's nest" in lower case, so the first letter is raised for the
    // notice; the unsigned char cast keeps toupper defined for any byte.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    launch_picture_message(text, "Maintenance cost not paid!");
    destroy();
}

bool Gnest::isNestLimitReached(const Player* player) {
    if (player == nullptr)
        return true;
    int nests = 0;
    for (const Gnest* nest : list)
        if (nest->isInUse() && nest->getOwner() == player->getId())
            ++nests;
    // The bound is castles / 2 in whole numbers: with 5 castles and 2 nests in use, 2 >= 2 and the
    // limit is reached; with one castle the bound is 0, so it counts as reached even with no nest.
    return nests >= player->getCityCount() / 2;
}

// --- Stables ---------------------------------------------------------------------------------

int Stables::reset() {
    StaticMapObj::reset();
    canBeRazed = true;
    horses = 0;
    // -1 means the stables belong to no castle until one sets this id.
    cityId = -1;
    return 0;
}

City* Stables::getCity() const {
    // An id outside City::list, an empty slot or a castle no longer in use all give null, which
    // isEnslaved treats as enslaved.
    if (cityId < 0 || cityId >= static_cast<int>(City::list.size()))
        return nullptr;
    City* city = City::list[static_cast<std::size_t>(cityId)];
    return city != nullptr && city->isInUse() ? city : nullptr;
}

bool Stables::isEnslaved() const {
    const City* city = getCity();
    return city == nullptr || city->owner != owner;
}

void Stables::growResources() {
    const City* city = getCity();
    if (isEnslaved() || city == nullptr || !city->isMen() || horses >= kMaxHorses)
        return;
    // With 5 horses, 5 + 2 is cut to 6; at 6 the check above returns first.
    horses = std::min(horses + 2, kMaxHorses);
}

// Taking 6 from 4 horses leaves 0.
void Stables::takeHorses(int n) { horses = std::max(horses - n, 0); }

void Stables::raze() {
    StaticMapObj::raze();
    horses = 0;
    setTileCode(kRazedCode);
}

void Stables::rebuild() {
    StaticMapObj::rebuild();
    setTileCode(kTileCode);
}

bool Stables::onCapture(const UnitList& units) {
    const bool taken = StaticMapObj::onCapture(units);
    if (taken)
        if (City* city = getCity())
            if (city->mounted != 0)
                city->toggleMounted();
    return taken;
}

void Stables::getInfo(InfoTable& table) {
    StaticMapObj::getInfo(table);
    table.addNumberRow("horses", horses);
}

// --- Training grounds ------------------------------------------------------------------------

int TrainingGround::reset() {
    StaticMapObj::reset();
    canBeRazed = true;
    return 0;
}

void TrainingGround::raze() {
    StaticMapObj::raze();
    setTileCode(kRazedCode);
}

void TrainingGround::rebuild() {
    StaticMapObj::rebuild();
    setTileCode(kTileCode);
}

// --- Stonehenge and the mortar ---------------------------------------------------------------

int StoneHenge::reset() {
    StaticMapObj::reset();
    range = 0;
    detect = 0;
    stealth = 0;
    // -1 is the no-quest value.
    questId = -1;
    return 0;
}

const DwarvenMortarLevels::Row* DwarvenMortarLevels::rows() {
    // A static table of ten empty rows, so the pointer stays valid for the whole run.
    static const Row table[10] = {};
    return table;
}
