// The diplomacy board: the relations of the four sides as a table of pictures (crossed swords,
// or the alliance sign), a button per other active player to offer, accept, withdraw or
// dissolve an alliance, and "Message", which opens the letter and gift board.
//
// Render thread only.
#ifndef QV_PLAY_DIPLOMACY_DIALOGS_H
#define QV_PLAY_DIPLOMACY_DIALOGS_H

#include <string>
#include <vector>

#include "play/in_game_dialog.h"
#include "world/diplomatic_draft.h"
#include "zul/point.h"

class Player;

namespace alw {
class ComboBox;
class TextInputProc;
}  // namespace alw

class DiplomacyDialog : public CustomBitmapsDialogBase {
public:
    DiplomacyDialog();
    ~DiplomacyDialog() override;

    void onAllianceButton1();
    void onAllianceButton2();
    void onAllianceButton3();
    void onAllianceButton4();
    void onMessage();

    // The picture of the pair (row player, column player) and the alliance button of a player
    // as the flags stand now.
    void updateCell(int row, int column);
    void updateAllianceButton(int player);

    // The picture of the pair, named row + "on" + column; where the table's cell lies.
    static std::string cellName(int row, int column);
    static zul::Point cellOrigin(int row, int column);

private:
    void onAllianceButton(int player);
};

// A letter or a gift to another active human player ("To"); "Send" is enabled only for what
// can be sent, and never while there is nobody to send to (the "To" box says so). The letter's
// box holds the keys while it is shown.
class SendDiplomaticMessageDialog : public CustomBitmapsDialogBase {
public:
    // The "To" box's one entry when no other human player is in the game.
    static const char* const kNobody;

    SendDiplomaticMessageDialog();
    ~SendDiplomaticMessageDialog() override;

    void onSend();
    const DiplomaticDraft& draft() const { return draft_; }

    // The letter's box takes the keys when the board opens, and again after a click on another
    // widget once no drop-down list is open (an open list's field keeps them: losing them closes
    // the list).
    void onInitPlayer() override;
    void onComponentMessage(alw::DialogComponent* component, int msg, int c, int result) override;

private:
    // The recipient chosen in "To"; null when there is none.
    Player* receiver() const;
    static void onMessageTypeChanged(alw::AllegroDialogBase* dialog, alw::ComboBox* combo);
    static void onGiftAmountChanged(alw::AllegroDialogBase* dialog, alw::ComboBox* combo);
    static void onMessageTyped(alw::AllegroDialogBase* dialog, alw::TextInputProc* input, int code, int character);
    // "Send" by the draft, and the input or the amounts by its kind.
    void refresh();

    DiplomaticDraft draft_;
    std::vector<Player*> recipients_;
    alw::TextInputProc* messageInput_ = nullptr;
    alw::ComboBox* typeCombo_ = nullptr;
    alw::ComboBox* giftCombo_ = nullptr;
    alw::ComboBox* toCombo_ = nullptr;
};

void launch_diplomacy_dialog();

#endif
