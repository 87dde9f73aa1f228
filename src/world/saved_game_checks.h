// The loader's work after the archive was read (world/saved_game.cpp): who owns what the
// read made, the rules a loaded world must keep, and its links. No Boost here.
#ifndef QV_WORLD_SAVED_GAME_CHECKS_H
#define QV_WORLD_SAVED_GAME_CHECKS_H

#include <string>
#include <vector>

class Unit;

namespace qvx {

class LoadedObjects;

// Every object that the read made must now stand, once, in the container it was read into
// (the player list, the pools, the production queue, the report list, the command register)
// or be owned by the object that read it. Each container keeps the entries it owns; an entry
// that names no object of its class made by this read, or one that another entry already
// owns, is taken out (a pool's slot set to null). Returns what was wrong, empty for a good
// read. Runs after every read, a failed one included, so that whatever the read made is
// deleted exactly once.
std::vector<std::string> claim_read_objects(LoadedObjects& objects);

// The rule records a read unit stands on (its template, its race, its first weapon's skill)
// and its effects (a unit of the pool, of a replay, or a fallen one): throws SaveFormatError
// naming the unit (name) and the first missing record.
void check_unit_records(const std::string& name, const Unit& unit);

// The rules of a loaded world: the players and the current player, each pool's ids, units'
// records and links, armies' slots, carriers and cargo, mount relations, spell casters,
// sites' armies and buildings, and every army and site on the map. Throws SaveFormatError
// naming the first broken rule.
void check_loaded_world();

}  // namespace qvx

#endif
