// The game's data files (the balance files, the army templates beside the maps and the cheat
// armies, the messages, the configuration and the dialogs' texts) are read by the game's own parser, which misses
// what a conforming parser would find: a tag with attributes or blanks is never found by its
// name, an empty-element tag never reaches the tree, values come back untrimmed, and text after
// the root's end tag is a parse error. Every such file must be well formed and keep clear of
// all four.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

std::vector<std::string> data_files() {
    std::vector<std::string> files;
    for (const char* folder : {"assets", "config", "gui", "maps"}) {
        const std::filesystem::path root = std::string(QV_SOURCE_DIR) + "/" + folder;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.is_regular_file() &&
                (entry.path().extension() == ".xml" || entry.path().extension() == ".wat"))
                files.push_back(entry.path().string());
    }
    files.push_back(std::string(QV_SOURCE_DIR) + "/cheat.xml");
    return files;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The faults of one file's text, each with its line number.
std::vector<std::string> parser_faults(const std::string& text) {
    std::vector<std::string> faults;
    const auto line_of = [&](std::size_t at) {
        return std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n'));
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('<', at);
        const std::string value = text.substr(at, open == std::string::npos ? std::string::npos
                                                                              : open - at);
        const bool only_blanks =
            std::all_of(value.begin(), value.end(), [](char c) { return is_blank(c); });
        if (!only_blanks && (is_blank(value.front()) || is_blank(value.back())))
            faults.push_back("line " + line_of(at) + ": blanks around the value '" + value + "'");
        if (open == std::string::npos)
            break;
        if (text.compare(open, 4, "<!--") == 0) {
            const std::size_t end = text.find("-->", open);
            if (end == std::string::npos) {
                faults.push_back("line " + line_of(open) + ": comment without its end");
                break;
            }
            at = end + 3;
            continue;
        }
        const std::size_t close = text.find('>', open);
        if (close == std::string::npos) {
            faults.push_back("line " + line_of(open) + ": tag without its '>'");
            break;
        }
        const std::string tag = text.substr(open, close - open + 1);
        if (tag.compare(0, 2, "<?") != 0) {
            if (tag.size() >= 2 && tag[tag.size() - 2] == '/')
                faults.push_back("line " + line_of(open) + ": empty-element tag " + tag);
            else if (std::any_of(tag.begin(), tag.end(), [](char c) { return is_blank(c); }))
                faults.push_back("line " + line_of(open) + ": attribute or blank in " + tag);
        }
        at = close + 1;
    }
    return faults;
}

TEST(BalanceFiles, WellFormedAndFitForTheGamesParser) {
    const std::vector<std::string> files = data_files();
    for (const char* file : {"assets/balance/armour.xml", "maps/great_expanse.wat"})
        ASSERT_NE(std::find(files.begin(), files.end(), std::string(QV_SOURCE_DIR) + "/" + file),
                  files.end())
            << file;
    ASSERT_EQ(std::system("xmllint --version >/dev/null 2>&1"), 0)
        << "xmllint (Debian package libxml2-utils) is needed";
    for (const std::string& file : files) {
        EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0) << file;
        const std::string text = qvtest::TempDir::read(file);
        for (const std::string& fault : parser_faults(text))
            ADD_FAILURE() << file << ", " << fault;
        // Anything after the root's end tag, a line break too, makes the parser log an error.
        EXPECT_TRUE(!text.empty() && text.back() == '>')
            << file << " does not end at its root's end tag";
    }
}

TEST(BalanceFiles, TheCheckerFindsEachFault) {
    EXPECT_TRUE(
        parser_faults("<a>\n  <b>1</b>\n  <!-- a comment, with blanks -->\n</a>\n").empty());
    EXPECT_EQ(parser_faults("<a><b x='1'>1</b></a>").size(), 1u);
    EXPECT_EQ(parser_faults("<a><b/></a>").size(), 1u);
    EXPECT_EQ(parser_faults("<a><b> 1</b><c>2\n</c></a>").size(), 2u);
    EXPECT_EQ(parser_faults("<a><b >1</b></a>").size(), 1u);
    // A broken file ends the scan with one fault instead of scanning without end.
    EXPECT_EQ(parser_faults("<a><b>1</b></a"),
              std::vector<std::string>{"line 1: tag without its '>'"});
    EXPECT_EQ(parser_faults("<a>\n<!-- open"),
              std::vector<std::string>{"line 2: comment without its end"});
}

}  // namespace
