/*
 * Turns a map file's minimap into an Allegro bitmap: it opens the file, reads the image with
 * load_minimap and copies each cell's terrain colour into a 32-bit pixel. A file that cannot be
 * opened or read, or a size that is not positive, gives an empty bitmap instead of an exception.
 */
#include "app/minimap.h"

#include <allegro.h>

#include <exception>
#include <fstream>

#include "world/map_file.h"
#include "zul/log.h"

namespace game {

alw::albitmap load_minimap_bitmap(const std::string& path) {
    const char* const where = "game::load_minimap_bitmap";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ZUL_LOG_WARNING(where) << "cannot open " << path;
        return alw::albitmap();
    }
    MinimapImage image;
    try {
        image = load_minimap(in);
    } catch (const std::exception& fault) {
        ZUL_LOG_WARNING(where) << path << ": no minimap: " << fault.what();
        return alw::albitmap();
    }
    if (image.width <= 0 || image.height <= 0)
        return alw::albitmap();
    alw::albitmap bitmap(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Cells are stored row by row, so cell (3, 2) of a 10-wide map is index 23; the
            // product is computed in size_t.
            const TerrainColour& c = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            putpixel(bitmap.get(), x, y, makecol32(c.red, c.green, c.blue));
        }
    return bitmap;
}

}  // namespace game
