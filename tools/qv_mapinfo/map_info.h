// The report of qv_mapinfo: the header pairs, the size, the player slots with their
// alternatives and default teams, and the counts of cities, huts, villages and of the sites
// that the overlay codes make.
#ifndef QV_TOOLS_MAP_INFO_H
#define QV_TOOLS_MAP_INFO_H

#include <string>

#include "world/map_file.h"

namespace mapinfo {

// The word of the site an overlay code makes when a map is loaded; empty for none.
std::string overlay_site_kind(int code);

std::string describe_map(const MapFileContents& contents);

// Writes the minimap as an 8-bit RGB PNG. Throws std::runtime_error on failure.
void write_minimap_png(const MinimapImage& image, const std::string& path);

}  // namespace mapinfo

#endif
