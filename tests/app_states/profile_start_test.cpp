// The application's player profile as the program starts: the Guest profile written when it
// is missing (its fixed text, for its owner only), the remembered profile loaded by its file's
// own spelling, a remembered name that has no file or is no profile name falling back to
// Guest without touching anything outside "profile/", and a profile switched at run time all
// or nothing. The engine's door answers with the current profile.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/application.h"
#include "app/common/player_profile.h"
#include "app/common/quorvane_options.h"
#include "app/common/turn_services.h"
#include "app/startup.h"
#include "application_fixture.h"
#include "world/exceptions.h"

namespace {

namespace fs = std::filesystem;

// An options file naming the given profile, with music and sound off and the window not
// fullscreen; the name goes in unescaped, so names such as "../../x" or "a/b" reach the program
// exactly as written.
std::string options_naming(const std::string& profile) {
    return "<options><sounds><music><on>0</on><volume>100</volume></music>"
           "<sound><on>0</on><volume>100</volume></sound></sounds>"
           "<video><use_defaults>1</use_defaults><fullscreen>0</fullscreen><resolution>1</resolution></video>"
           "<game><profile>" + profile + "</profile><cheat>0</cheat><logging>1</logging>"
           "<log_level>0</log_level></game></options>";
}

// A complete profile with the given name and small avatar, its title always Lady; compare the file
// written as Bob below, which lacks SmallAvatar and is refused.
std::string profile_text(const std::string& name, const std::string& avatar) {
    return "<Profile><Version>1</Version><Personal><SmallAvatar>" + avatar + "</SmallAvatar><Name>" + name +
           "</Name><Title>Lady</Title><Motto></Motto><Password></Password></Personal><Campaign></Campaign>"
           "<MP></MP></Profile>";
}

// The permission bits only (mask 07777), or -1 when stat fails, so a missing file never compares
// equal to 0600.
int file_mode_of(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

class ProfileStart : public ::testing::Test {
protected:
    // Every relative path of the test and the program resolves against root_ from here on;
    // TearDown returns to here_.
    void SetUp() override {
        here_ = fs::current_path();
        // The data folder two levels down, so that "../../x" would land in a folder of the test.
        root_ = folder_.dir.file("outer/inner");
        fs::create_directories(root_);
        for (const char* name : {"assets", "gui", "maps"})
            fs::create_directory_symlink(folder_.path(name), root_ + "/" + name);
        // The .dat files are linked one by one beside the linked folders, so the data folder sees
        // them under their own names.
        for (const auto& entry : fs::directory_iterator(folder_.dir.path()))
            if (entry.path().extension() == ".dat")
                fs::create_symlink(entry.path(), root_ + "/" + entry.path().filename().string());
        fs::current_path(root_);
        // Folders the program writes into; "profile" is not made here, so the first start finds no
        // profile folder at all.
        for (const char* name : {"logs", "config", "saves", "replay"})
            fs::create_directories(name);
    }
    // The pointer is reset to null, so a second call (the fixture's own, after a test that already
    // called TearDown) skips the delete and deinit_game and only restores the working folder.
    void TearDown() override {
        if (game::application) {
            delete game::application;
            game::application = nullptr;
            deinit_game();
        }
        fs::current_path(here_);
    }
    void start() {
        // The answered update check lives only through create_application; an ASSERT failing in
        // this helper returns from start alone, not from the calling test.
        qvtest::AnsweredUpdateCheck check;
        ASSERT_TRUE(game::create_application());
    }
    // Parent folders are made first; for "../../x.qvp" the parent already exists.
    static void write(const std::string& path, const std::string& text) {
        if (fs::path(path).has_parent_path())
            fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string& path) { return qvtest::TempDir::read(path); }

    qvtest::GameFolder folder_;
    std::string root_;
    fs::path here_;
};

TEST_F(ProfileStart, AFreshFolderGetsTheGuestProfile) {
    start();
    EXPECT_EQ(game::kGuestProfileText, read("profile/Guest.qvp"));
    EXPECT_EQ(0600, file_mode_of("profile/Guest.qvp"));
    EXPECT_EQ("Guest", game::application->getOptions()->profile);
    EXPECT_EQ("profile/Guest.qvp", game::application->getProfile().getPath());
    const qvx::ProfileInfo door = qvx::game_logic().profile();
    EXPECT_EQ("Guest", door.name);
    EXPECT_EQ("Lord", door.title);
    EXPECT_EQ("guest_small_avatar", door.smallAvatar);
    EXPECT_TRUE(door.isGuest());
}

TEST_F(ProfileStart, ARememberedNameWithoutAFileOrOutsideTheRuleGivesGuest) {
    // "Ghost" names no file, "../../x" would reach the file planted outside, "a/b" and ".." would
    // leave or nest inside "profile/"; every one must give Guest.
    for (const char* name : {"Ghost", "../../x", "a/b", "..", "x"}) {
        SCOPED_TRACE(name);
        // Each name gets a fresh program: TearDown moves back to here_, so the working folder is
        // set to root_ again, and "profile" is removed so Guest.qvp must be written anew.
        TearDown();
        fs::current_path(root_);
        fs::remove_all("profile");
        write("config/options.xml", options_naming(name));
        // Planted where "../../x" would point; 659 checks it is still unchanged after start.
        write("../../x.qvp", "outside");
        start();
        EXPECT_EQ("Guest", game::application->getOptions()->profile);
        EXPECT_EQ("Guest", qvx::game_logic().profile().name);
        EXPECT_EQ(game::kGuestProfileText, read("profile/Guest.qvp"));
        EXPECT_EQ("outside", read("../../x.qvp"));
        // Nothing was made outside "profile/".
        for (const char* made : {"a", "a.qvp", "x.qvp", "../x.qvp", "../../a", "Ghost.qvp", "profile/a"})
            EXPECT_FALSE(fs::exists(made)) << made;
        // After start, the profile folder holds exactly one file, Guest.qvp.
        EXPECT_EQ(std::vector<std::string>{"Guest.qvp"}, [] {
            std::vector<std::string> files;
            for (const auto& entry : fs::directory_iterator("profile"))
                files.push_back(entry.path().filename().string());
            return files;
        }());
    }
}

TEST_F(ProfileStart, ARememberedProfileLoadsByItsFilesOwnSpelling) {
    // The options name "alice" in lower case while the file is Alice.qvp; the path and the door's
    // name both take the file's spelling.
    write("config/options.xml", options_naming("alice"));
    write("profile/Alice.qvp", profile_text("Alice", "human_small_female_avatar_2"));
    start();
    EXPECT_EQ("profile/Alice.qvp", game::application->getProfile().getPath());
    const qvx::ProfileInfo door = qvx::game_logic().profile();
    EXPECT_EQ("Alice", door.name);
    EXPECT_EQ("Lady", door.title);
    EXPECT_EQ("human_small_female_avatar_2", door.smallAvatar);
    EXPECT_FALSE(door.isGuest());
    // The Guest file is written beside it when missing.
    EXPECT_EQ(game::kGuestProfileText, read("profile/Guest.qvp"));

    // A completed mission joins the profile once and is saved at once.
    qvx::game_logic().addCompletedMission("m-1");
    // The same mission added twice; the saved file must hold the tag with m-1 alone, and keep mode
    // 0600 after the rewrite.
    qvx::game_logic().addCompletedMission("m-1");
    EXPECT_NE(std::string::npos, read("profile/Alice.qvp").find("<Missions>m-1</Missions>"));
    EXPECT_EQ(0600, file_mode_of("profile/Alice.qvp"));
}

TEST_F(ProfileStart, SwitchingToABadProfileAtRunTimeChangesNothing) {
    write("config/options.xml", options_naming("Alice"));
    write("profile/Alice.qvp", profile_text("Alice", "human_small_female_avatar_2"));
    // Missing SmallAvatar, so loading it fails with the first error in the table below.
    const std::string broken = "<Profile><Personal><Name>Bob</Name><Title>Lord</Title></Personal></Profile>";
    write("profile/Bob.qvp", broken);
    start();
    const std::string options = read("config/options.xml");
    const std::string alice = read("profile/Alice.qvp");
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"Bob", "<SmallAvatar> not found in <Personal>"},
        {"Nobody", "profile/Nobody.qvp not found!"},
        {"../Bob", "\"../Bob\" is not a profile name"},
    };
    // Each failure must leave the profile in memory, the options and the door all on Alice; the
    // files are compared once the loop ends.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            game::application->loadProfile(c.name);
            ADD_FAILURE() << "loaded";
        } catch (const qvx::QuorvaneExceptionBase& e) {
            EXPECT_EQ(c.error, std::string(e.what()));
        }
        EXPECT_EQ("Alice", game::application->getProfile().getName());
        EXPECT_EQ("Alice", game::application->getOptions()->profile);
        EXPECT_EQ("Alice", qvx::game_logic().profile().name);
    }
    EXPECT_EQ(options, read("config/options.xml"));
    EXPECT_EQ(alice, read("profile/Alice.qvp"));
    EXPECT_EQ(broken, read("profile/Bob.qvp"));
    // A good one is taken, and remembered in the options (saved with them).
    game::application->loadProfile("guest");
    EXPECT_EQ("Guest", qvx::game_logic().profile().name);
    EXPECT_EQ("guest", game::application->getOptions()->profile);
}

// The profile screen's Apply: a profile made from Guest, then renamed; a rename whose file
// cannot be written leaves the file, the options and the profile in memory as they were.
TEST_F(ProfileStart, ApplyMakesAndRenamesProfilesAndAFailedOneChangesNothing) {
    start();
    game::QuorVane& app = *game::application;
    const game::AvatarInfo lady = game::make_avatar_info("dark_small_female_a_2");
    // The first Apply turns the Guest session into Alice; Guest.qvp itself must stay byte for byte
    // the fixed text.
    ASSERT_TRUE(app.applyProfile("Alice", "Lady", lady));
    EXPECT_EQ(game::kGuestProfileText, read("profile/Guest.qvp"));
    EXPECT_EQ(0600, file_mode_of("profile/Alice.qvp"));
    EXPECT_EQ("Alice", app.getOptions()->profile);
    EXPECT_NE(std::string::npos, read("config/options.xml").find("<profile>Alice</profile>"));
    qvx::ProfileInfo door = qvx::game_logic().profile();
    EXPECT_EQ("Alice", door.name);
    EXPECT_EQ("Lady", door.title);
    EXPECT_EQ("dark_small_female_a_2", door.smallAvatar);

    // A rename removes the old profile file and moves the options to the new name.
    ASSERT_TRUE(app.applyProfile("Carol", "Lady", lady));
    EXPECT_FALSE(fs::exists("profile/Alice.qvp"));
    EXPECT_TRUE(fs::exists("profile/Carol.qvp"));
    EXPECT_NE(std::string::npos, read("config/options.xml").find("<profile>Carol</profile>"));

    // A folder standing at Dave's file path makes the write fail; Apply answers false and the
    // file, the options, the door and the profile path must all stay Carol's.
    fs::create_directories("profile/Dave.qvp");
    const std::string carol = read("profile/Carol.qvp");
    const std::string options = read("config/options.xml");
    EXPECT_FALSE(app.applyProfile("Dave", "Lord", game::make_avatar_info("human_small_male_a_0")));
    EXPECT_EQ(carol, read("profile/Carol.qvp"));
    EXPECT_EQ(options, read("config/options.xml"));
    EXPECT_EQ("Carol", app.getOptions()->profile);
    door = qvx::game_logic().profile();
    EXPECT_EQ("Carol", door.name);
    EXPECT_EQ("Lady", door.title);
    EXPECT_EQ("profile/Carol.qvp", app.getProfile().getPath());
}

}  // namespace
