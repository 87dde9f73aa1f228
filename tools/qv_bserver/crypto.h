// The stand-in web service's cryptography over OpenSSL: random tokens and ids, salted
// PBKDF2-HMAC-SHA256 password hashes, SHA-256 of stored files, and the self-signed
// certificate it makes for itself.
#ifndef QV_TOOLS_QV_BSERVER_CRYPTO_H
#define QV_TOOLS_QV_BSERVER_CRYPTO_H

#include <string>

namespace qvbs {

// `bytes` random bytes as lower-case hex digits (a token is 16 bytes: 128 bits).
std::string random_hex(int bytes);

// A password hash: PBKDF2-HMAC-SHA256 of the password with the salt (hex) and iterations, as hex.
std::string password_hash(const std::string& password, const std::string& saltHex, int iterations);
// Compares two texts in a time that does not depend on where they differ.
bool same_secret(const std::string& a, const std::string& b);

std::string sha256_hex(const std::string& bytes);

// Makes a key (P-256) and a self-signed certificate for "localhost" and "www.localhost"
// (and 127.0.0.1), valid for a year, written to certPath and keyPath (the key readable by its
// owner only). False with the reason in error.
bool make_certificate(const std::string& certPath, const std::string& keyPath, std::string& error);

}  // namespace qvbs

#endif
