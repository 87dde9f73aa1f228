// Every picture the game asks for by name exists once the build has drawn them: the names in
// the code (a resource and an object name side by side), in the data files (<pic>res|name</pic>,
// the unit templates' battle pictures and portraits), the map's terrain and overlay tables and
// the armies' pictures, looked up through the resource manager the program fills at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "alw/resource_manager.h"
#include "app/video.h"
#include "application_fixture.h"
#include "army/army.h"
#include "sites/basic_sites.h"
#include "world/map_file.h"
#include "world/tile_names.h"

namespace {

namespace fs = std::filesystem;
using Wanted = std::set<std::pair<std::string, std::string>>;  // resource, object

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Pairs of string literals given to the resource manager's lookups in the sources.
void add_code_names(Wanted& wanted) {
    const std::regex call(R"re((getResourcePicture|getObject|getBitmapCopy)\(\s*"([^"]+)"\s*,\s*"([^"]+)"\s*\))re");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QV_SOURCE_DIR) / "src")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
            continue;
        const std::string text = read_file(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
            wanted.emplace((*it)[2].str(), (*it)[3].str());
    }
}

// <pic>resource|name</pic> in the data, and the unit templates' picture names.
void add_data_names(Wanted& wanted) {
    const std::regex pic(R"re(<pic>([^<|]+)\|([^<]+)</pic>)re");
    for (const char* folder : {"assets", "campaign", "config"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(QV_SOURCE_DIR) / folder)) {
            if (entry.path().extension() != ".xml")
                continue;
            const std::string text = read_file(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), pic), end; it != end; ++it)
                wanted.emplace((*it)[1].str(), (*it)[2].str());
        }
    const std::string units = read_file(fs::path(QV_SOURCE_DIR) / "assets/balance/unit_templates.xml");
    const std::regex battle(R"re(<battlepicV1>\s*([^<\s]+)\s*</battlepicV1>)re");
    const std::regex portrait(R"re(<despicV2>\s*([^<\s]+)\s*</despicV2>)re");
    for (std::sregex_iterator it(units.begin(), units.end(), battle), end; it != end; ++it)
        for (const char* view : {"_front", "_rear", "_front_dismounted", "_rear_dismounted"})
            wanted.emplace("units_v1", (*it)[1].str() + view);
    for (std::sregex_iterator it(units.begin(), units.end(), portrait), end; it != end; ++it)
        wanted.emplace("units_v2", (*it)[1].str());
}

class PictureNames : public qvtest::Application {};

TEST_F(PictureNames, EveryNameTheGameLoadsIsDrawn) {
    ASSERT_TRUE(app_);
    Wanted wanted;
    add_code_names(wanted);
    add_data_names(wanted);
    for (const auto& [code, name] : terrain_tile_names)
        wanted.emplace("terrain_v1", name);
    for (const auto& [code, name] : map_object_tile_names)
        wanted.emplace("mapobjects_v1", name);
    for (int type = 0; type <= 20; ++type)
        for (int size = 0; size < 5; ++size) {
            const std::string name = Army::pictureNameOf(type, size);
            if (!name.empty())
                wanted.emplace("armies_v1", name);
        }
    ASSERT_GT(wanted.size(), 300u);
    auto manager = alw::ResourceManager::getInstance();
    for (const auto& [resource, name] : wanted)
        EXPECT_NE(manager->getObject(resource, name), nullptr) << resource << " / " << name;
}

// The pixels the picture shows: those with some alpha when it has alpha, else those that are not
// the mask colour.
int shown_pixels(BITMAP* picture, bool alpha) {
    int shown = 0;
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x) {
            const int colour = getpixel(picture, x, y);
            shown += alpha ? geta32(colour) > 0 : colour != bitmap_mask_color(picture);
        }
    return shown;
}

// Every bridge of the shipped maps, whole or razed, with the other piece of its pair (a razed
// bridge is rebuilt whole, a whole one razed), and every other piece whole or razed, shows a
// picture on the map view (by its name, else the start-up tiles' picture of its code) and on the city boards (the
// tiles' picture): a razed bridge was drawn as nothing, so that a bridge seemed to end midstream.
TEST_F(PictureNames, EveryBridgeOfTheShippedMapsWholeOrBrokenIsDrawn) {
    ASSERT_TRUE(app_);
    std::set<int> codes;
    for (const auto& entry : fs::directory_iterator(fs::path(QV_SOURCE_DIR) / "maps")) {
        if (entry.path().extension() != ".map")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const MapFileContents map = read_map_file(in);
        for (const MapCellCodes& cell : map.cells)
            if (is_bridge_tile(cell.overlay))
                for (int code : {static_cast<int>(cell.overlay), broken_bridge_code(cell.overlay), intact_bridge_code(cell.overlay)})
                    codes.insert(code);
    }
    ASSERT_FALSE(codes.empty()) << "the shipped maps have no bridge";
    for (int code = 0; code < 256; ++code)
        if (is_bridge_tile(code))
            codes.insert(code);
    ASSERT_GE(tile_pictures.size(), 175u);
    ASSERT_GE(map_object_pictures.size(), 175u);
    // A bridge's deck covers well over a fifth of its cell, also with a stretch of it gone.
    const int enough = 40 * 40 / 5;
    for (int code : codes) {
        const auto named = map_object_tile_names.find(code);
        BITMAP* onMap = named != map_object_tile_names.end()
                            ? static_cast<BITMAP*>(alw::ResourceManager::getInstance()->getObject("mapobjects_v1", named->second))
                            : (map_object_pictures[code] ? map_object_pictures[code]->get() : nullptr);
        ASSERT_NE(onMap, nullptr) << "code " << code;
        EXPECT_GE(shown_pixels(onMap, named != map_object_tile_names.end()), enough) << "code " << code << " on the map";
        ASSERT_TRUE(tile_pictures[code]) << "code " << code;
        EXPECT_GE(shown_pixels(tile_pictures[code]->get(), false), enough) << "code " << code << " on the city boards";
    }
}

}  // namespace
