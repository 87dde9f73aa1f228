// One frame of the GUI toolkit at 1024 x 768 x 32 in a real window (run under Xvfb):
// a full-screen picture blitted into the back buffer, 20 text events with a background,
// 40 sprite events of 40 x 40 frames, an open menu of 8 items, the game's own pointer and the
// flip to the window. Beside it, the parts alone, and the bare blit and flip that every frame
// pays whatever it shows.
//
// Run by hand in the repository root (it reads the generated skin and fonts):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_alw_frame
// (QV_BENCH_SHOT=frame.png also saves the last whole frame as a picture.)
// Goal: the whole frame under 5 ms on average (30% of one core at 60 frames per second).
#include <allegro.h>
#include <loadpng.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "alw/datafile.h"
#include "alw/display_event.h"
#include "alw/double_buffer.h"
#include "alw/font_library.h"
#include "alw/menu.h"
#include "alw/resource_manager.h"
#include "alw/sprite.h"
#include "zul/log.h"
#include "zul/mouse.h"

namespace {

// The pointer always in the middle of the window, so that the game's pointer is drawn.
class CentredPointer : public zul::PointerDevice {
public:
    zul::Point position() const override { return zul::Point(512, 384); }
    zul::Point screenSize() const override { return zul::Point(1024, 768); }
};

MENU eight_items[] = {
    {const_cast<char*>("Move"), nullptr, nullptr, 0, nullptr},
    {const_cast<char*>("Attack"), nullptr, nullptr, 0, nullptr},
    {const_cast<char*>("Defend"), nullptr, nullptr, 0, nullptr},
    {const_cast<char*>("Split"), nullptr, nullptr, 0, nullptr},
    {const_cast<char*>("Join"), nullptr, nullptr, 0, nullptr},
    {const_cast<char*>("Deploy"), nullptr, nullptr, 0, nullptr},
    {const_cast<char*>("Disband"), nullptr, nullptr, 0, nullptr},
    {const_cast<char*>("Info"), nullptr, nullptr, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, nullptr},
};

// The window, the skin, the fonts and the pictures, made once for every benchmark.
struct Scene {
    alw::albitmap background;
    alw::albitmap sheet;  // 4 frames of 40 x 40
    alw::Font* font = nullptr;
    CentredPointer pointer;

    Scene() {
        zul::get_log().enabled = false;
        if (chdir(QV_SOURCE_DIR) != 0 || allegro_init() != 0 || install_timer() != 0 || install_mouse() < 0) {
            std::fprintf(stderr, "no Allegro\n");
            std::exit(1);
        }
        set_color_depth(32);
        if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 1024, 768, 0, 0) != 0) {
            std::fprintf(stderr, "no window: %s\n", allegro_error);
            std::exit(1);
        }
        alw::init_colors();
        zul::install_pointer_device(&pointer);
        alw::DoubleBuffer::draw_own_mouse(true);
        alw::DoubleBuffer::init();
        alw::ResourceManager::getInstance()->addDataFile("gui/dialogs",
                                                         std::make_unique<alw::aldatafile>("gui/dialogs.dat"));
        alw::FontLibrary::init();
        alw::FontLibrary::getInstance()->scanFontFolder("assets/fonts/library/");
        font = alw::FontLibrary::getInstance()->getFont("Sylfaen", 15, 0);

        background.reset(alw::create_bitmap32(1024, 768));
        for (int y = 0; y < 768; y += 16)
            rectfill(background.get(), 0, y, 1023, y + 15, makecol(y / 4, 80, 255 - y / 4));
        sheet.reset(alw::create_bitmap32(160, 40));
        clear_to_color(sheet.get(), bitmap_mask_color(sheet.get()));
        for (int i = 0; i < 4; ++i)
            circlefill(sheet.get(), i * 40 + 20, 20, 10 + i * 3, makecol(255, 60 * i, 0));
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void add_texts(alw::SpriteManager& manager) {
    for (int i = 0; i < 20; ++i) {
        auto* text = new alw::TextEvent(20.0f + (i % 4) * 250, 20.0f + (i / 4) * 140, -1,
                                        "Gold +" + std::to_string(50 + i) + "\nMana +12", scene().font,
                                        alw::color_yellow, alw::color_dark_gray, -1, 5, 1, alw::color_gold);
        text->setPriority(300000);
        manager.postEvent(text);
    }
}

void add_sprites(alw::SpriteManager& manager) {
    for (int i = 0; i < 40; ++i) {
        auto* sprite = new alw::GridSprite;
        sprite->setGrid(scene().sheet.get(), zul::Point(4, 1));
        sprite->setFps(30);
        auto* event = new alw::SpriteEvent(40.0f + (i % 10) * 95, 60.0f + (i / 10) * 170, sprite, true);
        event->setPriority(200000);
        manager.postEvent(event);
    }
}

// What the benchmark draws besides the blit and the flip.
enum Parts { kNothing = 0, kTexts = 1, kSprites = 2, kMenu = 4, kAll = 7 };

void frame_loop(benchmark::State& state, int parts) {
    Scene& s = scene();
    alw::SpriteManager sprites;
    alw::MenuManager menus;
    if (parts & kTexts)
        add_texts(sprites);
    if (parts & kSprites)
        add_sprites(sprites);
    if (parts & kMenu)
        menus.postEvent(new alw::MenuEvent(new alw::AllegroMenu(eight_items, false), 600, 300));
    for (auto _ : state) {
        alw::blit_to_buffer(0, 0, s.background.get());
        sprites.processEvents(alw::SpriteEventHandler(1, INT_MIN, alw::kLayersUnderDialogsMax));
        menus.processEvents(zul::EventHandler(1));
        sprites.processEvents(alw::SpriteEventHandler(1, alw::kLayersOverDialogsMin, INT_MAX));
        alw::DoubleBuffer::flip();
    }
    benchmark::DoNotOptimize(menus.hasEvents());
    // QV_BENCH_SHOT=<file.png>: the last frame of the whole-frame benchmark, to look at.
    const char* shot = std::getenv("QV_BENCH_SHOT");
    if (shot && parts == kAll) {
        alw::albitmap picture(create_bitmap_ex(24, SCREEN_W, SCREEN_H));
        blit(screen, picture.get(), 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        save_png(shot, picture.get(), nullptr);
    }
}

void BM_FullFrame(benchmark::State& state) { frame_loop(state, kAll); }
void BM_BlitAndFlipOnly(benchmark::State& state) { frame_loop(state, kNothing); }
void BM_With20Texts(benchmark::State& state) { frame_loop(state, kTexts); }
void BM_With40Sprites(benchmark::State& state) { frame_loop(state, kSprites); }
void BM_WithOpenMenu(benchmark::State& state) { frame_loop(state, kMenu); }

BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlitAndFlipOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_With20Texts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_With40Sprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WithOpenMenu)->Unit(benchmark::kMillisecond);

}  // namespace
