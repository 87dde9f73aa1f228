// The configuration report and the file search, with Allegro running.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "alw/allegro_config.h"
#include "screen.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Every test needs an 800x600 screen and a temporary folder; dir_ is set from folder_ because
// members are initialised in declaration order.
class AllegroConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        QV_REQUIRE_SCREEN(800, 600);
    }
    qvtest::TempDir folder_;
    const fs::path dir_{folder_.path()};
};

// Returns the file's lines without their newlines; a file that cannot be opened gives an empty
// vector, because the first getline fails.
std::vector<std::string> read_lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The report path is relative, so the test switches into the temporary folder for the dump and
// back afterwards; background switch mode is set so the report shows it, and the pause mode is
// restored at the end.
TEST_F(AllegroConfigTest, DumpWritesTheReportLinesInOrder) {
    const fs::path logs = dir_ / "logs";
    fs::create_directories(logs);
    const fs::path oldCwd = fs::current_path();
    fs::current_path(dir_);
    set_display_switch_mode(SWITCH_BACKGROUND);
    std::cout << std::flush;
    alw::dump_allegro_config("logs/configuration.txt");
    fs::current_path(oldCwd);

    const auto lines = read_lines(logs / "configuration.txt");
    // The first 22 lines are fixed; their values come from Allegro's own state at test time, so
    // they match on any machine.
    ASSERT_GE(lines.size(), 22u);
    const std::string expectedHead[] = {
        "Allegro Configuration",
        "--------------------",
        "",
        "Color Depth:\t32",
        "Color Conversion:\t" + std::to_string(get_color_conversion()),
        "Refresh Rate:\t" + std::to_string(get_refresh_rate()),
        "Display Switch Mode:\tSWITCH_BACKGROUND",
        "GFX Capabilities:\t" + std::to_string(gfx_capabilities),
        "Is Window Mode:\t1",
        "Keyboard Needs Pool:\t" + std::to_string(keyboard_needs_poll()),
        "Mouse Needs Pool:\t" + std::to_string(mouse_needs_poll()),
        "",
        std::string("Cpu Vendor:\t") + (cpu_vendor[0] ? cpu_vendor : "Unknown"),
        "Cpu Family:\t" + std::to_string(cpu_family),
        "Cpu Model:\t" + std::to_string(cpu_model),
        "",
        "DXAC driver not available",
        "DXSA driver not available",
        "DXSO driver not available",
        "DXWN driver not available",
        "DXOV driver not available",
        "GDIB driver not available",
    };
    for (std::size_t i = 0; i < std::size(expectedHead); ++i)
        EXPECT_EQ(lines[i], expectedHead[i]) << "line " << i;
    // The X11 drivers follow: each either lists its modes or says it is not available.
    for (std::size_t i = std::size(expectedHead); i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Any later line must be empty, name an X11 driver, head its mode list or describe one
        // mode.
        const bool known = line.empty() || line.rfind("XW", 0) == 0 ||
                           line.rfind("Available GFX Modes for XW", 0) == 0 ||
                           line.rfind("\tWidth: ", 0) == 0;
        EXPECT_TRUE(known) << line;
    }
    set_display_switch_mode(SWITCH_PAUSE);
}

// After the dump, cout must write to the buffer it had before, so only "after" reaches the
// captured stream.
TEST_F(AllegroConfigTest, DumpGivesStandardOutputBack) {
    std::ostringstream captured;
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    alw::dump_allegro_config((dir_ / "report.txt").string());
    std::cout << "after";
    std::cout.rdbuf(old);
    EXPECT_EQ(captured.str(), "after");
    EXPECT_FALSE(read_lines(dir_ / "report.txt").empty());
}

// Matches of the pattern are appended after the existing "kept" entry, names only and sorted by
// byte value, so "Alpha" precedes "beta" and notes.txt is left out; a pattern with no match or a
// missing folder appends nothing.
TEST_F(AllegroConfigTest, FindFilesAppendsSortedNamesWithoutTheFolder) {
    for (const char* name : {"zeta.qvp", "Alpha.qvp", "beta.qvp", "notes.txt", "mid.qvp"})
        std::ofstream(dir_ / name) << "x";
    std::vector<std::string> names{"kept"};
    alw::find_files((dir_ / "*.qvp").string(), names);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "Alpha.qvp", "beta.qvp", "mid.qvp",
                                               "zeta.qvp"}));
    alw::find_files((dir_ / "*.nothing").string(), names);
    EXPECT_EQ(names.size(), 5u) << "a pattern that matches nothing leaves the list as it was";
    std::vector<std::string> none;
    alw::find_files((dir_ / "missing_folder" / "*").string(), none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
