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
#include "application_fixture.h"
#include "army/army.h"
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

}  // namespace
