// The army menu in qv_turnsim (--orders): at each human player's turn every army of that
// player on the map lists the orders its menu offers, and those that share food or repair do
// so when they are offered, as a player choosing them would.
#ifndef QV_TOOLS_QV_TURNSIM_ORDER_STEP_H
#define QV_TOOLS_QV_TURNSIM_ORDER_STEP_H

#include <iosfwd>

namespace turnsim {

// Prints "  orders of army ID: TITLE, ... | TITLE, ..." ("|" where the menu has its separator)
// for each army of the current player in pool order, then "  orders of player N: A armies,
// F food orders, R repair orders" when it has armies.
void give_orders(std::ostream& out);

}  // namespace turnsim

#endif
