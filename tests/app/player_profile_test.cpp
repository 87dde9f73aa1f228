// Player profiles without a screen: avatar names, the Guest file, loading all or nothing,
// saving into the kept document (mode 0600, no password, "Campaign" made when missing), the
// tokens a profile keeps, the missions, and finding profile files by name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/common/player_profile.h"
#include "support/temp_dir.h"
#include "world/exceptions.h"
#include "zul/log_capture.h"

namespace {

namespace fs = std::filesystem;

// Gives the permission bits of the file (st_mode masked with 07777, so the file type bits drop
// out), or -1 when stat fails, so a missing file never compares equal to 0600.
int mode_of(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// A data folder of its own as the working folder.
class ProfileFolder : public ::testing::Test {
protected:
    // Keeps the old working folder and moves into the temporary one, so relative paths such as
    // "profile/Guest.qvp" resolve inside it for both the tests and the profile code. TearDown
    // moves back, so later tests start from the folder they began in.
    void SetUp() override {
        here_ = fs::current_path();
        fs::current_path(dir_.path());
    }
    void TearDown() override { fs::current_path(here_); }

    // A fresh folder has no "profile/" subfolder, so the parent folders are made before TempDir
    // writes the file. The path it returns is what the tests use as the profile's path.
    std::string write(const std::string& name, const std::string& text) {
        fs::create_directories(fs::path(name).parent_path());
        return dir_.write(name, text);
    }
    static std::string read(const std::string& name) { return qvtest::TempDir::read(name); }
    // Returns a new profile that is pointed at path and loaded. Any exception from load reaches
    // the calling test unchanged.
    game::PlayerProfile loaded(const std::string& path) {
        game::PlayerProfile profile;
        profile.setPath(path);
        profile.load();
        return profile;
    }

    qvtest::TempDir dir_;
    fs::path here_;
};

// Wraps the given Personal content in a whole Profile document. Passing "" for after leaves
// Campaign out, so the save tests can see it being made. For example, personal("<Name>A</Name>",
// "") gives "<Profile><Version>1</Version><Personal><Name>A</Name></Personal><MP></MP></Profile>".
std::string personal(const std::string& inner, const std::string& after = "<Campaign></Campaign>") {
    return "<Profile><Version>1</Version><Personal>" + inner + "</Personal>" + after + "<MP></MP></Profile>";
}

TEST(AvatarNames, PartsGiveGroupSizeSexAndNumber) {
    const struct {
        const char* name;
        bool male, small;
        int number;
        const char* group;
    } cases[] = {
        {"human_small_male_avatar_3", true, true, 3, "human"},
        {"dark_LARGE_female_avatar_12", false, false, 12, "dark"},
        {"dwarf_SMALL_x_avatar_0", false, true, 0, "dwarf"},
        {"guest_small_avatar", true, true, -1, ""},
        {"a_b_c_d_e_f", true, true, -1, ""},
        {"", true, true, -1, ""},
    };
    // The cases expect this: a name of exactly five underscore-separated parts is read as group,
    // size, sex, an unchecked fourth part and a number. Size "SMALL" and sex "male" match in any
    // letter case. Any other count of parts keeps the defaults (male, small, number -1, no group).
    // pictureName is always the name as given.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const game::AvatarInfo avatar = game::make_avatar_info(c.name);
        EXPECT_EQ(c.male, avatar.male);
        EXPECT_EQ(c.small, avatar.small);
        EXPECT_EQ(c.number, avatar.number);
        EXPECT_EQ(c.number > -1, avatar.isValid());
        EXPECT_EQ(c.group, avatar.group);
        EXPECT_EQ(c.name, avatar.pictureName);
    }
    // When the fifth part is present it must be a whole number of at least 0 that fits an int.
    // Letters, nothing, a minus sign or a value too large all throw rather than falling back to
    // -1.
    for (const char* bad : {"human_small_male_avatar_x", "human_small_male_avatar_", "human_small_male_avatar_-1",
                            "human_small_male_avatar_99999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(game::make_avatar_info(bad), qvx::QuorvaneExceptionBase);
    }
    // Equal by sex, size, number and group; the picture name does not count.
    game::AvatarInfo a = game::make_avatar_info("human_small_male_avatar_3");
    // This name differs in the letter case of size and sex and in the fourth part, yet it compares
    // equal.
    game::AvatarInfo b = game::make_avatar_info("human_Small_MALE_other_3");
    EXPECT_EQ(a, b);
    // Changing the size flag alone is enough to break equality.
    b.small = false;
    EXPECT_NE(a, b);
}

// write_guest_profile puts the fixed text kGuestProfileText into profile/Guest.qvp with mode 0600.
// The Guest avatar name has only three parts, so its number is -1 and isValid is false while the
// picture name is kept.
TEST_F(ProfileFolder, TheGuestFileIsWrittenWholeForItsOwnerAndLoadsAsGuest) {
    ASSERT_TRUE(game::write_guest_profile());
    EXPECT_EQ(game::kGuestProfileText, read("profile/Guest.qvp"));
    EXPECT_EQ(0600, mode_of("profile/Guest.qvp"));
    game::PlayerProfile guest = loaded("profile/Guest.qvp");
    EXPECT_EQ("Guest", guest.getName());
    EXPECT_TRUE(guest.isGuest());
    EXPECT_EQ("Lord", guest.getTitle());
    EXPECT_EQ("", guest.getMotto());
    EXPECT_FALSE(guest.getAvatar().isValid());
    EXPECT_EQ("guest_small_avatar", guest.getAvatar().pictureName);
    EXPECT_FALSE(guest.keepToken());
    EXPECT_TRUE(guest.getMissions().empty());

    // Saving appends what the file lacks at the end of its parent; Version and MP stay.
    ASSERT_TRUE(guest.save());
    // Password is written empty and KeepToken as 0, and Campaign gains Missions and Campaigns.
    // Campaign stays before MP here, unlike the Ann test, where it is appended after MP.
    EXPECT_EQ("<Profile><Version>1</Version><Personal><SmallAvatar>guest_small_avatar</SmallAvatar>"
              "<Name>Guest</Name><Title>Lord</Title><Motto></Motto><Password></Password>"
              "<KeepToken>0</KeepToken><Token></Token></Personal><Campaign><Missions></Missions>"
              "<Campaigns></Campaigns></Campaign><MP></MP></Profile>",
              read("profile/Guest.qvp"));
    // A file of another mode is written back for its owner only.
    ::chmod("profile/Guest.qvp", 0644);
    // After the chmod to 0644, this shows that save sets the mode on every write, not only when it
    // creates the file.
    ASSERT_TRUE(guest.save());
    EXPECT_EQ(0600, mode_of("profile/Guest.qvp"));
}

TEST_F(ProfileFolder, SavingKeepsNoPasswordAndMakesTheCampaignElement) {
    // After "" the file has no Campaign element. Extra is an element the profile does not read.
    const std::string path = write("profile/Ann.qvp",
                                   personal("<Name>Ann</Name><SmallAvatar>human_small_female_avatar_2</SmallAvatar>"
                                            "<Title>Lady</Title><Motto>onward</Motto><Password>hunter2</Password>"
                                            "<Extra>kept</Extra>",
                                            ""));
    game::PlayerProfile ann = loaded(path);
    EXPECT_EQ("onward", ann.getMotto());
    EXPECT_FALSE(ann.getAvatar().male);
    EXPECT_EQ(2, ann.getAvatar().number);
    // true because m-1 is a mission the profile did not have yet.
    EXPECT_TRUE(ann.addCompletedMission("m-1"));
    ASSERT_TRUE(ann.save());
    const std::string text = read(path);
    // The password read from the file is not written back; its element stays, but empty.
    EXPECT_EQ(std::string::npos, text.find("hunter2")) << text;
    EXPECT_NE(std::string::npos, text.find("<Password></Password>")) << text;
    // Unknown elements in Personal survive the save.
    EXPECT_NE(std::string::npos, text.find("<Extra>kept</Extra>")) << text;
    // With no Campaign in the file, the new one goes at the end of Profile, after MP.
    EXPECT_NE(std::string::npos, text.find("</Personal><MP></MP><Campaign><Missions>m-1</Missions>"
                                           "<Campaigns></Campaigns></Campaign></Profile>"))
        << text;
    EXPECT_EQ(0600, mode_of(path));
}

TEST_F(ProfileFolder, MissionsAreReadAtRunsOfBlanksAndKeptOnce) {
    const std::string path = write("profile/Ann.qvp",
                                   personal("<Name>Ann</Name><SmallAvatar>guest_small_avatar</SmallAvatar><Title>Lady</Title>",
                                            "<Campaign><Missions>a  b\t c </Missions><Campaigns>x</Campaigns></Campaign>"));
    game::PlayerProfile ann = loaded(path);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), ann.getMissions());
    EXPECT_EQ((std::vector<std::string>{"x"}), ann.getCampaigns());
    // A mission that is already there is refused with false and not added twice.
    EXPECT_FALSE(ann.addCompletedMission("b"));
    EXPECT_TRUE(ann.addCompletedMission("d"));
    ASSERT_TRUE(ann.save());
    // Saving joins missions with single blanks, so the file's mixed whitespace is not kept, and
    // loading again gives the same list.
    EXPECT_NE(std::string::npos, read(path).find("<Missions>a b c d</Missions>"));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), loaded(path).getMissions());
}

// A bad file is refused with a clear text and the profile in memory stays as it was.
TEST_F(ProfileFolder, ABadFileIsRefusedWhole) {
    const struct {
        const char* name;
        std::string text;  // "" : no file
        std::string error;
    } cases[] = {
        {"no file", "", "profile/Bad.qvp not found!"},
        {"not XML", "just text", "profile/Bad.qvp not found!"},
        {"another root", "<Options></Options>", "<Profile> not found in <profile/Bad.qvp>"},
        {"no Personal", "<Profile><Campaign></Campaign></Profile>", "<Personal> not found in <Profile>"},
        {"no SmallAvatar", personal("<Name>Bad</Name><Title>Lord</Title>"), "<SmallAvatar> not found in <Personal>"},
        {"no Title", personal("<Name>Bad</Name><SmallAvatar>guest_small_avatar</SmallAvatar>"),
         "<Title> not found in <Personal>"},
        {"an avatar number that is no number",
         personal("<Name>Bad</Name><SmallAvatar>human_small_male_avatar_x</SmallAvatar><Title>Lord</Title>"),
         "the avatar picture human_small_male_avatar_x has no number at its end"},
        // Found by the fuzz target: elements left open or closed out of order, which the
        // writer would not give back as they were.
        {"elements left open", qvtest::TempDir::read(std::string(QV_TEST_DATA_DIR) + "/profile_left_open.qvp"),
         "profile/Bad.qvp: its elements are not closed in order"},
        {"an element closed out of order",
         qvtest::TempDir::read(std::string(QV_TEST_DATA_DIR) + "/profile_closed_out_of_order.qvp"),
         "profile/Bad.qvp: its elements are not closed in order"},
    };
    // Good.qvp is loaded first in each round, with a token, keep flag and mission, so the checks
    // can see that a refused load leaves every one of these as it was.
    const std::string good = write("profile/Good.qvp",
                                   personal("<Name>Good</Name><SmallAvatar>dwarf_small_male_avatar_1</SmallAvatar>"
                                            "<Title>Lord</Title><KeepToken>1</KeepToken><Token>t0k</Token>",
                                            "<Campaign><Missions>m</Missions></Campaign>"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous round's file so that the "no file" case really finds none.
        fs::remove("profile/Bad.qvp");
        if (!c.text.empty())
            write("profile/Bad.qvp", c.text);
        // A fresh profile for each case, loaded from Good.qvp and then pointed at Bad.qvp, so only
        // load's failure is being tested.
        game::PlayerProfile profile = loaded(good);
        profile.setPath("profile/Bad.qvp");
        try {
            profile.load();
            // Reached only if load returns normally. A file that is not XML gives the same message
            // as a missing one, and messages must match exactly.
            ADD_FAILURE() << "loaded";
        } catch (const qvx::QuorvaneExceptionBase& e) {
            EXPECT_EQ(c.error, e.what());
        }
        // Every value checked here comes from Good.qvp, so a failed load never leaves the profile
        // changed part way.
        EXPECT_EQ("Good", profile.getName());
        EXPECT_EQ(1, profile.getAvatar().number);
        EXPECT_TRUE(profile.keepToken());
        EXPECT_EQ("t0k", profile.getToken());
        EXPECT_EQ(std::vector<std::string>{"m"}, profile.getMissions());
        // The refused file itself is left untouched on disk.
        EXPECT_EQ(c.text, c.text.empty() ? "" : read("profile/Bad.qvp"));
    }
}

// Tokens go into the file unescaped: one that could break it is neither kept nor logged.
TEST_F(ProfileFolder, OnlyTokensTheFileCanHoldAreKept) {
    // Captures the log at debug level from here on, so any message carrying a token would reach
    // the checks at the end.
    qvtest::LogCapture log(zul::eLogDebug);
    // The kept cases hold letters, digits and . - _ ~ = + /. Each refused one adds a line end, a
    // blank, markup, an ampersand or bytes past ASCII.
    const struct {
        const char* name;
        std::string token;
        bool kept;
    } cases[] = {
        {"letters and digits", "0123abcdefABCDEF", true},
        {"punctuation", "a.b-c_d~e=f+g/h", true},
        {"a line end", "secretA\n", false},
        {"a blank", "secret B", false},
        {"markup", "secretC</Token><Name>x", false},
        {"an ampersand", "secretD&amp;", false},
        {"a byte past ASCII", "secretE\xc3\xa4", false},
    };
    const std::string path = write("profile/Tok.qvp",
                                   personal("<Name>Tok</Name><SmallAvatar>guest_small_avatar</SmallAvatar><Title>Lord</Title>"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused token is not stored: the token stays empty, and the saved file holds an empty
        // Token element.
        EXPECT_EQ(c.kept, game::token_fits_profile(c.token));
        game::PlayerProfile profile = loaded(path);
        profile.setKeepToken(true);
        profile.setToken(c.token);
        EXPECT_EQ(c.kept ? c.token : "", profile.getToken());
        ASSERT_TRUE(profile.save());
        EXPECT_NE(std::string::npos, read(path).find("<Token>" + (c.kept ? c.token : "") + "</Token>"));
        // And the same token found in a file is not used (markup there ends the element).
        if (c.token.find('<') != std::string::npos)
            continue;
        // A token read from a file goes through the same check, so a hand-edited file cannot bring
        // in a refused token.
        write("profile/Edited.qvp", personal("<Name>E</Name><SmallAvatar>guest_small_avatar</SmallAvatar>"
                                             "<Title>Lord</Title><Token>" + c.token + "</Token>"));
        EXPECT_EQ(c.kept ? c.token : "", loaded("profile/Edited.qvp").getToken());
    }
    // Refusals log a Warning. Every refused token begins with "secret", so this check shows no
    // refused token is logged.
    EXPECT_TRUE(log.contains("[Warning]"));
    EXPECT_FALSE(log.contains("secret")) << log.text();
}

TEST_F(ProfileFolder, AFailedSaveKeepsTheOldFileAndSaysSo) {
    const std::string path = write("profile/Ann.qvp",
                                   personal("<Name>Ann</Name><SmallAvatar>guest_small_avatar</SmallAvatar><Title>Lady</Title>"));
    const std::string before = read(path);
    game::PlayerProfile ann = loaded(path);
    ann.setName("Annie");
    // Capture starts after the load, so only messages from save are checked.
    qvtest::LogCapture log(zul::eLogDebug);
    // A folder where the file should be, and a folder that is not there.
    fs::create_directories("profile/Taken.qvp");
    // One target is a folder and the other has no parent folder. Both fail, so save does not
    // create parent folders.
    for (const char* target : {"profile/Taken.qvp", "nowhere/Ann.qvp"}) {
        SCOPED_TRACE(target);
        ann.setPath(target);
        EXPECT_FALSE(ann.save());
        // The error names the method and the target path.
        EXPECT_TRUE(log.contains(std::string("[Error] [game::PlayerProfile::save] ") + target + " could not be written"))
            << log.text();
    }
    // Ann.qvp keeps its old text even though the name changed in memory.
    EXPECT_EQ(before, read(path));
    EXPECT_TRUE(fs::is_directory("profile/Taken.qvp"));
    // A profile that was never loaded cannot be saved: save returns false and makes no file.
    game::PlayerProfile unloaded;
    unloaded.setPath("profile/New.qvp");
    EXPECT_FALSE(unloaded.save());
    EXPECT_FALSE(fs::exists("profile/New.qvp"));
}

TEST_F(ProfileFolder, ProfilesAreFoundByNameWithoutRegardToCase) {
    // The files hold only "x", so finding a profile goes by file name alone, not by content.
    write("profile/Alice.qvp", "x");
    write("profile/bob.qvp", "x");
    write("profile/Carol.txt", "x");
    write("profile/Guest.qvp", "x");
    const struct {
        const char* name;
        const char* file;  // "" : none
    } cases[] = {
        {"Alice", "profile/Alice.qvp"}, {"alice", "profile/Alice.qvp"}, {"BOB", "profile/bob.qvp"},
        {"guest", "profile/Guest.qvp"}, {"Ali", ""},                    {"Alice2", ""},
        {"Carol", ""},                  {"../profile/Alice", ""},        {"a/b", ""},
        {"", ""},
    };
    // Matching ignores letter case but needs the whole stem and the .qvp ending. Partial names,
    // longer names, other endings, names with path separators and "" find nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The path comes back in its spelling on disk ("profile/bob.qvp" for "BOB").
        // profile_exists is true exactly when a file is found.
        EXPECT_EQ(c.file, game::find_profile_file(c.name));
        EXPECT_EQ(*c.file != '\0', game::profile_exists(c.name));
    }
    EXPECT_EQ("profile/Alice.qvp", game::profile_path("Alice"));
}

// Apply of the profile screen: a new profile made from Guest leaves the Guest file; a rename
// moves the file only once the new one is written; a failed write changes nothing.
TEST_F(ProfileFolder, ApplyingMovesTheFileOnlyOnceTheNewOneIsWritten) {
    ASSERT_TRUE(game::write_guest_profile());
    game::PlayerProfile profile = loaded("profile/Guest.qvp");
    // Five parts with "a" as the unchecked fourth part, so this avatar is valid with number 2.
    const game::AvatarInfo lady = game::make_avatar_info("dark_small_female_a_2");
    bool renamed = false;
    // renamed is set to true when the name changed. Starting from Guest, the Guest file keeps its
    // exact text, and the profile is written as Alice.qvp.
    ASSERT_TRUE(game::apply_profile_changes(profile, "Alice", "Lady", lady, renamed));
    EXPECT_TRUE(renamed);
    EXPECT_EQ(game::kGuestProfileText, read("profile/Guest.qvp"));
    EXPECT_EQ(0600, mode_of("profile/Alice.qvp"));
    game::PlayerProfile alice = loaded("profile/Alice.qvp");
    EXPECT_EQ("Alice", alice.getName());
    EXPECT_EQ("Lady", alice.getTitle());
    EXPECT_EQ(lady, alice.getAvatar());

    // Renaming from Alice to Carol leaves only Carol.qvp: the old file is gone once the new one is
    // written.
    ASSERT_TRUE(game::apply_profile_changes(profile, "Carol", "Lady", lady, renamed));
    EXPECT_TRUE(renamed);
    EXPECT_FALSE(fs::exists("profile/Alice.qvp"));
    EXPECT_EQ("Carol", loaded("profile/Carol.qvp").getName());
    // The same name again rewrites the same file.
    ASSERT_TRUE(game::apply_profile_changes(profile, "Carol", "Lord", lady, renamed));
    EXPECT_FALSE(renamed);
    EXPECT_EQ("Lord", loaded("profile/Carol.qvp").getTitle());

    // A file that cannot be written: the profile, its path and every file stay.
    fs::create_directories("profile/Dave.qvp");
    const std::string carol = read("profile/Carol.qvp");
    EXPECT_FALSE(game::apply_profile_changes(profile, "Dave", "Lady", game::make_avatar_info("human_small_male_a_1"),
                                             renamed));
    EXPECT_FALSE(renamed);
    // After the failure, the name, title, avatar and path all remain those from the last
    // successful apply.
    EXPECT_EQ("Carol", profile.getName());
    EXPECT_EQ("Lord", profile.getTitle());
    EXPECT_EQ(lady, profile.getAvatar());
    EXPECT_EQ("profile/Carol.qvp", profile.getPath());
    EXPECT_EQ(carol, read("profile/Carol.qvp"));
    EXPECT_TRUE(fs::is_directory("profile/Dave.qvp"));
    // A rename in letter case only keeps one file.
    ASSERT_TRUE(game::apply_profile_changes(profile, "carol", "Lord", lady, renamed));
    EXPECT_TRUE(renamed);
    EXPECT_FALSE(fs::exists("profile/Carol.qvp"));
    EXPECT_TRUE(fs::exists("profile/carol.qvp"));
}

TEST(ProfileNames, ALetterThenTwoToTwentyFourOfTheAllowedCharacters) {
    const struct {
        std::string name;
        bool allowed;
    } cases[] = {
        {"Bob", true},          {"a b_c.d-e9", true},  {std::string(25, 'x'), true},
        {"ab", false},          {"1abc", false},       {std::string(26, 'x'), false},
        {"_abc", false},        {"ab/c", false},       {"../../x", false},
        {"a\\bc", false},       {"abc\n", false},      {"\xc3\xa4" "bc", false},
        {"abc:", false},        {"", false},
    };
    // The cases bound the length: 3 characters ("Bob") and 25 pass, 2 and 26 fail. The first
    // character must be a letter. Blank, underscore, dot, hyphen and digits pass later on; slash,
    // backslash, a line end, a colon and bytes past ASCII fail.
    for (const auto& c : cases)
        EXPECT_EQ(c.allowed, game::is_profile_name(c.name)) << c.name;
}

}  // namespace
