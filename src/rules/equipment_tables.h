// The weapon, shield and armour tables: one array each, filled once at start-up from
// "assets/balance/weapons.xml", "shields.xml" and "armour.xml" and read by id for the rest of
// the run (the picture step of start-up alone writes into them). A table's pointer is null
// until its loader has filled it; its count is its number of records. Slot n holds the n-th
// record element of the file, which is the record of id n.
#ifndef QV_RULES_EQUIPMENT_TABLES_H
#define QV_RULES_EQUIPMENT_TABLES_H

struct WeaponData;
struct ShieldData;
struct ArmourData;

extern WeaponData* weapons_table;
extern int weapons_count;
extern ShieldData* shields_table;
extern int shields_count;
extern ArmourData* armour_table;
extern int armour_count;

// The record of an id; null when the table is not loaded or the id is outside it.
const WeaponData* weapon_record(int id);
const ShieldData* shield_record(int id);
const ArmourData* armour_record(int id);

// Frees a table (nothing when it is not set) and sets it back to null and no records.
void release_weapons_table();
void release_shields_table();
void release_armour_table();

namespace xmlloaders {

// Each reads its file into *table and *count (replacing and freeing an array they held).
//
// LoadWeapons and LoadArmour: a missing file or one without a root leaves the table as it
// was, after RunParser's Error line and "root... not ok!"; a root without records gives a set,
// empty table. Numbers are read leniently (leading digits count, none read as 0); "descr" is
// optional, every other tag required: a missing one throws qvx::XmlTagNoFoundException, and
// an armour "body" with fewer than six "index" children qvx::BadXmlValueException ("body").
//
// LoadShields: the root must be "shields" and hold at least one "shield", else the table is
// left as it was without a line. Every tag is required and numbers are read strictly, so a
// missing tag throws qvx::XmlTagNoFoundException and a bad number boost::bad_lexical_cast. A
// shield of size 0 or less (other than the no-shield record of id 0) never parries: loading
// warns about it.
//
// Unknown words in converted fields write the converter's lines and store its fallback.
void LoadWeapons(WeaponData** table, int* count);
void LoadShields(ShieldData** table, int* count);
void LoadArmour(ArmourData** table, int* count);

}  // namespace xmlloaders

#endif
