/*
 * Tests helpers built on the zul XML parser: `RunParser` reads a file into a root element and logs
 * its progress, and `parse_xml_text` parses a string without logging. It also covers tag lookups
 * that ignore letter case, and `write_xml_value`, which sets an existing child's text or appends a
 * new child. Failure shows up as a null root with a logged error, as an `XmlTagNoFoundException`
 * from the required-child lookup, or as a single error line. Parsed text written back with
 * `toString` parses again to the same values.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/common/xml_util.h"
#include "support/temp_dir.h"
#include "world/exceptions.h"
#include "zul/log_capture.h"
#include "zul/xml.h"

namespace {

namespace fs = std::filesystem;
using zul::xml::XmlElementPtr;

TEST(RunParser, ReadsTheFileWithWindowsLineEndsAsWithUnixOnes) {
    qvtest::TempDir folder;
    const std::string lf = folder.write("lf.xml", "<army>\n  <name>Red\nGuard</name>\n</army>\n");
    const std::string crlf =
        folder.write("crlf.xml", "<army>\r\n  <name>Red\r\nGuard</name>\r\n</army>\r\n");
    zul::xml::SimpleXmlParser lfParser, crlfParser;
    // The parser prints to standard output; the output is captured only to keep the test run
    // quiet, and then dropped.
    testing::internal::CaptureStdout();
    const XmlElementPtr a = qvx::RunParser(lfParser, lf.c_str());
    const XmlElementPtr b = qvx::RunParser(crlfParser, crlf.c_str());
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    // The line break inside the text comes out as a single \n in both files, so the two trees
    // print the same.
    EXPECT_EQ(b->findChild("name")->getText(), "Red\nGuard");
    EXPECT_EQ(b->toString(), a->toString());
    // The caller's parser keeps what it parsed.
    EXPECT_EQ(crlfParser.getElements().size(), 2u);
}

TEST(RunParser, MissingAndEmptyFilesLogAnErrorAndGiveNoRoot) {
    qvtest::TempDir folder;
    const std::string missing = folder.path() + "/missing.xml";
    const std::string empty = folder.write("empty.xml", "");
    const std::string noElement = folder.write("comment.xml", "<!-- nothing -->");
    zul::xml::SimpleXmlParser parser;

    qvtest::LogCapture log;
    EXPECT_FALSE(qvx::RunParser(parser, missing.c_str()));
    // Each log line gives the level, then the source in brackets, then the message. A missing file
    // gives exactly two lines: the start and the read failure.
    EXPECT_TRUE(log.contains("[Info] [qvx::RunParser] RunParser() with: " + missing + "\n"));
    EXPECT_TRUE(log.contains("[Error] [qvx::RunParser] RunParser() failed to read file: " + missing + "\n"));
    EXPECT_EQ(log.lines().size(), 2u);

    // An empty file and a file holding only a comment are both read, but they yield no root
    // element, so the error is about the root, not about reading.
    for (const std::string& path : {empty, noElement}) {
        log.clear();
        EXPECT_FALSE(qvx::RunParser(parser, path.c_str())) << path;
        EXPECT_TRUE(log.contains("[Error] [qvx::RunParser] RunParser() failed to get root node for: " +
                                 path + "\n"))
            << log.text();
        EXPECT_EQ(log.lines().size(), 2u);
    }
}

TEST(XmlUtil, RequiredChildIsFoundWithoutCaseOrThrows) {
    const XmlElementPtr options = parse_xml_text("<Options><Music>on</Music></Options>");
    ASSERT_TRUE(options);
    // "MUSIC" finds <Music>, because the lookup ignores letter case.
    const XmlElementPtr music = get_required_xml_child(options, "MUSIC");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->getText(), "on");
    try {
        get_required_xml_child(options, "Sound");
        FAIL() << "no exception";
    } catch (const qvx::XmlTagNoFoundException& e) {
        // The message names the wanted tag and the parent's tag.
        EXPECT_STREQ(e.what(), "<Sound> not found in <Options>");
    }
    // A null parent throws the same kind of exception.
    EXPECT_THROW(get_required_xml_child(XmlElementPtr(), "Sound"), qvx::XmlTagNoFoundException);
}

TEST(XmlUtil, ParseXmlTextGivesTheFirstElementAndLogsNothing) {
    qvtest::LogCapture log;
    // Of two top-level elements, only the first is returned.
    const XmlElementPtr root = parse_xml_text("<HookParams><unit>3</unit></HookParams><b>2</b>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getTagName(), "HookParams");
    EXPECT_EQ(root->findChild("unit")->getText(), "3");
    EXPECT_FALSE(parse_xml_text(""));
    EXPECT_FALSE(parse_xml_text("just words"));
    // Failed parses included, nothing is logged.
    EXPECT_EQ(log.text(), "");
}

TEST(XmlUtil, IsXmlTagComparesWithoutCase) {
    const XmlElementPtr objective = parse_xml_text("<Objective>x</Objective>");
    EXPECT_TRUE(is_xml_tag("objective", objective));
    EXPECT_FALSE(is_xml_tag("objectives", objective));
    EXPECT_FALSE(is_xml_tag("objective", XmlElementPtr()));
    // An element written with an attribute does not match the tag name here.
    EXPECT_FALSE(is_xml_tag("objective", parse_xml_text("<objective id='1'>x</objective>")));
}

TEST(XmlUtil, XmlHasChildLooksAtDirectChildrenWithoutCase) {
    const XmlElementPtr params = parse_xml_text("<HookParams><POS><x>1</x></POS></HookParams>");
    EXPECT_TRUE(xml_has_child(params, "pos"));
    // Only direct children count, so x, which sits under POS, is not found.
    EXPECT_FALSE(xml_has_child(params, "x"));  // a grandchild
    EXPECT_FALSE(xml_has_child(params, "area"));
    EXPECT_FALSE(xml_has_child(XmlElementPtr(), "pos"));
}

TEST(WriteXmlValue, ChangesFillsOrAppendsTheChild) {
    const XmlElementPtr options =
        parse_xml_text("<Options><MusicOn>true</MusicOn><Volume></Volume></Options>");
    ASSERT_TRUE(options);
    // The lower-case name still finds <MusicOn>, and the empty <Volume> is filled; neither call
    // adds a child, so the count stays at two.
    qvx::write_xml_value(options, "musicon", "false");
    qvx::write_xml_value(options, "Volume", "40");
    EXPECT_EQ(options->children.size(), 2u);
    EXPECT_EQ(options->findChild("MusicOn")->getText(), "false");
    EXPECT_EQ(options->findChild("Volume")->getText(), "40");

    // A name with no matching child is appended last, and `toString` writes the children in order
    // with no whitespace between them.
    qvx::write_xml_value(options, "Language", "en");
    ASSERT_EQ(options->children.size(), 3u);
    EXPECT_EQ(options->children.back()->getText(), "en");
    EXPECT_EQ(options->toString(),
              "<Options><MusicOn>false</MusicOn><Volume>40</Volume><Language>en</Language></Options>");

    // Written back and read again, the values stay.
    const XmlElementPtr again = parse_xml_text(options->toString());
    EXPECT_EQ(again->findChild("language")->getText(), "en");
}

TEST(WriteXmlValue, EmptyElementOnlyLogs) {
    qvtest::LogCapture log;
    // A null element leaves exactly one error line naming the tag and changes nothing.
    qvx::write_xml_value(XmlElementPtr(), "Volume", "40");
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[Error] [qvx::write_xml_value] write_xml_value(tag=Volume) failed - "
                            "invalid element!"),
              std::string::npos);
}

}  // namespace
