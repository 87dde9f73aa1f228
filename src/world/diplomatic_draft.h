// What a player writes to another human player from the diplomacy board, without a screen: a
// letter (at most 500 characters) or a gift of gold (100, 250 or 500, the bank taking a tenth on
// top). "Send" is offered only for what can go: a letter with text, a gift the sender can pay
// with the bank's share; the gold leaves the sender only when the gift is posted. The receiver
// reads it at the start of his next turn (Player::processDiplomaticMessages).
//
//     DiplomaticDraft draft;
//     draft.chooseType("Gift");
//     draft.chooseGift(0);
//     if (draft.canSend(*current_player))
//         draft.send(*current_player, receiver);   // 110 gold gone, "100" posted
//
// Also the captions of the board's alliance buttons.
#ifndef QV_WORLD_DIPLOMATIC_DRAFT_H
#define QV_WORLD_DIPLOMATIC_DRAFT_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class Player;

class DiplomaticDraft {
public:
    static constexpr std::size_t kMaxLetter = 500;

    // "Letter", "Gift", "Estate Transfer".
    static const std::vector<std::string>& typeNames();
    // "100", "250", "500", and the gold each costs the sender with the bank's share.
    static const std::vector<std::string>& giftTexts();
    static int giftCost(int index);
    static int giftAmount(int index);

    // A type by its name, in any letter case: "Letter" and "Gift" switch to that kind; an
    // estate transfer, which carries nothing yet, and any other name change nothing.
    void chooseType(const std::string& name);
    // The letter's text, cut to 500 characters.
    void setText(const std::string& text);
    // A gift amount by its index; -1 (or any other index) for none.
    void chooseGift(int index);

    bool isLetter() const { return letter_; }
    const std::string& text() const { return text_; }
    int gift() const { return gift_; }

    // A gift is chosen and the sender's gold covers it with the bank's share.
    bool canAffordGift(const Player& sender) const;
    // A letter with text, or a gift the sender can afford.
    bool canSend(const Player& sender) const;
    // Posts the letter or the gift (its amount as text, the cost taken from the sender) to the
    // receiver. Nothing, and false, without a receiver or when it cannot be sent.
    bool send(Player& sender, Player* receiver) const;

private:
    bool letter_ = true;
    std::string text_;
    int gift_ = -1;
};

// The active human players other than the sender, in the player list's order.
std::vector<Player*> diplomatic_recipients(const Player& sender);

// The caption and tool tip of the alliance button of the player as the viewer sees it:
// "Withdraw" an offer out to him, "Accept" his offer, "Dissolve" the alliance, or "Offer" one.
std::pair<std::string, std::string> alliance_action_texts(const Player& viewer, const Player& other);

#endif
