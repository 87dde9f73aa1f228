/*
 * Holds one draft, either a letter's text or a gift index, and checks it against the sender's gold
 * before posting it through Player::sendDiplomaticMessage. The gift tables run in parallel: index
 * 1 gives amount 250, fee 25 and cost 275. Also lists the recipients and picks the alliance
 * button's captions from the two players' offers and alliance.
 */
#include "world/diplomatic_draft.h"

#include <boost/algorithm/string/predicate.hpp>

#include "world/player.h"

namespace {

// Index by index, these match kGiftFees and giftTexts(), so one index means the same gift in all
// three.
const int kGiftAmounts[] = {100, 250, 500};
const int kGiftFees[] = {10, 25, 50};
constexpr int kGifts = 3;

bool is_gift_index(int index) { return index >= 0 && index < kGifts; }

}  // namespace

const std::vector<std::string>& DiplomaticDraft::typeNames() {
    static const std::vector<std::string> names = {"Letter", "Gift", "Estate Transfer"};
    return names;
}

const std::vector<std::string>& DiplomaticDraft::giftTexts() {
    static const std::vector<std::string> texts = {"100", "250", "500"};
    return texts;
}

// An index outside 0..2, such as the -1 of no gift, gives 0 here and in giftAmount.
int DiplomaticDraft::giftCost(int index) { return is_gift_index(index) ? kGiftAmounts[index] + kGiftFees[index] : 0; }

int DiplomaticDraft::giftAmount(int index) { return is_gift_index(index) ? kGiftAmounts[index] : 0; }

void DiplomaticDraft::chooseType(const std::string& name) {
    if (boost::algorithm::iequals(name, "Letter"))
        letter_ = true;
    else if (boost::algorithm::iequals(name, "Gift"))
        letter_ = false;
}

void DiplomaticDraft::setText(const std::string& text) { text_ = text.substr(0, kMaxLetter); }

// Any invalid index is stored as -1, so gift_ is always -1 or a valid table index.
void DiplomaticDraft::chooseGift(int index) { gift_ = is_gift_index(index) ? index : -1; }

bool DiplomaticDraft::canAffordGift(const Player& sender) const {
    // With gift 2 and 540 gold, the cost of 550 is above the gold, so the answer is false.
    return is_gift_index(gift_) && static_cast<float>(giftCost(gift_)) <= sender.getGold();
}

bool DiplomaticDraft::canSend(const Player& sender) const {
    return letter_ ? !text_.empty() : canAffordGift(sender);
}

bool DiplomaticDraft::send(Player& sender, Player* receiver) const {
    // A null receiver, the sender himself, or a draft canSend refuses, gets false, and no gold
    // moves.
    if (receiver == nullptr || receiver == &sender || !canSend(sender))
        return false;
    if (letter_) {
        sender.sendDiplomaticMessage(*receiver, 0, text_);
        return true;
    }
    // The cost leaves first, and the message carries the amount's text, not the cost: gift 2 takes
    // 550 and posts "500".
    sender.setGold(sender.getGold() - static_cast<float>(giftCost(gift_)));
    sender.sendDiplomaticMessage(*receiver, DiplomaticMessage::kGoldGift, giftTexts()[gift_]);
    return true;
}

std::vector<Player*> diplomatic_recipients(const Player& sender) {
    std::vector<Player*> recipients;
    for (Player* player : PlayerUtil::getActiveHumanPlayers())
        if (player != &sender)
            recipients.push_back(player);
    return recipients;
}

std::pair<std::string, std::string> alliance_action_texts(const Player& viewer, const Player& other) {
    const std::string name = other.getName();
    // The checks run in a fixed order: an offer out to the other, then an offer from him, then an
    // alliance. The first one that holds chooses both texts.
    if (viewer.hasOfferedAllianceTo(other))
        return {"Withdraw", "Withdraw your allience offer to " + name};
    if (other.hasOfferedAllianceTo(viewer))
        return {"Accept", "Accept allience offer from " + name};
    if (viewer.isAlliedWith(other))
        return {"Dissolve", "Dissolve allience with " + name};
    return {"Offer", "Offer allience to " + name};
}
