// The computer players' army moves.
#ifndef QV_AI_ARMY_MOVES_H
#define QV_AI_ARMY_MOVES_H

// Set while the computer moves an army (for any player, scripted commands of a human player
// included): the moves then ask nobody anything and the in-game message window stays quiet.
extern bool ai_busy;

#endif
