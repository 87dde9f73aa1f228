/*
 * Builds the diplomacy table and the letter-and-gift dialog, both run modally through
 * launch_dialog. The table is a 4 x 4 grid of pictures, one per ordered pair of active players,
 * showing alliance or war, with a column of buttons for the current player to toggle alliance with
 * each other active player. A click on one of these buttons toggles the alliance, redraws both
 * cells of that pair and re-captions the button, finding each by its component name. The letter
 * dialog gathers a type, a recipient, and a text or a gift into a draft; every change re-runs
 * refresh, which shows the matching input and enables "Send" only when the draft can go.
 */
#include "play/diplomacy_dialogs.h"

#include <allegro.h>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/text_input.h"
#include "alw/widgets.h"
#include "app/common/play_commands.h"
#include "app/game_fonts.h"
#include "app/screen_utils.h"
#include "play/dialog_runner.h"
#include "world/game_play_settings.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"

namespace {

// The same style is used when a button is created and when updateAllianceButton restyles it, so a
// re-captioned button keeps its look.
constexpr int kButtonStyle = 1;
constexpr int kSides = 4;
constexpr int kCell = 60;
const zul::Point kTableOrigin(60, 60);
// A column's or a row's title is at most this wide: a gap before the next column's title, and
// before the pictures that stand 5 pixels into the table right of a row's title 50 pixels
// before it.
constexpr int kTitleWidth = 52;
const char* const kSwordsFile = "assets/images/swords50x50.bmp";
const char* const kAllianceFile = "assets/images/alliance50x50.bmp";

// The picture file, or a blank of its 50 x 50 (drawn as nothing) and a Warning.
BITMAP* relation_picture(bool allied) {
    // A new 32-bit bitmap is made and the loaded picture blitted onto it, so each call hands out
    // its own bitmap rather than the loaded one.
    const char* file = allied ? kAllianceFile : kSwordsFile;
    alw::albitmap picture(file);
    if (picture.empty()) {
        ZUL_LOG_WARNING("DiplomacyDialog") << zul::Format("picture %1% missing: the table shows a blank") % file;
        picture.reset(alw::create_bitmap32(50, 50));
        picture.clear(alw::color_mask);
    }
    BITMAP* copy = alw::create_bitmap32(picture.getWidth(), picture.getHeight());
    blit(picture.get(), copy, 0, 0, 0, 0, copy->w, copy->h);
    return copy;
}

// Null-safe: a missing or inactive player gets no alliance button and no table cells.
bool in_play(const Player* player) { return player != nullptr && player->isActive(); }

}  // namespace

// ---- The table

DiplomacyDialog::DiplomacyDialog()
    : CustomBitmapsDialogBase("Diplomacy Dialog", centre_on_screen(zul::Point(640, 480)).x,
                              centre_on_screen(zul::Point(640, 480)).y, alw::DoubleBuffer::getBuffer()) {
    alw::Font* font = get_font_sylfaen15();
    addComponent(new alw::BitmapProc("", dialogPicture("dialog640x480"), zul::Point(0, 0)));
    // An exit button with no handler: it only closes the dialog.
    addComponent(new alw::ButtonProc<DiplomacyDialog>(font, alw::ButtonBase::eExit, false, kButtonStyle,
                                                      zul::Point(540, 430), this, nullptr, "Close", "", -1));
    addComponent(new alw::ButtonProc<DiplomacyDialog>(font, alw::ButtonBase::ePlain, false, kButtonStyle,
                                                      zul::Point(540, 50), this, &DiplomacyDialog::onMessage,
                                                      "Message", "", -1));
    // Only the inner lines: with k from 1 to 3, the verticals stand at x 120, 180 and 240, each
    // 240 pixels long.
    for (int k = 1; k < kSides; ++k) {
        addComponent(new alw::StaticVLine(0, kTableOrigin + zul::Point(kCell * k, 0), kSides * kCell));
        addComponent(new alw::StaticLine(0, kTableOrigin + zul::Point(0, kCell * k), kSides * kCell));
    }
    // Headers are made for all four ids even when a player is missing; such a header is drawn in
    // black.
    for (int k = 1; k <= kSides; ++k) {
        const Player* player = PlayerUtil::getPlayerById(k);
        const int colour = player != nullptr ? player->getColour() : alw::color_black;
        const std::string header = "Player " + std::to_string(k);
        // In the player's own colour, ringed so that every colour reads on the board; each
        // keeps to its column, or to the room left of the first column's pictures.
        for (const zul::Point& at : {kTableOrigin + zul::Point(kCell * (k - 1), -20),
                                     kTableOrigin + zul::Point(-50, kCell * (k - 1))}) {
            auto* label = new alw::Label(font, header, colour, at);
            label->setOutlined(true);
            label->setMaxWidth(kTitleWidth);
            addComponent(label);
        }
    }
    // ButtonProc takes a handler without arguments, so each player id gets its own member
    // function, indexed by k - 1.
    void (DiplomacyDialog::*const callbacks[])() = {&DiplomacyDialog::onAllianceButton1,
                                                    &DiplomacyDialog::onAllianceButton2,
                                                    &DiplomacyDialog::onAllianceButton3,
                                                    &DiplomacyDialog::onAllianceButton4};
    // Each button is named "Ally" + id so that updateAllianceButton can find it; button k stands
    // at x 350, y 70 + 60(k - 1). Under team victory the buttons are shown but disabled.
    for (int k = 1; k <= kSides; ++k) {
        Player* other = PlayerUtil::getPlayerById(k);
        if (!in_play(other) || other == current_player || current_player == nullptr)
            continue;
        const auto texts = alliance_action_texts(*current_player, *other);
        auto* button = new alw::ButtonProc<DiplomacyDialog>(
            font, alw::ButtonBase::ePlain, false, kButtonStyle,
            kTableOrigin + zul::Point(kSides * kCell + 50, 10 + kCell * (k - 1)), this, callbacks[k - 1], texts.first,
            "Ally" + std::to_string(k), -1);
        button->setToolTip(texts.second);
        button->setEnabled(!qvx::GamePlaySettings::instance.teamVictory);
        addComponent(button);
    }
    // r is the row player and c the column player; the diagonal and any pair with an inactive
    // player get no cell, so updateCell later finds nothing for them.
    for (int r = 1; r <= kSides; ++r)
        for (int c = 1; c <= kSides; ++c) {
            const Player* a = PlayerUtil::getPlayerById(r);
            const Player* b = PlayerUtil::getPlayerById(c);
            if (r == c || !in_play(a) || !in_play(b))
                continue;
            addComponent(new alw::BitmapProc(cellName(r, c), relation_picture(a->isAlliedWith(*b)), cellOrigin(r, c)));
        }
    // Called only after every component has been added.
    QuorvaneInGameDialog::construct();
}

DiplomacyDialog::~DiplomacyDialog() = default;

// For example, row 2 and column 3 give the name "2on3".
std::string DiplomacyDialog::cellName(int row, int column) {
    return std::to_string(row) + "on" + std::to_string(column);
}

// Cells are 60 pixels with a 5-pixel inset; row 2, column 3 gives (60,60) + (5,5) + (120,60) =
// (185,125).
zul::Point DiplomacyDialog::cellOrigin(int row, int column) {
    return kTableOrigin + zul::Point(5, 5) + zul::Point(kCell * (column - 1), kCell * (row - 1));
}

void DiplomacyDialog::onAllianceButton1() { onAllianceButton(1); }
void DiplomacyDialog::onAllianceButton2() { onAllianceButton(2); }
void DiplomacyDialog::onAllianceButton3() { onAllianceButton(3); }
void DiplomacyDialog::onAllianceButton4() { onAllianceButton(4); }

// The table shows each pair twice, once as (me, them) and once as (them, me), so both cells are
// redrawn after the toggle, and then the button.
void DiplomacyDialog::onAllianceButton(int player) {
    if (current_player == nullptr)
        return;
    toggle_alliance_with(PlayerUtil::getPlayerById(player));
    updateCell(current_player->getId(), player);
    updateCell(player, current_player->getId());
    updateAllianceButton(player);
}

void DiplomacyDialog::updateCell(int row, int column) {
    // A cell that was never made (diagonal or inactive player) yields null here, and nothing is
    // redrawn.
    auto* picture = dynamic_cast<alw::BitmapProc*>(findComponent(cellName(row, column)));
    const Player* a = PlayerUtil::getPlayerById(row);
    const Player* b = PlayerUtil::getPlayerById(column);
    if (picture != nullptr && a != nullptr && b != nullptr)
        picture->setBitmap(relation_picture(a->isAlliedWith(*b)));
}

void DiplomacyDialog::updateAllianceButton(int player) {
    auto* button = dynamic_cast<alw::ButtonBase*>(findComponent("Ally" + std::to_string(player)));
    const Player* other = PlayerUtil::getPlayerById(player);
    if (button == nullptr || other == nullptr || current_player == nullptr)
        return;
    const auto texts = alliance_action_texts(*current_player, *other);
    // The tooltip on screen is hidden before its text and the caption are replaced.
    button->hideToolTip();
    button->setToolTip(texts.second);
    button->setCaption(texts.first);
    // The style's pictures are rebuilt for the new caption at the button's present position, and
    // its own name is passed back so later lookups by "Ally" + id still find it.
    apply_button_style(button, kButtonStyle, zul::Point(button->x, button->y), button->getName());
}

// A nested modal run; its answer is ignored, and the dialog is destroyed when the dropped result
// releases its layer.
void DiplomacyDialog::onMessage() { launch_dialog(new SendDiplomaticMessageDialog()); }

void launch_diplomacy_dialog() { launch_dialog(new DiplomacyDialog()); }

// ---- Letters and gifts

const char* const SendDiplomaticMessageDialog::kNobody = "No other human player";

// Without a current player the recipient list stays empty: "To" shows only kNobody, receiver() is
// null and "Send" stays disabled.
SendDiplomaticMessageDialog::SendDiplomaticMessageDialog()
    : CustomBitmapsDialogBase("", centre_on_screen(zul::Point(320, 240)).x, centre_on_screen(zul::Point(320, 240)).y,
                              alw::DoubleBuffer::getBuffer()) {
    if (current_player != nullptr)
        recipients_ = diplomatic_recipients(*current_player);
    std::vector<std::string> names;
    for (const Player* recipient : recipients_)
        names.push_back(recipient->getName());
    // Letters and gifts go to human players only: with none but the sender, "To" says so.
    if (names.empty())
        names.push_back(kNobody);

    alw::Font* font = get_font_sylfaen15();
    addComponent(new alw::BitmapProc("", dialogPicture("dialog320x240"), zul::Point(0, 0)));
    addComponent(new alw::Label(font, "Send", alw::color_black, zul::Point(20, 20)));
    addComponent(new alw::Label(font, "To", alw::color_black, zul::Point(20, 50)));
    // A combo's rectangle is made tall enough for its list of the given number of lines.
    const auto block = [font](int lines) { return font->getTextBlockHeight(lines, 2); };

    typeCombo_ = new alw::ComboBox(font, this, DiplomaticDraft::typeNames(), zul::Rect(80, 20, 280, 20 + block(3)));
    typeCombo_->setToolTip("Select message type.");
    typeCombo_->setChangeHandler(&SendDiplomaticMessageDialog::onMessageTypeChanged);
    addComponent(typeCombo_);
    // The list height follows the number of names, with at least one because of the kNobody entry.
    toCombo_ = new alw::ComboBox(font, this, names, zul::Rect(80, 50, 280, 50 + block(static_cast<int>(names.size()))));
    toCombo_->setName("To");
    addComponent(toCombo_);
    // The text input and the gift combo occupy the same spot at y 100; refresh shows one of them
    // according to the draft's type.
    messageInput_ = new alw::TextInputProc(font, "Message", static_cast<int>(DiplomaticDraft::kMaxLetter),
                                           zul::Rect(80, 100, 280, 100 + font->getHeight()), "", 0);
    messageInput_->setKeyHandler(&SendDiplomaticMessageDialog::onMessageTyped);
    addComponent(messageInput_);
    giftCombo_ = new alw::ComboBox(font, this, DiplomaticDraft::giftTexts(), zul::Rect(80, 100, 280, 100 + block(3)));
    giftCombo_->setToolTip("Gift amount. Bank takes 10%\nof the sum for money transfer.");
    giftCombo_->setChangeHandler(&SendDiplomaticMessageDialog::onGiftAmountChanged);
    addComponent(giftCombo_);

    auto* send = new alw::ButtonProc<SendDiplomaticMessageDialog>(font, alw::ButtonBase::eExit, false, kButtonStyle,
                                                                  zul::Point(50, 200), this,
                                                                  &SendDiplomaticMessageDialog::onSend, "Send", "Send", -1);
    // Disabled until refresh, called at the end of the constructor, decides from the draft and the
    // recipient.
    send->setEnabled(false);
    addComponent(send);
    addComponent(new alw::ButtonProc<SendDiplomaticMessageDialog>(font, alw::ButtonBase::eExit, true, kButtonStyle,
                                                                  zul::Point(140, 200), this, nullptr, "Cancel", "",
                                                                  KEY_ESC));
    QuorvaneInGameDialog::construct();
    refresh();
}

SendDiplomaticMessageDialog::~SendDiplomaticMessageDialog() = default;

// Called after every change to the draft, so the inputs shown and the state of "Send" always
// follow the current type, recipient and content.
void SendDiplomaticMessageDialog::refresh() {
    messageInput_->setHidden(!draft_.isLetter());
    giftCombo_->setVisible(!draft_.isLetter());
    if (alw::DialogComponent* send = findComponent("Send"))
        send->setEnabled(current_player != nullptr && receiver() != nullptr && draft_.canSend(*current_player));
}

Player* SendDiplomaticMessageDialog::receiver() const {
    // The combo's index maps directly into recipients_; with the kNobody placeholder, index 0 is
    // out of range of the empty list, so the answer is null.
    const int chosen = toCombo_ != nullptr ? toCombo_->getSelectedIndex() : -1;
    return chosen >= 0 && chosen < static_cast<int>(recipients_.size()) ? recipients_[chosen] : nullptr;
}

// Typing goes straight to the message input when the dialog opens.
void SendDiplomaticMessageDialog::onInitPlayer() { focusComponent(messageInput_); }

// Only for letters: after a click elsewhere, focus returns to the text input, but not while a
// combo's list is open.
void SendDiplomaticMessageDialog::onComponentMessage(alw::DialogComponent*, int msg, int, int) {
    // Taken at the release: a combo box's list opens then, and a row chosen closes it.
    if (msg == MSG_LRELEASE && draft_.isLetter() && !typeCombo_->isOpen() && !toCombo_->isOpen())
        focusComponent(messageInput_);
}

// Combo handlers are static and receive the dialog as its base class, so they cast it back and
// return when the cast or a widget is missing.
void SendDiplomaticMessageDialog::onMessageTypeChanged(alw::AllegroDialogBase* dialog, alw::ComboBox* combo) {
    auto* self = dynamic_cast<SendDiplomaticMessageDialog*>(dialog);
    const std::string* chosen = combo != nullptr ? combo->getSelectedItem() : nullptr;
    if (self == nullptr || chosen == nullptr || self->messageInput_ == nullptr || self->giftCombo_ == nullptr)
        return;
    self->draft_.chooseType(*chosen);
    // "Send" follows the kind now shown: a letter typed and then a gift chosen is not sent as
    // a gift the player cannot pay.
    self->refresh();
}

void SendDiplomaticMessageDialog::onGiftAmountChanged(alw::AllegroDialogBase* dialog, alw::ComboBox* combo) {
    auto* self = dynamic_cast<SendDiplomaticMessageDialog*>(dialog);
    if (self == nullptr || combo == nullptr || self->messageInput_ == nullptr)
        return;
    // The gift is stored by its index in giftTexts, not by its text.
    self->draft_.chooseGift(combo->getSelectedIndex());
    self->refresh();
}

void SendDiplomaticMessageDialog::onMessageTyped(alw::AllegroDialogBase* dialog, alw::TextInputProc* input, int, int) {
    auto* self = dynamic_cast<SendDiplomaticMessageDialog*>(dialog);
    if (self == nullptr || input == nullptr || self->giftCombo_ == nullptr)
        return;
    // The whole text is copied into the draft on every key, so the draft never lags behind the
    // input.
    self->draft_.setText(input->getText());
    self->refresh();
}

// The draft goes from the current player to the recipient chosen in "To".
void SendDiplomaticMessageDialog::onSend() {
    if (current_player != nullptr)
        draft_.send(*current_player, receiver());
}
