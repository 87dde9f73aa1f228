/*
 * Builds the text lines of a player's standing report: casualties against opponents, a reputation
 * summary, and win rating lines on gold, castles, armies and leaders, plus either mana and orc
 * huts or siege weapons and supply carts. Each builder reads the player and the global pools
 * through PlayerUtil and Hut::list and formats the counts it finds.
 */
#include "world/standing_report.h"

#include <sstream>

#include "army/army.h"
#include "army/unit.h"
#include "rules/skill_enums.h"
#include "sites/hut.h"
#include "world/game_statistics.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "world/reputation.h"

namespace {

// The unit types the leaders' line counts: trolls, dwarven champions and the two knights (a
// patriot among these is no leader).
constexpr int kTrollType = 1;
constexpr int kChampionType = 12;
constexpr int kKnightType = 0;
constexpr int kMountedKnightType = 69;
// At most three opponents get a paragraph in casualty_lines.
constexpr int kOpponentParagraphs = 3;

// "3 mighty heroes", "1 mighty hero", "0 mighty heroes".
std::string counted(int count, const std::string& noun, const std::string& plural) {
    return std::to_string(count) + noun + (count == 1 ? "" : plural);
}

std::string leaders_line(const Player& player) {
    int heroes = 0, trolls = 0, champions = 0, knights = 0;
    for (const Unit* unit : PlayerUtil::getPlayerUnits(player)) {
        heroes += unit->hero ? 1 : 0;
        // Trolls count whatever their skills, while champions and knights count only without the
        // patriot skill; a hero of one of these types counts in both totals.
        const bool patriot = unit->skills.has(ePatriotSkill);
        trolls += unit->type == kTrollType ? 1 : 0;
        champions += unit->type == kChampionType && !patriot ? 1 : 0;
        knights += (unit->type == kKnightType || unit->type == kMountedKnightType) && !patriot ? 1 : 0;
    }
    const std::string led = "Armies are led by " + counted(heroes, " mighty hero", "es") + " and ";
    // The side checks go dark, then dwarves, then men; a player of none of these gets an empty
    // string, which win_rating_lines still adds as a line.
    if (player.isDark())
        return led + counted(trolls, " evil troll", "s");
    if (player.isDwarves())
        return led + counted(champions, " brave champion", "s");
    if (player.isMen())
        return led + counted(knights, " noble knight", "s");
    return std::string();
}

// The mana as the shortest text that reads back the same float (at most 9 digits).
std::string mana_text(float mana) {
    // General notation with 9 significant digits: 12.5 prints "12.5", while 1e9 needs ten digits
    // and prints "1e+09".
    std::ostringstream out;
    out.precision(9);
    out << mana;
    return out.str();
}

}  // namespace

std::vector<BoardLine> casualty_lines(Player& player) {
    std::vector<BoardLine> lines;
    GameStatistics& statistics = player.getStatistics();
    const GameStatistics::Pair lost = statistics.getTotals();
    // The three sacrifice lines appear only when the loss count is not zero; the pair gives the
    // count first and the score second.
    if (lost.first != 0) {
        lines.push_back({std::to_string(lost.first) + " of our warriors (of " + std::to_string(lost.second) +
                             " score) sacrificed",
                         0});
        lines.push_back({"their lives to achieve", 1});
        lines.push_back({"the final victory!", 2});
    }
    int paragraph = 0;
    // Ids start at 1, so id 0 is never listed; an opponent that is missing or has no kills is
    // skipped without using a paragraph, and the loop stops after the third paragraph.
    for (int id = 1; id < player_count && paragraph < kOpponentParagraphs; ++id) {
        const Player* opponent = PlayerUtil::getPlayerById(id);
        if (opponent == nullptr)
            continue;
        const GameStatistics::Pair killed = statistics.getVersus(*opponent);
        if (killed.first == 0)
            continue;
        const std::string text = std::to_string(killed.first) + " units (for " + std::to_string(killed.second) +
                                 " score) of Player " + std::to_string(id);
        // The numbers paired with the lines run 0–2, 4–6, 8–9 and 11–12, leaving 3, 7 and 10
        // between paragraphs; the default case is reached only by the third paragraph.
        switch (++paragraph) {
            case 1:
                lines.push_back({text + " have been", 4});
                lines.push_back({"slaughtered like sheep to the", 5});
                lines.push_back({"glory of our arms!", 6});
                break;
            case 2:
                lines.push_back({text + " have fallen", 8});
                lines.push_back({"before our feet!", 9});
                break;
            default:
                lines.push_back({text + " have been", 11});
                lines.push_back({"wiped out mercilessly!", 12});
                break;
        }
    }
    return lines;
}

// Positive thresholds are checked before negative ones: 79 gives "Magnanimous", -20 gives
// "Harmful", and -19 to 19 give "-".
const char* goodness_word(int points) {
    if (points >= 80)
        return "Glorious";
    if (points >= 50)
        return "Magnanimous";
    if (points >= 20)
        return "Righteous";
    if (points <= -80)
        return "Evil";
    if (points <= -50)
        return "Destructive";
    if (points <= -20)
        return "Harmful";
    return "-";
}

// Unlike goodness, nobility has no third negative tier, so -90 gives "Treacherous".
const char* nobility_word(int points) {
    if (points >= 80)
        return "Magnificent";
    if (points >= 50)
        return "Honorable";
    if (points >= 20)
        return "Fair";
    if (points <= -50)
        return "Treacherous";
    if (points <= -20)
        return "Mean";
    return "-";
}

std::string reputation_text(const Player& player) {
    const Reputation& deeds = player.getReputation();
    // For 25 net good and -60 net noble deeds the text is "Righteous/Treacherous (25/-60 points)".
    const int good = deeds.getGoodDeeds() - deeds.getEvilDeeds();
    const int noble = deeds.getNobleDeeds() - deeds.getMeanDeeds();
    return std::string(goodness_word(good)) + "/" + nobility_word(noble) + " (" + std::to_string(good) + "/" +
           std::to_string(noble) + " points)";
}

std::vector<std::string> win_rating_lines(const Player& player) {
    std::vector<std::string> lines;
    const int castles = static_cast<int>(PlayerUtil::getPlayerCities(&player).size());
    // The gold is truncated to a whole number by the cast.
    lines.push_back(std::to_string(static_cast<int>(player.getGold())) + " gold coins in " + std::to_string(castles) +
                    " castles");

    const std::vector<Army*> armies = PlayerUtil::getPlayerArmies(player);
    int garrisons = 0, garrisonUnits = 0, sieges = 0, carts = 0;
    for (const Army* army : armies) {
        if (army->isGarrisonHere()) {
            ++garrisons;
            garrisonUnits += army->getUnitCount();
        }
        sieges += army->kind == Army::kSiegeEngine ? 1 : 0;
        carts += army->kind == Army::kCart ? 1 : 0;
    }
    const int units = static_cast<int>(PlayerUtil::getPlayerUnits(player).size());
    // With 20 units and 5 armies, 2 of them garrisons holding 7 units, this reads "13 units in 3
    // field armies (2 armies (7 units) in garrisons)".
    lines.push_back(std::to_string(units - garrisonUnits) + " units in " +
                    std::to_string(static_cast<int>(armies.size()) - garrisons) + " field armies (" +
                    std::to_string(garrisons) + " armies (" + std::to_string(garrisonUnits) + " units) in garrisons)");

    lines.push_back(leaders_line(player));

    if (player.isDark()) {
        int huts = 0;
        // Only huts in use and owned by this player's id count; null slots of the pool are
        // skipped.
        for (const Hut* hut : Hut::list)
            huts += hut != nullptr && hut->isInUse() && hut->owner == player.getId() ? 1 : 0;
        const int portals = player.getDarkPortalCount();
        lines.push_back(mana_text(player.getMana()) + " mana produced by Dark Castle and " + std::to_string(portals) +
                        " Dark Portal" + (portals == 1 ? "" : "s"));
        lines.push_back(std::to_string(huts) + " orc hut" + (huts == 1 ? "" : "s") + " under control");
    } else {
        // Siege engines and carts are counted for every side but reported only for players that
        // are not dark.
        const std::string siege = sieges == 0 ? "no Siege Weapons"
                                              : std::to_string(sieges) + " Siege Weapon" + (sieges == 1 ? "" : "s");
        const std::string cart = carts == 0 ? "no Supply Carts."
                                            : std::to_string(carts) + " Supply Cart" + (carts == 1 ? "" : "s");
        lines.push_back("There are " + siege + " and " + cart);
    }
    return lines;
}
