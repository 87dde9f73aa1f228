/*
 * Wraps OpenSSL for the server's secrets and certificate. Random bytes, password hashes and
 * digests are returned as lower-case hex through to_hex, and PBKDF2 salts arrive as hex and go
 * back to bytes through from_hex. openssl_error turns the library's error queue into text for
 * thrown exceptions and error strings. make_certificate builds a P-256 key and a self-signed
 * certificate in memory, then hands each to write_pem, key first.
 */
#include "crypto.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qvbs {

namespace {

// Each byte becomes two digits, high half first: 0xAB gives "ab", so the result is twice size
// long.
std::string to_hex(const unsigned char* data, std::size_t size) {
    static const char* const digits = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

// Reads two digits at a time; an odd last digit is left out, so "abc" gives the single byte 0xab.
std::vector<unsigned char> from_hex(const std::string& hex) {
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Takes the oldest queued error and then empties the queue, so a later call does not report a
// stale error. With an empty queue the default text stays.
std::string openssl_error() {
    const unsigned long code = ERR_get_error();
    char text[256] = "unknown OpenSSL error";
    if (code != 0)
        ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return text;
}

// Writes a PEM object to a new file of the given mode (replacing an older one).
template <class Writer>
bool write_pem(const std::string& path, mode_t mode, Writer writer, std::string& error) {
    ::unlink(path.c_str());
    // The old file is unlinked and the new one made with O_EXCL so that mode applies from
    // creation; O_CREAT alone would keep an existing file's mode. If the path reappears in
    // between, open fails rather than reusing it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        error = "cannot create " + path;
        return false;
    }
    FILE* out = ::fdopen(fd, "w");
    if (out == nullptr) {
        ::close(fd);
        error = "cannot create " + path;
        return false;
    }
    // The writer returns the PEM call's result, 1 on success. fclose is checked too because
    // buffered bytes reach the file only then; a partly written file is removed.
    const bool written = writer(out) == 1;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        error = "cannot write " + path + ": " + openssl_error();
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

bool add_extension(X509* cert, int nid, const char* value) {
    X509V3_CTX context;
    // Subject and issuer are both this certificate, which lets "hash" for the subject key
    // identifier read its own public key.
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr)
        return false;
    // X509_add_ext stores its own copy, so the made extension is freed either way.
    const bool added = X509_add_ext(cert, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

}  // namespace

// Returns 2 × bytes digits: 16 bytes give 32 characters.
std::string random_hex(int bytes) {
    std::vector<unsigned char> data(static_cast<std::size_t>(bytes));
    if (RAND_bytes(data.data(), bytes) != 1)
        throw std::runtime_error("no random bytes: " + openssl_error());
    return to_hex(data.data(), data.size());
}

// The 32-byte derived key comes back as 64 hex digits.
std::string password_hash(const std::string& password, const std::string& saltHex, int iterations) {
    const std::vector<unsigned char> salt = from_hex(saltHex);
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), sizeof out,
                          out) != 1)
        throw std::runtime_error("PBKDF2 failed: " + openssl_error());
    return to_hex(out, sizeof out);
}

bool same_secret(const std::string& a, const std::string& b) {
    // Unequal lengths return at once; only equal-length contents go through the constant-time
    // CRYPTO_memcmp.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string sha256_hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    return to_hex(digest, size);
}

bool make_certificate(const std::string& certPath, const std::string& keyPath, std::string& error) {
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, void (*)(X509*)> cert(X509_new(), X509_free);
    if (!key || !cert) {
        error = "cannot make a key: " + openssl_error();
        return false;
    }
    X509* c = cert.get();
    // A random 128-bit serial, read as unsigned hexadecimal, so it is never negative.
    const std::string serial = random_hex(16);
    BIGNUM* number = nullptr;
    BN_hex2bn(&number, serial.c_str());
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(c));
    BN_free(number);
    // Versions count from zero: 2 marks an X.509 v3 certificate, which the extensions below need.
    X509_set_version(c, 2);
    // Valid from an hour back, so a client clock slightly behind still accepts it, until 365 days
    // ahead.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 365L * 24 * 3600);
    X509_set_pubkey(c, key.get());
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Quorvane stand-in service"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    X509_set_issuer_name(c, name);
    // Issuer equals subject and the key signs its own certificate. CA:TRUE with keyCertSign lets a
    // client trust it as its own root.
    if (!add_extension(c, NID_basic_constraints, "critical,CA:TRUE") ||
        !add_extension(c, NID_key_usage, "critical,digitalSignature,keyCertSign") ||
        !add_extension(c, NID_ext_key_usage, "serverAuth") ||
        !add_extension(c, NID_subject_key_identifier, "hash") ||
        !add_extension(c, NID_subject_alt_name, "DNS:localhost,DNS:www.localhost,IP:127.0.0.1") ||
        X509_sign(c, key.get(), EVP_sha256()) == 0) {
        error = "cannot make the certificate: " + openssl_error();
        return false;
    }
    // The key is written first with mode 0600; if that fails, && skips the certificate. The
    // unique_ptrs free key and certificate on every return.
    return write_pem(keyPath, 0600,
                     [&](FILE* out) {
                         return PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
                     },
                     error) &&
           write_pem(certPath, 0644, [&](FILE* out) { return PEM_write_X509(out, c); }, error);
}

}  // namespace qvbs
