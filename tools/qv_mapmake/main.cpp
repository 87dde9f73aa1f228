// qv_mapmake <description.txt> <out.map>: builds a map file from its text description
// (see map_text.h). Exits with 1 and a message naming the line on a faulty description; the
// map file is then left as it was.
#include <cstring>
#include <fstream>
#include <iostream>

#include "qv_mapmake/map_text.h"
#include "qv_mapmake/map_writer.h"
#include "zul/log.h"

namespace {
const char* const kUsage = "usage: qv_mapmake <description.txt> <out.map>\n";
}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        }
    if (argc != 3) {
        std::cerr << kUsage;
        return 2;
    }
    zul::get_log().enabled = false;
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "qv_mapmake: cannot read " << argv[1] << "\n";
        return 1;
    }
    try {
        const MapFileContents contents = mapmake::parse_map_description(in);
        mapmake::write_map_file(contents, argv[2]);
        std::cout << argv[2] << ": " << contents.width << " x " << contents.height << ", "
                  << contents.cities.size() << " cities, " << contents.huts.size() << " huts, "
                  << contents.villages.size() << " villages\n";
    } catch (const std::exception& e) {
        std::cerr << "qv_mapmake: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
