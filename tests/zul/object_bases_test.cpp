/*
 * Checks two base templates by their effects. HasGlobalArray<T>::array lists pointers to the live
 * T objects in construction order, copies included, and drops each one when it is destroyed.
 * HasStaticInstance<T> makes one object while the static objects are built, and instance() answers
 * that same object on every call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "zul/has_global_array.h"
#include "zul/has_static_instance.h"

namespace {

// A polymorphic class with another base before the listing one, as the sites are.
struct Base {
    virtual ~Base() = default;
    int tag = 0;
};

// Base comes first, so the listing base is not the first subobject of Listed; the array still
// answers Listed pointers that compare equal to &a below.
struct Listed : Base, zul::HasGlobalArray<Listed> {
    explicit Listed(int t) { tag = t; }
};

using Objects = zul::HasGlobalArray<Listed>;

std::vector<int> tags() {
    std::vector<int> out;
    for (Listed* object : Objects::array)
        out.push_back(object->tag);
    return out;
}

TEST(HasGlobalArray, ListsLiveObjectsInConstructionOrder) {
    ASSERT_TRUE(Objects::array.empty());
    {
        Listed a(1);
        auto* b = new Listed(2);
        {
            Listed c(3);
            // The copy constructor must list the copy too, or the expected tags would stop at 3.
            Listed copy(c);
            copy.tag = 4;
            EXPECT_EQ(tags(), (std::vector<int>{1, 2, 3, 4}));
            EXPECT_EQ(Objects::array[0], &a);
        }
        EXPECT_EQ(tags(), (std::vector<int>{1, 2}));
        delete b;
        EXPECT_EQ(tags(), (std::vector<int>{1}));
    }
    EXPECT_TRUE(Objects::array.empty());
}

int g_made = 0;

class Single : public zul::HasStaticInstance<Single> {
public:
    int value = 7;

private:
    friend class zul::HasStaticInstance<Single>;
    Single() { ++g_made; }
};

TEST(HasStaticInstance, OneObjectMadeBeforeMain) {
    // The count is already 1 before instance() is first called.
    EXPECT_EQ(g_made, 1) << "made while the static objects were built";
    Single& first = Single::instance();
    Single::instance().value = 9;
    EXPECT_EQ(&first, &Single::instance());
    EXPECT_EQ(first.value, 9);
    EXPECT_EQ(g_made, 1);
}

}  // namespace
