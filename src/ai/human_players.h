// Questions about the human players that the battle engine and the computer players' army walk
// ask.
#ifndef QV_AI_HUMAN_PLAYERS_H
#define QV_AI_HUMAN_PLAYERS_H

namespace ai {

// Exactly one player of the player list is human and still active.
bool has_one_human_player();

}  // namespace ai

#endif
