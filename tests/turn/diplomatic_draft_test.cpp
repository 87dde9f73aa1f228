// What a player writes from the diplomacy board: when "Send" is offered for a letter or a gift,
// what a gift costs and when, what arrives at the receiver's next turn, who may receive, and
// the captions of the alliance buttons.
#include <gtest/gtest.h>

#include <string>

#include "turn/turn_fixture.h"
#include "world/diplomatic_draft.h"

namespace qvtest {
namespace {

using DiplomaticDraftTest = TurnTest;

// Each case sets player 1's gold, builds a draft from its steps, and requires canSend and send to
// agree; a draft that cannot be sent must leave the sender's gold and the receiver's queue
// untouched.
TEST_F(DiplomaticDraftTest, SendIsOfferedForALetterWithTextOrAGiftThatCanBePaid) {
    struct Case {
        const char* name;
        float gold;
        std::vector<std::string> steps;  // "type X", "text X", "gift N"
        bool canSend;
    };
    // By the 110 and 109.5 gold cases, the smallest gift costs exactly 110, so the 105 gold cases
    // can afford a letter but not that gift.
    const Case cases[] = {
        {"a letter of one character", 0.0f, {"text x"}, true},
        {"an empty letter", 0.0f, {"text "}, false},
        {"the smallest gift with 110 gold", 110.0f, {"type Gift", "gift 0"}, true},
        {"the smallest gift with 109.5 gold", 109.5f, {"type Gift", "gift 0"}, false},
        {"a gift without an amount", 1000.0f, {"type gift"}, false},
        {"a letter typed, then an unaffordable gift", 105.0f, {"text x", "type Gift", "gift 0"}, false},
        {"gift chosen, then the letter again", 105.0f, {"type Gift", "gift 0", "text x", "type Letter"}, true},
        {"an estate transfer keeps the gift", 300.0f, {"type Gift", "gift 1", "type Estate Transfer"}, true},
        {"an estate transfer keeps the empty letter", 300.0f, {"type Estate Transfer"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player(1).setGold(c.gold);
        DiplomaticDraft draft;
        for (const std::string& step : c.steps) {
            // The value is what follows the first space: "text x" gives "x", "text " gives "",
            // "type Estate Transfer" gives "Estate Transfer".
            const std::string value = step.substr(step.find(' ') + 1);
            // rfind with position 0 only matches at the start, so this is a prefix test on the
            // step's keyword.
            if (step.rfind("type", 0) == 0)
                draft.chooseType(value);
            else if (step.rfind("text", 0) == 0)
                draft.setText(value == step ? "" : value);
            else
                draft.chooseGift(std::stoi(value));
        }
        EXPECT_EQ(draft.canSend(player(1)), c.canSend);
        // Nothing is posted and no gold taken for what cannot be sent.
        EXPECT_EQ(draft.send(player(1), &player(3)), c.canSend);
        if (!c.canSend) {
            EXPECT_FLOAT_EQ(player(1).getGold(), c.gold);
            EXPECT_TRUE(player(3).getDiplomaticMessages().empty());
        }
        // Clearing the receiver's queue keeps messages posted by one case from being seen by the
        // next case's emptiness check.
        player(3).getDiplomaticMessages().clear();
    }
}

TEST_F(DiplomaticDraftTest, AGiftCostsTheSenderWhenPostedAndReachesTheReceiverAtHisTurn) {
    player(1).setGold(110.0f);
    player(3).setGold(5.0f);
    DiplomaticDraft gift;
    gift.chooseType("Gift");
    gift.chooseGift(0);
    // Without a receiver the send fails before any gold moves.
    EXPECT_FALSE(gift.send(player(1), nullptr)) << "no receiver";
    EXPECT_FLOAT_EQ(player(1).getGold(), 110.0f) << "the gold is taken only when the gift is posted";
    ASSERT_TRUE(gift.send(player(1), &player(3)));
    // The sender pays the whole 110 at posting, 110 - 110 = 0, while the receiver's 5 stays until
    // his own turn.
    EXPECT_FLOAT_EQ(player(1).getGold(), 0.0f);
    EXPECT_FLOAT_EQ(player(3).getGold(), 5.0f);

    DiplomaticDraft letter;
    // 595 letters plus a format-like tail: the draft keeps only the first 500 characters, which
    // drops the tail.
    letter.setText(std::string(595, 'a') + "%s%s%");
    EXPECT_EQ(letter.text().size(), 500u);
    ASSERT_TRUE(letter.send(player(1), &player(3)));
    // The receiver must be the current player when his queue is processed; only then does the gift
    // add 100, 5 + 100 = 105.
    makeCurrent(3);
    player(3).processDiplomaticMessages();
    EXPECT_FLOAT_EQ(player(3).getGold(), 105.0f);
    const auto& shown = services.screen.messages;
    // Two screen messages, in posting order: the gift first, then the letter.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Gift from " + player(1).getName());
    EXPECT_EQ(shown[1].title, "Message from " + player(1).getName());
    EXPECT_EQ(shown[1].text, std::string(500, 'a'));

    DiplomaticDraft withFormat;
    // Percent signs are carried verbatim into the queued message and are not treated as a format.
    withFormat.setText("Meet me at %s, 100%");
    ASSERT_TRUE(withFormat.send(player(1), &player(3)));
    EXPECT_EQ(player(3).getDiplomaticMessages().back().text, "Meet me at %s, 100%");
}

// Player 2 is left out as computer-controlled, player 4 as inactive, and player 1 as the sender.
TEST_F(DiplomaticDraftTest, RecipientsAreTheOtherActiveHumans) {
    player(1).setControl(Player::kHuman);
    player(2).setControl(Player::kComputer);
    player(3).setControl(Player::kHuman);
    player(4).setControl(Player::kHuman);
    player(4).setActive(false);
    const std::vector<Player*> recipients = diplomatic_recipients(player(1));
    EXPECT_EQ(recipients, std::vector<Player*>{&player(3)});
}

// A one-sided offer reads "Withdraw" for its maker and "Accept" for the other side; once both have
// allied, the button reads "Dissolve".
TEST_F(DiplomaticDraftTest, TheAllianceButtonFollowsOffersAndAlliances) {
    Player& a = player(1);
    Player& b = player(2);
    const std::string name = b.getName();
    EXPECT_EQ(alliance_action_texts(a, b), std::make_pair(std::string("Offer"), "Offer allience to " + name));
    a.allyWithPlayer(b);
    EXPECT_EQ(alliance_action_texts(a, b).first, "Withdraw");
    EXPECT_EQ(alliance_action_texts(a, b).second, "Withdraw your allience offer to " + name);
    EXPECT_EQ(alliance_action_texts(b, a), std::make_pair(std::string("Accept"), "Accept allience offer from " + a.getName()));
    b.allyWithPlayer(a);
    EXPECT_EQ(alliance_action_texts(a, b), std::make_pair(std::string("Dissolve"), "Dissolve allience with " + name));
}

}  // namespace
}  // namespace qvtest
