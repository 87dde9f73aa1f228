// The online dialogs over the program's own account (the player profile in its file and the
// game logic's online data), against our stand-in service: a remembered login lands in the
// profile file, a rejected one is forgotten there, the token never reaches the log; and the
// profile screen's name check.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/common/game_logic.h"
#include "app/common/player_profile.h"
#include "app/common/profile_account.h"
#include "bserver/games_list_model.h"
#include "bserver/login_model.h"
#include "bserver/name_check.h"
#include "support/fake_online.h"
#include "support/fake_services.h"
#include "support/stand_in_service.h"
#include "support/temp_dir.h"
#include "zul/log_capture.h"

namespace {

using qvtest::ClientConfig;
using qvtest::StandInService;
using qvtest::TempDir;

// Holds an empty Password and no KeepToken or Token elements; a remembered login has to add them.
// The login dialog takes its user name from Name.
const char* const kProfile =
    "<Profile><Version>1</Version><Personal><SmallAvatar>human_small_female_avatar_1</SmallAvatar>"
    "<Name>Alice</Name><Title>Lady</Title><Motto></Motto><Password></Password></Personal>"
    "<Campaign></Campaign><MP></MP></Profile>";

// Members are built in declaration order: the file folder, then the profile, then the logic, and
// the account last, which takes the profile and the logic. The constructor body then writes the
// profile file and loads it.
struct ProgramAccount {
    ProgramAccount() {
        profile.setPath(files.write("Alice.qvp", kProfile));
        profile.load();
    }
    // Reads the file from disk, so a test sees what was saved, not what is held in memory.
    std::string file() const { return TempDir::read(profile.getPath()); }

    TempDir files;
    game::PlayerProfile profile;
    game::QuorvaneLogic logic;
    game::ProfileAccount account{profile, logic};
};

TEST(ProgramAccountOnline, ARememberedLoginIsKeptInTheFileAndARejectedOneForgotten) {
    // Captured at debug level, so the token check covers debug lines as well.
    qvtest::LogCapture log(zul::eLogDebug);
    qvtest::FakeDisplay display;
    qvx::ScopedDisplayService popups(display);
    ProgramAccount alice;
    std::string token;
    {
        StandInService service;
        service.addUser("Alice", "wonder land");
        service.start();
        ClientConfig config(service);
        qvtest::FakeRequestView view;
        bserver::LoginDialogModel dialog(alice.account, view);
        EXPECT_EQ("Alice", dialog.getUserName());
        // Remember is switched on before submitting, so the token has to land in the profile file.
        dialog.onToggleRemember();
        dialog.setPassword("wonder land");
        dialog.onSubmit();
        ASSERT_TRUE(view.waitClosed());
        ASSERT_TRUE(view.answer());
        token = dialog.getToken();
        ASSERT_FALSE(token.empty());
        const std::string file = alice.file();
        EXPECT_NE(std::string::npos, file.find("<KeepToken>1</KeepToken><Token>" + token + "</Token>")) << file;
        struct stat info;
        ASSERT_EQ(0, ::stat(alice.profile.getPath().c_str(), &info));
        // The 07777 mask keeps the setuid, setgid and sticky bits as well, so these must be off
        // too.
        EXPECT_EQ(0600, static_cast<int>(info.st_mode & 07777));
    }
    // Another service knows no such token: the games list is refused with 401.
    StandInService other;
    other.start();
    ClientConfig config(other);
    // The game logic's identity is filled in beforehand, so the test can show that a refused list
    // clears its token and game id.
    alice.logic.identity = {token, "g1", "Alice"};
    qvtest::FakeRequestView view;
    bserver::NetworkGamesListModel games(token, alice.account, view);
    games.onStart();
    ASSERT_TRUE(view.waitClosed());
    EXPECT_FALSE(view.answer());
    const std::string file = alice.file();
    // After the 401 the file is rewritten with the flag off and no token, and the token appears
    // nowhere else in it.
    EXPECT_NE(std::string::npos, file.find("<KeepToken>0</KeepToken><Token></Token>")) << file;
    EXPECT_EQ(std::string::npos, file.find(token));
    EXPECT_FALSE(alice.profile.keepToken());
    EXPECT_EQ("", alice.logic.identity.token);
    EXPECT_EQ("", alice.logic.identity.gameId);
    EXPECT_FALSE(log.contains(token)) << log.text();
    EXPECT_FALSE(log.contains("wonder land"));
}

// A free name, a registered name, and then a check with the service stopped, which must report
// failure with its own text.
TEST(ProgramAccountOnline, TheNameCheckSaysFreeRegisteredOrFailed) {
    StandInService service;
    service.addUser("Alice", "wonder land");
    service.start();
    ClientConfig config(service);
    const struct {
        const char* name;
        bserver::NameCheck::Outcome outcome;
        const char* text;
    } cases[] = {
        {"Carol", bserver::NameCheck::eFree, "Name is free to use on Vediru Zevovu."},
        {"Alice", bserver::NameCheck::eRegistered, "This name is already registered on Vediru zevovu (might be you)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bserver::NameCheck check = bserver::check_name_on_service(c.name);
        EXPECT_EQ(c.outcome, check.outcome);
        EXPECT_EQ(c.text, check.text);
    }
    service.stop();
    const bserver::NameCheck down = bserver::check_name_on_service("Carol");
    EXPECT_EQ(bserver::NameCheck::eFailed, down.outcome);
    EXPECT_EQ("Failed to check status on Vediru Zevovu... Try later.", down.text);
}

}  // namespace
