// The three equipment tables, apart from their loaders: code that reads the tables links
// without the loaders and what they call.
#include "rules/equipment_tables.h"

#include "rules/equipment_data.h"
#include "rules/table_loader.h"

WeaponData* weapons_table = nullptr;
int weapons_count = 0;
ShieldData* shields_table = nullptr;
int shields_count = 0;
ArmourData* armour_table = nullptr;
int armour_count = 0;

const WeaponData* weapon_record(int id) {
    return xmlloaders::table_record(weapons_table, weapons_count, id);
}
const ShieldData* shield_record(int id) {
    return xmlloaders::table_record(shields_table, shields_count, id);
}
const ArmourData* armour_record(int id) {
    return xmlloaders::table_record(armour_table, armour_count, id);
}

void release_weapons_table() { xmlloaders::free_table(&weapons_table, &weapons_count); }
void release_shields_table() { xmlloaders::free_table(&shields_table, &shields_count); }
void release_armour_table() { xmlloaders::free_table(&armour_table, &armour_count); }
