// What a player is told at the start of a turn: reports, messages and gifts, the welcome, the
// Grim Steward; the name from the profile.
#include <gtest/gtest.h>

#include "turn/turn_fixture.h"
#include "world/turn_notices.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

using NoticesTest = TurnTest;

// A gift text parses when it is a whole number, with or without " Gold" after it. Negatives parse
// here. Words, an empty text, a number with trailing letters, or one beyond the 32-bit range all
// fail. The amount is only compared when parsing succeeds.
TEST_F(NoticesTest, GiftTextsParseSafely) {
    struct Case {
        const char* text;
        bool parsed;
        std::int32_t amount;
    };
    const Case cases[] = {
        {"250 Gold", true, 250}, {"0 Gold", true, 0},   {"17", true, 17},
        {"-40 Gold", true, -40}, {"lots Gold", false, 0}, {" Gold", false, 0},
        {"", false, 0},          {"12x Gold", false, 0}, {"99999999999 Gold", false, 0},
    };
    for (const Case& c : cases) {
        std::int32_t amount = 0;
        EXPECT_EQ(c.parsed, parse_gift_gold(c.text, amount)) << c.text;
        if (c.parsed) {
            EXPECT_EQ(c.amount, amount) << c.text;
        }
    }
    std::int32_t amount = 0;
    // format_gift_gold must produce text that parse_gift_gold reads back to the same amount.
    ASSERT_TRUE(parse_gift_gold(format_gift_gold(250), amount));
    EXPECT_EQ(250, amount);
}

// Only the 250 gift is added, so 10 + 250 = 260. The -300 and "all my Gold" gifts are logged and
// skipped, even though a negative number parses on its own.
TEST_F(NoticesTest, MessagesAndGiftsInOrderBadGiftsSkipped) {
    makeCurrent(1);
    player(1).setGold(10.0f);
    player(2).sendDiplomaticMessage(player(1), DiplomaticMessage::kGoldGift, format_gift_gold(250));
    player(3).sendDiplomaticMessage(player(1), 0, "Peace?");
    player(2).sendDiplomaticMessage(player(1), DiplomaticMessage::kGoldGift, "-300 Gold");
    player(2).sendDiplomaticMessage(player(1), DiplomaticMessage::kGoldGift, "all my Gold");
    // This message is put straight into the list without sendDiplomaticMessage, with 42 as its
    // third field.
    player(1).getDiplomaticMessages().push_back({"from nobody", 0, 42});
    LogCapture log;
    player(1).processDiplomaticMessages();
    EXPECT_FLOAT_EQ(260.0f, player(1).getGold());
    const auto& shown = services.screen.messages;
    ASSERT_EQ(4u, shown.size());
    EXPECT_EQ("Gift from " + player(2).getName(), shown[0].title);
    EXPECT_EQ("Message from " + player(3).getName(), shown[1].title);
    EXPECT_EQ("Peace?", shown[1].text);
    EXPECT_TRUE(log.contains("gift skipped, not an amount of gold: -300 Gold"));
    EXPECT_TRUE(log.contains("gift skipped, not an amount of gold: all my Gold"));
    // Processing leaves all five messages in the list; only onEndOfTurn empties it.
    EXPECT_EQ(5u, player(1).getDiplomaticMessages().size());
    player(1).onEndOfTurn();
    EXPECT_TRUE(player(1).getDiplomaticMessages().empty());
}

// With no report text nothing is shown; once a text is set, the report appears with the advisor
// picture.
TEST_F(NoticesTest, PreviousTurnReportOnlyWhenThereIsOne) {
    player(1).showPreviousTurnReport();
    EXPECT_TRUE(services.screen.messages.empty());
    player(1).getLastTurnStatistics().setReport("Died of weakness: -");
    player(1).showPreviousTurnReport();
    ASSERT_EQ(1u, services.screen.messages.size());
    EXPECT_EQ("Previous Turn Report", services.screen.messages[0].title);
    EXPECT_EQ("assets/images/human_advisor.bmp", pictures.loaded.back());
}

// With 499.9 mana, two checks post the fallen dialog only once, and the achievement records it. At
// exactly 500, resurrection is offered. Once the Dark_Lord achievement is set, a check does
// nothing at all.
TEST_F(NoticesTest, DarkLordFallenNoticeOnceResurrectionWithManaAndCapital) {
    makeCurrent(2);
    player(2).setSide(Player::kDark);
    newCity(2, 20, 10, 1);
    get_map_pos(20, 10)->overlay_code = City::kDarkCastleCode;
    player(2).setMana(499.9f);
    player(2).checkDarkLord();
    player(2).checkDarkLord();
    EXPECT_EQ(1, services.journal.count("dialog: Grim Steward has fallen!"));
    EXPECT_EQ(1, *get_achievement("Dark_Lord_Killed_Dialog"));
    player(2).setMana(500.0f);
    player(2).checkDarkLord();
    EXPECT_TRUE(services.journal.contains("offer resurrection"));
    achievements["Dark_Lord"] = 1;
    services.journal.lines.clear();
    player(2).checkDarkLord();
    EXPECT_TRUE(services.journal.lines.empty());
}

// The welcome is shown and a hero offered on the first turn; by turn 2 nothing is posted.
TEST_F(NoticesTest, WelcomeOnlyOnTheFirstTurn) {
    makeCurrent(1);
    services.world.welcomes[1] = {"Welcome", "Hold the fords.", {}, true};
    player(1).showWelcome();
    ASSERT_EQ(1u, services.screen.messages.size());
    EXPECT_EQ(1, services.screen.messages[0].size);
    EXPECT_TRUE(services.journal.contains("offer hero"));
    turn_counter = 2;
    services.journal.lines.clear();
    player(1).showWelcome();
    EXPECT_TRUE(services.journal.lines.empty());
}

// Without profile info no name is stored. With it, the small avatar path becomes the large one and
// is joined by ";" to the title and name. Player 3 still gets nothing.
TEST_F(NoticesTest, ProfileNameTakenOnceAndNeverByAGuest) {
    player(1).takeProfileName();
    EXPECT_EQ("", player(1).getStoredName());
    services.logic.profileInfo = {"Ann", "Lady", "avatars/ann_small.bmp"};
    player(1).takeProfileName();
    EXPECT_EQ("avatars/ann_large.bmp;Lady Ann", player(1).getStoredName());
    player(3).takeProfileName();
    EXPECT_EQ("", player(3).getStoredName());
}

}  // namespace
}  // namespace qvtest
