// The boards of the Game menu that tell the current player how the war stands: the dead of
// both sides ("Casualties"), every active player's good name ("Reputation") and every active
// player's score, treasury and forces ("Win Rating"). The first two draw from the players at
// every redraw; the win rating is made once.
//
// Render thread only.
#ifndef QV_PLAY_STANDING_DIALOGS_H
#define QV_PLAY_STANDING_DIALOGS_H

#include <string>
#include <vector>

#include "play/board_dialogs.h"

class Player;

class CasualtesDialog : public BoardOkDialogBase {
public:
    explicit CasualtesDialog(BITMAP* canvas);
    void drawBody() override;
};

class ReputationDialog : public BoardOkDialogBase {
public:
    explicit ReputationDialog(BITMAP* canvas);
    void drawBody() override;
};

// 640 x 480 in the middle of the screen: a framed block of lines a player, 10 pixels apart.
class WinRatingDialog : public CustomBitmapsDialogBase {
public:
    WinRatingDialog();
    // The player's frame at the origin, the height given, its rows (its lines
    // in the frame's width) the step apart below its title, the bar in its colour beside it and
    // the score on the wreath.
    void addPlayerBlock(const Player& player, const zul::Point& origin, int score,
                        const std::vector<std::string>& rows, int step, int height);
};

void launch_casualties_dialog();
void launch_reputation_dialog();
void launch_win_rating_dialog();

#endif
