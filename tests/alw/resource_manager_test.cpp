// Datafile handles and the resource manager, on datafiles made for the test.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>

#include <unistd.h>

#include "alw/datafile.h"
#include "alw/resource_manager.h"
#include "screen.h"
#include "support/temp_dir.h"
#include "zul/log_capture.h"

namespace fs = std::filesystem;

namespace {

// A folder of test datafiles, packed by the project's asset generator.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // If the window cannot open, the assertion ends SetUp early, before the folder is made.
        QV_REQUIRE_SCREEN(800, 600);
        // The asset generator is pointed at this `lists` folder for its list files.
        fs::create_directories(dir_ / "lists");
    }
    void TearDown() override {
        // The manager is a process-wide singleton, so emptying it here keeps one test's datafiles
        // from being seen by the next.
        alw::ResourceManager::getInstance()->cleanUp();
    }

    // Packs the list text into datafiles under the test folder; returns the folder.
    std::string pack(const std::string& listText) {
        // The temporary stream is flushed and closed at the end of this statement, so the list is
        // complete before the generator reads it.
        std::ofstream(dir_ / "lists" / "test.txt") << listText;
        // Each path is single-quoted so that a temporary path containing spaces reaches the
        // generator as one argument.
        const std::string command = std::string("'") + QV_ASSETGEN + "' --lists '" +
                                    (dir_ / "lists").string() + "' --out '" +
                                    (dir_ / "out").string() + "' > /dev/null";
        // EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function returning
        // a value; a failing pack still reports the command.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return (dir_ / "out").string();
    }

    std::unique_ptr<alw::aldatafile> load(const std::string& path) {
        return std::make_unique<alw::aldatafile>(path);
    }

    qvtest::TempDir folder_;
    // `folder_` is declared first, so it exists before this initializer reads its path.
    const fs::path dir_{folder_.path()};
};

// Gives -1 for null so a missing object cannot be taken for a zero-width one.
int width_of(void* picture) { return picture ? static_cast<BITMAP*>(picture)->w : -1; }

TEST_F(ResourceTest, LookupPrefersTheVariantForTheScreenWidth) {
    const std::string out = pack(
        "datafile frames.dat\n"
        "object frame 20x10 panel\n"
        "object frame_800 30x10 panel\n"
        "object plain 7x7 panel\n");
    auto manager = alw::ResourceManager::getInstance();
    manager->addDataFile("frames", load(out + "/frames.dat"));

    // At 800 wide, "frame" is answered with "frame_800" (30 wide); "plain" has no variant and
    // falls back to itself (7 wide).
    EXPECT_EQ(width_of(manager->getObject("frames", "frame")), 30);
    EXPECT_EQ(width_of(manager->getObject("frames", "plain")), 7);
    ASSERT_TRUE(qvtest::open_screen(1024, 768));
    // With no "frame_1024" in the datafile, the plain "frame" (20 wide) is used.
    EXPECT_EQ(width_of(manager->getObject("frames", "frame")), 20);
    EXPECT_EQ(width_of(manager->getObject("frames", "frame_800")), 30) << "exact names still work";
    // Returns to the size the other tests in this program open.
    ASSERT_TRUE(qvtest::open_screen(800, 600));
}

TEST_F(ResourceTest, MissingDatafileOrObjectGivesNull) {
    const std::string out = pack("datafile one.dat\nobject thing 5x5 dot\n");
    auto manager = alw::ResourceManager::getInstance();
    manager->addDataFile("one", load(out + "/one.dat"));
    EXPECT_EQ(manager->getObject("never_registered", "thing"), nullptr);
    EXPECT_EQ(manager->getObject("one", "nothing"), nullptr);
    EXPECT_EQ(manager->getBitmapCopy("one", "nothing"), nullptr);
    EXPECT_EQ(manager->getBitmapCopy("never_registered", "thing"), nullptr);
    std::list<std::string> names;
    // An unknown datafile name leaves the list as it was, here empty.
    manager->listObjectNames("never_registered", names);
    EXPECT_TRUE(names.empty());
}

TEST_F(ResourceTest, BitmapCopyIsAFresh32BitCopyOwnedByTheCaller) {
    const std::string out = pack("datafile one.dat\nobject thing 6x4 dot alpha\n");
    auto manager = alw::ResourceManager::getInstance();
    manager->addDataFile("one", load(out + "/one.dat"));
    auto* original = static_cast<BITMAP*>(manager->getObject("one", "thing"));
    ASSERT_NE(original, nullptr);
    // The copy must be a distinct 32-bit bitmap with the same pixels; the caller destroys it, and
    // the registered original stays unchanged at the same address.
    BITMAP* copy = manager->getBitmapCopy("one", "thing");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(bitmap_color_depth(copy), 32);
    EXPECT_EQ(getpixel(copy, 3, 2), getpixel(original, 3, 2));
    destroy_bitmap(copy);
    EXPECT_EQ(manager->getObject("one", "thing"), original);
}

TEST_F(ResourceTest, RegisteringANameAgainReplacesTheFirstDatafile) {
    // Both datafiles come from one pack, so the output folder is computed separately below.
    pack("datafile first.dat\nobject a 5x5 dot\nobject shared 5x5 dot\n"
         "datafile second.dat\nobject b 5x5 dot\nobject shared 9x9 dot\n");
    auto manager = alw::ResourceManager::getInstance();
    const std::string out = (dir_ / "out").string();
    manager->addDataFile("pics", load(out + "/first.dat"));
    EXPECT_NE(manager->getObject("pics", "a"), nullptr);
    // Registering "pics" again replaces the first datafile: "a" disappears, "shared" is the 9-wide
    // one, and the listed names are only the second file's.
    manager->addDataFile("pics", load(out + "/second.dat"));
    EXPECT_EQ(manager->getObject("pics", "a"), nullptr);
    EXPECT_EQ(width_of(manager->getObject("pics", "shared")), 9);
    std::list<std::string> names;
    manager->listObjectNames("pics", names);
    EXPECT_EQ(names, (std::list<std::string>{"b", "shared"}));
}

TEST_F(ResourceTest, CleanUpLogsEachDatafileThenEmptiesTheManager) {
    const std::string out = pack("datafile one.dat\nobject thing 5x5 dot\n");
    auto manager = alw::ResourceManager::getInstance();
    {
        qvtest::LogCapture log;
        manager->cleanUp();
        EXPECT_EQ(log.text(), "") << "an empty manager logs nothing";
    }
    // The datafiles are registered b_one first, but the expected log visits them in name order:
    // both scan lines come first, then both deleting lines. The same file is loaded as two
    // separate handles.
    manager->addDataFile("b_one", load(out + "/one.dat"));
    manager->addDataFile("a_two", load(out + "/one.dat"));
    qvtest::LogCapture log;
    manager->cleanUp();
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 4u) << log.text();
    EXPECT_NE(lines[0].find("[alw::ResourceManager::cleanUp] scan a_two 0x"), std::string::npos);
    EXPECT_NE(lines[0].find("(dat=0x"), std::string::npos);
    EXPECT_NE(lines[0].find(" prop.data=thing prop.type="), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("scan b_one "), std::string::npos);
    EXPECT_NE(lines[2].find("deleting a_two 0x"), std::string::npos);
    EXPECT_NE(lines[3].find("deleting b_one 0x"), std::string::npos);
    // After the clean-up, lookups find nothing.
    EXPECT_EQ(manager->getObject("a_two", "thing"), nullptr);
}

TEST_F(ResourceTest, MissingDatafileThrowsWithThePathAndLeavesTheHandleEmpty) {
    try {
        // Constructing from a missing path must throw, with the path in the message.
        alw::aldatafile datafile("gui/no_such_file.dat");
        FAIL() << "no exception";
    } catch (const alw::DataFileLoadException& e) {
        EXPECT_STREQ(e.what(), "Failed to load datfile: gui/no_such_file.dat");
    }
    const std::string out = pack("datafile one.dat\nobject thing 5x5 dot\n");
    alw::aldatafile datafile(out + "/one.dat");
    EXPECT_NE(datafile.find("thing"), nullptr);
    // A failed `load` on a handle that already holds a datafile throws and leaves the handle
    // empty, so the old objects are no longer found.
    EXPECT_THROW(datafile.load(out + "/missing.dat"), alw::DataFileLoadException);
    EXPECT_TRUE(datafile.empty());
    EXPECT_EQ(datafile.find("thing"), nullptr);
}

// A datafile with a named, an unnamed and another named picture, written byte by byte.
void write_partly_named_datafile(const std::string& path) {
    // Writes the datafile by hand so that one object carries no name property, something the
    // list-driven generator is not used for here.
    std::ofstream out(path, std::ios::binary);
    auto id = [&](const char* text) { out.write(text, 4); };
    // Writes 32-bit values most significant byte first.
    auto u32 = [&](std::uint32_t v) {
        const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        out.write(bytes, 4);
    };
    auto picture = [&] {
        id("BMP ");
        u32(9);
        u32(9);
        const char body[9] = {0, 32, 0, 1, 0, 1, 10, 20, 30};
        out.write(body, 9);
    };
    // A name is written as a "prop"/"NAME" property before the picture it belongs to; the second
    // picture gets none.
    auto name = [&](const std::string& text) {
        id("prop");
        id("NAME");
        u32(static_cast<std::uint32_t>(text.size()));
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    };
    id("slh.");
    id("ALL.");
    // This count matches the three pictures written below.
    u32(3);
    name("first");
    picture();
    picture();
    name("third");
    picture();
}

TEST_F(ResourceTest, ListObjectNamesSkipsObjectsWithoutAName) {
    const std::string path = (dir_ / "partly_named.dat").string();
    write_partly_named_datafile(path);
    alw::aldatafile datafile(path);
    // The list starts with "kept" to show that `listObjectNames` appends and does not clear. The
    // unnamed picture is skipped, yet it still occupies index 1.
    std::list<std::string> names{"kept"};
    datafile.listObjectNames(names);
    EXPECT_EQ(names, (std::list<std::string>{"kept", "first", "third"}));
    EXPECT_EQ(getpixel(static_cast<BITMAP*>(datafile.get()[1].dat), 0, 0), makecol32(10, 20, 30));

    // A datafile with no objects adds no names.
    const std::string emptyPath = pack("datafile empty.dat\n") + "/empty.dat";
    alw::aldatafile empty(emptyPath);
    std::list<std::string> none;
    empty.listObjectNames(none);
    EXPECT_TRUE(none.empty());
}

// Allegro's exit handler runs before the manager, made before Allegro started, is destroyed at
// process end: datafiles still registered then must not bring the exit down.
TEST(ResourceManagerAtExit, DatafilesStillRegisteredDoNotCrashTheProcessEnd) {
    // The "threadsafe" style runs the death test in a freshly started copy of the test program
    // rather than a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const qvtest::TempDir folder;
    const std::string path = folder.file("at_exit.dat");
    write_partly_named_datafile(path);
    // Inside the child, Allegro runs with no system driver. Exit code 3 marks a failed lookup, so
    // only a child whose lookup worked and whose exit did not crash reaches code 0.
    EXPECT_EXIT(
        {
            install_allegro(SYSTEM_NONE, &errno, atexit);
            set_color_depth(32);
            alw::ResourceManager::getInstance()->addDataFile(
                "left", std::make_unique<alw::aldatafile>(path));
            if (!alw::ResourceManager::getInstance()->getObject("left", "first"))
                std::exit(3);
            // What Allegro's own exit handler does at process end, before the manager goes.
            allegro_exit();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    fs::remove(path);
}

}  // namespace
