// config/options.xml: defaults, reading, saving into the same document, and bad files.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "app/common/quorvane_options.h"
#include "support/temp_dir.h"
#include "world/exceptions.h"
#include "zul/log.h"

namespace {

const char* const kFile =
    "<options>\n"
    "<!-- kept -->\n"
    "<game><profile>Ann</profile><logging>1</logging><log_level>3</log_level><extra>x</extra></game>\n"
    "<sounds><sound><volume>40</volume><on>1</on></sound><music><on>0</on><volume>75</volume></music></sounds>\n"
    "<video><use_defaults>0</use_defaults><fullscreen>1</fullscreen><resolution>0</resolution></video>\n"
    "</options>\n";

// Restores the log streams that load changes.
struct OptionsTest : ::testing::Test {
    void TearDown() override {
        for (zul::LogStream* log : {&zul::get_log(), &zul::get_err_log()}) {
            log->enabled = true;
            log->threshold = zul::eLogInfo;
        }
    }
    qvtest::TempDir dir;
};

TEST_F(OptionsTest, AFileIsReadWhateverTheOrderOfItsElements) {
    game::QuorvaneOptions options;
    options.load(dir.write("options.xml", kFile));
    EXPECT_EQ("Ann", options.profile);
    EXPECT_FALSE(options.cheat);  // missing: false, no error
    EXPECT_TRUE(options.logging);
    EXPECT_EQ(3, options.logLevel);
    EXPECT_FALSE(options.musicOn);
    EXPECT_EQ(75, options.musicVolume);
    EXPECT_TRUE(options.soundOn);
    EXPECT_EQ(40, options.soundVolume);
    EXPECT_FALSE(options.useDefaults);
    EXPECT_TRUE(options.fullscreen);
    EXPECT_EQ(0, options.resolution);
    EXPECT_EQ(3, zul::get_log().threshold);
    EXPECT_EQ(3, zul::get_err_log().threshold);
}

TEST_F(OptionsTest, SavingChangesOnlyTheValuesItWrites) {
    game::QuorvaneOptions options;
    const std::string path = dir.write("options.xml", kFile);
    options.load(path);
    options.profile = "Bob";
    options.musicOn = true;
    options.logLevel = 0;  // never written
    options.save(path);
    // The document writer drops the layout and comments between elements; the elements, their
    // order and the unknown ones stay.
    std::string expected;
    for (char c : std::string(kFile))
        if (c != '\n')
            expected += c;
    expected.erase(expected.find("<!-- kept -->"), 13);
    expected.replace(expected.find("Ann"), 3, "Bob");
    expected.replace(expected.find("<music><on>0"), 12, "<music><on>1");
    EXPECT_EQ(expected, qvtest::TempDir::read(path));
    game::QuorvaneOptions again;
    again.load(path);
    EXPECT_EQ(3, again.logLevel);
    EXPECT_FALSE(again.cheat);
    EXPECT_EQ(std::string::npos, qvtest::TempDir::read(path).find("cheat"));
}

// Every value saved reads back as itself, and a file saved again without a change is the same.
TEST_F(OptionsTest, WhatIsSavedReadsBackTheSame) {
    const std::string path = dir.write("options.xml", kFile);
    game::QuorvaneOptions options;
    options.load(path);
    options.profile = "Carol.B-2";
    options.logging = false;
    options.musicOn = true;
    options.musicVolume = 0;
    options.soundOn = false;
    options.soundVolume = 7;
    options.useDefaults = true;
    options.fullscreen = false;
    options.resolution = 1;
    options.save(path);
    const std::string written = qvtest::TempDir::read(path);
    game::QuorvaneOptions again;
    again.load(path);
    EXPECT_EQ(options.profile, again.profile);
    EXPECT_EQ(options.logging, again.logging);
    EXPECT_EQ(options.musicOn, again.musicOn);
    EXPECT_EQ(options.musicVolume, again.musicVolume);
    EXPECT_EQ(options.soundOn, again.soundOn);
    EXPECT_EQ(options.soundVolume, again.soundVolume);
    EXPECT_EQ(options.useDefaults, again.useDefaults);
    EXPECT_EQ(options.fullscreen, again.fullscreen);
    EXPECT_EQ(options.resolution, again.resolution);
    EXPECT_EQ(3, again.logLevel);
    again.save(path);
    EXPECT_EQ(written, qvtest::TempDir::read(path));
}

// A first start: the default document is read without a parser's complaint (they go to
// standard output, which the program sends into the log), and it carries the log level Info,
// which the saved file keeps.
TEST_F(OptionsTest, AMissingFileGivesTheDefaultsAndSavingWritesAWholeFile) {
    game::QuorvaneOptions options;
    const std::string path = dir.file("options.xml");
    std::ostringstream out;
    std::streambuf* const standard = std::cout.rdbuf(out.rdbuf());
    options.load(path);
    std::cout.rdbuf(standard);
    EXPECT_EQ(std::string::npos, out.str().find("Error! parsing")) << out.str();
    EXPECT_EQ(1, options.logLevel);
    EXPECT_EQ(1, zul::get_log().threshold);
    EXPECT_EQ(1, zul::get_err_log().threshold);
    EXPECT_TRUE(options.logging);
    EXPECT_EQ("Guest", options.profile);
    EXPECT_TRUE(options.useDefaults);
    EXPECT_EQ(1, options.resolution);
    EXPECT_EQ(100, options.musicVolume);
    options.soundVolume = 60;
    options.save(path);
    game::QuorvaneOptions again;
    again.load(path);
    EXPECT_EQ(60, again.soundVolume);
    EXPECT_EQ("Guest", again.profile);
    EXPECT_EQ(1, again.logLevel);
    EXPECT_NE(std::string::npos, qvtest::TempDir::read(path).find("<log_level>1</log_level>"));
}

TEST_F(OptionsTest, NothingLoadedNothingSaved) {
    game::QuorvaneOptions options;
    options.save(dir.file("options.xml"));
    EXPECT_FALSE(std::ifstream(dir.file("options.xml")).good());
}

TEST_F(OptionsTest, BadFilesThrowTheirErrorsAndAreLeftAsTheyWere) {
    const struct {
        const char* name;
        std::string text;
        std::string message;  // empty: any exception
    } cases[] = {
        {"not XML", "just text", "not found!"},
        {"empty", "", "not found!"},
        {"other root", "<config><game/></config>", "<options> not found in <"},
        {"no logging",
         std::string(kFile).replace(std::string(kFile).find("<logging>1</logging>"), 20, ""),
         "<logging> not found in <game>"},
        {"bool word", std::string(kFile).replace(std::string(kFile).find("<on>1"), 5, "<on>yes"), ""},
        {"volume word", std::string(kFile).replace(std::string(kFile).find(">75<"), 4, ">loud<"), ""},
        // Texts the writer would not give back as they were read: saved, they would be broken.
        {"the root left open", std::string(kFile).replace(std::string(kFile).find("</options>"), 10, ""),
         "bad.xml: its elements are not closed in order"},
        {"an element left open", std::string(kFile).replace(std::string(kFile).find("</extra>"), 8, ""),
         "bad.xml: its elements are not closed in order"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("bad.xml", c.text);
        game::QuorvaneOptions options;
        try {
            options.load(path);
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.message)) << e.what();
        }
        options.save(path + ".copy");  // whatever was parsed: the bad file itself is untouched
        EXPECT_EQ(c.text, qvtest::TempDir::read(path));
    }
}

}  // namespace
