#include "art.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "drawing.h"

namespace assetgen {

namespace {

// A whole number of at most four digits from low to high.
bool number_in(const std::string& text, int& value, int low, int high) {
    if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), ::isdigit))
        return false;
    value = std::stoi(text);
    return value >= low && value <= high;
}

// The columns and rows of a "<kind>:<columns>:<rows>" kind; false unless both are whole
// numbers from 1 to 64.
bool grid_of(const std::vector<std::string>& parts, int& columns, int& rows) {
    return parts.size() == 3 && number_in(parts[1], columns, 1, 64) && number_in(parts[2], rows, 1, 64);
}

// The plank height and the first row of one joint of a "wood:<plank>:<joint>" kind; plain
// "wood" gives 48-pixel planks with joints at rows 47 and 48. False unless the height is 8 to
// 256 and the row 0 to 4095.
bool planks_of(const std::vector<std::string>& parts, int& plank, int& joint) {
    plank = 48;
    joint = 47;
    if (parts.size() == 1)
        return true;
    return parts.size() == 3 && number_in(parts[1], plank, 8, 256) && number_in(parts[2], joint, 0, 4095);
}

const char* const kTerrainFamilies[] = {"plains", "water", "woods", "hills", "swamp", "mountains", "ground"};

bool is_road_sides(const std::string& sides) {
    return !sides.empty() && sides.size() <= 4 &&
           std::all_of(sides.begin(), sides.end(), [](char ch) { return ch == 'N' || ch == 'E' || ch == 'S' || ch == 'W'; });
}

}  // namespace

bool is_known_kind(const std::string& kind) {
    const auto parts = kind_parts(kind);
    const std::string& k = parts[0];
    int columns = 0, rows = 0;
    if (k == "sheet" || k == "part")
        return grid_of(parts, columns, rows);
    int plank = 0, joint = 0;
    if (k == "wood")
        return planks_of(parts, plank, joint);
    if (k == "terrain")
        return parts.size() == 2 && std::any_of(std::begin(kTerrainFamilies), std::end(kTerrainFamilies),
                                                [&](const char* f) { return parts[1] == f; });
    if (k == "road")
        return parts.size() == 2 && is_road_sides(parts[1]);
    if (k == "bridge")
        return (parts.size() == 3 || (parts.size() == 4 && parts[3] == "broken")) &&
               (parts[1] == "horizontal" || parts[1] == "vertical");
    if (k == "compass")
        return parts.size() == 2 && (parts[1] == "N" || parts[1] == "E" || parts[1] == "S" || parts[1] == "W");
    if (k == "button")
        return parts.size() == 1 || (parts.size() == 2 && (parts[1] == "idle" || parts[1] == "focus" || parts[1] == "press"));
    static const char* const plain[] = {"panel", "arrow", "site",  "figure", "portrait", "army",  "token",
                                        "icon",  "dot",   "scene",  "landscape", "avatar", "banner", "cursor",  "frame", "arms",
                                        "helpmap", "wall", "hatch", "selection", "clear"};
    return parts.size() == 1 && std::any_of(std::begin(plain), std::end(plain), [&](const char* p) { return k == p; });
}

bool kind_needs_icon(const std::string& kind) {
    const std::string k = kind_parts(kind)[0];
    static const char* const withIcon[] = {"site", "part", "figure", "portrait", "army", "token", "icon",
                                           "scene", "landscape", "avatar", "banner", "arms", "helpmap", "sheet"};
    return std::any_of(std::begin(withIcon), std::end(withIcon), [&](const char* p) { return k == p; });
}

BITMAP* draw_picture(const PictureSpec& own) {
    // A picture drawn as another is that one in its own size: the model's name gives the
    // numbers and words the drawing reads (a castle's piece, a road's way, a view).
    PictureSpec pic = own;
    if (!pic.as.empty())
        pic.name = pic.as;
    BITMAP* bmp = create_bitmap_ex(32, pic.w, pic.h);
    if (!bmp)
        return nullptr;
    const auto parts = kind_parts(pic.kind);
    const std::string& kind = parts[0];
    const std::string arg1 = parts.size() > 1 ? parts[1] : std::string();
    const std::string arg2 = parts.size() > 2 ? parts[2] : std::string();
    // Button states and arrow directions may come from the name instead.
    const std::string state = has(pic.name, "press") ? "press" : has(pic.name, "focus") ? "focus" : "idle";
    // Clear: fully transparent for alpha pictures, Allegro's mask colour for the others.
    clear_to_color(bmp, pic.alpha ? makeacol32(0, 0, 0, 0) : makeacol32(255, 0, 255, 255));
    Canvas c{bmp, pic.alpha};
    int columns = 0, rows = 0;
    int plank = 0, joint = 0;
    if (kind == "panel")
        draw_panel(c, pic);
    else if (kind == "wood" && planks_of(parts, plank, joint))
        draw_wood(c, pic, plank, joint);
    else if (kind == "button")
        draw_button(c, pic, arg1.empty() ? state : arg1);
    else if (kind == "arrow") {
        std::string way = has(pic.name, "left") ? "left" : "right";
        for (const Way& known : kCompass)
            if (pic.name.find(known.name) != std::string::npos) {
                way = known.name;
                break;
            }
        draw_arrow(c, way, state);
    } else if (kind == "compass")
        draw_compass(c, arg1);
    else if (kind == "terrain")
        draw_terrain(c, pic, arg1);
    else if (kind == "road")
        draw_road(c, arg1);
    else if (kind == "bridge")
        draw_bridge(c, arg1 == "vertical", arg2, parts.size() > 3);
    else if (kind == "site")
        draw_site(c, pic);
    else if (kind == "part" && grid_of(parts, columns, rows))
        draw_part(c, pic, columns, rows);
    else if (kind == "figure")
        draw_figure(c, pic);
    else if (kind == "portrait")
        draw_portrait(c, pic);
    else if (kind == "army")
        draw_army(c, pic);
    else if (kind == "token")
        draw_token(c, pic);
    else if (kind == "icon")
        draw_plain_icon(c, pic);
    else if (kind == "dot")
        draw_dot(c, pic);
    else if (kind == "scene")
        draw_scene(c, pic);
    else if (kind == "landscape")
        draw_landscape(c, pic);
    else if (kind == "avatar")
        draw_avatar(c, pic);
    else if (kind == "banner")
        draw_banner(c, pic);
    else if (kind == "cursor")
        draw_cursor(c, pic);
    else if (kind == "frame")
        draw_frame(c, pic);
    else if (kind == "arms")
        draw_arms(c, pic);
    else if (kind == "helpmap")
        draw_help_map(c, pic);
    else if (kind == "wall")
        draw_wall(c, pic);
    else if (kind == "hatch")
        draw_hatch(c);
    else if (kind == "clear")
        ;  // nothing: the picture is all mask (or clear), and what lies under it shows
    else if (kind == "selection")
        draw_selection(c);
    else if (kind == "sheet" && grid_of(parts, columns, rows))
        draw_sheet(c, pic, columns, rows);
    return bmp;
}

}  // namespace assetgen
