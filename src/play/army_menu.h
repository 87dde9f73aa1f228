// The selected army's pop-up menu on the play screen: in one column the army commands that
// apply to the army (a separator between their groups), a separator, "Disband selected", the
// transfers of the army to allied human players, and the actions of the site the army stands
// on. Choosing an entry runs it at once, after the menu has gone; Esc, a click on a separator
// or the pointer leaving the list with an entry under it runs nothing.
//
// The menu is built as an ArmyMenuModel of three parallel lists (label, callback, data), shown
// by launch_army_menu_dialog, and the chosen entry's callback gets an ArmyMenuEntry.
//
// Render thread only: the menu runs modally inside the frame that asked for it.
#ifndef QV_PLAY_ARMY_MENU_H
#define QV_PLAY_ARMY_MENU_H

#include <string>
#include <vector>

#include "play/in_game_dialog.h"
#include "zul/point.h"

namespace alw {
class ListProc;
}

// What the chosen entry's callback gets: its label and its object (a command, a site or none).
struct ArmyMenuEntry {
    std::string label;
    void* data = nullptr;
};

struct ArmyMenuModel {
    typedef int (*Callback)(ArmyMenuEntry* entry);

    void add(const std::string& label, Callback callback, void* data);
    // An empty label: a line that does nothing.
    void addSeparator();
    std::size_t size() const { return labels.size(); }

    std::vector<std::string> labels;
    std::vector<Callback> callbacks;
    std::vector<void*> data;
};

// The list (130 pixels wide, a row per entry) with its top-left corner at (x, y), pulled back
// left or up so that it stays inside the map view.
class ArmyMenuDialog : public QuorvaneInGameDialog {
public:
    static constexpr int kWidth = 130;

    ArmyMenuDialog(const ArmyMenuModel& model, int x, int y, BITMAP* canvas);

    // The entry clicked, -1 for none.
    int getChosenIndex() const { return chosenIndex_; }

    // Esc: nothing chosen, the menu ends. F1: the screenshot. Other keys: nothing.
    int onKey(int key) override;

    static int onItemClicked(alw::AllegroDialogBase* dialog, alw::ListProc* list);
    static int onItemHover(alw::AllegroDialogBase* dialog, alw::ListProc* list, bool entered);

private:
    int chosenIndex_ = -1;
};

// The builders of the menu, in menu order.
void add_army_command_entries(ArmyMenuModel& model);
void add_transfer_entries(ArmyMenuModel& model);
void add_site_action_entries(ArmyMenuModel& model);
// The whole menu of the selected army (empty without one).
ArmyMenuModel build_army_menu();

// Shows the menu at (x, y) with the default cursor and answers the index chosen; -1 for an
// empty menu (nothing shown) or when nothing was chosen.
int launch_army_menu_dialog(const ArmyMenuModel& model, int x, int y);

// The selected army's menu at the screen point, and the chosen entry run. Nothing unless the
// selected army is the current player's and may be commanded.
void show_army_menu(const zul::Point& position);

// The entries' callbacks (each answers 0).
int army_command_response(ArmyMenuEntry* entry);
int static_object_operation_response(ArmyMenuEntry* entry);
int confirm_disband_selected(ArmyMenuEntry* entry);
int transfer_to_player_1(ArmyMenuEntry* entry);
int transfer_to_player_2(ArmyMenuEntry* entry);
int transfer_to_player_3(ArmyMenuEntry* entry);
int transfer_to_player_4(ArmyMenuEntry* entry);

#endif
