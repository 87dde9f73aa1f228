// Names composed from roots: every first part joined to every second part, the joins that read
// badly dropped, then a fixed number drawn by a seeded shuffle that spreads the draw over the
// roots. The same roots and seed give the same list on every machine: the shuffle uses its own
// 64-bit generator, never the library's distributions, whose results differ between libraries.
//
//     ListRecipe men;                 // roots, size, limits
//     const std::vector<std::string> names = compose_list(men, {});
#ifndef QV_TOOLS_QV_NAMEGEN_COMPOSE_H
#define QV_TOOLS_QV_NAMEGEN_COMPOSE_H

#include <cstddef>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace namegen {

struct ListRecipe {
    std::string file;                   // the list's path under the data folder
    std::vector<std::string> kept;      // written whole, always in the list
    std::vector<std::string> shunned;   // names well known from elsewhere: no word of an entry
                                        // is one, nor one letter from one (see near_shunned)
    std::vector<std::string> first;     // capitalised first parts
    std::vector<std::string> second;    // second parts, lower case unless `joiner` is a space
    std::string joiner;                 // "" joins into one word; " " keeps two words
    std::size_t count = 0;              // entries of the list, kept ones included
    std::size_t maxLength = 0;          // longest entry, in letters
    int maxCluster = 3;                 // consonants that may meet at a one-word join
    std::size_t maxPerFirst = 0;        // entries sharing one first part (0: as even as possible)
    std::size_t maxPerSecond = 0;       // entries sharing one second part (0: as even as possible)
    std::vector<std::string> epithets;  // " the Grey": given to every `epithetEvery`-th entry
    std::size_t epithetEvery = 0;
    std::uint64_t seed = 0;
};

// A list that cannot be made as asked (too few joins pass for its size).
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when the two parts join into one word that reads well: no letter doubled at the join,
// no sound repeated across it (Thothor, Hollyhollow, Northton, Kettlelow, Velul, Xarzar), no two
// vowels meeting there, at most `maxCluster` consonants meeting there (the h of th, sh, ch, gh,
// kh, ph, wh and zh not counted), and not one root twice.
bool joins_well(const std::string& first, const std::string& second, int maxCluster);

// True when the name holds none of the words a player must not meet in a name.
bool is_clean(const std::string& name);

// The words of a name, as separated by spaces ("Gregor Oxford": "Gregor", "Oxford").
std::vector<std::string> words_of(const std::string& name);

// True when the two words are one letter apart, ignoring case: one letter changed, added or
// left out (Nazgul, Nargul; Morgul, Mogul; Karak, Korak).
bool one_letter_apart(const std::string& a, const std::string& b);

// Shunned names are compared in lower case; a name of fewer letters than this keeps its near
// misses, which are other names already (Odin, Olin; Kili, Kali).
constexpr std::size_t kNearMissLetters = 5;

// The shunned name (lower case) that a word of the name equals; "" when there is none.
std::string shunned_word(const std::string& name, const std::set<std::string>& shunned);

// The shunned name (lower case) that a word of the name equals, or is one letter from when
// that shunned name has kNearMissLetters letters or more; "" when there is none.
std::string near_shunned(const std::string& name, const std::set<std::string>& shunned);

// The list of the recipe, sorted, none of its entries equal (ignoring case) to one in `taken`,
// which the new entries are added to; no word of an entry is a shunned name, and no word of a
// composed one is near one. Throws RecipeError when a kept name holds a shunned word or too few
// entries can be made.
std::vector<std::string> compose_list(const ListRecipe& recipe, std::set<std::string>& taken);

// The lower-case form by which lists compare names.
std::string folded(const std::string& name);

// The file's text: the entries separated by ';', no separator or line end after the last.
std::string list_text(const std::vector<std::string>& entries);

}  // namespace namegen

#endif
