// Writes a map file in the layout the game reads (see world/map_file.h).
#ifndef QV_TOOLS_MAP_WRITER_H
#define QV_TOOLS_MAP_WRITER_H

#include <ostream>
#include <string>

#include "world/map_file.h"

namespace mapmake {

// The bytes of the map: magic, the twelve header values in key order (keys missing from
// contents.header are written empty), size, cells column by column, the three sections.
// Throws std::invalid_argument for contents the format cannot hold.
std::string map_file_bytes(const MapFileContents& contents);

// Writes the map to path through a temporary file beside it, so that a failure never leaves
// a half-written map over a good one. Throws std::runtime_error on failure.
void write_map_file(const MapFileContents& contents, const std::string& path);

}  // namespace mapmake

#endif
