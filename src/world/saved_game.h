// Saved games: the whole running game in one file and back.
//
// A file is one compressed block (zul/compressed_file.h) holding the text of one Boost text
// archive: the version text, twelve header values, the map's cells column by column, the
// players, the 34 object pools, the achievements, the production queue, the game-play
// settings, the centring choice, the report list, the per-game data (game type, hook tracker,
// campaign) and the computer players' commands, in this order. Each class writes its own
// fields (world/save_archive.h says how a class adds them).
//
// A load is all or nothing: the running game is set aside whole (qvx::set_game_aside), the
// file is read into a new game's state and checked, and only then does the loaded game stay;
// on any failure the running game comes back as it was.
#ifndef QV_WORLD_SAVED_GAME_H
#define QV_WORLD_SAVED_GAME_H

#include <cstddef>
#include <string>

// "saves/", "*.sav", "replay/", "*.rep": the folders and patterns of the save and load
// dialogs.
extern const std::string save_folder;
extern const std::string save_pattern;
extern const std::string replay_folder;
extern const std::string replay_pattern;

// Writes the running game to path, replacing the file only once the new one is whole (a
// failed or interrupted save leaves the old file). Changes nothing in the game. Throws
// std::runtime_error "Failed to compress archive [path]" when the file cannot be written.
void save_game(const std::string& path);

// Replaces the running game by the one in path, under the game mutex. Throws
// std::runtime_error, the running game untouched, when the block cannot be read ("Failed to
// uncompress archive [path]") or when the archive is unreadable, cut short, not a game of
// ours or breaks a rule of the world ("Failed to load archive [path]: " and the cause). The
// army selection is cleared either way.
void load_game(const std::string& path);

// Reads only the file's version text into version. Returns 1 when its third part is above
// the build's, -1 when it is below, 0 when they are equal or the text has fewer than four
// parts (the parts are split at every '.' and ' '). Throws "Failed to uncompress archive
// [path]" like load_game, the archive's exception when the text is not an archive, and
// boost::bad_lexical_cast when the third part is not a number. Changes nothing in the game.
int check_save_version(const std::string& path, std::string& version);

// The steps of a save and a load apart (tests, tools and the benchmark):
// the archive text of the running game, as save_game compresses it;
std::string write_game_archive();
// that text compressed into the file as save_game does it (the same bytes, the same
// exception), touching nothing of the game: callable from any thread;
void write_game_file(const std::string& path, const std::string& text);
// a load from archive text (name stands for the file in messages);
void read_game_archive(const char* text, std::size_t size, const std::string& name);
// and the links a load makes after reading: sites to their cells, units to their armies,
// armies to their cells. A cell holding a third army is refused (std::runtime_error).
void relink_game_world();

#endif
