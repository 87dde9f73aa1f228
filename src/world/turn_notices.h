// The gift texts of diplomatic messages and the "is moving" line of a computer turn.
#ifndef QV_WORLD_TURN_NOTICES_H
#define QV_WORLD_TURN_NOTICES_H

#include <cstdint>
#include <string>

// "250 Gold".
std::string format_gift_gold(std::int32_t amount);
// The amount of a gift text: the trailing characters of " Gold" dropped, the rest a whole
// number. False, with amount untouched, when the rest is no whole 32-bit number.
bool parse_gift_gold(const std::string& text, std::int32_t& amount);

// Posts the "<name> is moving..." line of the current player above the dialogs; the overlay's
// event id (0 when none is shown).
int show_player_moving_overlay();

#endif
