/*
 * Builds and checks salted password records with OpenSSL. hash_password draws a fresh salt with
 * RAND_bytes and derives the hash through derive. verify_password re-derives the hash from the
 * stored salt and compares in constant time. password_record_fault screens saved bytes before any
 * derivation. In the layout, the version byte comes first, the salt starts at offset 1 and the
 * hash at 1 + kPasswordSaltSize.
 */
#include "world/password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "world/game_play_settings.h"
#include "world/player.h"

namespace qvx {

namespace {

constexpr int kIterations = 100000;

bool derive(const std::string& text, const std::uint8_t* salt, std::uint8_t* out) {
    return PKCS5_PBKDF2_HMAC(text.data(), static_cast<int>(text.size()), salt,
                             static_cast<int>(kPasswordSaltSize), kIterations, EVP_sha256(),
                             static_cast<int>(kPasswordHashSize), out) == 1;
}

}  // namespace

bool hash_password(const std::string& text, std::vector<std::uint8_t>& record) {
    record.clear();
    if (text.empty())
        return true;
    // The record is built in a local buffer, so the caller's record stays empty on failure. The
    // buffer is wiped before false is returned.
    std::vector<std::uint8_t> made(kPasswordRecordSize, 0);
    made[0] = kPasswordRecordVersion;
    std::uint8_t* salt = made.data() + 1;
    if (RAND_bytes(salt, static_cast<int>(kPasswordSaltSize)) != 1 ||
        !derive(text, salt, salt + kPasswordSaltSize)) {
        OPENSSL_cleanse(made.data(), made.size());
        return false;
    }
    record = std::move(made);
    return true;
}

bool verify_password(const std::vector<std::uint8_t>& record, const std::string& text) {
    if (record.empty())
        return text.empty();
    // A record of the wrong size or version is refused before its salt is read, so the offsets
    // below stay inside the 49 bytes.
    if (!password_record_fault(record).empty())
        return false;
    std::uint8_t hash[kPasswordHashSize];
    const std::uint8_t* salt = record.data() + 1;
    if (!derive(text, salt, hash))
        return false;
    const bool same = CRYPTO_memcmp(hash, salt + kPasswordSaltSize, kPasswordHashSize) == 0;
    // The derived hash is wiped from the stack whatever the outcome.
    OPENSSL_cleanse(hash, sizeof hash);
    return same;
}

std::string password_record_fault(const std::vector<std::uint8_t>& record) {
    if (record.empty())
        return "";
    if (record.size() != kPasswordRecordSize)
        return "a password record of " + std::to_string(record.size()) + " bytes";
    if (record[0] != kPasswordRecordVersion)
        return "a password record of version " + std::to_string(record[0]);
    return "";
}

bool configure_password(PlayerSecurity& security, const std::string& text) {
    std::vector<std::uint8_t> record;
    if (!hash_password(text, record))
        return false;
    security.set(std::move(record));
    return true;
}

bool password_admits(const PlayerSecurity& security, const std::string& text) {
    return verify_password(security.getBytes(), text);
}

bool turn_needs_password(Player& player) {
    return GamePlaySettings::instance.playerPassword && player.getSecurity().isSet();
}

}  // namespace qvx
