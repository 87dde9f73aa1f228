// Game passwords of a protected game, kept as salted hashes: the player's record holds a
// version byte (1), 16 random salt bytes and the 32 bytes of PBKDF2-HMAC-SHA256 over the text
// with 100,000 iterations. No key is built into the program and nothing can be turned back
// into the text. An empty password keeps no record: only an empty entry matches it.
#ifndef QV_WORLD_PASSWORD_H
#define QV_WORLD_PASSWORD_H

#include <cstdint>
#include <string>
#include <vector>

class Player;
class PlayerSecurity;

namespace qvx {

constexpr std::uint8_t kPasswordRecordVersion = 1;
constexpr std::size_t kPasswordSaltSize = 16;
constexpr std::size_t kPasswordHashSize = 32;
constexpr std::size_t kPasswordRecordSize = 1 + kPasswordSaltSize + kPasswordHashSize;  // 49

// The record of text: empty for an empty text, else the 49 bytes above with a fresh salt.
// False (record emptied) when no salt or hash could be made.
bool hash_password(const std::string& text, std::vector<std::uint8_t>& record);
// Whether text is the password of the record: an empty record admits only the empty text; a
// record that is not ours (another size or version) admits nothing. Compares in constant time.
bool verify_password(const std::vector<std::uint8_t>& record, const std::string& text);
// Whether a saved record can be ours: no bytes, or 49 of version 1. Otherwise the reason
// ("a password record of 20 bytes"), else empty.
std::string password_record_fault(const std::vector<std::uint8_t>& record);

// The player's password set from text (configured, with the record of a non-empty text).
// When no record can be made the player stays as it was and the answer is false.
bool configure_password(PlayerSecurity& security, const std::string& text);
// Whether text lets the player begin a turn.
bool password_admits(const PlayerSecurity& security, const std::string& text);
// Whether a turn of the player is shown or begun only after his password: the game is
// protected and he has set his password up.
bool turn_needs_password(Player& player);

}  // namespace qvx

#endif
