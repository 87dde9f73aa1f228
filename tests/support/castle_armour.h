// The armour a castle's soldiers wear in the engine tests: light leather and hauberks (weight 1),
// heavy plate (weight 2), a helmet and boots, with their protection and price. Indices are the
// armour ids of the rules (unit_kinds.h).
#ifndef QV_TESTS_SUPPORT_CASTLE_ARMOUR_H
#define QV_TESTS_SUPPORT_CASTLE_ARMOUR_H

#include <vector>

#include "army/unit_kinds.h"
#include "support/equipment_tables_fixture.h"

namespace qvtest {

inline std::vector<ArmourData> castle_armour() {
    using namespace unit_kinds;
    std::vector<ArmourData> records(25);
    records[kLeatherArmour] = EquipmentTables::piece(2, 1, {0, 0, 1, 1, 1, 0}, 6);
    records[kHumanHauberk] = EquipmentTables::piece(2, 1, {0, 0, 2, 2, 2, 0}, 10);
    records[kHumanHauberkPlusPlate] = EquipmentTables::piece(2, 2, {0, 0, 4, 4, 4, 0}, 30);
    records[kDwarfLamellarPlate] = EquipmentTables::piece(2, 2, {0, 0, 4, 4, 4, 0}, 30);
    records[kHumanHelmet] = EquipmentTables::piece(1, 1, {0, 0, 0, 0, 0, 2}, 4);
    records[kHumanBoots] = EquipmentTables::piece(3, 1, {1, 1, 0, 0, 0, 0}, 3);
    return records;
}

}  // namespace qvtest

#endif
