// The contrast of a text against its background as the toolkit measures it (relative luminance,
// 1:1 to 21:1), and the readable colour it draws a text in: the colour itself where it reads,
// else mixed towards black or white far enough for the ratio asked, never a colour that does
// not read. Colours are 0xRRGGBB; nothing here draws.
#include <gtest/gtest.h>

#include "alw/colors.h"

namespace {

TEST(TextContrast, TheRatioRunsFromOneForAColourOnItselfToTwentyOneForBlackOnWhite) {
    EXPECT_NEAR(alw::contrast_ratio(0x000000, 0xffffff), 21.0, 1e-9);
    EXPECT_NEAR(alw::contrast_ratio(0xffffff, 0x000000), 21.0, 1e-9) << "either order";
    EXPECT_NEAR(alw::contrast_ratio(0xddcc9d, 0xddcc9d), 1.0, 1e-9);
    // Grey 0x767676 is the lightest grey that reads on white.
    EXPECT_GE(alw::contrast_ratio(0x767676, 0xffffff), alw::kReadableContrast);
    EXPECT_LT(alw::contrast_ratio(0x777777, 0xffffff), alw::kReadableContrast);
}

TEST(TextContrast, AReadableColourIsTheColourItselfOrTheLeastChangeThatReads) {
    struct Case {
        const char* name;
        int colour;
        int background;
        bool kept;
    };
    const Case cases[] = {
        {"brown on parchment reads as it is", 0x482010, 0xddcc9d, true},
        {"white on black reads as it is", 0xffffff, 0x000000, true},
        {"parchment on parchment", 0xddcc9d, 0xddcc9d, false},
        {"red on dark red (the turn board's name)", 0xff0000, 0x800000, false},
        {"yellow on beige (a player's name on the diplomacy board)", 0xffff00, 0xddcc9d, false},
        {"a disabled caption on its dark grey face", 0x6d4f43, 0x56626f, false},
        {"middle grey on middle grey", 0x777777, 0x777777, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int shown = alw::readable_rgb(c.colour, c.background);
        EXPECT_GE(alw::contrast_ratio(shown, c.background), alw::kReadableContrast);
        EXPECT_EQ(shown == c.colour, c.kept);
    }
}

}  // namespace
