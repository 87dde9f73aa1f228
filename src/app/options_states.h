// The options screens: the options menu ("Options": Sound, Video, a disabled Game, Back), the
// sound options (switches and volumes, applied at once and saved) and the video options (mode
// and resolution, saved for the next start), and the empty "GameOptions" state.
#ifndef QV_APP_OPTIONS_STATES_H
#define QV_APP_OPTIONS_STATES_H

#include <memory>
#include <string>

#include "app/game_states.h"
#include "app/state_dialogs.h"

namespace alw {
class TextInputProc;
}

namespace game {

class QuorvaneOptions;

class StateOptions : public GameStateCredits {
public:
    StateOptions(QuorVane* owner, QuorvaneSceneManager* scene);
    // The credits screen, then the options menu.
    void setUp() override;

    // The factories of the option screens.
    std::shared_ptr<zul::fsm::FSMEvent> createSoundOptionsState();
    std::shared_ptr<zul::fsm::FSMEvent> createVideoOptionsState();
    std::shared_ptr<zul::fsm::FSMEvent> createGameOptionsState();
};

class StateSoundOptions : public GameMenuStateBase {
public:
    StateSoundOptions(QuorVane* owner, QuorvaneSceneManager* scene);
    void setUp() override;
};

class StateVideoOptions : public GameMenuStateBase {
public:
    StateVideoOptions(QuorVane* owner, QuorvaneSceneManager* scene);
    void setUp() override;
};

// Shows nothing: its setUp does not even take the screen (no set-up flag, no UI manager).
class StateGameOptions : public GameState {
public:
    StateGameOptions(QuorVane* owner, QuorvaneSceneManager* scene);
    void setUp() override {}
};

class OptionsDialog : public StatesBaseMenuDialog {
public:
    OptionsDialog();

    void onSound();
    void onVideo();
    void onGame();
    void onBack();
};

// The option boards' common way back to the options menu.
class OptionsBoardDialog : public StatesBaseBoardDialog {
public:
    // Performs "Options".
    void onBack() override;

protected:
    // "SOUND OPTIONS" or "VIDEO OPTIONS", underlined, at (165, 50); then the two labels of
    // the two groups at (150, 120) and (150, 220).
    void addTitle(const std::string& title, const std::string& first, const std::string& second);
    QuorvaneOptions& options();
};

class SoundOptionsDialog : public OptionsBoardDialog {
public:
    SoundOptionsDialog();
    // Applies and saves the switches and volumes; the board stays.
    void onNext() override { applyChanges(); }
    void applyChanges();

    // The volume fields' key handler: "Apply" is enabled while both fields hold a number.
    static void enable_apply_if_not_empty(alw::AllegroDialogBase* dialog, alw::TextInputProc* input, int code,
                                          int character);
};

class VideoOptionsDialog : public OptionsBoardDialog {
public:
    VideoOptionsDialog();
    // Saves the mode and the resolution for the next start; the screen stays as it is.
    void onNext() override { applyChanges(); }
    void applyChanges();
};

// The volume a field's text stands for: its number, at most 100, and 0 for 100 (the loudest,
// as the tooltip says); -1 for a text that is no number.
int parse_volume(const std::string& text);

}  // namespace game

#endif
