/*
 * Checks the text what() returns for each exception kind and which catch handlers each kind
 * reaches.
 */
#include <gtest/gtest.h>

#include <string>

#include "world/exceptions.h"

namespace {

TEST(GameExceptions, MessagesAreBuiltAsTheFamilyWritesThem) {
    // The message puts the second argument first: tag "id" inside element "weapon".
    EXPECT_STREQ(qvx::XmlTagNoFoundException("weapon", "id").what(), "<id> not found in <weapon>");
    EXPECT_STREQ(qvx::InvalidOperationError("real_del_unit() - unit already deleted!").what(),
                 "InvalidOperationError: real_del_unit() - unit already deleted!");
    EXPECT_STREQ(qvx::BadXmlValueException("Volume").what(), "Bad Xml value in: <Volume>");
    EXPECT_STREQ(qvx::InvalidConditionError("no picture for gold_mine_1").what(),
                 "InvalidConditionError: no picture for gold_mine_1");
    EXPECT_STREQ(qvx::QuorvaneExceptionBase("'x.xml' not found!").what(), "'x.xml' not found!");
}

TEST(GameExceptions, HandlersCatchByFamilyOrByMember) {
    // Throws its argument by value and reports the first handler that matches, so the tag handler
    // must stay above the base one.
    auto caught_as_base = [](auto thrown) {
        try {
            throw thrown;
        } catch (const qvx::XmlTagNoFoundException&) {
            return std::string("tag");
        } catch (const qvx::QuorvaneExceptionBase&) {
            return std::string("base");
        }
    };
    EXPECT_EQ(caught_as_base(qvx::XmlTagNoFoundException("a", "b")), "tag");
    // These three reach only the base handler: they derive from the base but not from the tag
    // exception.
    EXPECT_EQ(caught_as_base(qvx::InvalidOperationError("x")), "base");
    EXPECT_EQ(caught_as_base(qvx::BadXmlValueException("x")), "base");
    EXPECT_EQ(caught_as_base(qvx::InvalidConditionError("x")), "base");

    // The same error is also caught as std::exception, with what() unchanged.
    try {
        throw qvx::InvalidOperationError("x");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "InvalidOperationError: x");
    }
}

}  // namespace
