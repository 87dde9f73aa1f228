// The generated pictures as the game sees them: every datafile loads in a 32-bit mode, alpha
// survives, and pictures drawn into a window come back unchanged in a screenshot. And the asset
// tool itself: it has no way to write text into a picture, every listed picture names an icon
// or is a drawing, and a missing or damaged icon package stops it with a word on how to fetch
// the package.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "alw/bitmap.h"
#include "alw/datafile.h"
#include "alw/resource_manager.h"
#include "screen.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class GeneratedPicturesTest : public ::testing::Test {
protected:
    void SetUp() override { QV_REQUIRE_SCREEN(800, 600); }
    void TearDown() override { alw::ResourceManager::getInstance()->cleanUp(); }
};

std::vector<std::string> recorded(const std::string& kind) {
    std::ifstream record(std::string(QV_BINARY_DIR) + "/generated/assets.txt");
    std::vector<std::string> paths;
    for (std::string k, path; record >> k >> path;)
        if (k == kind)
            paths.push_back(path);
    return paths;
}

TEST_F(GeneratedPicturesTest, EveryGeneratedDatafileLoads) {
    const auto datafiles = recorded("datafile");
    ASSERT_GE(datafiles.size(), 20u);
    for (const std::string& path : datafiles)
        EXPECT_NO_THROW(alw::aldatafile datafile(path)) << path;
}

TEST_F(GeneratedPicturesTest, StartUpDatafilesHoldTheirPicturesByPosition) {
    alw::aldatafile tiles("tiles.dat");
    const DATAFILE* tileData = static_cast<const DATAFILE*>(tiles.get()[0].dat);
    const DATAFILE* siegeData = static_cast<const DATAFILE*>(tiles.get()[1].dat);
    EXPECT_EQ(tiles.get()[0].type, DAT_FILE);
    EXPECT_EQ(tiles.get()[1].type, DAT_FILE);
    for (int i = 0; i < 175; ++i) {
        ASSERT_EQ(tileData[i].type, DAT_BITMAP) << i;
        EXPECT_EQ(static_cast<BITMAP*>(tileData[i].dat)->w, 40);
    }
    EXPECT_EQ(tileData[175].type, DAT_END);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(static_cast<BITMAP*>(siegeData[i].dat)->h, 40);
    EXPECT_EQ(siegeData[13].type, DAT_END);
    alw::aldatafile units("units.dat");
    EXPECT_EQ(units.get()[184].type, DAT_END);
    EXPECT_EQ(units.find("DARKHERO_99"), &units.get()[99]);
    alw::aldatafile weapons("weapons.dat");
    EXPECT_EQ(weapons.get()[59].type, DAT_END);
    EXPECT_EQ(bitmap_color_depth(static_cast<BITMAP*>(weapons.get()[58].dat)), 32);
}

// Alpha values strictly between 0 and 255 (the soft shadows) survive loading.
TEST_F(GeneratedPicturesTest, AlphaPicturesKeepRealAlpha) {
    struct Case {
        const char* file;
        const char* object;
    };
    for (const Case& c : {Case{"units_v2.dat", "human_knight_errant"},
                          Case{"assets/images/profile.dat", "guest_large_avatar"},
                          Case{"gfx.dat", "team1"}}) {
        alw::aldatafile datafile(c.file);
        const DATAFILE* object = datafile.find(c.object);
        ASSERT_NE(object, nullptr) << c.object;
        auto* bmp = static_cast<BITMAP*>(object->dat);
        bool clear = false, solid = false;
        for (int y = 0; y < bmp->h; ++y)
            for (int x = 0; x < bmp->w; ++x) {
                const int a = geta32(getpixel(bmp, x, y));
                clear = clear || a == 0;
                solid = solid || a == 255;
            }
        EXPECT_TRUE(clear && solid) << c.object;
    }
    PALETTE pal;
    alw::albitmap splash("assets/images/splash.png");
    ASSERT_FALSE(splash.empty());
    EXPECT_EQ(geta32(getpixel(splash.get(), 0, 0)), 255);
    EXPECT_EQ(geta32(getpixel(splash.get(), splash.getWidth() - 1, splash.getHeight() - 1)), 80);
    EXPECT_EQ(geta32(getpixel(splash.get(), splash.getWidth() - 1, 0)), 0);
    (void)pal;
}

TEST_F(GeneratedPicturesTest, BannersLoadMaskedOnMagenta) {
    for (const char* kind : {"knight", "griffon", "unicorn", "dragon"})
        for (const char* colour : {"White", "Red", "Black", "Yellow"}) {
            const std::string path =
                std::string("assets/images/player/banners/") + kind + "_" + colour + "_small.bmp";
            PALETTE pal;
            BITMAP* banner = load_bmp(path.c_str(), pal);
            ASSERT_NE(banner, nullptr) << path;
            EXPECT_EQ(getpixel(banner, banner->w - 1, banner->h - 1), MASK_COLOR_32) << path;
            destroy_bitmap(banner);
        }
}

// The menus' link to the web service is a picture by itself: its face carries its icon in
// both states, not a bare button face (four colours: face, light and dark edge, outline).
TEST_F(GeneratedPicturesTest, TheMenusLinkShowsItsIcon) {
    for (const char* path : {"assets/skins/common/menu_top.tga", "assets/skins/common/menu_top_focused.tga"}) {
        std::unique_ptr<BITMAP, void (*)(BITMAP*)> link(load_bitmap(path, nullptr), destroy_bitmap);
        ASSERT_TRUE(link) << path;
        std::set<int> middle;
        for (int y = 0; y < link->h; ++y)
            for (int x = link->w / 2 - link->h / 2; x < link->w / 2 + link->h / 2; ++x)
                middle.insert(getpixel(link.get(), x, y));
        EXPECT_GE(middle.size(), 12u) << path;
    }
}

// Draws generated pictures into the window, takes a screenshot the way the game does (through
// a 24-bit picture, since save_png keeps a 32-bit picture's alpha byte) and reads it back.
TEST_F(GeneratedPicturesTest, ScreenshotShowsThePicturesPixelForPixel) {
    auto manager = alw::ResourceManager::getInstance();
    for (const auto& [name, path] : std::vector<std::pair<std::string, std::string>>{
             {"gui/dialogs", "gui/dialogs.dat"}, {"gui/buttons", "gui/buttons.dat"},
             {"gui/arrows", "gui/arrows.dat"},   {"terrain_v1", "terrain_v1.dat"},
             {"mapobjects_v1", "mapobjects_v1.dat"}, {"units_v2", "units_v2.dat"},
             {"gfx", "gfx.dat"},                 {"profile", "assets/images/profile.dat"}})
        manager->addDataFile(name, std::make_unique<alw::aldatafile>(path));

    clear_to_color(screen, alw::color_dark_gray);
    auto* dialog = static_cast<BITMAP*>(manager->getObject("gui/dialogs", "dialog320x240"));
    ASSERT_NE(dialog, nullptr);
    blit(dialog, screen, 0, 0, 20, 20, dialog->w, dialog->h);
    int x = 360;
    for (const char* button : {"button70x30_idle", "button70x30_focus", "button70x30_press"}) {
        auto* bmp = static_cast<BITMAP*>(manager->getObject("gui/buttons", button));
        ASSERT_NE(bmp, nullptr) << button;
        blit(bmp, screen, 0, 0, x, 20, bmp->w, bmp->h);
        x += 80;
    }
    auto* arrow = static_cast<BITMAP*>(manager->getObject("gui/arrows", "arrow_left_idle30x30"));
    blit(arrow, screen, 0, 0, 600, 20, arrow->w, arrow->h);
    const char* terrain[] = {"plains-000", "water-009", "woods-000", "hills-000",
                             "swamp-000",  "mountains-000"};
    for (int i = 0; i < 6; ++i) {
        auto* tile = static_cast<BITMAP*>(manager->getObject("terrain_v1", terrain[i]));
        ASSERT_NE(tile, nullptr) << terrain[i];
        blit(tile, screen, 0, 0, 360 + 40 * i, 80, 40, 40);
    }
    // Sites and units are drawn with their alpha channel over the terrain.
    set_alpha_blender();
    auto* grass = static_cast<BITMAP*>(manager->getObject("terrain_v1", "plains-000"));
    const char* sites[] = {"village_1", "road_5", "men_castle_lvl1-5", "gold_mine_1"};
    for (int i = 0; i < 4; ++i) {
        blit(grass, screen, 0, 0, 360 + 40 * i, 130, 40, 40);
        draw_trans_sprite(screen,
                          static_cast<BITMAP*>(manager->getObject("mapobjects_v1", sites[i])),
                          360 + 40 * i, 130);
    }
    auto* knight = static_cast<BITMAP*>(manager->getObject("units_v2", "human_knight_errant"));
    ASSERT_NE(knight, nullptr);
    rectfill(screen, 360, 190, 360 + knight->w - 1, 190 + knight->h - 1, alw::color_parchment);
    draw_trans_sprite(screen, knight, 360, 190);
    auto* avatar = static_cast<BITMAP*>(manager->getObject("profile", "human_large_female_a_1"));
    ASSERT_NE(avatar, nullptr);
    draw_trans_sprite(screen, avatar, 500, 190);
    for (int i = 0; i < 4; ++i)
        draw_trans_sprite(screen,
                          static_cast<BITMAP*>(manager->getObject(
                              "gfx", "team" + std::to_string(i + 1))),
                          660 + 35 * i, 190);

    const fs::path shotPath = fs::path(QV_TEST_OUTPUT_DIR) / "generated_pictures.png";
    fs::create_directories(shotPath.parent_path());
    {
        alw::albitmap shot(create_bitmap_ex(24, SCREEN_W, SCREEN_H));
        blit(screen, shot.get(), 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        ASSERT_EQ(save_png(shotPath.c_str(), shot.get(), nullptr), 0);
    }
    alw::albitmap back(load_png(shotPath.c_str(), nullptr));
    ASSERT_FALSE(back.empty());

    auto rgb = [](int c) { return makecol32(getr32(c), getg32(c), getb32(c)); };
    // The opaque dialog frame: every pixel equals its datafile source.
    for (int y = 0; y < dialog->h; ++y)
        for (int x0 = 0; x0 < dialog->w; ++x0)
            ASSERT_EQ(rgb(getpixel(back.get(), 20 + x0, 20 + y)), rgb(getpixel(dialog, x0, y)))
                << x0 << "," << y;
    auto* water = static_cast<BITMAP*>(manager->getObject("terrain_v1", "water-009"));
    for (int y = 0; y < 40; ++y)
        for (int x0 = 0; x0 < 40; ++x0)
            ASSERT_EQ(rgb(getpixel(back.get(), 400 + x0, 80 + y)), rgb(getpixel(water, x0, y)));
    // The knight: opaque pixels show the picture, clear pixels the background, and the
    // shadow's half-transparent pixels a darker background.
    int opaque = 0, clear = 0, blended = 0;
    const int paper = rgb(alw::color_parchment);
    for (int y = 0; y < knight->h; ++y)
        for (int x0 = 0; x0 < knight->w; ++x0) {
            const int src = getpixel(knight, x0, y);
            const int shown = rgb(getpixel(back.get(), 360 + x0, 190 + y));
            if (geta32(src) == 255) {
                EXPECT_EQ(shown, rgb(src));
                ++opaque;
            } else if (geta32(src) == 0) {
                EXPECT_EQ(shown, paper);
                ++clear;
            } else {
                EXPECT_LT(getr32(shown), getr32(paper));
                EXPECT_GT(getr32(shown), 0);
                ++blended;
            }
        }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(clear, 0);
    EXPECT_GT(blended, 0);
}

// The tool calls none of Allegro's text functions: it writes no text into a picture, nor a font.
TEST(AssetTool, TheDrawingCodeWritesNoText) {
    const std::regex text(R"(\b(textout\w*|textprintf\w*|text_length|text_height|allegro_font|font)\b)");
    const fs::path tool = fs::path(QV_SOURCE_DIR) / "tools/qv_assetgen";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(tool)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
            continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string code =
                std::regex_replace(line.substr(0, line.find("//")), std::regex(R"re("([^"\\]|\\.)*")re"), "\"\"");
            EXPECT_FALSE(std::regex_search(code, text)) << name << ":" << number << ": " << line;
        }
    }
    EXPECT_GE(files, 5);
}

// Runs the shell command with its output sent to `said`: its exit status and what it said.
std::pair<int, std::string> run_saying(const std::string& command, const fs::path& said) {
    const int status = std::system((command + " > '" + said.string() + "' 2>&1").c_str());
    std::ifstream in(said);
    std::stringstream text;
    text << in.rdbuf();
    return {status, text.str()};
}

// Runs the tool on one list; returns its exit status and what it said.
std::pair<int, std::string> run_tool(const std::string& list, const std::string& icons = "") {
    qvtest::TempDir folder;
    const fs::path lists = fs::path(folder.path()) / "lists";
    fs::create_directories(lists);
    std::ofstream(lists / "test.txt") << list;
    const fs::path said = fs::path(folder.path()) / "said.txt";
    std::string command = std::string("'") + QV_ASSETGEN + "' --lists '" + lists.string() + "' --out '" +
                          folder.path() + "/out' --icon-cache '" + folder.path() + "/cache'";
    if (!icons.empty())
        command += " --icons '" + icons + "'";
    return run_saying(command, said);
}

TEST(AssetTool, ListsAskForADrawingAndNeverForText) {
    struct Case {
        const char* list;
        const char* said;  // empty: the tool succeeds
    };
    const Case cases[] = {
        {"datafile a.dat\nobject dialog 40x30 panel label=Dialog\n", "carries no text"},
        {"datafile a.dat\nobject coin 16x16 token fg=e0c040\n", "names no icon"},
        {"datafile a.dat\nobject coin 16x16 token\nlook coin fg=e0c040\n", "names no icon"},
        {"datafile a.dat\nobject coin 16x16 token icon=Two_Coins\n", "bad icon name"},
        {"datafile a.dat\nobject coin 16x16 token icon=two-coins fg=e0c04\n", "bad colour"},
        {"datafile a.dat\nobject coin 16x16 token icon=two-coins box=0,0,0,50\n", "bad box"},
        {"datafile a.dat\nobject tile_001 40x40 site as=nothing_listed\n", "names no listed picture"},
        {"datafile a.dat\nobject plains 40x40 terrain:lava\n", "unknown kind"},
        {"datafile a.dat\nobject road 40x40 road:NX alpha\n", "unknown kind"},
        // Wood's planks: a height from 8 to 256 and a joint's row, or neither.
        {"datafile a.dat\nobject desk 64x64 wood:42\n", "unknown kind"},
        {"datafile a.dat\nobject desk 64x64 wood:7:0\n", "unknown kind"},
        {"datafile a.dat\nobject desk 64x64 wood:42:-1\n", "unknown kind"},
        // Drawings need no icon and no icon package.
        {"datafile a.dat\nobject plains-000 40x40 terrain:plains\nobject road_5 40x40 road:EW alpha\n"
         "object dialog 40x30 panel bg=e2d2a6\nobject b 20x10 button\nobject desk 64x64 wood:42:156 bg=b08c5c\n",
         ""},
    };
    for (const Case& c : cases) {
        const auto [status, said] = run_tool(c.list);
        if (*c.said == 0) {
            EXPECT_EQ(status, 0) << c.list << said;
        } else {
            EXPECT_NE(status, 0) << c.list;
            EXPECT_NE(said.find(c.said), std::string::npos) << c.list << said;
        }
    }
}

// A list that names an icon needs the package: missing, empty, cut short or without that icon,
// the tool stops and says how to fetch it.
TEST(AssetTool, AMissingOrDamagedIconPackageStopsTheBuild) {
    qvtest::TempDir packages;
    const fs::path root(packages.path());
    fs::create_directories(root / "none");
    fs::create_directories(root / "empty");
    std::ofstream(root / "empty/icons.json") << "";
    fs::create_directories(root / "cut");
    std::ofstream(root / "cut/icons.json") << "{\"prefix\": \"game-icons\", \"icons\": {\"castle\": {\"body\": \"<pa";
    fs::create_directories(root / "few");
    std::ofstream(root / "few/icons.json") << "{\"icons\": {\"castle\": {\"body\": \"<path d=\\\"M0 0h9v9z\\\"/>\"}}}";
    const std::string list = "datafile a.dat\nobject c 16x16 token icon=castle\n";
    for (const char* package : {"", "none", "empty", "cut", "few"}) {
        const auto [status, said] = run_tool(list, *package ? (root / package).string() : "");
        EXPECT_NE(status, 0) << package;
        EXPECT_NE(said.find("scripts/install-deps"), std::string::npos) << package << ": " << said;
    }
}

// The build checks the package before every asset step: the pinned icons.json passes, and one
// that lacks it or differs in a single byte stops the build with a word on how to fetch it.
TEST(AssetTool, TheBuildRefusesAnIconPackageThatIsNotThePinnedOne) {
    qvtest::TempDir folder;
    const fs::path real = fs::path(QV_ICON_PACKAGE) / "icons.json";
    const fs::path changed = fs::path(folder.path()) / "icons.json";
    std::string text;
    {
        std::ifstream in(real, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    ASSERT_GT(text.size(), 1000u);
    text[text.size() / 2] = text[text.size() / 2] == 'a' ? 'b' : 'a';
    std::ofstream(changed, std::ios::binary) << text;
    struct Case {
        fs::path json;
        bool passes;
    };
    for (const Case& c : {Case{real, true}, Case{changed, false}, Case{fs::path(folder.path()) / "none.json", false}}) {
        const auto [status, output] =
            run_saying(std::string("'") + QV_CMAKE + "' -DQV_ICONS_JSON='" + c.json.string() + "' -P '" +
                           QV_SOURCE_DIR + "/tools/qv_assetgen/check_icons.cmake'",
                       fs::path(folder.path()) / "said.txt");
        if (c.passes) {
            EXPECT_EQ(status, 0) << c.json << output;
        } else {
            EXPECT_NE(status, 0) << c.json;
            EXPECT_NE(output.find("scripts/install-deps"), std::string::npos) << c.json << output;
        }
    }
}

// The build's own pictures: the lists drew every picture with an icon where its kind shows one,
// and the record names every file the game loads by path.
TEST(AssetTool, TheBuildDrewFromTheIconPackage) {
    const fs::path cache = fs::path(QV_BINARY_DIR) / "generated/icons";
    int rendered = 0;
    for (const auto& entry : fs::directory_iterator(cache))
        rendered += entry.path().extension() == ".png";
    EXPECT_GE(rendered, 100);
    for (const std::string& path : recorded("file"))
        EXPECT_TRUE(fs::exists(fs::path(QV_SOURCE_DIR) / path)) << path;
}

}  // namespace
