/*
 * Reads the play screen's layout file for one screen size into a ResolutionConfig and makes that
 * layout the one in force. Every key goes through property, which turns a missing key into a
 * ConfigValueError naming the file. getInt, getPoint and readDialogConfig parse the text with
 * strict_int and parse_point, and re-throw with the file and key added. load stops at the first
 * key that fails, so fields read before it keep their new values and later ones keep their old.
 */
#include "app/resolution_config.h"

#include <allegro.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "app/common/quorvane_config.h"
#include "zul/config.h"
#include "zul/exceptions.h"
#include "zul/split.h"

namespace {

std::shared_ptr<ResolutionConfig> g_resolution_config;

bool strict_int(const std::string& text, int& value) {
    // Only a digit or '-' may start the text, so leading spaces and '+', which strtol would skip
    // or accept, are refused.
    if (text.empty() || (text[0] != '-' && (text[0] < '0' || text[0] > '9')))
        return false;
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // errno catches values beyond long; end catches trailing text such as "12a" and a lone "-";
    // the bounds catch values that fit in long but not in int.
    if (errno != 0 || *end != '\0' || end == text.c_str() || number < INT_MIN || number > INT_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}

}  // namespace

zul::Point parse_point(const std::string& text) {
    const std::size_t x = text.find("x:");
    const std::size_t comma = text.find(',');
    const std::size_t y = text.find("y:");
    int px = 0;
    int py = 0;
    // For "x:10,y:20", x is 0, comma is 4 and y is 5, so "10" is read from position 2 for 2
    // characters and "20" from position 7 on.
    if (x == std::string::npos || comma == std::string::npos || y == std::string::npos ||
        comma < x || !strict_int(text.substr(x + 2, comma - x - 2), px) ||
        !strict_int(text.substr(y + 2), py))
        throw ConfigValueError("\"" + text + "\" is not a point \"x:N,y:M\"");
    return zul::Point(px, py);
}

ResolutionConfig::ResolutionConfig() = default;
ResolutionConfig::~ResolutionConfig() = default;

void ResolutionConfig::load() {
    int width = 0;
    int height = 0;
    // Without a graphics mode the size stays 0 x 0, and the file read is res0x0.ini.
    if (gfx_driver && screen) {
        width = SCREEN_W;
        height = SCREEN_H;
    }
    load(width, height);
}

void ResolutionConfig::load(int width, int height, const std::string& folder) {
    file_ = std::make_unique<zul::Config>(
        folder + "/res" + std::to_string(width) + "x" + std::to_string(height) + ".ini", "", false);
    infoPos = getPoint("info_pos");
    infoSize = getPoint("info_size");
    infoMargin = getInt("info_margin");
    infoLineStep = getInt("info_line_step");
    infoFontSize = getInt("info_fontsize");
    consoleFontSize = getInt("console_fontsize");
    turnsPos = getPoint("turns_pos");
    curPlayerColorPos = getPoint("curplayer_color_pos");
    playerInfoPos = getPoint("player_info_pos");
    wpInfoPos = getPoint("wp_info_pos");
    stackPos = getPoint("stack_pos");
    tilesOnScreen = getPoint("tiles_onscreen_size");
    mapPos = getPoint("map_pos");
    minimapPos = getPoint("minimap_pos");
    minimapSize = getPoint("minimap_size");
    gameMenuPos = getPoint("gamemenu_pos");
    endTurnPos = getPoint("endturn_pos");
    mainMenuPos = getPoint("mainmenu_pos");
    siteLinkPos = getPoint("sitelink_pos");
    armyIconsPos = getPoint("army_icons_pos");
    readDialogConfig("smart_dialog_normal_config", smartDialogNormal);
    readDialogConfig("smart_dialog_large_config", smartDialogLarge);
}

std::string ResolutionConfig::property(const std::string& key) {
    try {
        return file_->findProperty(key);
    } catch (const zul::PropertyNotFoundException& e) {
        throw ConfigValueError(file_->path() + ": " + e.what());
    }
}

int ResolutionConfig::getInt(const std::string& key) {
    const std::string text = property(key);
    int value = 0;
    if (!strict_int(text, value))
        throw ConfigValueError(file_->path() + ": " + key + " = \"" + text +
                               "\" is not a whole number");
    return value;
}

zul::Point ResolutionConfig::getPoint(const std::string& key) {
    const std::string text = property(key);
    try {
        return parse_point(text);
    } catch (const ConfigValueError& e) {
        throw ConfigValueError(file_->path() + ": " + key + " = " + e.what());
    }
}

void ResolutionConfig::readDialogConfig(const std::string& key, SmartDialogConfig& record) {
    const std::string text = property(key);
    std::vector<std::string> parts;
    zul::split(text, ',', parts);
    // Five parts, because the point itself holds a comma: "bg,face,14,x:300,y:200" puts "x:300"
    // and "y:200" in parts 3 and 4, which are joined again as "x:300,y:200".
    if (parts.size() != 5)
        return;
    int size = 0;
    if (!strict_int(parts[2], size))
        throw ConfigValueError(file_->path() + ": " + key + " = \"" + text +
                               "\": the size is not a whole number");
    zul::Point point;
    try {
        point = parse_point(parts[3] + "," + parts[4]);
    } catch (const ConfigValueError& e) {
        throw ConfigValueError(file_->path() + ": " + key + " = " + e.what());
    }
    // The record is written only after both the size and the point have parsed, so a throw leaves
    // it untouched.
    record.first = parts[0];
    record.second = parts[1];
    record.value = size;
    record.point = point;
}

std::shared_ptr<ResolutionConfig> get_resolution_config() { return g_resolution_config; }

void load_resolution_config() {
    auto layout = std::make_shared<ResolutionConfig>();
    // The layout is in force before it is filled; when load throws, the one in force is this
    // partly filled one.
    g_resolution_config = layout;
    layout->load();
}
