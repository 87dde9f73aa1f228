// The dialogs that pick a cell near an army: rebuilding a site, boarding a transport or landing
// its cargo, and shooting at an enemy. Each lies over the map view exactly on the square of
// cells around the army: translucent tiles (green inside the order's reach), a frame, one small
// button on every cell where the order can act and an "X" above the square to give up. A click
// on a cell's button carries the order out for that cell and closes the dialog. The orders
// themselves (army/near_cell_orders.h) need no display; these dialogs lay them out.
//
// While such a dialog exists the map does not scroll at the screen's edge and the minimap does
// not centre the map on a click.
//
// Render thread only.
#ifndef QV_PLAY_NEAR_CELL_DIALOGS_H
#define QV_PLAY_NEAR_CELL_DIALOGS_H

#include <memory>
#include <string>
#include <vector>

#include "play/in_game_dialog.h"
#include "zul/point.h"

class Army;
class NearCellOrder;

namespace alw {
class Font;
}

// What a cell's button shows.
struct CellOffer {
    CellOffer();
    std::string caption;
    std::string tooltip;
    int faceColour;  // an Allegro colour; parchment at first
};

// The look of a button made without datafile pictures: filled with the face colour, framed in
// the idle or the focused frame colour (the pressed picture without a frame), the caption in
// the text colour.
struct CellButtonLook {
    int closeMode = 1;
    alw::Font* font = nullptr;
    bool cancel = false;
    int captionColour = 0;
    int faceColour = 0;
    int idleFrameColour = 0;
    int focusedFrameColour = 0;
    zul::Point size;
};

class SelectNearCellDialog : public QuorvaneInGameDialog {
public:
    // Lies on the square of cells that reaches radius cells out from the centre cell.
    SelectNearCellDialog(int centreX, int centreY, int radius);
    ~SelectNearCellDialog() override;

    // Tiles, frame, a button per offered cell (named "action_" + its index), "X"; opacity 150
    // for the widgets without their own; no cursor change.
    void construct() override;

    // The order for the clicked cell (the focused button).
    virtual void performAction() = 0;
    virtual bool describeCell(int index, CellOffer& offer) = 0;
    virtual std::vector<zul::Point> getCells() = 0;

    // The cell index in a button's name: "action_" trimmed off both ends, read as a number;
    // -1 for a name that holds none.
    static int getActionIndex(const std::string& name);

protected:
    // The index of the focused cell button, -1 when none has the focus.
    int focusedActionIndex();

    int centreX_;
    int centreY_;
    int radius_;
};

// A near-cell dialog of one of the army's orders.
class NearCellOrderDialog : public SelectNearCellDialog {
public:
    explicit NearCellOrderDialog(std::unique_ptr<NearCellOrder> order);
    ~NearCellOrderDialog() override;

    void performAction() override;
    bool describeCell(int index, CellOffer& offer) override;
    std::vector<zul::Point> getCells() override;

private:
    std::unique_ptr<NearCellOrder> order_;
};

class RebuildDialog : public NearCellOrderDialog {
public:
    explicit RebuildDialog(Army& army);
};

class EmbarkDialog : public NearCellOrderDialog {
public:
    EmbarkDialog(Army& army, bool embark);
};

class IndirectFireDialog : public NearCellOrderDialog {
public:
    IndirectFireDialog(Army& army, int distance, bool archery);
};

// Makes a button of the look at the position (relative to the dialog) that calls the member.
alw::ButtonProc<SelectNearCellDialog>* make_cell_button(const CellButtonLook& look, const zul::Point& position,
                                                        const std::string& caption, SelectNearCellDialog* owner,
                                                        void (SelectNearCellDialog::*member)());

// The launchers: the map view centred on the army, the dialog run to its end.
void run_rebuild_dialog(Army& army);
void run_embark_dialog(Army& army, bool embark);
void run_indirect_fire_dialog(Army& army, int distance, bool archery);

#endif
