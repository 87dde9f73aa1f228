// What a unit's equipment costs when it is made. The unit's own equipment operations
// (armour arithmetic, fitting, buying, repairing, resupplying) are members of Unit.
#ifndef QV_ARMY_UNIT_EQUIPMENT_H
#define QV_ARMY_UNIT_EQUIPMENT_H

// The weapon's cost, the helmet's, mail's and boots' costs, the shield's cost (shield id 0 is
// no shield) and 6 for a mount. Ids without a record cost nothing.
int equipment_cost(int weapon, int shield, bool hasMount, int helmet, int mail, int boots);

#endif
