// The profile screen's choices without widgets: avatars stepped through per sex, a profile's
// avatar found again, and the check of a typed name.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/common/avatar_selector.h"
#include "support/temp_dir.h"

namespace {

// Two groups of two avatars each, both sexes and sizes, as the datafile lists them.
game::AvatarSelector two_groups() {
    game::AvatarSelector selector;
    // The loops add each avatar with its number at the end, so each sex gets four choices in the
    // order human 0, human 1, dark 0, dark 1, shown as a small and large pair.
    for (const char* group : {"human", "dark"})
        for (const char* size : {"small", "large"})
            for (const char* sex : {"male", "female"})
                for (int n = 0; n < 2; ++n)
                    selector.add(game::make_avatar_info(std::string(group) + "_" + size + "_" + sex + "_a_" +
                                                        std::to_string(n)));
    selector.add(game::make_avatar_info("guest_small_avatar"));  // no number: left out
    return selector;
}

// Joins the small and large picture names with one space, so an empty selector, whose names are
// both empty, gives a single space.
std::string shown(const game::AvatarSelector& selector) {
    const game::AvatarSelector::Pair pair = selector.current();
    return pair.small.pictureName + " " + pair.large.pictureName;
}

TEST(AvatarChoice, EachSexKeepsItsPlaceAndTheArrowsStopAtTheEnds) {
    game::AvatarSelector selector = two_groups();
    EXPECT_EQ("human_small_male_a_0 human_large_male_a_0", shown(selector));
    // The pair reads as back possible, forward possible: at the first choice only forward is open.
    EXPECT_EQ(std::make_pair(false, true), selector.arrowState());
    EXPECT_FALSE(selector.step(false));
    // Three steps go human 1, dark 0, dark 1; a fourth step returns false and leaves the choice at
    // the end.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(selector.step(true));
    EXPECT_EQ("dark_small_male_a_1 dark_large_male_a_1", shown(selector));
    EXPECT_EQ(std::make_pair(true, false), selector.arrowState());
    EXPECT_FALSE(selector.step(true));
    // Each sex keeps its own place: moving the male choice left the female one at its first
    // choice.
    selector.setMale(false);
    EXPECT_EQ("human_small_female_a_0 human_large_female_a_0", shown(selector));
    EXPECT_TRUE(selector.step(true));
    selector.setMale(true);
    EXPECT_EQ("dark_small_male_a_1 dark_large_male_a_1", shown(selector));
    selector.setMale(false);
    EXPECT_EQ("human_small_female_a_1 human_large_female_a_1", shown(selector));

    // A profile's avatar is found by sex, size, group and number.
    EXPECT_TRUE(selector.select(game::make_avatar_info("dark_small_male_other_0")));
    // The match ignores the part between sex and number, other here against a, and switches the
    // selector to male.
    EXPECT_TRUE(selector.isMale());
    EXPECT_EQ("dark_small_male_a_0 dark_large_male_a_0", shown(selector));
    // Neither lookup finds a choice, and a failed lookup leaves the current one where it was.
    EXPECT_FALSE(selector.select(game::make_avatar_info("dwarf_small_female_a_0")));
    EXPECT_FALSE(selector.select(game::make_avatar_info("guest_small_avatar")));
    EXPECT_EQ("dark_small_male_a_0 dark_large_male_a_0", shown(selector));

    game::AvatarSelector empty;
    EXPECT_EQ(" ", shown(empty));
    EXPECT_EQ(std::make_pair(false, false), empty.arrowState());
}

// The codes show the rules: guest and existing profile names are matched without regard to case,
// the current profile keeps its own name, two letters or a leading digit are invalid, and spaces,
// underscores, dots and hyphens pass.
TEST(ProfileNameCheck, CodesAsTyped) {
    qvtest::TempDir dir;
    const std::filesystem::path here = std::filesystem::current_path();
    // The check looks for profile files under the working directory, so the test moves into the
    // temporary one.
    std::filesystem::current_path(dir.path());
    std::filesystem::create_directories("profile");
    dir.write("profile/Guest.qvp", "x");
    dir.write("profile/Bob.qvp", "x");
    const struct {
        const char* typed;
        const char* current;
        int code;
    } cases[] = {
        {"", "Guest", game::eNameEmpty},        {"guest", "Guest", game::eNameGuest},
        {"GUEST", "Bob", game::eNameGuest},     {"Bob", "Guest", game::eNameTaken},
        {"bob", "Guest", game::eNameTaken},     {"Bob", "Bob", game::eNameAccepted},
        {"ab", "Guest", game::eNameInvalid},    {"1abc", "Guest", game::eNameInvalid},
        {"Alice", "Guest", game::eNameAccepted}, {"Al ice_2.x-y", "Guest", game::eNameAccepted},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, game::check_profile_name(c.typed, c.current)) << c.typed << " as " << c.current;
    std::filesystem::current_path(here);
    EXPECT_EQ(std::string("Enter your name, please!"), game::profile_name_message(game::eNameEmpty));
    EXPECT_EQ(std::string(""), game::profile_name_message(game::eNameAccepted));
}

}  // namespace
