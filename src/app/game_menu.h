// The main menu's dialog: a column of nine buttons (Campaign, Network, Tutorials, Hotseat,
// Resume, Load, Replay, Options, Quit) at the layout's "mainmenu_pos" and the profile area
// (avatar, greeting, profile chooser). A button whose screen the menu state does not offer is
// disabled; Campaign and Network are also refused to the Guest profile.
#ifndef QV_APP_GAME_MENU_H
#define QV_APP_GAME_MENU_H

#include <string>
#include <vector>

#include "app/state_dialogs.h"

namespace alw {
class ComboBox;
class DialogComponent;
class Label;
template <class T>
class ButtonProc;
}  // namespace alw

namespace game {

class GameMenuDialog : public StatesBaseMenuDialog {
public:
    typedef alw::ButtonProc<GameMenuDialog> Button;

    // resumable: a game can be resumed (the Resume button is marked and enabled).
    explicit GameMenuDialog(bool resumable);

    // The profile names to choose from: the options' profile first, the other files of
    // "profile/*.qvp" in the order found, then "<Create new...>".
    static std::vector<std::string> fillProfileNames();
    // Makes the chosen profile the current one and shows it; "<Create new...>" leads to the
    // profile screen; an empty name does nothing.
    void onProfileChosen(const std::string& name);
    static void onProfileComboChanged(alw::AllegroDialogBase* dialog, alw::ComboBox* combo);

    // The Guest rule: enabled (when the menu offers the screen) for any profile but Guest,
    // with the tooltip that says so.
    void updateNetworkButton(alw::DialogComponent* button, const std::string& profileName);
    void updateCampaignButton(alw::DialogComponent* button, const std::string& profileName);

    void onCampaign();
    void onNetwork();
    void onTutorials();
    void onHotseat();
    void onResume();
    void onLoad();
    void onReplay();
    void onOptions();
    void onProfile();
    // "Really want to quit?": yes ends the program, no keeps the menu.
    void onQuit();

    alw::Label* getGreeting() const { return greeting_; }
    alw::ComboBox* getProfileChooser() const { return chooser_; }

private:
    void buildProfileArea();
    // The profile's small avatar on the avatar button (a lost picture repaired to number 0).
    void showAvatar();
    // Shows the profile: greeting and the two refused buttons.
    void showProfile(const std::string& name);

    Button* campaignButton_ = nullptr;
    Button* networkButton_ = nullptr;
    Button* avatarButton_ = nullptr;
    alw::Label* greeting_ = nullptr;
    alw::ComboBox* chooser_ = nullptr;
};

// The greeting of the profile area.
std::string greeting_text(const std::string& profileName);
// Whether the current state offers the action (the menu's buttons for screens not there are
// disabled).
bool state_offers(const std::string& action);

}  // namespace game

#endif
