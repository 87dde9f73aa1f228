// Replay files ("replay/*.rep"): one battle's replay record behind the full version text of
// the game that wrote it, as a text archive. A file of another version is not read (the units'
// saved fields may differ); a file that cannot be read to its end, holds no replay, holds more
// than 20 units a side or a unit that names no player or no rule record is refused with a
// message, and nothing is fought.
#ifndef QV_ARMY_BATTLE_REPLAY_FILE_H
#define QV_ARMY_BATTLE_REPLAY_FILE_H

#include <memory>
#include <string>

namespace battle {

class BattleReplay;

// Writes the record to the file, replacing it whole (an earlier file stays as it was when
// writing fails). Throws a std::runtime_error with the reason on failure, after logging it.
void save_replay(const char* path, const BattleReplay& replay);

// The record of the file, owned by the caller; null (after the player was told why) when the
// file is refused.
std::unique_ptr<BattleReplay> load_replay(const char* path);
// The same for the bytes of a replay file.
std::unique_ptr<BattleReplay> read_replay(const std::string& bytes);

}  // namespace battle

#endif
