// Toolkit parts that work without starting Allegro.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "alw/allegro_config.h"
#include "alw/bitmap.h"
#include "alw/datafile.h"
#include "support/temp_dir.h"

namespace {

// The table checks each of the five named modes, the first value past them (5), a gap (7) and a
// negative value; streaming `mode` into the expectation labels any failure with the input that
// caused it.
TEST(DisplaySwitchModeName, NamesAllegrosModesAndUnknownForTheRest) {
    const std::pair<int, const char*> cases[] = {
        {0, "SWITCH_NONE"},        {1, "SWITCH_PAUSE"}, {2, "SWITCH_AMNESIA"},
        {3, "SWITCH_BACKGROUND"},  {4, "SWITCH_BACKAMNESIA"},
        {5, "Unknown"},            {7, "Unknown"},      {-1, "Unknown"},
    };
    for (const auto& [mode, name] : cases)
        EXPECT_EQ(alw::display_switch_mode_name(mode), name) << mode;
}

TEST(DriverIdName, GivesTheFourCharactersMostSignificantFirst) {
    // Builds an id with the first character in bits 24 to 31, so 'D','X','A','C' should read back
    // as "DXAC"; casting each char to unsigned before shifting keeps the top-byte shift within
    // unsigned arithmetic.
    auto id = [](char a, char b, char c, char d) {
        return static_cast<int>((static_cast<unsigned>(a) << 24) | (static_cast<unsigned>(b) << 16) |
                                (static_cast<unsigned>(c) << 8) | static_cast<unsigned>(d));
    };
    EXPECT_EQ(alw::driver_id_name(id('D', 'X', 'A', 'C')), "DXAC");
    EXPECT_EQ(alw::driver_id_name(id('G', 'D', 'I', 'B')), "GDIB");
    EXPECT_EQ(alw::driver_id_name(id('X', 'W', 'I', 'N')), "XWIN");
}

TEST(StreamRedirector, SendsTheStreamIntoTheFileAndRestoresItAfterwards) {
    const qvtest::TempDir folder;
    const std::filesystem::path path = folder.file("redirect.txt");
    {
        // The file is filled beforehand so the check further down also proves the redirector
        // truncates the file instead of appending to it.
        std::ofstream stale(path);
        stale << "old content that must go\n";
    }
    std::ostringstream original;
    // The stream writes into `original`'s buffer, so `original.str()` shows whether the buffer
    // came back: had the file stayed attached, "after" would land in the file.
    std::ostream stream(original.rdbuf());
    stream << "before ";
    {
        // The redirect lasts only for this inner block; leaving the block must restore the stream.
        alw::StreamRedirector redirect(stream, path.string());
        stream << "into the file\n";
    }
    stream << "after";
    EXPECT_EQ(original.str(), "before after");
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "into the file\n");
    std::filesystem::remove(path);
}

TEST(DataFileLoadException, NamesThePath) {
    const alw::DataFileLoadException error("gui/missing.dat");
    EXPECT_STREQ(error.what(), "Failed to load datfile: gui/missing.dat");
    // Reading `what()` through a base reference checks that code catching the base exception still
    // sees the path.
    const zul::BasicException& base = error;
    EXPECT_STREQ(base.what(), "Failed to load datfile: gui/missing.dat");
}

// A default-made handle holds no bitmap: the getters answer null or zero, the copy functions
// answer null, and `clear`, `paste` and copying only have to not crash.
TEST(AlBitmap, AnEmptyHandleAnswersEveryAccessorHarmlessly) {
    alw::albitmap empty;
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_EQ(empty.getWidth(), 0);
    EXPECT_EQ(empty.getHeight(), 0);
    EXPECT_EQ(empty.getSize(), zul::Point(0, 0));
    EXPECT_EQ(empty.clone(), nullptr);
    EXPECT_EQ(empty.getScaledCopy(10, 10), nullptr);
    EXPECT_EQ(empty.getScaledCopyPercent(50, 50), nullptr);
    empty.clear(0);
    empty.paste(0, 0, nullptr);
    alw::albitmap copy(empty);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(alw::create_copy(nullptr), nullptr);
    EXPECT_EQ(alw::create_scaled_copy(nullptr, 4, 4), nullptr);
}

}  // namespace
