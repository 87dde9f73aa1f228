// The text description of a map that qv_mapmake turns into a map file. Sections start with a
// line "[name]"; blank lines are skipped; outside the grids a "#" starts a comment.
//
//     [header]              Key = value, for the twelve keys ("Map Name = Two Fords"); a key
//                           left out is empty
//     [terrain legend]      one line per character: the character, then its terrain code
//     [terrain]             the terrain grid: one line per row, one character per cell; its
//                           size is the map's size
//     [overlay legend], [overlay], [third legend], [third]
//                           the same for the overlay and third codes; a grid left out is 0
//     [cities]              x y level wealth population owner race (level 1 or 2: the
//                           record's type)
//     [huts]                x y population owner kind wolves
//     [villages]            x y population owner city
//
// Grid lines are taken as they stand (a "#" in a grid is a cell).
#ifndef QV_TOOLS_MAP_TEXT_H
#define QV_TOOLS_MAP_TEXT_H

#include <istream>
#include <stdexcept>
#include <string>

#include "world/map_file.h"

namespace mapmake {

// A fault in a description, with its line number.
class DescriptionError : public std::runtime_error {
public:
    DescriptionError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// Throws DescriptionError on any fault: an unknown section or key, a character without a
// legend entry, rows of different lengths, grids of different sizes, a size over 100, a
// code or record field out of its range, a terrain code of no terrain.
MapFileContents parse_map_description(std::istream& in);

}  // namespace mapmake

#endif
