// "Game Score": the current player's standing as six rows and a total, fixed when the dialog
// is made. The total is the score of the enemy units killed, less that of the units lost, plus
// the bonus of the objectives finished and the score of the units left (their levels); then
// the gold and mana left, a twenty-fifth of them, capped at a fifth of that total when it is
// not negative. In a campaign mission the total may be submitted once to the web service's
// high scores ("Submit Score").
//
// "After Action Report": the map view's screenshot (F1) offered to the web service for the
// running network game.
//
// The request dialogs send on a thread of their own and end when the service has answered;
// that thread reaches its dialog only through the scene's work, while the dialog lives. Render
// thread only, but for those threads.
#ifndef QV_PLAY_SCORE_DIALOGS_H
#define QV_PLAY_SCORE_DIALOGS_H

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "play/in_game_dialog.h"

namespace alw {
class TextInputProc;
}

class Player;
namespace qvx {
namespace campaign {
class Objective;
}
}  // namespace qvx

// The figures of the rows.
struct GameScore {
    // Completed: finished with success.
    int completedObjectives = 0;
    int shownObjectives = 0;
    int completedBonus = 0;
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

// With submitAllowed, a box with "Submit" that runs "Submit Score" for the total: "Thank you!"
// after a score taken (Submit is then disabled), "Error!" with the reason after a refused one.
class GameScoreDialog : public CustomBitmapsDialogBase {
public:
    explicit GameScoreDialog(bool submitAllowed);

    int getTotalScore() const { return score_.total; }
    const GameScore& getScore() const { return score_; }
    // Null without the submit section.
    alw::ButtonProc<GameScoreDialog>* getSubmitButton() const { return submitButton_; }
    void submitScore();

private:
    // A row: the label at x, the value right-aligned to 480 - x; y moves down by 20.
    void addRow(const std::string& label, const std::string& value, int colour, int x, int& y);

    GameScore score_;
    alw::ButtonProc<GameScoreDialog>* submitButton_ = nullptr;
};

// A 320 x 240 dialog whose Submit (ENTER) sends a request on the dialog's thread, Submit and
// Cancel disabled until the answer ends the dialog positively; a failure keeps its reason.
// Cancel (ESC) ends it negatively.
class RequestTaskDialog : public CustomBitmapsDialogBase {
public:
    RequestTaskDialog(const std::string& title, int x, int y);
    ~RequestTaskDialog() override;

    void onCancel() override;
    // bserver::RequestDialogMixin's states: none, cancelled, failed.
    int getRequestState() const { return requestState_; }
    const std::string& getErrorText() const { return errorText_; }
    // The request has answered (the dialog did not end otherwise).
    bool isAnswered() const { return answered_; }

protected:
    bool isRequestRunning() const { return requestThread_.joinable(); }
    // The request, run once on the dialog's thread, answers its failure's text (empty: done).
    void runRequest(std::function<std::string()> request);

private:
    int requestState_ = 0;
    std::string errorText_;
    bool answered_ = false;
    std::thread requestThread_;
};

// "Submit Score": the user name the score is filed under (the profile's at first, at most 20
// characters), the score sent with the mission's Uuid, the difficulty and the turn.
class SubmitScoreDialog : public RequestTaskDialog {
public:
    static constexpr int kMaxNameLength = 20;

    SubmitScoreDialog(int score, const std::string& userName);

    // The field takes the keys.
    void onInitPlayer() override;
    // Submit (its button, Enter in the field).
    void onAccept() override;
    alw::TextInputProc* getNameInput() const { return nameInput_; }

    // Submit's state after the field has applied a key: a character inserted enables it when
    // the text holds no white space or the character is none; another key disables it for an
    // empty text; otherwise it stays.
    static bool submitEnabledAfterKey(bool enabled, const std::string& text, int code, int character);
    // The difficulty as the high scores file it: "1" normal (and the mixed levels), "2" hard,
    // "0" otherwise.
    static std::string difficultyText(int difficulty);
    static void nameKeyHandler(alw::AllegroDialogBase* dialog, alw::TextInputProc* input, int code, int character);

private:
    int score_;
    alw::TextInputProc* nameInput_ = nullptr;
};

// "After Action Report": the screenshot a fifth of its size and "Submit a screenshot to battle
// server?"; Submit uploads it for the running network game behind the "Please wait..." bar
// (hidden from others with hide). A picture that cannot be read is not shown and keeps Submit
// disabled. F1 takes no new screenshot while it is open.
class AfterActionReportDialog : public RequestTaskDialog {
public:
    AfterActionReportDialog(const std::string& screenshotPath, bool hide);

    void onAccept() override;
    int onKey(int key) override;
    std::string getScreenshotPath() const { return screenshotPath_; }

private:
    std::string screenshotPath_;
    bool hide_;
};

// The score of the current player, with the submit section in a campaign mission when asked.
void launch_game_score_dialog(bool submit);
// The report of the screenshot; a failed upload is told as a pop-up text.
void launch_after_action_report_dialog(const std::string& screenshotPath, bool hide);
// The Game menu's "Game Score"; 0.
int menu_game_score();

#endif
