// The board of the last turn's action reports: the list of battles, volleys and bombardments
// suffered or fought, the chosen battle's sides and losses (rows of unit pictures), its replay,
// and, while the pointer rests on the aim picture, the place on the map where it happened.
//
// Render thread only.
#ifndef QV_PLAY_REPORT_DIALOGS_H
#define QV_PLAY_REPORT_DIALOGS_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "play/in_game_dialog.h"

class GenericActionReport;

namespace alw {
class albitmap;
class BitmapProc;
class ListProc;
}  // namespace alw

class BattleReportsDialog : public CustomBitmapsDialogBase {
public:
    // The reports stay the report list's; the dialog keeps pointers.
    explicit BattleReportsDialog(const std::vector<GenericActionReport*>& reports);
    ~BattleReportsDialog() override;

    // The summary lines of the report and "Replay" by it; nothing for an index out of range.
    void showReport(int index);
    void setReplayEnabled(bool enabled);
    void setText(const std::string& componentName, const std::string& text);
    // Fights the chosen battle again on the battle screen; the dialog stays.
    void replaySelected();
    // The loss rows of the chosen battle over the board.
    void drawBody() override;

    int selectedIndex() const;
    // The markers posted while the pointer rests on the aim picture.
    const std::vector<int>& markerIds() const { return markerIds_; }

private:
    static int onReportSelected(alw::AllegroDialogBase* dialog, alw::ListProc* list);
    static int onAimHover(alw::AllegroDialogBase* dialog, alw::BitmapProc* picture, bool inside);
    void drawLossRow(const std::vector<std::int32_t>& ids, int y);
    // The marker of the report's kind over the cell, with its sign on the minimap.
    void showLocation(int x, int y, int kind);
    void deleteMarkers();

    std::vector<GenericActionReport*> reports_;
    std::vector<int> markerIds_;
    // The unit pictures, fetched once per dialog by template id (null: none).
    std::map<std::int32_t, std::shared_ptr<alw::albitmap>> pictures_;
    // Their translucent copies with the opacity each was made for, made again only when the
    // opacity changes.
    std::map<std::int32_t, std::pair<int, std::shared_ptr<alw::albitmap>>> faded_;
};

// The reports new to the current player; with force false nothing is shown when there is none.
void run_battle_reports_dialog(bool force);

#endif
