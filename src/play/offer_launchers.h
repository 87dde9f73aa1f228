// The play screen's side of the engine's unit offers and unit questions: units that want to
// join, the site's defenders before an attack, the bandits of a lair, a surrender, and the
// production events a site offers (heroes, mercenaries, knights, elders, halflings, the
// portal's knight and creatures, the dark side's lord). Each offer shows what its event
// would make, with the price; accepted, the event runs (paid as shown). An event that would
// make nothing shows nothing.
#ifndef QV_PLAY_OFFER_LAUNCHERS_H
#define QV_PLAY_OFFER_LAUNCHERS_H

#include <string>
#include <vector>

#include "app/common/turn_services.h"

class City;
class HalflingHome;
class Portal;
class StaticMapObj;
class Unit;
class UnitProduceBaseEvent;

bool show_units_join_dialog(const qvx::UnitsJoinQuestion& question);
bool show_attack_inner_army_dialog(StaticMapObj& site, bool grouped);
bool show_bandits_join_dialog(StaticMapObj& lair, int price, int upkeep);
bool show_surrender_dialog(const std::string& who, const std::vector<Unit*>& units);

// The event's units under the title, the view centred on the site first (none: stays);
// accepted, the event runs. Nothing is shown when the event would make nothing or the player
// cannot pay its whole price. True when accepted.
bool launch_hire_units_dialog(StaticMapObj* site, UnitProduceBaseEvent& event, const std::string& title,
                              bool grouped);
// "A Hero emerges!": free by a chance of the owner's good name, with an ally by another.
void offer_hero(City& city);
void offer_free_hero(City& city, bool good);
void offer_mercenaries(City& city);
// "<unit> emerges!": a knight or the other unit of the castle, by chance.
void offer_knight_or_unit(City& city);
void offer_elder(City& city);
bool offer_halflings_for_hire(HalflingHome& home, UnitProduceBaseEvent& event);
void offer_portal_knight(Portal& portal);
void offer_creatures(Portal& portal, UnitProduceBaseEvent& event);
// "Grim Steward emerges!" for the current player at its capital; "... has been resurrected!"
// only tells, and the event runs whatever the answer.
void offer_dark_lord();
void offer_resurrected_dark_lord(City* capital);

#endif
