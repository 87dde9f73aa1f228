// Display events in a real window: texts, tooltips and sprites drawn by the sprite manager's
// two passes of a frame into the back buffer, and flipped to the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "alw/bitmap.h"
#include "alw/clock.h"
#include "alw/colors.h"
#include "alw/display_event.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/font_library.h"
#include "alw/sprite.h"
#include "pixels.h"
#include "pointer_input.h"

namespace {

using qvtest::rgb;

// A picture of one colour, for frames and sheets.
alw::albitmap solid(int w, int h, int color) {
    alw::albitmap b(w, h);
    b.clear(color);
    return b;
}

class DisplayEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        QV_REQUIRE_SCREEN(800, 600);
        alw::DoubleBuffer::init();
        alw::FontLibrary::init();
        alw::FontLibrary::getInstance()->scanFontFolder("assets/fonts/library/");
        font = alw::FontLibrary::getInstance()->getFont("Sylfaen", 17, 0);
        ASSERT_NE(font, nullptr);
        background = makecol(20, 20, 20);
    }
    void TearDown() override {
        manager.deleteAllEvents();
        alw::FontLibrary::deinit();
        alw::DoubleBuffer::deinit();
    }

    BITMAP* buffer() const { return alw::DoubleBuffer::getBuffer(); }

    // One frame as the scene makes it: the layers under the dialogs, whatever the dialogs
    // draw, the layers over them, and the flip.
    template <class Dialogs>
    void frame(Dialogs dialogs) {
        clear_to_color(buffer(), background);
        manager.processEvents(alw::SpriteEventHandler(1, INT_MIN, alw::kLayersUnderDialogsMax));
        dialogs();
        manager.processEvents(alw::SpriteEventHandler(1, alw::kLayersOverDialogsMin, INT_MAX));
        alw::DoubleBuffer::flip();
    }
    void frame() {
        frame([] {});
    }

    // Pixels of the screen inside the rectangle that differ from the frame's background.
    int inkOnScreen(int x1, int y1, int x2, int y2) const {
        return qvtest::count_other_than(screen, x1, y1, x2, y2, background);
    }

    alw::SpriteManager manager;
    alw::Font* font = nullptr;
    int background = 0;
};

TEST_F(DisplayEventTest, TextWithLifetimeOneIsShownAtHalfASecondAndGoneByTwoAndAHalf) {
    auto* text = new alw::TextEvent(100, 100, -1, "Gold +50", font, makecol(255, 255, 0), -1, 1, 5, 1,
                                    makecol(200, 0, 0));
    const std::uint32_t id = text->getId();
    const zul::Point size = text->getSize();
    manager.postEvent(text);
    const std::int64_t start = alw::clock_ms();
    auto runUntil = [&](std::int64_t ms) {
        while (alw::clock_ms() - start < ms) {
            frame();
            qvtest::sleep_ms(16);
        }
    };
    runUntil(500);
    EXPECT_NE(manager.findEvent(id), nullptr);
    EXPECT_GT(inkOnScreen(100, 100, 100 + size.x, 100 + size.y), 0) << "shown at 0.5 s";
    runUntil(2500);
    EXPECT_EQ(manager.findEvent(id), nullptr) << "gone by 2.5 s";
    EXPECT_EQ(inkOnScreen(90, 90, 110 + size.x, 110 + size.y), 0);
}

TEST_F(DisplayEventTest, EventsOfOneLayerDrawInCreationOrderWhateverThePostingOrder) {
    alw::albitmap red = solid(40, 40, makecol(255, 0, 0));
    alw::albitmap blue = solid(40, 40, makecol(0, 0, 255));
    auto sprite = [](BITMAP* picture) {
        auto* s = new alw::FrameSprite;
        s->setBitmap(picture);
        return s;
    };
    auto* older = new alw::SpriteEvent(100, 100, sprite(red.get()), true);
    auto* newer = new alw::SpriteEvent(120, 120, sprite(blue.get()), true);
    older->setPriority(200000);
    newer->setPriority(200000);
    manager.postEvent(newer);
    manager.postEvent(older);
    frame();
    EXPECT_EQ(rgb(getpixel(screen, 130, 130)), rgb(makecol(0, 0, 255))) << "the newer one on top";
    EXPECT_EQ(rgb(getpixel(screen, 105, 105)), rgb(makecol(255, 0, 0)));
}

TEST_F(DisplayEventTest, TooltipOverTheDialogsAndSpriteUnderThem) {
    alw::albitmap green = solid(30, 30, makecol(0, 255, 0));
    auto* picture = new alw::FrameSprite;
    picture->setBitmap(green.get());
    auto* sprite = new alw::SpriteEvent(210, 210, picture, true);
    sprite->setPriority(200000);
    alw::init_colors();
    auto* tip = new alw::ToolTipEvent(200, 200, -1, "A tooltip", font, alw::color_black, alw::color_parchment, -1);
    tip->setPriority(500000);
    const zul::Point size = tip->getSize();
    manager.postEvent(tip);
    manager.postEvent(sprite);

    const int dialog = makecol(0, 0, 160);
    frame([&] { rectfill(buffer(), 150, 150, 450, 350, dialog); });

    // The frame in its colour, on the box (offset 0).
    EXPECT_EQ(rgb(getpixel(screen, 200, 200 + size.y / 2)), rgb(makecol(109, 95, 77)));
    EXPECT_EQ(rgb(getpixel(screen, 200 + size.x, 200 + size.y / 2)), rgb(makecol(109, 95, 77)));
    // The background at 225 of 256 over the dialog's blue; the sprite under the dialog is
    // hidden where the dialog covers it (outside the tooltip).
    const int under = getpixel(screen, 200 + size.x - 2, 200 + size.y - 2);
    EXPECT_NEAR(getr32(under), 221 * 225 / 256, 2);
    EXPECT_NEAR(getb32(under), 160 + (157 - 160) * 225 / 256, 2);
    EXPECT_EQ(rgb(getpixel(screen, 235, 235 + size.y)), rgb(dialog)) << "the sprite is under the dialog";
}

// A sprite event that notes the clock at each advance and the frame drawn in each pass.
class RecordingSpriteEvent : public alw::SpriteEvent {
public:
    RecordingSpriteEvent(float x, float y, alw::SpriteBase* sprite, std::vector<std::int64_t>* advances)
        : alw::SpriteEvent(x, y, sprite, false), advances_(advances) {}

protected:
    bool animate() override {
        const bool advanced = alw::SpriteEvent::animate();
        if (advanced)
            advances_->push_back(alw::clock_ms());
        return advanced;
    }

private:
    std::vector<std::int64_t>* advances_;
};

TEST_F(DisplayEventTest, PlayOnceGridSpriteShowsItsCellsInTurnThenLeavesTheQueue) {
    // A 160 x 40 sheet of four 40 x 40 cells, each its own colour.
    const int colors[] = {makecol(255, 0, 0), makecol(0, 255, 0), makecol(0, 0, 255), makecol(255, 255, 0)};
    alw::albitmap sheet(160, 40);
    for (int i = 0; i < 4; ++i)
        rectfill(sheet.get(), i * 40, 0, i * 40 + 39, 39, colors[i]);
    auto* grid = new alw::GridSprite;
    grid->setGrid(sheet.get(), zul::Point(4, 1));
    grid->setFps(10);
    ASSERT_EQ(grid->getFrameCount(), 4);
    std::vector<std::int64_t> advances;
    auto* event = new RecordingSpriteEvent(300, 200, grid, &advances);
    const std::uint32_t id = event->getId();
    manager.postEvent(event);

    std::vector<int> shown;  // the cell drawn in each pass
    for (int pass = 0; pass < 200 && manager.findEvent(id); ++pass) {
        frame();
        const int c = rgb(getpixel(screen, 320, 220));
        const int* cell = std::find_if(std::begin(colors), std::end(colors), [&](int k) { return rgb(k) == c; });
        shown.push_back(cell == std::end(colors) ? -1 : static_cast<int>(cell - colors));
        qvtest::sleep_ms(10);
    }
    EXPECT_EQ(manager.findEvent(id), nullptr) << "the event left the queue";
    // Every pass drew a cell, the cells came in turn, one step at most per pass.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i] == shown[i - 1] || shown[i] == shown[i - 1] + 1) << "pass " << i;
    EXPECT_EQ(shown.back(), 3) << "the last pass drew the last cell; the wrap to 0 was not drawn";
    // Four advances (the last one wrapped to 0 and stopped), each at least 100 ms after the last.
    ASSERT_EQ(advances.size(), 4u);
    for (std::size_t i = 1; i < advances.size(); ++i)
        EXPECT_GE(advances[i] - advances[i - 1], 100);
}

TEST_F(DisplayEventTest, GridCellsComeRowByRow) {
    // 200 x 80 with (5, 2): ten cells of 40 x 40, each filled with its own colour.
    alw::albitmap sheet(200, 80);
    for (int i = 0; i < 10; ++i)
        rectfill(sheet.get(), (i % 5) * 40, (i / 5) * 40, (i % 5) * 40 + 39, (i / 5) * 40 + 39, makecol(i * 20, 100, 200));
    alw::GridSprite grid;
    grid.setGrid(sheet.get(), zul::Point(5, 2));
    EXPECT_EQ(grid.getFrameCount(), 10);
    EXPECT_EQ(grid.getFrameSize(), zul::Point(40, 40));
    EXPECT_EQ(grid.getCellOrigin(7), zul::Point(80, 40));
    grid.setFrame(7);
    alw::albitmap target = solid(50, 50, makecol(0, 0, 0));
    grid.draw(5, 5, target.get());
    EXPECT_EQ(rgb(getpixel(target.get(), 5, 5)), rgb(makecol(140, 100, 200)));
    EXPECT_EQ(rgb(getpixel(target.get(), 44, 44)), rgb(makecol(140, 100, 200)));
    EXPECT_EQ(rgb(getpixel(target.get(), 45, 45)), 0) << "one cell only";

    // Through the alpha channel: a half-transparent cell over black.
    alw::albitmap alphaSheet(80, 40);
    clear_to_color(alphaSheet.get(), makeacol32(255, 255, 255, 128));
    alw::GridSprite translucent;
    translucent.setGrid(alphaSheet.get(), zul::Point(2, 1));
    translucent.setAlpha(true);
    alw::albitmap black = solid(50, 50, makecol(0, 0, 0));
    translucent.draw(0, 0, black.get());
    EXPECT_NEAR(getr32(getpixel(black.get(), 10, 10)), 128, 2);
    EXPECT_EQ(rgb(getpixel(black.get(), 45, 45)), 0);
}

TEST_F(DisplayEventTest, TextBoxSizeMarginAndFrame) {
    const std::string line = "Income of the turn";
    alw::TextEvent automatic(0, 0, -1, line, font, 0, -1, -1, 5, 0, 0);
    EXPECT_EQ(automatic.getSize().x, font->getTextBlockWidth(line) + 10);
    EXPECT_EQ(automatic.getSize().y, font->getHeight());

    // An explicit width wraps at word boundaries to that width less the margins (the text
    // starts 5 pixels in and ends 5 before the box's edge).
    const std::string two = "word word";
    const int width = font->getTextWidth("word word") - 1;
    alw::TextEvent wrapped(0, 0, width, two, font, 0, -1, -1, 5, 0, 0);
    EXPECT_EQ(wrapped.getLines().size(), 2u);
    EXPECT_EQ(wrapped.getSize(), zul::Point(width, font->getTextBlockHeight(2, 2)));

    // An empty text is one empty line: a box one line tall whose frame is drawn, 2 pixels out.
    auto* empty = new alw::TextEvent(50, 60, 40, "", font, makecol(255, 255, 255), makecol(0, 90, 0), -1, 5, 2,
                                     makecol(255, 0, 255));
    EXPECT_EQ(empty->getLines().size(), 1u);
    EXPECT_EQ(empty->getSize(), zul::Point(40, font->getHeight()));
    manager.postEvent(empty);
    frame();
    const int frameColor = rgb(makecol(255, 0, 255));
    EXPECT_EQ(rgb(getpixel(screen, 48, 58)), frameColor);
    EXPECT_EQ(rgb(getpixel(screen, 50 + 40 + 2, 60 + font->getHeight() + 2)), frameColor);
    // The background at opacity 128 over the frame's background.
    const int inside = getpixel(screen, 60, 65);
    EXPECT_NEAR(getg32(inside), 20 + (90 - 20) * 128 / 256, 2);
    EXPECT_NE(manager.findEvent(empty->getId()), nullptr) << "no lifetime: it stays";
}

// Boxes of every kind hold their letters, descenders and underscores with them, in the game's
// faces: every pixel of ink lies on the box's background with a pixel of it all round, and a
// pixel clear of the frame line (on the box's first row and column at offset 0, past its last
// ones, or further out).
TEST_F(DisplayEventTest, TextBoxHoldsItsLettersClearOfItsEdgesAndFrame) {
    alw::init_colors();
    struct Face {
        const char* name;
        int size;
    };
    const Face faces[] = {{"Sylfaen", 15}, {"Play-Regular", 14}, {"QuattrocentoSans-Regular", 12}};
    const int magenta = makecol(255, 0, 255);
    const int brown = makecol(109, 95, 77);  // a tooltip's frame
    struct Case {
        const char* name;
        int frameOffset;
        int frameColor;
        std::function<alw::TextEvent*(alw::Font*)> make;
    };
    const Case cases[] = {
        {"a tooltip (its frame on the box)", 0, brown,
         [](alw::Font* f) {
             return new alw::ToolTipEvent(100, 100, -1, "tf_t1_gjpqy.sav", f, alw::color_black, alw::color_parchment,
                                          -1);
         }},
        {"a pop-up of three lines (its frame 3 px out)", 3, magenta,
         [&](alw::Font* f) {
             return new alw::TextEvent(100, 100, -1, "Game saved as\n< saves/tf_t1_gjpqy.sav >\njump_quay", f,
                                       alw::color_black, alw::color_parchment, -1, 8, 3, magenta);
         }},
        {"no margin, its frame on the box", 0, magenta,
         [&](alw::Font* f) {
             return new alw::TextEvent(100, 100, -1, "Jumpy_gqy", f, alw::color_black, alw::color_parchment, -1, 0, 0,
                                       magenta);
         }},
        {"a width given as wide as its line (its frame 1 px out)", 1, magenta,
         [&](alw::Font* f) {
             return new alw::TextEvent(100, 100, f->getTextWidth("tf_t1_gjpqy quay_jpg"), "tf_t1_gjpqy quay_jpg", f,
                                       alw::color_black, alw::color_parchment, -1, 5, 1, magenta);
         }},
    };
    for (const Face& face : faces) {
        alw::Font* f = alw::FontLibrary::getInstance()->getFont(face.name, face.size, 0);
        ASSERT_NE(f, nullptr) << face.name;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(face.name) + " " + std::to_string(face.size) + ": " + c.name);
            manager.deleteAllEvents();
            alw::TextEvent* text = c.make(f);
            text->setOpacity(255);
            const zul::Point size = text->getSize();
            const int offset = c.frameOffset;
            manager.postEvent(text);
            frame();
            // The background where no letter reaches: the box's last pixel.
            const int boxColor = rgb(getpixel(screen, 100 + size.x - 1, 100 + size.y - 1));
            int ink = 0;
            std::string fault;
            for (int y = 100 - offset - 4; y <= 100 + size.y + offset + 4; ++y)
                for (int x = 100 - offset - 4; x <= 100 + size.x + offset + 4; ++x) {
                    const int p = rgb(getpixel(screen, x, y));
                    if (p == rgb(background) || p == boxColor || p == rgb(c.frameColor))
                        continue;
                    ++ink;
                    const bool onBox = x >= 101 && y >= 101 && x <= 100 + size.x - 2 && y <= 100 + size.y - 2;
                    const bool clear = x >= 100 - offset + 2 && y >= 100 - offset + 2 &&
                                       x <= 100 + size.x + offset - 2 && y <= 100 + size.y + offset - 2;
                    if ((!onBox || !clear) && fault.empty())
                        fault = "ink at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            EXPECT_GT(ink, 0) << "no letter drawn";
            EXPECT_TRUE(fault.empty()) << fault << " of the box (100, 100) " << size.x << " x " << size.y
                                       << " is not a pixel inside it, clear of its frame " << offset << " px out";
        }
    }
}

}  // namespace
