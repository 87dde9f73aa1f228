/*
 * Implements the two dialog bases and the helper that drives the application's state machine. A
 * board dialog is centred from the screen size and gets its sprite manager and widget opacity only
 * in construct. A menu dialog loads two link pictures once and gives the link widget a clone of
 * the plain one. Static handlers swap clones on pointer enter and leave, finding the dialog by
 * dynamic_cast. Both dialogs draw on the double buffer's back buffer.
 */
#include "app/state_dialogs.h"

#include "alw/button.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/resource_manager.h"
#include "app/application.h"
#include "app/common/quorvane_config.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "app/scene.h"
#include "app/screen_utils.h"
#include "app/startup.h"
#include "play/game_menu_bar.h"
#include "zul/dir.h"
#include "zul/log.h"

namespace game {

namespace {

constexpr int kBoardWidth = 640;
constexpr int kBoardHeight = 480;
constexpr int kBoardOpacity = 168;
constexpr int kNavigationStyle = 1;
const char* const kLinkImage = "assets/skins/common/menu_top.tga";
const char* const kLinkFocusedImage = "assets/skins/common/menu_top_focused.tga";

// Null while no application object exists, so a dialog made then gets no sprite manager.
std::shared_ptr<alw::SpriteManager> scene_sprites() {
    return application ? application->getSceneManager().getSpriteManager() : nullptr;
}

// Reads one Point member of the current layout through a pointer to member; with no layout it
// returns a default-constructed Point.
zul::Point layout_point(zul::Point ResolutionConfig::*field) {
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    return layout ? (*layout).*field : zul::Point();
}

}  // namespace

void perform_application_action(const std::string& name) {
    // With no application nothing happens and nothing is logged; with no current state, or an
    // action the state lacks, only a warning is logged.
    if (!application)
        return;
    const std::shared_ptr<zul::fsm::FSMState> state = application->getCurrentState();
    if (!state || !state->getAction(name)) {
        ZUL_LOG_WARNING("game::perform_application_action") << "the screen \"" << name << "\" is not offered here";
        return;
    }
    application->performAction(name);
}

// ---- Board

StatesBaseBoardDialog::StatesBaseBoardDialog()
    : alw::AllegroDialogBase("", centre_offset(screen_size().x, kBoardWidth),
                             centre_offset(screen_size().y, kBoardHeight), alw::DoubleBuffer::getBuffer()) {}

// A copy of the board picture placed at the dialog's origin; added first, it lies under every
// later component.
void StatesBaseBoardDialog::addBackground() {
    addComponent(new alw::BitmapProc(
        "", alw::ResourceManager::getInstance()->getBitmapCopy("gui/dialogs", "dialog640x480"), zul::Point(0, 0)));
}

void StatesBaseBoardDialog::addNavigationButtons(const std::string& next, const std::string& back,
                                                 const std::string& quit, int nextMode, int backMode, int quitMode) {
    using Button = alw::ButtonProc<StatesBaseBoardDialog>;
    alw::Font* font = get_font_sylfaen15();
    // Positions are relative to the board, so the forward button sits 540 pixels right of the
    // board's left edge.
    addComponent(new Button(font, nextMode, false, kNavigationStyle, zul::Point(540, 430), this,
                            &StatesBaseBoardDialog::onNext, next, next, -1));
    addComponent(new Button(font, backMode, false, kNavigationStyle, zul::Point(30, 430), this,
                            &StatesBaseBoardDialog::onBack, back, back, -1));
    addComponent(new Button(font, quitMode, true, kNavigationStyle, zul::Point(110, 430), this,
                            &StatesBaseBoardDialog::onQuit, quit, quit, -1));
}

// Both settings are made before the base construct builds the dialog.
void StatesBaseBoardDialog::construct() {
    setSpriteManager(scene_sprites());
    setComponentsOpacity(kBoardOpacity, false);
    alw::AllegroDialogBase::construct();
}

void StatesBaseBoardDialog::onQuit() { confirm_quit_from_menu(); }

// ---- Menu

StatesBaseMenuDialog::StatesBaseMenuDialog()
    : alw::AllegroDialogBase("", 0, 0, alw::DoubleBuffer::getBuffer()) {
    setSpriteManager(scene_sprites());
    linkImage_.load(kLinkImage);
    linkFocusedImage_.load(kLinkFocusedImage);
    // A failed load only logs; the link widget is still built, from a clone of the empty picture.
    if (linkImage_.empty())
        ZUL_LOG_WARNING("game::StatesBaseMenuDialog") << "cannot load " << kLinkImage;
    // The widget gets its own clone, and the two stored pictures stay with the dialog for the
    // hover handler to clone again.
    link_ = new alw::BitmapProc("", linkImage_.clone(), layout_point(&ResolutionConfig::siteLinkPos));
    link_->setClickHandler(&StatesBaseMenuDialog::onLinkClick);
    link_->setMouseHandler(&StatesBaseMenuDialog::onLinkMouse);
    link_->setAlpha(true);
    addComponent(link_);
    link_->setToolTip("Click to navigate to\n" + siteAddress() + " !");
}

StatesBaseMenuDialog::~StatesBaseMenuDialog() {
    linkFocusedImage_.reset();
    linkImage_.reset();
}

std::string StatesBaseMenuDialog::siteAddress() { return "https://" + get_battle_server_host(); }

int StatesBaseMenuDialog::onLinkMouse(alw::AllegroDialogBase* dialog, alw::BitmapProc* picture, bool inside) {
    // The handler is static and receives the dialog as a base pointer; a dialog of another type or
    // a null picture leaves the picture unchanged.
    auto* menu = dynamic_cast<StatesBaseMenuDialog*>(dialog);
    if (menu && picture)
        picture->setBitmap((inside ? menu->linkFocusedImage_ : menu->linkImage_).clone());
    return 0;
}

int StatesBaseMenuDialog::onLinkClick(alw::AllegroDialogBase* /*dialog*/, alw::BitmapProc* /*picture*/) {
    // Both parameters are ignored; the click only opens siteAddress().
    zul::shell_open(siteAddress());
    return 0;
}

}  // namespace game
