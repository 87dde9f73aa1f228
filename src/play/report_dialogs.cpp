/*
 * Builds and runs the board of action reports. The constructor lays out the background, Replay,
 * the optional caption and aim picture, the list of report titles, two overview lines and three
 * named text lines, then shows the first report. Choosing a list entry goes through
 * onReportSelected to showReport, which fills the named lines and sets Replay. drawBody draws the
 * chosen battle's two loss rows each frame, caching unit pictures and their faded copies. Resting
 * the pointer on the aim dims the board, centres the map and posts markers, whose ids are kept
 * until the pointer leaves or the board is destroyed.
 */
#include "play/report_dialogs.h"

#include <allegro.h>

#include <algorithm>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/draw_bitmap.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "alw/resource_manager.h"
#include "alw/widgets.h"
#include "app/common/quorvane_config.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/game_fonts.h"
#include "app/screen_utils.h"
#include "army/battle/battle.h"
#include "army/battle/battle_report.h"
#include "army/battle/battle_report_manager.h"
#include "army/battle/report_summary.h"
#include "play/dialog_runner.h"
#include "play/map_cursor.h"
#include "play/map_sprites.h"
#include "play/map_view.h"
#include "rules/unit_template.h"
#include "world/action_report.h"
#include "world/player.h"

namespace {

constexpr int kButtonStyle = 1;
// Passed to loss_row with each side's ids; entries sit 60 pixels apart from x 25, so a ninth entry
// starts at x 505.
constexpr int kLossKinds = 9;
constexpr int kShownThrough = 60;  // the board's opacity while the map shows where it happened
constexpr int kCaptionX = 350;
constexpr int kAimX = 440;
constexpr int kAimGap = 4;
// Component names that findComponent looks up: the list gets kReports through setName, and the
// Replay button is built with kReplay, which setReplayEnabled searches for.
const char* const kReports = "Reports";
const char* const kReplay = "Replay";

}  // namespace

// Components come first and showReport comes last, because showReport finds the list, the Replay
// button and the named lines by name; Replay starts disabled and showReport enables it only for a
// replayable report.
BattleReportsDialog::BattleReportsDialog(const std::vector<GenericActionReport*>& reports)
    : CustomBitmapsDialogBase("Battle reports", 0, 0, alw::DoubleBuffer::getBuffer()), reports_(reports) {
    const zul::Point at = centre_on_screen(zul::Point(640, 480));
    setPosition(at.x, at.y);
    alw::Font* font = get_font_sylfaen15();
    addComponent(new alw::BitmapProc("Background", dialogPicture("dialog640x480"), zul::Point(0, 0)));
    addComponent(new alw::ButtonProc<BattleReportsDialog>(font, alw::ButtonBase::ePlain, false, kButtonStyle,
                                                          zul::Point(350, 90), this,
                                                          &BattleReportsDialog::replaySelected, kReplay, kReplay, -1));
    if (!reports_.empty()) {
        const char* const caption = "Show Location";
        addComponent(new alw::StaticText(font, caption, makecol(72, 32, 16), zul::Point(kCaptionX, 140), 0, 0,
                                         nullptr, nullptr));
        // The aim stands after the caption's end, where a caption wider than 90 pixels leaves it.
        const int aimX = std::max(kAimX, kCaptionX + (font ? font->getTextWidth(caption) : 0) + kAimGap);
        // Example: a caption 100 pixels wide puts the aim at max(440, 350 + 100 + 4) = 454; with
        // no font the width counts as 0 and the aim stays at 440.
        BITMAP* aim = alw::ResourceManager::getInstance()->getBitmapCopy("gfx", "GFX_TARGET_AIM");
        auto* target = new alw::BitmapProc("TargetAim", aim, zul::Point(aimX, 130));
        target->setAlpha(true);
        // The handler is static and gets the dialog as its base type; onAimHover casts it back.
        target->setMouseHandler(&BattleReportsDialog::onAimHover);
        addComponent(target);
    }
    addComponent(new alw::ButtonProc<BattleReportsDialog>(font, alw::ButtonBase::eExit, true, kButtonStyle,
                                                          zul::Point(540, 425), this, nullptr, "Close", "Close", -1));
    // Ten lines of Allegro's global font set the height of both the list and its frame; the frame
    // lies one pixel outside the list on every side.
    const int rows = 10 * text_height(::font);
    addComponent(new alw::StaticBoxProc(font, zul::Rect(19, 89, 321, 91 + rows), "", makecol(133, 122, 91), -1,
                                        nullptr));
    // Titles keep the order of reports_, so a list index is also an index into reports_, which
    // selectedIndex and showReport rely on.
    std::vector<std::string> titles;
    for (const GenericActionReport* report : reports_)
        titles.push_back(report->getTitle());
    // The first report starts selected, or none (-1) when the list is empty, and then the
    // constructor shows nothing.
    auto* list = new alw::ListProc(font, zul::Rect(20, 90, 320, 90 + rows), titles,
                                   alw::ListProc::Selection(titles.empty() ? -1 : 0, 0),
                                   &BattleReportsDialog::onReportSelected, nullptr, alw::WidgetColors(), false);
    list->setName(kReports);
    addComponent(list);
    const auto overview = reports_overview(reports_);
    addComponent(new alw::StaticText(font, overview.first, alw::color_black, zul::Point(25, 30), 0, 0, nullptr,
                                     nullptr));
    addComponent(new alw::StaticText(font, overview.second, alw::color_black, zul::Point(25, 45), 0, 0, nullptr,
                                     nullptr));
    // The casualties line ends short of "Close" beside it: a text over the button would take
    // the clicks on the button's upper part.
    const struct {
        const char* name;
        int y;
        int width;
    } lines[] = {{"PlayerUnitsTitle", 270, 600}, {"OpponentUnitsTitle", 335, 600}, {"Casualties", 420, 505}};
    for (const auto& line : lines)
        addComponent(new alw::StaticText(font, "", alw::color_black, zul::Point(25, line.y), line.width, 0, nullptr,
                                         nullptr))
            ->setName(line.name);
    QuorvaneInGameDialog::construct();
    // The default cursor is set only while the play state is current.
    if (qvx::display().isPlayStateCurrent())
        set_cursor_by_id(eCursorDefault);
    setReplayEnabled(false);
    if (selectedIndex() >= 0)
        showReport(selectedIndex());
}

// Markers are removed from the map along with the board, so none stays behind after it closes.
BattleReportsDialog::~BattleReportsDialog() { deleteMarkers(); }

// Yields -1 when the list is missing, when nothing is selected or when the index lies past the
// reports.
int BattleReportsDialog::selectedIndex() const {
    const auto* list = dynamic_cast<const alw::ListProc*>(findComponent(kReports));
    const int index = list != nullptr ? list->getSelectedIndex() : -1;
    return index >= 0 && index < static_cast<int>(reports_.size()) ? index : -1;
}

void BattleReportsDialog::showReport(int index) {
    if (index < 0 || index >= static_cast<int>(reports_.size()))
        return;
    // The summary is made from the current player's side of the report.
    const ReportSummary summary = summarize_report(*reports_[index], current_player);
    setReplayEnabled(summary.replayable);
    setText("PlayerUnitsTitle", summary.playerUnits);
    setText("OpponentUnitsTitle", summary.opponentUnits);
    setText("Casualties", summary.casualties);
}

void BattleReportsDialog::setReplayEnabled(bool enabled) {
    if (alw::DialogComponent* replay = findComponent(kReplay))
        replay->setEnabled(enabled);
}

void BattleReportsDialog::setText(const std::string& componentName, const std::string& text) {
    // A name that is not a StaticText is ignored; the text keeps the width the component already
    // has.
    if (auto* shown = dynamic_cast<alw::StaticText*>(findComponent(componentName)))
        shown->setText(text, shown->getTextWidth(), 0);
}

// Only a BattleReport that has a replay can be replayed; other reports do nothing. The replay is
// copied and the copy is what the new Battle plays.
void BattleReportsDialog::replaySelected() {
    const int index = selectedIndex();
    const auto* report = index >= 0 ? dynamic_cast<const battle::BattleReport*>(reports_[index]) : nullptr;
    if (report == nullptr || report->getReplay() == nullptr)
        return;
    battle::BattleReplay copy(*report->getReplay());
    battle::Battle fight;
    fight.replay_battle(copy);
}

void BattleReportsDialog::drawBody() {
    const int index = selectedIndex();
    // Runs each frame; reports that are not battles draw no loss rows.
    if (index < 0 || dynamic_cast<const battle::BattleReport*>(reports_[index]) == nullptr)
        return;
    const GenericActionReport& report = *reports_[index];
    // The rows sit at dialog y 290 and 350, under the titles placed at 270 and 335.
    drawLossRow(fallen_unit_types(report, current_player), getY() + 290);
    drawLossRow(fallen_unit_types(report, report.getOpponentOf(current_player)), getY() + 350);
}

void BattleReportsDialog::drawLossRow(const std::vector<std::int32_t>& ids, int y) {
    const alw::DialogComponent* background = findComponent("Background");
    // -1 means no Background was found, and the pictures are then drawn unfaded.
    const int opacity = background != nullptr ? background->getOpacity() : -1;
    BITMAP* canvas = alw::DoubleBuffer::getBuffer();
    alw::Font* font = get_font_sylfaen15();
    int k = 0;
    for (const auto& kind : loss_row(ids, kLossKinds)) {
        const int x = getX() + 25 + 60 * k++;
        auto found = pictures_.find(kind.first);
        if (found == pictures_.end())
            found = pictures_.emplace(kind.first, get_unit_template(kind.first).getBattlePicture(true, false)).first;
        const std::shared_ptr<alw::albitmap>& picture = found->second;
        // k has already advanced, so a skipped picture still keeps its 60-pixel slot.
        if (!picture || picture->empty() || canvas == nullptr)
            continue;
        const int w = picture->getWidth();
        const int h = picture->getHeight();
        BITMAP* shown = picture->get();
        if (opacity >= 0) {
            // operator[] makes an empty entry for a new kind, and the check below fills it.
            std::pair<int, std::shared_ptr<alw::albitmap>>& faded = faded_[kind.first];
            if (!faded.second || faded.first != opacity) {
                faded.second = std::make_shared<alw::albitmap>(alw::create_faded_copy(shown, opacity));
                faded.first = opacity;
            }
            shown = faded.second->get();
        }
        // A picture smaller than 40 pixels is centred in a 40 by 40 cell; a 30 by 20 picture is
        // drawn at (x + 5, y + 10).
        alw::draw_bitmap(shown, canvas, x + (w < 40 ? (40 - w) / 2 : 0), y + (h < 40 ? (40 - h) / 2 : 0), true, -1);
        font->textout("x" + std::to_string(kind.second), canvas, x + 41, y + 10, alw::color_dark_gray, true);
    }
}

int BattleReportsDialog::onReportSelected(alw::AllegroDialogBase* dialog, alw::ListProc* list) {
    auto* self = dynamic_cast<BattleReportsDialog*>(dialog);
    if (self != nullptr && list != nullptr && list->getSelectedIndex() >= 0)
        self->showReport(list->getSelectedIndex());
    return 0;
}

int BattleReportsDialog::onAimHover(alw::AllegroDialogBase* dialog, alw::BitmapProc*, bool inside) {
    auto* self = dynamic_cast<BattleReportsDialog*>(dialog);
    if (self == nullptr)
        return 0;
    // Leaving removes every posted marker and sets the board back to dialog_alpha.
    if (!inside) {
        self->deleteMarkers();
        self->setComponentsOpacity(dialog_alpha, true);
        return 0;
    }
    const int index = self->selectedIndex();
    if (index < 0)
        return 0;
    // The board is faded to 60 so the map shows through, and the map is centred on the report's
    // cell before the marker goes up.
    self->setComponentsOpacity(kShownThrough, true);
    const zul::Point cell = self->reports_[index]->getPosition();
    center_map_view_on(cell);
    self->showLocation(cell.x, cell.y, self->reports_[index]->getType());
    return 0;
}

void BattleReportsDialog::showLocation(int x, int y, int kind) {
    // -1 means no marker was posted, so only real ids are kept for deletion.
    const int id = post_report_marker_event(zul::Point(x, y), kind);
    if (id != -1)
        markerIds_.push_back(id);
}

void BattleReportsDialog::deleteMarkers() {
    for (int id : markerIds_)
        delete_display_event(id);
    // After the clear a later call, such as from the destructor, deletes nothing twice.
    markerIds_.clear();
}

void run_battle_reports_dialog(bool force) {
    std::vector<GenericActionReport*> reports;
    battle::BattleReportManager::instance().getReportsFor(reports);
    // With force set the board opens even with an empty list.
    if (reports.empty() && !force)
        return;
    launch_dialog(new BattleReportsDialog(reports));
}
