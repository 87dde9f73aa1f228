// The web service's settings in config/config.ini: defaults, and bad values replaced with a
// Warning.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/common/quorvane_config.h"
#include "zul/log_capture.h"
#include "support/temp_dir.h"

namespace {

// One case: the config.ini text, what each web getter should return, and whether reading logs a
// Warning.
struct WebSetting {
    const char* file;  // config.ini's text
    std::string host;
    std::int32_t development;
    std::string ca_file;
    std::int32_t timeout;
    bool warned;
};

TEST(QuorvaneConfigTest, WebServiceSettings) {
    // The host defaults to "localhost:8443" and the timeout to 30. DEVELOPMENT takes any whole
    // number, even -3, and falls back to 0 for other text. The timeout must be a positive whole
    // number that fits; 0, negatives, a suffix or a value too large give 30. Each fallback logs a
    // Warning.
    const WebSetting cases[] = {
        {"OTHER = 1", "localhost:8443", 0, "", 30, false},
        {"QVBS_HOST = example.test:9000\nDEVELOPMENT = 1\nQVBS_CA_FILE = certs/ca.pem\n"
         "QVBS_TIMEOUT = 5",
         "example.test:9000", 1, "certs/ca.pem", 5, false},
        {"DEVELOPMENT = -3", "localhost:8443", -3, "", 30, false},
        {"DEVELOPMENT = yes", "localhost:8443", 0, "", 30, true},
        {"DEVELOPMENT = 1.5", "localhost:8443", 0, "", 30, true},
        {"QVBS_TIMEOUT = 0", "localhost:8443", 0, "", 30, true},
        {"QVBS_TIMEOUT = -2", "localhost:8443", 0, "", 30, true},
        {"QVBS_TIMEOUT = 2s", "localhost:8443", 0, "", 30, true},
        {"QVBS_TIMEOUT = 99999999999", "localhost:8443", 0, "", 30, true},
    };
    for (const WebSetting& setting : cases) {
        SCOPED_TRACE(setting.file);
        qvtest::TempDir dir;
        // The free getters read the global configuration object. It is replaced for each case and
        // reset afterwards, so the checks after the loop run with no object.
        configuration = std::make_shared<QuorvaneConfig>(dir.write("config.ini", setting.file));
        // Capture starts after the object is built, so the Warnings checked come from the getters.
        qvtest::LogCapture log;
        EXPECT_EQ(setting.host, get_battle_server_host());
        EXPECT_EQ(setting.development, get_config_development());
        EXPECT_EQ(setting.ca_file, get_config_ca_file());
        EXPECT_EQ(setting.timeout, get_config_request_timeout());
        EXPECT_EQ(setting.warned, log.contains("[Warning]")) << log.text();
        configuration.reset();
    }
    // Without a configuration object: the defaults.
    EXPECT_EQ("localhost:8443", get_battle_server_host());
    EXPECT_EQ(0, get_config_development());
    EXPECT_EQ("", get_config_ca_file());
    EXPECT_EQ(30, get_config_request_timeout());
}

}  // namespace

namespace {

TEST(QuorvaneConfigTest, EmptyFileGivesEveryDefault) {
    qvtest::TempDir dir;
    const std::string path = dir.path() + "/config.ini";  // missing: created empty
    QuorvaneConfig config(path);
    // Defaults for every key when the file is empty.
    EXPECT_EQ(kGfxAutodetectWindowed, config.get_config_gfx_mode());
    EXPECT_EQ(1024, config.get_config_screen_x());
    EXPECT_EQ(768, config.get_config_screen_y());
    EXPECT_EQ(32, config.get_config_color_depth());
    EXPECT_EQ("default.pcx", config.get_config_font());
    EXPECT_EQ(255, config.get_config_dialog_alpha());
    EXPECT_EQ("QV", config.get_config_mouse());
    EXPECT_FALSE(config.is_mouse_sensitivity_handler());
    EXPECT_FLOAT_EQ(0.6f, config.get_config_mouse_sensitivity());
    EXPECT_EQ("WIN32", config.get_config_sleep());
    EXPECT_EQ(60, config.get_config_fps());
    EXPECT_EQ(1, config.get_config_game_loop_sleep());
    EXPECT_EQ(0, config.get_config_map_scroll_speed());
    EXPECT_FLOAT_EQ(0.25f, config.get_config_army_speed());
    EXPECT_FALSE(config.is_work_mode());
    // The missing file is created, and reading defaults writes nothing into it.
    EXPECT_EQ("", dir.read(dir.file("config.ini")));
}

TEST(QuorvaneConfigTest, GraphicsModeTextsAndSwitches) {
    const struct {
        const char* text;
        int driver;
    } modes[] = {
        {"GFX_AUTODETECT_FULLSCREEN", kGfxAutodetectFullscreen},
        {"GFX_SAFE", kGfxSafe},
        {"GFX_AUTODETECT", kGfxAutodetect},
        {"GFX_AUTODETECT_WINDOWED", kGfxAutodetectWindowed},
        {"gfx_safe", kGfxAutodetectWindowed},  // case-sensitive
        {"VGA", kGfxAutodetectWindowed},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.text);
        qvtest::TempDir dir;
        // WORK_MODE is "true", while MOUSE_SENSIVITY_HANDLER is "True" and is expected to read as
        // false. The key names are spelled as the code reads them.
        QuorvaneConfig config(dir.write("config.ini", std::string("GFX_MODE = ") + mode.text +
                                                          "\nWORK_MODE=true\nMOUSE_SENSIVITY_HANDLER=True"));
        // Only the four exact upper-case texts pick their mode; anything else gives windowed.
        EXPECT_EQ(mode.driver, config.get_config_gfx_mode());
        EXPECT_TRUE(config.is_work_mode());
        EXPECT_FALSE(config.is_mouse_sensitivity_handler());  // only "true"
    }
}

TEST(QuorvaneConfigTest, ANumberThatIsNoneThrowsNamingKeyAndValue) {
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"SCREEN_X=abc", "SCREEN_X = \"abc\" is not a whole number"},
        {"SCREEN_Y=7x", "SCREEN_Y = \"7x\" is not a whole number"},
        {"COLOR_DEPTH=", "COLOR_DEPTH = \"\" is not a whole number"},
        {"MOUSE_SENSIVITY=fast", "MOUSE_SENSIVITY = \"fast\" is not a number"},
        {"ARMY_SPEED=nan", "ARMY_SPEED = \"nan\" is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        qvtest::TempDir dir;
        QuorvaneConfig config(dir.write("config.ini", c.file));
        // The getters run in order. Those whose keys are absent return defaults, so only the bad
        // key throws and ends the try.
        try {
            config.get_config_screen_x();
            config.get_config_screen_y();
            config.get_config_color_depth();
            config.get_config_mouse_sensitivity();
            config.get_config_army_speed();
            ADD_FAILURE() << "no exception";
        } catch (const ConfigValueError& e) {
            // The message holds the key and the quoted value. Integer keys say "whole number",
            // float keys say "number", and "nan" is refused as well.
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.expected)) << e.what();
        }
    }
}

TEST(QuorvaneConfigTest, SettersChangeTheKeysOrAddThemAndRewriteTheFile) {
    {
        qvtest::TempDir dir;
        QuorvaneConfig config(dir.write("config.ini", "GFX_MODE=GFX_SAFE\nSCREEN_X = 1280\n"
                                                      "SCREEN_Y=1024\nFPS=60"));
        // Each setter rewrites the file at once. Existing keys keep their spacing before '=', but
        // the new value follows '=' directly ("SCREEN_X =800"), and the file ends with a newline.
        config.set_config_fullscreen(true);
        config.set_config_screen_size(800, 600);
        EXPECT_EQ("GFX_MODE=GFX_AUTODETECT_FULLSCREEN\nSCREEN_X =800\nSCREEN_Y=600\nFPS=60\n",
                  dir.read(dir.file("config.ini")));
        // Switching fullscreen off gives windowed mode, not the GFX_SAFE the file began with.
        config.set_config_fullscreen(false);
        EXPECT_EQ(kGfxAutodetectWindowed, config.get_config_gfx_mode());
    }
    {
        // No size keys, an empty GFX_MODE (the video options chosen in the game must reach the
        // next start also from the empty file a first start leaves): the keys are added.
        qvtest::TempDir dir;
        QuorvaneConfig config(dir.write("config.ini", "GFX_MODE=\nFPS = 30"));
        config.set_config_screen_size(800, 600);
        config.set_config_fullscreen(true);
        // The empty GFX_MODE is filled in place, while the missing size keys are appended at the
        // end in the form "KEY = value".
        EXPECT_EQ("GFX_MODE=GFX_AUTODETECT_FULLSCREEN\nFPS = 30\nSCREEN_X = 800\nSCREEN_Y = 600\n",
                  dir.read(dir.file("config.ini")));
        // The getter sees the value set above without building the object again.
        EXPECT_EQ(800, config.get_config_screen_x());
    }
}

}  // namespace
