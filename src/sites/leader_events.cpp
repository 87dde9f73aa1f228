#include "sites/leader_events.h"

#include "army/unit_kinds.h"
#include "sites/city.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "zul/log.h"

using namespace unit_kinds;

// --- The dark side --------------------------------------------------------------------------

DarkCastleProduceBaseEvent::DarkCastleProduceBaseEvent(Player* player) {
    City* capital = player != nullptr ? player->getCapital() : nullptr;
    if (capital != nullptr && player->isDark())
        setUpFromSite(capital, move_walking, true);
    else
        setState(eProcessed);
    if (player != nullptr)
        ownerId = player->getId();
}

BloodDemonSummonEvent::BloodDemonSummonEvent(Player* player) : DarkCastleProduceBaseEvent(player) {
    if (isDone())
        return;
    UnitTemplate demon = get_unit_template(kBloodGuard);
    demon.cost = (player->countUnitsOfType(kBloodGuard) + 1) * demon.cost;
    demon.upkeep = demon.cost / 10;
    addUnits(demon, 1);
    logConstruction("BloodDemonSummonEvent::BloodDemonSummonEvent", "BloodDemonSummonEvent");
}
