/*
 * Checks that zul::split cuts at every separator, so empty input gives one empty field and a
 * separator at either end gives an empty field on that side, and that the fields are appended
 * after the vector's existing entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zul/split.h"

namespace {

using Strings = std::vector<std::string>;

TEST(Split, EverySeparatorCutsAndOutputIsAppendedTo) {
    struct Case {
        std::string text;
        Strings fields;
    };
    const Case cases[] = {
        {"a,,b", {"a", "", "b"}},
        {"", {""}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {"one", {"one"}},
    };
    for (const Case& c : cases) {
        Strings out;
        zul::split(c.text, ',', out);
        EXPECT_EQ(out, c.fields) << c.text;
    }
    Strings out{"kept"};
    zul::split("x=1", '=', out);
    EXPECT_EQ(out, (Strings{"kept", "x", "1"}));
}

}  // namespace
