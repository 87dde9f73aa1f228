// alw::draw_bitmap: masked, translucent and alpha-channel drawing of a small picture with one
// pixel of each kind onto a gray background; the translucent fill.
#include <gtest/gtest.h>

#include <cstdlib>

#include "alw/bitmap.h"
#include "alw/draw_bitmap.h"
#include "pixels.h"
#include "screen.h"

namespace {

class DrawBitmapTest : public ::testing::Test {
protected:
    void SetUp() override {
        QV_REQUIRE_SCREEN(320, 200);
        // Mask colour; solid red; half-transparent green; fully transparent blue.
        source.reset(alw::create_bitmap32(4, 1));
        putpixel(source.get(), 0, 0, MASK_COLOR_32);
        putpixel(source.get(), 1, 0, makeacol32(255, 0, 0, 255));
        putpixel(source.get(), 2, 0, makeacol32(0, 255, 0, 128));
        putpixel(source.get(), 3, 0, makeacol32(0, 0, 255, 0));
        target.reset(alw::create_bitmap32(6, 3));
    }

    // The target's row after drawing the source at (1, 1) over gray 100.
    void draw(bool alpha, int opacity) {
        target.clear(makecol32(100, 100, 100));
        alw::draw_bitmap(source.get(), target.get(), 1, 1, alpha, opacity);
    }
    void expectPixel(int i, int r, int g, int b, const char* what) {
        const int c = getpixel(target.get(), 1 + i, 1);
        EXPECT_NEAR(getr32(c), r, 2) << what << " pixel " << i;
        EXPECT_NEAR(getg32(c), g, 2) << what << " pixel " << i;
        EXPECT_NEAR(getb32(c), b, 2) << what << " pixel " << i;
    }
    // Only the source's four pixels may change.
    void expectRestUntouched() {
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x)
                if (y != 1 || x < 1 || x > 4) {
                    ASSERT_EQ(getpixel(target.get(), x, y) & 0xFFFFFF, makecol32(100, 100, 100)) << x << "," << y;
                }
    }

    alw::albitmap source;
    alw::albitmap target;
};

TEST_F(DrawBitmapTest, MaskedWithoutOpacity) {
    draw(false, -1);
    expectPixel(0, 100, 100, 100, "mask");
    expectPixel(1, 255, 0, 0, "masked");
    expectPixel(2, 0, 255, 0, "masked");
    expectPixel(3, 0, 0, 255, "masked");
    expectRestUntouched();
}

TEST_F(DrawBitmapTest, TranslucentAtTheOpacity) {
    // 100 + (v - 100) * opacity / 256, the mask colour skipped.
    draw(false, 128);
    expectPixel(0, 100, 100, 100, "translucent");
    expectPixel(1, 177, 50, 50, "translucent");
    expectPixel(2, 50, 177, 50, "translucent");
    draw(false, 0);
    for (int i = 0; i < 4; ++i)
        expectPixel(i, 100, 100, 100, "opacity 0");
    expectRestUntouched();
}

// Drawing on 32-bit pictures does its own sums: masked, translucent and through the alpha
// channel, the pixels (the alpha byte too) are Allegro's own, for every colour against every
// background, the mask colour skipped, and cut where the target's clipping rectangle ends (on
// each side). The translucent fill's are those of rectfill in Allegro's translucent mode.
TEST_F(DrawBitmapTest, PixelsAreAllegrosOwnAlsoWhereTheTargetClipsThePicture) {
    alw::albitmap picture(alw::create_bitmap32(37, 23));
    std::srand(7);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            putpixel(picture.get(), x, y,
                     (x + y) % 11 == 0 ? MASK_COLOR_32
                                       : makeacol32(std::rand() % 256, std::rand() % 256, std::rand() % 256,
                                                    (x + y) % 7 == 0 ? 0 : std::rand() % 256));
    alw::albitmap ours(alw::create_bitmap32(64, 48));
    alw::albitmap allegros(alw::create_bitmap32(64, 48));
    const auto background = [](BITMAP* b) {
        for (int y = 0; y < b->h; ++y)
            for (int x = 0; x < b->w; ++x)
                putpixel(b, x, y, makeacol32(x * 4, y * 5, (x * y) % 256, (x * 7 + y) % 256));
    };
    const struct {
        int x, y;
    } places[] = {{5, 6}, {-10, -7}, {40, 30}, {-40, 60}, {58, -20}, {3, 2}};
    enum Kind { Masked, Translucent, Alpha, Fill };
    const struct {
        Kind kind;
        int opacity;
    } cases[] = {{Masked, -1},      {Alpha, -1},       {Alpha, 0},  {Alpha, 100}, {Alpha, 255},      {Alpha, 400},
                 {Translucent, 0},  {Translucent, 1},  {Translucent, 100},         {Translucent, 225},
                 {Translucent, 255}, {Fill, 0},        {Fill, 100}, {Fill, 255}};
    const int fillColour = makeacol32(200, 30, 90, 40);
    for (const auto& drawn : cases)
        for (const auto& at : places) {
            SCOPED_TRACE(testing::Message() << "kind " << drawn.kind << " opacity " << drawn.opacity << " at "
                                            << at.x << ", " << at.y);
            for (BITMAP* b : {ours.get(), allegros.get()}) {
                background(b);
                set_clip_rect(b, 3, 2, 60, 44);
            }
            switch (drawn.kind) {
                case Masked:
                    alw::draw_bitmap(picture.get(), ours.get(), at.x, at.y, false, -1);
                    masked_blit(picture.get(), allegros.get(), 0, 0, at.x, at.y, picture.get()->w, picture.get()->h);
                    break;
                case Translucent:
                    alw::draw_bitmap(picture.get(), ours.get(), at.x, at.y, false, drawn.opacity);
                    set_trans_blender(0, 0, 0, drawn.opacity);
                    draw_trans_sprite(allegros.get(), picture.get(), at.x, at.y);
                    break;
                case Alpha: {
                    alw::draw_bitmap(picture.get(), ours.get(), at.x, at.y, true, drawn.opacity);
                    // At an opacity: Allegro's drawing of the copy with its alpha lowered.
                    const alw::albitmap faded(drawn.opacity < 0 ? alw::create_copy(picture.get())
                                                                : alw::create_faded_copy(picture.get(), drawn.opacity));
                    set_alpha_blender();
                    draw_trans_sprite(allegros.get(), faded.get(), at.x, at.y);
                    break;
                }
                case Fill:
                    // Corners in either order.
                    alw::fill_translucent(ours.get(), at.x + 30, at.y + 20, at.x, at.y, fillColour, drawn.opacity);
                    set_trans_blender(0, 0, 0, drawn.opacity);
                    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
                    rectfill(allegros.get(), at.x, at.y, at.x + 30, at.y + 20, fillColour);
                    solid_mode();
                    break;
            }
            set_clip_rect(ours.get(), 0, 0, 63, 47);
            set_clip_rect(allegros.get(), 0, 0, 63, 47);
            EXPECT_TRUE(qvtest::same_pixels(ours.get(), allegros.get()));
        }
}

TEST_F(DrawBitmapTest, ThroughTheAlphaChannelScaledByTheOpacity) {
    // No opacity, and opacity 255 (or above, limited to 255), draw with the channel as it is.
    for (int opacity : {-1, 255, 400}) {
        draw(true, opacity);
        expectPixel(1, 255, 0, 0, "alpha");
        expectPixel(2, 50, 177, 50, "alpha");
        expectPixel(3, 100, 100, 100, "alpha");
        expectRestUntouched();
    }
    // Opacity 128 lowers every alpha by 127: red to 128, green to 1.
    draw(true, 128);
    expectPixel(1, 177, 50, 50, "opacity 128");
    expectPixel(2, 100, 101, 100, "opacity 128");
    draw(true, 0);
    for (int i = 0; i < 4; ++i)
        expectPixel(i, 100, 100, 100, "opacity 0");
    expectRestUntouched();
    // The source keeps its own channel.
    EXPECT_EQ(geta32(getpixel(source.get(), 2, 0)), 128);
}

TEST_F(DrawBitmapTest, NullPicturesDrawNothing) {
    target.clear(makecol32(100, 100, 100));
    alw::draw_bitmap(nullptr, target.get(), 0, 0, true, 100);
    alw::draw_bitmap(source.get(), nullptr, 0, 0, false, -1);
    expectRestUntouched();
}

}  // namespace
