// The game's standard button looks: each style number gives its three pictures of the GUI
// datafiles at their size (unlisted numbers the 70 x 30 faces), and a picture missing from its
// datafile leaves a button of the style's size drawn without it, with one Warning; so does a
// disabled face whose grey picture cannot be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/datafile.h"
#include "alw/dialog.h"
#include "alw/resource_manager.h"
#include "pixels.h"
#include "screen.h"
#include "support/temp_dir.h"
#include "zul/log_capture.h"

namespace {

// The button's owner: a click target that does nothing, since these tests look only at a button's
// pictures, size, position and name.
class Holder {
public:
    void onClick() {}
};

using Button = alw::ButtonProc<Holder>;

// The resource manager is one instance for the whole run, so each test registers the two GUI
// datafiles in SetUp and calls cleanUp in TearDown.
class ButtonStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        QV_REQUIRE_SCREEN(800, 600);
        // Each name is both the key a style looks its pictures up under and, with ".dat" added,
        // the file read: "gui/arrows" reads gui/arrows.dat.
        for (const char* name : {"gui/buttons", "gui/arrows"})
            alw::ResourceManager::getInstance()->addDataFile(name,
                                                             std::make_unique<alw::aldatafile>(std::string(name) + ".dat"));
    }
    void TearDown() override { alw::ResourceManager::getInstance()->cleanUp(); }

    Holder holder;
};

TEST_F(ButtonStyleTest, EachStyleGivesItsPicturesAtTheirSize) {
    struct Case {
        int style;
        const char* datafile;
        const char* idle;
        const char* press;
        int w;
        int h;
    };
    // Styles 7 and -3 stand for numbers given no pictures of their own, and must come out with the
    // 70 x 30 faces, the same as 0 and 1.
    const Case cases[] = {
        {0, "gui/buttons", "button70x30_idle", "button70x30_press", 70, 30},
        {1, "gui/buttons", "button70x30_idle", "button70x30_press", 70, 30},
        {2, "gui/buttons", "button70x15_idle", "button70x15_press", 70, 15},
        {3, "gui/buttons", "button48x48_idle", "button48x48_press", 48, 48},
        {4, "gui/arrows", "arrow_left_idle30x30", "arrow_left_press30x30", 30, 30},
        {5, "gui/arrows", "arrow_right_idle30x30", "arrow_right_press30x30", 30, 30},
        {6, "gui/buttons", "button_idle30x30", "button_press30x30", 30, 30},
        {7, "gui/buttons", "button70x30_idle", "button70x30_press", 70, 30},
        {-3, "gui/buttons", "button70x30_idle", "button70x30_press", 70, 30},
    };
    auto resources = alw::ResourceManager::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // A capture made inside the loop, so a Warning raised for one style is not counted against
        // the next.
        qvtest::LogCapture log;
        Button button(nullptr, alw::ButtonBase::ePlain, false, c.style, zul::Point(5, 7), &holder, &Holder::onClick,
                      "", "named", -1);
        EXPECT_EQ(c.w, button.w);
        EXPECT_EQ(c.h, button.h);
        EXPECT_EQ(5, button.x);
        EXPECT_EQ("named", button.getName());
        // Copies of the pictures straight from the datafile, compared pixel for pixel with the
        // button's idle and pressed faces.
        const alw::albitmap idle(resources->getBitmapCopy(c.datafile, c.idle));
        const alw::albitmap press(resources->getBitmapCopy(c.datafile, c.press));
        EXPECT_TRUE(qvtest::same_pixels(idle.get(), button.getSkin().getImage(alw::ButtonSkin::eIdle)));
        EXPECT_TRUE(qvtest::same_pixels(press.get(), button.getSkin().getImage(alw::ButtonSkin::ePressed)));
        EXPECT_FALSE(log.contains("[Warning]")) << log.text();
    }

    // A button given a new look takes the new style's pictures and size.
    Button button(nullptr, alw::ButtonBase::ePlain, false, 1, zul::Point(0, 0), &holder, &Holder::onClick, "", "",
                  -1);
    // The new style changes the pictures, size, position and name together: style 3 gives width 48
    // at x 40.
    button.setStyle(3, zul::Point(40, 50), "again");
    EXPECT_EQ(48, button.w);
    EXPECT_EQ(40, button.x);
    EXPECT_EQ("again", button.getName());
}

TEST_F(ButtonStyleTest, AMissingPictureLeavesTheStylesSizeAndOneWarning) {
    qvtest::TempDir folder;
    namespace fs = std::filesystem;
    const fs::path lists = fs::path(folder.path()) / "lists";
    fs::create_directories(lists);
    // The braces name two objects, button70x30_idle and button70x30_press, so the datafile lacks
    // button70x30_focus, which the hover face is made from.
    std::ofstream(lists / "buttons.txt") << "datafile buttons.dat\n"
                                            "object button70x30_{idle,press} 70x30 button\n";
    const std::string out = (fs::path(folder.path()) / "out").string();
    // The paths are quoted because the temporary folder's path may hold spaces; exit status 0
    // means the datafile was written.
    ASSERT_EQ(0, std::system((std::string("'") + QV_ASSETGEN + "' --lists '" + lists.string() + "' --out '" + out +
                              "' > /dev/null")
                                 .c_str()));
    // Registered under the name that style 1 reads its pictures from.
    alw::ResourceManager::getInstance()->addDataFile("gui/buttons",
                                                     std::make_unique<alw::aldatafile>(out + "/buttons.dat"));

    qvtest::LogCapture log;
    Button button(nullptr, alw::ButtonBase::ePlain, false, 1, zul::Point(0, 0), &holder, &Holder::onClick, "Go", "",
                  -1);
    EXPECT_EQ(70, button.w);
    EXPECT_EQ(30, button.h);
    // The Warning lines are counted, not merely looked for, so that a second Warning fails the
    // test.
    std::size_t warnings = 0;
    for (const std::string& line : log.lines())
        warnings += line.find("[Warning]") != std::string::npos;
    EXPECT_EQ(1u, warnings) << log.text();
    EXPECT_TRUE(log.contains("button70x30_focus")) << log.text();
    EXPECT_TRUE(log.contains("gui/buttons")) << log.text();
    // The hover face still exists at the style's width, drawn without the missing picture.
    BITMAP* hover = button.getSkin().getImage(alw::ButtonSkin::eHover);
    ASSERT_TRUE(hover);
    EXPECT_EQ(70, hover->w);
}

// Allegro's picture maker with its next picture refused, as when memory runs out.
BITMAP* (*g_maker)(int, int, int) = nullptr;
// A one-shot flag: refusing_maker clears it on its refusal, so only the first picture requested
// fails and the test can check that the refusal happened.
bool g_refuseNext = false;

// The saved maker is put back around create_bitmap_ex so that the real creation does not call this
// function again, and this function is reinstalled afterwards to stay in place for later calls.
BITMAP* refusing_maker(int depth, int w, int h) {
    if (g_refuseNext) {
        g_refuseNext = false;
        return nullptr;
    }
    system_driver->create_bitmap = g_maker;
    BITMAP* made = create_bitmap_ex(depth, w, h);
    system_driver->create_bitmap = &refusing_maker;
    return made;
}

// The first picture the button makes is the grey copy of its idle face for the disabled look:
// refused, the button is built with one Warning that names it; enabled it draws its face,
// disabled nothing.
TEST_F(ButtonStyleTest, AButtonWhoseGreyFaceCannotBeMadeDrawsNothingDisabled) {
    // All three faces are filled with the same red, so every pixel the button draws, whatever its
    // state, reads as red.
    const auto filled = [](int colour) {
        BITMAP* picture = create_bitmap_ex(32, 70, 30);
        clear_to_color(picture, colour);
        return picture;
    };
    const int red = makecol32(200, 0, 0);
    const int ground = makecol32(10, 20, 30);
    alw::albitmap canvas(create_bitmap_ex(32, 100, 60));
    alw::AllegroDialogBase dialog("grey", 0, 0, canvas.get());
    BITMAP* idle = filled(red);
    BITMAP* hover = filled(red);
    BITMAP* press = filled(red);
    qvtest::LogCapture log;
    // The refusing maker is installed only for the button's construction and is removed at once
    // afterwards, so the dialog and canvas make their pictures normally.
    g_maker = system_driver->create_bitmap;
    system_driver->create_bitmap = &refusing_maker;
    g_refuseNext = true;
    auto* button = new Button(nullptr, alw::ButtonBase::ePlain, false, idle, hover, press, zul::Point(10, 10),
                              &holder, &Holder::onClick, "", "odd one", -1);
    system_driver->create_bitmap = g_maker;
    EXPECT_FALSE(g_refuseNext) << "a picture was refused";
    dialog.addComponent(button);
    dialog.construct();

    EXPECT_EQ(nullptr, button->getSkin().getImage(alw::ButtonSkin::eDisabled));
    std::size_t warnings = 0;
    for (const std::string& line : log.lines())
        warnings += line.find("[Warning]") != std::string::npos;
    EXPECT_EQ(1u, warnings) << log.text();
    EXPECT_TRUE(log.contains("odd one")) << log.text();

    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        button->setEnabled(enabled);
        clear_to_color(canvas.get(), ground);
        dialog.doScreenUpdate();
        // The button covers x 10 to 79 and y 10 to 39, which is 70 × 30 = 2100 pixels. Drawn is
        // 2100 minus the pixels that are not red: 2100 when enabled, and 0 when disabled and
        // nothing covers the ground colour.
        const int drawn = 70 * 30 - qvtest::count_other_than(canvas.get(), 10, 10, 79, 39, red);
        EXPECT_EQ(enabled ? 70 * 30 : 0, drawn);
        // The band of rows 0 to 9 across the whole canvas lies above the button and must keep only
        // the ground colour.
        EXPECT_EQ(0, qvtest::count_other_than(canvas.get(), 0, 0, 99, 9, ground)) << "nothing beside it";
    }
}

}  // namespace
