/*
 * Checks the zul::dir file helpers and zul::shell_open against real files created in a TempDir.
 * The ReadOnlyFile tests write raw bytes and compare the text that is loaded back. The ListFiles
 * fixture builds a four-file tree under top for list_files and list_files_impl to walk. The
 * ShellOpen fixture puts a shell script named xdg-open at the front of PATH. The script writes
 * each argument on its own line, followed by the argument count, to record.txt, and waitForRecord
 * polls for that file, so each test learns exactly what shell_open started. TearDown puts PATH
 * back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "log_capture.h"
#include "support/temp_dir.h"
#include "zul/dir.h"

namespace {

using qvtest::TempDir;

TEST(ReadOnlyFile, ReadsWholeTextFiles) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        std::string content;
    };
    // Expected loading: content stops at the first NUL byte, a CRLF pair becomes LF while a lone
    // CR stays, and an empty file still counts as loaded. For example, "a\r\nb\r\n\r\n" loads as
    // "a\nb\n\n".
    const Case cases[] = {
        {"empty", "", ""},
        {"nul", std::string("ab\0cd", 5), "ab"},
        {"crlf", "a\r\nb\r\n\r\n", "a\nb\n\n"},
        {"lone-cr", "a\rb\r", "a\rb\r"},
        {"plain", "one;two", "one;two"},
    };
    for (const Case& c : cases) {
        zul::dir::ReadOnlyFile file(dir.write(c.name, c.bytes));
        EXPECT_TRUE(file.loaded()) << c.name;
        EXPECT_EQ(file.content(), c.content) << c.name;
        // text() and content() must refer to the same string object, not to two copies.
        EXPECT_EQ(&file.text(), &file.content());
    }
    // A missing file gives loaded() false and empty content rather than an exception.
    zul::dir::ReadOnlyFile missing(dir.file("missing.txt"));
    EXPECT_FALSE(missing.loaded());
    EXPECT_EQ(missing.content(), "");
}

// A folder opens on Linux but cannot be read: it is a file that cannot be loaded, not an
// exception out of the constructor.
TEST(ReadOnlyFile, FolderIsNotLoaded) {
    TempDir dir;
    std::string bytes = "kept";
    // read_file_bytes reports a directory path with false.
    EXPECT_FALSE(zul::dir::read_file_bytes(dir.path(), bytes));
    zul::dir::ReadOnlyFile* file = nullptr;
    // The object is built with new inside EXPECT_NO_THROW, so a throwing constructor fails this
    // check instead of ending the test.
    EXPECT_NO_THROW(file = new zul::dir::ReadOnlyFile(dir.path()));
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->loaded());
    EXPECT_EQ(file->content(), "");
    delete file;
}

class ListFiles : public ::testing::Test {
protected:
    // top holds a.txt and the folders sub (b.txt and deep/c.txt) and sub2 (d.txt), so recursion is
    // exercised at two depths.
    void SetUp() override {
        dir.write("top/a.txt", "a");
        dir.write("top/sub/b.txt", "b");
        dir.write("top/sub/deep/c.txt", "c");
        dir.write("top/sub2/d.txt", "d");
        top = dir.file("top");
    }
    TempDir dir;
    std::string top;
};

TEST_F(ListFiles, OwnFilesFirstThenEachSubfolder) {
    std::vector<std::string> flat = {"kept"};
    // list_files appends without clearing, so "kept" stays first. Without recursion only a.txt,
    // the one file directly in top, is added.
    EXPECT_TRUE(zul::dir::list_files(top, flat, false));
    EXPECT_EQ(flat, (std::vector<std::string>{"kept", top + "/a.txt"}));

    std::vector<std::string> all;
    // A trailing slash on the folder still yields paths with a single separator, as all[0] equal
    // to top + "/a.txt" shows.
    EXPECT_TRUE(zul::dir::list_files(top + "/", all, true));
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], top + "/a.txt");
    // The subfolders come in the order the folder gives them; each one's whole tree together.
    const std::vector<std::string> subFirst = {top + "/sub/b.txt", top + "/sub/deep/c.txt", top + "/sub2/d.txt"};
    const std::vector<std::string> sub2First = {top + "/sub2/d.txt", top + "/sub/b.txt", top + "/sub/deep/c.txt"};
    const std::vector<std::string> rest(all.begin() + 1, all.end());
    // Both accepted orders keep deep/c.txt straight after sub/b.txt, because a subfolder's whole
    // tree is listed before the next sibling.
    EXPECT_TRUE(rest == subFirst || rest == sub2First) << rest[0] << " " << rest[1] << " " << rest[2];
}

TEST_F(ListFiles, ModesAndFailures) {
    std::vector<std::string> folders, both, none;
    // The third argument chooses what is collected: 1 yields folders only, 2 yields files and
    // folders, and 7 yields nothing even with recursion on. The fourth argument, false here, keeps
    // the walk to sub itself.
    zul::dir::list_files_impl(top + "/sub", folders, 1, false);
    EXPECT_EQ(folders, std::vector<std::string>{top + "/sub/deep"});
    zul::dir::list_files_impl(top + "/sub", both, 2, false);
    // Sorted first, since the order of b.txt and deep inside sub is not fixed.
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both, (std::vector<std::string>{top + "/sub/b.txt", top + "/sub/deep"}));
    zul::dir::list_files_impl(top, none, 7, true);
    EXPECT_TRUE(none.empty());

    std::vector<std::string> out = {"kept"};
    // For a folder that does not exist, list_files returns false and leaves out as it was.
    EXPECT_FALSE(zul::dir::list_files(dir.file("nowhere"), out, true));
    EXPECT_EQ(out, std::vector<std::string>{"kept"});
    // list_files_impl, given the same path, throws std::filesystem::filesystem_error instead.
    EXPECT_THROW(zul::dir::list_files_impl(dir.file("nowhere"), out, 0, false), std::filesystem::filesystem_error);
}

// shell_open against a stand-in for xdg-open that records its arguments, one per line.
class ShellOpen : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        record = dir.file("record.txt");
        // The script writes to record.part and renames it to record only at the end, so
        // waitForRecord never sees a half-written file. The file holds each argument on its own
        // line, then $# on the last line.
        const std::string fake = dir.write("bin/xdg-open",
                                           "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + record +
                                               ".part\nprintf '%s\\n' \"$#\" >> " + record + ".part\nmv " + record +
                                               ".part " + record + "\n");
        ::chmod(fake.c_str(), 0755);
        ::setenv("PATH", (dir.file("bin") + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", oldPath.c_str(), 1); }

    // What the stand-in was started with; empty when it has not run within a few seconds.
    std::string waitForRecord() {
        // Polls up to 500 times at 10 ms each, about five seconds, because shell_open may return
        // before the started process writes. The record is then removed so that the next call's
        // record cannot be mistaken for this one.
        for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string text = TempDir::read(record);
        std::filesystem::remove(record);
        return text;
    }

    TempDir dir;
    std::string oldPath;
    std::string record;
};

TEST_F(ShellOpen, PassesTheTargetAsOneArgument) {
    qvtest::LogCapture log;
    zul::shell_open("https://example.org/a b;$(touch x)&c=`d`");
    // Spaces, a semicolon, $(...) and backticks arrive verbatim as one argument (the count line
    // reads 1), so no shell parsed the target.
    EXPECT_EQ(waitForRecord(), "https://example.org/a b;$(touch x)&c=`d`\n1\n");
    // An upper-case scheme is accepted too.
    zul::shell_open("HTTP://example.org/");
    EXPECT_EQ(waitForRecord(), "HTTP://example.org/\n1\n");

    // A file given by a relative path goes out absolute, so it never reads as an option.
    const std::string doc = dir.write("-manual.txt", "read me");
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    zul::shell_open("-manual.txt");
    // The working directory is restored straight after the call, so the rest of the process does
    // not run inside dir.
    std::filesystem::current_path(old);
    EXPECT_EQ(waitForRecord(), doc + "\n1\n");
    EXPECT_FALSE(log.contains("[Warning]"));
    EXPECT_FALSE(log.contains("[Error]"));
}

TEST_F(ShellOpen, RefusesEverythingElse) {
    dir.write("folder/x", "");
    // Each target below must be refused: an empty string, schemes other than http(s), a host with
    // no scheme, a missing file, a folder and a bare dash option. Each refusal must log a Warning
    // that shows the target in braces.
    const std::string refused[] = {"", "ftp://example.org/", "file:///etc/passwd", "javascript:alert(1)",
                                   "www.example.org", dir.file("missing.txt"), dir.file("folder"), "-h"};
    for (const std::string& target : refused) {
        qvtest::LogCapture log;
        zul::shell_open(target);
        EXPECT_TRUE(log.contains("[Warning] [zul::shell_open] shell_open() -> refused {" + target + "}")) << log.text();
    }
    // The short sleep gives a started script time to write, so an absent record means nothing was
    // started.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(ShellOpen, LogsAFailedStart) {
    ::setenv("PATH", dir.file("empty-bin").c_str(), 1);
    qvtest::LogCapture log;
    zul::shell_open("https://example.org/");
    EXPECT_TRUE(log.contains("[Error] [zul::shell_open] shell_open() -> starting xdg-open for {https://example.org/} failed"))
        << log.text();
}

}  // namespace
