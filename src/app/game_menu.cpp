/*
 * Builds and drives the main menu dialog. The constructor adds one button per row of a table, each
 * row tied to a member handler and to the state action that enables it, then builds the profile
 * area: avatar button, greeting label and profile combo box. Enabling goes through state_offers,
 * which asks the application's current state for the action. Campaign and Network also go through
 * set_refusable, which disables them for the Guest profile. Choosing a profile loads it, saves the
 * options and refreshes the avatar, greeting and those two buttons; most click handlers just pass
 * an action to perform_application_action.
 */
#include "app/game_menu.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "alw/allegro_config.h"
#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/font.h"
#include "alw/resource_manager.h"
#include "alw/widgets.h"
#include "app/application.h"
#include "app/common/network_game.h"
#include "app/common/player_profile.h"
#include "app/common/profile_account.h"
#include "app/common/quorvane_options.h"
#include "app/common/turn_services.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "bserver/curl_request.h"
#include "play/game_menu_bar.h"
#include "play/online_dialogs.h"
#include "zul/log.h"

namespace game {

namespace {

const char* const kCreateNew = "<Create new...>";
const char* const kGuest = "Guest";
constexpr int kButtonStyle = 1;

// Compares lengths first, then each character after tolower; the unsigned char cast keeps negative
// chars away from tolower, where they would be undefined.
bool same_ignoring_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Any spelling counts, e.g. "GUEST".
bool is_guest(const std::string& name) { return same_ignoring_case(name, kGuest); }

// The current profile's name as the game logic knows it; "Guest" for the guest profile.
std::string current_profile_name() {
    const qvx::ProfileInfo profile = qvx::game_logic().profile();
    return profile.isGuest() ? std::string(kGuest) : profile.name;
}

// Guest disables the button whatever the state offers; otherwise the state decides. The tooltip
// follows only the guest flag, so a button disabled for a missing state still shows the ordinary
// tip. A null button is ignored.
void set_refusable(alw::DialogComponent* button, bool guest, const std::string& action, const char* guestTip,
                   const char* otherTip) {
    if (!button)
        return;
    button->setEnabled(!guest && state_offers(action));
    button->setToolTip(guest ? guestTip : otherTip);
}

}  // namespace

std::string greeting_text(const std::string& profileName) { return "Greetings, " + profileName + "!"; }

bool state_offers(const std::string& action) {
    // True only when the application, its current state and that state's action all exist;
    // otherwise every button tied to the action stays disabled.
    return application && application->getCurrentState() && application->getCurrentState()->getAction(action);
}

GameMenuDialog::GameMenuDialog(bool resumable) {
    // One row per button: caption, component name, tooltip, handler, button mode, cancel flag and
    // the action checked for enabling.
    struct Row {
        const char* caption;
        const char* name;
        const char* tooltip;
        void (GameMenuDialog::*onClick)();
        int mode;
        bool cancel;
        // The action the button leads to: it is disabled when the menu does not offer it.
        const char* action;
    };
    // Rows go down the column in this order. eExit rows close the menu on click; ePlain rows keep
    // it open and leave closing to their handler, as Network does only when a game was picked.
    const Row rows[] = {
        {"Campaign", "", nullptr, &GameMenuDialog::onCampaign, alw::ButtonBase::eExit, false, kStateCampaign},
        {"Network", "Network", nullptr, &GameMenuDialog::onNetwork, alw::ButtonBase::ePlain, false, kStateNewGame},
        {"Tutorials", "", "Learn how to play.", &GameMenuDialog::onTutorials, alw::ButtonBase::eExit, false,
         kStateTutorials},
        {"Hotseat", "", "Play versus your friends on same computer.\nNo internet connection is required.",
         &GameMenuDialog::onHotseat, alw::ButtonBase::eExit, false, kStateNewGame},
        {"Resume", "", "Resume current game.", &GameMenuDialog::onResume, alw::ButtonBase::eExit, false,
         kStatePlayGame},
        {"Load", "", "Load saved game (hotseat).", &GameMenuDialog::onLoad, alw::ButtonBase::eExit, false,
         kStateLoadGame},
        {"Replay", "", "Load battle replay.", &GameMenuDialog::onReplay, alw::ButtonBase::eExit, false,
         kStateLoadReplay},
        {"Options", "", "Change game options.", &GameMenuDialog::onOptions, alw::ButtonBase::eExit, false,
         kStateOptions},
        {"Quit", "", "Exit game.", &GameMenuDialog::onQuit, alw::ButtonBase::ePlain, true, kStateQuit},
    };
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    // Without a layout the column starts at the origin.
    zul::Point at = layout ? layout->mainMenuPos : zul::Point();
    for (const Row& row : rows) {
        // Each button sits 50 pixels below the one before, the first 50 below the layout point:
        // with mainmenu_pos at y 200, Campaign is at 250 and Quit at 650.
        at.y += 50;
        const bool isResume = row.onClick == &GameMenuDialog::onResume;
        // A resumable game gets a parchment box reaching 2 pixels past the Resume button's corner,
        // added just before that button.
        if (isResume && resumable)
            addComponent(new alw::StaticBoxProc(nullptr, zul::Rect(at.x - 2, at.y - 2, at.x + 72, at.y + 32), "",
                                                alw::color_parchment, -1, nullptr));
        auto* button = new Button(get_font_sylfaen15(), row.mode, row.cancel, kButtonStyle, at, this, row.onClick,
                                  row.caption, row.name, -1);
        addComponent(button);
        if (row.tooltip)
            button->setToolTip(row.tooltip);
        // Campaign and Network start with the Guest rule; showProfile in buildProfileArea applies
        // it again with the real profile name.
        if (row.onClick == &GameMenuDialog::onCampaign) {
            campaignButton_ = button;
            updateCampaignButton(button, kGuest);
        } else if (row.onClick == &GameMenuDialog::onNetwork) {
            networkButton_ = button;
            updateNetworkButton(button, kGuest);
        } else {
            // Resume also needs a resumable game.
            button->setEnabled(state_offers(row.action) && (!isResume || resumable));
        }
    }
    buildProfileArea();
    alw::AllegroDialogBase::construct();
}

void GameMenuDialog::buildProfileArea() {
    // The profile area has a fixed place, independent of the layout; the greeting sits 56 pixels
    // and the chooser 28 pixels above the avatar's top.
    const zul::Point p(90, 270);
    alw::Font* font = get_font_sylfaen15();
    addComponent(new alw::StaticBoxProc(font, zul::Rect(p.x - 2, p.y - 2, p.x + 61, p.y + 61), "",
                                        alw::color_dark_rose, alw::color_dark_rose, nullptr));
    // Each call takes a fresh copy of the guest picture, so the button's three pictures are
    // separate bitmaps.
    const auto avatar = [] { return alw::ResourceManager::getInstance()->getBitmapCopy("profile", "guest_small_avatar"); };
    // Without the profile screen a click on the avatar does nothing and keeps the menu open.
    const int mode = state_offers(kStateProfile) ? alw::ButtonBase::eExit : alw::ButtonBase::ePlain;
    avatarButton_ = new Button(font, mode, false, avatar(), avatar(), avatar(), p, this, &GameMenuDialog::onProfile,
                               "", "", -1);
    avatarButton_->setAlpha(true);
    addComponent(avatarButton_);
    avatarButton_->setToolTip("Click to edit your profile.");
    greeting_ = new alw::Label(font, "", alw::color_brown, zul::Point(p.x, p.y - 56));
    addComponent(greeting_);
    // Only the greeting and buttons follow the current profile here; the avatar keeps the guest
    // picture until showAvatar runs after a profile is chosen.
    showProfile(current_profile_name());

    const std::vector<std::string> names = fillProfileNames();
    const zul::Point corner(p.x, p.y - 28);
    // The width of sixteen 'M's, a wide letter, sets the chooser's width; its height grows with
    // the number of entries.
    const int width = font->getTextWidth(std::string(16, 'M'));
    const int height = font->getTextBlockHeight(static_cast<int>(names.size()), 2);
    chooser_ = new alw::ComboBox(font, this, names, zul::Rect(corner.x, corner.y, corner.x + width, corner.y + height));
    chooser_->setName("Profile");
    chooser_->setChangeHandler(&GameMenuDialog::onProfileComboChanged);
    addComponent(chooser_);
    chooser_->setToolTip("Click to change or create new profile.");
}

std::vector<std::string> GameMenuDialog::fillProfileNames() {
    // Without an application there is no current name, so no entry is moved first.
    const std::string current = application ? application->getOptions()->profile : std::string();
    std::vector<std::string> files;
    alw::find_files("profile/*.qvp", files);
    std::vector<std::string> names;
    for (const std::string& file : files) {
        // Drops the last four characters, the extension: "Ann.qvp" gives "Ann", while a name of
        // four characters or fewer gives empty and is skipped.
        const std::string name = file.size() > 4 ? file.substr(0, file.size() - 4) : std::string();
        if (name.empty())
            continue;
        if (name == current)
            names.insert(names.begin(), name);
        else
            names.push_back(name);
    }
    // The create entry is always last.
    names.push_back(kCreateNew);
    return names;
}

void GameMenuDialog::onProfileComboChanged(alw::AllegroDialogBase* dialog, alw::ComboBox* combo) {
    // The handler is static, so the dialog arrives as its base class; anything but a
    // GameMenuDialog is ignored.
    auto* menu = dynamic_cast<GameMenuDialog*>(dialog);
    if (!menu || !combo)
        return;
    const std::string* item = combo->getSelectedItem();
    // No selection passes an empty name, which onProfileChosen ignores.
    menu->onProfileChosen(item ? *item : std::string());
}

void GameMenuDialog::onProfileChosen(const std::string& name) {
    if (name.empty() || !application)
        return;
    PlayerProfile& profile = application->getProfile();
    // A file that cannot be read leaves everything as it was: the error is shown and the
    // chooser goes back to the current profile.
    const auto refused = [this, &profile](const std::exception& error) {
        ZUL_LOG_ERROR("game::GameMenuDialog::onProfileChosen") << error.what();
        show_popup_text(error.what());
        if (chooser_) {
            const std::vector<std::string>& items = chooser_->getItems();
            const auto found = std::find(items.begin(), items.end(), profile.getName());
            if (found != items.end())
                chooser_->select(static_cast<int>(found - items.begin()));
        }
    };
    // The Guest file is loaded into a copy and assigned only on success, so a failed load leaves
    // the current profile intact. The profile screen then opens to create the new one.
    if (same_ignoring_case(name, kCreateNew)) {
        PlayerProfile guest = profile;
        try {
            guest.setPath(profile_path(kGuest));
            guest.load();
        } catch (const std::exception& error) {
            refused(error);
            return;
        }
        profile = guest;
        onProfile();
        return;
    }
    try {
        // Only when loadProfile throws is the chooser reset and the options left unsaved.
        application->loadProfile(name);
    } catch (const std::exception& error) {
        refused(error);
        return;
    }
    // Options are saved only after a successful load.
    application->saveOptions();
    showAvatar();
    showProfile(profile.getName());
}

void GameMenuDialog::showAvatar() {
    PlayerProfile& profile = application->getProfile();
    auto resources = alw::ResourceManager::getInstance();
    std::string picture = profile.getAvatar().pictureName;
    alw::albitmap found(resources->getBitmapCopy("profile", picture));
    if (found.empty() && !picture.empty()) {
        // A picture that is gone: the avatar of that kind every group has, number 0 (the
        // profile keeps its own name when that one is missing too).
        picture.back() = '0';
        found.reset(resources->getBitmapCopy("profile", picture));
        if (!found.empty()) {
            try {
                profile.setAvatar(make_avatar_info(picture));
                // A failed save is only logged; the repaired picture is still shown.
                application->saveProfile();
            } catch (const std::exception& error) {
                ZUL_LOG_ERROR("game::GameMenuDialog::showAvatar") << error.what();
            }
        }
    }
    // With no picture found, the button keeps its current images.
    if (found.empty() || !avatarButton_)
        return;
    // The position is relative to the dialog: the button's absolute place minus the dialog's.
    avatarButton_->setPictures(found.clone(), found.clone(), found.clone(),
                               zul::Point(avatarButton_->x - getX(), avatarButton_->y - getY()),
                               avatarButton_->getName());
}

void GameMenuDialog::showProfile(const std::string& name) {
    if (greeting_)
        greeting_->setText(greeting_text(name), -1);
    updateNetworkButton(networkButton_, name);
    updateCampaignButton(campaignButton_, name);
}

void GameMenuDialog::updateNetworkButton(alw::DialogComponent* button, const std::string& profileName) {
    set_refusable(button, is_guest(profileName), kStateNewGame,
                  "Please create or change player profile.\n'Guest' profile is not permitted on Vediru Zevovu.",
                  "Network battles. Play on our battle server.\nSelect to see list of available network games.");
}

void GameMenuDialog::updateCampaignButton(alw::DialogComponent* button, const std::string& profileName) {
    set_refusable(button, is_guest(profileName), kStateCampaign,
                  "Please create or change player profile.\n'Guest' profile is not permitted in Campaign.",
                  "Experience epic singleplayer battles!");
}

void GameMenuDialog::onCampaign() { perform_application_action(kStateCampaign); }
void GameMenuDialog::onNetwork() {
    if (!application)
        return;
    ProfileAccount& account = application->getOnlineAccount();
    // A login belongs to one profile.
    if (account.profileName() != account.playerName()) {
        account.setGameToken("");
        account.setGameId("");
        account.setPlayerName("");
    }
    // Without a token the login dialog runs; cancelling it leaves the token empty, and the games
    // list is then skipped.
    if (account.gameToken().empty()) {
        std::string token;
        std::string userName;
        if (launch_login_dialog(token, userName)) {
            account.setGameToken(token);
            account.setPlayerName(userName);
        }
    }
    // The game and params start empty and are stored as the pending network game even when nothing
    // was picked.
    NetworkGameInfo game{std::string()};
    NetworkGameParams params;
    const std::string token = account.gameToken();
    if (!token.empty())
        launch_network_games_list_dialog(token, game, params);
    set_pending_network_game(game, params);
    // A non-empty uuid means a new game to set up. Otherwise a game id means an existing game to
    // load, which is first marked as a network game. Either way the menu closes itself before the
    // action.
    if (!params.uuid.empty()) {
        close(1);
        perform_application_action(kStateNewGame);
    } else if (!game.id.empty() && state_offers(kStateLoadGame)) {
        application->getGameLogic().gameType.network = true;
        close(1);
        perform_application_action(kStateLoadGame);
    }
}
void GameMenuDialog::onTutorials() { perform_application_action(kStateTutorials); }
void GameMenuDialog::onHotseat() {
    // A row without a game id: the new-game screens prepare a game of this computer.
    const std::string token = application ? application->getGameLogic().identity.token : std::string();
    set_pending_network_game(NetworkGameInfo(token), NetworkGameParams());
    perform_application_action(kStateNewGame);
}
void GameMenuDialog::onResume() { perform_application_action(kStatePlayGame); }
void GameMenuDialog::onLoad() { perform_application_action(kStateLoadGame); }
void GameMenuDialog::onReplay() { perform_application_action(kStateLoadReplay); }
void GameMenuDialog::onOptions() { perform_application_action(kStateOptions); }
void GameMenuDialog::onProfile() { perform_application_action(kStateProfile); }
void GameMenuDialog::onQuit() { confirm_quit_from_menu(); }

}  // namespace game
