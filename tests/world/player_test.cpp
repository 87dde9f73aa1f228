/*
 * Tests the player list of a new game, the PlayerUtil lookups over it, and the chance sequence
 * class. Most tests use PlayersTest, which rebuilds Player::list with five players before each
 * test and records, through fakes, the pictures asked for and the messages shown. Tests that move
 * the turn go through makeCurrent, which sets current_player and current_player_index together so
 * the two never disagree. Log checks go through messages(), which keeps only the text after the
 * function tag, so the expected lines hold the message alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ai/army_moves.h"
#include "world/exceptions.h"
#include "world/list_obj.h"
#include "world/player.h"
#include "world/sequence.h"
#include "world/player_fixture.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace {

using qvtest::PlayersTest;

// The message parts of the captured lines ("... [Info] [function] message" -> "message").
std::vector<std::string> messages(const qvtest::LogCapture& log) {
    // For "[t] [Info] [f] hi", `level` finds where the first tag closes, `function` where the
    // level tag closes and `message` where the function tag closes, so substr gives "hi"; a line
    // with no closing "] " after that is kept whole.
    std::vector<std::string> result;
    for (const std::string& line : log.lines()) {
        const std::size_t level = line.find("] [");
        const std::size_t function = line.find("] [", level + 1);
        const std::size_t message = line.find("] ", function + 1);
        result.push_back(message == std::string::npos ? line : line.substr(message + 2));
    }
    return result;
}

const std::string kBanners = "assets/images/player/banners/";

// Rows are indexed by player id; the banner paths gathered in the loop must equal, in id order,
// the files the fake was asked to load.
TEST_F(PlayersTest, SetUpGivesEachPlayerItsTableValues) {
    struct Expected {
        int control, side, colour;
        float gold, mana;
        std::string banner;
        int heroMax, heroIncrement, mercenaryMax;
    };
    // By id: control, side, colour as 0xRRGGBB, gold, mana, banner, hero and mercenary chances.
    const Expected table[] = {
        {1, 4, 0x50373C, 2147483648.0f, 2147483648.0f, "dragon_White_small.bmp", 100, 0, 100},
        {0, 0, 0xFFFFFF, 0.0f, 0.0f, "knight_White_small.bmp", 90, 12, 90},
        {0, 1, 0xFF0000, 0.0f, 0.0f, "griffon_Red_small.bmp", 90, 12, 100},
        {0, 3, 0x000000, 0.0f, 0.0f, "dragon_Black_small.bmp", 100, 0, 100},
        {0, 0, 0xFFFF00, 0.0f, 0.0f, "knight_Yellow_small.bmp", 90, 12, 90},
    };
    ASSERT_EQ(Player::list.size(), 5u);
    std::vector<std::string> banners;
    for (int id = 0; id < 5; ++id) {
        SCOPED_TRACE(id);
        const Expected& e = table[id];
        Player& p = player(id);
        EXPECT_EQ(p.getId(), id);
        EXPECT_TRUE(p.isActive());
        EXPECT_EQ(p.getControl(), e.control);
        EXPECT_EQ(p.getSide(), e.side);
        EXPECT_EQ(p.getColour(), e.colour);
        EXPECT_EQ(p.getGold(), e.gold);
        EXPECT_EQ(p.getMana(), e.mana);
        EXPECT_EQ(p.getHeroChance().getMaxChance(), e.heroMax);
        EXPECT_EQ(p.getHeroChance().getIncrement(), e.heroIncrement);
        EXPECT_EQ(p.getMercenaryChance().getMaxChance(), e.mercenaryMax);
        EXPECT_EQ(p.getMercenaryChance().getIncrement(), 0);
        for (int other = 0; other < 5; ++other)
            EXPECT_EQ(p.getAllianceFlag(other), other == id) << other;
        banners.push_back(kBanners + e.banner);
    }
    EXPECT_EQ(pictures.loaded, banners);
    // No banner file came through: every banner stays empty.
    EXPECT_EQ(player(1).getBanner(), nullptr);
    // The neutral player (id 0) is active and comes first.
    EXPECT_EQ(current_player, &player(0));
    EXPECT_EQ(current_player_index, 0);
    // Colours matched rows "brown", "white", "red", the second "black" and "yellow".
    EXPECT_EQ(player_colour_index.at(0x50373C), 5);
    EXPECT_EQ(player_colour_index.at(0x000000), 3);
    EXPECT_EQ(player_colour_index.at(0xFFFF00), 4);
}

// initList on a full list first runs deinitList, destroying the five players, then builds five new
// ones; each init loads its banner, and only the griffon banner, made available beforehand, ends
// up non-null.
TEST_F(PlayersTest, InitListLogsItsStepsAndBannersLoadWhenTheirFilesDo) {
    pictures.available[kBanners + "griffon_Red_small.bmp"] = {32, 32};
    qvtest::LogCapture log;
    Player::initList();
    const std::vector<std::string> lines = messages(log);
    std::vector<std::string> expected = {"Player::initList()", "Player::deinitList()"};
    for (int i = 0; i < 5; ++i)
        expected.push_back("Player::~Player()");
    expected.push_back("Player::deinitList()  END");
    for (int i = 0; i < 5; ++i)
        expected.push_back("Player::Player()");
    const char* banners[] = {"dragon_White_small", "knight_White_small", "griffon_Red_small",
                             "dragon_Black_small", "knight_Yellow_small"};
    for (int id = 0; id < 5; ++id) {
        expected.push_back("Player::init(" + std::to_string(id) + ")");
        expected.push_back("Player::loadResources()");
        expected.push_back("loading - " + kBanners + banners[id] + ".bmp");
        expected.push_back("Player::loadResources()  END");
    }
    expected.push_back("findFirstActivePlayer() -> Player 0 ");
    expected.push_back("Player::initList()  END");
    EXPECT_EQ(lines, expected);

    EXPECT_EQ(pictures.nameOf(player(2).getBanner()), kBanners + "griffon_Red_small.bmp");
    EXPECT_EQ(player(1).getBanner(), nullptr);
}

// A player built outside the list with no init: inactive, human, of the Men, id 0, with no
// password set and five statistics records.
TEST(Player, NewPlayerHasTheConstructorDefaults) {
    Player p;
    EXPECT_FALSE(p.isActive());
    EXPECT_FALSE(p.isComputer());
    EXPECT_TRUE(p.isMen());
    EXPECT_EQ(p.getId(), 0);
    EXPECT_EQ(p.getGold(), 0.0f);
    EXPECT_EQ(p.getMana(), 0.0f);
    for (int id = 0; id < 5; ++id)
        EXPECT_FALSE(p.getAllianceFlag(id));
    EXPECT_EQ(p.getHeroChance().getMaxChance(), 100);
    EXPECT_EQ(p.getMercenaryChance().getMaxChance(), 100);
    EXPECT_EQ(p.getName(), "Player 0 (Men)");
    EXPECT_FALSE(p.getSecurity().isSet());
    EXPECT_TRUE(p.getStatistics().getRecords().size() == 5);
}

// Side 0 gives "(Men)", side 1 "(Dwarves)" and side 3 "(Dark)"; player 0, on side 4, gets no tag
// but keeps the trailing space.
TEST_F(PlayersTest, DefaultNamesCarryTheSideTag) {
    EXPECT_EQ(player(0).getName(), "Player 0 ");
    EXPECT_EQ(player(1).getName(), "Player 1 (Men)");
    EXPECT_EQ(player(2).getName(), "Player 2 (Dwarves)");
    EXPECT_EQ(player(3).getName(), "Player 3 (Dark)");
}

// A stored name "picture;display name" splits at the ';': the part after it is shown, the part
// before names the large portrait, and the small one is that name with "large" turned to "small"
// (avatar_large_3 gives profile/avatar_small_3).
TEST_F(PlayersTest, StoredNamesGiveTheDisplayNameAndPortraits) {
    Player& p = player(2);
    p.setName("avatar_large_3;Baron Hugo");
    EXPECT_EQ(p.getName(), "Baron Hugo");

    pictures.available["profile/avatar_small_3"] = {40, 40};
    EXPECT_EQ(pictures.nameOf(p.getPortrait()), "profile/avatar_small_3");

    // Large portrait: 100 pixels high, width 10000.0 / 120 * 80 / 100 truncated = 66.
    pictures.available["profile/avatar_large_3"] = {80, 120};
    // Worked through: 10000.0 / 120 = 83.33, times 80 = 6666.7, divided by 100 = 66.67, truncated
    // to 66, with the height fixed at 100.
    EXPECT_NE(p.getLargePortrait(), nullptr);
    ASSERT_EQ(pictures.scaled.size(), 1u);
    EXPECT_EQ(pictures.scaled[0].width, 66);
    EXPECT_EQ(pictures.scaled[0].height, 100);

    // A portrait the profile datafile does not hold: the side's stand-in.
    pictures.resources.clear();
    p.setName("missing_large;Baron Hugo");
    p.getLargePortrait();
    EXPECT_EQ(pictures.resources,
              (std::vector<std::string>{"profile/missing_large", "units_v2/dwarven_champion"}));
}

TEST_F(PlayersTest, NameWithoutSeparatorIsAllDisplayName) {
    Player& p = player(3);
    p.setName("Lord of Ashes");
    EXPECT_EQ(p.getName(), "Lord of Ashes");
    EXPECT_EQ(p.getPortrait(), nullptr);
    EXPECT_TRUE(pictures.resources.empty());

    pictures.available["units_v2/darkside_orc_swordsman"] = {50, 100};
    EXPECT_NE(p.getLargePortrait(), nullptr);
    EXPECT_EQ(pictures.resources, (std::vector<std::string>{"units_v2/darkside_orc_swordsman"}));
    EXPECT_EQ(pictures.scaled.at(0).width, 50);
}

TEST_F(PlayersTest, StandInPortraitsBySide) {
    const struct {
        int id;
        const char* picture;
    } cases[] = {{0, "units_v2/darkside_shadow"},
                 {1, "units_v2/human_knight_errant"},
                 {2, "units_v2/dwarven_champion"},
                 {3, "units_v2/darkside_orc_swordsman"}};
    for (const auto& c : cases) {
        pictures.resources.clear();
        EXPECT_EQ(player(c.id).getLargePortrait(), nullptr);  // nothing to scale: no picture
        EXPECT_EQ(pictures.resources, std::vector<std::string>{c.picture}) << c.id;
    }
}

// One allyWithPlayer is only an offer; the answer makes the alliance mutual and clears the offer.
// unallyWithPlayer clears the breaker's flag only, so the other player's flag stays and reads as
// an offer again.
TEST_F(PlayersTest, AllianceOfferTreatyAndBreak) {
    Player& men = player(1);
    Player& dwarves = player(2);
    qvtest::LogCapture log;

    men.allyWithPlayer(dwarves);
    EXPECT_TRUE(men.hasOfferedAllianceTo(dwarves));
    EXPECT_FALSE(men.isAlliedWith(dwarves));
    EXPECT_FALSE(dwarves.isAlliedWith(men));
    EXPECT_FALSE(men.isAlliedWithId(2));

    dwarves.allyWithPlayer(men);
    EXPECT_TRUE(men.isAlliedWith(dwarves));
    EXPECT_TRUE(dwarves.isAlliedWith(men));
    EXPECT_FALSE(men.hasOfferedAllianceTo(dwarves));
    EXPECT_TRUE(men.isAlliedWithId(2));
    EXPECT_EQ(PlayerUtil::getAlliedPlayers(men), (std::vector<Player*>{&men, &dwarves}));

    men.unallyWithPlayer(dwarves);
    EXPECT_FALSE(men.isAlliedWith(dwarves));
    EXPECT_TRUE(dwarves.getAllianceFlag(1));
    EXPECT_TRUE(dwarves.hasOfferedAllianceTo(men));

    EXPECT_EQ(messages(log), (std::vector<std::string>{
                                 "Player 1 (Men) declares allience with Player 2 (Dwarves)",
                                 "Player 2 (Dwarves) declares allience with Player 1 (Men)",
                                 "Player 2 (Dwarves) and Player 1 (Men) signed an alliance treaty!",
                                 "Player 1 (Men) breaks alliance treaty with Player 2 (Dwarves)"}));
    // The log only: nothing is shown to the players.
    EXPECT_TRUE(display.user_messages.empty());
}

// Ids outside 0 to 4 are never allied, and a player is allied with itself through its own flag set
// at set-up.
TEST_F(PlayersTest, IdsOutsideTheListAreNeverAllied) {
    for (int id : {-1, 5, 1000, -1000})
        EXPECT_FALSE(player(1).isAlliedWithId(id)) << id;
    EXPECT_TRUE(player(1).isAlliedWithId(1));
}

// Ownership compares the object's owner id; player 1 is an allied owner through its alliance with
// player 4, and owner -1 or a null object belongs to no player.
TEST_F(PlayersTest, OwnershipOfPooledObjects) {
    player(1).allyWithPlayer(player(4));
    player(4).allyWithPlayer(player(1));
    ListObj object;
    object.owner = 4;
    EXPECT_TRUE(player(4).isOwnerOf(&object));
    EXPECT_FALSE(player(1).isOwnerOf(&object));
    EXPECT_TRUE(player(1).isAlliedOwnerOf(&object));
    EXPECT_FALSE(player(2).isAlliedOwnerOf(&object));
    object.owner = -1;
    EXPECT_FALSE(player(4).isOwnerOf(&object));
    EXPECT_FALSE(player(4).isAlliedOwnerOf(&object));
    EXPECT_FALSE(player(4).isOwnerOf(nullptr));
    EXPECT_FALSE(player(4).isAlliedOwnerOf(nullptr));
}

// The Part's worked examples: deeds above the line give the hero chance's increment.
TEST_F(PlayersTest, ReputationSetsTheHeroChanceIncrement) {
    // The cases step by net deeds, good minus evil or noble minus mean: 0 to 9 give 12, 10 to 19
    // give 14, 30 gives 18, rising to 36 at 200 and above. 50 good with 40 evil give 14 as 10 good
    // alone do, and evil alone stays at 12.
    const struct {
        int good, evil, noble, mean, increment;
    } cases[] = {
        {0, 0, 0, 0, 12},   {9, 0, 0, 0, 12},   {10, 0, 0, 0, 14},  {19, 0, 0, 0, 14},
        {30, 0, 0, 0, 18},  {60, 0, 0, 0, 24},  {100, 0, 0, 0, 28}, {120, 0, 0, 0, 30},
        {200, 0, 0, 0, 36}, {0, 0, 40, 10, 18}, {50, 40, 0, 0, 14}, {0, 50, 0, 0, 12},
        {2147483000, 0, 0, 0, 36},
    };
    Player& p = player(3);
    for (const auto& c : cases) {
        p.getReputation().setDeeds(c.good, c.evil, c.noble, c.mean);
        p.onReputationChange(p.getReputation());
        EXPECT_EQ(p.getHeroChance().getIncrement(), c.increment)
            << c.good << " " << c.evil << " " << c.noble << " " << c.mean;
    }
}

// A registrator adds its amount, 10 at first, per deed, so three good deeds make 30 and the
// listener sets increment 18 as in the table above; after setAmount(5) each deed adds 5. Each deed
// of the current player adds one shown message, six in all.
TEST_F(PlayersTest, DeedsReachTheListenersAndTellTheCurrentPlayer) {
    makeCurrent(1);
    Player& men = player(1);
    auto deeds = men.getReputation().makeDeedsRegistrator();
    EXPECT_EQ(deeds->getAmount(), 10);
    deeds->goodDeed();
    deeds->goodDeed();
    deeds->goodDeed();
    EXPECT_EQ(men.getReputation().getGoodDeeds(), 30);
    EXPECT_EQ(men.getHeroChance().getIncrement(), 18);  // told through its listener
    deeds->setAmount(5);
    deeds->evilDeed();
    deeds->nobleDeed();
    deeds->meanDeed();
    EXPECT_EQ(men.getReputation().getEvilDeeds(), 5);
    EXPECT_EQ(men.getReputation().getNobleDeeds(), 5);
    EXPECT_EQ(men.getReputation().getMeanDeeds(), 5);
    EXPECT_EQ(display.user_messages, (std::vector<int>{27, 27, 27, 28, 29, 30}));

    // Another player's deeds: counted, not shown.
    player(2).getReputation().makeDeedsRegistrator()->evilDeed();
    EXPECT_EQ(player(2).getReputation().getEvilDeeds(), 10);
    EXPECT_EQ(display.user_messages.size(), 6u);
}

// For players 1 and 2, good needs more than 50 good deeds and evil more than 50 evil ones; player
// 3 (side 3) counts as evil with good deeds only, and player 0 (side 4) is neither even at 100
// evil.
TEST_F(PlayersTest, GoodAndEvilFollowDeedsAndSide) {
    const struct {
        int id, good, evil;
        bool isGood, isEvil;
    } cases[] = {
        {1, 51, 0, true, false},  {1, 50, 0, false, false}, {2, 0, 51, false, true},
        {1, 0, 50, false, false}, {3, 100, 0, false, true}, {0, 0, 100, false, false},
    };
    for (const auto& c : cases) {
        Player& p = player(c.id);
        p.getReputation().setDeeds(c.good, c.evil, 0, 0);
        EXPECT_EQ(p.isGood(), c.isGood) << c.id << " " << c.good << " " << c.evil;
        EXPECT_EQ(p.isEvil(), c.isEvil) << c.id << " " << c.good << " " << c.evil;
    }
}

// Messages queue at the receiver in sending order, each with its sender's id; kGoldGift is kind 4,
// and the sender's own queue stays empty.
TEST_F(PlayersTest, DiplomaticMessagesQueueAtTheReceiver) {
    player(1).sendDiplomaticMessage(player(3), 0, "Peace?");
    player(2).sendDiplomaticMessage(player(3), DiplomaticMessage::kGoldGift, "100 gold");
    const auto& waiting = player(3).getDiplomaticMessages();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].text, "Peace?");
    EXPECT_EQ(waiting[0].kind, 0);
    EXPECT_EQ(waiting[0].sender, 1);
    EXPECT_EQ(waiting[1].text, "100 gold");
    EXPECT_EQ(waiting[1].kind, 4);
    EXPECT_EQ(waiting[1].sender, 2);
    EXPECT_TRUE(player(1).getDiplomaticMessages().empty());
}

// --- Player lookups --------------------------------------------------------------------------

TEST_F(PlayersTest, LookupsById) {
    // Only ids 0 to 4 find a player; once player 0 is set to the Dark side, getNeutralPlayer finds
    // none.
    EXPECT_EQ(PlayerUtil::getPlayerById(3), &player(3));
    EXPECT_EQ(PlayerUtil::getPlayerById(5), nullptr);
    EXPECT_EQ(PlayerUtil::getPlayerById(-1), nullptr);
    EXPECT_EQ(PlayerUtil::getNeutralPlayer(), &player(0));
    player(0).setSide(Player::kDark);
    EXPECT_EQ(PlayerUtil::getNeutralPlayer(), nullptr);
}

// Moving on skips nobody: inactive player 2 is chosen from 1, and from 4 the index wraps round to
// 0.
TEST_F(PlayersTest, SelectNextPlayerWrapsAndIgnoresTheActiveFlag) {
    player(2).setActive(false);
    makeCurrent(1);
    PlayerUtil::selectNextPlayer();
    EXPECT_EQ(current_player, &player(2));
    makeCurrent(4);
    PlayerUtil::selectNextPlayer();
    EXPECT_EQ(current_player_index, 0);
    EXPECT_EQ(current_player, &player(0));
}

// The search takes the first active player by id; with none active it ends on player 4, which
// stays current.
TEST_F(PlayersTest, FirstActivePlayer) {
    player(0).setActive(false);
    player(1).setActive(false);
    PlayerUtil::findFirstActivePlayer();
    EXPECT_EQ(current_player, &player(2));
    EXPECT_EQ(current_player_index, 2);

    // None active: the last player stays current.
    for (Player* p : Player::list)
        p->setActive(false);
    PlayerUtil::findFirstActivePlayer();
    EXPECT_EQ(current_player, &player(4));
}

// Runs without the fixture after emptying the list: findFirstActivePlayer throws and leaves
// current_player null, and peekNextActivePlayer throws std::runtime_error.
TEST(PlayerUtil, EmptyListHasNoFirstPlayer) {
    Player::deinitList();
    try {
        PlayerUtil::findFirstActivePlayer();
        FAIL() << "no exception";
    } catch (const qvx::QuorvaneExceptionBase& e) {
        EXPECT_STREQ(e.what(), "findFirstActivePlayer() failed!");
    }
    EXPECT_EQ(current_player, nullptr);
    EXPECT_EQ(PlayerUtil::getPlayerById(0), nullptr);
    EXPECT_THROW(PlayerUtil::peekNextActivePlayer(), std::runtime_error);
}

// The peek searches onward from the current player and wraps past the end, so from 2, with 3, 4
// and 0 out, it finds 1, leaving current_player where it was.
TEST_F(PlayersTest, PeekNextActivePlayerLeavesTheCurrentOne) {
    player(3).setActive(false);
    player(4).setActive(false);
    player(0).setActive(false);
    makeCurrent(2);
    EXPECT_EQ(PlayerUtil::peekNextActivePlayer(), &player(1));
    EXPECT_EQ(current_player, &player(2));
    // Alone in the game: a full round comes back to the current player.
    player(1).setActive(false);
    EXPECT_EQ(PlayerUtil::peekNextActivePlayer(), &player(2));
    // With no active player left at all, the peek throws.
    player(2).setActive(false);
    try {
        PlayerUtil::peekNextActivePlayer();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No players with valid status found!");
    }
}

// Humans are the active players not under computer control, listed by id; next and previous wrap
// round that list, and from a player outside it (0, a computer, or 2, inactive) they give the
// nearest human on either side.
TEST_F(PlayersTest, HumanPlayersGoingRound) {
    // Humans 1 and 3 active; 2 is out, 4 is a computer.
    player(2).setActive(false);
    player(4).setControl(Player::kComputer);
    EXPECT_EQ(PlayerUtil::getActiveHumanPlayers(), (std::vector<Player*>{&player(1), &player(3)}));
    EXPECT_EQ(PlayerUtil::countActiveHumanPlayers(), 2);

    makeCurrent(3);
    EXPECT_EQ(PlayerUtil::getNextHumanPlayer(), &player(1));
    EXPECT_EQ(PlayerUtil::getPreviousHumanPlayer(), &player(1));
    makeCurrent(1);
    EXPECT_EQ(PlayerUtil::getNextHumanPlayer(), &player(3));
    EXPECT_EQ(PlayerUtil::getPreviousHumanPlayer(), &player(3));
    makeCurrent(0);  // not a human player: the humans either side of him all the same
    EXPECT_EQ(PlayerUtil::getNextHumanPlayer(), &player(1));
    EXPECT_EQ(PlayerUtil::getPreviousHumanPlayer(), &player(3));
    makeCurrent(2);  // out of the game (one just defeated): the next human after him
    EXPECT_EQ(PlayerUtil::getNextHumanPlayer(), &player(3));
    EXPECT_EQ(PlayerUtil::getPreviousHumanPlayer(), &player(1));

    // The current player itself comes last.
    player(3).setActive(false);
    // With one human left, next and previous both give that player; once none is left, both give
    // null.
    makeCurrent(1);
    EXPECT_EQ(PlayerUtil::getPreviousHumanPlayer(), &player(1));
    EXPECT_EQ(PlayerUtil::getNextHumanPlayer(), &player(1));
    player(1).setActive(false);
    EXPECT_EQ(PlayerUtil::getPreviousHumanPlayer(), nullptr);
    EXPECT_EQ(PlayerUtil::getNextHumanPlayer(), nullptr);
}

// A computer player's turn counts only while the display's play state is current; ai_busy makes it
// one for a human player too, and a null current player never has one.
TEST_F(PlayersTest, ComputerTurnOnlyWhilePlaying) {
    makeCurrent(0);  // the neutral player is a computer player
    EXPECT_FALSE(PlayerUtil::isComputerTurn());
    display.play_state_current = true;
    EXPECT_TRUE(PlayerUtil::isComputerTurn());
    makeCurrent(1);
    EXPECT_FALSE(PlayerUtil::isComputerTurn());
    ai_busy = true;
    EXPECT_TRUE(PlayerUtil::isComputerTurn());
    ai_busy = false;
    current_player = nullptr;
    EXPECT_FALSE(PlayerUtil::isComputerTurn());
}

// deinitList clears current_player but leaves current_player_index at its old value.
TEST_F(PlayersTest, DeinitListLeavesNoCurrentPlayerBehind) {
    makeCurrent(2);
    Player::deinitList();
    EXPECT_TRUE(Player::list.empty());
    EXPECT_EQ(current_player, nullptr);
    EXPECT_EQ(current_player_index, 2);
}

// --- Chance sequences ------------------------------------------------------------------------

TEST(ByChanceSequence, GrowsUntilItFiresAndThenStartsOver) {
    // The arguments act as (chance after firing, step, maximum): after firing, `sequence` drops to
    // 0 and `certain` to 7. A chance of 0 never fires, so the first next() only grows it by the
    // step of 10.
    qvx::ByChanceSequence sequence(0, 10, 50);
    EXPECT_FALSE(sequence.next());  // chance 0 never fires
    EXPECT_EQ(sequence.getChance(), 10);

    // A fixed seed makes the 200 draws repeat from run to run; the loop needs at least one hit and
    // at least one miss.
    zul::srand(1234);
    int fired = 0;
    for (int turn = 0; turn < 200; ++turn) {
        const int before = sequence.getChance();
        const int bonus = turn % 7 == 0 ? 5 : 0;
        sequence.setBonus(bonus);
        if (sequence.next()) {
            ++fired;
            EXPECT_EQ(sequence.getChance(), 0);
        } else {
            // A miss carries the bonus into the grown chance, never above the maximum.
            EXPECT_EQ(sequence.getChance(), std::min(before + bonus + 10, 50));
        }
        EXPECT_EQ(sequence.getBonus(), 0);
    }
    EXPECT_GT(fired, 0);
    EXPECT_LT(fired, 200);

    // Chance 40 plus bonus 60 makes 100, which the test expects to fire, resetting the chance to
    // the first argument, 7.
    qvx::ByChanceSequence certain(7, 0, 100);
    certain.setChance(40);
    certain.setBonus(60);
    EXPECT_TRUE(certain.next());
    EXPECT_EQ(certain.getChance(), 7);
}

}  // namespace
