// On a plain document (no entities, CDATA, comments, attributes, mixed content or empty-element
// tags) the game's parser must read the same tree as a conforming one: Debian's xmllint.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "zul/xml.h"

namespace {

const std::string kFixture = std::string(QV_TEST_DATA_DIR) + "/xml/lint_agree.xml";

// Evaluates an XPath expression over the fixture with xmllint; its answer without the line end
// xmllint adds.
std::string xpath(const std::string& expression) {
    const std::string command = "xmllint --xpath '" + expression + "' '" + kFixture + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "<popen failed>";
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    if (pclose(pipe) != 0)
        return "<xmllint failed: " + command + ">";
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

TEST(XmlParserAgainstXmllint, ElementNamesChildCountsAndTextsAgree) {
    ASSERT_EQ(std::system("xmllint --version >/dev/null 2>&1"), 0)
        << "xmllint (Debian package libxml2-utils) is needed";
    std::ifstream in(kFixture, std::ios::binary);
    ASSERT_TRUE(in) << kFixture;
    std::ostringstream text;
    text << in.rdbuf();

    zul::xml::SimpleXmlParser parser;
    testing::internal::CaptureStdout();  // the fixture's final line break is reported
    parser.parse(text.str());
    testing::internal::GetCapturedStdout();

    const auto& elements = parser.getElements();
    ASSERT_EQ(std::to_string(elements.size()), xpath("count(//*)"));
    ASSERT_GT(elements.size(), 20u);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // xmllint's document order of //* is the order of the start tags. The text of an
        // element is its first text node that is not only white space (the parser drops those).
        const std::string n = "(//*)[" + std::to_string(i + 1) + "]";
        const std::string expected =
            xpath("concat(name(" + n + "), \"|\", count(" + n + "/*), \"|\", " + n +
                  "/text()[normalize-space()][1])");
        const auto& e = elements[i];
        const std::string actual =
            e->getTagName() + "|" + std::to_string(e->children.size()) + "|" + e->getText();
        EXPECT_EQ(actual, expected) << "element " << i + 1;
    }
}

}  // namespace
