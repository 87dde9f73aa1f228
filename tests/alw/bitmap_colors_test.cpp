// Picture handles and the colour table on a real 32-bit screen.
#include <gtest/gtest.h>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "pixels.h"
#include "screen.h"

namespace {

// Each test needs a real 800x600 screen, since conversions and colour values depend on it.
class BitmapTest : public ::testing::Test {
protected:
    void SetUp() override { QV_REQUIRE_SCREEN(800, 600); }
};

// A w x h picture whose every pixel has its own colour.
BITMAP* numbered_bitmap(int w, int h) {
    // Pixel (x, y) gets colour (20x, 20y, 100), so colours stay distinct while x and y are below
    // 13; for example (3,2) is (60, 40, 100).
    BITMAP* bmp = alw::create_bitmap32(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            putpixel(bmp, x, y, makecol32(x * 20, y * 20, 100));
    return bmp;
}

// A new handle, a copy and a scaled copy are all 32-bit even from a 16-bit source, and pure red
// survives the conversion.
TEST_F(BitmapTest, NewPicturesHave32BitsWhateverTheSource) {
    alw::albitmap made(12, 7);
    EXPECT_EQ(bitmap_color_depth(made.get()), 32);
    EXPECT_EQ(made.getSize(), zul::Point(12, 7));
    BITMAP* source16 = create_bitmap_ex(16, 5, 4);
    clear_to_color(source16, makecol16(255, 0, 0));
    alw::albitmap copy(alw::create_copy(source16));
    EXPECT_EQ(bitmap_color_depth(copy.get()), 32);
    EXPECT_EQ(getpixel(copy.get(), 2, 2), makecol32(255, 0, 0));
    alw::albitmap scaled(alw::create_scaled_copy(source16, 10, 2));
    EXPECT_EQ(bitmap_color_depth(scaled.get()), 32);
    EXPECT_EQ(scaled.getSize(), zul::Point(10, 2));
    destroy_bitmap(source16);
}

// Percent scaling truncates: 3x5 at 50 % is 1.5 by 2.5, so 1x2, and at 150 % by 210 % it is 4.5 by
// 10.5, so 4x10.
TEST_F(BitmapTest, ScaledCopyPercentTruncatesTheSize) {
    alw::albitmap picture(3, 5);
    alw::albitmap half(picture.getScaledCopyPercent(50, 50));
    EXPECT_EQ(half.getSize(), zul::Point(1, 2));
    alw::albitmap grown(picture.getScaledCopyPercent(150, 210));
    EXPECT_EQ(grown.getSize(), zul::Point(4, 10));
}

// Copying makes a separate picture with the same pixels, so writing to the copy leaves the
// original alone; self-assignment through an alias keeps the same picture and its pixels.
TEST_F(BitmapTest, CopiesAreDeepAndSelfAssignmentKeepsThePicture) {
    alw::albitmap original(numbered_bitmap(4, 3));
    alw::albitmap copy(original);
    EXPECT_NE(copy.get(), original.get());
    EXPECT_TRUE(qvtest::same_pixels(copy.get(), original.get()));
    putpixel(copy.get(), 0, 0, makecol32(1, 2, 3));
    EXPECT_NE(getpixel(original.get(), 0, 0), makecol32(1, 2, 3));

    BITMAP* held = original.get();
    alw::albitmap& alias = original;
    original = alias;
    EXPECT_EQ(original.get(), held);
    EXPECT_EQ(getpixel(original.get(), 3, 2), makecol32(60, 40, 100));

    alw::albitmap other(2, 2);
    other = original;
    EXPECT_TRUE(qvtest::same_pixels(other.get(), original.get()));
}

// release() hands the picture to the caller and empties the handle, so the picture outlives the
// handle's scope and the caller must destroy it.
TEST_F(BitmapTest, ReleasedPictureOutlivesTheHandle) {
    BITMAP* released = nullptr;
    {
        alw::albitmap handle(numbered_bitmap(3, 3));
        released = handle.release();
        EXPECT_TRUE(handle.empty());
    }
    EXPECT_EQ(getpixel(released, 2, 1), makecol32(40, 20, 100));
    destroy_bitmap(released);
}

// Pasting the 4x4 source at (5,6) covers cells 5 to 8 by 6 to 9, so (4,6) stays black; blitPart of
// Rect(1,2,3,4) copies a 2-wide area starting at source (1,2) to the canvas origin.
TEST_F(BitmapTest, ResizePasteAndBlitPartPlacePixels) {
    alw::albitmap canvas(10, 10);
    canvas.clear(makecol32(0, 0, 0));
    BITMAP* source = numbered_bitmap(4, 4);
    canvas.paste(5, 6, source);
    EXPECT_EQ(getpixel(canvas.get(), 5, 6), getpixel(source, 0, 0));
    EXPECT_EQ(getpixel(canvas.get(), 8, 9), getpixel(source, 3, 3));
    EXPECT_EQ(getpixel(canvas.get(), 4, 6), makecol32(0, 0, 0));

    canvas.clear(makecol32(0, 0, 0));
    canvas.blitPart(source, zul::Rect(1, 2, 3, 4), zul::Point(0, 0));
    EXPECT_EQ(getpixel(canvas.get(), 0, 0), getpixel(source, 1, 2));
    EXPECT_EQ(getpixel(canvas.get(), 1, 1), getpixel(source, 2, 3));
    EXPECT_EQ(getpixel(canvas.get(), 2, 0), makecol32(0, 0, 0)) << "area is x2 - x1 wide";

    canvas.resize(20, 5);
    EXPECT_EQ(canvas.getSize(), zul::Point(20, 5));
    destroy_bitmap(source);
}

// A missing file leaves a new handle empty and also empties a handle that held a picture; the
// existing advisor picture is 128x128.
TEST_F(BitmapTest, LoadingAMissingImageLeavesTheHandleEmpty) {
    alw::albitmap picture("assets/images/no_such_picture.bmp");
    EXPECT_TRUE(picture.empty());
    picture.reset(alw::create_bitmap32(2, 2));
    picture.load("assets/images/no_such_picture.bmp");
    EXPECT_TRUE(picture.empty());
    picture.load("assets/images/human_advisor.bmp");
    EXPECT_EQ(picture.getSize(), zul::Point(128, 128));
}

TEST_F(BitmapTest, ColourTableHoldsTheNamedColours) {
    struct Named {
        // Each entry holds a reference to the colour constant, so the check reads its value at run
        // time, after the screen is set up.
        const int& value;
        int r, g, b;
    };
    const Named table[] = {
        {alw::color_black, 0, 0, 0},          {alw::color_white, 255, 255, 255},
        {alw::color_red, 255, 0, 0},          {alw::color_dark_red, 204, 0, 0},
        {alw::color_yellow, 255, 255, 0},     {alw::color_green, 0, 160, 0},
        {alw::color_lime, 0, 255, 0},         {alw::color_dark_green, 0, 120, 0},
        {alw::color_darker_green, 0, 60, 0},  {alw::color_olive, 85, 107, 47},
        {alw::color_gray, 100, 100, 100},     {alw::color_dark_gray, 50, 50, 50},
        {alw::color_slate, 108, 123, 139},    {alw::color_dark_rose, 100, 50, 50},
        {alw::color_brown, 72, 32, 16},       {alw::color_navy, 0, 0, 90},
        {alw::color_blue, 0, 0, 150},         {alw::color_gold, 255, 236, 139},
        {alw::color_parchment, 221, 204, 157}, {alw::color_light_blue, 173, 216, 230},
        {alw::color_azure, 0, 115, 207},      {alw::color_mask, 255, 0, 255},
    };
    for (const Named& c : table)
        EXPECT_EQ(c.value, makecol(c.r, c.g, c.b)) << c.r << "," << c.g << "," << c.b;
    // The mask colour equals Allegro's 32-bit mask colour, so masked drawing skips it.
    EXPECT_EQ(alw::color_mask, MASK_COLOR_32);
}

}  // namespace
