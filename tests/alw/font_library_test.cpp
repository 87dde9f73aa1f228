// The font library: the faces found in the font folder, the game's face names served by free
// stand-ins, and fonts made once per face name, size and style. Scanning a folder uses
// Allegro's file search, so Allegro is started (with a window, as the game has one).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "alw/font.h"
#include "alw/font_library.h"
#include "alw/ttf_layer.h"
#include "screen.h"
#include "zul/log_capture.h"

namespace fs = std::filesystem;

namespace {

const char* const font_folder = "assets/fonts/library/";

class FontLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        QV_REQUIRE_SCREEN(320, 200);
        alw::FontLibrary::init();
        library = alw::FontLibrary::getInstance();
        ASSERT_NE(library, nullptr);
        library->scanFontFolder(font_folder);
    }
    void TearDown() override { alw::FontLibrary::deinit(); }

    alw::Font* font(const char* name = "Sylfaen", int size = 15, int style = 0) {
        return library->getFont(name, size, style);
    }

    alw::FontLibrary* library = nullptr;
};

TEST_F(FontLibraryTest, EveryGameFaceIsServedFromAFreeFile) {
    std::vector<std::pair<std::string, std::string>> faces;
    for (const auto& entry : library->getFaces())
        faces.emplace_back(entry.name, fs::path(entry.path).filename().string());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"DejaVuSans", "DejaVuSans.ttf"},
        {"QuattrocentoSans-Regular", "DejaVuSans.ttf"},
        {"DejaVuSansCondensed", "DejaVuSansCondensed.ttf"},
        {"Philosopher", "DejaVuSansCondensed.ttf"},
        {"DejaVuSerifCondensed", "DejaVuSerifCondensed.ttf"},
        {"Sylfaen", "DejaVuSerifCondensed.ttf"},
        {"Play-Regular", "Play-Regular.ttf"},
    };
    EXPECT_EQ(faces, expected);
    for (const auto& entry : library->getFaces())
        EXPECT_EQ(entry.path, font_folder + fs::path(entry.path).filename().string());
    for (const char* name : {"Play-Regular", "Sylfaen", "Philosopher", "QuattrocentoSans-Regular"})
        EXPECT_NE(font(name), nullptr) << name;
}

TEST_F(FontLibraryTest, ScanningListsOnlyTtfFilesAndKeepsCachedFonts) {
    alw::Font* cached = font("Sylfaen", 15, 0);
    ASSERT_NE(cached, nullptr);
    const fs::path folder = fs::path(QV_BINARY_DIR) / "test-output/alw/font_scan";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(fs::path(font_folder) / "Play-Regular.ttf", folder / "Custom.ttf");
    std::ofstream(folder / "readme.txt") << "not a font";
    library->scanFontFolder(folder.string());  // no trailing slash
    ASSERT_EQ(library->getFaces().size(), 1u);
    EXPECT_EQ(library->getFaces()[0].name, "Custom");
    EXPECT_EQ(library->getFaces()[0].path, folder.string() + "/Custom.ttf");
    // The face list is new, the font made before survives the rescan.
    EXPECT_EQ(font("Sylfaen", 15, 0), cached);
    EXPECT_EQ(font("Sylfaen", 17, 0), nullptr);
    EXPECT_NE(font("Custom", 12, 0), nullptr);
    library->scanFontFolder((folder / "missing").string());
    EXPECT_TRUE(library->getFaces().empty());
}

TEST_F(FontLibraryTest, GetFontLoadsEachTripleOnceAndLogsItsSteps) {
    qvtest::LogCapture log;
    alw::Font* first = font("Play-Regular", 18, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(log.contains("[alw::FontLibrary::getFont] FontLibrary::getFont -> searching for: "
                             "name=Play-Regular style=0 size=18"));
    EXPECT_TRUE(log.contains("Font not found try loading font!"));
    EXPECT_TRUE(log.contains("[alw::FontLibrary::loadFont] FontLibrary::loadFont(filename="
                             "assets/fonts/library/Play-Regular.ttf, fontname=Play-Regular)"));
    EXPECT_TRUE(log.contains("Font created!"));
    EXPECT_FALSE(log.contains("Font found!"));
    log.clear();
    EXPECT_EQ(font("Play-Regular", 18, 0), first);
    EXPECT_TRUE(log.contains("Font found!"));
    EXPECT_FALSE(log.contains("loadFont"));
    const std::size_t count = library->getFontCount();
    // Any other size, style or name is a font of its own.
    alw::Font* other[] = {font("Play-Regular", 16, 0), font("Play-Regular", 18, 2),
                          font("DejaVuSans", 18, 0), font("QuattrocentoSans-Regular", 18, 0)};
    for (alw::Font* f : other) {
        ASSERT_NE(f, nullptr);
        EXPECT_NE(f, first);
    }
    EXPECT_EQ(library->getFontCount(), count + 4);
    EXPECT_EQ(other[3]->getName(), "QuattrocentoSans-Regular");
    EXPECT_EQ(other[1]->getStyle(), 2);
}

TEST_F(FontLibraryTest, UnknownNamesGiveNull) {
    qvtest::LogCapture log;
    EXPECT_EQ(font("Sylfaen.ttf"), nullptr);  // names carry no extension
    EXPECT_EQ(font("sylfaen"), nullptr);      // and are compared with their case
    EXPECT_EQ(font("Nowhere"), nullptr);
    EXPECT_FALSE(log.contains("loadFont"));
    EXPECT_EQ(library->loadFont("assets/fonts/library/none.ttf", "None", 12, 0), nullptr);
    // A file that is not a font.
    EXPECT_EQ(library->loadFont("CMakeLists.txt", "Config", 12, 0), nullptr);
    EXPECT_EQ(library->getFontCount(), 0u);
}

TEST_F(FontLibraryTest, InitTwiceKeepsTheLibraryAndDeinitEndsIt) {
    alw::Font* kept = font();
    alw::FontLibrary::init();
    EXPECT_EQ(alw::FontLibrary::getInstance(), library);
    EXPECT_EQ(font(), kept);
    alw::FontLibrary::deinit();
    EXPECT_EQ(alw::FontLibrary::getInstance(), nullptr);
    EXPECT_FALSE(alw::ttf::is_running());
    alw::FontLibrary::deinit();  // harmless when nothing runs
    {
        qvtest::LogCapture log;
        alw::FontLibrary::init();
        EXPECT_TRUE(log.contains("[alw::FontLibrary::init] FontLibrary::init() : alfont_init() -> 0"));
        // The previous mode is the layer's start value; init makes it transparent.
        EXPECT_TRUE(log.contains("FontLibrary::init() : alfont_text_mode() -> 0"));
    }
    EXPECT_EQ(alw::ttf::text_mode(alw::ttf::text_mode_transparent), -1);
}

}  // namespace
