/*
 * Builds the options screens as states of the application's state machine. Each state's
 * constructor registers the state changes its screen may ask for, and its setUp posts its dialog
 * after the base set-up. The dialogs' buttons call perform_application_action with a state id,
 * which picks one of those registered actions. The sound and video boards read the application's
 * options when they are built and write them back in applyChanges. The sound board also passes its
 * values to the sound player at once, and both boards save the options. parse_volume turns a
 * volume field's text into the value that is kept.
 */
#include "app/options_states.h"

#include <cctype>

#include "alw/button.h"
#include "alw/colors.h"
#include "alw/font.h"
#include "alw/text_input.h"
#include "alw/ui_manager.h"
#include "alw/widgets.h"
#include "app/application.h"
#include "app/common/quorvane_options.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "app/scene.h"
#include "sound/game_sounds.h"
#include "sound/sound_player.h"
#include "zul/log.h"

namespace game {

namespace {

// The top of the volume range: both the value a volume above it is clamped to and the value 0
// becomes.
constexpr int kMaxVolume = 100;
// The most characters a volume field takes, so a field holds at most "999" before parse_volume
// clamps it.
constexpr int kVolumeDigits = 3;
// Component name of the board's Apply button, shared by the navigation buttons, the key handler
// and the tooltip lookup.
const char* const kApply = "Apply";
// Component names of the two volume fields; the key handler and applyChanges find the fields by
// these names.
const char* const kMusicVolume = "MusicVolume";
const char* const kSoundVolume = "SoundVolume";

// Looks a component up by name and casts it to the wanted widget type, giving null when the name
// is absent or the widget is of another type, so callers just skip it.
template <class Component>
Component* find(alw::AllegroDialogBase& dialog, const char* name) {
    return dynamic_cast<Component*>(dialog.findComponent(name));
}

// Hands a newly built dialog to the state's UI manager in a UIEvent. Without a UI manager the
// dialog is deleted here instead, so nothing is left holding it.
void post_blocking(GameState& state, alw::AllegroDialogBase* dialog) {
    if (state.getUIManager())
        state.getUIManager()->postEvent(new alw::UIEvent(dialog, true));
    else
        delete dialog;
}

// Where the options menu's buttons start: the resolution layout's main menu position, or a
// default-constructed point when there is no layout.
zul::Point main_menu_origin() {
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    return layout ? layout->mainMenuPos : zul::Point();
}

}  // namespace

// The length limit comes before any arithmetic: nine digits at most reach 999999999, which fits an
// int, so the sum below cannot overflow. Traced: "042" gives 42, "150" gives 100, "0" gives 100,
// "4a" and "" give -1.
int parse_volume(const std::string& text) {
    if (text.empty() || text.size() > 9)
        return -1;
    int value = 0;
    for (char c : text) {
        // The cast to unsigned char keeps std::isdigit defined for characters with the high bit
        // set.
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
        value = value * 10 + (c - '0');
    }
    // 0 is the loudest, as the sound player has it: it refuses a volume of 0 and keeps its own,
    // the full one at start.
    return value == 0 || value > kMaxVolume ? kMaxVolume : value;
}

// ---- States

StateOptions::StateOptions(QuorVane* owner, QuorvaneSceneManager* scene)
    : GameStateCredits(kStateOptions, owner, scene) {
    // Back goes to the game menu through the application's factory. The three option screens are
    // built by this state's own factories, which are bound to this object.
    addApplicationAction(kStateGameMenu, &QuorVane::createGameMenuState);
    addAction(std::make_shared<zul::fsm::FSMAction<StateOptions>>(kStateSoundOptions,
                                                                  &StateOptions::createSoundOptionsState, this));
    addAction(std::make_shared<zul::fsm::FSMAction<StateOptions>>(kStateVideoOptions,
                                                                  &StateOptions::createVideoOptionsState, this));
    addAction(std::make_shared<zul::fsm::FSMAction<StateOptions>>(kStateGameOptions,
                                                                  &StateOptions::createGameOptionsState, this));
}

// The base set-up runs first, and the menu dialog is posted after it.
void StateOptions::setUp() {
    ZUL_LOG_INFO("game::StateOptions::setUp") << "StateOptions::setUp()";
    GameStateCredits::setUp();
    post_blocking(*this, new OptionsDialog());
}

// The new state gets the same application and scene manager as this one. The FSMEvent carries it
// to the state machine.
std::shared_ptr<zul::fsm::FSMEvent> StateOptions::createSoundOptionsState() {
    return std::make_shared<zul::fsm::FSMEvent>(std::make_shared<StateSoundOptions>(&application(), scene_));
}

std::shared_ptr<zul::fsm::FSMEvent> StateOptions::createVideoOptionsState() {
    return std::make_shared<zul::fsm::FSMEvent>(std::make_shared<StateVideoOptions>(&application(), scene_));
}

std::shared_ptr<zul::fsm::FSMEvent> StateOptions::createGameOptionsState() {
    return std::make_shared<zul::fsm::FSMEvent>(std::make_shared<StateGameOptions>(&application(), scene_));
}

StateSoundOptions::StateSoundOptions(QuorVane* owner, QuorvaneSceneManager* scene)
    : GameMenuStateBase(kStateSoundOptions, owner, scene) {
    // Quit and Options are the only changes this screen registers. The board's Back performs
    // Options, which returns to the options menu.
    addApplicationAction(kStateQuit, &QuorVane::quit);
    addApplicationAction(kStateOptions, &QuorVane::createOptionsState);
}

// Same order as the options menu: base set-up, then the sound board.
void StateSoundOptions::setUp() {
    ZUL_LOG_INFO("game::StateSoundOptions::setUp") << "StateSoundOptions::setUp()";
    GameMenuStateBase::setUp();
    post_blocking(*this, new SoundOptionsDialog());
}

StateVideoOptions::StateVideoOptions(QuorVane* owner, QuorvaneSceneManager* scene)
    : GameMenuStateBase(kStateVideoOptions, owner, scene) {
    addApplicationAction(kStateQuit, &QuorVane::quit);
    addApplicationAction(kStateOptions, &QuorVane::createOptionsState);
}

void StateVideoOptions::setUp() {
    ZUL_LOG_INFO("game::StateVideoOptions::setUp") << "StateVideoOptions::setUp()";
    GameMenuStateBase::setUp();
    post_blocking(*this, new VideoOptionsDialog());
}

// Registers Quit and Options like the other option screens, although its setUp posts no dialog.
StateGameOptions::StateGameOptions(QuorVane* owner, QuorvaneSceneManager* scene)
    : GameState(kStateGameOptions, owner, scene) {
    addApplicationAction(kStateQuit, &QuorVane::quit);
    addApplicationAction(kStateOptions, &QuorVane::createOptionsState);
}

// ---- Options menu

OptionsDialog::OptionsDialog() {
    using Button = alw::ButtonProc<OptionsDialog>;
    // One table row per button: its caption, which is also used as the button's name, and the
    // member that is called on click.
    struct Row {
        const char* caption;
        void (OptionsDialog::*onClick)();
    };
    static const Row kRows[] = {{"Sound", &OptionsDialog::onSound},
                                {"Video", &OptionsDialog::onVideo},
                                {"Game", &OptionsDialog::onGame},
                                {"Back", &OptionsDialog::onBack}};
    // Each button sits 50 pixels below the previous one, and the first sits 50 below the origin.
    // With an origin y of 100 the buttons land at 150, 200, 250 and 300.
    zul::Point at = main_menu_origin();
    for (const Row& row : kRows) {
        at.y += 50;
        auto* button = new Button(get_font_sylfaen15(), alw::ButtonBase::eExit, false, 1, at, this, row.onClick,
                                  row.caption, row.caption, -1);
        addComponent(button);
        // The Game button is built like the others but disabled, so its state is never reached
        // from this menu.
        if (row.onClick == &OptionsDialog::onGame)
            button->setEnabled(false);
    }
    // construct runs after every button has been added.
    alw::AllegroDialogBase::construct();
}

void OptionsDialog::onSound() { perform_application_action(kStateSoundOptions); }
void OptionsDialog::onVideo() { perform_application_action(kStateVideoOptions); }
void OptionsDialog::onGame() { perform_application_action(kStateGameOptions); }
void OptionsDialog::onBack() { perform_application_action(kStateGameMenu); }

// ---- Option boards

void OptionsBoardDialog::onBack() { perform_application_action(kStateOptions); }

// Returns the application's own options object, not a copy. Each board edits it in place.
QuorvaneOptions& OptionsBoardDialog::options() { return *application->getOptions(); }

void OptionsBoardDialog::addTitle(const std::string& title, const std::string& first, const std::string& second) {
    alw::Font* font = get_font_sylfaen24();
    addComponent(new alw::StaticText(font, title, alw::color_black, zul::Point(165, 50), 295, 0, nullptr, nullptr));
    // The underline sits right under the title's text line and is as wide as the title's rendered
    // text.
    addComponent(new alw::StaticLine(alw::color_black, zul::Point(165, 50 + font->getHeight()), font->getTextWidth(title)));
    addComponent(new alw::Label(font, first, alw::color_black, zul::Point(150, 120)));
    addComponent(new alw::Label(font, second, alw::color_black, zul::Point(150, 220)));
}

SoundOptionsDialog::SoundOptionsDialog() {
    // The initial switch states and volumes are read from the stored options once, here.
    const QuorvaneOptions& values = options();
    addBackground();
    addNavigationButtons(kApply, "Back", "Quit", alw::ButtonBase::ePlain, alw::ButtonBase::eExit,
                         alw::ButtonBase::ePlain);
    addTitle("SOUND OPTIONS", "Music Volume:", "Sound Volume:");
    struct Group {
        const char* on;
        const char* onCaption;
        const char* off;
        const char* offCaption;
        const char* volume;
        const char* tooltip;
        bool switchedOn;
        int level;
        int y;
        int group;
    };
    // Music occupies the rows from y 150 and sound the rows from y 250. Each pair of switches has
    // its own radio group (1 and 2), so choosing Music Off does not touch the sound switches.
    const Group groups[] = {
        {"MusicOn", "Music On", "MusicOff", "Music Off", kMusicVolume, "Music volume (1 - 100, 0 = Max)",
         values.musicOn, values.musicVolume, 150, 1},
        {"SoundOn", "Sound On", "SoundOff", "Sound Off", kSoundVolume, "Sound volume (1 - 100, 0 = Max)",
         values.soundOn, values.soundVolume, 250, 2},
    };
    for (const Group& g : groups) {
        // On and Off start opposite, taken from the stored switch.
        addComponent(new alw::RadioButtonProc(g.on, g.onCaption, zul::Point(170, g.y), g.group, 1, g.switchedOn, nullptr));
        addComponent(
            new alw::RadioButtonProc(g.off, g.offCaption, zul::Point(170, g.y + 30), g.group, 1, !g.switchedOn, nullptr));
        // The field's box starts 10 pixels below its group's On button. It shows the stored
        // volume, takes digits only and holds at most kVolumeDigits characters.
        auto* field = new alw::TextInputProc(get_font_sylfaen15(), g.volume, kVolumeDigits,
                                             zul::Rect(280, g.y + 10, 320, g.y + 30), std::to_string(g.level),
                                             alw::TextInputProc::eDigits);
        // The handler runs on each key the field takes, so Apply follows the fields' contents as
        // the player types.
        field->setKeyHandler(&SoundOptionsDialog::enable_apply_if_not_empty);
        addComponent(field);
        field->setToolTip(g.tooltip);
    }
    // construct runs after every widget has been added.
    StatesBaseBoardDialog::construct();
}

void SoundOptionsDialog::enable_apply_if_not_empty(alw::AllegroDialogBase* dialog, alw::TextInputProc* /*input*/,
                                                   int /*code*/, int /*character*/) {
    // Works on the dialog it is given rather than an instance, so the static handler can serve
    // both fields.
    if (!dialog)
        return;
    alw::DialogComponent* apply = dialog->findComponent(kApply);
    if (!apply)
        return;
    // A field that cannot be found does not block Apply. An empty field parses to -1 and disables
    // it, so "" or any non-number in either field greys Apply out until it is fixed.
    bool numbers = true;
    for (const char* name : {kMusicVolume, kSoundVolume})
        if (auto* field = find<alw::TextInputProc>(*dialog, name))
            numbers = numbers && parse_volume(field->getText()) >= 0;
    apply->setEnabled(numbers);
}

void SoundOptionsDialog::applyChanges() {
    const char* const where = "game::SoundOptionsDialog::applyChanges";
    QuorvaneOptions& values = options();
    // Each component is looked up by name, and a missing one leaves its option unchanged.
    if (auto* on = find<alw::RadioButtonProc>(*this, "MusicOn")) {
        ZUL_LOG_INFO(where) << "MusicOn component found";
        values.musicOn = on->isSelected();
        ZUL_LOG_INFO(where) << "MusicOn = " << (values.musicOn ? 1 : 0);
    }
    if (auto* field = find<alw::TextInputProc>(*this, kMusicVolume)) {
        ZUL_LOG_INFO(where) << "MusicVolume component found";
        // An unparsable text keeps the previous volume. A parsed 0 is stored as 100.
        const int volume = parse_volume(field->getText());
        if (volume >= 0)
            values.musicVolume = volume;
        // The box shows what is kept (0 or a volume above 100 is kept as 100).
        field->setText(std::to_string(values.musicVolume));
    }
    if (auto* on = find<alw::RadioButtonProc>(*this, "SoundOn")) {
        ZUL_LOG_INFO(where) << "SoundOn component found";
        values.soundOn = on->isSelected();
        ZUL_LOG_INFO(where) << "SoundOn = " << (values.soundOn ? 1 : 0);
    }
    if (auto* field = find<alw::TextInputProc>(*this, kSoundVolume)) {
        ZUL_LOG_INFO(where) << "SoundVolume component found";
        const int volume = parse_volume(field->getText());
        if (volume >= 0)
            values.soundVolume = volume;
        // The box shows what is kept (0 or a volume above 100 is kept as 100).
        field->setText(std::to_string(values.soundVolume));
    }
    // The values are copied into the sound module's own struct and applied to the sound player
    // before the options are saved, so the new volumes take effect without a restart.
    qvsound::SoundOptions sound;
    sound.musicOn = values.musicOn;
    sound.musicVolume = values.musicVolume;
    sound.soundOn = values.soundOn;
    sound.soundVolume = values.soundVolume;
    qvsound::apply_sound_options(application->getSoundPlayer(), sound);
    application->saveOptions();
}

VideoOptionsDialog::VideoOptionsDialog() {
    const QuorvaneOptions& values = options();
    addBackground();
    addNavigationButtons(kApply, "Back", "Quit", alw::ButtonBase::ePlain, alw::ButtonBase::eExit,
                         alw::ButtonBase::ePlain);
    addTitle("VIDEO OPTIONS", "Mode:", "Resolution:");
    // Present only when the navigation buttons created Apply under kApply.
    if (alw::DialogComponent* apply = findComponent(kApply))
        apply->setToolTip("Changes will be available after restart!");
    // The radio buttons reflect the stored values: group 1 is the screen mode and group 2 the
    // resolution. Low is selected only for 800x600 and High only for 1024x768, so any other stored
    // resolution leaves neither selected.
    const bool high = values.resolution == VideoOptions::eRes1024x768;
    addComponent(new alw::RadioButtonProc("Full", "Full Screen", zul::Point(170, 150), 1, 1, values.fullscreen, nullptr));
    addComponent(new alw::RadioButtonProc("Windowed", "Windowed", zul::Point(170, 180), 1, 1, !values.fullscreen, nullptr));
    addComponent(new alw::RadioButtonProc("Low", "Low (800x600)", zul::Point(170, 250), 2, 1,
                                          values.resolution == VideoOptions::eRes800x600, nullptr));
    addComponent(new alw::RadioButtonProc("High", "High (1024x768)", zul::Point(170, 280), 2, 1, high, nullptr));
    StatesBaseBoardDialog::construct();
}

void VideoOptionsDialog::applyChanges() {
    const char* const where = "game::VideoOptionsDialog::applyChanges";
    QuorvaneOptions& values = options();
    if (auto* full = find<alw::RadioButtonProc>(*this, "Full")) {
        ZUL_LOG_INFO(where) << "Video mode component found";
        values.fullscreen = full->isSelected();
        ZUL_LOG_INFO(where) << "Full screen = " << (values.fullscreen ? 1 : 0);
    }
    // Only High is read: High unselected, including when neither was selected, stores 800x600.
    if (auto* high = find<alw::RadioButtonProc>(*this, "High")) {
        ZUL_LOG_INFO(where) << "Video mode component found";
        values.resolution = high->isSelected() ? VideoOptions::eRes1024x768 : VideoOptions::eRes800x600;
        ZUL_LOG_INFO(where) << "High resolution = " << (high->isSelected() ? 1 : 0);
    }
    // Cleared every time Apply is pressed, even when neither component was found.
    values.useDefaults = false;
    application->saveOptions();
}

}  // namespace game
