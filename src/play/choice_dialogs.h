// The play screen's pick dialogs and the scout's report: one entry of a list of texts, one
// unit of an army from a grid of pictures, and what a scout counted of an enemy army.
#ifndef QV_PLAY_CHOICE_DIALOGS_H
#define QV_PLAY_CHOICE_DIALOGS_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "play/board_dialogs.h"
#include "zul/point.h"

namespace alw {
class albitmap;
class ListProc;
}  // namespace alw
class Unit;
struct ScoutReport;

// A 320 x 240 list of entries with "Ok" (and "Cancel" when cancellable) to its right.
class ListControlDialog : public CustomBitmapsDialogBase {
public:
    ListControlDialog(const std::vector<std::string>& entries, const std::string& title, int selected,
                      int firstVisible, bool cancellable, BITMAP* canvas);
    // (selected entry, first visible entry).
    std::pair<int, int> getSelection() const;

private:
    alw::ListProc* list = nullptr;
};

// "Select unit": the units' pictures in a 5 x 4 grid, the first one selected; "Ok" alone.
class SelectUnitInStackDialog : public CustomBitmapsDialogBase {
public:
    SelectUnitInStackDialog(const std::vector<Unit*>& units, BITMAP* canvas);
    // The selected unit; null when none is.
    Unit* getSelectedUnit() const;
    const zul::Point& getGridOrigin() const { return gridOrigin; }

private:
    zul::Point gridOrigin;
    std::vector<int> selected;
    std::vector<Unit*> units;
    std::vector<BITMAP*> pictures;
    // Owns the pictures the grid shows.
    std::vector<std::shared_ptr<alw::albitmap>> pictureCopies;
};

// The scout's counts of an enemy army by kind of unit, and where it stands.
class ScoutInfoDialog : public BoardOkDialogBase {
public:
    ScoutInfoDialog(const ScoutReport& report, const std::string& direction, BITMAP* canvas);
    void drawBody() override;

private:
    const ScoutReport* report = nullptr;
    std::string direction;
};

// The launchers: the index picked (with the first visible row written back), -1 when
// cancelled or when the list or the indices allow no choice; the unit picked, null when
// cancelled; the scout's report shown.
int show_list_control_dialog(const std::string& title, const std::vector<std::string>& entries, bool cancellable,
                             int selected, int* firstVisibleRow);
Unit* show_select_unit_in_stack_dialog(const std::vector<Unit*>& units);
void show_scout_info_dialog(const ScoutReport& report, const std::string& direction);

#endif
