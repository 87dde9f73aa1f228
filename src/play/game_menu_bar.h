// The menu bar of the play screen (GameMenuDialog): the "File", "Game", "Options" and "Help"
// buttons with their pop-up menus, "End Turn", and the selected army's picture buttons. It
// stays open, not blocking the map, while a game is played, and its key listener is the play
// screen's keyboard: every shortcut maps a scancode (some only with Ctrl, tested first) to a
// command. In a computer player's turn the bar acts on nothing but F1.
#ifndef QV_PLAY_GAME_MENU_BAR_H
#define QV_PLAY_GAME_MENU_BAR_H

#include <string>

#include "play/in_game_dialog.h"
#include "zul/point.h"

struct MENU;

namespace alw {
class ButtonBase;
}

class GameMenuDialog : public QuorvaneInGameDialog {
public:
    explicit GameMenuDialog(BITMAP* canvas);

    // The shortcuts (the key value: scancode << 8 | character); always 0.
    int onKey(int key) override;
    // The army buttons are hidden, and ignore the pointer, while the map is hidden (the
    // end-of-turn board, a loaded turn's password: play_screen_hidden); then the bar is drawn.
    void doScreenUpdate() override;

    // The buttons' commands.
    void onFile();
    void onGame();
    void onOptions();
    void onHelp();
    void onEndTurn();
    void onArmyCommands();
    void onNextArmy();
    void onPreviousArmy();
    void onStandby();

private:
    alw::ButtonBase* file_ = nullptr;
    alw::ButtonBase* game_ = nullptr;
    alw::ButtonBase* options_ = nullptr;
    alw::ButtonBase* help_ = nullptr;
    alw::ButtonBase* endTurn_ = nullptr;
    alw::ButtonBase* nextArmy_ = nullptr;
    alw::ButtonBase* previousArmy_ = nullptr;
    alw::ButtonBase* standby_ = nullptr;
    alw::ButtonBase* armyCommands_ = nullptr;
};

// The keys typed while a computer player played, which nobody read (its turn ran inside the
// frame that ended the human's turn), are dropped as the turn ends, so that the player's next
// turn does not run them; a key that acts in any turn (F1) is kept.
void drop_keys_typed_in_computer_turn();

// Opens the menu array (not taken over) at the screen point on the top menu layer. With an
// anchor top (the top of the button the menu opens below), a menu that does not fit below
// opens wholly above the button (alw::AllegroMenu::setAnchorTop).
void open_popup_menu(MENU* menu, int x, int y, int anchorTop = -1);
// A caption-less button of the three "gfx" pictures (copies) that shows its tooltip.
alw::ButtonBase* make_picture_button(GameMenuDialog* dialog, const std::string& idle, const std::string& focus,
                                     const std::string& pressed, const zul::Point& position,
                                     void (GameMenuDialog::*command)(), const std::string& tooltip);
// "Really want to quit?" (centred on the screen when the flag is set); yes quits. In work mode
// the game quits without asking. Always 0.
int confirm_quit(bool centred);
int confirm_quit_from_menu();

// The menus' procedures (each answers 0): "&Save" and "Save As" show the save's message as a
// pop-up text; "Game Menu" leaves the game resumable; the options' entries flip their option
// and its check mark.
int menu_save();
int menu_save_as();
int menu_go_to_game_menu();
int toggle_autosave();
int toggle_show_grid();
int toggle_show_health_armour();
// The options' check marks as the options stand (a loaded game brings its own).
void sync_option_checkmarks();
// "Resign!" enabled in a network game only (it does nothing elsewhere); the Game menu sets it
// each time it opens.
void sync_resign_entry();

#endif
