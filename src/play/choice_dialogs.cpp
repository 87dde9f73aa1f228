/*
 * Builds the list picker, the unit picker and the scout's report, and the launchers that run them.
 * Each launcher creates its dialog on the double buffer, runs it modally with launch_dialog and
 * reads the choice from the dialog only when the result has both an answer and a holder.
 * ListControlDialog wraps a ListProc, SelectUnitInStackDialog feeds a GridProc with two parallel
 * vectors of selection flags and pictures, and ScoutInfoDialog draws its text itself in drawBody
 * from bodyOrigin.
 */
#include "play/choice_dialogs.h"

#include <allegro.h>

#include "abilities/scout_report.h"
#include "alw/bitmap.h"
#include "alw/colors.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "alw/widgets.h"
#include "app/game_fonts.h"
#include "app/screen_utils.h"
#include "army/unit.h"
#include "play/dialog_runner.h"

namespace {

// The canvas every dialog built here draws on.
BITMAP* back_buffer() { return alw::DoubleBuffer::getBuffer(); }

// The unit picker's title: 10 pixels higher than a board's usual 30, so that it and its line
// stand clear of the grid's pictures, which reach 5 pixels above their cells.
constexpr int kTitleY = 20;

}  // namespace

// ---- List

ListControlDialog::ListControlDialog(const std::vector<std::string>& entries, const std::string& title, int selected,
                                     int firstVisible, bool cancellable, BITMAP* canvas)
    : CustomBitmapsDialogBase(title, -1, -1, canvas) {
    addBackground(dialogPicture("dialog320x240"));
    addOkButton(235, 20, "Ok", true);
    if (cancellable)
        addCancelButton(235, 60, "Cancel");
    // The list fills the board's left part, 20 to 220, with the buttons at x 235 to its right;
    // selected and firstVisible are used as given, and show_list_control_dialog checks them before
    // building the dialog.
    list = new alw::ListProc(get_font_sylfaen15(), zul::Rect(20, 20, 220, 220), entries,
                             alw::ListProc::Selection(selected, firstVisible), nullptr, nullptr, alw::WidgetColors(),
                             false);
    addComponent(list);
}

std::pair<int, int> ListControlDialog::getSelection() const {
    // (-1, -1) when no list was built.
    return list ? list->getSelection() : std::pair<int, int>(-1, -1);
}

// ---- A unit of the stack

SelectUnitInStackDialog::SelectUnitInStackDialog(const std::vector<Unit*>& units_, BITMAP* canvas)
    : CustomBitmapsDialogBase("Select unit", -1, -1, canvas), units(units_) {
    addBackground(dialogPicture("dialog320x240"));
    const std::string& title = getName();
    // The title is centred across the 320-pixel board from its width in the dialog's text font.
    addTextLines(centre_offset(320, getTextFont()->getTextWidth(title)), kTitleY, title, alw::color_dark_gray);
    addOkButton(210, 190, "Ok", true);
    // Screen pixels: the dialog's position plus 25 across and 50 down, under the title and its
    // line.
    gridOrigin = zul::Point(getX() + 25, getY() + 50);
    // One 0-or-1 flag per unit; flagging the first unit makes it the answer if the player just
    // presses "Ok", and an empty list flags none.
    selected.assign(units.size(), 0);
    if (!selected.empty())
        selected.front() = 1;
    for (const Unit* unit : units) {
        // A null unit gets a null picture. pictureCopies keeps each shared picture alive, so the
        // raw BITMAP pointers in pictures stay valid for the dialog's life. Both vectors are
        // filled before the grid gets pointers to them and are never resized afterwards.
        std::shared_ptr<alw::albitmap> picture = unit ? unit->getBattlePicture(true, false) : nullptr;
        pictureCopies.push_back(picture);
        pictures.push_back(picture ? picture->get() : nullptr);
    }
    auto* grid = new alw::GridProc(zul::Grid(5, 4, 30, 30), gridOrigin, &selected, &pictures);
    grid->setAlpha(true);
    addComponent(grid);
}

// The first flagged unit wins; the bound on both vectors keeps a short flag list from reading past
// units.
Unit* SelectUnitInStackDialog::getSelectedUnit() const {
    for (std::size_t i = 0; i < selected.size() && i < units.size(); ++i)
        if (selected[i] == 1)
            return units[i];
    return nullptr;
}

// ---- Scout's report

ScoutInfoDialog::ScoutInfoDialog(const ScoutReport& report_, const std::string& direction_, BITMAP* canvas)
    : BoardOkDialogBase("", canvas), report(&report_), direction(direction_) {}

// Draws nothing when the canvas, the font or the report is missing. The heading sits at the body's
// top, 20 pixels in; the nine counts start 30 pixels lower, 15 apart, and are indented 10 pixels
// more, so the last one lands at y0 + 150.
void ScoutInfoDialog::drawBody() {
    BITMAP* canvas = getCanvas();
    alw::Font* font = get_font_sylfaen15();
    if (!canvas || !font || !report)
        return;
    const int x0 = bodyOrigin.x;
    const int y0 = bodyOrigin.y;
    font->textout("Enemy army to the " + direction, canvas, x0 + 20, y0, alw::color_dark_gray, true);
    static const std::pair<const char*, int> kLines[] = {
        {"Heroes: ", ScoutReport::eHeroes},
        {"Cavalry: ", ScoutReport::eCavalry},
        {"Cav. skirmishers: ", ScoutReport::eCavalrySkirmishers},
        {"Mages: ", ScoutReport::eMages},
        {"Skirmishers: ", ScoutReport::eSkirmishers},
        {"Light infantry: ", ScoutReport::eLightInfantry},
        {"Heavy infantry: ", ScoutReport::eHeavyInfantry},
        {"Beasts: ", ScoutReport::eBeasts},
        {"Flyers: ", ScoutReport::eFlyers},
    };
    int y = y0 + 30;
    for (const auto& line : kLines) {
        // Each line's second value is a ScoutReport kind, used as the index into counts.
        font->textout(line.first + std::to_string(report->counts[static_cast<std::size_t>(line.second)]), canvas,
                      x0 + 30, y, alw::color_dark_gray, true);
        y += 15;
    }
}

// ---- Launchers

int show_list_control_dialog(const std::string& title, const std::vector<std::string>& entries, bool cancellable,
                             int selected, int* firstVisibleRow) {
    const int count = static_cast<int>(entries.size());
    const int firstVisible = firstVisibleRow ? *firstVisibleRow : 0;
    // Nothing is shown for an empty list or for a selected entry or first visible row past its
    // end. For example, three entries with *firstVisibleRow at 3 return -1 at once.
    if (entries.empty() || selected >= count || firstVisible >= count || firstVisible < 0)
        return -1;
    auto* dialog = new ListControlDialog(entries, title, selected, firstVisible, cancellable, back_buffer());
    const DialogResult result = launch_dialog(dialog);
    // Without an answer (cancelled) or a holder keeping the dialog alive, the dialog is not read.
    if (!result.answer || !result.holder)
        return -1;
    const std::pair<int, int> chosen = dialog->getSelection();
    // Writing back the list's first visible row lets the caller reopen the list scrolled to the
    // same place.
    if (firstVisibleRow)
        *firstVisibleRow = chosen.second;
    return chosen.first;
}

Unit* show_select_unit_in_stack_dialog(const std::vector<Unit*>& units) {
    auto* dialog = new SelectUnitInStackDialog(units, back_buffer());
    const DialogResult result = launch_dialog(dialog);
    // The unit is read only while the holder keeps the dialog alive.
    return result.answer && result.holder ? dialog->getSelectedUnit() : nullptr;
}

void show_scout_info_dialog(const ScoutReport& report, const std::string& direction) {
    // Only shows the report; nothing is read back.
    launch_question_dialog(new ScoutInfoDialog(report, direction, back_buffer()));
}
