// qv_rulescheck [data folder] [--log]: loads the balance files of a data folder (the working
// directory, or the folder given, which it changes into) the way start-up does, and prints
// the size of every rule table and every cross-reference it checked. Warnings and errors of
// the loaders are printed as they appear in the game's log; --log prints the whole log.
//
// Exits 0 when the data loads and checks clean; 1 at the first problem: a loader or the
// check stopped start-up, or a word of the files was unknown to its converter (its
// "ERROR: ... unknown value!" line, after which the game stores a fallback); 2 for a bad
// command line or folder.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "rules/rules_block.h"
#include "zul/log.h"

namespace {

bool contains(const std::string& line, const char* piece) {
    return line.find(piece) != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    const char* const kUsage = "usage: qv_rulescheck [data folder] [--log]\n";
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        }
    std::string folder;
    bool wholeLog = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--log") {
            wholeLog = true;
        } else if (folder.empty() && arg.rfind("--", 0) != 0) {
            folder = arg;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::current_path(folder, error);
        if (error) {
            std::cerr << "qv_rulescheck: cannot change into " << folder << ": "
                      << error.message() << "\n";
            return 2;
        }
    }

    std::ostringstream log;
    zul::get_log().setSink(&log);
    zul::get_err_log().setSink(&log);
    std::vector<std::string> checked;
    std::string failure;
    try {
        load_rules_data();
        checked = check_rules_data();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    release_rules_data();
    zul::get_log().setSink(&std::cout);
    zul::get_err_log().setSink(&std::cerr);

    // An unknown word's two lines (the message, then the word) are printed after the line of
    // the record being read, once per record.
    int unknownWords = 0;
    std::string record;
    bool recordShown = false;
    bool wordFollows = false;
    std::istringstream lines(log.str());
    for (std::string line; std::getline(lines, line);) {
        const bool unknown = contains(line, "] ERROR: ");
        if (contains(line, "] Loading tag... ")) {
            record = line;
            recordShown = false;
        }
        if (unknown && !wholeLog && !recordShown && !record.empty()) {
            std::cout << record << "\n";
            recordShown = true;
        }
        unknownWords += unknown ? 1 : 0;
        if (wholeLog || unknown || wordFollows || contains(line, "[Warning]") ||
            contains(line, "[Error]"))
            std::cout << line << "\n";
        wordFollows = unknown;
    }
    if (!failure.empty()) {
        std::cout << "qv_rulescheck: start-up stops here: " << failure << "\n";
        return 1;
    }
    for (const std::string& line : checked)
        std::cout << line << "\n";
    if (unknownWords > 0) {
        std::cout << "qv_rulescheck: " << unknownWords
                  << " converter ERROR line(s): unknown words were stored as fallbacks\n";
        return 1;
    }
    std::cout << "qv_rulescheck: the rules data loads and checks clean\n";
    return 0;
}
