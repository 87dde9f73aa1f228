/*
 * Builds the play screen's menu bar and routes its input. The constructor lays out four menu
 * buttons, End Turn and four army picture buttons from the resolution config. Each menu button
 * opens an Allegro MENU array below itself, and the army buttons act on the selected army. onKey
 * maps each key value through the shortcut table. The MENU arrays and options_flags are file-level
 * state shared by the menu procedures and the sync functions, which refresh the check marks and
 * the Resign! row just before their menu opens. In a computer player's turn the menus and End Turn
 * do nothing, and only rows marked anyTurn run.
 */
#include "play/game_menu_bar.h"

#include <allegro.h>

#include <vector>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/double_buffer.h"
#include "alw/menu.h"
#include "zul/geometry.h"
#include "alw/resource_manager.h"
#include "app/application.h"
#include "app/game_saves.h"
#include "app/screenshot.h"
#include "app/common/army_move.h"
#include "app/common/cheats.h"
#include "app/common/end_turn.h"
#include "app/common/help_pages.h"
#include "app/common/services.h"
#include "app/common/play_commands.h"
#include "app/common/selection.h"
#include "app/common/stack_orders.h"
#include "app/common/turn_services.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "app/scene.h"
#include "app/state_dialogs.h"
#include "bserver/curl_request.h"
#include "play/city_dialogs.h"
#include "play/dialog_runner.h"
#include "play/diplomacy_dialogs.h"
#include "play/map_input.h"
#include "play/outcome_dialogs.h"
#include "play/report_dialogs.h"
#include "play/score_dialogs.h"
#include "play/small_dialogs.h"
#include "play/standing_dialogs.h"
#include "play/turn_dialogs.h"

namespace {

// A menu button is 65 by 15 pixels and the next one starts 66 pixels on, leaving a one-pixel gap:
// with the bar at x 100 the four buttons start at 100, 166, 232 and 298.
constexpr int kMenuButtonWidth = 65;
constexpr int kMenuButtonHeight = 15;
constexpr int kMenuButtonStep = 66;
// The End Turn button is given button style 2 instead of three pictures of its own.
constexpr int kEndTurnStyle = 2;
// The army picture buttons stand in a column 25 pixels apart, from the configured icons point
// downwards.
constexpr int kArmyIconStep = 25;

// File's Quit asks without centring the question; confirm_quit_from_menu is the centred form.
int quit_entry() { return confirm_quit(false); }

// A menu's entry runs the command and answers 0.
template <void (*Command)()>
int menu_entry() {
    Command();
    return 0;
}

// The last turn's reports, shown also when there are none.
void show_all_battle_reports() { run_battle_reports_dialog(true); }

// The same wrapping as menu_entry, written out for the loader.
int load_entry() {
    load_game_from_menu();
    return 0;
}

// Allegro MENU rows: text, procedure, child menu, flags, data. An empty text is a separator, and
// the all-null row ends the array.
MENU file_menu[] = {
    {const_cast<char*>("&Load"), &load_entry, nullptr, 0, nullptr},
    {const_cast<char*>("&Save"), &menu_save, nullptr, 0, nullptr},
    {const_cast<char*>("Save As"), &menu_save_as, nullptr, 0, nullptr},
    {const_cast<char*>("Load Replay"), &load_replay_from_menu, nullptr, 0, nullptr},
    {const_cast<char*>(""), nullptr, nullptr, 0, nullptr},
    {const_cast<char*>("Game Menu"), &menu_go_to_game_menu, nullptr, 0, nullptr},
    {const_cast<char*>(""), nullptr, nullptr, 0, nullptr},
    {const_cast<char*>("&Quit"), &quit_entry, nullptr, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr},
};

// Game Score and Resign! already have the menu signature, so they are not wrapped in menu_entry.
// Resign! must stay the row just before the terminator, because kResignEntry counts from the end.
MENU game_menu[] = {
    {const_cast<char*>("Castle Manager"), &menu_entry<&launch_city_management_dialog>, nullptr, 0, nullptr},
    {const_cast<char*>("Win Rating"), &menu_entry<&launch_win_rating_dialog>, nullptr, 0, nullptr},
    {const_cast<char*>("Game Score"), &menu_game_score, nullptr, 0, nullptr},
    {const_cast<char*>("Diplomacy"), &menu_entry<&launch_diplomacy_dialog>, nullptr, 0, nullptr},
    {const_cast<char*>("Battle Reports"), &menu_entry<&show_all_battle_reports>, nullptr, 0, nullptr},
    {const_cast<char*>("Reputation"), &menu_entry<&launch_reputation_dialog>, nullptr, 0, nullptr},
    {const_cast<char*>("Casualties"), &menu_entry<&launch_casualties_dialog>, nullptr, 0, nullptr},
    {const_cast<char*>("Objectives"), &menu_entry<&launch_objectives_dialog>, nullptr, 0, nullptr},
    {const_cast<char*>("Resign!"), &launch_game_outcome_dialog, nullptr, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr},
};

// The rows must keep the order of options_flags, because toggle_option and sync_option_checkmarks
// use one index for both.
MENU options_menu[] = {
    {const_cast<char*>("Autosave"), &toggle_autosave, nullptr, 0, nullptr},
    {const_cast<char*>("Show Grid"), &toggle_show_grid, nullptr, 0, nullptr},
    {const_cast<char*>("Show Health/Armour"), &toggle_show_health_armour, nullptr, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr},
};

// The options' entries in the menu's order.
bool* const options_flags[] = {&autosave_enabled, &show_grid, &show_health_armour};

// Flips the option at that index and mirrors it in the row's check mark. Entry 1 turns show_grid
// from false to true and sets options_menu[1].flags to D_SELECTED; a second call clears both. The
// entry must be 0, 1 or 2.
int toggle_option(int entry) {
    bool& option = *options_flags[entry];
    option = !option;
    options_menu[entry].flags = option ? D_SELECTED : 0;
    return 0;
}

MENU help_menu[] = {
    {const_cast<char*>("Controls"), &menu_entry<&show_controls_help>, nullptr, 0, nullptr},
    {const_cast<char*>("Skills"), &menu_entry<&show_skill_info>, nullptr, 0, nullptr},
    {const_cast<char*>("Version"), &menu_entry<&show_version>, nullptr, 0, nullptr},
    {const_cast<char*>("Check for updates"), &menu_entry<&check_for_updates>, nullptr, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr},
};

bool network_game() { return qvx::game_logic().isNetworkGame(); }

// "Resign!" is the menu's last entry; its launcher acts only in a network game.
constexpr std::size_t kResignEntry = sizeof game_menu / sizeof game_menu[0] - 2;

// Ctrl+S saves as the menu's Save does and shows the save's message.
void save_from_key() { show_popup_text(save_game_command(false).message); }

// One key binding: the scancode it answers, whether it needs Ctrl, and the command it runs.
struct Shortcut {
    int scancode;
    bool ctrl;
    void (*command)();
    // Also in a computer player's turn.
    bool anyTurn = false;
};

// Ctrl rows first: Ctrl with a key that has no Ctrl row runs the key's plain command.
const Shortcut shortcuts[] = {
    {KEY_Q, true, [] { confirm_quit(false); }},
    {KEY_T, true, [] { end_turn(!network_game()); }},
    {KEY_D, true, &confirm_disband_selected_army},
    {KEY_R, true, &repair_army_command},
    {KEY_E, true, &equip_army_command},
    {KEY_C, true, [] { centre_on_selected_army(); }},
    {KEY_L, true, [] { load_game_from_menu(); }},
    {KEY_S, true, &save_from_key},
    {KEY_P, true, &cast_spell_command},
    {KEY_K, true, &use_skill_command},
    {KEY_M, true, &toggle_show_test_data},
    {KEY_OPENBRACE, true, &cheat_create_armies},
    {KEY_CLOSEBRACE, true, &cheat_add_resources},
    {KEY_PLUS_PAD, true, [] { cheat_change_reputation(true); }},
    {KEY_MINUS_PAD, true, [] { cheat_change_reputation(false); }},
    {KEY_SPACE, false, &toggle_select_all_units},
    {KEY_Z, false, &select_unit_row},
    {KEY_X, false, &shift_selected_units},
    {KEY_C, false, &shift_selected_units_back},
    {KEY_A, false, &move_selected_units_forward},
    {KEY_S, false, &move_selected_units_backward},
    {KEY_F, false, &apply_auto_formation},
    {KEY_N, false, &select_next_army},
    {KEY_P, false, &select_previous_army},
    {KEY_D, false, &skip_selected_army},
    {KEY_G, false, &set_move_mode},
    {KEY_ESC, false, &clear_move_mode},
    {KEY_F1, false, [] { save_screenshot(shift_held); }, true},
};

// Loads a picture from gui/buttons and stretches it to 65 by 15. The loaded copy is destroyed
// after the stretch, and the caller gets the scaled bitmap. A missing picture gives a blank of
// that size, so the button still gets its three bitmaps.
BITMAP* scaled_button_picture(const std::string& name) {
    BITMAP* picture = alw::ResourceManager::getInstance()->getBitmapCopy("gui/buttons", name);
    if (!picture)
        return alw::create_bitmap32(kMenuButtonWidth, kMenuButtonHeight);
    BITMAP* scaled = alw::create_bitmap32(kMenuButtonWidth, kMenuButtonHeight);
    stretch_blit(picture, scaled, 0, 0, picture->w, picture->h, 0, 0, kMenuButtonWidth, kMenuButtonHeight);
    destroy_bitmap(picture);
    return scaled;
}

}  // namespace

GameMenuDialog::GameMenuDialog(BITMAP* canvas) : QuorvaneInGameDialog("GameMenu", 0, 0, canvas) {
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    // Without a resolution config, every part of the bar is placed at the default point.
    const zul::Point menuAt = layout ? layout->gameMenuPos : zul::Point();
    const zul::Point endTurnAt = layout ? layout->endTurnPos : zul::Point();
    const zul::Point iconsAt = layout ? layout->armyIconsPos : zul::Point();
    using Button = alw::ButtonProc<GameMenuDialog>;
    alw::Font* font = get_font_sylfaen15();
    struct MenuButton {
        const char* caption;
        void (GameMenuDialog::*command)();
        alw::ButtonBase** slot;
    };
    // Each slot receives its button's pointer in file_, game_, options_ or help_; open_below reads
    // it to place the menu under that button.
    const MenuButton menus[] = {
        {"File", &GameMenuDialog::onFile, &file_},
        {"Game", &GameMenuDialog::onGame, &game_},
        {"Options", &GameMenuDialog::onOptions, &options_},
        {"Help", &GameMenuDialog::onHelp, &help_},
    };
    int dx = 0;
    for (const MenuButton& entry : menus) {
        // Each menu button gets three scaled pictures: idle, focused and pressed.
        auto* button = new Button(font, alw::ButtonBase::ePlain, false, scaled_button_picture("button70x15_idle"),
                                  scaled_button_picture("button70x15_focus"),
                                  scaled_button_picture("button70x15_press"), zul::Point(menuAt.x + dx, menuAt.y),
                                  this, entry.command, entry.caption, entry.caption, -1);
        addComponent(button);
        *entry.slot = button;
        dx += kMenuButtonStep;
    }
    endTurn_ = new Button(font, alw::ButtonBase::ePlain, false, kEndTurnStyle, endTurnAt, this,
                          &GameMenuDialog::onEndTurn, "End Turn", "End Turn", -1);
    addComponent(endTurn_);
    armyCommands_ = make_picture_button(this, "panel_armymenu_icon", "panel_armymenu_icon_focused",
                                        "panel_armymenu_icon", iconsAt, &GameMenuDialog::onArmyCommands,
                                        "Army commands");
    // Next, Previous and Standby sit 25, 50 and 75 pixels below Army commands.
    nextArmy_ = make_picture_button(this, "panel_next_icon", "panel_next_icon_focused", "panel_next_icon",
                                    zul::Point(iconsAt.x, iconsAt.y + kArmyIconStep), &GameMenuDialog::onNextArmy,
                                    "Next army");
    previousArmy_ = make_picture_button(this, "panel_prev_icon", "panel_prev_icon_focused", "panel_prev_icon",
                                        zul::Point(iconsAt.x, iconsAt.y + 2 * kArmyIconStep),
                                        &GameMenuDialog::onPreviousArmy, "Previous army");
    standby_ = make_picture_button(this, "panel_standby_icon", "panel_standby_icon_focused", "panel_standby_icon",
                                   zul::Point(iconsAt.x, iconsAt.y + 3 * kArmyIconStep), &GameMenuDialog::onStandby,
                                   "Standby (army has finished\nmoving this turn)");
}

// Builds a button with an empty caption whose pictures are copied from the gfx group, adds it to
// the dialog and returns it. The tooltip goes both to the constructor and to setToolTip.
alw::ButtonBase* make_picture_button(GameMenuDialog* dialog, const std::string& idle, const std::string& focus,
                                     const std::string& pressed, const zul::Point& position,
                                     void (GameMenuDialog::*command)(), const std::string& tooltip) {
    const auto resources = alw::ResourceManager::getInstance();
    auto* button = new alw::ButtonProc<GameMenuDialog>(
        get_font_sylfaen15(), alw::ButtonBase::ePlain, false, resources->getBitmapCopy("gfx", idle),
        resources->getBitmapCopy("gfx", focus), resources->getBitmapCopy("gfx", pressed), position, dialog, command,
        "", tooltip, -1);
    button->setToolTip(tooltip);
    dialog->addComponent(button);
    return button;
}

// Nothing is posted without a menu or an application. The popup is built inside the work handed to
// run_scene_work, and the application is checked again there. The menu event gives the MenuManager
// the popup with its screen point.
void open_popup_menu(MENU* menu, int x, int y, int anchorTop) {
    if (!menu || !game::application)
        return;
    run_scene_work([menu, x, y, anchorTop] {
        if (!game::application)
            return;
        auto* popup = new alw::AllegroMenu(menu, false);
        popup->setAnchorTop(anchorTop);
        game::application->getSceneManager().getMenuManager()->postEvent(new alw::MenuEvent(popup, x, y));
    });
}

namespace {

// A computer player's turn opens no menu: the runner would answer its entries' questions
// (Quit, Resign!) yes unasked and their boards would close at once.
void open_below(MENU* menu, const alw::ButtonBase* button) {
    if (QuorvaneInGameDialog::isComputerTurn())
        return;
    // The menu's left edge is the button's left and its top is the button's bottom; the button's
    // top is the anchor for opening above it.
    const zul::Rect r = button->getRect();
    open_popup_menu(menu, r.x1, r.y2, r.y1);
}

}  // namespace

void GameMenuDialog::onFile() { open_below(file_menu, file_); }
void GameMenuDialog::onGame() {
    // The Resign! row is enabled or disabled anew each time the menu opens.
    sync_resign_entry();
    open_below(game_menu, game_);
}
void GameMenuDialog::onOptions() {
    // The check marks are set from the flags on each opening, so flags changed outside this menu
    // show correctly.
    sync_option_checkmarks();
    open_below(options_menu, options_);
}
void GameMenuDialog::onHelp() { open_below(help_menu, help_); }

// End Turn does nothing in a computer player's turn. Otherwise it passes true to end_turn only
// outside a network game, as Ctrl+T does.
void GameMenuDialog::onEndTurn() {
    if (!isComputerTurn())
        end_turn(!network_game());
}

void GameMenuDialog::doScreenUpdate() {
    const bool hidden = play_screen_hidden();
    // Only the four army buttons follow the map's visibility. A button already in the wanted state
    // is skipped, and a tooltip is hidden before its button is. The base update runs after the
    // loop, so the new state is what it draws.
    for (alw::ButtonBase* button : {armyCommands_, nextArmy_, previousArmy_, standby_}) {
        if (!button || button->isHidden() == hidden)
            continue;
        if (hidden)
            button->hideToolTip();
        button->setHidden(hidden);
    }
    QuorvaneInGameDialog::doScreenUpdate();
}

// The play state's tick takes the request.
void GameMenuDialog::onArmyCommands() {
    if (play_screen_hidden())
        return;
    // This only raises the request. The button's tooltip is hidden as the request is made.
    army_menu_requested = true;
    if (armyCommands_)
        armyCommands_->hideToolTip();
}

void GameMenuDialog::onNextArmy() {
    if (play_screen_hidden())
        return;
    // The stack entry is reset to -1 before the selection moves to another army; Previous does the
    // same.
    selected_stack_entry = -1;
    select_next_army();
}

void GameMenuDialog::onPreviousArmy() {
    if (play_screen_hidden())
        return;
    selected_stack_entry = -1;
    select_previous_army();
}

void GameMenuDialog::onStandby() {
    // Like the other army buttons, Standby acts only while the map is shown.
    if (!play_screen_hidden())
        skip_selected_army();
}

namespace {

// The row a key runs: the first whose scancode matches, a Ctrl row only for a Ctrl chord. A
// letter typed with Ctrl carries its control code (1 for A to 26 for Z, Allegro's scancodes of
// the letters too), so the chord is known from the key itself when Ctrl was let go before a
// frame read it; the held flag covers the keys without a control code.
const Shortcut* shortcut_for(int key) {
    // Example: Ctrl+S arrives as (KEY_S << 8) | 19, and KEY_S is 19, so controlCode is true even
    // with ctrl_held false, and save_from_key matches. A plain S, whose character is 's', skips
    // the Ctrl rows and reaches move_selected_units_backward.
    const int scancode = key >> 8;
    const int character = key & 0xff;
    const bool controlCode = scancode >= KEY_A && scancode <= KEY_Z && character == scancode;
    const bool ctrl = ctrl_held || controlCode;
    // Rows are tried in table order, so a known Ctrl chord takes the Ctrl row before the plain row
    // of the same key. Ctrl+Z has no Ctrl row, so it still finds Z's plain row.
    for (const Shortcut& shortcut : shortcuts)
        if (shortcut.scancode == scancode && (!shortcut.ctrl || ctrl))
            return &shortcut;
    return nullptr;
}

}  // namespace

int GameMenuDialog::onKey(int key) {
    // A computer player's turn: the questions would be answered yes unasked and Ctrl+T would
    // end a turn inside the turn's own end.
    const Shortcut* shortcut = shortcut_for(key);
    // In a human turn any matching row runs; in a computer player's turn only rows marked anyTurn
    // run.
    if (shortcut != nullptr && (!isComputerTurn() || shortcut->anyTurn))
        shortcut->command();
    return 0;
}

// Empties Allegro's key buffer, keeping only the keys whose row is marked anyTurn.
void drop_keys_typed_in_computer_turn() {
    std::vector<int> kept;
    while (keypressed()) {
        const int key = readkey();
        const Shortcut* shortcut = shortcut_for(key);
        if (shortcut != nullptr && shortcut->anyTurn)
            kept.push_back(key);
    }
    // Kept keys are pushed back only after the buffer is empty. Pushing them back inside the loop
    // would keep keypressed true, and the loop would read them again without end.
    for (const int key : kept)
        simulate_keypress(key);
}

int confirm_quit(bool centred) {
    // In work mode the quit action runs at once. Otherwise the yes/no dialog is drawn on the
    // double buffer, and quitting follows only when launch_question_dialog answers true.
    if (is_work_mode()) {
        game::perform_application_action(game::kStateQuit);
        return 0;
    }
    auto* dialog = new SmallYesNoDialog("Really want to quit?", alw::DoubleBuffer::getBuffer());
    if (centred)
        dialog->centerOnScreen();
    if (launch_question_dialog(dialog))
        game::perform_application_action(game::kStateQuit);
    return 0;
}

int confirm_quit_from_menu() { return confirm_quit(true); }

// This takes the same message path as Ctrl+S; menu_save_as differs only in calling save_game_as.
int menu_save() {
    show_popup_text(save_game_command(false).message);
    return 0;
}

int menu_save_as() {
    show_popup_text(save_game_as(false).message);
    return 0;
}

int menu_go_to_game_menu() { return go_to_game_menu(true); }

// The indices are the rows of options_menu and options_flags: 0 Autosave, 1 Show Grid, 2 Show
// Health/Armour.
int toggle_autosave() { return toggle_option(0); }
int toggle_show_grid() { return toggle_option(1); }
int toggle_show_health_armour() { return toggle_option(2); }

void sync_option_checkmarks() {
    // Each row's flags are overwritten from its option, so a mark left from an earlier state is
    // cleared as well.
    for (std::size_t entry = 0; entry < sizeof options_flags / sizeof options_flags[0]; ++entry)
        options_menu[entry].flags = *options_flags[entry] ? D_SELECTED : 0;
}

// Outside a network game the row gets D_DISABLED. In a network game its flags become 0, which
// clears any other flag too.
void sync_resign_entry() { game_menu[kResignEntry].flags = network_game() ? 0 : D_DISABLED; }
