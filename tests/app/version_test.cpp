#include <gtest/gtest.h>

#include <regex>

#include "app/common/version.h"

namespace {

TEST(GameVersion, PartsBelongTogether) {
    EXPECT_EQ(game_version(), "0.8.40.953");
    EXPECT_EQ(game_version_minor(), "40");
    EXPECT_EQ(game_version_build(), "953");
    EXPECT_EQ(game_version(), "0.8." + game_version_minor() + "." + game_version_build());
    // The full text: the version, then the build time as asctime writes it, in parentheses.
    EXPECT_TRUE(std::regex_match(
        game_version_full(),
        std::regex(R"(0\.8\.40\.953 \((Sun|Mon|Tue|Wed|Thu|Fri|Sat) [A-Z][a-z]{2} [ 1-3][0-9] )"
                   R"([0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\))")))
        << game_version_full();
}

}  // namespace

namespace {

TEST(GameVersion, ProductNameCompilerAndClockTexts) {
    EXPECT_EQ(game_product_name(false), "Quorvane Project");
    EXPECT_EQ(game_product_name(true), "Quorvane Project 0.8.40.953");
    EXPECT_TRUE(std::regex_match(game_compiler_text(), std::regex(R"((GCC|Clang) \d+\.\d+\.\d+)")))
        << game_compiler_text();
    // asctime's form: the day of the month padded to two places, a newline at the end.
    EXPECT_TRUE(std::regex_match(
        current_time_text(),
        std::regex(R"((Sun|Mon|Tue|Wed|Thu|Fri|Sat) [A-Z][a-z]{2} [ 1-3][0-9] )"
                   R"([0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\n)")))
        << current_time_text();
}

}  // namespace
