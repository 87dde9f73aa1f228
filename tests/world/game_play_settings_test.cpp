/*
 * Checks how a difficulty value matches the easy, normal and hard game levels, how it is read from
 * an optional child element, and that the shared settings object's reset restores a new game's
 * defaults.
 */
#include <gtest/gtest.h>

#include <string>

#include "world/game_play_settings.h"
#include "zul/xml.h"

namespace {

using qvx::GameDifficulty;

// Parses the text and returns its root element; the cases pass that root to readFrom.
zul::xml::XmlElementPtr parse(const std::string& text) {
    zul::xml::SimpleXmlParser parser;
    parser.parse(text);
    return parser.getRoot();
}

// Which template difficulty is created in which game: rows the record's value, columns the
// game's easy, normal and hard.
TEST(GameDifficulty, MatchesTheLevelsEachValueNames) {
    struct Case {
        const char* name;
        int value;
        bool easy, normal, hard;
    };
    const Case cases[] = {
        {"easy", GameDifficulty::eEasy, true, false, false},
        {"normal", GameDifficulty::eNormal, false, true, false},
        {"hard", GameDifficulty::eHard, false, false, true},
        {"any", GameDifficulty::eAny, true, true, true},
        {"normalAndHard", GameDifficulty::eNormalAndHard, false, true, true},
        {"easyAndNormal", GameDifficulty::eEasyAndNormal, true, true, false},
        {"a value of no level", 9, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds one record from the raw value and tests it against a game of each
        // single level.
        const GameDifficulty record(c.value);
        EXPECT_EQ(record.matches(GameDifficulty(GameDifficulty::eEasy)), c.easy);
        EXPECT_EQ(record.matches(GameDifficulty(GameDifficulty::eNormal)), c.normal);
        EXPECT_EQ(record.matches(GameDifficulty(GameDifficulty::eHard)), c.hard);
        // The relation is symmetric, and any game-side set matches through its levels too.
        EXPECT_EQ(GameDifficulty(GameDifficulty::eHard).matches(record), c.hard);
        // Against eAny a record matches when it names at least one level, so the value 9 still
        // gives false.
        EXPECT_EQ(record.matches(GameDifficulty(GameDifficulty::eAny)), c.easy || c.normal || c.hard);
    }
}

TEST(GameDifficulty, ReadsTheOptionalDifficultyChild) {
    struct Case {
        const char* name;
        const char* xml;
        int expected;
    };
    // The tag name is read in any case, but the word must match exactly; a missing tag or an
    // unknown word leaves the value as it was.
    const Case cases[] = {
        {"a level", "<army><difficulty>hard</difficulty></army>", GameDifficulty::eHard},
        {"tag in another case", "<army><Difficulty>easyAndNormal</Difficulty></army>",
         GameDifficulty::eEasyAndNormal},
        {"no tag keeps the value", "<army><x>3</x></army>", GameDifficulty::eAny},
        {"word in another case keeps the value", "<army><difficulty>Hard</difficulty></army>",
         GameDifficulty::eAny},
        {"unknown word keeps the value", "<army><difficulty>brutal</difficulty></army>",
         GameDifficulty::eAny},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each record starts at eAny, so a failed read shows as eAny.
        GameDifficulty record(GameDifficulty::eAny);
        record.readFrom(parse(c.xml));
        EXPECT_EQ(record.difficulty, c.expected);
    }
    GameDifficulty record(GameDifficulty::eHard);
    // A null element is accepted and leaves the value untouched.
    record.readFrom(nullptr);
    EXPECT_EQ(record.difficulty, GameDifficulty::eHard);
}

TEST(GamePlaySettings, ResetGivesTheDefaultsOfAFreshGame) {
    // instance is one shared object, so these fields are first moved away from their defaults to
    // show that reset really writes them; a later test sees whatever this one leaves.
    qvx::GamePlaySettings& settings = qvx::GamePlaySettings::instance;
    settings.capital = 0;
    settings.rewards = 2;
    settings.events.emerge = false;
    settings.events.produce = false;
    settings.difficulty.difficulty = GameDifficulty::eHard;
    settings.militaryAdviser = false;
    settings.playerPassword = true;
    settings.reset();
    // Fields not spoiled above, such as creatures and teamVictory, are checked as well against a
    // fresh game's values.
    EXPECT_EQ(settings.capital, 1);
    EXPECT_EQ(settings.creatures, 1);
    EXPECT_EQ(settings.rewards, 1);
    EXPECT_EQ(settings.neutralsActivity, 1);
    EXPECT_TRUE(settings.events.emerge);
    EXPECT_TRUE(settings.events.produce);
    EXPECT_EQ(settings.difficulty.difficulty, GameDifficulty::eNormal);
    EXPECT_TRUE(settings.militaryAdviser);
    EXPECT_FALSE(settings.playerPassword);
    EXPECT_FALSE(settings.globalQuests);
    EXPECT_TRUE(settings.teamVictory);
}

}  // namespace
