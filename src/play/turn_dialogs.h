// The dialogs that frame a player's turn: the screen between two turns over the map view (the
// coat of arms, the coming turn, the next human player, and the way into his turn or out to the
// game menu) and the board of the current player's campaign objectives.
//
// Render thread only.
#ifndef QV_PLAY_TURN_DIALOGS_H
#define QV_PLAY_TURN_DIALOGS_H

#include <memory>
#include <string>
#include <vector>

#include "play/in_game_dialog.h"

namespace alw {
class ListProc;
}
namespace qvx {
namespace campaign {
class Objective;
}
}  // namespace qvx

// Lies on the map view. "Begin" (ENTER) starts the next turn, after the next player's password
// in a password game; "Exit" leaves for the game menu (asking "Exit without saving?" unless
// the game was saved). "Save" stays disabled until the game can be saved from here.
class EndTurnStateDialog : public QuorvaneInGameDialog {
public:
    explicit EndTurnStateDialog(bool canBegin);
    ~EndTurnStateDialog() override;

    void onExit();
    void onBegin();
    void saveGame();

    static const char* coatOfArmsFile() { return "assets/images/coat_of_arms.tga"; }

private:
    bool localGame_;
    bool saved_ = false;
    bool canBegin_;
};

// "Current Objectives", "Global Objectives" (open in every phase) and "Completed Objectives"
// of the current player, hidden ones left out; the chosen objective's text beside them.
class ObjectivesDialog : public CustomBitmapsDialogBase {
public:
    ObjectivesDialog();
    ~ObjectivesDialog() override;

    // The objective of the list's selected item, described; nothing without one.
    void showObjective(const std::string& listName,
                       const std::vector<std::shared_ptr<qvx::campaign::Objective>>& objectives);
    void setObjectiveText(const std::string& text, const std::string& title);

    const std::vector<std::shared_ptr<qvx::campaign::Objective>>& currentObjectives() const { return current_; }
    const std::vector<std::shared_ptr<qvx::campaign::Objective>>& globalObjectives() const { return global_; }
    const std::vector<std::shared_ptr<qvx::campaign::Objective>>& completedObjectives() const { return completed_; }

private:
    static int onCurrentSelected(alw::AllegroDialogBase* dialog, alw::ListProc* list);
    static int onGlobalSelected(alw::AllegroDialogBase* dialog, alw::ListProc* list);
    static int onCompletedSelected(alw::AllegroDialogBase* dialog, alw::ListProc* list);

    std::vector<std::shared_ptr<qvx::campaign::Objective>> current_;
    std::vector<std::shared_ptr<qvx::campaign::Objective>> global_;
    std::vector<std::shared_ptr<qvx::campaign::Objective>> completed_;
};

// The end-of-turn dialog run to its end: the screen stays hidden (end_turn_dialog_open) until a
// turn is begun. True when the next turn begins.
bool run_end_turn_dialog(bool canBegin);
void launch_objectives_dialog();

#endif
