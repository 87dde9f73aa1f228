// The Game Icons set (one-colour SVG silhouettes) as coverage masks for the drawings.
//
// The set comes as the npm package's icons.json, fetched by scripts/install-deps. Each icon the
// lists name is rendered once by rsvg-convert at 512 x 512 into a cache folder (kept between
// builds; an icon is rendered again only when its SVG changes), then scaled down here by area
// averaging to every size a picture asks for.
#ifndef QV_ASSETGEN_ICONS_H
#define QV_ASSETGEN_ICONS_H

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace assetgen {

// How much of each pixel an icon covers, 0..255, row by row.
struct Mask {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> cover;
    int at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : cover[y * w + x]; }
};

class IconError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IconSet {
public:
    // `package` is the icon package's icons.json (empty: none given), `cache` the folder for
    // rendered icons.
    IconSet(std::string package, std::string cache);

    // Renders every named icon that the cache lacks. Throws IconError, saying how to fetch the
    // package, when it is missing or damaged or lacks a name.
    void prepare(const std::vector<std::string>& names);

    // The icon scaled to w x h (prepare must have seen the name).
    const Mask& mask(const std::string& name, int w, int h);

private:
    void load_package();
    std::string body_of(const std::string& name) const;

    std::string package_;
    std::string cache_;
    bool loaded_ = false;
    std::string json_;
    std::map<std::string, Mask> full_;
    std::map<std::tuple<std::string, int, int>, Mask> scaled_;
};

// The icon set the drawing uses; main sets it before drawing.
IconSet* current_icons();
void set_current_icons(IconSet* icons);

// Whether the text is a well-formed icon name (lower-case letters, digits and '-').
bool is_icon_name(const std::string& name);

}  // namespace assetgen

#endif
