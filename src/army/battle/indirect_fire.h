// Fire without a battle: archers loose volleys and siege engines or giants hurl missiles at an
// army or a site on a nearby cell. These are the rules the indirect fire dialog relies on:
// whether a unit can shoot and how often, what a shot does by the target's cover or castle,
// the siege master who helps from a neighbouring cell, and one siege shot with its hits.
//
//     if (can_fire_indirect(engine)) {
//         int damage = 0, kills = 0;
//         std::string report;
//         fire_catapult_shot(engine, target, damage, kills, report);
//     }
#ifndef QV_ARMY_BATTLE_INDIRECT_FIRE_H
#define QV_ARMY_BATTLE_INDIRECT_FIRE_H

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Army;
class MapObj;
class Unit;

// What one shot does to the units on its target (and, through the site, to the site).
struct BombardmentRecord {
    std::int32_t damage = 0;     // base damage of a hit
    std::int32_t hitChance = 0;  // percent that a unit is hit
    std::int32_t bonus = 0;      // added to the chance and the damage: the siege master's level
    std::array<std::int32_t, 4> siteDamage{};  // what the site's pillage reads; 30 each
};

// The tables, fixed: terrain kind -> cover kind, cover kind -> record ("immune" has none),
// castle level -> fortification, fortification -> record, and the record of anything else.
extern const std::map<std::int32_t, std::string> terrain_cover_kinds;
extern const std::map<std::string, BombardmentRecord> cover_bombardment_records;
extern const std::map<std::int32_t, std::string> castle_level_names;
extern const std::map<std::string, BombardmentRecord> castle_bombardment_records;
extern const BombardmentRecord default_bombardment_record;

// The unit has the move points, the energy (or is tireless) and holds the skill.
class UnitHasSkillAndPoints {
public:
    UnitHasSkillAndPoints(int skillId, int minimum) : skillId(skillId), minimum(minimum) {}
    bool operator()(const Unit* unit) const;

    int skillId;
    int minimum;
};

// In a siege engine army: the army's selected units all have 3 move points and 3 energy left
// (the shooting unit alone pays for a shot). Elsewhere: a giant with 10 of each.
bool can_fire_indirect(const Unit* unit);
std::int32_t indirect_shots_left(const Unit* unit);

// The record by the cover of a terrain kind; the default one for an unlisted kind or immune
// cover.
BombardmentRecord bombardment_record_for_terrain(std::int32_t terrainKind);
// A castle's record by its level; anything else (or a castle of another level) by the cover
// of the terrain under it.
BombardmentRecord bombardment_record_for_target(const MapObj* target);

// The armies on the cells of the circle of the radius around (x, y), (x, y) itself left out,
// that the predicate accepts; column by column from x - radius.
std::vector<Army*> armies_in_circle(int x, int y, const std::function<bool(const Army*)>& accept,
                                    int radius);
// The level of the skill and the unit holding it, among the current player's armies on the
// eight cells around (x, y) and then the army on (x, y) itself, whoever owns it: the last such
// unit found. (0, null) when there is none.
std::pair<int, Unit*> find_adjacent_skill_unit(int x, int y, int skillId);
std::pair<int, Unit*> find_adjacent_skill66_unit(int x, int y);
std::pair<int, Unit*> find_adjacent_skill51_unit(int x, int y);

// Each unit still in use is hit by chance; a hit takes a tenth-die plus bonus plus damage
// hit points. The damage counter grows by what the units had to lose, the kill counter by
// those that fell, who leave the game (and their army with the last of them).
void bombard_units(BombardmentRecord record, const std::vector<Unit*>& units,
                   std::int32_t& damageDealt, std::int32_t& unitsKilled);
// One siege shot of the unit at an army or a site: the unit pays its points, a site scales the
// shot by its defences and takes its own damage (lines added to the report), the units there
// are bombarded. True when any unit took damage.
bool fire_catapult_shot(Unit* shooter, MapObj* target, std::int32_t& damageDealt,
                        std::int32_t& unitsKilled, std::string& report);
// The archers' volley scaled by a d6: 1 or 2 halves it, 6 doubles it.
std::int32_t& scale_by_d6(std::int32_t& value, int roll);

#endif
