// qv_namegen [data folder] [--check]: makes the name lists of men's and dwarves' cities, of the
// heroes of men, dwarves and the dark side and of the dwarves' clans from the roots in
// peoples.cpp, and writes them into the data folder (the working directory, or the folder
// given) at the paths the game reads them from, one line of names separated by ';'. The lists
// are long enough that the castles and heroes of one game seldom share a name; the other lists
// are written by hand. With --check nothing is written: each file is compared with what would
// be written and the first difference is printed.
//
// Exits 0 when the lists were written (or all match); 1 when a list cannot be made from its
// roots, a file cannot be written, or with --check a file differs; 2 for a bad command line.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "qv_namegen/compose.h"
#include "qv_namegen/peoples.h"

namespace {

const char* const kUsage = "usage: qv_namegen [data folder] [--check]\n";

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first entry where the texts differ, for the message of --check.
std::string first_difference(const std::string& wanted, const std::string& found) {
    std::size_t at = 0;
    while (at < wanted.size() && at < found.size() && wanted[at] == found[at])
        ++at;
    const std::size_t begin = wanted.rfind(';', at) == std::string::npos ? 0 : wanted.rfind(';', at) + 1;
    const std::string entry = wanted.substr(begin, wanted.find(';', begin) - begin);
    return "entries differ from byte " + std::to_string(at) + " (\"" + entry + "\" expected there)";
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder = ".";
    bool check = false;
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--check") {
            check = true;
        } else if (!folderGiven && arg.rfind("--", 0) != 0) {
            folder = arg;
            folderGiven = true;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (!std::filesystem::is_directory(folder)) {
        std::cerr << "qv_namegen: " << folder.string() << " is no folder\n";
        return 2;
    }

    std::set<std::string> taken;
    int failures = 0;
    for (const namegen::ListRecipe& recipe : namegen::our_recipes()) {
        std::string text;
        std::size_t entries = 0;
        try {
            const std::vector<std::string> names = namegen::compose_list(recipe, taken);
            text = namegen::list_text(names);
            entries = names.size();
        } catch (const namegen::RecipeError& error) {
            std::cerr << "qv_namegen: " << error.what() << "\n";
            return 1;
        }
        const std::filesystem::path path = folder / recipe.file;
        if (check) {
            const std::string found = read_file(path);
            if (found != text) {
                std::cerr << "qv_namegen: " << recipe.file << " is not what the roots make: "
                          << first_difference(text, found) << "; run qv_namegen to write it again\n";
                ++failures;
            } else {
                std::cout << recipe.file << ": " << entries << " names, as made\n";
            }
            continue;
        }
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::cerr << "qv_namegen: cannot write " << path.string() << "\n";
            return 1;
        }
        std::cout << recipe.file << ": " << entries << " names\n";
    }
    return failures == 0 ? 0 : 1;
}
