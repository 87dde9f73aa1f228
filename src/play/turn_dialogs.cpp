/*
 * Builds the board shown between turns and the objectives board. EndTurnStateDialog centres a coat
 * of arms on the map view, with the next turn's number, the next human player's name and the Exit,
 * Begin and Save buttons. It closes with 1 when the turn begins and with 0 on exit;
 * run_end_turn_dialog clears end_turn_dialog_open only on 1. In a network game whose turn is
 * already played, onInitPlayer saves to the server on a worker thread. The result comes back
 * through run_scene_work, guarded by the dialog's alive token. ObjectivesDialog sorts the current
 * player's objectives into three lists and shows the chosen one's description in a box beside
 * them.
 */
#include "play/turn_dialogs.h"

#include <allegro.h>

#include <algorithm>
#include <atomic>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "alw/widgets.h"
#include "app/common/end_turn.h"
#include "app/common/quorvane_config.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/game_fonts.h"
#include "app/game_saves.h"
#include "app/resolution_config.h"
#include "app/scene.h"
#include "app/screen_utils.h"
#include "bserver/curl_request.h"
#include "campaign/campaign.h"
#include "play/dialog_runner.h"
#include "play/map_cursor.h"
#include "world/password.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"

namespace {

// Pixels per map tile; the map view's size is tilesOnScreen times this.
constexpr int kCellSize = 40;
constexpr int kButtonStyle = 1;
// The objectives' Close button stands at this height; nothing of the board comes nearer than
// the gap above it.
constexpr int kCloseTop = 430;
constexpr int kCloseGap = 6;
// The coat of arms' size when its picture is missing: the rest stands where it would.
const zul::Point kCoatOfArmsSize(300, 340);
// The box of the turn's label inside the coat of arms.
const zul::Point kTurnBoxCorner(50, 295);
// The turn label is centred in this 200 by 25 box, placed at kTurnBoxCorner inside the coat of
// arms.
const zul::Point kTurnBoxSize(200, 25);

// These titles also name the list components that showObjective looks up.
const char* const kCurrent = "Current Objectives";
const char* const kGlobal = "Global Objectives";
const char* const kCompleted = "Completed Objectives";

zul::Point dialog_position_640x480() { return centre_on_screen(zul::Point(640, 480)); }

std::vector<std::string> names_of(const std::vector<qvx::campaign::ObjectivePtr>& objectives) {
    std::vector<std::string> names;
    for (const qvx::campaign::ObjectivePtr& objective : objectives)
        names.push_back(objective->getName());
    return names;
}

}  // namespace

// ---- End of turn

EndTurnStateDialog::EndTurnStateDialog(bool canBegin)
    : QuorvaneInGameDialog("End turn dialog", 0, 0, alw::DoubleBuffer::getBuffer()),
      localGame_(!qvx::game_logic().isNetworkGame()),
      canBegin_(canBegin) {
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    // Without a layout, the view is empty and the dialog keeps its default position.
    const zul::Point view = layout ? layout->tilesOnScreen * kCellSize : zul::Point(0, 0);
    if (layout)
        setPosition(layout->mapPos.x, layout->mapPos.y);

    BITMAP* picture = load_bitmap(coatOfArmsFile(), nullptr);
    // A missing picture still reserves kCoatOfArmsSize, so the labels and buttons keep their
    // places.
    const zul::Point size = picture ? zul::Point(picture->w, picture->h) : kCoatOfArmsSize;
    const zul::Point coat = centre_position(view, size);
    if (picture) {
        auto* shown = new alw::BitmapProc("", picture, coat);
        shown->setAlpha(true);
        addComponent(shown);
    } else {
        ZUL_LOG_WARNING("EndTurnStateDialog")
            << zul::Format("picture %1% missing: the end of turn is shown without it") % coatOfArmsFile();
    }

    alw::Font* turnFont = get_font_philosopher22();
    const std::string turn = "Turn " + std::to_string(get_next_turn_number());
    const zul::Point turnSize(turnFont->getTextWidth(turn), turnFont->getHeight());
    addComponent(new alw::Label(turnFont, turn, alw::color_black,
                                coat + kTurnBoxCorner + centre_position(kTurnBoxSize, turnSize)));
    if (Player* next = PlayerUtil::getNextHumanPlayer()) {
        alw::Font* nameFont = get_font_philosopher14();
        const std::string name = next->getName();
        const zul::Point box(kTurnBoxSize.x, kTurnBoxSize.y + 5 - turnSize.y);
        auto* label = new alw::Label(nameFont, name, alw::color_red,
                                     coat + kTurnBoxCorner + zul::Point(0, turnSize.y) +
                                         centre_position(box, zul::Point(nameFont->getTextWidth(name), nameFont->getHeight())));
        // Red ringed in black: it reads on the coat of arms' dark red.
        label->setOutlined(true);
        addComponent(label);
    }

    // The three buttons, 90 pixels apart, are centred as a 250-pixel row 10 pixels below the coat.
    // A 300-wide coat gives an offset of 25; a coat narrower than 251 starts the row at its left
    // edge.
    const zul::Point buttons = coat + zul::Point(size.x >= 251 ? (size.x - 250) / 2 : 0, size.y + 10);
    auto* exit = new alw::ButtonProc<EndTurnStateDialog>(get_font_sylfaen15(), alw::ButtonBase::ePlain, true,
                                                         kButtonStyle, buttons, this, &EndTurnStateDialog::onExit,
                                                         "Exit", "Exit", -1);
    exit->setToolTip("Exit to game menu.");
    auto* begin = new alw::ButtonProc<EndTurnStateDialog>(
        get_font_sylfaen15(), alw::ButtonBase::ePlain, false, kButtonStyle, buttons + zul::Point(90, 0), this,
        &EndTurnStateDialog::onBegin, "Begin", "Begin", KEY_ENTER);
    begin->setToolTip(canBegin ? "Begin new turn!" : "You've already finished your turn.");
    // Begin stays disabled after this player's turn is finished; its tooltip says why.
    begin->setEnabled(canBegin);
    auto* save = new alw::ButtonProc<EndTurnStateDialog>(get_font_sylfaen15(), alw::ButtonBase::ePlain, true,
                                                         kButtonStyle, buttons + zul::Point(180, 0), this,
                                                         &EndTurnStateDialog::saveGame, "Save", "Save", -1);
    save->setToolTip(localGame_ ? "Save current game to continue later."
                                : "Save current game on vediru zevovu\nfor next player to take the turn.");
    for (alw::DialogComponent* button : {static_cast<alw::DialogComponent*>(exit), static_cast<alw::DialogComponent*>(begin),
                                         static_cast<alw::DialogComponent*>(save)})
        addComponent(button);
    // Kept so that setSaveAndExitEnabled can switch them while the server save runs.
    save_ = save;
    exit_ = exit;
    // A game just downloaded for this player's turn is saved on the server already.
    if (!localGame_ && canBegin) {
        // With saved_ set, Exit closes without asking.
        saved_ = true;
        save->setEnabled(false);
    }
}

// Waits for a running server save, so the thread never outlives the dialog object it was started
// from.
EndTurnStateDialog::~EndTurnStateDialog() {
    if (saveThread_.joinable())
        saveThread_.join();
}

void EndTurnStateDialog::onInitPlayer() {
    // Runs only in a network game after this player's turn, and only once, since a started thread
    // stays joinable.
    if (localGame_ || canBegin_ || saveThread_.joinable())
        return;
    // The task reaches the dialog only through the scene's work, while the dialog lives.
    setSaveAndExitEnabled(false);
    // A copy of the token goes into the thread and into the scene work; the dialog is touched only
    // while it reads true.
    const std::shared_ptr<std::atomic<bool>> alive = aliveToken();
    saveThread_ = std::thread([this, alive] {
        // Runs on the worker thread, so the dialog stays responsive while it waits for the server.
        const SaveResult result = save_turn_to_server();
        show_popup_text(result.message);
        // The result is applied on the scene's work rather than on the worker thread.
        run_scene_work([this, alive, ok = result.ok] {
            if (*alive)
                serverSaveDone(ok);
        });
    });
}

void EndTurnStateDialog::serverSaveDone(bool saved) {
    // Success closes the board with 0. Failure gives back Save and Exit, so the player can retry
    // or leave.
    saved_ = saved;
    if (saved)
        close(0);
    else
        setSaveAndExitEnabled(true);
}

void EndTurnStateDialog::setSaveAndExitEnabled(bool enabled) {
    // Only buttons whose state differs are changed.
    for (alw::DialogComponent* button : {save_, exit_})
        if (button->isEnabled() != enabled)
            button->setEnabled(enabled);
}

void EndTurnStateDialog::onExit() {
    // An unsaved game asks first; answering no keeps the board open.
    if (!saved_ && !launch_small_yes_no_dialog("Exit without saving?"))
        return;
    close(0);
}

void EndTurnStateDialog::onBegin() {
    Player* next = PlayerUtil::getNextHumanPlayer();
    // When the next human player's turn needs a password and the password dialog does not pass,
    // the board stays open.
    if (next != nullptr && qvx::turn_needs_password(*next) && !qvx::play_screen().enterPasswordDialog(*next))
        return;
    close(1);
}

void EndTurnStateDialog::saveGame() {
    const SaveResult result = save_game_as(true);
    show_popup_text(result.message);
    // A failed save leaves saved_ false, so Exit will still ask.
    saved_ = result.ok;
}

bool run_end_turn_dialog(bool canBegin) {
    // The flag is set before the board opens and stays set when the player exits rather than
    // begins.
    end_turn_dialog_open = true;
    const bool begun = launch_dialog(new EndTurnStateDialog(canBegin)).answer;
    if (begun)
        end_turn_dialog_open = false;
    return begun;
}

// ---- Objectives

ObjectivesDialog::ObjectivesDialog()
    : CustomBitmapsDialogBase("Objectives", dialog_position_640x480().x, dialog_position_640x480().y,
                              alw::DoubleBuffer::getBuffer()) {
    addComponent(new alw::BitmapProc("Background", dialogPicture("dialog640x480"),
                                     zul::Point(0, 0)));
    // Without a current player, all three lists stay empty.
    if (current_player != nullptr) {
        const qvx::campaign::Campaign& campaign = qvx::game_campaign();
        std::vector<qvx::campaign::ObjectivePtr> finished;
        campaign.getCompletedPlayerObjectives(current_player->getId(), finished);
        // A completed objective is listed only if it is marked to show as completed and is not
        // hidden.
        for (const qvx::campaign::ObjectivePtr& objective : finished)
            if (objective->isShownAsCompleted() && !objective->isHidden())
                completed_.push_back(objective);
        std::vector<qvx::campaign::ObjectivePtr> open;
        campaign.getPlayerObjectives(current_player->getId(), open);
        for (const qvx::campaign::ObjectivePtr& objective : open)
            if (!objective->isHidden())
                (objective->isPhaseIndependent() ? global_ : current_).push_back(objective);
    }

    alw::Font* font = get_font_sylfaen15();
    // For example, a 15-pixel font gives H = 17, half = 8 and top = 21. The box height is then
    // min(355, 403) = 355.
    const int L = font->getHeight();
    const int H = L + 2;
    const int half = H / 2;
    const int top = 29 - half;
    // The description's box ends above the Close button's row.
    const int boxHeight = std::min(21 * L + 2 * H + 6, kCloseTop - kCloseGap - top);
    addComponent(new alw::StaticBoxProc(font, zul::Rect(331, top, 631, top + boxHeight), "", alw::color_brown,
                                        alw::color_brown, nullptr))
        ->setName("DescriptionBox");
    // The text stands 10 pixels inside the box and wraps at 280 pixels.
    addComponent(new alw::StaticText(font, "", alw::color_brown, zul::Point(341, top + 10), 280, boxHeight - 20, nullptr,
                                     nullptr))
        ->setName("Description");

    const char* names[] = {kCurrent, kGlobal, kCompleted};
    const std::vector<qvx::campaign::ObjectivePtr>* lists[] = {&current_, &global_, &completed_};
    const alw::ListProc::ChosenCallback callbacks[] = {onCurrentSelected, onGlobalSelected, onCompletedSelected};
    for (int k = 0; k < 3; ++k) {
        // Each list is 7 lines high and sits a framed line below the previous one: with L = 15 the
        // lists start at y = 30, 152 and 274.
        const int y = 30 + k * (H + 7 * L);
        // Each frame ends a pixel under its list, so that the next frame's title, in that
        // frame's top edge, stands clear of it.
        addComponent(new alw::StaticBoxProc(font, zul::Rect(19, y - 1 - half, 321, y + 7 * L + 1), names[k],
                                            alw::color_brown, alw::color_brown, nullptr));
        const std::vector<std::string> items = names_of(*lists[k]);
        auto* list = new alw::ListProc(font, zul::Rect(20, y, 320, y + 7 * L), items,
                                       alw::ListProc::Selection(items.empty() ? -1 : 0, 0), callbacks[k], nullptr,
                                       alw::WidgetColors(), false);
        list->setName(names[k]);
        addComponent(list);
    }
    addComponent(new alw::ButtonProc<ObjectivesDialog>(font, alw::ButtonBase::eExit, false, kButtonStyle,
                                                       zul::Point(540, kCloseTop), this, nullptr, "Close", "Close", -1));
    QuorvaneInGameDialog::construct();
    if (qvx::display().isPlayStateCurrent())
        set_cursor_by_id(eCursorDefault);
    // Opens on the first current objective; with none, the description box stays empty.
    showObjective(kCurrent, current_);
}

ObjectivesDialog::~ObjectivesDialog() = default;

void ObjectivesDialog::showObjective(const std::string& listName,
                                     const std::vector<qvx::campaign::ObjectivePtr>& objectives) {
    const auto* list = dynamic_cast<const alw::ListProc*>(findComponent(listName));
    // An empty list, or a selection outside the objectives, leaves the description as it was.
    if (list == nullptr || list->isEmpty())
        return;
    const int index = list->getSelectedIndex();
    if (index < 0 || index >= static_cast<int>(objectives.size()))
        return;
    qvx::campaign::Objective& objective = *objectives[index];
    // The description is built for the current turn_counter.
    setObjectiveText(qvx::campaign::describe_objective(objective, turn_counter), objective.getName());
}

void ObjectivesDialog::setObjectiveText(const std::string& text, const std::string& title) {
    if (auto* description = dynamic_cast<alw::StaticText*>(findComponent("Description")))
        description->setText(text, description->getTextWidth(), 0);
    if (auto* box = dynamic_cast<alw::StaticBoxProc*>(findComponent("DescriptionBox")))
        box->setTitle(title, -1);
}

// List callbacks are static, so the dialog is recovered by cast; each callback returns 0.
int ObjectivesDialog::onCurrentSelected(alw::AllegroDialogBase* dialog, alw::ListProc*) {
    if (auto* self = dynamic_cast<ObjectivesDialog*>(dialog))
        self->showObjective(kCurrent, self->current_);
    return 0;
}

int ObjectivesDialog::onGlobalSelected(alw::AllegroDialogBase* dialog, alw::ListProc*) {
    if (auto* self = dynamic_cast<ObjectivesDialog*>(dialog))
        self->showObjective(kGlobal, self->global_);
    return 0;
}

int ObjectivesDialog::onCompletedSelected(alw::AllegroDialogBase* dialog, alw::ListProc*) {
    if (auto* self = dynamic_cast<ObjectivesDialog*>(dialog))
        self->showObjective(kCompleted, self->completed_);
    return 0;
}

void launch_objectives_dialog() { launch_dialog(new ObjectivesDialog()); }
