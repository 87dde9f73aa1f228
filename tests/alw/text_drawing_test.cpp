// Text drawn into a real window in every game face, size and style, read back from a
// screenshot; and the drawing rules of the text layer: centring, background mode,
// transparency levels, clipping and the line layout's drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "alw/bitmap.h"
#include "alw/font.h"
#include "alw/font_library.h"
#include "alw/ttf_layer.h"
#include "alw/pixels.h"
#include "screen.h"

namespace fs = std::filesystem;

namespace {

using qvtest::rgb;

const char* const game_faces[] = {"Play-Regular", "Sylfaen", "Philosopher", "QuattrocentoSans-Regular"};
// The sizes the game asks for (the play screen's information and console sizes depend on the
// resolution; 12 to 14 cover them).
const int game_sizes[] = {12, 13, 14, 15, 16, 17, 18, 22, 24};
// Accents, a fraction and descenders, in UTF-8.
const std::string sample = "Quorvane \xC3\x84g \xC2\xBD jy";

// The bounding box of the pixels (inside `area`) that differ from the background.
struct Found {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1, count = 0;
    bool empty() const { return count == 0; }
};
Found find_ink(BITMAP* bmp, int ax, int ay, int aw, int ah, int background) {
    Found f;
    for (int y = ay; y < ay + ah; ++y)
        for (int x = ax; x < ax + aw; ++x)
            if (rgb(getpixel(bmp, x, y)) != rgb(background)) {
                f.x1 = std::min(f.x1, x), f.y1 = std::min(f.y1, y);
                f.x2 = std::max(f.x2, x), f.y2 = std::max(f.y2, y);
                ++f.count;
            }
    return f;
}

class TextDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        QV_REQUIRE_SCREEN(1024, 768);
        alw::FontLibrary::init();
        alw::FontLibrary::getInstance()->scanFontFolder("assets/fonts/library/");
    }
    void TearDown() override { alw::FontLibrary::deinit(); }

    static alw::Font* font(const char* name, int size, int style = 0) {
        return alw::FontLibrary::getInstance()->getFont(name, size, style);
    }
};

struct Sample {
    alw::Font* font;
    bool antialias;
    alw::ttf::InkBox ink;
    int cellX, cellY, cellW, cellH;
    int x, y;  // where the text is drawn
    int background, color;
};

// One screenshot per face: a row per size and output kind, a column per style. Anti-aliased
// rows are drawn into a back buffer that is then copied to the window; plain rows straight
// into the window. Every text's pixels must lie inside the ink box the layer reports, and
// touch each of its edges.
TEST_F(TextDrawingTest, ScreenshotOfEveryFaceSizeAndStyleKeepsTheInkInItsBox) {
    const int margin = 4;
    const fs::path folder = fs::path(QV_TEST_OUTPUT_DIR);
    fs::create_directories(folder);
    const int backgrounds[] = {makecol(236, 226, 198), makecol(210, 222, 236)};
    const int colors[] = {makecol(20, 30, 110), makecol(140, 20, 20)};  // anti-aliased, plain

    for (const char* face : game_faces) {
        SCOPED_TRACE(face);
        std::vector<Sample> samples;
        // Column widths first: the widest ink (or line) of each style.
        int columnW[4] = {0, 0, 0, 0};
        for (int size : game_sizes)
            for (int style = 0; style < 4; ++style) {
                alw::Font* f = font(face, size, style);
                ASSERT_NE(f, nullptr) << size << " " << style;
                for (bool aa : {true, false}) {
                    const auto ink = alw::ttf::ink_box(f->getFace(), sample, aa);
                    ASSERT_FALSE(ink.empty());
                    const int left = std::min(ink.x, 0);
                    const int right = std::max(ink.x + ink.w, f->getTextWidth(sample));
                    columnW[style] = std::max(columnW[style], right - left + 2 * margin);
                    samples.push_back(Sample{f, aa, ink, 0, 0, 0, 0, 0, 0, 0, 0});
                }
            }
        // Then the cells, row by row (rows ordered like the samples: size, style, output).
        int top = 0;
        for (std::size_t row = 0; row < samples.size() / 8 * 2; ++row) {
            const std::size_t size = row / 2, kind = row % 2;
            int rowH = 0;
            for (int style = 0; style < 4; ++style) {
                const Sample& s = samples[size * 8 + style * 2 + kind];
                const int above = std::min(s.ink.y, 0);
                const int below = std::max(s.ink.y + s.ink.h, s.font->getHeight());
                rowH = std::max(rowH, below - above + 2 * margin);
            }
            int left = 0;
            for (int style = 0; style < 4; ++style) {
                Sample& s = samples[size * 8 + style * 2 + kind];
                s.cellX = left, s.cellY = top, s.cellW = columnW[style], s.cellH = rowH;
                s.x = left + margin - std::min(s.ink.x, 0);
                s.y = top + margin - std::min(s.ink.y, 0);
                s.background = backgrounds[(row + style) % 2];
                s.color = colors[kind];
                left += columnW[style];
            }
            top += rowH;
        }
        ASSERT_LE(top, SCREEN_H);
        ASSERT_LE(columnW[0] + columnW[1] + columnW[2] + columnW[3], SCREEN_W);

        alw::albitmap back(SCREEN_W, SCREEN_H);
        back.clear(makecol(40, 40, 40));
        for (const Sample& s : samples) {
            rectfill(back.get(), s.cellX, s.cellY, s.cellX + s.cellW - 1, s.cellY + s.cellH - 1, s.background);
            if (s.antialias)
                s.font->textout(sample, back.get(), s.x, s.y, s.color, true);
        }
        blit(back.get(), screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        for (const Sample& s : samples)
            if (!s.antialias)
                s.font->textout(sample, screen, s.x, s.y, s.color, false);

        const fs::path shotPath = folder / (std::string("text_") + face + ".png");
        {
            alw::albitmap shot(create_bitmap_ex(24, SCREEN_W, SCREEN_H));
            blit(screen, shot.get(), 0, 0, 0, 0, SCREEN_W, SCREEN_H);
            ASSERT_EQ(save_png(shotPath.c_str(), shot.get(), nullptr), 0);
        }
        alw::albitmap shot(load_png(shotPath.c_str(), nullptr));
        ASSERT_FALSE(shot.empty());

        for (const Sample& s : samples) {
            SCOPED_TRACE(testing::Message() << "size " << s.font->getSize() << " style " << s.font->getStyle()
                                            << (s.antialias ? " anti-aliased" : " plain"));
            const Found f = find_ink(shot.get(), s.cellX, s.cellY, s.cellW, s.cellH, s.background);
            ASSERT_FALSE(f.empty());
            // Exactly the reported box: nothing outside it, ink on each of its edges.
            EXPECT_EQ(f.x1, s.x + s.ink.x);
            EXPECT_EQ(f.y1, s.y + s.ink.y);
            EXPECT_EQ(f.x2, s.x + s.ink.x + s.ink.w - 1);
            EXPECT_EQ(f.y2, s.y + s.ink.y + s.ink.h - 1);
            // Plain output has two colours; anti-aliased output has the shades between.
            int shades = 0;
            for (int y = f.y1; y <= f.y2; ++y)
                for (int x = f.x1; x <= f.x2; ++x) {
                    const int c = rgb(getpixel(shot.get(), x, y));
                    shades += c != rgb(s.background) && c != rgb(s.color);
                }
            if (s.antialias)
                EXPECT_GT(shades, 0);
            else
                EXPECT_EQ(shades, 0);
        }
    }
}

// A memory picture cleared to one colour, for the drawing rules.
class TextRulesTest : public TextDrawingTest {
protected:
    void SetUp() override {
        TextDrawingTest::SetUp();
        paper = makecol(255, 255, 255);  // colours exist once the 32-bit mode is set
        ink_color = makecol(0, 0, 0);
        f = font("Sylfaen", 17);
        ASSERT_NE(f, nullptr);
        canvas.reset(alw::create_bitmap32(400, 200));
        canvas.clear(paper);
    }
    Found ink() const { return find_ink(canvas.get(), 0, 0, 400, 200, paper); }

    alw::Font* f = nullptr;
    alw::albitmap canvas;
    int paper = 0;
    int ink_color = 0;
};

TEST_F(TextRulesTest, CentringPutsTheLineBoxHalfItsLengthLeftOfX) {
    const std::string text = "Centred text";
    f->textoutCentre(text, canvas.get(), 200, 50, ink_color, true);
    const auto box = alw::ttf::ink_box(f->getFace(), text, true);
    const int left = 200 - f->getTextWidth(text) / 2;
    const Found found = ink();
    EXPECT_EQ(found.x1, left + box.x);
    EXPECT_EQ(found.x2, left + box.x + box.w - 1);
    EXPECT_EQ(found.y1, 50 + box.y);
}

TEST_F(TextRulesTest, TextModeFillsTheLineBoxAndReturnsThePreviousMode) {
    const int fill = makecol(0, 200, 0);
    EXPECT_EQ(alw::ttf::text_mode(fill), alw::ttf::text_mode_transparent);  // set by init
    f->textout("Filled", canvas.get(), 10, 20, ink_color, true);
    EXPECT_EQ(alw::ttf::text_mode(alw::ttf::text_mode_transparent), fill);
    const Found found = ink();
    EXPECT_EQ(found.x1, 10);
    EXPECT_EQ(found.y1, 20);
    EXPECT_EQ(found.x2, 10 + f->getTextWidth("Filled") - 1);
    EXPECT_EQ(found.y2, 20 + f->getHeight() - 1);
    EXPECT_EQ(getpixel(canvas.get(), 10, 20), fill);
}

TEST_F(TextRulesTest, TransparencyLevelsBlendAndAreRestored) {
    alw::ttf::Face* face = f->getFace();
    // Plain output: every touched pixel shows the level exactly (within rounding).
    const struct {
        int level;
        int expectedGray;  // of black text on white paper; -1: nothing drawn
    } cases[] = {{255, 0}, {-1, 0}, {300, 0}, {128, 127}, {64, 191}, {0, -1}};
    for (const auto& c : cases) {
        canvas.clear(paper);
        alw::ttf::set_transparency(face, 200);
        f->textoutAlpha(c.level, "Level", canvas.get(), 10, 10, ink_color, false);
        EXPECT_EQ(alw::ttf::get_transparency(face), 200) << c.level;
        const Found found = ink();
        if (c.expectedGray < 0) {
            EXPECT_TRUE(found.empty()) << c.level;
            continue;
        }
        ASSERT_FALSE(found.empty()) << c.level;
        for (int y = found.y1; y <= found.y2; ++y)
            for (int x = found.x1; x <= found.x2; ++x) {
                const int p = getpixel(canvas.get(), x, y);
                if (rgb(p) != rgb(paper)) {
                    ASSERT_NEAR(getr32(p), c.expectedGray, 1) << c.level;
                }
            }
    }
    alw::ttf::set_transparency(face, 255);
    // drawTextInRect draws at its level and puts the face's own back.
    canvas.clear(paper);
    alw::ttf::set_transparency(face, 90);
    f->drawTextInRect(canvas.get(), "Hidden words", zul::Rect(0, 0, 400, 200), ink_color, 0, false);
    EXPECT_TRUE(ink().empty());
    EXPECT_EQ(alw::ttf::get_transparency(face), 90);
    alw::ttf::set_transparency(face, 255);
}

TEST_F(TextRulesTest, DrawingIsClippedToTheClippingRectangle) {
    alw::Font* big = font("Philosopher", 22, 3);
    set_clip_rect(canvas.get(), 50, 30, 149, 79);
    // Texts crossing the clip and the picture's edges, even starting far outside it.
    for (int x : {-30, 40, 120, 390, -100000})
        for (int y : {-10, 25, 70, 190, 100000})
            big->textout("Clipped WWW", canvas.get(), x, y, ink_color, x % 2 == 0);
    set_clip_rect(canvas.get(), 0, 0, 399, 199);
    const Found found = ink();
    ASSERT_FALSE(found.empty());
    EXPECT_GE(found.x1, 50);
    EXPECT_LE(found.x2, 149);
    EXPECT_GE(found.y1, 30);
    EXPECT_LE(found.y2, 79);
    // A null picture or an empty text draws nothing and does not fail.
    big->textout("x", nullptr, 0, 0, ink_color, true);
    big->textout("", canvas.get(), 0, 0, ink_color, true);
}

TEST_F(TextRulesTest, DrawTextLinesDrawsTheLinesWithinTheLimit) {
    const alw::TextLines lines = {{"one", 0}, {"two", 0}, {"three", 0}, {"four", 0}, {"five", 0}};
    const int step = f->getHeight() + 2;
    const struct {
        int first, limit, drawn;
    } cases[] = {
        {0, 0, 5},          // no limit
        {2, 0, 3},          // from the third line
        {0, 2 * step, 3},   // a line whose top lies exactly at the limit is drawn
        {0, 2 * step - 1, 2},
        {1, step, 2},
        {5, 0, 0},          // past the end
        {-1, 0, 0},
    };
    for (const auto& c : cases) {
        canvas.clear(paper);
        EXPECT_EQ(f->drawTextLines(canvas.get(), lines, 20, 10, c.first, c.limit, ink_color, 2, true), c.drawn)
            << c.first << "," << c.limit;
        // The drawn lines are the first ones from y on, one step apart.
        for (int i = 0; i < 5; ++i) {
            const Found band = find_ink(canvas.get(), 0, 10 + i * step, 400, f->getHeight(), paper);
            EXPECT_EQ(!band.empty(), i < c.drawn) << c.first << "," << c.limit << " line " << i;
        }
    }
    EXPECT_EQ(f->drawTextLines(nullptr, lines, 0, 0, 0, 0, ink_color, 2, true), 0);
}

TEST_F(TextRulesTest, DrawTextInRectWrapsToTheRectangle) {
    const zul::Rect rect(30, 20, 190, 20 + 2 * (f->getHeight() + 2));
    const std::string text = "The caravan reached the walls of the city before dusk fell";
    f->drawTextInRect(canvas.get(), text, rect, ink_color, -1, false);
    alw::TextLines lines;
    f->wrapText(text, rect.getWidth(), lines, false);
    ASSERT_GT(lines.size(), 3u);
    const Found found = ink();
    EXPECT_GE(found.x1, rect.x1);
    EXPECT_LE(found.x2, rect.x2);
    EXPECT_GE(found.y1, rect.y1);
    // Three lines: the third starts exactly at the rectangle's bottom edge.
    EXPECT_LT(found.y2, rect.y2 + f->getHeight());
    EXPECT_GT(found.y2, rect.y2);
}

// A text made to fit a box of lines: whole in its own size, whole in a smaller size of its face,
// or cut after the lines the box holds, the last ending with "..." (a word wider than the box cut
// too); every line shown within the width and the lines within the height.
TEST_F(TextRulesTest, FitLinesShrinksThenCutsTheLastLineShown) {
    const std::string longer = "The caravan reached the walls of the city before dusk fell and the gates were shut";
    struct Case {
        const char* name;
        std::string text;
        int width;
        int lines;  // the box's height in lines of the font's own size
        bool smaller;
        bool cut;
    };
    const Case cases[] = {
        {"fits", "Before dusk", 200, 1, false, false},
        {"shrinks", "The caravan reached the walls", 200, 1, true, false},
        {"cut", longer, 160, 2, true, true},
        {"a word wider than the width", "maps/a_map_that_was_removed_long_ago.map", 120, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int height = f->getTextBlockHeight(c.lines, 2);
        const alw::FittedText fitted = alw::fit_lines(f, c.text, c.width, height, 12, 2);
        ASSERT_NE(nullptr, fitted.font);
        EXPECT_EQ(c.smaller, fitted.font->getSize() < f->getSize());
        EXPECT_GE(fitted.font->getSize(), 12);
        EXPECT_EQ(c.cut, fitted.cut);
        alw::TextLines lines;
        fitted.font->wrapText(fitted.text, c.width, lines, false);
        EXPECT_LE(fitted.font->getTextBlockHeight(static_cast<int>(lines.size()), 2), height);
        for (const alw::TextLine& line : lines)
            EXPECT_LE(fitted.font->getTextWidth(line.text), c.width) << line.text;
        if (c.cut)
            EXPECT_EQ("...", fitted.text.substr(fitted.text.size() - 3));
        else
            EXPECT_EQ(c.text, fitted.text);
    }
}

TEST_F(TextRulesTest, CutsKeepTheStartOrBothEndsAndStayWithinTheWidth) {
    const std::string twelve = "two_fords_hotseat_turn_12.sav";
    const std::string thirteen = "two_fords_hotseat_turn_13.sav";
    const int narrow = f->getTextWidth(twelve) * 2 / 3;
    // Not even "..." fits: nothing; a text that fits: itself, whichever cut.
    EXPECT_EQ("", alw::cut_text(*f, twelve, 2));
    EXPECT_EQ("", alw::cut_text_middle(*f, twelve, 2));
    // No room at all, nothing to cut.
    EXPECT_EQ("", alw::cut_text(*f, "", -1));
    EXPECT_EQ("", alw::cut_text_middle(*f, "", -1));
    EXPECT_EQ(twelve, alw::cut_text(*f, twelve, 1000));
    EXPECT_EQ(twelve, alw::cut_text_middle(*f, twelve, 1000));

    struct Case {
        const char* name;
        std::string (*cut)(const alw::Font&, const std::string&, int);
        bool middle;
    };
    const Case cases[] = {{"end cut", &alw::cut_text, false}, {"middle cut", &alw::cut_text_middle, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string a = c.cut(*f, twelve, narrow);
        const std::string b = c.cut(*f, thirteen, narrow);
        for (const std::string& shown : {a, b}) {
            EXPECT_LE(f->getTextWidth(shown), narrow) << shown;
            ASSERT_NE(std::string::npos, shown.find("...")) << shown;
            // About as many letters as the width holds, not a few.
            EXPECT_GT(f->getTextWidth(shown), narrow - 2 * f->getTextWidth("W")) << shown;
        }
        EXPECT_EQ(0u, a.find("two_fords")) << a;
        if (c.middle) {
            // Names that differ near their end are told apart, each keeping its own end.
            EXPECT_NE(a, b);
            EXPECT_EQ("12.sav", a.substr(a.size() - 6)) << a;
            EXPECT_EQ("13.sav", b.substr(b.size() - 6)) << b;
        } else {
            EXPECT_EQ("...", a.substr(a.size() - 3));
            EXPECT_EQ(a, b);
        }
    }
    // A cut never splits a character of several bytes.
    const std::string accented = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
    for (int width = 10; width < f->getTextWidth(accented); width += 3) {
        for (const std::string& shown : {alw::cut_text(*f, accented, width), alw::cut_text_middle(*f, accented, width)}) {
            const std::string letters = shown.substr(0, shown.find("...")) +
                                        (shown.find("...") == std::string::npos ? "" : shown.substr(shown.find("...") + 3));
            EXPECT_EQ(0u, letters.size() % 2) << width;
        }
    }
}

}  // namespace
