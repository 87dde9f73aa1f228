// What the standing boards of the play screen tell a player, without a screen: the war's dead
// as paragraphs of lines, every player's good name in words and points, and a player's
// holdings as the lines of the win rating.
#ifndef QV_WORLD_STANDING_REPORT_H
#define QV_WORLD_STANDING_REPORT_H

#include <string>
#include <vector>

class Player;

// A line of a board and its row below the first (rows are a line's height apart).
struct BoardLine {
    std::string text;
    int row = 0;
};

// The player's dead ("N of our warriors (of S score) sacrificed" ... at rows 0 to 2, when any
// fell), then a paragraph for each of the first three opponents, by id, of whom the player
// destroyed units (rows 4 to 6, 8 and 9, 11 and 12); opponents beyond the third are left out.
std::vector<BoardLine> casualty_lines(Player& player);

// "Glorious" .. "Evil" for good minus evil deeds, "Magnificent" .. "Treacherous" for noble
// minus mean deeds, "-" in between.
const char* goodness_word(int points);
const char* nobility_word(int points);
// "Glorious/Fair (80/20 points)".
std::string reputation_text(const Player& player);

// The win rating's lines of a player: the treasury and castles, the field armies and the
// garrisons, the leaders of its side (empty but for men, dwarves and the dark side), then the
// dark side's mana, portals and orc huts, or the others' siege weapons and supply carts.
std::vector<std::string> win_rating_lines(const Player& player);

#endif
