// The objects of a built datafile as Allegro's own `dat` tool lists them (`dat -l`, run in the
// working directory, which is the data root for the tests).
#ifndef QV_TESTS_SUPPORT_DAT_LISTING_H
#define QV_TESTS_SUPPORT_DAT_LISTING_H

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace qvtest {

struct Listed {
    std::string type;   // "BMP " or "FILE"
    std::string name;   // with the nested datafile's name in front: "tiles/tile_000"
    std::string detail; // "bitmap (40x40, 32 bit) +alpha"
};

// Runs `dat -l` (the working directory is the data root) and parses its object lines:
// "- BMP  - tiles/tile_000     - bitmap (40x40, 32 bit)".
inline std::vector<Listed> dat_list(const std::string& path) {
    std::vector<Listed> objects;
    const std::string command = "dat -l '" + path + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return objects;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe.get())) {
        std::string line(buffer);
        if (line.rfind("- ", 0) != 0)
            continue;
        Listed entry;
        entry.type = line.substr(2, 4);
        const auto nameStart = line.find("- ", 6) + 2;
        const auto nameEnd = line.find(" - ", nameStart);
        entry.name = line.substr(nameStart, nameEnd - nameStart);
        entry.name.erase(entry.name.find_last_not_of(' ') + 1);
        entry.detail = line.substr(nameEnd + 3);
        entry.detail.erase(entry.detail.find_last_not_of(" \n") + 1);
        objects.push_back(entry);
    }
    return objects;
}

}  // namespace qvtest

#endif
