/*
 * Works out the end-of-game score, shows it, and runs the dialogs that send the score or a
 * screenshot to the battle server. compute_game_score adds kills, objectives and units left, takes
 * away losses, and adds a capped resources share. GameScoreDialog lays the result out row by row
 * and can open SubmitScoreDialog. SubmitScoreDialog and AfterActionReportDialog derive from
 * RequestTaskDialog: runRequest runs the request on its own thread and passes the outcome back to
 * the scene with run_scene_work. That step records any failure text and closes the dialog with 1,
 * so callers read getRequestState and getErrorText after launch_dialog returns.
 */
#include "play/score_dialogs.h"

#include <allegro.h>
#include <jpgalleg.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/text_input.h"
#include "alw/widgets.h"
#include "app/application.h"
#include "app/common/end_turn.h"
#include "app/common/game_logic.h"
#include "app/common/quorvane_config.h"
#include "app/game_fonts.h"
#include "app/game_saves.h"
#include "app/scene.h"
#include "app/screen_utils.h"
#include "army/army.h"
#include "army/unit.h"
#include "bserver/curl_request.h"
#include "bserver/online_access.h"
#include "bserver/requests.h"
#include "campaign/campaign.h"
#include "play/board_dialogs.h"
#include "play/dialog_runner.h"
#include "play/progress_bar.h"
#include "play/small_dialogs.h"
#include "world/game_play_settings.h"
#include "world/game_statistics.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"

namespace {

constexpr int kButtonStyle = 1;
// Used both to centre the dialog and to right-align each row's value inside it.
const zul::Point kDialogSize(480, 360);
constexpr int kRowX = 30;
constexpr int kFirstRowY = 50;
constexpr int kRowStep = 20;
// A value keeps this far from its label, and shrinks down to this size to fit beside it.
constexpr int kValueGap = 12;
constexpr int kSmallestValue = 12;
constexpr int kTitleY = 10;
constexpr int kLineLength = 420;
const zul::Point kCloseAt(385, 315);
// The submit section below the total: its box and its Submit.
constexpr int kSubmitGap = 30;
// Offsets from the top of the submit section, which lies kSubmitGap below the y that follows the
// total row.
const zul::Point kSubmitBoxFrom(25, -5);
const zul::Point kSubmitBoxTo(463, 42);
constexpr int kSubmitButtonX = 385;
constexpr int kSubmitButtonDy = 4;
constexpr int kSubmitSecondLineDy = 20;
constexpr int kSubmitTextGap = 6;
// The request dialogs' buttons and lines.
const zul::Point kRequestSubmitAt(155, 195);
const zul::Point kRequestCancelAt(235, 195);
const zul::Point kRequestDialogSize(320, 240);
constexpr int kNoteX = 20;
const zul::Point kScreenshotAt(20, 60);
constexpr int kScreenshotPercent = 20;
// The resources count a twenty-fifth, at most a fifth of a total that is not negative.
constexpr float kResourcesDivisor = 25.0f;
constexpr int kResourcesCapPercent = 20;

// The text is cut at 95 characters; a pattern with fewer %d than three ignores the extra
// arguments.
std::string format(const char* pattern, int a, int b = 0, int c = 0) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

bool has_white_space(const std::string& text) {
    for (const char c : text)
        if (std::isspace(static_cast<unsigned char>(c)))
            return true;
    return false;
}

// Returns the label so callers can chain setMaxWidth.
alw::Label* add_line(CustomBitmapsDialogBase& dialog, const std::string& text, int colour, int x, int y) {
    auto* line = new alw::Label(get_font_sylfaen15(), text, colour, zul::Point(x, y));
    dialog.addComponent(line);
    return line;
}

// Empty when there is no application.
std::string profile_name() { return game::application ? game::application->getProfile().getName() : std::string(); }

}  // namespace

int add_resources_score(int scoreBeforeResources, float gold, float mana, int* resourcesScore) {
    // Integer conversion truncates toward zero. The cap applies only when the score before
    // resources is not negative: with -10 before and 20 from resources, the total is 10.
    int resources = static_cast<int>((gold + mana) / kResourcesDivisor);
    if (scoreBeforeResources >= 0 && resources > scoreBeforeResources * kResourcesCapPercent / 100)
        resources = scoreBeforeResources * kResourcesCapPercent / 100;
    if (resourcesScore)
        *resourcesScore = resources;
    return scoreBeforeResources + resources;
}

GameScore compute_game_score(const Player& player,
                             const std::vector<std::shared_ptr<qvx::campaign::Objective>>& objectives) {
    GameScore score;
    // Only this player's objectives that are shown as completed count at all; shownBonus sums
    // their bonuses, and completedBonus sums only those that finished and succeeded.
    for (const std::shared_ptr<qvx::campaign::Objective>& objective : objectives) {
        if (!objective || objective->getPlayer() != player.getId() || !objective->isShownAsCompleted())
            continue;
        ++score.shownObjectives;
        score.shownBonus += objective->bonusScore;
        // A failed objective is finished too, but neither completed nor worth its bonus.
        if (objective->isFinished() && objective->hasSucceeded()) {
            ++score.completedObjectives;
            score.completedBonus += objective->bonusScore;
        }
    }
    // Each pair holds a unit count first and a score second.
    const GameStatistics::Pair killed = player.getStatistics().getTotalKills();
    const GameStatistics::Pair lost = player.getStatistics().getTotals();
    score.killedUnits = killed.first;
    score.killedScore = killed.second;
    score.lostUnits = lost.first;
    score.lostScore = lost.second;
    // Units left counts each army's units and scores each unit by its level.
    for (const Army* army : PlayerUtil::getPlayerArmies(player)) {
        score.unitsLeft += army->getUnitCount();
        for (const Unit* unit : army->getUnits())
            score.unitsLeftScore += unit->getLevel();
    }
    // This sum, without resources, is what add_resources_score caps the resource share against;
    // gold and mana are truncated for display only, and the raw floats are used for scoring.
    const int beforeResources = score.killedScore - score.lostScore + score.completedBonus + score.unitsLeftScore;
    score.gold = static_cast<int>(player.getGold());
    score.mana = static_cast<int>(player.getMana());
    score.total = add_resources_score(beforeResources, player.getGold(), player.getMana(), &score.resourcesScore);
    return score;
}

GameScoreDialog::GameScoreDialog(bool submitAllowed)
    : CustomBitmapsDialogBase("Game Score", 0, 0, alw::DoubleBuffer::getBuffer()) {
    const zul::Point at = centre_on_screen(kDialogSize);
    setPosition(at.x, at.y);
    // With no current player, score_ keeps its default values.
    if (current_player != nullptr)
        score_ = compute_game_score(*current_player, game::current_game_logic().campaign.getObjectives());
    addBackground(dialogPicture("dialog480x360"));
    const std::string title = "Game Score";
    addTextLines(centre_offset(kDialogSize.x, getTextFont()->getTextWidth(title)), kTitleY, title,
                 alw::color_dark_gray);
    const int grey = alw::color_dark_gray;
    int y = kFirstRowY;
    // addRow moves y down 20 for each row; the bonus row appears only when a shown objective has a
    // bonus, and the rows after it move up otherwise.
    addRow("Objectives completed", format("%d / %d", score_.completedObjectives, score_.shownObjectives), grey, kRowX,
           y);
    if (score_.shownBonus != 0)
        addRow("Bonus objectives score", format("%d / %d", score_.completedBonus, score_.shownBonus), grey, kRowX, y);
    addRow("Enemy units killed", format("%d (score %d)", score_.killedUnits, score_.killedScore), grey, kRowX, y);
    addRow("Units lost", format("%d (score -%d)", score_.lostUnits, score_.lostScore), grey, kRowX, y);
    addRow("Units left", format("%d (score %d)", score_.unitsLeft, score_.unitsLeftScore), grey, kRowX, y);
    addRow("Resources left (gold and mana)", format("%d / %d (score %d)", score_.gold, score_.mana, score_.resourcesScore),
           grey, kRowX, y);
    // The rule sits 5 pixels below the last row, and the total follows 15 pixels after it.
    addComponent(new alw::StaticLine(grey, zul::Point(kRowX, y + 5), kLineLength));
    y += 15;
    addRow("Total Score", std::to_string(score_.total), grey, kRowX, y);
    if (submitAllowed) {
        // Example: with the bonus row absent, y reaches 185 at the end, so top is 215; the box
        // spans (25, 210) to (463, 257), Submit sits at (385, 219) and the second line at y 235.
        const int top = y + kSubmitGap;
        const int brown = alw::color_brown;
        addComponent(new alw::StaticBoxProc(get_font_sylfaen15(),
                                            zul::Rect(kSubmitBoxFrom.x, top + kSubmitBoxFrom.y, kSubmitBoxTo.x,
                                                      top + kSubmitBoxTo.y),
                                            "", brown, -1, nullptr));
        // Both lines keep left of Submit: a longer host name shrinks the address, else cuts it
        // with "...", whole in the tooltip.
        const int room = kSubmitButtonX - kRowX - kSubmitTextGap;
        // Both lines get a room of 385 - 30 - 6 = 349 pixels.
        add_line(*this, "You can submit your score and find yourself in the", brown, kRowX, top)->setMaxWidth(room);
        // The button is kept so a successful submit can disable it.
        submitButton_ = new alw::ButtonProc<GameScoreDialog>(
            get_font_sylfaen15(), alw::ButtonBase::ePlain, false, kButtonStyle,
            zul::Point(kSubmitButtonX, top + kSubmitButtonDy), this, &GameScoreDialog::submitScore, "Submit", "Submit",
            -1);
        addComponent(submitButton_);
        add_line(*this, "High Scores at https://" + get_battle_server_host() + "!", brown, kRowX,
                 top + kSubmitSecondLineDy)
            ->setMaxWidth(room);
    }
    // Enter also closes this dialog.
    auto* close = new alw::ButtonProc<GameScoreDialog>(get_font_sylfaen15(), alw::ButtonBase::eExit, false,
                                                       kButtonStyle, kCloseAt, this, nullptr, "Close", "Close",
                                                       KEY_ENTER);
    addComponent(close);
}

void GameScoreDialog::addRow(const std::string& label, const std::string& value, int colour, int x, int& y) {
    alw::Font* font = get_font_sylfaen15();
    addComponent(new alw::StaticText(font, label, colour, zul::Point(x, y), 0, 0, nullptr, nullptr));
    // The value ends where the column ends, measured in the font it is drawn in (measured in
    // Allegro's text font it stood off the column's end, or over its label); a value too long
    // for the room its label leaves shrinks, else is cut with "..." and whole in the tooltip.
    const int room = kDialogSize.x - 2 * x - font->getTextWidth(label) - kValueGap;
    const alw::FittedText fitted = alw::fit_text(font, value, room, kSmallestValue);
    const int w = fitted.font->getTextWidth(fitted.text);
    auto* shown = new alw::StaticText(fitted.font, fitted.text, colour, zul::Point(kDialogSize.x - x - w, y), 0, 0,
                                      nullptr, nullptr);
    // The value is named after its label.
    shown->setName(label);
    if (fitted.cut)
        shown->setToolTip(value);
    addComponent(shown);
    y += kRowStep;
}

void GameScoreDialog::submitScore() {
    auto* dialog = new SubmitScoreDialog(score_.total, profile_name());
    const DialogResult result = launch_dialog(dialog);
    // A negative answer, or a dialog whose request never answered, shows nothing further.
    if (!result.answer || !dialog->isAnswered())
        return;
    if (dialog->getRequestState() == bserver::RequestDialogMixin::eRequestFailed) {
        auto* error = new SmartInfoDialog(
            "Error!",
            "The following error has occured while trying to perform the operation: '" + dialog->getErrorText() + "'",
            alw::DoubleBuffer::getBuffer());
        error->centerOnScreen();
        launch_question_dialog(error);
        return;
    }
    auto* thanks = new SmallOkDialog("Thank you!", alw::DoubleBuffer::getBuffer());
    thanks->centerOnScreen();
    launch_question_dialog(thanks);
    // One showing of the score is submitted once.
    if (submitButton_)
        submitButton_->setEnabled(false);
}

// ---- Request dialogs

RequestTaskDialog::RequestTaskDialog(const std::string& title, int x, int y)
    : CustomBitmapsDialogBase(title, x, y, alw::DoubleBuffer::getBuffer()) {
    addBackground(dialogPicture("dialog320x240"));
    addTitle(title, alw::color_dark_gray, getTextFont());
    addOkButton(kRequestSubmitAt.x, kRequestSubmitAt.y, "Submit", false);
    addCancelButton(kRequestCancelAt.x, kRequestCancelAt.y, "Cancel");
}

RequestTaskDialog::~RequestTaskDialog() {
    // Waits for the request to return; a std::thread still joinable when destroyed would end the
    // program.
    if (requestThread_.joinable())
        requestThread_.join();
}

// Cancel only records the state here; the dialog itself decides how it closes.
void RequestTaskDialog::onCancel() { requestState_ = bserver::RequestDialogMixin::eRequestCancelled; }

void RequestTaskDialog::runRequest(std::function<std::string()> request) {
    // A dialog runs one request; a second call while the thread exists is ignored.
    if (requestThread_.joinable())
        return;
    // Nothing ends the dialog under its request: Cancel waits with Submit.
    for (alw::ButtonProc<CustomBitmapsDialogBase>* button : {getOkButton(), getCancelButton()})
        if (button && button->isEnabled())
            button->setEnabled(false);
    const std::shared_ptr<std::atomic<bool>> alive = aliveToken();
    // The request runs off the render thread and returns an empty string on success or the failure
    // text otherwise; the outcome is applied on the scene through run_scene_work, and only while
    // *alive is still true.
    requestThread_ = std::thread([this, alive, request = std::move(request)] {
        const std::string failure = request();
        run_scene_work([this, alive, failure] {
            if (!*alive)
                return;
            answered_ = true;
            if (!failure.empty()) {
                requestState_ = bserver::RequestDialogMixin::eRequestFailed;
                errorText_ = failure;
            }
            // Closing with 1 makes launch_dialog answer positively, and the caller then reads
            // answered_ and the state.
            close(1);
        });
    });
}

SubmitScoreDialog::SubmitScoreDialog(int score, const std::string& userName)
    : RequestTaskDialog("Submit Score", centre_on_screen(kRequestDialogSize).x, centre_on_screen(kRequestDialogSize).y),
      score_(score) {
    alw::Font* font = get_font_sylfaen15();
    const int grey = alw::color_dark_gray;
    add_line(*this, "Enter your username:", grey, kNoteX, 55);
    // Starts with the profile's name; only printable characters are taken, up to kMaxNameLength.
    nameInput_ = new alw::TextInputProc(font, "Username", kMaxNameLength, zul::Rect(20, 78, 170, 100), userName,
                                        alw::TextInputProc::ePrintable);
    nameInput_->setKeyHandler(&SubmitScoreDialog::nameKeyHandler);
    // Letters typed at once follow the profile's name.
    nameInput_->moveCaretEnd();
    addComponent(nameInput_);
    add_line(*this, "If you have registered at https://" + get_battle_server_host() + ",", grey, kNoteX, 108)
        ->setMaxWidth(kRequestDialogSize.x - 2 * kNoteX);
    add_line(*this, "your score will be linked to your profile.", grey, kNoteX, 123);
    add_line(*this, "You can also register later.", grey, kNoteX, 138);
    // An empty starting name has no whitespace, so Submit starts enabled for it too.
    getOkButton()->setEnabled(!has_white_space(nameInput_->getText()));
}

// Keys go to the name field from the start.
void SubmitScoreDialog::onInitPlayer() { focusComponent(nameInput_); }

void SubmitScoreDialog::onAccept() {
    // Enter from the field comes through here too, so a disabled Submit also blocks it.
    if (!getOkButton()->isEnabled())
        return;
    // Everything the request needs is copied now, so the thread reads its own values and not the
    // dialog's or the game's.
    const int score = score_;
    const std::string userName = nameInput_->getText();
    const std::string mission = game::current_game_logic().campaign.uuid;
    const std::string difficulty = difficultyText(qvx::GamePlaySettings::instance.difficulty.difficulty);
    const int turns = get_current_turn();
    runRequest([score, userName, mission, difficulty, turns] {
        return bserver::score_request(score, userName, mission, difficulty, turns).isSuccess()
                   ? std::string()
                   : std::string("Failed to submit score");
    });
}

bool SubmitScoreDialog::submitEnabledAfterKey(bool enabled, const std::string& text, int code, int character) {
    // A typed character enables Submit when the text has no whitespace or the character is not
    // whitespace, and otherwise keeps the current state; any other key disables Submit on empty
    // text and otherwise keeps it. Example: "ann" plus 'x' enables Submit.
    if (code == alw::TextInputProc::eCharacter)
        return !has_white_space(text) || !std::isspace(character & 0xff) ? true : enabled;
    return text.empty() ? false : enabled;
}

std::string SubmitScoreDialog::difficultyText(int difficulty) {
    // Normal and the settings that include normal send "1", hard sends "2", and any other value
    // sends "0".
    switch (difficulty) {
    case qvx::GameDifficulty::eNormal:
    case qvx::GameDifficulty::eAny:
    case qvx::GameDifficulty::eNormalAndHard:
    case qvx::GameDifficulty::eEasyAndNormal:
        return "1";
    case qvx::GameDifficulty::eHard:
        return "2";
    default:
        return "0";
    }
}

void SubmitScoreDialog::nameKeyHandler(alw::AllegroDialogBase* dialog, alw::TextInputProc* input, int code,
                                       int character) {
    auto* self = dynamic_cast<SubmitScoreDialog*>(dialog);
    // Keys are ignored while a request runs, and Submit is left alone then.
    if (!self || !input || self->isRequestRunning())
        return;
    // The field keeps Enter from the Submit button's shortcut: it submits from here.
    if (code == alw::TextInputProc::eEnter) {
        self->onAccept();
        return;
    }
    alw::ButtonProc<CustomBitmapsDialogBase>* submit = self->getOkButton();
    const bool enabled = submitEnabledAfterKey(submit->isEnabled(), input->getText(), code, character);
    // The button is touched only when its state changes.
    if (enabled != submit->isEnabled())
        submit->setEnabled(enabled);
}

AfterActionReportDialog::AfterActionReportDialog(const std::string& screenshotPath, bool hide)
    : RequestTaskDialog("After Action Report", -1, -1), screenshotPath_(screenshotPath), hide_(hide) {
    add_line(*this, "Submit a screenshot to battle server?", alw::color_dark_gray, kNoteX, 40);
    // Only the scaled copy, a BITMAP separate from this local picture, is handed to the dialog.
    const alw::albitmap picture(load_jpg(screenshotPath.c_str(), nullptr));
    BITMAP* shown = picture.empty() ? nullptr : picture.getScaledCopyPercent(kScreenshotPercent, kScreenshotPercent);
    if (shown) {
        addComponent(new alw::BitmapProc("picture", shown, kScreenshotAt));
    } else {
        ZUL_LOG_WARNING("AfterActionReportDialog")
            << zul::Format("screenshot %1% cannot be read: nothing to submit") % screenshotPath;
        // With Submit disabled, onAccept returns at once, so an unreadable screenshot is never
        // sent.
        getOkButton()->setEnabled(false);
    }
}

void AfterActionReportDialog::onAccept() {
    if (!getOkButton()->isEnabled())
        return;
    const std::string token = game::current_game_logic().identity.token;
    const std::string gameId = get_online_game_id();
    const std::string path = screenshotPath_;
    const bool hide = hide_;
    runRequest([token, gameId, path, hide] {
        // The bar is launched from the request thread and notified once, whether the upload
        // succeeded or not.
        const std::unique_ptr<bserver::ProgressBarNotifier> bar = launch_progress_bar();
        const bool sent = bserver::upload_screen_request(token, gameId, path, hide).isSuccess();
        bar->notify();
        return sent ? std::string() : std::string("Failed to save Action Report");
    });
}

int AfterActionReportDialog::onKey(int key) {
    // No new screenshot over the report of the last one.
    if ((key & ~0xff) == (KEY_F1 << 8))
        return 0;
    return RequestTaskDialog::onKey(key);
}

// ---- Launchers

void launch_game_score_dialog(bool submit) {
    // Submit is offered only for campaign missions.
    launch_dialog(new GameScoreDialog(submit && game::current_game_logic().gameType.mode ==
                                                   game::GameType::kCampaignMission));
}

void launch_after_action_report_dialog(const std::string& screenshotPath, bool hide) {
    auto* dialog = new AfterActionReportDialog(screenshotPath, hide);
    const DialogResult result = launch_dialog(dialog);
    // A failed upload is reported as popup text once the dialog has closed.
    if (dialog->getRequestState() == bserver::RequestDialogMixin::eRequestFailed)
        show_popup_text(dialog->getErrorText());
}

// The menu entry never offers Submit.
int menu_game_score() {
    launch_game_score_dialog(false);
    return 0;
}
