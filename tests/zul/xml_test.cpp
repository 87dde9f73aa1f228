#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zul/xml.h"
#include "zul/xml_rules.h"

namespace {

using zul::xml::SimpleXmlParser;
using zul::xml::XmlElementPtr;

const char kParseError[] = "Error! parsing...\n";

// Parses text, keeping what the parser writes to standard output.
struct Parsed {
    explicit Parsed(const std::string& text) {
        testing::internal::CaptureStdout();
        parser.parse(text);
        out = testing::internal::GetCapturedStdout();
        root = parser.getRoot();
    }
    SimpleXmlParser parser;
    XmlElementPtr root;
    std::string out;
};

std::vector<std::string> markup_texts(const XmlElementPtr& element) {
    std::vector<std::string> texts;
    for (const auto& markup : element->markups)
        texts.push_back(markup->getText());
    return texts;
}

std::vector<std::string> child_names(const XmlElementPtr& element) {
    std::vector<std::string> names;
    for (const auto& child : element->children)
        names.push_back(child->getTagName());
    return names;
}

using Strings = std::vector<std::string>;

TEST(XmlParser, TrailingLineBreakReportsErrorButKeepsTheWholeTree) {
    Parsed p("<a><b>1</b><c>x</c></a>\n");
    ASSERT_TRUE(p.root);
    EXPECT_EQ(p.root->getTagName(), "a");
    EXPECT_EQ(child_names(p.root), (Strings{"b", "c"}));
    EXPECT_EQ(p.root->findChild("b")->getText(), "1");
    EXPECT_EQ(p.out, kParseError);
    EXPECT_EQ(p.parser.toString(), "<a><b>1</b><c>x</c></a>");
}

// A reader that reports its own failures parses in a quiet scope: a broken text writes nothing
// and the innermost scope hears of it; outside every scope the line is written again.
TEST(XmlParser, QuietScopesHearOfBrokenTextsInsteadOfStandardOutput) {
    testing::internal::CaptureStdout();
    {
        zul::xml::QuietParsing outer;
        SimpleXmlParser().parse("<a>x</a>");
        EXPECT_FALSE(outer.failed());
        {
            zul::xml::QuietParsing inner;
            SimpleXmlParser().parse("<a>x</a>\n");
            EXPECT_TRUE(inner.failed());
        }
        EXPECT_FALSE(outer.failed());
        SimpleXmlParser().parse("<a>x</a");
        EXPECT_TRUE(outer.failed());
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Parsed("<a>x</a>\n").out, kParseError);
}

TEST(XmlParser, WhitespaceRunsAreDroppedOtherRunsKeptAsWritten) {
    Parsed p("<a>\n  <b>2</b>\n</a>");
    ASSERT_TRUE(p.root);
    EXPECT_EQ(p.root->getText(), "");
    EXPECT_EQ(p.root->toString(), "<a><b>2</b></a>");
    EXPECT_EQ(p.out, "");

    Parsed q("<a>\t two  words \r\n</a>");
    EXPECT_EQ(q.root->getText(), "\t two  words \r\n");
    // Bytes of 0x80 and above are never white space.
    Parsed r("<a>\xa0</a>");
    EXPECT_EQ(r.root->getText(), "\xa0");
}

TEST(XmlParser, EmptyElementTagsNeverReachTheTree) {
    Parsed p("<a>x<b/>y</a>");
    ASSERT_TRUE(p.root);
    EXPECT_TRUE(p.root->children.empty());
    EXPECT_EQ(markup_texts(p.root), (Strings{"<a>", "x", "y", "</a>"}));
    EXPECT_EQ(p.root->getText(), "x");
    EXPECT_EQ(p.root->toString(), "<a>xy</a>");
    // The empty-element tag is still cut, with its whole text.
    ASSERT_EQ(p.parser.getMarkUps().size(), 5u);
    EXPECT_EQ(p.parser.getMarkUps()[2]->getType(), zul::xml::eXmlEmptyElemTag);
    EXPECT_EQ(p.parser.getMarkUps()[2]->getText(), "<b/>");
    // A "/" not followed by ">" belongs to a start tag.
    Parsed q("<a/b>1</a/b>");
    EXPECT_EQ(q.root->getTagName(), "a/b");
}

TEST(XmlParser, TextsComeBackRawWithoutEntityDecoding) {
    Parsed p("<a>&amp;</a>");
    EXPECT_EQ(p.root->getText(), "&amp;");
}

TEST(XmlParser, TagNamesKeepAttributesAndMatchWithoutCase) {
    Parsed p("<r><unit id='3'>5</unit><unit>6</unit><units>7</units></r>");
    ASSERT_EQ(p.root->children.size(), 3u);
    EXPECT_EQ(p.root->children[0]->getTagName(), "unit id='3'");
    for (const char* name : {"unit", "UNIT", "Unit"}) {
        XmlElementPtr found = p.root->findChild(name);
        ASSERT_TRUE(found) << name;
        EXPECT_EQ(found->getText(), "6") << name;
    }
    EXPECT_FALSE(p.root->findChild("uni"));
    EXPECT_FALSE(p.root->findChild(""));
    EXPECT_EQ(p.root->findChild("UNITS")->getText(), "7");
}

TEST(XmlParser, EndTagClosesTheInnermostElementWhateverItsName) {
    Parsed p("<a><b></a>");
    ASSERT_TRUE(p.root);
    XmlElementPtr b = p.root->findChild("b");
    ASSERT_TRUE(b);
    EXPECT_EQ(markup_texts(b), (Strings{"<b>", "</a>"}));
    EXPECT_EQ(markup_texts(p.root), (Strings{"<a>"}));
    // An element left open puts its only markup, its start tag, behind its children.
    EXPECT_EQ(p.root->toString(), "<b></a><a>");
}

TEST(XmlParser, DocumentsWithoutStartTagHaveNoRoot) {
    for (const char* text : {"</x><a/>", "", "<!-- only a comment -->", "<?xml version='1.0'?>"}) {
        Parsed p(text);
        EXPECT_FALSE(p.root) << text;
        EXPECT_EQ(p.parser.toString(), "") << text;
        EXPECT_EQ(p.out, "") << text;
    }
    Parsed empty("");
    EXPECT_TRUE(empty.parser.getMarkUps().empty());
    // A stray end tag before the root is ignored.
    Parsed p("</x><a>1</a>");
    ASSERT_TRUE(p.root);
    EXPECT_EQ(p.root->getText(), "1");
}

TEST(XmlParser, DeclarationsCommentsAndCdataStayOutOfTheTree) {
    Parsed p("<?xml version=\"1.0\"?><!-- note --><a><![CDATA[z]]></a>");
    ASSERT_TRUE(p.root);
    EXPECT_EQ(p.root->getTagName(), "a");
    EXPECT_EQ(p.root->getText(), "");
    EXPECT_EQ(p.out, "");
    const auto& markups = p.parser.getMarkUps();
    ASSERT_EQ(markups.size(), 4u);
    EXPECT_EQ(markups[0]->getType(), zul::xml::eXmlComment);
    EXPECT_EQ(markups[0]->getText(), " note ");
    EXPECT_EQ(markups[2]->getType(), zul::xml::eXmlCDATA);
    EXPECT_EQ(markups[2]->getText(), "z");
}

TEST(XmlParser, EmptyCommentsAndInstructionsAreNotClosedByTheirOwnEnd) {
    // "<!---->" runs on to the next "-->", swallowing b.
    Parsed c("<a><!----><b>1</b>--><c>2</c></a>");
    EXPECT_EQ(child_names(c.root), (Strings{"c"}));
    EXPECT_EQ(c.parser.getMarkUps()[1]->getText(), "--><b>1</b>");
    Parsed ok("<a><!--x--><b>1</b></a>");
    EXPECT_EQ(child_names(ok.root), (Strings{"b"}));

    // "<??>" runs on to the next "?>", swallowing a.
    Parsed pi("<?" "?><a>1</a>?><b>2</b>");
    ASSERT_TRUE(pi.root);
    EXPECT_EQ(pi.root->getTagName(), "b");

    // An empty CDATA section is closed at once and gives an empty markup.
    Parsed cd("<a><![CDATA[]]><b>1</b></a>");
    EXPECT_EQ(cd.parser.getMarkUps()[1]->getType(), zul::xml::eXmlCDATA);
    EXPECT_EQ(cd.parser.getMarkUps()[1]->getText(), "");
    EXPECT_EQ(child_names(cd.root), (Strings{"b"}));
}

TEST(XmlParser, BlankBehindAngleBracketStopsParsing) {
    Parsed p("<a>1 < 2</a>");
    ASSERT_TRUE(p.root);
    EXPECT_EQ(p.root->getText(), "1 ");
    EXPECT_EQ(markup_texts(p.root), (Strings{"<a>", "1 "}));
    EXPECT_EQ(p.out, kParseError);
}

TEST(XmlParser, FirstAngleBracketEndsATagEvenInsideQuotes) {
    Parsed p("<a href='x>y'>t</a>");
    ASSERT_TRUE(p.root);
    EXPECT_EQ(p.root->getTagName(), "a href='x");
    EXPECT_EQ(p.root->getText(), "y'>t");
    EXPECT_EQ(p.out, "");
}

TEST(XmlParser, ConstructsCutShortByTheEndOfTextAreErrors) {
    struct Case {
        const char* text;
        Strings rootChildren;
    };
    const Case cases[] = {
        {"<a><b>1</b><c", {"b"}},
        {"<a><b>1</b></c", {"b"}},
        {"<a><b>1</b><!-- open", {"b"}},
        {"<a><b>1</b><![CDATA[ open", {"b"}},
        {"<a><b>1</b><? open", {"b"}},
        {"<a><b>1</b>tail", {"b"}},
        {"<a><b>1</b><", {"b"}},
    };
    for (const Case& c : cases) {
        Parsed p(c.text);
        ASSERT_TRUE(p.root) << c.text;
        EXPECT_EQ(child_names(p.root), c.rootChildren) << c.text;
        EXPECT_EQ(p.root->findChild("b")->getText(), "1") << c.text;
        EXPECT_EQ(p.out, kParseError) << c.text;
    }
}

TEST(XmlParser, OnlyTheFirstTextRunIsTheText) {
    Parsed p("<a>x<b>1</b>y</a>");
    EXPECT_EQ(p.root->getText(), "x");
    EXPECT_EQ(p.root->getContent(), "<a>xy</a><b>1</b>");
    EXPECT_EQ(p.root->toString(), "<a>xy<b>1</b></a>");
}

TEST(XmlParser, StrayTextAndNulBytesBetweenMarkupsAreSkipped) {
    Parsed p(std::string("lead<a><b>1</b>\0<c>2</c></a>", 28));
    ASSERT_TRUE(p.root);
    EXPECT_EQ(child_names(p.root), (Strings{"b", "c"}));
    EXPECT_EQ(p.out, "");
}

TEST(XmlParser, ElementsListHoldsEveryElementInStartTagOrder) {
    Parsed p("<a><b><c>1</c></b><d>2</d></a>");
    Strings names;
    for (const auto& element : p.parser.getElements())
        names.push_back(element->getTagName());
    EXPECT_EQ(names, (Strings{"a", "b", "c", "d"}));

    std::vector<XmlElementPtr> children(7);
    p.root->getChildren(children);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[1]->getText(), "2");
}

TEST(XmlParser, ReuseStartsAfreshAndTreesOutliveTheParser) {
    XmlElementPtr kept;
    {
        SimpleXmlParser parser;
        parser.parse("<a><b>1</b></a>");
        kept = parser.getRoot();
        parser.parse("<z>9</z>");
        EXPECT_EQ(parser.getElements().size(), 1u);
        EXPECT_EQ(parser.getMarkUps().size(), 3u);
        EXPECT_EQ(parser.getRoot()->getTagName(), "z");
    }
    EXPECT_EQ(kept->toString(), "<a><b>1</b></a>");
}

TEST(XmlParser, DeeplyNestedTreeIsFreedWithoutExhaustingTheStack) {
    std::string text;
    const int depth = 300000;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    XmlElementPtr root;
    {
        Parsed p(text);
        root = p.root;
        EXPECT_EQ(p.parser.getElements().size(), static_cast<std::size_t>(depth));
    }
    root.reset();  // would overflow the stack with a recursive release
}

TEST(XmlElement, SetTextReplacesTheFirstRunOrFillsAnEmptyElement) {
    Parsed p("<o><v></v><w>t<x>1</x>u</w><y>a</y></o>");
    XmlElementPtr v = p.root->findChild("v");
    v->setText("40");
    EXPECT_EQ(v->getText(), "40");
    EXPECT_EQ(v->toString(), "<v>40</v>");

    XmlElementPtr w = p.root->findChild("w");
    w->setText("s");
    EXPECT_EQ(w->toString(), "<w>su<x>1</x></w>");

    // An element left open (start tag only) and without text stays as it is.
    Parsed open("<a><b>");
    XmlElementPtr b = open.root->findChild("b");
    b->setText("z");
    EXPECT_EQ(markup_texts(b), (Strings{"<b>"}));

    // The whole document writes back with the new values.
    EXPECT_EQ(p.parser.toString(), "<o><v>40</v><w>su<x>1</x></w><y>a</y></o>");
}

}  // namespace
