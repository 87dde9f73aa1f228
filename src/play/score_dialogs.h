// "Game Score": the current player's standing as six rows and a total, fixed when the dialog
// is made. The total is the score of the enemy units killed, less that of the units lost, plus
// the bonus of the objectives finished and the score of the units left (their levels); then
// the gold and mana left, a twenty-fifth of them, capped at a fifth of that total when it is
// not negative.
//
// Render thread only.
#ifndef QV_PLAY_SCORE_DIALOGS_H
#define QV_PLAY_SCORE_DIALOGS_H

#include <memory>
#include <vector>

#include "play/in_game_dialog.h"

class Player;
namespace qvx {
namespace campaign {
class Objective;
}
}  // namespace qvx

// The figures of the rows.
struct GameScore {
    int finishedObjectives = 0;
    int shownObjectives = 0;
    int finishedBonus = 0;
    int shownBonus = 0;
    int killedUnits = 0;
    int killedScore = 0;
    int lostUnits = 0;
    int lostScore = 0;
    int unitsLeft = 0;
    int unitsLeftScore = 0;
    int gold = 0;
    int mana = 0;
    // After the cap.
    int resourcesScore = 0;
    int total = 0;
};

// The player's score with the campaign's objectives (those of the player shown as completed).
GameScore compute_game_score(const Player& player,
                             const std::vector<std::shared_ptr<qvx::campaign::Objective>>& objectives);
// The score before resources and the resources: the total.
int add_resources_score(int scoreBeforeResources, float gold, float mana, int* resourcesScore = nullptr);

class GameScoreDialog : public CustomBitmapsDialogBase {
public:
    explicit GameScoreDialog(bool submitAllowed);

    int getTotalScore() const { return score_.total; }
    const GameScore& getScore() const { return score_; }

private:
    // A row: the label at x, the value right-aligned to 480 - x; y moves down by 20.
    void addRow(const std::string& label, const std::string& value, int colour, int x, int& y);

    GameScore score_;
};

// The score of the current player (the submit section is not offered yet).
void launch_game_score_dialog(bool submit);
// The Game menu's "Game Score"; 0.
int menu_game_score();

#endif
