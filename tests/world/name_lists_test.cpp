// Our name lists and the names they shun: no word of any entry of the committed lists (the
// composed ones and those written by hand) is a name known from other books, series, games or
// the world, and the composer leaves out each shunned word and, for a longer name, every word
// one letter from it.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "qv_namegen/compose.h"
#include "qv_namegen/peoples.h"

namespace {

// The ten lists the game reads, as committed.
const char* const kNameListFiles[] = {
    "assets/names/men/city.txt",      "assets/names/men/hero.txt",         "assets/names/men/common.txt",
    "assets/names/men/noble.txt",     "assets/names/dwarves/city.txt",     "assets/names/dwarves/hero.txt",
    "assets/names/dwarves/clans.txt", "assets/names/dark_servants/hero.txt", "assets/names/halflings/firstnames.txt",
    "assets/names/halflings/lastnames.txt"};

// Names from elsewhere that the lists once held, beside the tool's own list of shunned names:
// towns of stories and real towns (also as the surnames of men), dwarves and dark servants.
const char* const kFoundInOurLists[] = {
    "Eastwick", "Cranford", "Walden", "Walford", "Windhaven", "Camberwick", "Greymoor", "Oxford",
    "Sandhurst", "Galdor", "Eisenhorn", "Nadrak", "Garak", "Balak", "Korak", "Baldur",
    "Kazul", "Mogis", "Drogoth", "Mogul", "Kanak", "Nargul", "Azgor"};

std::vector<std::string> committed_entries(const std::string& file) {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/" + file, std::ios::binary);
    EXPECT_TRUE(in.good()) << file;
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> entries;
    std::string entry;
    while (std::getline(text, entry, ';'))
        entries.push_back(entry);
    return entries;
}

TEST(NameLists, NoWordOfAnEntryIsANameFromElsewhere) {
    std::set<std::string> shunned;
    for (const std::string& name : namegen::names_from_elsewhere())
        shunned.insert(namegen::folded(name));
    for (const char* name : kFoundInOurLists)
        shunned.insert(namegen::folded(name));

    for (const char* file : kNameListFiles) {
        SCOPED_TRACE(file);
        const std::vector<std::string> entries = committed_entries(file);
        EXPECT_FALSE(entries.empty());
        for (const std::string& entry : entries)
            for (const std::string& word : namegen::words_of(entry))
                EXPECT_EQ(shunned.count(namegen::folded(word)), 0u) << "\"" << entry << "\" holds " << word;
    }
}

TEST(NameLists, OneLetterApartIsOneLetterChangedAddedOrLeftOut) {
    const struct {
        const char* a;
        const char* b;
        bool apart;
    } cases[] = {
        {"Nazgul", "Nargul", true},     // changed
        {"Morgul", "Mogul", true},      // left out
        {"Mogul", "Morgul", true},      // added
        {"Karak", "korak", true},       // case does not count
        {"Sauron", "Xauron", true},     // the first letter
        {"Oxford", "Oxfords", true},    // the last letter
        {"Oxford", "OXFORD", false},    // the same name
        {"Azog", "Azgor", false},       // two letters
        {"Oxford", "Oxofrd", false},    // two letters swapped
        {"Thorin", "Thorvin", true},
        {"Thorin", "Thorvald", false},
        {"Balin", "Bal", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(namegen::one_letter_apart(c.a, c.b), c.apart) << c.a << " / " << c.b;
        EXPECT_EQ(namegen::one_letter_apart(c.b, c.a), c.apart) << c.b << " / " << c.a;
    }
}

// Men's names of a given name and a surname: a shunned surname is left out whatever its case,
// and so is one letter from it; a short shunned name keeps its near misses (Odin, Olin).
TEST(NameLists, ComposingLeavesOutShunnedWordsAndTheirNearMisses) {
    namegen::ListRecipe recipe;
    recipe.file = "men.txt";
    recipe.first = {"Gregor", "Olin"};
    recipe.second = {"Oxford", "Oxfords", "Oxley", "Miller"};
    recipe.shunned = {"OXFORD", "Odin"};
    recipe.joiner = " ";
    recipe.count = 4;
    recipe.maxLength = 20;
    std::set<std::string> taken;
    EXPECT_EQ(namegen::compose_list(recipe, taken),
              (std::vector<std::string>{"Gregor Miller", "Gregor Oxley", "Olin Miller", "Olin Oxley"}));

    // Those four are all the roots can make.
    recipe.count = 5;
    taken.clear();
    EXPECT_THROW(namegen::compose_list(recipe, taken), namegen::RecipeError);
}

// A name written by hand is refused when a word of it is shunned, and kept when it is only
// near one (read by ear, Thrak is not Torak).
TEST(NameLists, AKeptNameWithAShunnedWordIsRefused) {
    namegen::ListRecipe recipe;
    recipe.file = "men.txt";
    recipe.first = {"Gregor"};
    recipe.second = {"Miller"};
    recipe.shunned = {"Sandhurst", "Torak"};
    recipe.joiner = " ";
    recipe.count = 2;
    recipe.maxLength = 20;

    recipe.kept = {"Stephen sandhurst"};
    std::set<std::string> taken;
    EXPECT_THROW(namegen::compose_list(recipe, taken), namegen::RecipeError);

    recipe.kept = {"Thrak"};
    taken.clear();
    EXPECT_EQ(namegen::compose_list(recipe, taken), (std::vector<std::string>{"Gregor Miller", "Thrak"}));
}

}  // namespace
