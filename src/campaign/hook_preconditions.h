// Whether a listener's condition is already decided by the present game state: the turn it
// waits for is this one, the site to capture already belongs to the player, every unit it is to
// kill is gone, the unit that is to do something no longer exists. An objective runs the check
// of its hook type over its parameters when it starts and again after each end of turn, so that
// it does not wait for an event that can never come.
//
//     int decided = qvx::actionhook::hook_state_checks.at(hookType)(params);
//
// Each check answers 0 (not decided yet), 1 (decided: failed) or 2 (decided: succeeded). The
// checks change nothing. Parameters are campaign text: a broken one (a required child missing,
// a number that does not convert) answers 0 with an Error line naming the check.
#ifndef QV_CAMPAIGN_HOOK_PRECONDITIONS_H
#define QV_CAMPAIGN_HOOK_PRECONDITIONS_H

#include <map>

#include "zul/xml.h"

namespace qvx {
namespace actionhook {

using PreconditionFn = int (*)(const zul::xml::XmlElementPtr& params);

// Hook type -> its check, for all 18 types (types without a test answer 0).
extern const std::map<int, PreconditionFn> hook_state_checks;
// Inserts the 18 entries in type order.
void init_hook_state_checks(std::map<int, PreconditionFn>& checks);

int precondition_none(const zul::xml::XmlElementPtr& params);
// 2 when "turn" is the present turn.
int precondition_new_turn(const zul::xml::XmlElementPtr& params);
// The site on the first "pos" belongs to the current player: 2, or 1 when a "unit" is named.
int precondition_capture_object(const zul::xml::XmlElementPtr& params);
// No unit in use carries a listed id ("taskforce" names first, else "unit" ids): 1 when they
// were to "survive", else 2.
int precondition_unit_kill(const zul::xml::XmlElementPtr& params);
// 1 when the named unit or task force is not the current player's; 2 when an army of the
// current player (the named one's, when one is named) stands on a listed cell or in the area.
int precondition_enter_square(const zul::xml::XmlElementPtr& params);
// 1 when the first "pos" holds no ruin or a searched one.
int precondition_explore_site(const zul::xml::XmlElementPtr& params);
// The objective "id" has ended: 2 when as "success" wished, else 1.
int precondition_objective_complete(const zul::xml::XmlElementPtr& params);
// 1 when the named unit or task force is not the current player's.
int precondition_ritual(const zul::xml::XmlElementPtr& params);

}  // namespace actionhook
}  // namespace qvx

#endif
