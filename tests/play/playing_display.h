// Test helper: the display door of a running play screen, so that a current computer player
// makes a computer player's turn.
#ifndef QV_TESTS_PLAY_PLAYING_DISPLAY_H
#define QV_TESTS_PLAY_PLAYING_DISPLAY_H

#include "app/common/services.h"

namespace qvtest {

class PlayingDisplay : public qvx::DisplayService {
public:
    bool isPlayStateCurrent() override { return true; }
};

}  // namespace qvtest

#endif
