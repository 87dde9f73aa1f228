// Allegro's text font as the build draws it from the game's sans face (tools/qv_fonts): the menus,
// the radio buttons and the path costs write in it. It loads as a one-colour font of the
// characters 32 to 255, as high as a line of the game's small texts (not Allegro's built-in 8
// pixels), its letters as wide as they are, an accented letter with its accent; and the tool
// refuses a bad command line and a face it cannot read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "alw/bitmap.h"
#include "screen.h"

namespace {

int ink(const char* text, FONT* f) {
    alw::albitmap picture(text_length(f, text) + 2, text_height(f) + 2);
    picture.clear(0);
    textout_ex(picture.get(), f, text, 1, 1, makecol(255, 255, 255), -1);
    int n = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            n += getpixel(picture.get(), x, y) != 0;
    return n;
}

TEST(BitmapFont, ReadsAsAProportionalFontOfTheWholeRange) {
    QV_REQUIRE_SCREEN(800, 600);
    FONT* loaded = load_font("assets/fonts/default.pcx", nullptr, nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(is_mono_font(loaded));
    EXPECT_EQ(get_font_range_begin(loaded, -1), 32);
    EXPECT_EQ(get_font_range_end(loaded, -1), 255);
    EXPECT_GE(text_height(loaded), 14) << "as high as the game's small texts";
    EXPECT_LT(text_length(loaded, "i"), text_length(loaded, "M")) << "letters as wide as they are";
    EXPECT_GT(ink("\xc3\xa9", loaded), ink("e", loaded)) << "the accent of an e acute";
    EXPECT_GT(ink("12/34", loaded), 0);
    // A path cost of two two-digit numbers stays inside its 40-pixel cell.
    EXPECT_LE(text_length(loaded, "12/34"), 40);
    destroy_font(loaded);
}

TEST(BitmapFont, TheToolRefusesABadCommandLineAndAFaceItCannotRead) {
    const std::filesystem::path out = std::filesystem::path(QV_TEST_OUTPUT_DIR) / "bitmap_font.pcx";
    std::filesystem::create_directories(out.parent_path());
    struct Case {
        const char* name;
        std::string arguments;
        int exitCode;
    };
    const Case cases[] = {
        {"no arguments", "", 2},
        {"a size that is no number", "assets/fonts/library/DejaVuSans.ttf 12px " + out.string(), 2},
        {"a size out of range", "assets/fonts/library/DejaVuSans.ttf 200 " + out.string(), 2},
        {"a missing face", "assets/fonts/library/Missing.ttf 12 " + out.string(), 1},
        {"a file that is no face", "assets/skins/res800x600.ini 12 " + out.string(), 1},
        {"the game's face", "assets/fonts/library/DejaVuSans.ttf 12 " + out.string(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = std::system((std::string(QV_FONTGEN) + " " + c.arguments + " > /dev/null 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    }
    EXPECT_TRUE(std::filesystem::exists(out));
}

}  // namespace
