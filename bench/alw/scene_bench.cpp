// One whole frame of the scene manager (SceneManager::doUpdate) at 1024 x 768 x 32 in a real
// window (run under Xvfb): a full-screen background under the dialogs, a non-blocking dialog
// and over it a blocking 640 x 480 dialog of 40 widgets (its frame picture, image buttons with
// captions, labels, lines, a titled box, a grid of 20 pictures, a list box of 100 items, a
// combo box, a text input, radio buttons, a paged text), a tooltip over the dialogs, the
// game's own pointer and the flip. Beside it, the same frame without the dialogs (what every
// frame pays) and the 40-widget dialog's redraw alone.
//
// Run by hand in the repository root (it reads the generated pictures and fonts):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_alw_scene
// (QV_BENCH_SHOT=scene.png also saves the last whole frame as a picture.)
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
#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/datafile.h"
#include "alw/dialog.h"
#include "alw/display_event.h"
#include "alw/double_buffer.h"
#include "alw/font_library.h"
#include "alw/input_handler.h"
#include "alw/list_box.h"
#include "alw/menu.h"
#include "alw/mouse_sprite.h"
#include "alw/resource_manager.h"
#include "alw/scene_manager.h"
#include "alw/text_input.h"
#include "alw/ui_manager.h"
#include "alw/widgets.h"
#include "zul/log.h"
#include "zul/mouse.h"

namespace {

constexpr int kW = 1024;
constexpr int kH = 768;

class CentredPointer : public zul::PointerDevice {
public:
    zul::Point position() const override { return zul::Point(kW / 2, kH / 2); }
    zul::Point screenSize() const override { return zul::Point(kW, kH); }
};

// The game's skin background: the whole picture into the back buffer, under everything.
class BackgroundEvent : public alw::DisplayEvent {
public:
    explicit BackgroundEvent(BITMAP* picture) : alw::DisplayEvent(0, 0, -1, 0), picture_(picture) {
        setPriority(100000);
    }
    void doAction() override { alw::blit_to_buffer(0, 0, picture_); }

private:
    BITMAP* picture_;
};

BITMAP* copy_of(const char* file, const char* name) {
    return alw::ResourceManager::getInstance()->getBitmapCopy(file, name);
}

// A dialog of 40 widgets at the centre of the screen.
class BigDialog : public alw::AllegroDialogBase {
public:
    BigDialog(alw::Font* font, std::vector<int>* states, std::vector<BITMAP*>* cells)
        : alw::AllegroDialogBase("Bench", (kW - 640) / 2, (kH - 480) / 2, alw::DoubleBuffer::getBuffer()) {
        addComponent(new alw::BitmapProc("frame", copy_of("gui/dialogs", "dialog640x480"), zul::Point(0, 0)));
        static const char* captions[] = {"Accept", "Cancel", "Previous", "Next", "Upgrade", "Hire",
                                         "Disband", "Info", "Attack", "Defend", "Move", "Close"};
        for (int i = 0; i < 12; ++i) {
            auto* button = new alw::ButtonProc<BigDialog>(
                font, i == 0 ? alw::ButtonBase::eExit : alw::ButtonBase::ePlain, i == 1,
                copy_of("gui/buttons", "button70x30_idle"), copy_of("gui/buttons", "button70x30_focus"),
                copy_of("gui/buttons", "button70x30_press"), zul::Point(20 + (i % 6) * 100, 420 + (i / 6) * 30 - 30),
                this, &BigDialog::onButton, captions[i], captions[i], -1);
            addComponent(button);
            if (i == 2)
                tipped = button;
        }
        for (int i = 0; i < 15; ++i)
            addComponent(new alw::Label(font, "Label number " + std::to_string(i), alw::color_black,
                                        zul::Point(20 + (i % 3) * 140, 20 + (i / 3) * 22)));
        addComponent(new alw::StaticBoxProc(font, zul::Rect(440, 20, 620, 130), "Army", alw::color_brown, -1, nullptr));
        for (int i = 0; i < 4; ++i)
            addComponent(new alw::StaticLine(alw::color_brown, zul::Point(20, 140 + i * 4), 400));
        addComponent(new alw::GridProc(zul::Grid(5, 4, 36, 36), zul::Point(getX() + 25, getY() + 170), states, cells));
        std::vector<std::string> items;
        for (int i = 0; i < 100; ++i)
            items.push_back("Item of the list " + std::to_string(i));
        addComponent(new alw::ListProc(font, zul::Rect(220, 160, 420, 320), items, alw::ListProc::Selection(3, 0),
                                       nullptr, nullptr, alw::WidgetColors(), false));
        addComponent(new alw::ComboBox(font, this, {"Easy", "Normal", "Hard"}, zul::Rect(440, 160, 620, 230)));
        addComponent(new alw::TextInputProc(font, "Name", 20, zul::Rect(440, 250, 620, 275), "Player one", 4));
        addComponent(new alw::RadioButtonProc("r1", "Day", zul::Point(440, 290), 1, 0, true, nullptr));
        addComponent(new alw::RadioButtonProc("r2", "Night", zul::Point(520, 290), 1, 0, false, nullptr));
        addComponent(new alw::StaticText(font, "A paged text of a few words,\nover two lines.", alw::color_black,
                                         zul::Point(20, 330), 400, 0, nullptr, nullptr));
    }
    void onButton() {}

    alw::DialogComponent* tipped = nullptr;
};

class SmallDialog : public alw::AllegroDialogBase {
public:
    explicit SmallDialog(alw::Font* font) : alw::AllegroDialogBase("Below", 20, 20, alw::DoubleBuffer::getBuffer()) {
        addComponent(new alw::BitmapProc("frame", copy_of("gui/dialogs", "dialog250x150"), zul::Point(0, 0)));
        addComponent(new alw::Label(font, "A dialog below", alw::color_black, zul::Point(20, 20)));
    }
};

struct Bench {
    CentredPointer pointer;
    alw::albitmap background;
    alw::albitmap cell;
    alw::Font* font = nullptr;
    std::vector<int> states;
    std::vector<BITMAP*> cells;

    Bench() {
        zul::get_log().enabled = false;
        if (chdir(QV_SOURCE_DIR) != 0 || allegro_init() != 0 || install_timer() != 0 || install_keyboard() != 0 ||
            install_mouse() < 0) {
            std::fprintf(stderr, "no Allegro\n");
            std::exit(1);
        }
        register_png_file_type();
        set_color_depth(32);
        if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, kW, kH, 0, 0) != 0) {
            std::fprintf(stderr, "no window: %s\n", allegro_error);
            std::exit(1);
        }
        set_color_conversion(COLORCONV_TOTAL);
        gui_mouse_focus = 0;
        alw::init_colors();
        zul::install_pointer_device(&pointer);
        alw::DoubleBuffer::draw_own_mouse(true);
        auto resources = alw::ResourceManager::getInstance();
        for (const char* name : {"gui/dialogs", "gui/buttons", "gui/arrows"})
            resources->addDataFile(name, std::make_unique<alw::aldatafile>((std::string(name) + ".dat").c_str()));
        alw::FontLibrary::init();
        alw::FontLibrary::getInstance()->scanFontFolder("assets/fonts/library/");
        font = alw::FontLibrary::getInstance()->getFont("Sylfaen", 15, 0);
        alw::init_tooltip_style();
        background.reset(alw::create_bitmap32(kW, kH));
        for (int y = 0; y < kH; y += 16)
            rectfill(background.get(), 0, y, kW - 1, y + 15, makecol(y / 4, 80, 255 - y / 4));
        cell.reset(alw::create_bitmap32(30, 30));
        clear_to_color(cell.get(), makecol(160, 40, 40));
        states.assign(20, 0);
        states[4] = 1;
        cells.assign(20, cell.get());
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// A scene as the game sets it up, with or without the two dialogs.
std::unique_ptr<alw::SceneManager> make_scene(bool dialogs, alw::AllegroDialogBase** big) {
    Bench& b = bench();
    auto scene = std::make_unique<alw::SceneManager>();
    auto sprites = std::make_shared<alw::SpriteManager>();
    sprites->postEvent(new BackgroundEvent(b.background.get()));
    scene->setInputHandler(std::make_shared<alw::AllegroInputHandler>());
    scene->setSpriteManager(sprites);
    scene->setMouseSpriteManager(std::make_shared<alw::MouseSpriteManager>());
    scene->pushMenuManager(std::make_shared<alw::MenuManager>());
    scene->pushUIManager(std::make_shared<alw::UIManager>());
    if (!dialogs)
        return scene;
    auto* below = new SmallDialog(b.font);
    below->setSpriteManager(sprites);
    scene->getUIManager()->postEvent(new alw::UIEvent(below, false));
    auto* dialog = new BigDialog(b.font, &b.states, &b.cells);
    dialog->setSpriteManager(sprites);
    auto* event = new alw::UIEvent(dialog, true);
    dialog->tipped->setToolTip("Goes back to the previous page of the army's units");
    dialog->tipped->showToolTip();
    scene->getUIManager()->postEvent(event);
    *big = dialog;
    return scene;
}

void BM_SceneFrameWithDialogs(benchmark::State& state) {
    alw::AllegroDialogBase* big = nullptr;
    auto scene = make_scene(true, &big);
    scene->doUpdate();
    for (auto _ : state)
        scene->doUpdate();
    benchmark::DoNotOptimize(big);
    const char* shot = std::getenv("QV_BENCH_SHOT");
    if (shot) {
        alw::albitmap picture(create_bitmap_ex(24, SCREEN_W, SCREEN_H));
        blit(screen, picture.get(), 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        save_png(shot, picture.get(), nullptr);
    }
}

void BM_SceneFrameWithoutDialogs(benchmark::State& state) {
    alw::AllegroDialogBase* big = nullptr;
    auto scene = make_scene(false, &big);
    for (auto _ : state)
        scene->doUpdate();
}

void BM_BigDialogRedrawOnly(benchmark::State& state) {
    alw::AllegroDialogBase* big = nullptr;
    auto scene = make_scene(true, &big);
    scene->doUpdate();
    for (auto _ : state)
        big->doScreenUpdate();
}

BENCHMARK(BM_SceneFrameWithDialogs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFrameWithoutDialogs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigDialogRedrawOnly)->Unit(benchmark::kMillisecond);

}  // namespace
