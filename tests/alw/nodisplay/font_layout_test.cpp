// Measuring and line wrapping with the game's real faces (copied into assets/fonts/library/ by
// the build). Nothing here draws, so Allegro is never started.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "alw/font.h"
#include "alw/ttf_layer.h"

namespace {

// A relative path, so the tests must run from the folder the build copies the assets into.
const char* const font_folder = "assets/fonts/library/";

// The files behind the game's face names (the font library's stand-in table).
const std::pair<const char*, const char*> game_faces[] = {
    {"Play-Regular", "Play-Regular.ttf"},
    {"Sylfaen", "DejaVuSerifCondensed.ttf"},
    {"Philosopher", "DejaVuSansCondensed.ttf"},
    {"QuattrocentoSans-Regular", "DejaVuSans.ttf"},
};

// Fonts made straight from the face files (scanning a folder needs Allegro started).
class FontTest : public ::testing::Test {
protected:
    // Every load_face needs the layer running; loading with it stopped returns null.
    void SetUp() override { ASSERT_EQ(alw::ttf::init(), 0); }
    // The fonts are released while the layer still runs, then the layer is stopped.
    void TearDown() override {
        fonts_.clear();
        alw::ttf::exit();
    }

    // The game's face names are mapped to their files through game_faces; any other name loads
    // name.ttf. Each font is kept until TearDown, so the returned pointer stays valid for the
    // whole test.
    alw::Font* font(const char* name = "Sylfaen", int size = 15, int style = 0) {
        std::string file = std::string(name) + ".ttf";
        for (const auto& face : game_faces)
            if (face.first == std::string(name))
                file = face.second;
        alw::ttf::Face* face = alw::ttf::load_face(font_folder + file);
        EXPECT_NE(face, nullptr) << file;
        fonts_.push_back(std::make_unique<alw::Font>(name, size, style, face));
        return fonts_.back().get();
    }

private:
    std::vector<std::unique_ptr<alw::Font>> fonts_;
};

// Only the texts are kept, so wrap results compare as plain string lists.
std::vector<std::string> texts(const alw::TextLines& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines)
        out.push_back(line.text);
    return out;
}

TEST_F(FontTest, HeightIsTheLineHeightOfThePixelSize) {
    // DejaVu Sans: ascender 1901 and descender -483 of 2048 units. At 15 pixels that is
    // 13.9 up (rounded up: 14) and 3.5 down (rounded down: 4); at 24 pixels 22.3 and 5.7.
    EXPECT_EQ(font("DejaVuSans", 15)->getHeight(), 18);
    // At 24 pixels: 22.3 rounds up to 23 and 5.7 to 6, giving 29.
    EXPECT_EQ(font("DejaVuSans", 24)->getHeight(), 29);
    // For each face, heights must stay between the size and one and a half times it, and must
    // never shrink as the size grows.
    for (const char* name : {"Play-Regular", "Sylfaen", "Philosopher", "QuattrocentoSans-Regular"}) {
        int previous = 0;
        for (int size : {12, 14, 15, 16, 17, 18, 22, 24}) {
            const int h = font(name, size)->getHeight();
            EXPECT_GE(h, size) << name << " " << size;
            EXPECT_LE(h, size * 3 / 2) << name << " " << size;
            EXPECT_GE(h, previous) << name << " " << size;  // rounding may repeat a height
            previous = h;
            // Style changes the glyphs, not the line.
            EXPECT_EQ(font(name, size, 3)->getHeight(), h);
        }
    }
}

// Style 1 keeps the advance widths and style 2 widens them. The asked style is kept on the font,
// while the face gets it clamped to 0 to 3.
TEST_F(FontTest, StylesAreClampedAndBoldIsWider) {
    const std::string text = "Quorvane fights";
    const int plain = font("Sylfaen", 17, 0)->getTextWidth(text);
    EXPECT_EQ(font("Sylfaen", 17, 1)->getTextWidth(text), plain);  // a shear keeps the advances
    EXPECT_GT(font("Sylfaen", 17, 2)->getTextWidth(text), plain);
    const struct {
        int asked;
        int face;
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {99, 3}};
    for (const auto& c : cases) {
        alw::Font* f = font("Sylfaen", 17, c.asked);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getStyle(), c.asked);
        EXPECT_EQ(alw::ttf::get_style(f->getFace()), c.face) << c.asked;
        EXPECT_EQ(alw::ttf::get_size(f->getFace()), 17);
    }
    EXPECT_EQ(font("Sylfaen", 17, 99)->getTextWidth(text), font("Sylfaen", 17, 3)->getTextWidth(text));
}

TEST_F(FontTest, TextIsReadAsUtf8) {
    alw::Font* f = font("Sylfaen", 15);
    // "Ä" in UTF-8 is one glyph, the same one its Latin-1 byte shows.
    EXPECT_EQ(f->getTextWidth("\xC3\x84"), f->getTextWidth("\xC4"));
    // The two-byte sequence counts as one glyph, narrower than its two bytes measured apart.
    EXPECT_LT(f->getTextWidth("\xC3\x84"), f->getTextWidth("\xC3") + f->getTextWidth("\x84") + 1);
    EXPECT_GT(f->getTextWidth("\xE2\x82\xAC"), 0);  // the euro sign
    // A newline takes no room.
    EXPECT_EQ(f->getTextWidth("ab\n"), f->getTextWidth("ab"));
    EXPECT_EQ(f->getTextWidth(""), 0);

    // Valid sequences decode to their code point. Any cut-short, overlong, surrogate or
    // out-of-range sequence falls back to one code point per byte, equal to the byte's value.
    const struct {
        std::string text;
        std::u32string decoded;
    } cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x99\x82", U"\U0001F642"},
        {"\xE9t\xE9", U"\u00E9t\u00E9"},           // Latin-1 bytes
        {"\xC3", U"\u00C3"},                         // cut short
        {"\xE2\x82", U"\u00E2\u0082"},
        {"\xC0\xAF", U"\u00C0\u00AF"},               // overlong
        {"\xED\xA0\x80", U"\u00ED\u00A0\u0080"},     // a surrogate
        {"\xF4\x90\x80\x80", U"\u00F4\u0090\u0080\u0080"},  // past U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(alw::ttf::decode_utf8(c.text), c.decoded) << c.text;
}

// Block height is lines times h plus spacing between lines, and 0 for no lines; for example 3
// lines with spacing 5 give 3h + 10. Lines per height is the fewest lines whose block reaches the
// height, and 0 for heights of 0 or below; for example h + 1 needs 2.
TEST_F(FontTest, BlockMeasures) {
    alw::Font* f = font("Sylfaen", 15);
    const int h = f->getHeight();
    EXPECT_EQ(f->getTextSize("Gold"), zul::Point(f->getTextWidth("Gold"), h));
    const struct {
        int lines, spacing, height;
    } blocks[] = {{0, 2, 0}, {1, 2, h}, {2, 2, 2 * h + 2}, {3, 5, 3 * h + 10}, {1, 50, h}};
    for (const auto& b : blocks)
        EXPECT_EQ(f->getTextBlockHeight(b.lines, b.spacing), b.height) << b.lines << "," << b.spacing;

    const struct {
        int height, spacing, lines;
    } perHeight[] = {
        {0, 2, 0},          {-3, 2, 0},        {1, 2, 1},
        {h, 2, 1},          {h + 1, 2, 2},     {2 * h + 2, 2, 2},
        {2 * h + 3, 2, 3},  {10 * h, 0, 10},   {10 * h + 1, 0, 11},
    };
    for (const auto& p : perHeight)
        EXPECT_EQ(f->getLinesPerHeight(p.height, p.spacing), p.lines) << p.height << "," << p.spacing;

    // The width of a set of lines is the widest one, and 0 for none.
    EXPECT_EQ(f->getLinesWidth({}, true), 0);
    EXPECT_EQ(f->getLinesWidth({"a", "wider one", ""}, false), f->getTextWidth("wider one"));
    EXPECT_EQ(f->getTextBlockWidth("short\nthe widest line\nmid"), f->getTextWidth("the widest line"));
    EXPECT_EQ(f->getTextBlockWidth(""), 0);
    // A trailing newline adds neither width nor a wider empty line.
    EXPECT_EQ(f->getTextBlockWidth("end\n"), f->getTextWidth("end"));
}

// With a null face, every measure is 0 and wrapping cannot split, so the text comes back as a
// single line.
TEST_F(FontTest, AFontWithoutAFaceMeasuresZero) {
    alw::Font empty("None", 15, 0, nullptr);
    EXPECT_EQ(empty.getHeight(), 0);
    EXPECT_EQ(empty.getTextWidth("text"), 0);
    EXPECT_EQ(empty.getTextBlockWidth("a\nb"), 0);
    EXPECT_EQ(empty.getLinesPerHeight(100, 2), 0);
    alw::TextLines lines;
    empty.wrapText("two words", 50, lines, false);
    EXPECT_EQ(texts(lines), (std::vector<std::string>{"two words"}));
}

class WrapTest : public FontTest {
protected:
    // The space must be wider than 1 pixel, so the wrap tests can tell its real width, used for
    // fitting, from the 1 pixel the stored line width counts per gap.
    void SetUp() override {
        FontTest::SetUp();
        f = font("Sylfaen", 15);
        ASSERT_NE(f, nullptr);
        space = f->getTextWidth(" ");
        ASSERT_GT(space, 1);
    }
    alw::TextLines wrap(const std::string& text, int width, bool tokenMode) {
        alw::TextLines lines;
        f->wrapText(text, width, lines, tokenMode);
        return lines;
    }
    int w(const std::string& text) { return f->getTextWidth(text); }

    alw::Font* f = nullptr;
    int space = 0;
};

// Word mode collapses runs of spaces and breaks between words. A newline or the literal [\n] token
// forces a break, while an unclosed [\n stays as text. A word wider than the width stands alone,
// followed by an empty line.
TEST_F(WrapTest, WordModeBreaksBetweenWords) {
    const std::string a = "Merchant", b = "caravans";
    // Both words fit side by side only with the space between them.
    alw::TextLines lines = wrap(a + " " + b, w(a) + space + w(b), false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, a + " " + b);
    EXPECT_EQ(lines[0].width, w(a) + w(b) + 1);
    lines = wrap(a + " " + b, w(a) + space + w(b) - 1, false);
    EXPECT_EQ(texts(lines), (std::vector<std::string>{a, b}));
    EXPECT_EQ(lines[0].width, w(a));
    EXPECT_EQ(lines[1].width, w(b));

    const struct {
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"Unbreakable", 10, {"Unbreakable", ""}},  // a word wider than the width stands alone
        {"a Unbreakable b", 30, {"a", "Unbreakable", "b"}},
        {"  lots   of    space  ", 1000, {"lots of space"}},
        {"", 100, {""}},
        {"   ", 100, {""}},
        {"one\ntwo", 1000, {"one", "two"}},
        {"one[\\n]two[\\n][\\n]three", 1000, {"one", "two", "", "three"}},
        {"end\n", 1000, {"end", ""}},
        {"[\\n", 1000, {"[\\n"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts(wrap(c.text, c.width, false)), c.lines) << c.text;
}

// Token mode keeps every space and lets the token that crosses the width stay on its line,
// breaking after it; the crossing therefore leaves an empty line behind.
TEST_F(WrapTest, TokenModeKeepsSpacesAndBreaksAfterTheCrossingToken) {
    const std::string a = "Merchant", b = "caravans";
    // The first word and the space fit, the second word crosses the width and stays.
    alw::TextLines lines = wrap(a + " " + b, w(a) + space + w(b) - 1, true);
    EXPECT_EQ(texts(lines), (std::vector<std::string>{a + " " + b, ""}));
    EXPECT_EQ(lines[0].width, w(a) + space + w(b));
    // Exactly reaching the width does not break.
    EXPECT_EQ(texts(wrap(a + " " + b, w(a) + space + w(b), true)),
              (std::vector<std::string>{a + " " + b}));

    const struct {
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"a  b ", 1000, {"a  b "}},
        {"", 100, {""}},
        {"x[\\n] y", 1000, {"x", " y"}},
        {"Unbreakable", 10, {"Unbreakable", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts(wrap(c.text, c.width, true)), c.lines) << c.text;
    // The space crosses the width: the line breaks after it.
    EXPECT_EQ(texts(wrap("aa aa", w("aa") + 1, true)), (std::vector<std::string>{"aa ", "aa"}));
}

// A width below 1 breaks only at forced breaks. Lines are appended to the list given, so earlier
// entries and their widths stay.
TEST_F(WrapTest, WidthBelowOneMeansTheTextsOwnWidthAndListsAreAppendedTo) {
    for (bool tokenMode : {false, true}) {
        alw::TextLines lines{{"kept", 7}};
        f->wrapText("alpha beta\ngamma", 0, lines, tokenMode);
        EXPECT_EQ(texts(lines), (std::vector<std::string>{"kept", "alpha beta", "gamma"}))
            << tokenMode;
        EXPECT_EQ(lines[0].width, 7);
    }
    EXPECT_EQ(texts(wrap("alpha[\\n]beta gamma", -1, false)),
              (std::vector<std::string>{"alpha", "beta gamma"}));
}

}  // namespace

namespace {

// The face layer's lifecycle. Loading is refused while the layer is stopped or the file is
// missing, and init is repeatable. Sizes are clamped to at least 1. After exit, a face measures
// nothing until it is destroyed, and destroying null is allowed.
TEST(TrueTypeLayer, FacesNeedTheLayerRunningAndOutliveItHarmlessly) {
    const std::string path = std::string(font_folder) + "DejaVuSans.ttf";
    // The layer is stopped first, so the load below runs with it stopped whatever ran before.
    alw::ttf::exit();
    EXPECT_EQ(alw::ttf::load_face(path), nullptr);
    ASSERT_EQ(alw::ttf::init(), 0);
    EXPECT_EQ(alw::ttf::init(), 0);  // already running
    EXPECT_EQ(alw::ttf::load_face(std::string(font_folder) + "missing.ttf"), nullptr);
    alw::ttf::Face* face = alw::ttf::load_face(path);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(alw::ttf::set_size(face, 0), 0);  // sizes below 1 count as 1
    EXPECT_EQ(alw::ttf::get_size(face), 1);
    EXPECT_EQ(alw::ttf::set_size(face, 20), 0);
    EXPECT_GT(alw::ttf::text_length(face, "abc"), 0);
    // Stopping the layer leaves the face an empty shell until it is destroyed.
    alw::ttf::exit();
    EXPECT_EQ(alw::ttf::text_length(face, "abc"), 0);
    EXPECT_EQ(alw::ttf::text_height(face), 0);
    EXPECT_TRUE(alw::ttf::ink_box(face, "abc", true).empty());
    alw::ttf::destroy_face(face);
    alw::ttf::destroy_face(nullptr);
}

}  // namespace
