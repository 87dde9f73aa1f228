// One step of an army into one map cell, as the map view's walk, a click on a neighbouring
// cell, an embark or landing order, a spell or a computer player's order asks for it
// (move_army, app/common/army_services.h). In that one step it decides everything that
// entering the cell means: whether the army may go there at all, whether it joins a friendly
// army, takes food from a cart, boards a transport or attacks (with interception, the military
// advisor, the battle and the autosave around it), splits off its unselected units, pays the
// step, and tells the sites around and under it; then the hooks of the cell entered (and of a
// site taken) are posted. The walk along a path is the caller's loop, one call per cell.
//
// Every refusal is a plain false with at most one message; the dialogs go through the play
// screen's doors (quiet default: a question is answered no), the autosave through its own door.
#ifndef QV_APP_COMMON_ARMY_MOVE_H
#define QV_APP_COMMON_ARMY_MOVE_H

#include <atomic>
#include <vector>

#include "app/common/army_services.h"
#include "army/unit_lists.h"

class Army;
class MapObj;
class Unit;

// The play screen's state that a step reads: the selected army walks its path in move mode
// (the walk ends in front of an enemy). With the test-data switch on (show_test_data) the
// advisor posts its balance.
extern bool move_mode;
// The selected army's path was planned by a click and is shown; selecting an own army sets it
// to whether the army has a path.
extern bool path_planned;
// The left Shift key is held (the advisor instead of an attack) and the left Ctrl key is held:
// written by the keyboard's callback on Allegro's input thread, read by the render thread. They
// follow the keys, not the game, so no new game resets them.
extern std::atomic<bool> shift_held;
extern std::atomic<bool> ctrl_held;

namespace qvx {

// The real step and selection, which the program and the tools install.
class ArmyMover : public ArmyOrderService {
public:
    bool moveArmy(Army& army, int x, int y) override;
    void selectMapObject(Army* army) override;
};

// Writes "saves/autosave.sav" when the game's autosave is on; the default writes nothing
// (the play screen's saving fills it). Tests count the calls.
class AutosaveService {
public:
    virtual ~AutosaveService() = default;
    virtual void autosave();
    // Returns once no autosave is being written (before a game is loaded or saved by hand).
    virtual void waitForWrites() {}
};
AutosaveService& autosaves();
void install_autosave_service(AutosaveService* service);
using ScopedAutosaveService = ScopedService<AutosaveService, autosaves, install_autosave_service>;

}  // namespace qvx

// The advice for a predicted balance of hit points left (attacker's percent less the
// defenders'): the five rows from "You will definitely win!" to "... suicidal assault!".
const char* military_advice_text(int saldo);
// Ten silent runs of the battle on copies; the balance and its advice are shown in a picture
// message (and logged; with the test-data switch on also posted).
void military_advisor(Army* attacker, Army* defender, Army* secondDefender);
// The strongest army allied with the target's owner (a player is allied with himself) on the
// eight cells around the target, column by column, other than the excluded army, an ordinary
// army with a strength above 0 (the first found keeps a tie); null when none.
Army* find_strongest_allied_army(const Army* excluded, const MapObj* target);
// The interception battle before an attack on the target: true when the attack may go on (no
// interceptor, or the interceptor was beaten).
bool intercept_attack(Army* attacker, MapObj* target);
// One statistic summed over the army's units (the selectors of SumUnitStat: 2 hit points,
// 8 strength score).
SumUnitStat sum_army_units_stat(const Army* army, int stat);
bool army_has_skill(const Army* army, int skill);
// A unit of the army that lacks the skill and is no beast can escort those that have it.
bool army_has_escort_for(const Army* army, int skill);
bool units_have_type(const std::vector<Unit*>& units, int typeId);
// A unit of the army is hasted (effect 13 or 36).
bool army_is_hasted(const Army* army);
// The same units in the same order.
bool same_unit_list(const std::vector<Unit*>& a, const std::vector<Unit*>& b);
// Centres the view on the selected army; 0.
int centre_on_selected_army();

#endif
