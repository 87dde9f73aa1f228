/*
 * Builds the selected army's pop-up menu as three parallel lists, shows it as a list dialog, and
 * runs the chosen entry's callback after the dialog has closed. build_army_menu adds, in this
 * order, the available army commands, a separator, Disband, the allowed transfers and the site
 * actions. The dialog only records the index that was clicked. show_army_menu turns that index
 * back into an ArmyMenuEntry of label and data and calls the matching callback. The callbacks act
 * on the global selected_army, as the builders did.
 */
#include "play/army_menu.h"

#include <allegro.h>

#include <algorithm>

#include "alw/double_buffer.h"
#include "alw/list_box.h"
#include "app/common/play_commands.h"
#include "app/common/selection.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "app/screenshot.h"
#include "army/army.h"
#include "army/army_commands.h"
#include "alw/font.h"
#include "play/dialog_runner.h"
#include "play/map_cursor.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "zul/log.h"

namespace {

// A map cell in pixels, used to find the right and bottom edges of the map view.
constexpr int kCellSize = 40;
// Only players 1 to 4 can be offered a transfer, one callback for each.
constexpr int kFirstTransferId = 1;
constexpr int kLastTransferId = 4;

int do_nothing(ArmyMenuEntry*) { return 0; }

// The army still selected after an entry ran gets its map picture renewed.
void renew_selected_picture() {
    if (selected_army != nullptr && selected_army->isInUse())
        selected_army->updateMapPicture();
}

// The player id is a template argument, so each player gets a plain callback function.
template <int PlayerId>
int transfer_to(ArmyMenuEntry*) {
    transfer_army_to_ally(PlayerId);
    return 0;
}

// Indexed by id - kFirstTransferId: player 3 uses entry 2, transfer_to_player_3.
const ArmyMenuModel::Callback transfer_callbacks[] = {&transfer_to_player_1, &transfer_to_player_2,
                                                      &transfer_to_player_3, &transfer_to_player_4};

// All of these must hold: an army is selected and in use, the current player exists and owns it,
// and its commandable flag is set.
bool may_command_selected_army() {
    return selected_army != nullptr && selected_army->isInUse() && current_player != nullptr &&
           current_player->isOwnerOf(selected_army) && selected_army->commandable;
}

}  // namespace

// ---- The model

void ArmyMenuModel::add(const std::string& label, Callback callback, void* entryData) {
    labels.push_back(label);
    callbacks.push_back(callback);
    data.push_back(entryData);
}

void ArmyMenuModel::addSeparator() { add(std::string(), &do_nothing, nullptr); }

void add_army_command_entries(ArmyMenuModel& model) {
    // A command with an empty title becomes a separator. Each command is stored as untyped data,
    // and army_command_response casts it back to const ArmyCommand*.
    for (const ArmyCommand* command : ArmyCommandRegister::instance()->getAvailableCommands(selected_army)) {
        if (command->getTitle().empty())
            model.addSeparator();
        else
            model.add(command->getTitle(), &army_command_response,
                      const_cast<void*>(static_cast<const void*>(command)));
    }
}

void add_transfer_entries(ArmyMenuModel& model) {
    if (current_player == nullptr)
        return;
    // A transfer is offered only to active, allied, non-computer players other than the current
    // one, and only for ids 1 to 4.
    for (std::int32_t id = 0; id < player_count; ++id) {
        const Player* player = PlayerUtil::getPlayerById(id);
        if (player == nullptr || !player->isActive() || player == current_player ||
            !player->isAlliedWith(*current_player) || player->isComputer())
            continue;
        if (id < kFirstTransferId || id > kLastTransferId)
            continue;
        model.add("Transfer to " + player->getName(), transfer_callbacks[id - kFirstTransferId], nullptr);
    }
}

void add_site_action_entries(ArmyMenuModel& model) {
    if (selected_army == nullptr)
        return;
    // Nothing is added without a cell, a visible site on it, and actions that getActions reports
    // for this army.
    const MapPos* cell = selected_army->getMapPos();
    StaticMapObj* site = cell != nullptr ? cell->getStaticObject() : nullptr;
    if (site == nullptr || !site->isVisible())
        return;
    std::vector<std::string> actions;
    if (!site->getActions(actions, selected_army))
        return;
    // Every action shares the site as its data; the label tells performAction which action to run.
    for (const std::string& action : actions)
        model.add(action, &static_object_operation_response, site);
}

ArmyMenuModel build_army_menu() {
    ArmyMenuModel model;
    if (selected_army == nullptr)
        return model;
    add_army_command_entries(model);
    model.addSeparator();
    model.add("Disband selected", &confirm_disband_selected, nullptr);
    if (can_transfer_selected_army())
        add_transfer_entries(model);
    add_site_action_entries(model);
    return model;
}

// ---- The dialog

ArmyMenuDialog::ArmyMenuDialog(const ArmyMenuModel& model, int x, int y, BITMAP* canvas)
    : QuorvaneInGameDialog("ArmyMenu", x, y, canvas) {
    alw::Font* listFont = get_font_sylfaen15();
    // A row is as tall as the list's font: every entry stays inside the list.
    const int rowHeight = std::max(text_height(font), listFont->getHeight());
    // E.g. 5 entries with 17-pixel rows give 5 * 17 + 2 = 87 pixels.
    const int h = static_cast<int>(model.size()) * rowHeight + 2;
    // Without a layout, the dialog keeps the position it was given. Otherwise it is pulled back: y
    // = 500 with h = 87 and the map bottom at 560 moves to 473.
    if (const std::shared_ptr<ResolutionConfig> layout = get_resolution_config()) {
        const int right = layout->mapPos.x + kCellSize * layout->tilesOnScreen.x;
        const int bottom = layout->mapPos.y + kCellSize * layout->tilesOnScreen.y;
        if (y + h > bottom)
            y = bottom - h;
        if (x + kWidth > right)
            x = right - kWidth;
        setPosition(x, y);
    }
    addComponent(new alw::ListProc(listFont, zul::Rect(0, 0, kWidth, h), model.labels, alw::ListProc::Selection(-1, 0),
                                   &ArmyMenuDialog::onItemClicked, &ArmyMenuDialog::onItemHover, alw::WidgetColors(),
                                   true));
}

// Records the clicked row, which may be a separator, and always closes; a separator's callback
// does nothing.
int ArmyMenuDialog::onItemClicked(alw::AllegroDialogBase* dialog, alw::ListProc* list) {
    if (auto* self = dynamic_cast<ArmyMenuDialog*>(dialog))
        self->chosenIndex_ = list->getSelectedIndex();
    return D_CLOSE;
}

// Entering the list does nothing. Leaving it closes the menu only while a row is selected, and
// chosenIndex_ stays -1, so nothing runs.
int ArmyMenuDialog::onItemHover(alw::AllegroDialogBase*, alw::ListProc* list, bool entered) {
    if (entered)
        return D_O_K;
    return list->getSelectedIndex() >= 0 ? D_CLOSE : D_O_K;
}

int ArmyMenuDialog::onKey(int key) {
    // key >> 8 takes the scancode from Allegro's key value.
    if ((key >> 8) == KEY_ESC) {
        chosenIndex_ = -1;
        return D_CLOSE;
    }
    return QuorvaneInGameDialog::onKey(key);
}

int launch_army_menu_dialog(const ArmyMenuModel& model, int x, int y) {
    // An empty menu is never shown.
    if (model.size() == 0)
        return -1;
    set_cursor_by_id(eCursorDefault);
    auto* dialog = new ArmyMenuDialog(model, x, y, alw::DoubleBuffer::getBuffer());
    const DialogResult result = launch_dialog(dialog);
    // The record keeps the dialog until the index is read.
    return result.holder ? dialog->getChosenIndex() : -1;
}

// ---- Running it

void show_army_menu(const zul::Point& position) {
    if (!may_command_selected_army())
        return;
    const ArmyMenuModel model = build_army_menu();
    const int index = launch_army_menu_dialog(model, position.x, position.y);
    // An index of -1, or one past the model, runs nothing.
    if (index < 0 || index >= static_cast<int>(model.size()))
        return;
    ArmyMenuEntry entry{model.labels[index], model.data[index]};
    model.callbacks[index](&entry);
}

int army_command_response(ArmyMenuEntry* entry) {
    ZUL_LOG_INFO("army_command_response") << "army_command_response - begin!";
    // Runs the command stored by add_army_command_entries on the current selected_army.
    if (entry != nullptr && entry->data != nullptr)
        static_cast<const ArmyCommand*>(entry->data)->executeOn(selected_army);
    renew_selected_picture();
    ZUL_LOG_INFO("army_command_response") << "army_command_response - end!";
    return 0;
}

int static_object_operation_response(ArmyMenuEntry* entry) {
    ZUL_LOG_INFO("static_object_operation_response") << "static_object_operation_response - begin!";
    // A selected army is needed as well; the label picks which of the site's actions runs.
    if (entry != nullptr && entry->data != nullptr && selected_army != nullptr)
        static_cast<StaticMapObj*>(entry->data)->performAction(entry->label, selected_army);
    renew_selected_picture();
    ZUL_LOG_INFO("static_object_operation_response") << "static_object_operation_response - end!";
    return 0;
}

int confirm_disband_selected(ArmyMenuEntry*) {
    confirm_disband_selected_army();
    return 0;
}

// Fixed-player wrappers that the transfer_callbacks table points to.
int transfer_to_player_1(ArmyMenuEntry* entry) { return transfer_to<1>(entry); }
int transfer_to_player_2(ArmyMenuEntry* entry) { return transfer_to<2>(entry); }
int transfer_to_player_3(ArmyMenuEntry* entry) { return transfer_to<3>(entry); }
int transfer_to_player_4(ArmyMenuEntry* entry) { return transfer_to<4>(entry); }
