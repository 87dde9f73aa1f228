/*
 * Holds the ten name lists and draws names from them with the game's random generator. init_names
 * fills each list from its file through load_name_list; the random_* makers then pick entries with
 * random_name_from, the dwarf and halfling makers joining two draws. The orc maker uses no list,
 * only the letter table. A list whose file did not load stays as it was, so its makers give empty
 * names.
 */
#include "world/random_names.h"

#include <algorithm>

#include "zul/dir.h"
#include "zul/random.h"
#include "zul/split.h"

std::vector<std::string> men_hero_names;
std::vector<std::string> men_common_names;
std::vector<std::string> men_noble_names;
std::vector<std::string> dwarf_hero_names;
std::vector<std::string> dwarf_clan_names;
std::vector<std::string> dark_servant_hero_names;
std::vector<std::string> halfling_first_names;
std::vector<std::string> halfling_last_names;
std::vector<std::string> dwarf_city_names;
std::vector<std::string> men_city_names;

// The files are read in the order of the list declarations; a missing file only leaves its own
// list unfilled and does not stop the others.
void init_names() {
    load_name_list("assets/names/men/hero.txt", men_hero_names);
    load_name_list("assets/names/men/common.txt", men_common_names);
    load_name_list("assets/names/men/noble.txt", men_noble_names);
    load_name_list("assets/names/dwarves/hero.txt", dwarf_hero_names);
    load_name_list("assets/names/dwarves/clans.txt", dwarf_clan_names);
    load_name_list("assets/names/dark_servants/hero.txt", dark_servant_hero_names);
    load_name_list("assets/names/halflings/firstnames.txt", halfling_first_names);
    load_name_list("assets/names/halflings/lastnames.txt", halfling_last_names);
    load_name_list("assets/names/dwarves/city.txt", dwarf_city_names);
    load_name_list("assets/names/men/city.txt", men_city_names);
}

void load_name_list(const std::string& path, std::vector<std::string>& list) {
    zul::dir::ReadOnlyFile file(path);
    if (!file.loaded())
        return;
    // The file's whole text is split at each ';', so a trailing ';' or a line break inside the
    // text ends up in the pieces.
    zul::split(file.text(), ';', list);
}

std::string random_name_from(const std::vector<std::string>& list) {
    if (list.empty())
        return std::string();
    // One draw of zul::rand15 taken modulo the list size picks the index; the empty test above
    // keeps the modulo from dividing by zero.
    return list[static_cast<std::size_t>(zul::rand15()) % list.size()];
}

std::string random_name_not_in(const std::vector<std::string>& list,
                               const std::unordered_set<std::string>& taken) {
    // The first draw is kept when it is free, so in the common case the list is never scanned.
    const std::string first = random_name_from(list);
    if (taken.count(first) == 0)
        return first;
    // The scan makes sure some entry is free before the loop below, which would otherwise never
    // end when every entry is taken.
    const bool anyFree = std::any_of(list.begin(), list.end(),
                                     [&taken](const std::string& name) { return taken.count(name) == 0; });
    if (!anyFree)
        return first;
    // Each pass draws afresh, so the number of draws depends on how many entries are taken; the
    // loop ends because at least one is free.
    for (;;) {
        std::string name = random_name_from(list);
        if (taken.count(name) == 0)
            return name;
    }
}

std::string random_men_hero_name() { return random_name_from(men_hero_names); }
std::string random_men_common_name() { return random_name_from(men_common_names); }
std::string random_men_noble_name() { return random_name_from(men_noble_names); }
std::string random_dark_servant_name() { return random_name_from(dark_servant_hero_names); }
std::string random_dwarf_city_name() { return random_name_from(dwarf_city_names); }
std::string random_men_city_name() { return random_name_from(men_city_names); }

std::string random_dwarf_name() {
    // The clan is drawn before the hero name, so for a given generator state the order of draws,
    // not of the joined text, decides which names come out.
    const std::string clan = random_name_from(dwarf_clan_names);
    const std::string hero = random_name_from(dwarf_hero_names);
    return hero + " " + clan;
}

std::string random_halfling_name() {
    // As with dwarves, the draw order is last name then first name, the reverse of how the two are
    // joined.
    const std::string last = random_name_from(halfling_last_names);
    const std::string first = random_name_from(halfling_first_names);
    return first + " " + last;
}

const char* const orc_name_letters[5] = {"WGK", "rhd", "aaa", "kgz", "hzz"};

std::string random_orc_name() {
    std::string name;
    for (const char* choices : orc_name_letters)
        name += choices[zul::rand15() % 3];
    return name;
}
