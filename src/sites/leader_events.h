// The production events that bring single leaders and small bands into play: knights at a men's
// castle, mercenaries, heroes with their allies, a neutral castle's leader, a dwarven elder,
// the dark side's lord (the Grim Steward) and its blood demons, and a portal's Dark Knight with
// his resurrection. Most are offered through the hire-units dialog; the dialog runs them when
// the player accepts.
#ifndef QV_SITES_LEADER_EVENTS_H
#define QV_SITES_LEADER_EVENTS_H

#include "sites/unit_produce_event.h"

// An event at the player's capital, which must be the dark side's; otherwise done at once.
class DarkCastleProduceBaseEvent : public UnitProduceBaseEvent {
public:
    explicit DarkCastleProduceBaseEvent(Player* player);
};

// One blood guard for the dark player, dearer with every one the player has: (count + 1) times
// the template's cost, upkeep a tenth of that.
class BloodDemonSummonEvent : public DarkCastleProduceBaseEvent {
public:
    explicit BloodDemonSummonEvent(Player* player);
};

#endif
