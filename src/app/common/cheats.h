// The play screen's cheats: armies from "cheat.xml", gold and mana, and deeds. Each does
// nothing unless the game logic allows cheats (the options' cheat switch, never in a network
// game) and there is a current player.
//
// "cheat.xml" in the program's working folder is an army template file (rules/army_template.h)
// read for any difficulty; an army without a "player" is the current player's.
#ifndef QV_APP_COMMON_CHEATS_H
#define QV_APP_COMMON_CHEATS_H

#include <string>

// The cheat armies' file.
extern const char* const cheat_armies_file;

// Ctrl and [: the armies of the cheat file are made. A file that fails to read (a bad number)
// makes none: the army template reader logs an Error line.
void cheat_create_armies();
// The same with the armies of another army template file.
void cheat_create_armies_from(const std::string& file);
// Ctrl and ]: 1000 gold and 1000 mana for the current player.
void cheat_add_resources();
// Ctrl and the keypad's plus (good) or minus: a good or an evil deed of 10 in the current
// player's reputation, with its user message (27 or 28).
void cheat_change_reputation(bool good);

#endif
