// The back buffer and the game's own pointer, in a real window with the X pointer moved by
// xdotool: what flip puts on the screen, read back as a 24-bit screenshot.
#include <gtest/gtest.h>

#include <string>

#include "alw/bitmap.h"
#include "alw/double_buffer.h"
#include "alw/mouse.h"
#include "pixels.h"
#include "pointer_input.h"
#include "zul/log_capture.h"
#include "zul/mouse.h"

namespace {

using qvtest::screenshot;

// Copies a picture into a new 24-bit bitmap of the same size, with blit converting the depth, so
// its pixels can be compared value for value with a screenshot that is read back as 24-bit.
alw::albitmap as24(BITMAP* picture) {
    alw::albitmap copy(create_bitmap_ex(24, picture->w, picture->h));
    blit(picture, copy.get(), 0, 0, 0, 0, picture->w, picture->h);
    return copy;
}

// The number of pixels in which two pictures of one size differ; the first one in `where`.
int differences(BITMAP* a, BITMAP* b, std::string* where = nullptr) {
    // Reads b over a's width and height, so b must be at least as large as a.
    int count = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (getpixel(a, x, y) != getpixel(b, x, y)) {
                // The post-increment makes only the first differing pixel fill `where`.
                if (count++ == 0 && where)
                    *where = std::to_string(x) + "," + std::to_string(y);
            }
    return count;
}

class DoubleBufferTest : public ::testing::Test {
protected:
    void SetUp() override { QV_REQUIRE_INPUT_SCREEN(800, 600); }
    // Deinit first, then switch back to the system pointer, so the next test starts with no
    // instance and with the pointer mode that init otherwise uses.
    void TearDown() override {
        alw::DoubleBuffer::deinit();
        alw::DoubleBuffer::draw_own_mouse(false);
    }

    // A frame with something in every part: stripes of colour.
    static void paintFrame() {
        // Stripes are 20 pixels wide and their colour follows their left edge; for example, the
        // stripe at x = 40 gets makecol(40, 130, 160).
        BITMAP* buffer = alw::DoubleBuffer::getBuffer();
        for (int x = 0; x < buffer->w; x += 20)
            rectfill(buffer, x, 0, x + 19, buffer->h - 1, makecol(x % 256, 90 + x % 100, 200 - x % 150));
    }

    static bool pointerAt(int x, int y) {
        // Returns false if wait_until gives up before zul reports the pointer at exactly (x, y).
        return qvtest::wait_until([&] { return zul::get_mouse_position() == zul::Point(x, y); });
    }
};

TEST_F(DoubleBufferTest, OwnPointerIsDrawnAtThePointerIntoTheCopy) {
    qvtest::LogCapture log;
    alw::DoubleBuffer::draw_own_mouse(true);
    alw::DoubleBuffer::init();
    // The log is checked right after init, because with the game's own pointer init must not turn
    // on Allegro's hardware cursor.
    EXPECT_FALSE(log.contains("enable_hardware_cursor")) << "no hardware cursor asked for";
    ASSERT_TRUE(alw::DoubleBuffer::isInitialized());
    BITMAP* buffer = alw::DoubleBuffer::getBuffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->w, 800);
    EXPECT_EQ(buffer->h, 600);
    EXPECT_EQ(gui_get_screen(), buffer) << "Allegro's GUI draws into the back buffer";
    ASSERT_NE(mouse_sprite, nullptr);

    ASSERT_TRUE(qvtest::move_pointer(200, 150));
    ASSERT_TRUE(pointerAt(200, 150));
    paintFrame();
    // The expected frame is the painted frame plus the sprite at the pointer's place, which is
    // what flip should put on the screen.
    alw::albitmap expected(alw::create_copy(buffer));
    draw_sprite(expected.get(), mouse_sprite, 200, 150);
    // `plain` is taken before flip, so it is the frame exactly as painted, without the pointer.
    alw::albitmap plain = as24(buffer);
    alw::DoubleBuffer::flip();

    alw::albitmap shot = screenshot("own_cursor");
    std::string where;
    EXPECT_EQ(differences(shot.get(), as24(expected.get()).get(), &where), 0) << "first at " << where;
    // The pointer must also leave a mark, so that a flip which drew no pointer cannot pass by
    // matching `plain` by chance.
    EXPECT_GT(differences(shot.get(), plain.get()), 0) << "the pointer is in the picture";
}

TEST_F(DoubleBufferTest, NoPointerWhenHiddenOrOffTheWindow) {
    alw::DoubleBuffer::draw_own_mouse(true);
    alw::DoubleBuffer::init();
    BITMAP* buffer = alw::DoubleBuffer::getBuffer();
    ASSERT_TRUE(qvtest::move_pointer(300, 200));
    ASSERT_TRUE(pointerAt(300, 200));

    // A hidden pointer leaves the flipped frame equal to what was painted.
    alw::DoubleBuffer::setMouseVisible(false);
    paintFrame();
    alw::albitmap plain = as24(buffer);
    alw::DoubleBuffer::flip();
    EXPECT_EQ(differences(screenshot("hidden_cursor").get(), plain.get()), 0) << "hidden";

    alw::DoubleBuffer::setMouseVisible(true);
    ASSERT_TRUE(qvtest::xdo("mousemove 1100 900"));  // the X screen is larger than the window
    ASSERT_TRUE(qvtest::wait_until([] { return !zul::is_mouse_on_screen(); }));
    // Once the pointer leaves the window, zul reports the position as (-1, -1).
    EXPECT_EQ(zul::get_mouse_position(), zul::Point(-1, -1));
    paintFrame();
    alw::albitmap frame = as24(buffer);
    alw::DoubleBuffer::flip();
    EXPECT_EQ(differences(screenshot("cursor_off_window").get(), frame.get()), 0) << "off the window";
}

TEST_F(DoubleBufferTest, AlphaPointerBlendsTheSpriteThroughItsChannel) {
    alw::DoubleBuffer::draw_own_mouse(true);
    alw::DoubleBuffer::init();
    alw::DoubleBuffer::setAlphaCursor(true);
    ASSERT_TRUE(qvtest::move_pointer(40, 30));
    ASSERT_TRUE(pointerAt(40, 30));
    BITMAP* buffer = alw::DoubleBuffer::getBuffer();
    paintFrame();
    alw::albitmap expected(alw::create_copy(buffer));
    // The expected frame is blended through the sprite's alpha channel, as the alpha cursor should
    // be.
    set_alpha_blender();
    draw_trans_sprite(expected.get(), mouse_sprite, 40, 30);
    // Allegro's blender is global state, so the alpha blender is replaced here and later drawing
    // does not inherit it.
    set_trans_blender(0, 0, 0, 0);
    alw::DoubleBuffer::flip();
    EXPECT_EQ(differences(screenshot("alpha_cursor").get(), as24(expected.get()).get()), 0);
}

TEST_F(DoubleBufferTest, CursorModeChosenBeforeInitAppliesAndInitTwiceKeepsTheBuffer) {
    qvtest::LogCapture log;
    alw::DoubleBuffer::draw_own_mouse(false);
    alw::DoubleBuffer::setMouseVisible(false);  // no instance: nothing to set
    alw::DoubleBuffer::init();
    BITMAP* first = alw::DoubleBuffer::getBuffer();
    // The mode chosen before init is logged as 0 during init, and the system pointer is requested.
    EXPECT_TRUE(log.contains("DoubleBuffer::draw_own_mouse() -> 0"));
    EXPECT_TRUE(log.contains("enable_hardware_cursor() - >")) << "the system pointer is asked for";
    // A second init must keep the same back buffer rather than make a new one.
    alw::DoubleBuffer::init();
    EXPECT_EQ(alw::DoubleBuffer::getBuffer(), first);

    // With the system pointer the copy is the frame as drawn.
    paintFrame();
    alw::DoubleBuffer::flip();
    alw::albitmap shot = screenshot("system_cursor");
    // scare_mouse takes Allegro's pointer off the screen, so the second screenshot compares only
    // the frame.
    scare_mouse();  // Allegro's own pointer may sit on the screen: read the frame without it
    alw::albitmap clean = screenshot("system_cursor_scared");
    unscare_mouse();
    EXPECT_EQ(differences(clean.get(), as24(first).get()), 0);
}

TEST_F(DoubleBufferTest, DeinitLogsOnlyWhenThereIsAnInstance) {
    {
        qvtest::LogCapture log;
        // With no instance, deinit writes nothing to the log.
        alw::DoubleBuffer::deinit();
        EXPECT_EQ(log.text(), "");
    }
    alw::DoubleBuffer::init();
    qvtest::LogCapture log;
    alw::DoubleBuffer::deinit();
    EXPECT_TRUE(log.contains("[alw::DoubleBuffer::deinit] DoubleBuffer::deinit()"));
    EXPECT_FALSE(alw::DoubleBuffer::isInitialized());
    EXPECT_EQ(alw::DoubleBuffer::getBuffer(), nullptr);
    // Deinit must point Allegro's GUI back at the screen; otherwise the GUI would keep drawing
    // into the freed buffer.
    EXPECT_EQ(gui_get_screen(), screen) << "Allegro's GUI no longer points at the freed buffer";
}

TEST_F(DoubleBufferTest, BufferHelpersDrawIntoTheBackBuffer) {
    alw::DoubleBuffer::init();
    BITMAP* buffer = alw::DoubleBuffer::getBuffer();
    clear_to_color(buffer, makecol(0, 0, 0));
    alw::albitmap red(4, 4);
    red.clear(makecol(255, 0, 0));
    // The top-left pixel of the red square becomes the mask colour, so the three helpers can be
    // told apart by what each does with that pixel.
    putpixel(red.get(), 0, 0, bitmap_mask_color(red.get()));
    alw::blit_to_buffer(10, 10, red.get());
    alw::draw_to_buffer(20, 10, red.get());
    alw::draw_bitmap_to_buffer(30, 10, red.get(), false, -1);
    EXPECT_EQ(getpixel(buffer, 10, 10) & 0xFFFFFF, static_cast<int>(MASK_COLOR_32)) << "blit copies the mask";
    EXPECT_EQ(getpixel(buffer, 20, 10) & 0xFFFFFF, 0) << "sprite leaves the mask see-through";
    EXPECT_EQ(getpixel(buffer, 30, 10) & 0xFFFFFF, 0);
    // Pixel (1, 1) of each square, drawn at x = 10, 20 and 30, is plain red whichever helper drew
    // it.
    for (int x : {11, 21, 31})
        EXPECT_EQ(getpixel(buffer, x, 11) & 0xFFFFFF, makecol(255, 0, 0) & 0xFFFFFF) << x;
}

// The desktop drawn around the map view: the hole keeps what the buffer held, every other
// pixel of the picture's place is the picture's, wherever the hole lies (inside, across the
// picture's edges, off it, over all of it, empty).
TEST_F(DoubleBufferTest, BlitAroundAHoleLeavesTheHoleAlone) {
    alw::DoubleBuffer::init();
    BITMAP* buffer = alw::DoubleBuffer::getBuffer();
    alw::albitmap picture(120, 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            putpixel(picture.get(), x, y, makecol(x * 2, y * 2, 77));
    const int kept = makecol(1, 254, 3);
    // The holes lie inside the picture; across its right edge (300 wide); over its top-left corner
    // from outside; wholly off it; over all of it; and the empty rectangle.
    const zul::Rect holes[] = {zul::make_rect(40, 30, 50, 20), zul::make_rect(0, 10, 300, 15),
                               zul::make_rect(-20, -20, 60, 45), zul::make_rect(500, 500, 40, 40),
                               zul::make_rect(-10, -10, 400, 400), zul::Rect()};
    for (const zul::Rect& hole : holes) {
        SCOPED_TRACE(testing::Message() << "hole " << hole.x1 << "," << hole.y1 << " " << hole.getWidth() << " x "
                                        << hole.getHeight());
        clear_to_color(buffer, kept);
        alw::blit_to_buffer_around(0, 0, picture.get(), hole);
        int wrong = 0;
        // The scan runs 10 pixels past the 120 x 90 picture, so pixels outside the picture's place
        // must keep the cleared colour too.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 130; ++x) {
                // A hole covers x1 up to, but not including, x1 + width, and the same for y.
                const bool inHole = x >= hole.x1 && x < hole.x1 + hole.getWidth() && y >= hole.y1 &&
                                    y < hole.y1 + hole.getHeight();
                const bool onPicture = x < 120 && y < 90;
                const int expected = onPicture && !inHole ? getpixel(picture.get(), x, y) : kept;
                // Only the low 24 bits are compared, so bits above the colour do not count as a
                // difference.
                wrong += (getpixel(buffer, x, y) & 0xFFFFFF) != (expected & 0xFFFFFF);
            }
        EXPECT_EQ(0, wrong);
    }
}

}  // namespace
