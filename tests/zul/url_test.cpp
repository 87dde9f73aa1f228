/*
 * Tests that url_encode keeps only letters, digits and "-._~" and writes every other byte as
 * uppercase %XX, and that url_decode reverses this for all 256 byte values.
 */
#include <gtest/gtest.h>

#include "zul/url.h"

namespace {

TEST(Url, EncodeKeepsOnlyUnreservedBytes) {
    EXPECT_EQ("a%26b%3Dc%20d", zul::url_encode("a&b=c d"));
    EXPECT_EQ("0.8.40.953-_~Zz", zul::url_encode("0.8.40.953-_~Zz"));
    EXPECT_EQ("%7B%22scores%22%3A%7B%7D%7D%0A%C3%A9%2B%25%2F",
              zul::url_encode("{\"scores\":{}}\n\xC3\xA9+%/"));
    EXPECT_EQ("", zul::url_encode(""));
}

TEST(Url, DecodeReversesEncodeAndToleratesStrayPercents) {
    const std::string all = [] {
        std::string bytes;
        for (int c = 0; c < 256; ++c)
            bytes += static_cast<char>(c);
        return bytes;
    }();
    EXPECT_EQ(all, zul::url_decode(zul::url_encode(all)));
    // Decoding also turns "+" into a space, keeps a "%" that is not followed by two hex digits as
    // it is, and accepts lowercase hex.
    EXPECT_EQ("a b", zul::url_decode("a+b"));
    EXPECT_EQ("100% %zz %4", zul::url_decode("100% %zz %4"));
    EXPECT_EQ("\xC3\xA9", zul::url_decode("%c3%A9"));
}

}  // namespace
