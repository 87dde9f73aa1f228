// Message boxes through xmessage: the program is run without a shell, the text reaches it on
// standard input, and only the Yes button's status answers yes. A stand-in xmessage on PATH
// records its arguments and input and ends with the status the case asks for.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/temp_dir.h"
#include "zul/platform.h"

namespace {

// Points PATH and DISPLAY at the test's own program for each test and puts the old values back
// afterwards.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        oldDisplay_ = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        // The script writes each argument on its own line to "args", copies its input to "text",
        // and exits with the number in "status".
        const std::string script = dir_.write(
            "bin/xmessage",
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/../args\"\n"
            "cat > \"$(dirname \"$0\")/../text\"\nexit $(cat \"$(dirname \"$0\")/../status\")\n");
        ::chmod(script.c_str(), 0755);
        // Prepended, so this directory is searched before the rest of PATH.
        setenv("PATH", (dir_.path() + "/bin:" + oldPath_).c_str(), 1);
        setenv("DISPLAY", ":99", 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        if (oldDisplay_.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", oldDisplay_.c_str(), 1);
    }
    // Written before each call; the script reads it only when it exits.
    void answer(int status) { dir_.write("status", std::to_string(status)); }
    std::string args() const { return qvtest::TempDir::read(dir_.file("args")); }
    std::string text() const { return qvtest::TempDir::read(dir_.file("text")); }

    qvtest::TempDir dir_;
    std::string oldPath_;
    std::string oldDisplay_;
};

// 101 is the status given to the Yes button in the arguments; every other status, 0 included,
// counts as no.
TEST_F(MessageBoxTest, OnlyTheYesStatusAnswersYes) {
    const struct {
        int status;
        bool yes;
    } cases[] = {{101, true}, {102, false}, {0, false}, {1, false}, {255, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        answer(c.status);
        EXPECT_EQ(c.yes, zul::platform::ask_yes_no("Quorvane Project", "Send?"));
        // "-file -" makes xmessage read the text from standard input instead of from the
        // arguments.
        EXPECT_EQ("-title\nQuorvane Project\n-center\n-buttons\nYes:101,No:102\n-file\n-\n", args());
        EXPECT_EQ("Send?", text());
    }
}

TEST_F(MessageBoxTest, TheTextGoesInWholeOnStandardInput) {
    answer(101);
    // Shell syntax and option-like words arrive unchanged, and 100000 bytes arrive whole.
    const std::string text = "-display evil:0 $(touch x) `id`\n\"quoted\" line\n" + std::string(100000, 'a');
    zul::platform::message_box("Error", text);
    EXPECT_EQ(text, this->text());
    // A plain message box has the single OK button, which is also the default.
    EXPECT_EQ("-title\nError\n-center\n-buttons\nOK:101\n-default\nOK\n-file\n-\n", args());
}

// Without DISPLAY both calls write "title: text" to standard error, the answer is no, and the
// script never runs, so no "args" file exists.
TEST_F(MessageBoxTest, WithoutADisplayTheAnswerIsNoAndNothingRuns) {
    unsetenv("DISPLAY");
    answer(101);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zul::platform::ask_yes_no("Quorvane Project", "Send?"));
    zul::platform::message_box("Error", "Failed");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("Quorvane Project: Send?")) << err;
    EXPECT_NE(std::string::npos, err.find("Error: Failed")) << err;
    EXPECT_FALSE(std::ifstream(dir_.file("args")).good());
}

// When xmessage can't be found on PATH, the answer is no and the question still reaches standard
// error.
TEST_F(MessageBoxTest, AMissingProgramAnswersNo) {
    setenv("PATH", "/nonexistent", 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zul::platform::ask_yes_no("Quorvane Project", "Send?"));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("Send?"));
}

}  // namespace
