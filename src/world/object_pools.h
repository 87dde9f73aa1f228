// Start-up and tear-down of all object pools, and the deletion of armies and units with their
// links (cells, sites, transports, the play screen's selection).
#ifndef QV_WORLD_OBJECT_POOLS_H
#define QV_WORLD_OBJECT_POOLS_H

class Army;

// Rebuilds the player list and empties every pool (units, armies, spell casters, mount
// relations, every site kind), then makes unit 0, the fortification's unit, for the first
// player. Runs at start-up, before a saved game is loaded and when a game stops.
void init_all_obj_lists();
// Destroys every pool and the player list (shut-down).
void deinit_all_obj_lists();

// The army with id i when it is in use, else null.
Army* get_army(int i);

// Takes the army off the map (site garrison link, path, cell picture when asked, the cargo
// list of the transport carrying it) and frees its pool slot; its units are not touched. An
// index outside the army pool is logged and ignored.
void reloc_army(int armyIndex, bool clearCellPicture);
// reloc_army, then deletes the units of the army's slots from the unit pool.
void del_army(int armyIndex, bool clearCellPicture);
// Deletes one unit: out of its army's slots, the army deleted when left empty, then out of
// the unit pool. Throws qvx::InvalidOperationError for a unit that is not in use.
void real_del_unit(int unitIndex);

#endif
