// Two army dialogs that show an army and close again without changing the game: the arrows
// around an army that has just been moved or left its machine behind, and the board of an
// army's twenty unit slots with the selected units bright and the others dimmed.
//
// Render thread only.
#ifndef QV_PLAY_ARMY_DIALOGS_H
#define QV_PLAY_ARMY_DIALOGS_H

#include <string>

#include "play/in_game_dialog.h"
#include "zul/point.h"

class Army;

// An arrow on each of the eight cells around the army (those on the map), pointing away from
// it, and "Close" (ESC). Any of them closes the dialog.
class MoveArmyDialog : public QuorvaneInGameDialog {
public:
    explicit MoveArmyDialog(const zul::Point& cell);
    ~MoveArmyDialog() override;

    // The picture of the arrow pointing in the direction ("East", "North-West", ...).
    static std::string arrowFile(const std::string& direction);

private:
    int cellX_;
    int cellY_;
};

// A 640 x 480 board in the middle of the screen: the army's units in slots 1 to 20 (two columns
// of ten, 44 pixels apart), "Ok" and "Cancel"; either closes it.
class ChangeWeaponDialog : public CustomBitmapsDialogBase {
public:
    explicit ChangeWeaponDialog(Army& army);
    ~ChangeWeaponDialog() override;

    // The top-left corner of a slot (0 to 19) in the dialog.
    static zul::Point slotCorner(int slot);

private:
    Army& army_;
};

// The launchers: the dialog run to its end (the move dialog at the army's cell).
void run_move_army_dialog(Army& army);
void run_change_weapon_dialog(Army& army);

#endif
