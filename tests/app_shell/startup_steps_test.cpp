// Start-up steps run in this process with a window: the video mode and the configuration it
// writes back, the game fonts from the layout, the unit values, the layout files, and the
// battle photos.
#include <gtest/gtest.h>

#include <allegro.h>

#include <filesystem>
#include <regex>

#include "alw/bitmap.h"
#include "alw/font.h"
#include "app/battle_photo.h"
#include "app/common/quorvane_config.h"
#include "app/common/quorvane_options.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "app/startup.h"
#include "app/video.h"
#include "army/unit_lists.h"
#include "support/temp_dir.h"
#include "zul/log_capture.h"

namespace {

// A data folder as the working directory, with the repository's assets linked in.
class InDataFolder : public ::testing::Test {
protected:
    // Sets up each test in a fresh data folder; allegro_init runs only once per process because
    // the static local keeps its first result, and every later test asserts that same result.
    void SetUp() override {
        static const bool started = allegro_init() == 0;
        ASSERT_TRUE(started) << allegro_error;
        here_ = std::filesystem::current_path();
        // The repository's assets are linked rather than copied, so code that opens the relative
        // path "assets" finds the real files once the folder is the working directory.
        std::filesystem::create_directory_symlink(std::filesystem::path(QV_SOURCE_DIR) / "assets",
                                                  dir_.file("assets"));
        std::filesystem::create_directories(dir_.file("config"));
        std::filesystem::create_directories(dir_.file("replay"));
        // The working directory changes last, because the code under test opens relative paths
        // such as config/config.ini and replay/replay.ini.
        std::filesystem::current_path(dir_.path());
    }
    void TearDown() override {
        // The old working directory comes back before the folder member is destroyed, and the
        // global configuration is dropped so that the next test builds its own.
        std::filesystem::current_path(here_);
        configuration.reset();
    }

    qvtest::TempDir dir_;
    std::filesystem::path here_;
};

using VideoMode = InDataFolder;

// The options (windowed, resolution 0) must win over the fullscreen 1024 x 768 file: the file is
// rewritten to the windowed 800 x 600 mode, and the options end up marked as defaults.
TEST_F(VideoMode, OptionsOverrideTheConfigurationAndRecordTheModeInUse) {
    dir_.write("config/config.ini", "GFX_MODE=GFX_AUTODETECT_FULLSCREEN\nSCREEN_X=1024\nSCREEN_Y=768\n");
    configuration = std::make_shared<QuorvaneConfig>();
    auto options = std::make_shared<game::QuorvaneOptions>();
    options->useDefaults = false;
    options->fullscreen = false;
    options->resolution = 0;
    qvtest::LogCapture log;
    init_video_mode(options);
    EXPECT_EQ("GFX_MODE=GFX_AUTODETECT_WINDOWED\nSCREEN_X=800\nSCREEN_Y=600\n",
              qvtest::TempDir::read("config/config.ini"));
    EXPECT_EQ(800, SCREEN_W);
    EXPECT_EQ(600, SCREEN_H);
    EXPECT_TRUE(options->useDefaults);
    EXPECT_FALSE(options->fullscreen);
    EXPECT_EQ(0, options->resolution);
    EXPECT_TRUE(log.contains("Overriding video options settings. Fullscreen = 0")) << log.text();
    EXPECT_TRUE(log.contains("Overriding video options settings. ScreenSize = 0")) << log.text();
    ASSERT_TRUE(get_resolution_config());
    // The 800 x 600 layout shows 14 x 11 tiles; at 40 pixels each that is 560 x 440, which fits
    // the screen.
    EXPECT_EQ(zul::Point(14, 11), get_resolution_config()->tilesOnScreen);
}

// Resolution 2 is logged, but the file stays as it was; the options then report the mode actually
// in use, 1024 wide, as resolution 1.
TEST_F(VideoMode, ResolutionTwoWritesNoSizeButIsLogged) {
    const std::string file = "GFX_MODE=GFX_AUTODETECT_WINDOWED\nSCREEN_X=1024\nSCREEN_Y=768\n";
    dir_.write("config/config.ini", file);
    configuration = std::make_shared<QuorvaneConfig>();
    auto options = std::make_shared<game::QuorvaneOptions>();
    options->useDefaults = false;
    options->resolution = 2;
    qvtest::LogCapture log;
    init_video_mode(options);
    EXPECT_EQ(file, qvtest::TempDir::read("config/config.ini"));
    EXPECT_TRUE(log.contains("Overriding video options settings. ScreenSize = 2")) << log.text();
    EXPECT_EQ(1, options->resolution);  // 1024 wide: the large mode is in use
    EXPECT_TRUE(options->useDefaults);
}

// An empty configuration gives the 1024 x 768 mode, so the fonts take that layout's sizes: info
// 12, large info 14, and the console size named by the layout.
TEST_F(VideoMode, GameFontsTakeTheLayoutsSizes) {
    dir_.write("config/config.ini", "");
    configuration = std::make_shared<QuorvaneConfig>();
    auto options = std::make_shared<game::QuorvaneOptions>();
    init_video_mode(options);  // 1024 x 768: info_fontsize 12
    ASSERT_EQ(12, get_resolution_config()->infoFontSize);
    init_font();
    ASSERT_TRUE(get_font_quattrocento_info());
    EXPECT_EQ(12, get_font_quattrocento_info()->getSize());
    EXPECT_EQ(14, get_font_quattrocento_info_large()->getSize());
    EXPECT_EQ(get_resolution_config()->consoleFontSize, get_font_play_console()->getSize());
    for (alw::Font* font : {get_font_philosopher14(), get_font_philosopher18(), get_font_philosopher22(),
                            get_font_sylfaen15(), get_font_sylfaen17(), get_font_sylfaen24(),
                            get_font_play16(), get_font_play18()})
        EXPECT_TRUE(font);
    EXPECT_EQ(18, get_font_play18()->getSize());
    deinit_font();
    // After deinit_font the getters return null.
    EXPECT_FALSE(get_font_sylfaen15());
}

TEST(UnitValues, EveryTemplateIdHasAValue) {
    qvtest::LogCapture log;
    // unitValues is a global that another test may have filled, so it is cleared first; the count
    // then checks only what init_unitCostMap adds: 79 entries, ids 0 to 78.
    unitValues.clear();
    init_unitCostMap();
    EXPECT_EQ(79u, unitValues.size());
    EXPECT_EQ(1475, unitValues[0]);
    EXPECT_EQ(10000, unitValues[7]);
    EXPECT_EQ(1, unitValues[78]);
    EXPECT_FALSE(log.contains("WARNING: unit [")) << log.text();
}

// Loads each shipped layout straight from the source tree and checks that every position lies on
// its screen.
TEST(LayoutFiles, EveryShippedLayoutIsWholeAndInsideItsScreen) {
    for (const zul::Point size : {zul::Point(1024, 768), zul::Point(800, 600)}) {
        SCOPED_TRACE(size.x);
        ResolutionConfig layout;
        layout.load(size.x, size.y, std::string(QV_SOURCE_DIR) + "/assets/skins");
        for (const zul::Point p : {layout.infoPos, layout.turnsPos, layout.curPlayerColorPos,
                                   layout.playerInfoPos, layout.wpInfoPos, layout.stackPos,
                                   layout.mapPos, layout.minimapPos, layout.gameMenuPos,
                                   layout.endTurnPos, layout.mainMenuPos, layout.siteLinkPos,
                                   layout.armyIconsPos}) {
            EXPECT_TRUE(p.x >= 0 && p.x < size.x && p.y >= 0 && p.y < size.y) << p.x << "," << p.y;
        }
        EXPECT_LE(layout.infoPos.x + layout.infoSize.x, size.x);
        EXPECT_LE(layout.minimapPos.x + layout.minimapSize.x, size.x);
        // A map tile is 40 pixels here, so the map's tile count times 40, added to its position,
        // must stay within the screen in each direction.
        EXPECT_LE(layout.mapPos.x + layout.tilesOnScreen.x * 40, size.x);
        EXPECT_LE(layout.mapPos.y + layout.tilesOnScreen.y * 40, size.y);
        EXPECT_FALSE(layout.smartDialogNormal.first.empty());
        EXPECT_GT(layout.smartDialogLarge.value, 0);
    }
}

TEST(LayoutFiles, PointsAndDialogRecords) {
    // Only the exact form x:N,y:M is accepted, and negative numbers are allowed.
    EXPECT_EQ(zul::Point(5, 7), parse_point("x:5,y:7"));
    EXPECT_EQ(zul::Point(-3, 12), parse_point("x:-3,y:12"));
    // Each malformed form throws ConfigValueError: no prefixes, the wrong separator, a word, an
    // empty value, a trailing character, or an empty string.
    for (const char* bad : {"5,7", "x:5;y:7", "x:five,y:7", "x:5,y:", "x:5,y:7z", ""})
        EXPECT_THROW(parse_point(bad), ConfigValueError) << bad;
    qvtest::TempDir dir;
    std::string file;
    // Every point key gets x:1,y:2, so that only the dialog records differ between the loads
    // below.
    for (const char* key : {"info_pos", "info_size", "turns_pos", "curplayer_color_pos",
                            "player_info_pos", "wp_info_pos", "stack_pos", "tiles_onscreen_size",
                            "map_pos", "minimap_pos", "minimap_size", "gamemenu_pos", "endturn_pos",
                            "mainmenu_pos", "sitelink_pos", "army_icons_pos"})
        file += std::string(key) + "=x:1,y:2\n";
    file += "info_margin=1\ninfo_line_step=2\ninfo_fontsize=12\nconsole_fontsize=13\n";
    // The file name comes from the width and height passed to load; the normal record has four
    // parts and the large record has five.
    dir.write("res640x480.ini", file + "smart_dialog_normal_config=pic,Face,15,x:128\n"
                                       "smart_dialog_large_config=pic,Face,17,x:9,y:8\n");
    ResolutionConfig layout;
    layout.load(640, 480, dir.path());
    EXPECT_TRUE(layout.smartDialogNormal.first.empty());  // four parts: left as it was
    EXPECT_EQ("pic", layout.smartDialogLarge.first);
    EXPECT_EQ("Face", layout.smartDialogLarge.second);
    EXPECT_EQ(17, layout.smartDialogLarge.value);
    EXPECT_EQ(zul::Point(9, 8), layout.smartDialogLarge.point);
    dir.write("res640x480.ini", file);  // no dialog keys
    // Without the dialog keys the load fails.
    EXPECT_ANY_THROW(layout.load(640, 480, dir.path()));
    dir.write("res640x480.ini", "info_pos=x:1,y:oops\n");
    try {
        // A bad value must throw ConfigValueError, and its message must name the key (info_pos
        // here); ADD_FAILURE runs only if nothing is thrown.
        layout.load(640, 480, dir.path());
        ADD_FAILURE();
    } catch (const ConfigValueError& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("info_pos")) << e.what();
    }
}

using BattlePhotos = InDataFolder;

TEST_F(BattlePhotos, ThreePhotosOfASessionAreNumberedInItsFolder) {
    // Each case gives the settings file's contents, the number of photos expected after three
    // shots, and the extension those photos should have.
    const struct {
        const char* name;
        const char* settings;  // nullptr: no file (made from the defaults); "/": a folder there
        int photos;            // files written
        const char* extension;
    } cases[] = {
        {"pcx", "WORK=true\nEXT=pcx\n", 3, "pcx"},
        {"defaults: off", nullptr, 0, ""},
        {"unreadable: off", "/", 0, ""},
        {"off", "WORK=false\nEXT=pcx\n", 0, ""},
        {"path as extension", "WORK=true\nEXT=../x\n", 3, "tga"},
        {"long extension", "WORK=true\nEXT=abcdefghijabcdefghijabcdefghijabcdefghij\n", 0, ""},
    };
    // A 400 x 280, 32-bit bitmap serves as the battlefield the reporter photographs.
    alw::albitmap field(alw::create_bitmap32(400, 280));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty replay folder, so files from the previous case are not
        // counted.
        std::filesystem::remove_all("replay");
        std::filesystem::create_directories("replay");
        // Making replay.ini a folder means the settings cannot be read as a file; the reporter
        // then stays off.
        if (c.settings && std::string(c.settings) == "/")
            std::filesystem::create_directories("replay/replay.ini");
        else if (c.settings)
            dir_.write("replay/replay.ini", c.settings);
        BattlePhotoReporter reporter;
        reporter.startNewSession(field.get());
        for (int i = 0; i < 3; ++i)
            reporter.takePhoto();
        reporter.endSession();
        reporter.takePhoto();  // after the session: nothing
        int files = 0;
        // Only photos are counted: the settings file, folders, and anything inside a replay.ini
        // folder are skipped.
        for (const auto& entry : std::filesystem::recursive_directory_iterator("replay")) {
            if (entry.path().filename() == "replay.ini" || entry.is_directory() ||
                entry.path().parent_path().filename() == "replay.ini")
                continue;
            ++files;
            // Photos go into a session folder named by six number groups and are called scr1 to
            // scr3; with EXT=../x they use tga, and the 40-character extension gives no photos at
            // all.
            EXPECT_TRUE(std::regex_match(entry.path().string(),
                                         std::regex(std::string(R"(replay/\d{1,2}-\d{1,2}-\d{4}-\d{1,2}-\d{1,2}-\d{1,2}/scr[123]\.)") +
                                                    c.extension)))
                << entry.path();
        }
        EXPECT_EQ(c.photos, files);
        // Three cases have "off" in their name: no file, an unreadable file, and WORK=false; in
        // each, nothing is counted and the reporter is disabled.
        if (std::string(c.name).find("off") != std::string::npos) {
            EXPECT_EQ(0, reporter.counter());
            EXPECT_FALSE(reporter.enabled());
        }
        // With no settings file, the reporter writes one holding the defaults: off, with tga.
        if (!c.settings) {
            EXPECT_EQ("WORK=false\nEXT=tga\n", qvtest::TempDir::read("replay/replay.ini"));
        }
    }
}

}  // namespace
