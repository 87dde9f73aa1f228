// The dialogs that frame a player's turn: the screen between two turns over the map view (the
// coat of arms, the coming turn, the next human player, and the way into his turn or out to the
// game menu) and the board of the current player's campaign objectives.
//
// Render thread only.
#ifndef QV_PLAY_TURN_DIALOGS_H
#define QV_PLAY_TURN_DIALOGS_H

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "play/in_game_dialog.h"

namespace alw {
class DialogComponent;
class ListProc;
}  // namespace alw
namespace qvx {
namespace campaign {
class Objective;
}
}  // namespace qvx

// Lies on the map view. "Begin" (ENTER) starts the next turn, after the next player's password
// in a password game; "Exit" leaves for the game menu (asking "Exit without saving?" unless
// the game was saved); "Save" saves the game (a local one through the save dialog). A network
// game's player who has finished his turn has it sent to the web service at once, on a thread
// of the dialog's own, with "Save" and "Exit" disabled meanwhile: sent, the dialog ends for the
// game menu; refused, the two buttons come back. A network game just downloaded for this
// player's turn is on the service already: "Save" stays disabled.
class EndTurnStateDialog : public QuorvaneInGameDialog {
public:
    explicit EndTurnStateDialog(bool canBegin);
    ~EndTurnStateDialog() override;

    // The network game's save at the dialog's start.
    void onInitPlayer() override;
    void onExit();
    void onBegin();
    // "Save": the save's message pops up and the game counts as saved when it was.
    void saveGame();
    // Render thread: what the network game's save at the start came to.
    void serverSaveDone(bool saved);
    bool isSaved() const { return saved_; }

    static const char* coatOfArmsFile() { return "assets/images/coat_of_arms.tga"; }

private:
    void setSaveAndExitEnabled(bool enabled);

    bool localGame_;
    bool saved_ = false;
    bool canBegin_;
    alw::DialogComponent* save_ = nullptr;
    alw::DialogComponent* exit_ = nullptr;
    std::thread saveThread_;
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
