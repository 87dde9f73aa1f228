// The profile screen in the application made in this process, run by its own main loop in a
// window of its own and driven as a player drives it: clicks and keys through xdotool, what the
// board shows read from its widgets and from the window's pixels, the files and the options
// read afterwards. A profile made from Guest, renamed, and a rename whose file cannot be
// written; the web service's answers to Check from our stand-in service.
#include <gtest/gtest.h>

#include <allegro.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "alw/button.h"
#include "alw/colors.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "alw/pixels.h"
#include "alw/text_input.h"
#include "alw/widgets.h"
#include "app/application.h"
#include "app/common/player_profile.h"
#include "app/common/quorvane_options.h"
#include "app/common/turn_services.h"
#include "app/game_fonts.h"
#include "app/profile_state.h"
#include "running_application.h"
#include "support/stand_in_service.h"

namespace {

namespace fs = std::filesystem;

int mode_of(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// What the board shows, read under the scene mutex.
struct Shown {
    std::string name;
    std::string status;
    int statusColor = -1;
    std::string title;
    std::string race;
    bool apply = false;
    bool check = false;
    bool previous = false;
    bool next = false;
    bool male = false;
    bool female = false;
    std::string largeAvatar;
};

class ProfileScreen : public qvtest::RunningApplication {
protected:
    void prepare() override {
        service_.addUser("Alice", "wonder land");
        service_.start();
        folder_.write("config/config.ini",
                      "QVBS_HOST = " + service_.host() + "\nQVBS_CA_FILE = " + service_.certificate() + "\n");
        folder_.write("profile/Bob.qvp",
                      "<Profile><Version>1</Version><Personal><SmallAvatar>dwarf_small_male_a_1</SmallAvatar>"
                      "<Name>Bob</Name><Title>Lord</Title><Motto></Motto><Password></Password></Personal>"
                      "<Campaign></Campaign><MP></MP></Profile>");
    }
    // Runs f on the board under the scene mutex; false when the profile screen is not up.
    bool onBoard(const std::function<void(game::ProfileDialog&)>& f) { return onDialog<game::ProfileDialog>("Profile", f); }
    Shown shown() {
        Shown s;
        onBoard([&s](game::ProfileDialog& board) {
            const auto enabled = [&board](const char* name) {
                const alw::DialogComponent* c = board.findComponent(name);
                return c && c->isEnabled();
            };
            s.name = board.getNameInput()->getText();
            s.status = board.getStatusText()->getText();
            s.statusColor = board.getStatusText()->fg;
            s.title = board.getTitleDisplay()->getSelectedText();
            s.race = board.getRaceDisplay()->getSelectedText();
            s.apply = enabled("Apply");
            s.check = enabled("Check");
            s.previous = enabled("PreviousAvatar");
            s.next = enabled("NextAvatar");
            s.male = static_cast<alw::RadioButtonProc*>(board.findComponent("Male"))->isSelected();
            s.female = static_cast<alw::RadioButtonProc*>(board.findComponent("Female"))->isSelected();
            s.largeAvatar = board.getSelector().current().large.pictureName;
        });
        return s;
    }
    // From the main menu: a click on the profile's avatar.
    void openProfileScreen() {
        ASSERT_TRUE(waitFor([this] { return stateName() == "Game Menu"; }));
        ASSERT_TRUE(clickUntil(115, 295, [this] { return !shown().status.empty() || !shown().name.empty(); }, false));
        // The board takes the keys from here on.
        ASSERT_TRUE(qvtest::xdo("windowfocus --sync " + window_));
    }
    // Empties the name field and types the text into it.
    void typeName(const std::string& text) {
        click(150, 146);
        ASSERT_TRUE(qvtest::xdo("key --delay 20 End" + repeat(" BackSpace", 26)));
        ASSERT_TRUE(waitFor([this] { return shown().name.empty(); }, 10)) << shown().name;
        if (!text.empty()) {
            ASSERT_TRUE(qvtest::xdo("type --delay 60 '" + text + "'"));
        }
        ASSERT_TRUE(waitFor([this, &text] { return shown().name == text; }, 10)) << shown().name;
    }
    static std::string repeat(const std::string& piece, int n) {
        std::string all;
        for (int i = 0; i < n; ++i)
            all += piece;
        return all;
    }
    // Reddish pixels of the status line under the large picture's frame (the shot of the
    // window).
    int redStatusPixels() {
        qvtest::sleep_ms(300);
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        int n = 0;
        for (int y = kBoardY + 300; y < kBoardY + 375; ++y)
            for (int x = kBoardX + 380; x < kBoardX + 530; ++x) {
                const int c = getpixel(screen, x, y);
                n += getr(c) > getg(c) + 80 && getr(c) > getb(c) + 80;
            }
        return n;
    }

    // Whether the window shows the name box's caret right after the text (the box holds the
    // keys, the caret at the end): a line down the field, darker than the empty field beside it.
    bool caretAfter(const std::string& text) {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const int x = kBoardX + 45 + get_font_sylfaen15()->getTextWidth(text);
        for (int y = kBoardY + 138; y <= kBoardY + 154; ++y) {
            const qvtest::Rgb line = qvtest::rgb_at(screen, x, y);
            const qvtest::Rgb beside = qvtest::rgb_at(screen, x + 3, y);
            if (line.r + line.g + line.b + 60 > beside.r + beside.g + beside.b)
                return false;
        }
        return true;
    }
    // Types the text as it stands, with no click in the box first; true once the box holds the
    // whole name.
    bool typeAtOnce(const std::string& text, const std::string& whole) {
        return qvtest::xdo("type --delay 60 '" + text + "'") && waitFor([&] { return shown().name == whole; }, 10);
    }

    qvtest::StandInService service_;
};

// The board opened by a click on the portrait takes the keys at once, keeps them through clicks
// on its radio buttons, arrows and Check, and Enter applies the name once Apply is on. Opened
// again for that profile, typing adds to its name.
TEST_F(ProfileScreen, ProfileTypedAtOnceStaysInTheBoxAndEnterAppliesIt) {
    openProfileScreen();
    // Enter while Apply is off (a name of two letters) does nothing; the letters after it come.
    ASSERT_TRUE(typeAtOnce("An", "An")) << shown().name;
    ASSERT_TRUE(qvtest::xdo("key Return"));
    ASSERT_TRUE(typeAtOnce("n", "Ann")) << shown().name;
    EXPECT_EQ("Profile", stateName());
    EXPECT_EQ("Guest", qvx::game_logic().profile().name);
    EXPECT_TRUE(waitFor([this] { return caretAfter("Ann"); }, 10)) << "the caret after the name";
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        qvtest::screenshot("profile_typed_at_once");
    }

    ASSERT_TRUE(clickUntil(228, 57, [&] { return shown().title == "Lady"; }));
    ASSERT_TRUE(typeAtOnce("abel", "Annabel")) << shown().name;
    const std::string before = shown().largeAvatar;
    ASSERT_TRUE(clickUntil(175, 50, [&] { return shown().largeAvatar != before; }));
    ASSERT_TRUE(typeAtOnce("le", "Annabelle")) << shown().name;
    ASSERT_TRUE(qvtest::xdo("key Return"));
    ASSERT_TRUE(waitFor([this] { return stateName() == "Game Menu"; }));
    qvx::ProfileInfo door = qvx::game_logic().profile();
    EXPECT_EQ("Annabelle", door.name);
    EXPECT_EQ("Lady", door.title);
    EXPECT_EQ("human_small_female_a_1", door.smallAvatar);
    EXPECT_TRUE(fs::exists("profile/Annabelle.qvp"));

    // Her own board: the caret at the end of her name, so letters typed at once add to it; after
    // Check, too.
    openProfileScreen();
    EXPECT_TRUE(waitFor([this] { return caretAfter("Annabelle"); }, 10)) << "the caret after the name";
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        qvtest::screenshot("profile_typed_at_once_again");
    }
    ASSERT_TRUE(typeAtOnce(" M", "Annabelle M")) << shown().name;
    ASSERT_TRUE(clickUntil(575, 395, [&] { return shown().status == "Name is free to use on Vediru Zevovu."; }));
    ASSERT_TRUE(typeAtOnce("ay", "Annabelle May")) << shown().name;
    ASSERT_TRUE(qvtest::xdo("key Return"));
    ASSERT_TRUE(waitFor([this] { return stateName() == "Game Menu"; }));
    EXPECT_EQ("Annabelle May", qvx::game_logic().profile().name);
    EXPECT_FALSE(fs::exists("profile/Annabelle.qvp"));
    EXPECT_NE(std::string::npos, folder_.read("config/options.xml").find("<profile>Annabelle May</profile>"));
}

TEST_F(ProfileScreen, AProfileIsMadeFromGuestRenamedAndKeptWhenItsFileCannotBeWritten) {
    const std::string guest = folder_.read("profile/Guest.qvp");
    openProfileScreen();
    Shown s = shown();
    EXPECT_EQ("", s.name);
    EXPECT_EQ("Enter your name, please!", s.status);
    EXPECT_EQ(alw::color_red, s.statusColor);
    EXPECT_FALSE(s.apply);
    EXPECT_FALSE(s.check);
    EXPECT_EQ("Lord", s.title);
    EXPECT_EQ("Race of Men", s.race);
    EXPECT_TRUE(s.male);
    EXPECT_FALSE(s.female);
    EXPECT_FALSE(s.previous) << "the first avatar";
    EXPECT_TRUE(s.next);
    EXPECT_EQ("human_large_male_a_0", s.largeAvatar);
    EXPECT_GT(redStatusPixels(), 20) << "the message in red on screen";

    // The name as typed, letter by letter.
    const struct {
        const char* typed;
        int code;
    } names[] = {{"guest", 1}, {"GUEST", 1}, {"Bob", 2}, {"ab", 3}, {"1abc", 3}, {"Alice", 4}};
    for (const auto& c : names) {
        SCOPED_TRACE(c.typed);
        typeName(c.typed);
        s = shown();
        EXPECT_EQ(game::profile_name_message(c.code), s.status);
        EXPECT_EQ(c.code == 4, s.apply);
        EXPECT_EQ(c.code == 4, s.check);
        if (c.code == 4)
            EXPECT_EQ(0, redStatusPixels());
        else
            EXPECT_GT(redStatusPixels(), 20);
    }

    // Check against the stand-in service: Alice is registered there, Carol is free; with the
    // service down the check failed.
    const struct {
        const char* name;
        const char* text;
        int color;
    } checks[] = {
        {"Alice", "This name is already registered on Vediru zevovu (might be you).", alw::color_red},
        {"Carol", "Name is free to use on Vediru Zevovu.", alw::color_green},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.name);
        typeName(c.name);
        ASSERT_TRUE(clickUntil(575, 395, [&] { return shown().status == c.text; }));
        EXPECT_EQ(c.color, shown().statusColor);
    }
    service_.stop();
    ASSERT_TRUE(clickUntil(575, 395, [&] { return shown().status == "Failed to check status on Vediru Zevovu... Try later."; }));
    EXPECT_EQ(alw::color_yellow, shown().statusColor);
    typeName("Alice");

    // The next arrow: the men's four avatars, the dwarves', the dark servants' from the ninth;
    // at the twelfth it is disabled.
    for (int step = 1; step <= 11; ++step) {
        SCOPED_TRACE(step);
        const std::string before = shown().largeAvatar;
        ASSERT_TRUE(clickUntil(175, 50, [&] { return shown().largeAvatar != before; }));
        s = shown();
        EXPECT_EQ(step < 4 ? "Race of Men" : step < 8 ? "Race of Dwarves" : "Dark Servants", s.race);
        EXPECT_EQ(step < 11, s.next);
        EXPECT_TRUE(s.previous);
        EXPECT_EQ("Lord", s.title);
    }
    EXPECT_EQ("dark_large_male_a_3", shown().largeAvatar);
    // Female: her own first avatar, "Lady".
    ASSERT_TRUE(clickUntil(228, 57, [&] { return shown().title == "Lady"; }));
    s = shown();
    EXPECT_TRUE(s.female);
    EXPECT_FALSE(s.male);
    EXPECT_EQ("human_large_female_a_0", s.largeAvatar);
    EXPECT_EQ("Race of Men", s.race);
    ASSERT_TRUE(clickUntil(175, 50, [&] { return shown().largeAvatar == "human_large_female_a_1"; }));
    // Male again: his avatar where it was left; then back to her.
    ASSERT_TRUE(clickUntil(228, 37, [&] { return shown().title == "Lord"; }));
    EXPECT_EQ("dark_large_male_a_3", shown().largeAvatar);
    EXPECT_EQ("Dark Servants", shown().race);
    ASSERT_TRUE(clickUntil(228, 57, [&] { return shown().largeAvatar == "human_large_female_a_1"; }));
    EXPECT_EQ("Lady", shown().title);

    // Apply: Alice's file, for her only, the options' profile, Guest untouched, the main menu.
    ASSERT_TRUE(clickUntil(575, 445, [this] { return stateName() == "Game Menu"; }));
    EXPECT_EQ(0600, mode_of("profile/Alice.qvp"));
    const std::string alice = folder_.read("profile/Alice.qvp");
    EXPECT_NE(std::string::npos, alice.find("<SmallAvatar>human_small_female_a_1</SmallAvatar><Name>Alice</Name>"
                                            "<Title>Lady</Title>"))
        << alice;
    EXPECT_EQ(guest, folder_.read("profile/Guest.qvp"));
    EXPECT_NE(std::string::npos, folder_.read("config/options.xml").find("<profile>Alice</profile>"));
    qvx::ProfileInfo door = qvx::game_logic().profile();
    EXPECT_EQ("Alice", door.name);
    EXPECT_EQ("Lady", door.title);
    EXPECT_EQ("human_small_female_a_1", door.smallAvatar);

    // Back on the screen Alice's own name is accepted and her avatar shown; renamed to Carol.
    openProfileScreen();
    s = shown();
    EXPECT_EQ("Alice", s.name);
    EXPECT_TRUE(s.apply);
    EXPECT_EQ("", s.status);
    EXPECT_TRUE(s.female);
    EXPECT_EQ("Lady", s.title);
    EXPECT_EQ("human_large_female_a_1", s.largeAvatar);
    typeName("Carol");
    ASSERT_TRUE(clickUntil(575, 445, [this] { return stateName() == "Game Menu"; }));
    EXPECT_FALSE(fs::exists("profile/Alice.qvp"));
    EXPECT_EQ(0600, mode_of("profile/Carol.qvp"));
    EXPECT_NE(std::string::npos, folder_.read("config/options.xml").find("<profile>Carol</profile>"));
    EXPECT_EQ("Carol", qvx::game_logic().profile().name);

    // A file that cannot be written (a folder stands in its place): the board says so and
    // stays; file, options and profile stay Carol's.
    fs::create_directories("profile/Dave.qvp");
    const std::string carol = folder_.read("profile/Carol.qvp");
    const std::string options = folder_.read("config/options.xml");
    openProfileScreen();
    typeName("Dave");
    ASSERT_TRUE(clickUntil(575, 445, [&] { return shown().status == "Could not save profile/Dave.qvp"; }));
    EXPECT_EQ(alw::color_red, shown().statusColor);
    EXPECT_GT(redStatusPixels(), 20);
    EXPECT_EQ("Profile", stateName());
    EXPECT_EQ(carol, folder_.read("profile/Carol.qvp"));
    EXPECT_EQ(options, folder_.read("config/options.xml"));
    EXPECT_EQ("Carol", app_->getOptions()->profile);
    door = qvx::game_logic().profile();
    EXPECT_EQ("Carol", door.name);
    EXPECT_EQ("Lady", door.title);

    // Back: the main menu, nothing changed.
    ASSERT_TRUE(clickUntil(65, 445, [this] { return stateName() == "Game Menu"; }));
    EXPECT_EQ(carol, folder_.read("profile/Carol.qvp"));
    EXPECT_EQ(std::string::npos, folder_.read("logs/logfile.txt").find("wonder land"));
}

}  // namespace
