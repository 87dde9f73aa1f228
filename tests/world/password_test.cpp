// Game passwords as salted hashes: what a record admits, fresh salt for every record, records
// that are not ours, and a player left as it was when no record can be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/password.h"
#include "world/player.h"

namespace {

// Each case stores a record and checks its size (49 bytes, or 0 for the empty text), that byte 0
// is 1, that the text is not in it and that it has no fault; only the exact bytes are admitted, so
// another case, a trailing space, a prefix or a changed byte after the embedded zero are all
// refused.
TEST(GamePasswords, ARecordAdmitsItsOwnTextOnly) {
    const struct {
        const char* name;
        std::string text;
        std::size_t size;
        std::vector<std::string> admitted;
        std::vector<std::string> refused;
    } cases[] = {
        {"abc", "abc", 49, {"abc"}, {"abd", "ABC", "", "abc ", "ab"}},
        {"empty: nothing stored", "", 0, {""}, {"a", " ", "abc"}},
        {"32 characters", std::string(32, 'x'), 49, {std::string(32, 'x')}, {std::string(31, 'x'), std::string(33, 'x')}},
        {"bytes past ASCII and a zero", std::string("p\xc3\xa4ss\0w", 7), 49, {std::string("p\xc3\xa4ss\0w", 7)},
         {"p\xc3\xa4ss", std::string("p\xc3\xa4ss\0x", 7)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSecurity security;
        ASSERT_TRUE(qvx::configure_password(security, c.text));
        EXPECT_TRUE(security.isSet());
        ASSERT_EQ(c.size, security.getBytes().size());
        // The empty text stores no bytes, yet isSet() is true and the record admits "" and refuses
        // anything else.
        if (c.size) {
            EXPECT_EQ(1, security.getBytes()[0]);
            // The text is nowhere in the record.
            const std::string bytes(security.getBytes().begin(), security.getBytes().end());
            EXPECT_EQ(std::string::npos, bytes.find(c.text));
        }
        EXPECT_EQ("", qvx::password_record_fault(security.getBytes()));
        for (const std::string& text : c.admitted)
            EXPECT_TRUE(qvx::password_admits(security, text)) << text;
        for (const std::string& text : c.refused)
            EXPECT_FALSE(qvx::password_admits(security, text)) << text;
    }
}

// Two records of one text must differ, and bytes 1 to 16 must differ between them on their own;
// each record still verifies the text.
TEST(GamePasswords, TheSameTextTwiceGivesTwoRecordsThatBothAdmitIt) {
    std::vector<std::uint8_t> first, second;
    ASSERT_TRUE(qvx::hash_password("abc", first));
    ASSERT_TRUE(qvx::hash_password("abc", second));
    EXPECT_NE(first, second);
    EXPECT_NE(std::vector<std::uint8_t>(first.begin() + 1, first.begin() + 17),
              std::vector<std::uint8_t>(second.begin() + 1, second.begin() + 17));
    EXPECT_TRUE(qvx::verify_password(first, "abc"));
    EXPECT_TRUE(qvx::verify_password(second, "abc"));
}

// A record's fault comes from its size and byte 0: 20 or 50 bytes, or version 2, each give their
// own text. A 49-byte record with its last byte flipped has no fault, yet verifies neither "abc"
// nor "".
TEST(GamePasswords, RecordsNotOursAdmitNothing) {
    std::vector<std::uint8_t> ours;
    ASSERT_TRUE(qvx::hash_password("abc", ours));
    std::vector<std::uint8_t> version2 = ours;
    version2[0] = 2;
    std::vector<std::uint8_t> longer = ours;
    longer.push_back(0);
    const struct {
        const char* name;
        std::vector<std::uint8_t> record;
        const char* fault;
    } cases[] = {
        {"20 bytes", std::vector<std::uint8_t>(20, 7), "a password record of 20 bytes"},
        {"49 bytes of version 2", version2, "a password record of version 2"},
        {"50 bytes", longer, "a password record of 50 bytes"},
        {"a hash changed", [&] { auto r = ours; r[48] ^= 1; return r; }(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.fault, qvx::password_record_fault(c.record));
        EXPECT_FALSE(qvx::verify_password(c.record, "abc"));
        EXPECT_FALSE(qvx::verify_password(c.record, ""));
    }
}

}  // namespace
