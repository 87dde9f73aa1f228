// Every map picture an army can ask for is in the built datafile "armies_v1.dat", as Allegro's
// own `dat` tool lists it (the working directory is the data root).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "army/army.h"
#include "support/dat_listing.h"

namespace {

std::set<std::string> dat_names(const std::string& path) {
    std::set<std::string> names;
    for (const qvtest::Listed& object : qvtest::dat_list(path))
        names.insert(object.name);
    return names;
}

TEST(ArmyPictures, EveryNameAnArmyCanGiveLoadsFromTheBuiltDatafile) {
    const std::set<std::string> listed = dat_names("armies_v1.dat");
    ASSERT_FALSE(listed.empty()) << "armies_v1.dat not built or dat missing";
    int names = 0;
    for (int type = 0; type <= 20; ++type)
        for (int sizeClass = 0; sizeClass <= 4; ++sizeClass) {
            const std::string name = Army::pictureNameOf(type, sizeClass);
            if (name.empty())
                continue;
            ++names;
            EXPECT_EQ(listed.count(name), 1u) << name << " (type " << type << ", size " << sizeClass << ")";
        }
    EXPECT_GT(names, 70);
    EXPECT_TRUE(Army::pictureNameOf(5, 0).empty());
}

}  // namespace
