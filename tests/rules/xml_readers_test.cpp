/*
 * Tests the child readers the rule loaders use. Required readers throw XmlTagNoFoundException when
 * the named child, or the parent itself, is missing; the try_ readers answer false instead. In
 * both cases the output keeps its old value. Tag names match without regard to case, the first
 * matching child wins, and numbers must fill the whole text, with conversion failures surfacing as
 * boost::bad_lexical_cast. Strings come back exactly as written, and find_children returns only
 * direct children, in document order.
 */
#include <gtest/gtest.h>

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "rules/xml_readers.h"
#include "world/exceptions.h"
#include "zul/xml.h"

namespace {

using zul::xml::XmlElementPtr;

// Returns the parsed root element, which the tests then pass to the readers as the parent.
XmlElementPtr parse(const std::string& text) {
    zul::xml::SimpleXmlParser parser;
    parser.parse(text);
    return parser.getRoot();
}

// A "shield" element whose "size" child holds the text.
XmlElementPtr shield_of_size(const std::string& text) {
    // Inserts the text verbatim, so whitespace and sign cases reach the reader unchanged.
    return parse("<shield><size>" + text + "</size></shield>");
}

TEST(XmlReaders, RequiredReadersFindTheChildWithoutRegardToCase) {
    int size = 0;
    EXPECT_TRUE(read_child_int(shield_of_size("3"), "size", size));
    EXPECT_EQ(size, 3);
    // Case is ignored on both sides, in the tag (SIZE) and in the queried name ("Size" in the next
    // check).
    EXPECT_TRUE(read_child_int(parse("<shield><SIZE>4</SIZE></shield>"), "size", size));
    EXPECT_EQ(size, 4);
    // Of two children of the name the first counts.
    EXPECT_TRUE(read_child_int(parse("<shield><size>5</size><size>6</size></shield>"), "Size", size));
    EXPECT_EQ(size, 5);
}

TEST(XmlReaders, MissingChildThrowsForRequiredAndAnswersFalseForOptional) {
    const XmlElementPtr shield = parse("<shield><pic>7</pic></shield>");
    int size = 42;
    std::string name = "preset";
    double strength = 1.5;
    try {
        read_child_int(shield, "size", size);
        FAIL() << "no exception";
    } catch (const qvx::XmlTagNoFoundException& e) {
        EXPECT_STREQ(e.what(), "<size> not found in <shield>");
    }
    EXPECT_THROW(read_child_string(shield, "name", name), qvx::XmlTagNoFoundException);
    // For a missing double, only the base exception type is checked.
    EXPECT_THROW(read_child_double(shield, "strength", strength), qvx::QuorvaneExceptionBase);
    EXPECT_FALSE(try_read_child_int(shield, "size", size));
    EXPECT_FALSE(try_read_child_string(shield, "name", name));
    EXPECT_EQ(size, 42);
    EXPECT_EQ(name, "preset");
    EXPECT_EQ(strength, 1.5);

    // The parent's name is its whole tag text, attributes included.
    try {
        read_child_string(parse("<shield id='2'></shield>"), "size", name);
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "<size> not found in <shield id='2'>");
    }
    // No parent at all is a missing child too.
    EXPECT_THROW(read_child_int(XmlElementPtr(), "size", size), qvx::XmlTagNoFoundException);
    EXPECT_FALSE(try_read_child_int(XmlElementPtr(), "size", size));
}

TEST(XmlReaders, IntegersMustBeTheWholeTextAndFitThirtyTwoBits) {
    struct Case {
        const char* text;
        int value;
    };
    const Case good[] = {
        {"3", 3}, {"+7", 7}, {"-12", -12}, {"007", 7},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483647", std::numeric_limits<int>::max()},
    };
    for (const Case& c : good) {
        int out = 0;
        EXPECT_TRUE(read_child_int(shield_of_size(c.text), "size", out)) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
        out = 0;
        EXPECT_TRUE(try_read_child_int(shield_of_size(c.text), "size", out)) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
    // Rejected: surrounding whitespace or a newline, empty text, any fraction even ".0", trailing
    // letters, a value one past either int bound, a bare sign, and hex. The try_ form throws here
    // too; it is lenient only about a missing child.
    for (const char* text : {" 3", "3 ", "", "3.5", "3.0", "5a", "2147483648", "-2147483649",
                             "3\n", "+", "0x10"}) {
        int out = 99;
        EXPECT_THROW(read_child_int(shield_of_size(text), "size", out), boost::bad_lexical_cast)
            << '"' << text << '"';
        EXPECT_THROW(try_read_child_int(shield_of_size(text), "size", out),
                     boost::bad_lexical_cast)
            << '"' << text << '"';
        EXPECT_EQ(out, 99) << '"' << text << '"';
    }
}

TEST(XmlReaders, DoublesAcceptStreamNumbersAndInfinityOrNan) {
    struct Case {
        const char* text;
        double value;
    };
    // Exponents in either case, a leading dot, plain integers and the inf or Infinity names with
    // either sign are all accepted.
    const Case good[] = {
        {"2.5", 2.5}, {"-1e3", -1000.0}, {"1E+2", 100.0}, {".5", 0.5}, {"7", 7.0},
        {"inf", HUGE_VAL}, {"-Infinity", -HUGE_VAL},
    };
    for (const Case& c : good) {
        double out = 0;
        EXPECT_TRUE(read_child_double(parse("<u><strength>" + std::string(c.text) +
                                            "</strength></u>"),
                                      "strength", out))
            << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
    // NaN never compares equal to itself, so it is checked with std::isnan instead.
    double nan = 0;
    read_child_double(parse("<u><strength>NaN</strength></u>"), "strength", nan);
    EXPECT_TRUE(std::isnan(nan));

    // Rejected: exponents without digits, a trailing sign, surrounding spaces, empty text, letters
    // and a comma decimal.
    for (const char* text : {"1e", "1E", "2.5e+", "3-", " 2.5", "2.5 ", "", "abc", "1,5"}) {
        double out = 4.0;
        EXPECT_THROW(read_child_double(parse("<u><strength>" + std::string(text) +
                                             "</strength></u>"),
                                       "strength", out),
                     boost::bad_lexical_cast)
            << '"' << text << '"';
        EXPECT_EQ(out, 4.0);
    }
}

// Leading and trailing spaces are kept. An empty child counts as found and gives an empty string.
TEST(XmlReaders, StringsComeUntrimmed) {
    std::string out = "old";
    EXPECT_TRUE(read_child_string(parse("<w><descr>  A bronze blade </descr></w>"), "descr", out));
    EXPECT_EQ(out, "  A bronze blade ");
    EXPECT_TRUE(try_read_child_string(parse("<w><descr></descr></w>"), "DESCR", out));
    EXPECT_EQ(out, "");
}

TEST(XmlReaders, FindChildrenTakesDirectChildrenOfTheNameInOrder) {
    const XmlElementPtr root = parse(
        "<r><shield>1</shield><Shield>2</Shield><other><shield>x</shield></other>"
        "<SHIELD>3</SHIELD><shields>4</shields><shield id='5'>5</shield></r>");
    std::vector<std::string> texts;
    // Shield and SHIELD match; shields and the shield nested in other do not. The element with
    // id='5' is left out as well, since an element's name includes its attributes, as the
    // missing-child message shows.
    for (const XmlElementPtr& shield : root->find_children("shield"))
        texts.push_back(shield->getText());
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(root->find_children("armour").empty());
}

}  // namespace
