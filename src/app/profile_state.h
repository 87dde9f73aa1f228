// The profile screen ("Profile"): the player makes a profile from the Guest profile or edits
// the current one. One board: the name (checked as it is typed, and on request with the web
// service), the avatar (male or female pictures of the three races, stepped through with two
// arrows) and the title that follows the avatar's sex. Apply writes the profile under the new
// name, makes it the options' profile and returns to the main menu; a profile that cannot be
// written stays as it was and the board says so. The name box holds the keys while the board
// runs, and Enter in it applies as the button does.
#ifndef QV_APP_PROFILE_STATE_H
#define QV_APP_PROFILE_STATE_H

#include <map>
#include <string>
#include <vector>

#include "app/common/avatar_selector.h"
#include "app/game_states.h"
#include "app/state_dialogs.h"

namespace alw {
class BitmapProc;
class Label;
class ListProc;
class RadioButtonProc;
class StaticText;
class TextInputProc;
template <class T>
class ButtonProc;
}  // namespace alw

namespace game {

class StateProfile : public GameMenuStateBase {
public:
    StateProfile(QuorVane* owner, QuorvaneSceneManager* scene);
    // The menu skin, then the profile board.
    void setUp() override;
};

class ProfileDialog : public StatesBaseBoardDialog {
public:
    typedef alw::ButtonProc<ProfileDialog> Button;

    // The board for the application's current profile.
    ProfileDialog();

    // Apply: the profile takes the name, title and avatar shown and is saved under the name
    // (a renamed profile's old file goes, the options follow), then the main menu. A profile
    // that cannot be written is put back and the status line names the file.
    void onNext() override;
    // Back to the main menu, nothing changed.
    void onBack() override;
    // The name box holds the keys from the start, and gets them back after a click on any
    // other widget (an arrow, a radio button, Check): a name typed at once is never lost.
    void onInitPlayer() override;
    void onComponentMessage(alw::DialogComponent* component, int msg, int c, int result) override;

    // The check of the typed name: its code (ProfileNameCode) enables or disables Apply and
    // Check, and its message goes to the status line.
    int validateName(const std::string& name);
    void showNameError(int code);
    // Shows the current avatar of that sex, its race, the arrows it allows and its title.
    void setSex(bool male);
    // One avatar forward or back within the sex shown; the title stays.
    void stepAvatar(bool forward);
    // The race of the current small avatar's group (unchanged for a group of no race).
    void updateRace();
    // Asks the web service whether the typed name is free; the answer in the status line,
    // green, red or yellow.
    void checkName();
    // Every valid avatar of the datafile "profile" into the selector, in the datafile's order.
    void prepareAvatars();

    const AvatarSelector& getSelector() const { return selector_; }
    alw::TextInputProc* getNameInput() const { return nameInput_; }
    alw::StaticText* getStatusText() const { return status_; }
    alw::ListProc* getTitleDisplay() const { return titleDisplay_; }
    alw::ListProc* getRaceDisplay() const { return raceDisplay_; }
    alw::Label* getRegisterLink() const { return registerLink_; }
    // "https://" + the web service's host + "/register".
    static std::string registerAddress();

private:
    // Every key the name box took: the name checked anew; Enter does what Apply does while
    // Apply is enabled.
    void nameKey(int code);
    void onNextAvatar() { stepAvatar(true); }
    void onPreviousAvatar() { stepAvatar(false); }
    void showPictures();
    void updateArrows();
    void setStatus(const std::string& text, int color);

    AvatarSelector selector_;
    alw::BitmapProc* smallPicture_ = nullptr;
    alw::BitmapProc* largePicture_ = nullptr;
    alw::ListProc* raceDisplay_ = nullptr;
    alw::ListProc* titleDisplay_ = nullptr;
    alw::TextInputProc* nameInput_ = nullptr;
    alw::StaticText* status_ = nullptr;
    Button* nextArrow_ = nullptr;
    Button* previousArrow_ = nullptr;
    Button* checkButton_ = nullptr;
    alw::Label* registerLink_ = nullptr;
    alw::RadioButtonProc* maleButton_ = nullptr;
    alw::RadioButtonProc* femaleButton_ = nullptr;
    std::map<std::string, int> raceNumbers_;
    std::vector<std::string> raceNames_;
};

}  // namespace game

#endif
