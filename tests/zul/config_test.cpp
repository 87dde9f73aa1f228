/*
 * Tests zul's config code: the trim helpers, ConfigParser's walk over key=value lines, and Config,
 * which loads a file (optionally creating it from default text), looks up and sets properties, and
 * saves. Lookups and edits follow the parser's lines in order. The tests pin down which lines are
 * malformed, how CR LF and NUL are handled, and that a save changes only the edited line. One test
 * forks to hit a file-size limit and checks that a failed save leaves the old file whole.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/temp_dir.h"
#include "zul/config.h"

namespace {

using qvtest::TempDir;
using zul::Config;

// The message of the exception of type E that f throws ("" when it throws nothing or another).
template <class E>
std::string message_of(const std::function<void()>& f) {
    // Catching E gives its what() text. Any other exception, or none at all, gives a marker that
    // no real message equals, so an expectation cannot match by accident.
    try {
        f();
    } catch (const E& e) {
        return e.what();
    } catch (...) {
        return "<other exception>";
    }
    return "<nothing thrown>";
}

TEST(ConfigTrim, RemovesOnlyAsciiWhitespace) {
    struct Case {
        std::string in, left, right;
    };
    // In the third case trim_left keeps the trailing "\r\n" and trim_right keeps the leading
    // blanks. The last case's 0xA0 bytes stay on both sides.
    const Case cases[] = {
        {"", "", ""},
        {" \t\n\v\f\r", "", ""},
        {" \t a b \r\n", "a b \r\n", " \t a b"},
        {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},
    };
    for (const Case& c : cases) {
        std::string l = c.in, r = c.in;
        // Both functions change the string in place and return a reference to that same string.
        EXPECT_EQ(&zul::trim_left(l), &l);
        EXPECT_EQ(l, c.left);
        EXPECT_EQ(&zul::trim_right(r), &r);
        EXPECT_EQ(r, c.right);
    }
}

TEST(ConfigParser, WalksLinesAndStopsWithItsMessage) {
    // The three blank lines do not appear in lines(). " =2" gives an empty key, and "B=" gives an
    // empty value.
    std::string content = "A = 1\n\n\n =2\nB=\n";
    const std::string name = "x.ini";
    // The parser keeps pointers to content and name, so both must outlive it. parse() below writes
    // through the content pointer.
    zul::ConfigParser parser(&content, &name);
    EXPECT_EQ(parser.lines(), (std::vector<std::string>{"A = 1", " =2", "B="}));
    EXPECT_EQ(parser.next(), std::make_pair(std::string("A"), std::string("1")));
    EXPECT_EQ(parser.next(), std::make_pair(std::string(""), std::string("2")));
    EXPECT_EQ(parser.next(), std::make_pair(std::string("B"), std::string("")));
    EXPECT_EQ(message_of<zul::StopIterationException>([&] { parser.next(); }), "Stop stopped iteration!");

    // parse() replaces the shared content and resets the cursor to 0.
    parser.parse("Q=1=2");
    EXPECT_EQ(content, "Q=1=2");
    EXPECT_EQ(parser.cursor(), 0u);
    // "Q=1=2" has two '=' and counts as malformed. The message names the file through the name
    // pointer.
    EXPECT_EQ(message_of<zul::ConfigInvalidException>([&] { parser.next(); }), "Config {x.ini} invalid format!");
    // Setting a value on a malformed line throws, but an index past the last line is ignored.
    EXPECT_THROW(parser.setValue(0, "v"), zul::ConfigInvalidException);
    parser.setValue(1, "v");  // past the lines: nothing
    EXPECT_EQ(parser.lines(), (std::vector<std::string>{"Q=1=2"}));
}

class ConfigFile : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(ConfigFile, LookupRules) {
    const std::string path = dir.write("c.ini", "ONE = 1\n\nTWO=x=y\nTHREE=3\n");
    Config config(path, "", false);
    EXPECT_EQ(config.getProperty("ONE", "d"), "1");
    // Lookup walks the lines from the top and throws at the malformed line, so THREE is never
    // reached. getProperty turns that into the default, while findProperty lets the exception
    // through.
    EXPECT_EQ(config.getProperty("THREE", "d"), "d");  // the malformed line stands before it
    EXPECT_EQ(message_of<zul::ConfigInvalidException>([&] { config.findProperty("THREE"); }),
              "Config {" + path + "} invalid format!");
    EXPECT_EQ(message_of<zul::PropertyNotFoundException>([&] {
                  Config c(dir.write("d.ini", "A=1\n"), "", false);
                  c.findProperty("NOPE");
              }),
              "Config property {NOPE} not found!");

    Config twice(dir.write("twice.ini", "ONE=1\nONE=2\none=3\n"), "", false);
    // The first matching line wins, and keys are case-sensitive, so "one" is a separate key.
    EXPECT_EQ(twice.findProperty("ONE"), "1");
    EXPECT_EQ(twice.findProperty("one"), "3");

    // A blank-only line is malformed; bytes above 0x7F are not blanks; NUL ends the text.
    Config odd(dir.write("odd.ini", "K=\t\xA0v\xA0 \nE=\n=empty key\n   \nLATE=1\n"), "", false);
    // Only the ASCII blanks around the value are trimmed; the 0xA0 bytes stay. The blank-only line
    // "   " stops the walk before LATE.
    EXPECT_EQ(odd.findProperty("K"), "\xA0v\xA0");
    EXPECT_EQ(odd.findProperty("E"), "");
    EXPECT_EQ(odd.findProperty(""), "empty key");
    EXPECT_THROW(odd.findProperty("LATE"), zul::ConfigInvalidException);

    // The explicit length 10 keeps the NUL inside the string, and nothing after it is read.
    Config nul(dir.write("nul.ini", std::string("A=1\n\0B=2\n", 10)), "", false);
    EXPECT_EQ(nul.getProperty("A", "-"), "1");
    EXPECT_EQ(nul.getProperty("B", "-"), "-");
}

TEST_F(ConfigFile, CrLfFileGivesTheSameValuesAsLf) {
    const std::vector<std::string> keys = {"WIDTH", "HEIGHT", "EMPTY", "SLEEP", "TITLE", "LAST"};
    const std::string lf = "WIDTH=1024\nHEIGHT = 768\n\nEMPTY=\nSLEEP=WIN32\n\n\nTITLE = a b c \nLAST=x";
    // Builds the CR LF version by turning each "\n" into "\r\n".
    std::string crlf;
    for (char c : lf)
        crlf += (c == '\n') ? std::string("\r\n") : std::string(1, c);

    Config a(dir.write("lf.ini", lf), "", false);
    Config b(dir.write("crlf.ini", crlf), "", false);
    // Equal lines mean the "\r" before each "\n" is removed when lines are split.
    EXPECT_EQ(a.parser().lines(), b.parser().lines());
    for (const std::string& key : keys)
        EXPECT_EQ(a.findProperty(key), b.findProperty(key)) << key;
    // Spaces around a value are trimmed, so " a b c " reads as "a b c".
    EXPECT_EQ(b.findProperty("TITLE"), "a b c");
    EXPECT_EQ(b.findProperty("EMPTY"), "");
}

TEST_F(ConfigFile, SetPropertyChangesExactlyThatLine) {
    const std::string before = "WIDTH=1024\n  HEIGHT\t= 768 \nSLEEP=WIN32\nTITLE = a b\nLAST = x\n";
    const std::string path = dir.write("c.ini", before);
    {
        Config config(path, "", false);
        config.setProperty("HEIGHT", "600");
        EXPECT_EQ(config.findProperty("HEIGHT"), "600");
        config.save();
    }
    // The text before '=' keeps its spaces and tab, and the new value follows '=' with no space.
    EXPECT_EQ(TempDir::read(path), "WIDTH=1024\n  HEIGHT\t=600\nSLEEP=WIN32\nTITLE = a b\nLAST = x\n");

    // Whichever key is set, every other line keeps its bytes.
    const std::vector<std::string> lines = {"WIDTH=1024", "  HEIGHT\t= 768 ", "SLEEP=WIN32", "TITLE = a b", "LAST = x"};
    const std::vector<std::string> keys = {"WIDTH", "HEIGHT", "SLEEP", "TITLE", "LAST"};
    // Each line's text before '=' exactly as written, which a set must preserve.
    const std::vector<std::string> heads = {"WIDTH", "  HEIGHT\t", "SLEEP", "TITLE ", "LAST "};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        dir.write("c.ini", before);
        Config config(path, "", false);
        config.setProperty(keys[i], "new");
        config.save();
        std::string expected;
        for (std::size_t j = 0; j < lines.size(); ++j)
            expected += (j == i ? heads[j] + "=new" : lines[j]) + "\n";
        EXPECT_EQ(TempDir::read(path), expected) << keys[i];
    }

    // Saving without a change gives back the same bytes; absent keys and empty values add nothing.
    const std::string plain = "A=1\nB=\n ONE =1\n";
    const std::string p2 = dir.write("p.ini", plain);
    Config config(p2, "", false);
    // Neither an absent key nor a key whose value is empty gains a value, so the save writes the
    // file back unchanged.
    config.setProperty("MISSING", "v");
    config.setProperty("B", "v");
    config.save();
    EXPECT_EQ(TempDir::read(p2), plain);
    config.setProperty("ONE", "9");
    config.save();
    // " ONE " matches "ONE" after trimming, and only its value changes.
    EXPECT_EQ(TempDir::read(p2), "A=1\nB=\n ONE =9\n");

    // Empty lines vanish when the file is written back.
    const std::string p3 = dir.write("e.ini", "\nA=1\n\n\nB=2");
    Config sparse(p3, "", false);
    sparse.save();
    // Leading and repeated blank lines are dropped. The output ends with a newline even though the
    // input did not.
    EXPECT_EQ(TempDir::read(p3), "A=1\nB=2\n");
}

TEST_F(ConfigFile, LoadingFailuresAndDefaults) {
    const std::string missing = dir.file("missing.ini");
    // Without create, a missing file throws and is not created.
    EXPECT_EQ(message_of<zul::ConfigLoadingException>([&] { Config c(missing, "A=1\n", false); }),
              "Config loading {" + missing + "} failed!");
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::string empty = dir.write("empty.ini", "");
    EXPECT_EQ(message_of<zul::ConfigEmptyException>([&] { Config c(empty, "A=1\n", false); }),
              "Config {" + empty + "} is empty!");

    // Created from the default text, readable at once, and on disk for the next start.
    const std::string replay = dir.file("replay.ini");
    // With create, the default text is written to disk and parsed, so lookups work at once.
    Config created(replay, "WORK=true\nEXT=tga\n", true);
    EXPECT_EQ(created.findProperty("WORK"), "true");
    EXPECT_EQ(created.findProperty("EXT"), "tga");
    EXPECT_EQ(TempDir::read(replay), "WORK=true\nEXT=tga\n");

    Config filled(empty, "A=1\n", true);
    EXPECT_EQ(filled.findProperty("A"), "1");
    EXPECT_EQ(TempDir::read(empty), "A=1\n");

    const std::string bare = dir.file("bare.ini");
    // An empty default with create writes an empty file and throws no ConfigEmptyException; every
    // lookup falls back to its default.
    Config none(bare, "", true);
    EXPECT_TRUE(std::filesystem::is_regular_file(bare));
    EXPECT_EQ(TempDir::read(bare), "");
    EXPECT_EQ(none.getProperty("ANY", "dflt"), "dflt");

    // A folder where the file should be cannot be read, nor replaced.
    const std::string folder = dir.file("folder.ini");
    std::filesystem::create_directory(folder);
    EXPECT_EQ(message_of<zul::ConfigLoadingException>([&] { Config c(folder, "A=1\n", false); }),
              "Config loading {" + folder + "} failed!");
    // With create, the failure is in saving the default over the folder.
    EXPECT_EQ(message_of<zul::ConfigSavingException>([&] { Config c(folder, "A=1\n", true); }),
              "Config saving {" + folder + "} failed!");

    const std::string unreachable = dir.file("no/such/folder/c.ini");
    EXPECT_EQ(message_of<zul::ConfigSavingException>([&] { Config c(unreachable, "A=1\n", true); }),
              "Config saving {" + unreachable + "} failed!");
}

TEST_F(ConfigFile, SaveThroughALinkKeepsTheLink) {
    const std::string target = dir.write("real.ini", "A=1\n");
    const std::string link = dir.file("link.ini");
    // Saving through the link updates the target, and the link itself stays a link.
    std::filesystem::create_symlink(target, link);
    Config config(link, "", false);
    config.setProperty("A", "2");
    config.save();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TempDir::read(target), "A=2\n");
}

// A save that cannot finish (here: the file size limit is hit halfway) throws and leaves the
// good file as it was, with no temporary file beside it.
TEST_F(ConfigFile, FailedSaveLeavesTheOldFileWhole) {
    const std::string good = "A=1\nB=2\n";
    const std::string path = dir.write("c.ini", good);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child loads first, then sets the limit, so only the save meets it. A 64 KiB value cannot
    // fit in 4096 bytes. Exit 0 means the save threw ConfigSavingException, exit 1 means it
    // returned, and any other exception ends the child abnormally.
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        Config config(path, "", false);
        config.setProperty("A", std::string(64 * 1024, 'x'));
        struct rlimit limit = {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            config.save();
        } catch (const zul::ConfigSavingException&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "save did not report the failure";
    // The old bytes are intact, and only c.ini is left in the folder.
    EXPECT_EQ(TempDir::read(path), good);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"c.ini"});
}

}  // namespace
