/*
 * SelectNearCellDialog sits at the screen position of the top-left cell of the (2 * radius +
 * 1)-cell square around the centre. Its construct fills that square with tiles, a frame, one
 * button per cell the subclass describes and a cancel button, all at offsets taken from the view
 * at that moment. Its constructor turns edge scrolling and minimap clicks off and its destructor
 * turns them back on, so the view stays put under the buttons. NearCellOrderDialog owns a
 * NearCellOrder and forwards the three hooks to it.
 */
#include "play/near_cell_dialogs.h"

#include <allegro.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/widgets.h"
#include "app/game_fonts.h"
#include "army/army.h"
#include "army/near_cell_orders.h"
#include "play/dialog_runner.h"
#include "play/map_view.h"
#include "zul/geometry.h"

namespace {

constexpr int kCellSize = 40;
constexpr int kButtonInset = 5;
constexpr int kCancelSize = 20;
constexpr int kInsideOpacity = 160;
constexpr int kOutsideOpacity = 100;
constexpr int kWidgetOpacity = 150;
const char* const kActionPrefix = "action_";

// One picture of a cell button: the face colour framed twice in the frame colour.
BITMAP* cell_button_picture(const zul::Point& size, int face, int frame) {
    BITMAP* picture = alw::create_bitmap32(size.x, size.y);
    clear_to_color(picture, face);
    rect(picture, 0, 0, size.x - 1, size.y - 1, frame);
    rect(picture, 1, 1, size.x - 2, size.y - 2, frame);
    return picture;
}

CellButtonLook cell_look(int faceColour) {
    CellButtonLook look;
    look.closeMode = alw::ButtonBase::eExit;
    look.font = get_font_quattrocento_info();
    look.cancel = false;
    look.captionColour = alw::color_black;
    look.faceColour = faceColour;
    look.idleFrameColour = alw::color_gray;
    look.focusedFrameColour = alw::color_white;
    look.size = zul::Point(30, 30);
    return look;
}

CellButtonLook cancel_look() {
    CellButtonLook look = cell_look(alw::color_parchment);
    look.font = get_font_play16();
    look.cancel = true;
    look.size = zul::Point(kCancelSize, kCancelSize);
    return look;
}

// Where "X" goes, relative to the square's corner at `origin` (n cells a side): above the
// corner. By the map's edge, where the view cannot centre on the army and the square reaches
// past the view, it stays inside the view: below the square when there is no room above, and
// no further left or right than the view's borders. It is the only way to give up.
zul::Point cancel_position(const zul::Point& origin, int n) {
    zul::Point at(0, -kCancelSize);
    const zul::Rect view = get_map_view_rect();
    if (view.x2 < view.x1)
        return at;
    // Below the square means n cells down: with n = 5 the button sits 200 pixels under the corner.
    if (origin.y + at.y < view.y1)
        at.y = kCellSize * n;
    // x is clamped between the view's left border and the last x where the 20-pixel button still
    // fits: with the view 0 to 799 and origin.x = 790, min(0, 800 - 20 - 790) = -10 puts it at 780
    // to 799.
    at.x = std::max(view.x1 - origin.x, std::min(at.x, view.x2 + 1 - kCancelSize - origin.x));
    return at;
}

}  // namespace

CellOffer::CellOffer() : faceColour(alw::color_parchment) {}

alw::ButtonProc<SelectNearCellDialog>* make_cell_button(const CellButtonLook& look, const zul::Point& position,
                                                        const std::string& caption, SelectNearCellDialog* owner,
                                                        void (SelectNearCellDialog::*member)()) {
    auto* button = new alw::ButtonProc<SelectNearCellDialog>(
        look.font, look.closeMode, look.cancel, nullptr, nullptr, nullptr, position, owner, member, caption, "", -1);
    button->setCaptionColor(look.captionColour);
    button->setPictures(cell_button_picture(look.size, look.faceColour, look.idleFrameColour),
                        cell_button_picture(look.size, look.faceColour, look.focusedFrameColour),
                        cell_button_picture(look.size, look.faceColour, alw::color_mask), position, "");
    return button;
}

// The dialog's top-left is the screen position of cell (centreX - radius, centreY - radius):
// centre (10, 10) with radius 2 puts it at cell (8, 8), with the square 5 cells (200 pixels) a
// side.
SelectNearCellDialog::SelectNearCellDialog(int centreX, int centreY, int radius)
    : QuorvaneInGameDialog("", map_col_to_screen_x(centreX - radius), map_row_to_screen_y(centreY - radius),
                           alw::DoubleBuffer::getBuffer()),
      centreX_(centreX),
      centreY_(centreY),
      radius_(radius) {
    set_map_scrolling_enabled(false);
    set_minimap_clicks_enabled(false);
}

SelectNearCellDialog::~SelectNearCellDialog() {
    set_map_scrolling_enabled(true);
    set_minimap_clicks_enabled(true);
}

void SelectNearCellDialog::construct() {
    const zul::Circle circle(zul::Point(centreX_, centreY_), radius_, true);
    const int n = 2 * radius_ + 1;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            // Every cell of the square gets a tile: green at opacity 160 inside the circle, white
            // at 100 outside it.
            const bool inside = circle.contains(zul::Point(centreX_ - radius_ + c, centreY_ - radius_ + r));
            addComponent(new alw::BitmapProc(zul::Point(kCellSize * c, kCellSize * r), zul::Point(kCellSize, kCellSize),
                                             inside ? alw::color_green : alw::color_white, alw::color_green,
                                             inside ? kInsideOpacity : kOutsideOpacity));
        }
    addComponent(new alw::StaticBoxProc(get_font_play16(), zul::Rect(0, 0, kCellSize * n, kCellSize * n), "",
                                        alw::color_white, -1, nullptr));

    const zul::Point origin(getX(), getY());
    // A cell's index is its place in getCells' list. That index names the button and is what
    // performAction passes on; cells that describeCell refuses get no button but keep their index.
    const std::vector<zul::Point> cells = getCells();
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        CellOffer offer;
        if (!describeCell(i, offer))
            continue;
        // Subtracting the dialog's corner from the cell's screen position gives a dialog-relative
        // position, which stays right only while the view does not move.
        const zul::Point position = map_cell_to_screen(cells[i].x, cells[i].y) - origin +
                                    zul::Point(kButtonInset, kButtonInset);
        alw::ButtonProc<SelectNearCellDialog>* button = make_cell_button(
            cell_look(offer.faceColour), position, offer.caption, this, &SelectNearCellDialog::performAction);
        button->setName(kActionPrefix + std::to_string(i));
        button->setToolTip(offer.tooltip);
        addComponent(button);
    }
    alw::ButtonProc<SelectNearCellDialog>* cancel =
        make_cell_button(cancel_look(), cancel_position(origin, n), "X", this, nullptr);
    cancel->setToolTip("Cancel");
    addComponent(cancel);

    setComponentsOpacity(kWidgetOpacity, false);
    alw::AllegroDialogBase::construct();
}

int SelectNearCellDialog::getActionIndex(const std::string& name) {
    const std::string trim = kActionPrefix;
    // This trims any of the characters a, c, t, i, o, n and _ from both ends, not the prefix as a
    // whole, so "action_12" yields "12". A name made only of those characters gives -1.
    const std::size_t first = name.find_first_not_of(trim);
    if (first == std::string::npos)
        return -1;
    const std::string digits = name.substr(first, name.find_last_not_of(trim) - first + 1);
    // Allowing at most nine digits keeps atoi's result at or below 999999999, within int.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
        return -1;
    return std::atoi(digits.c_str());
}

int SelectNearCellDialog::focusedActionIndex() {
    const alw::DialogComponent* focused = getFocusedComponent();
    return focused != nullptr ? getActionIndex(focused->getName()) : -1;
}

NearCellOrderDialog::NearCellOrderDialog(std::unique_ptr<NearCellOrder> order)
    : SelectNearCellDialog(order->centre().x, order->centre().y, order->radius()), order_(std::move(order)) {}

NearCellOrderDialog::~NearCellOrderDialog() = default;

void NearCellOrderDialog::performAction() {
    const int index = focusedActionIndex();
    if (index >= 0)
        order_->perform(index);
}

bool NearCellOrderDialog::describeCell(int index, CellOffer& offer) {
    NearCellOffer described;
    if (!order_->describeCell(index, described))
        return false;
    offer.caption = described.caption;
    offer.tooltip = described.tooltip;
    if (described.attack)
        offer.faceColour = alw::color_red;
    return true;
}

std::vector<zul::Point> NearCellOrderDialog::getCells() { return order_->getCells(); }

RebuildDialog::RebuildDialog(Army& army) : NearCellOrderDialog(std::make_unique<RebuildOrder>(army)) {}

EmbarkDialog::EmbarkDialog(Army& army, bool embark)
    : NearCellOrderDialog(std::make_unique<EmbarkOrder>(army, embark)) {}

IndirectFireDialog::IndirectFireDialog(Army& army, int distance, bool archery)
    : NearCellOrderDialog(std::make_unique<IndirectFireOrder>(army, distance, archery)) {}

void run_rebuild_dialog(Army& army) {
    // The view is centred before construction because the constructor takes the dialog's screen
    // position from the view. By the map's edge the clamped view can leave the square off-centre,
    // which cancel_position allows for.
    center_map_view_on(army.getPosition());
    launch_dialog(new RebuildDialog(army));
}

void run_embark_dialog(Army& army, bool embark) {
    center_map_view_on(army.getPosition());
    launch_dialog(new EmbarkDialog(army, embark));
}

void run_indirect_fire_dialog(Army& army, int distance, bool archery) {
    center_map_view_on(army.getPosition());
    launch_dialog(new IndirectFireDialog(army, distance, archery));
}
