/*
 * Builds the profile board: a name field that is validated on every key, one-line displays for
 * title and race, male and female radio buttons and arrows that move an AvatarSelector, and a
 * status line. At construction the selector is filled from the avatar datafile, and the board is
 * then set to either the guest defaults or the current profile. Sex changes, avatar steps and name
 * checks all go through setSex, stepAvatar, validateName and setStatus, which keep the pictures,
 * race, title, arrows, buttons and status line in step. Apply checks the name again, then asks the
 * application to apply the profile and returns to the game menu on success.
 */
#include "app/profile_state.h"

#include <allegro.h>

#include <algorithm>
#include <list>

#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "alw/resource_manager.h"
#include "alw/text_input.h"
#include "alw/ui_manager.h"
#include "alw/widgets.h"
#include "app/application.h"
#include "app/common/player_profile.h"
#include "app/common/quorvane_config.h"
#include "app/game_fonts.h"
#include "bserver/name_check.h"
#include "zul/dir.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/random.h"

namespace game {

namespace {

// Name of the datafile that holds every avatar, border and guest picture.
const char* const kAvatars = "profile";
const char* const kApply = "Apply";
const char* const kCheck = "Check";
// The status line under the large picture, wrapped to the picture's width: this far below the
// frame around the picture, so that no line of it runs over the frame.
constexpr int kStatusX = 380;
constexpr int kStatusGap = 5;
constexpr int kStatusWidth = 150;
const zul::Point kSmallAt(80, 20);
const zul::Point kLargeAt(380, 50);

// Returns a copy of the named bitmap, not the datafile's own object, for a widget to show.
BITMAP* avatar_picture(const std::string& name) {
    return alw::ResourceManager::getInstance()->getBitmapCopy(kAvatars, name);
}

// A list box holding one empty item, already selected, used as a read-only one-line display.
// show_item later replaces that item.
alw::ListProc* one_item_display(const zul::Rect& rect) {
    alw::Font* font = get_font_sylfaen15();
    return new alw::ListProc(font, rect, {std::string()}, alw::ListProc::Selection(0, 0), nullptr, nullptr,
                             alw::WidgetColors(), false);
}

// Replaces the display's only item and selects it. A null display is skipped.
void show_item(alw::ListProc* display, const std::string& item) {
    if (display)
        display->setItems({item}, alw::ListProc::Selection(0, 0));
}

}  // namespace

// ---- State

StateProfile::StateProfile(QuorVane* owner, QuorvaneSceneManager* scene)
    : GameMenuStateBase(kStateProfile, owner, scene) {
    addApplicationAction(kStateQuit, &QuorVane::quit);
    addApplicationAction(kStateGameMenu, &QuorVane::createGameMenuState);
}

void StateProfile::setUp() {
    ZUL_LOG_INFO("game::StateProfile::setUp") << "StateProfile::setUp()";
    GameMenuStateBase::setUp();
    if (uiManager_)
        uiManager_->postEvent(new alw::UIEvent(new ProfileDialog(), true));
}

// ---- Board

ProfileDialog::ProfileDialog() {
    addBackground();
    addNavigationButtons(kApply, "Back", "Quit", alw::ButtonBase::ePlain, alw::ButtonBase::eExit,
                         alw::ButtonBase::ePlain);
    // The indexes of raceNumbers_ point into raceNames_: group "human" maps to 0, which is "Race
    // of Men".
    raceNames_ = {"Race of Men", "Race of Dwarves", "Dark Servants"};
    raceNumbers_ = {{"human", 0}, {"dwarf", 1}, {"dark", 2}};
    alw::Font* font = get_font_sylfaen15();
    addComponent(new alw::StaticBoxProc(font, zul::Rect(30, 120, 310, 220), "Personal", alw::color_dark_rose,
                                        alw::color_dark_rose, nullptr));

    // Holds at most 25 characters of the allowed name characters.
    nameInput_ = new alw::TextInputProc(font, "Name", 25, zul::Rect(40, 135, 300, 157), "",
                                        alw::TextInputProc::eNameCharacters);
    // The key handler only receives the base dialog, so it casts back to the board. Any other
    // dialog type is ignored.
    nameInput_->setKeyHandler([](alw::AllegroDialogBase* dialog, alw::TextInputProc*, int code, int) {
        if (auto* board = dynamic_cast<ProfileDialog*>(dialog))
            board->nameKey(code);
    });
    addComponent(nameInput_);
    // Each display is one text row tall: the font height plus 2 pixels.
    const int row = font->getHeight() + 2;
    titleDisplay_ = one_item_display(zul::Rect(40, 170, 130, 170 + row));
    titleDisplay_->setName("Title");
    addComponent(titleDisplay_);
    raceDisplay_ = one_item_display(zul::Rect(140, 170, 300, 170 + row));
    raceDisplay_->setName("Race");
    addComponent(raceDisplay_);

    smallPicture_ = new alw::BitmapProc("AvatarSmall", avatar_picture("guest_small_avatar"), kSmallAt);
    smallPicture_->setAlpha(true);
    addComponent(smallPicture_);
    largePicture_ = new alw::BitmapProc("AvatarLarge", avatar_picture("guest_large_avatar"), kLargeAt);
    largePicture_->setAlpha(true);
    addComponent(largePicture_);
    // One of the two borders, by chance, 55 pixels left of and 45 above the large picture.
    auto* border = new alw::BitmapProc("border", avatar_picture("border_good_" + std::to_string(zul::random_d2())),
                                       zul::Point(kLargeAt.x - 55, kLargeAt.y - 45));
    border->setAlpha(true);
    addComponent(border);

    // The status line starts 5 pixels below whichever bottom is lower, the border's or the large
    // picture's. With a border bottom of 300 and a picture bottom of 250 it starts at y 305.
    const zul::Point statusAt(kStatusX,
                              std::max(border->y + border->h, largePicture_->y + largePicture_->h) + kStatusGap);
    status_ = new alw::StaticText(get_font_play_console(), "", alw::color_red, statusAt, kStatusWidth, 0, nullptr,
                                  nullptr);
    status_->setName("Status");
    addComponent(status_);

    // The arrows flank the small picture: with kSmallAt at (80, 20), previous sits at (30, 35) and
    // next at (160, 35).
    previousArrow_ = new Button(font, alw::ButtonBase::ePlain, false, 4, kSmallAt + zul::Point(-50, 15), this,
                                &ProfileDialog::onPreviousAvatar, "", "PreviousAvatar", -1);
    addComponent(previousArrow_);
    nextArrow_ = new Button(font, alw::ButtonBase::ePlain, false, 5, kSmallAt + zul::Point(80, 15), this,
                            &ProfileDialog::onNextAvatar, "", "NextAvatar", -1);
    addComponent(nextArrow_);

    const PlayerProfile& profile = application->getProfile();
    // Shared by both radio buttons: the button that was clicked decides the sex, so clicking
    // Female calls setSex(false).
    const auto onSex = [](alw::AllegroDialogBase* dialog, alw::RadioButtonProc* button) {
        if (auto* board = dynamic_cast<ProfileDialog*>(dialog))
            board->setSex(button == board->maleButton_);
        return D_O_K;
    };
    const bool male = profile.getAvatar().male;
    maleButton_ = new alw::RadioButtonProc("Male", "Male", zul::Point(220, 30), 1, 0, male, onSex);
    addComponent(maleButton_);
    femaleButton_ = new alw::RadioButtonProc("Female", "Female", zul::Point(220, 50), 1, 0, !male, onSex);
    addComponent(femaleButton_);

    checkButton_ = new Button(font, alw::ButtonBase::ePlain, false, 1, zul::Point(540, 380), this,
                              &ProfileDialog::checkName, kCheck, kCheck, -1);
    addComponent(checkButton_);
    checkButton_->setToolTip("Check name availability on Vediru Zevovu.");

    // The selector is filled here, before setSex or select below need avatars to choose from.
    prepareAvatars();

    alw::Font* linkFont = get_font_play16();
    const std::string linkText = "Register at " + registerAddress();
    const zul::Point linkAt(200, 435);
    registerLink_ = new alw::Label(linkFont, linkText, alw::color_white, linkAt);
    registerLink_->setName("Register");
    registerLink_->setClickHandler([](alw::AllegroDialogBase*, alw::Label*) {
        zul::shell_open(registerAddress());
        return D_O_K;
    });
    addComponent(registerLink_);
    registerLink_->setToolTip(
        "If you haven't registered on our Vediru Zevovu, please do so.\nTo gain access to network play click on this "
        "link and complete web registration form.\n(New browser window will be opened)");
    addComponent(new alw::StaticLine(alw::color_white, linkAt + zul::Point(0, linkFont->getHeight() + 2),
                                     linkFont->getTextWidth(linkText)));

    StatesBaseBoardDialog::construct();

    show_item(titleDisplay_, profile.getTitle());
    // The guest starts with an empty name, so Apply and Check begin disabled with the empty-name
    // message shown, and the avatars are male.
    if (profile.isGuest()) {
        validateName("");
        setSex(true);
    } else {
        nameInput_->setText(profile.getName());
        // Typing adds to the name.
        nameInput_->moveCaretEnd();
        validateName(profile.getName());
        // When the profile's avatar is not among the loaded ones, the sex is not set and the guest
        // pictures stay.
        if (selector_.select(profile.getAvatar()))
            setSex(profile.getAvatar().male);
    }
}

void ProfileDialog::onInitPlayer() { focusComponent(nameInput_); }

void ProfileDialog::onComponentMessage(alw::DialogComponent* component, int msg, int, int) {
    // Hands focus back to the name field after a click on another widget, so keys keep going to
    // the name.
    refocusAfterClick(nameInput_, component, msg);
}

void ProfileDialog::nameKey(int code) {
    // Every key checks the name again before Enter is looked at, so Enter acts on the name as it
    // now stands.
    validateName(nameInput_->getText());
    const alw::DialogComponent* apply = findComponent(kApply);
    if (code == alw::TextInputProc::eEnter && apply && apply->isEnabled())
        onNext();
}

std::string ProfileDialog::registerAddress() { return "https://" + get_battle_server_host() + "/register"; }

void ProfileDialog::prepareAvatars() {
    const char* const where = "game::ProfileDialog::prepareAvatars";
    ZUL_LOG_INFO(where) << "prepareAvatars()";
    auto resources = alw::ResourceManager::getInstance();
    std::list<std::string> names;
    // Lists every object name in the datafile. Names whose avatar info is not valid, such as
    // borders, are skipped below.
    resources->listObjectNames(kAvatars, names);
    for (const std::string& name : names) {
        ZUL_LOG_INFO(where) << name;
        AvatarInfo avatar = make_avatar_info(name);
        if (!avatar.isValid())
            continue;
        // Takes the datafile's own object rather than a copy.
        avatar.picture = static_cast<BITMAP*>(resources->getObject(kAvatars, name));
        ZUL_LOG_INFO(where) << "Valid! Pic = " << static_cast<const void*>(avatar.picture);
        selector_.add(avatar);
    }
}

int ProfileDialog::validateName(const std::string& name) {
    // The check is made against the current profile's name. The status line shows the check's
    // message for every code, accepted or not.
    const int code = check_profile_name(name, application->getProfile().getName());
    const bool accepted = code == eNameAccepted;
    // Apply and Check are enabled together, only while the name is accepted.
    for (const char* button : {kApply, kCheck})
        if (alw::DialogComponent* found = findComponent(button))
            found->setEnabled(accepted);
    showNameError(code);
    return code;
}

void ProfileDialog::showNameError(int code) { setStatus(profile_name_message(code), alw::color_red); }

void ProfileDialog::setStatus(const std::string& text, int color) {
    if (!status_)
        return;
    status_->setFgColor(color);
    // Wraps the text to kStatusWidth, the large picture's width.
    status_->setText(text, kStatusWidth, 0);
    // The Check button's tooltip, shown while the pointer rests on the button, was placed clear
    // of the status as it was then: it is placed anew, clear of the new lines.
    if (checkButton_ && checkButton_->getToolTipId() != zul::Event::eInvalidId) {
        checkButton_->hideToolTip();
        checkButton_->showToolTip();
    }
}

void ProfileDialog::setSex(bool male) {
    // The selector is narrowed to the chosen sex before the pictures, race and arrows are read
    // from it.
    selector_.setMale(male);
    // The radio buttons follow also when the sex was set from the profile.
    for (alw::RadioButtonProc* button : {maleButton_, femaleButton_})
        if (button)
            button->setSelected((button == maleButton_) == male);
    showPictures();
    updateRace();
    updateArrows();
    show_item(titleDisplay_, male ? "Lord" : "Lady");
}

void ProfileDialog::stepAvatar(bool forward) {
    // The pictures change only when the selector actually moved. The race and arrows are refreshed
    // either way.
    if (selector_.step(forward))
        showPictures();
    updateRace();
    updateArrows();
}

void ProfileDialog::showPictures() {
    const AvatarSelector::Pair current = selector_.current();
    // An empty picture name, meaning no avatar of that kind, leaves the bitmap already shown.
    if (smallPicture_ && !current.small.pictureName.empty())
        smallPicture_->setBitmap(avatar_picture(current.small.pictureName));
    if (largePicture_ && !current.large.pictureName.empty())
        largePicture_->setBitmap(avatar_picture(current.large.pictureName));
}

void ProfileDialog::updateArrows() {
    const std::pair<bool, bool> possible = selector_.arrowState();
    if (previousArrow_)
        previousArrow_->setEnabled(possible.first);
    if (nextArrow_)
        nextArrow_->setEnabled(possible.second);
}

void ProfileDialog::updateRace() {
    // A group with no entry in raceNumbers_ leaves the race display as it was.
    const auto found = raceNumbers_.find(selector_.current().small.group);
    if (found != raceNumbers_.end())
        show_item(raceDisplay_, raceNames_[static_cast<std::size_t>(found->second)]);
}

void ProfileDialog::checkName() {
    // Without a name field an empty name is sent. The outcome indexes the colours: 0 green, 1 red,
    // 2 yellow.
    const bserver::NameCheck check = bserver::check_name_on_service(nameInput_ ? nameInput_->getText() : "");
    const int colors[] = {alw::color_green, alw::color_red, alw::color_yellow};
    setStatus(check.text, colors[check.outcome]);
}

void ProfileDialog::onNext() {
    const std::string name = nameInput_ ? nameInput_->getText() : std::string();
    // Checked again because Enter also reaches this method. An unaccepted name does nothing and
    // leaves the board open.
    if (check_profile_name(name, application->getProfile().getName()) != eNameAccepted)
        return;
    AvatarInfo avatar = selector_.current().small;
    // Without avatar pictures the profile keeps its own.
    if (avatar.pictureName.empty())
        avatar = application->getProfile().getAvatar();
    // The title shown, Lord or Lady, is used. Without a selected item the profile keeps its title.
    const std::string* title = titleDisplay_ ? titleDisplay_->getSelectedItem() : nullptr;
    if (!application->applyProfile(name, title ? *title : application->getProfile().getTitle(), avatar)) {
        // On failure the board stays open and names the profile's file in the status line.
        setStatus("Could not save " + profile_path(name), alw::color_red);
        return;
    }
    perform_application_action(kStateGameMenu);
}

void ProfileDialog::onBack() { perform_application_action(kStateGameMenu); }

}  // namespace game
