/*
 * Victory and defeat pictures and the network outcome box. VictoryConditionDialog shows a 640x480
 * picture with two centred lines. In a network game, it posts a GameOutcomeDialog as the picture
 * opens. That box reports "win" or "lost" straight away, but asks before reporting a resignation.
 * The report runs on a std::thread through ResignTask, which shows any error pop-up and closes the
 * box later with the request's success as its answer. The destructor joins that thread, so the
 * worker never outlives the box it closes.
 */
#include "play/outcome_dialogs.h"

#include <allegro.h>

#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/widgets.h"
#include "app/common/end_turn.h"
#include "app/common/game_logic.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/game_fonts.h"
#include "app/screen_utils.h"
#include "bserver/curl_request.h"
#include "bserver/requests.h"
#include "play/dialog_runner.h"
#include "play/progress_bar.h"
#include "zul/format.h"
#include "zul/log.h"

namespace {

constexpr int kButtonStyle = 1;
// The picture dialog's size, used both to centre it on screen and to centre its lines and picture.
const zul::Point kPictureDialogSize(640, 480);
// Position of the Ok button inside the picture dialog.
const zul::Point kOkAt(540, 430);
// The first line's band at the top of the picture dialog, and the gap below it.
constexpr int kBandHeight = 50;
constexpr int kSecondLineGap = 60;

// The box title, indexed by the clamped kind in the same order as outcomeWord's words.
const char* const kBoxTitles[] = {"Victory!", "Defeat...", "Resign?"};

// The outcome sent, the pop-up of a failure, the box closed with the answer, the bar closed.
struct ResignTask {
    // The fields are copied by value into the worker's lambda, so the worker does not read the
    // game identity again later.
    int kind;
    std::string token;
    std::string gameId;
    GameOutcomeDialog* dialog;

    // Runs on the worker thread. The progress bar stays up for the length of the request. Closing
    // is left to close_dialog_later, since the worker does not close the box itself. notify then
    // ends the bar.
    void start() const {
        const std::unique_ptr<bserver::ProgressBarNotifier> bar = launch_progress_bar();
        const bserver::CurlResult result =
            bserver::game_outcome_request(token, gameId, GameOutcomeDialog::outcomeWord(kind));
        show_popup_text(bserver::request_error_message(result));
        close_dialog_later(dialog, result.isSuccess());
        bar->notify();
    }
};

}  // namespace

// ---- The picture dialogs

VictoryConditionDialog::VictoryConditionDialog(const std::string& picture, const std::string& firstLine,
                                               const std::string& secondLine, int kind)
    : QuorvaneInGameDialog("Victory Condition Dialog", 0, 0, alw::DoubleBuffer::getBuffer()), kind_(kind) {
    // The dialog is built at 0,0 and then moved so that it is centred on the screen.
    const zul::Point at = centre_on_screen(kPictureDialogSize);
    setPosition(at.x, at.y);
    addComponent(
        new alw::BitmapProc("background", CustomBitmapsDialogBase::dialogPicture("dialog640x480"), zul::Point(0, 0)));
    // An exit-type button with no handler; pressing it ends the dialog.
    addComponent(new alw::ButtonProc<VictoryConditionDialog>(get_font_sylfaen15(), alw::ButtonBase::eExit, false,
                                                             kButtonStyle, kOkAt, this, nullptr, "Ok", "Ok", -1));
    alw::Font* font = get_font_sylfaen24();
    const int height = font->getHeight();
    // The first line is centred across the width and vertically within the top 50-pixel band.
    addComponent(new alw::Label(font, firstLine, alw::color_black,
                                zul::Point(centre_offset(kPictureDialogSize.x, font->getTextWidth(firstLine)),
                                           centre_offset(kBandHeight, height))));
    addComponent(new alw::Label(font, secondLine, alw::color_black,
                                zul::Point(centre_offset(kPictureDialogSize.x, font->getTextWidth(secondLine)),
                                           (height + kSecondLineGap - height) / 2)));
    // A picture that fails to load is logged and left out; the dialog still opens.
    if (BITMAP* shown = load_bitmap(picture.c_str(), nullptr)) {
        const zul::Point corner = centre_position(kPictureDialogSize, zul::Point(shown->w, shown->h));
        addComponent(new alw::BitmapProc("picture", shown, corner));
    } else {
        ZUL_LOG_WARNING("VictoryConditionDialog") << zul::Format("picture %1% missing: shown without it") % picture;
    }
}

// Offline games just show the picture; network games also report the outcome.
void VictoryConditionDialog::onInitPlayer() {
    if (qvx::game_logic().isNetworkGame())
        post_dialog(new GameOutcomeDialog(kind_));
}

VictoryDialog::VictoryDialog()
    : VictoryConditionDialog("assets/images/victory.bmp", "Congratulations!", "You are victorious!", eVictory) {}

DefeatDialog::DefeatDialog() : VictoryConditionDialog("assets/images/defeat.bmp", "Alas!", "You have lost...", eDefeat) {}

// ---- The report box

GameOutcomeDialog::GameOutcomeDialog(int kind)
    : CustomBitmapsDialogBase("", -1, -1, alw::DoubleBuffer::getBuffer()),
      kind_(kind >= eVictory && kind <= eResign ? kind : eResign) {
    addBackground(dialogPicture("dialog250x150"));
    addTitle(kBoxTitles[kind_], alw::color_black, getTextFont());
    // Only a resignation gets Yes and No; the other kinds start reporting as soon as they open.
    if (kind_ == eResign) {
        // Yes keeps the box open until the web service has answered.
        addOkButton(55, 70, "Yes", false);
        addCancelButton(135, 70, "No");
    }
}

// The worker holds a pointer to this box, so it must finish before the box is destroyed.
GameOutcomeDialog::~GameOutcomeDialog() {
    if (report_.joinable())
        report_.join();
}

const char* GameOutcomeDialog::outcomeWord(int kind) {
    static const char* const words[] = {"win", "lost", "surrender"};
    // An unknown kind falls back to "surrender".
    return kind >= eVictory && kind <= eResign ? words[kind] : words[eResign];
}

void GameOutcomeDialog::onInitPlayer() {
    if (kind_ != eResign)
        onAccept();
}

// reporting_ lets a single report start, whether from Yes, Enter or onInitPlayer. Both buttons are
// disabled until the worker closes the box.
void GameOutcomeDialog::onAccept() {
    if (reporting_)
        return;
    reporting_ = true;
    for (alw::DialogComponent* button : {static_cast<alw::DialogComponent*>(getOkButton()),
                                         static_cast<alw::DialogComponent*>(getCancelButton())})
        if (button)
            button->setEnabled(false);
    const game::OnlineIdentity& identity = game::current_game_logic().identity;
    const ResignTask task{kind_, identity.token, identity.gameId, this};
    ZUL_LOG_INFO("GameOutcomeDialog::onAccept") << zul::Format("reporting \"%1%\"") % outcomeWord(kind_);
    report_ = std::thread([task] { task.start(); });
}

// ---- Launchers

void launch_victory_dialog() { launch_dialog(new VictoryDialog()); }

void launch_defeat_dialog() { launch_dialog(new DefeatDialog()); }

// Outside network games, nothing is shown. After a confirmed resignation, play returns to the game
// menu. The function returns 0 in every case.
int launch_game_outcome_dialog() {
    if (!qvx::game_logic().isNetworkGame())
        return 0;
    if (launch_question_dialog(new GameOutcomeDialog(GameOutcomeDialog::eResign)))
        go_to_game_menu(false);
    return 0;
}
