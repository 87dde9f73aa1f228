// Random names: reading the list files, drawing from them and the orc names.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "world/random_names.h"
#include "zul/random.h"

namespace {

// The ten global lists that init_names fills. The fixture clears all of them, and the last tests
// check each one.
std::vector<std::vector<std::string>*> all_lists() {
    return {&men_hero_names,       &men_common_names,        &men_noble_names,
            &dwarf_hero_names,     &dwarf_clan_names,        &dark_servant_hero_names,
            &halfling_first_names, &halfling_last_names,     &dwarf_city_names,
            &men_city_names};
}

// Empties the global lists before and after each test.
class RandomNames : public ::testing::Test {
protected:
    // The lists are globals, so entries loaded or assigned in one test would otherwise carry into
    // the next.
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() {
        for (auto* list : all_lists())
            list->clear();
    }
};

TEST_F(RandomNames, ListFilesAreCutAtEverySeparatorWithoutTrimming) {
    struct Case {
        const char* text;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"Ann;Bea;Cid", {"Ann", "Bea", "Cid"}},
        {"Ann;Bea;Cid;", {"Ann", "Bea", "Cid", ""}},
        {"Ann;\nBea;\nCid;\n", {"Ann", "\nBea", "\nCid", "\n"}},
        {"Ann;\r\nBea", {"Ann", "\nBea"}},  // text mode: the '\r' goes
        {" Ann ;;Bea", {" Ann ", "", "Bea"}},
        {"", {""}},
    };
    qvtest::TempDir dir;
    for (const Case& c : cases) {
        // Starts with "kept" to show that load_name_list appends to a list instead of replacing
        // it.
        std::vector<std::string> list{"kept"};
        load_name_list(dir.write("list.txt", c.text), list);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.entries.begin(), c.entries.end());
        EXPECT_EQ(list, expected) << "text: " << c.text;
    }
}

TEST_F(RandomNames, MissingFileLeavesListAlone) {
    qvtest::TempDir dir;
    std::vector<std::string> list{"a", "b"};
    load_name_list(dir.file("absent.txt"), list);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RandomNames, DrawingTakesOneValueOfTheGenerator) {
    const std::vector<std::string> list{"a", "b", "c", "d", "e"};
    zul::srand(9);
    const int first = zul::rand15();
    const int second = zul::rand15();
    zul::srand(9);
    // Exactly one draw is used: the name is the entry at first % 5, and the generator's next value
    // is the second one of the seeded run.
    EXPECT_EQ(random_name_from(list), list[first % 5]);
    EXPECT_EQ(zul::rand15(), second);

    // An empty list gives "" and draws nothing.
    zul::srand(9);
    EXPECT_EQ(random_name_from({}), "");
    // The generator still gives its first value, so the empty list drew nothing.
    EXPECT_EQ(zul::rand15(), first);
}

TEST_F(RandomNames, TwoPartNamesDrawTheirSecondPartFirst) {
    dwarf_hero_names = {"H0", "H1", "H2"};
    dwarf_clan_names = {"C0", "C1", "C2", "C3"};
    halfling_first_names = {"F0", "F1", "F2"};
    halfling_last_names = {"L0", "L1", "L2", "L3"};
    zul::srand(3);
    const int r1 = zul::rand15();
    const int r2 = zul::rand15();
    // The second part is drawn first. If r1 were 6 and r2 were 5, the clan would be C2 (6 % 4) and
    // the hero H2 (5 % 3). The halfling names follow the same order with their own lists.
    const std::string hero = "H" + std::to_string(r2 % 3);
    const std::string clan = "C" + std::to_string(r1 % 4);
    const std::string first = "F" + std::to_string(r2 % 3);
    const std::string last = "L" + std::to_string(r1 % 4);
    zul::srand(3);
    EXPECT_EQ(random_dwarf_name(), hero + " " + clan);
    zul::srand(3);
    EXPECT_EQ(random_halfling_name(), first + " " + last);

    dwarf_clan_names.clear();
    halfling_first_names.clear();
    // An empty list gives "", but the joining space stays, so the dwarf name ends with a space and
    // the halfling name starts with one.
    EXPECT_EQ(random_dwarf_name().back(), ' ');
    EXPECT_EQ(random_halfling_name().front(), ' ');
}

TEST_F(RandomNames, OrcNamesHaveFiveLettersFromFiveDraws) {
    const std::regex pattern("[WGK][rhd]a[kgz][hz]");
    std::set<std::string> seen;
    zul::srand(21);
    for (int i = 0; i < 2000; ++i) {
        const std::string name = random_orc_name();
        EXPECT_TRUE(std::regex_match(name, pattern)) << name;
        seen.insert(name);
    }
    // 3 × 3 × 1 × 3 × 2 = 54 names are possible: the third letter is always 'a', and the fifth
    // letter has two choices.
    EXPECT_EQ(seen.size(), 54u);

    zul::srand(4);
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i)
        draws.push_back(zul::rand15());
    // Each letter is its string's character at draw % 3, so "hzz" gives 'z' on remainders 1 and 2.
    const char* letters[5] = {"WGK", "rhd", "aaa", "kgz", "hzz"};
    std::string expected;
    for (int i = 0; i < 5; ++i)
        expected += letters[i][draws[i] % 3];
    zul::srand(4);
    EXPECT_EQ(random_orc_name(), expected);
    // The sixth value is still unused, so an orc name takes exactly five draws.
    EXPECT_EQ(zul::rand15(), draws[5]);
}

// Our own lists: all ten load, hold no empty or padded entry, and a seeded generator draws
// the same names every time.
TEST_F(RandomNames, OurListsLoadAndSeededDrawsRepeat) {
    init_names();
    for (auto* list : all_lists()) {
        // Every entry must be non-empty, free of separators, line breaks, tabs and edge spaces,
        // and unique in its list.
        ASSERT_GE(list->size(), 10u);
        std::set<std::string> distinct;
        for (const std::string& entry : *list) {
            EXPECT_FALSE(entry.empty());
            EXPECT_EQ(entry.find_first_of(";\r\n\t"), std::string::npos) << entry;
            EXPECT_NE(entry.front(), ' ');
            EXPECT_NE(entry.back(), ' ');
            EXPECT_TRUE(distinct.insert(entry).second) << entry << " is in its list twice";
        }
    }

    // The nine name makers, called in turn for 30 rounds after the generator is seeded with 2024.
    // Two runs must give the same 270 names.
    const NameMaker makers[] = {&random_men_hero_name,     &random_men_common_name,
                                &random_men_noble_name,    &random_dark_servant_name,
                                &random_dwarf_name,        &random_halfling_name,
                                &random_dwarf_city_name,   &random_men_city_name,
                                &random_orc_name};
    auto draw_all = [&] {
        zul::srand(2024);
        std::vector<std::string> names;
        for (int round = 0; round < 30; ++round)
            for (NameMaker maker : makers)
                names.push_back(maker());
        return names;
    };
    const std::vector<std::string> first = draw_all();
    EXPECT_EQ(draw_all(), first);
    for (const std::string& name : first) {
        EXPECT_FALSE(name.empty());
        EXPECT_NE(name.front(), ' ');
        EXPECT_NE(name.back(), ' ');
    }
    // Seed 2024 starts the men hero list at a fixed place, run after run.
    zul::srand(2024);
    const int draw = zul::rand15();
    // The first name made is a men's hero name, drawn with the generator's first value at draw %
    // size.
    EXPECT_EQ(first[0], men_hero_names[draw % men_hero_names.size()]);
}

// Each name maker draws from its side's list with repeats, yet seldom: six draws share a name in
// fewer than one of twenty games. (The castles of one game never share one: each is set up with
// a name not yet taken, see MapSitesTest.CastleNamesDistinctOnEveryMapWhateverTheSeed.)
TEST_F(RandomNames, SixCastlesOrHeroesOfOneGameSeldomShareAName) {
    init_names();
    const struct {
        const char* drawn;
        NameMaker maker;
    } sides[] = {
        {"men's castles", &random_men_city_name},     {"dwarves' castles", &random_dwarf_city_name},
        {"men's heroes", &random_men_hero_name},      {"dwarves' heroes", &random_dwarf_name},
        {"dark servants", &random_dark_servant_name},
    };
    for (const auto& side : sides) {
        SCOPED_TRACE(side.drawn);
        int gamesWithARepeat = 0;
        // Seeds 1 to 1000 stand for games. A game counts when six names from one maker leave fewer
        // than six in the set, and fewer than 50 such games means fewer than one in twenty.
        for (std::uint32_t game = 1; game <= 1000; ++game) {
            zul::srand(game);
            std::set<std::string> names;
            for (int i = 0; i < 6; ++i)
                names.insert(side.maker());
            gamesWithARepeat += names.size() < 6 ? 1 : 0;
        }
        EXPECT_LT(gamesWithARepeat, 50) << "of 1000 games";
    }
}

}  // namespace
