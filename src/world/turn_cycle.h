// Pieces of the turn cycle that the player's turn steps share with the hand-off (end_turn).
#ifndef QV_WORLD_TURN_CYCLE_H
#define QV_WORLD_TURN_CYCLE_H

#include <cstdint>
#include <map>
#include <string>

class Player;

// Frames drawn in the last second; the computer-turn loop publishes it too.
extern std::int32_t measured_fps;

// The pace of a loop that runs the scene's frames itself (a computer turn, the computer's
// walk): a frame is due when 1000 / FPS milliseconds have passed since the last one; each due
// frame is counted, and the count of every second is published in measured_fps.
class FramePace {
public:
    FramePace();
    // True (and counted) when a frame is due now.
    bool due();
    // Reads the FPS again; the pace goes on from its last frame (the next one is due at once
    // when a whole interval has passed since).
    void resume();

private:
    std::int64_t interval_;
    std::int64_t frameStart_;
    std::int64_t secondStart_;
    std::int32_t frames_ = 0;
};

// A frame of the computer players' turns when one is due. The computer turns keep one pace
// between them: a turn's first frame comes as soon as an interval has passed since the last
// frame of the turn before, however short that turn was. The turn's start (its new turn, the
// army AI's patterns and commands) calls it between its steps, as its loop of orders does, and
// so does a walk on the play screen that nobody watches.
void computer_turn_frame();

// Sets the player's new turn action done flag, with its Info line.
void set_new_turn_action_done(Player& player, bool done);

// "1 Archer, 3 Swordsmen": the counts by template id in ascending order, each with the
// template's singular or plural name; "-" for none.
std::string format_type_counts(const std::map<std::int32_t, std::int32_t>& counts);

#endif
