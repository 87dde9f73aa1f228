// The end of a game on the play screen: the full-size picture of a victory ("Congratulations!",
// "You are victorious!") or a defeat ("Alas!", "You have lost..."), and in a network game the
// small box that reports the outcome to the web service ("Victory!", "Defeat...") or asks
// "Resign?" first. The report runs on a thread of its own behind the "Please wait..." bar; its
// answer closes the box (Yes on "Resign?" keeps the box open, its buttons off, until then) and a
// failure is shown as a pop-up text.
//
// Render thread, but for the report's thread, which reaches the screen only through the scene's
// work queue (close_dialog_later, the bar, the pop-up).
#ifndef QV_PLAY_OUTCOME_DIALOGS_H
#define QV_PLAY_OUTCOME_DIALOGS_H

#include <string>
#include <thread>

#include "play/in_game_dialog.h"

class VictoryConditionDialog : public QuorvaneInGameDialog {
public:
    enum Kind { eVictory = 0, eDefeat = 1 };

    VictoryConditionDialog(const std::string& picture, const std::string& firstLine, const std::string& secondLine,
                           int kind);

    int getKind() const { return kind_; }

protected:
    // In a network game the outcome's report box is queued over the picture.
    void onInitPlayer() override;

private:
    int kind_;
};

class VictoryDialog : public VictoryConditionDialog {
public:
    VictoryDialog();
};

class DefeatDialog : public VictoryConditionDialog {
public:
    DefeatDialog();
};

class GameOutcomeDialog : public CustomBitmapsDialogBase {
public:
    enum Kind { eVictory = 0, eDefeat = 1, eResign = 2 };

    explicit GameOutcomeDialog(int kind);
    // Waits for the report's thread.
    ~GameOutcomeDialog() override;

    // Yes, or the start of a victory's or defeat's box: the report begins (once).
    void onAccept() override;
    int getKind() const { return kind_; }
    // The web service's word for the kind: "win", "lost", "surrender".
    static const char* outcomeWord(int kind);

protected:
    void onInitPlayer() override;

private:
    int kind_;
    bool reporting_ = false;
    std::thread report_;
};

// The picture dialogs, run to their end.
void launch_victory_dialog();
void launch_defeat_dialog();
// "Resign?" in a network game (nothing in any other); a resignation the web service took
// leaves for the game menu, the game no longer resumable.
int launch_game_outcome_dialog();

#endif
