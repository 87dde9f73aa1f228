/*
 * Builds name lists from root parts. Every first part is paired with every second part, and pairs
 * are dropped when they read badly or clash with shunned, taken or already seen names. A seeded
 * shuffle orders the rest, and the draw walks the shuffled candidates under per-root caps that
 * rise one step per pass, so entries spread over the roots. Epithets are then appended, and the
 * hand-kept names are merged in. The taken set is carried across calls, so each list avoids every
 * entry of the lists composed before it, and the order of calls changes the results.
 */
#include "qv_namegen/compose.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace namegen {

namespace {

// splitmix64: a fixed sequence for a seed, the same on every machine.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        // Each call advances the state by a fixed step and mixes it with shifts and
        // multiplications; all arithmetic is on std::uint64_t, so wraparound is defined and the
        // sequence for a seed is the same on every platform.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Reduces a draw to 0..n-1 by remainder; n must be above zero, and the shuffle only calls it
    // with n of 2 or more.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

private:
    std::uint64_t state_;
};

// Lower case only, so callers pass folded text.
bool is_plain_vowel(char c) { return std::strchr("aeiou", c) != nullptr; }

// A vowel by its sound: y except at a word's start, w after a vowel (crow, willow).
bool sounds_vowel(const std::string& word, std::size_t i) {
    // i must index into word; at index 0 a y or w counts as a consonant, so the start of yar or
    // willow adds to a consonant cluster.
    const char c = word[i];
    if (is_plain_vowel(c))
        return true;
    if (c == 'y')
        return i > 0;
    if (c == 'w')
        return i > 0 && is_plain_vowel(word[i - 1]);
    return false;
}

// A composed name with the indexes of its two roots, which the draw uses to count entries per
// root.
struct Candidate {
    std::string text;
    std::size_t first;
    std::size_t second;
};

// One letter changed, added or left out, between two lower-case words.
bool one_apart(const std::string& a, const std::string& b) {
    // x is the shorter word (a on a tie) and y the longer; equal words or a length gap above one
    // give false, so the unsigned subtraction never wraps.
    const std::string& x = a.size() <= b.size() ? a : b;
    const std::string& y = a.size() <= b.size() ? b : a;
    if (y.size() - x.size() > 1 || x == y)
        return false;
    std::size_t head = 0;
    while (head < x.size() && x[head] == y[head])
        ++head;
    // After the first difference the rest is the same: x's past the changed letter, or all of
    // x's rest when y has the letter more.
    const std::size_t skip = x.size() == y.size() ? 1 : 0;
    // For mogul and mongul: head is 2, skip is 0, and gul from x matches gul from y after the n,
    // so true. For crane and crone: head is 2, skip is 1, and ne matches ne. The min keeps the
    // start in range when head reached x's end.
    return x.compare(std::min(head + skip, x.size()), std::string::npos, y, head + 1, std::string::npos) == 0;
}

// b must be above zero; callers pass at least 1. For 620 over 104 it gives 6.
std::size_t ceil_div(std::size_t a, std::size_t b) { return (a + b - 1) / b; }

}  // namespace

std::string folded(const std::string& name) {
    // Only ASCII A to Z are lowered; every other byte passes unchanged.
    std::string out = name;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool joins_well(const std::string& first, const std::string& second, int maxCluster) {
    const std::string a = folded(first);
    const std::string b = folded(second);
    // Fal with low and Bar with rak are refused here, because the letter on each side of the join
    // is the same.
    if (a.empty() || b.empty() || a == b || a.back() == b.front())
        return false;
    // One sound twice over the join: Thothor, Hollyhollow, Northton, Kettlelow, Velul, Xarzar.
    if (a.size() >= 2 && b.size() >= 2 && a.compare(0, 2, b, 0, 2) == 0)
        return false;
    // Tho with thor is refused: tho, the first three letters of thor, occurs in tho.
    if (b.size() >= 3 && a.find(b.substr(0, 3)) != std::string::npos)
        return false;
    // North with ton is refused: the letter before the final h, t, starts ton again.
    if (a.size() >= 2 && a.back() == 'h' && a[a.size() - 2] == b.front())
        return false;
    // Kettle with low is refused: the l before the final vowel starts low again.
    if (a.size() >= 2 && is_plain_vowel(a.back()) && a[a.size() - 2] == b.front())
        return false;
    // Vel with ul is refused: ul's vowel is followed by l, the letter vel ends in.
    if (b.size() >= 2 && is_plain_vowel(b[0]) && b[1] == a.back())
        return false;
    // Xar with zar is refused: both end in ar.
    if (a.size() >= 2 && b.size() >= 2 && a.compare(a.size() - 2, 2, b, b.size() - 2, 2) == 0)
        return false;
    // Both sides are judged by sound, so Crow ends in a vowel and is refused before any second
    // part that starts with a vowel.
    const bool aVowel = sounds_vowel(a, a.size() - 1);
    const bool bVowel = sounds_vowel(b, 0);
    if (aVowel && bVowel)
        return false;
    // A root ending in y reads badly before another y (Hollyby).
    if (a.back() == 'y' && b.find('y') != std::string::npos)
        return false;
    // Gathers the consonants on both sides of the join. For Birch with stead they are rchst; the h
    // after c counts for nothing, which leaves 4, above a maxCluster of 3.
    std::string cluster;
    for (std::size_t i = a.size(); i > 0 && !sounds_vowel(a, i - 1); --i)
        cluster.insert(cluster.begin(), a[i - 1]);
    for (std::size_t i = 0; i < b.size() && !sounds_vowel(b, i); ++i)
        cluster += b[i];
    int consonants = 0;
    for (std::size_t i = 0; i < cluster.size(); ++i) {
        // An h counts for nothing after c, g, k, p, s, t, w or z; an h that opens the cluster or
        // follows any other letter counts as one.
        const bool digraph = cluster[i] == 'h' && i > 0 && std::strchr("cgkpstwz", cluster[i - 1]) != nullptr;
        consonants += digraph ? 0 : 1;
    }
    return consonants <= maxCluster;
}

bool is_clean(const std::string& name) {
    static const char* const kUnfit[] = {"anal", "anus", "arse", "ass",  "cock", "coon", "crap", "cum",
                                         "cunt", "dick", "fag",  "fuck", "homo", "jew",  "kak",  "nazi", "nig",
                                         "penis", "piss", "porn", "rape", "sex", "shit", "slut", "tit",
                                         "twat", "wank", "whore"};
    // Each word is matched as a substring of the lower-case name, so a longer name that merely
    // contains one is refused too.
    const std::string text = folded(name);
    for (const char* word : kUnfit)
        if (text.find(word) != std::string::npos)
            return false;
    return true;
}

std::vector<std::string> words_of(const std::string& name) {
    std::vector<std::string> words;
    std::size_t begin = 0;
    // Runs of spaces and spaces at either end give no empty words, and an empty name gives none.
    // The loop stops once begin passes the end, after the last word has ended at name.size().
    while (begin <= name.size()) {
        const std::size_t end = std::min(name.find(' ', begin), name.size());
        if (end > begin)
            words.push_back(name.substr(begin, end - begin));
        begin = end + 1;
    }
    return words;
}

bool one_letter_apart(const std::string& a, const std::string& b) { return one_apart(folded(a), folded(b)); }

std::string shunned_word(const std::string& name, const std::set<std::string>& shunned) {
    // Exact matches only, checked word by word in order; the first hit is returned.
    for (const std::string& word : words_of(name))
        if (shunned.count(folded(word)))
            return folded(word);
    return "";
}

std::string near_shunned(const std::string& name, const std::set<std::string>& shunned) {
    for (const std::string& word : words_of(name)) {
        const std::string text = folded(word);
        if (shunned.count(text))
            return text;
        // Each word is checked against the whole shunned set. A near miss counts only for shunned
        // names of kNearMissLetters letters or more, and an exact match is returned before any
        // near miss.
        for (const std::string& known : shunned)
            if (known.size() >= kNearMissLetters && one_apart(text, known))
                return known;
    }
    return "";
}

std::vector<std::string> compose_list(const ListRecipe& recipe, std::set<std::string>& taken) {
    std::set<std::string> shunned;
    for (const std::string& name : recipe.shunned)
        shunned.insert(folded(name));

    // seen is shared by kept and composed names, so a candidate equal to a kept name is dropped.
    std::vector<std::string> chosen;
    std::set<std::string> seen;
    for (const std::string& name : recipe.kept) {
        // A kept name already in taken from an earlier list throws with the same message as a
        // duplicate within the list. Kept names skip the length, cleanness, join and near-miss
        // checks.
        if (!seen.insert(folded(name)).second || taken.count(folded(name)))
            throw RecipeError(recipe.file + ": the kept name " + name + " is there twice");
        // Written by hand and read by ear: only a shunned word itself is refused.
        const std::string known = shunned_word(name, shunned);
        if (!known.empty())
            throw RecipeError(recipe.file + ": the kept name " + name + " holds " + known +
                              ", a name known from elsewhere");
        chosen.push_back(name);
    }

    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < recipe.first.size(); ++i)
        for (std::size_t j = 0; j < recipe.second.size(); ++j) {
            // Only one-word joins go through joins_well and have their second part lowered; with a
            // space joiner, maxCluster has no effect.
            const bool oneWord = recipe.joiner.empty();
            if (oneWord && !joins_well(recipe.first[i], recipe.second[j], recipe.maxCluster))
                continue;
            const std::string text =
                recipe.first[i] + recipe.joiner + (oneWord ? folded(recipe.second[j]) : recipe.second[j]);
            // Length counts every character, the joiner included. seen.insert comes last, so a
            // text refused by an earlier test is not recorded.
            if (text.size() > recipe.maxLength || !is_clean(text) || taken.count(folded(text)) ||
                !near_shunned(text, shunned).empty() || !seen.insert(folded(text)).second)
                continue;
            candidates.push_back({text, i, j});
        }

    // The seed and the order of the candidates fix the shuffle, so changing any root, limit or
    // taken entry can reorder the whole draw.
    Generator generator(recipe.seed);
    // Walks from the end, swapping each slot with a slot at or before it, as drawn from the
    // generator.
    for (std::size_t i = candidates.size(); i > 1; --i)
        std::swap(candidates[i - 1], candidates[generator.below(i)]);

    // Caps on the entries one root may give, raised one by one until the list is full: the
    // draw spreads over the roots as evenly as the joins allow.
    const std::size_t wanted = recipe.count > chosen.size() ? recipe.count - chosen.size() : 0;
    // With 620 wanted over 104 first parts, this starts at 6; over 50 second parts, capSecond
    // starts at 13. The max with 1 keeps each cap at least 1 when nothing is wanted.
    std::size_t capFirst = std::max<std::size_t>(1, ceil_div(wanted, std::max<std::size_t>(1, recipe.first.size())));
    std::size_t capSecond = std::max<std::size_t>(1, ceil_div(wanted, std::max<std::size_t>(1, recipe.second.size())));
    // Entries drawn per root index; operator[] starts each root at 0.
    std::map<std::size_t, std::size_t> perFirst;
    std::map<std::size_t, std::size_t> perSecond;
    std::vector<bool> used(candidates.size(), false);
    std::vector<std::string> drawn;
    for (;;) {
        // Each pass rescans from the start and takes unused candidates whose roots are under their
        // caps, so entries from later passes follow those from earlier ones.
        for (std::size_t k = 0; k < candidates.size() && drawn.size() < wanted; ++k) {
            const Candidate& c = candidates[k];
            if (used[k] || perFirst[c.first] >= capFirst || perSecond[c.second] >= capSecond)
                continue;
            used[k] = true;
            ++perFirst[c.first];
            ++perSecond[c.second];
            drawn.push_back(c.text);
        }
        if (drawn.size() >= wanted)
            break;
        // A cap keeps rising while its recipe limit is 0 or not yet reached. The list is given up
        // when neither cap may rise or when capFirst has passed wanted + 1.
        const bool firstRaised = recipe.maxPerFirst == 0 || capFirst < recipe.maxPerFirst;
        const bool secondRaised = recipe.maxPerSecond == 0 || capSecond < recipe.maxPerSecond;
        if ((!firstRaised && !secondRaised) || capFirst > wanted + 1)
            throw RecipeError(recipe.file + ": only " + std::to_string(chosen.size() + drawn.size()) + " of " +
                              std::to_string(recipe.count) + " names can be made from its roots");
        capFirst += firstRaised ? 1 : 0;
        capSecond += secondRaised ? 1 : 0;
    }

    // Every epithetEvery-th name drawn is known by an epithet too, when it still fits.
    for (std::size_t k = 0; recipe.epithetEvery > 0 && k < drawn.size(); k += recipe.epithetEvery) {
        // k steps through the draw order, before sorting: with epithetEvery 7, entries 0, 7, 14
        // and so on are offered one. The epithet comes from the same generator after the shuffle,
        // and a name too long for it still uses up a draw.
        const std::string& epithet = recipe.epithets[generator.below(recipe.epithets.size())];
        if (drawn[k].size() + 1 + epithet.size() <= recipe.maxLength)
            drawn[k] += " " + epithet;
    }

    // Kept and drawn names are merged and sorted by char value, so capitals order before lower
    // case. taken then gains the folded whole entries, epithets included.
    chosen.insert(chosen.end(), drawn.begin(), drawn.end());
    std::sort(chosen.begin(), chosen.end());
    for (const std::string& name : chosen)
        taken.insert(folded(name));
    return chosen;
}

std::string list_text(const std::vector<std::string>& entries) {
    // An empty list gives an empty text.
    std::string text;
    for (const std::string& entry : entries)
        text += (text.empty() ? "" : ";") + entry;
    return text;
}

}  // namespace namegen
