// The layout and contrast of the menu screens at both screen sizes, in the program made in this
// process: the main menu, the options and their boards, the profile, the campaign and tutorial
// boards with their mission pages, the three pages of a new game, and the web service's
// failures told on the profile and over the main menu. Each screen is captured from a frame and
// checked: no text past its board or widget, no two texts over each other, no text on another
// widget, every text 4.5:1 against what is behind it, none across a frame or under a pop-up,
// every disabled button dimmed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "alw/button.h"
#include "app/application.h"
#include "app/campaign_states.h"
#include "app/new_game_state.h"
#include "app/profile_state.h"
#include "app/state_dialogs.h"
#include "bserver/curl_request.h"
#include "play/small_dialogs.h"
#include "layout_fixture.h"

namespace {

using qvtest::ScreenSize;

class MenuLayout : public qvtest::LayoutFixture {
protected:
    // The last dialog the states posted, as a T (null when it is not one).
    template <class T>
    T* page() {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        return ui_->last<T>();
    }
    // The page's Next, as its button runs it.
    template <class T>
    void next(T* page) {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        page->onNext();
    }
    // Closes the page as its exit button does, and lets the next one come.
    void leave(alw::AllegroDialogBase* page) {
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            page->close(1);
        }
        settle();
    }
};

TEST_P(MenuLayout, TheMainMenuAndTheScreensItLeadsTo) {
    settle();
    check("main menu", shoot());

    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"options", [this] { enter(app_->createOptionsState()); }},
        {"sound options", [this] { perform(game::kStateSoundOptions); }},
        {"video options",
         [this] {
             perform(game::kStateOptions);
             perform(game::kStateVideoOptions);
         }},
        {"profile", [this] { enter(app_->createProfileState()); }},
        {"tutorials", [this] { enter(app_->createTutorialsState()); }},
        {"campaign", [this] { enter(app_->createCampaignState()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        settle();
        check(c.name, shoot());
    }
}

TEST_P(MenuLayout, TheMissionPagesOfTheCampaignAndTheTutorials) {
    for (const auto& make : {&game::QuorVane::createTutorialsState, &game::QuorVane::createCampaignState}) {
        enter((app_->*make)());
        settle();
        auto* board = page<game::CampaignDialog>();
        ASSERT_TRUE(board);
        next(board);
        settle();
        check(stateName() + " missions", shoot());
    }
}

TEST_P(MenuLayout, TheThreePagesOfANewGame) {
    enter(app_->createNewGameState());
    settle();
    auto* map = page<game::NewGameDialog>();
    ASSERT_TRUE(map);
    check("new game: map", shoot());
    next(map);
    leave(map);
    auto* levels = page<game::NewGameSettingsDialog>();
    ASSERT_TRUE(levels);
    check("new game: levels", shoot());
    next(levels);
    leave(levels);
    ASSERT_TRUE(page<game::NewGameSettingsDialog_2>());
    check("new game: switches", shoot());
}

// A tutorial whose map was removed: Start! tells which map of which mission cannot be read, in
// the small message board, the whole message inside the board and above its Ok.
class RemovedMapLayout : public MenuLayout {
protected:
    void prepare() override {
        MenuLayout::prepare();
        const std::string mission = "campaign/first_steps/t1.xml";
        std::string text = folder_.read(mission);
        const std::string map = "maps/two_fords.map";
        ASSERT_NE(std::string::npos, text.find(map));
        text.replace(text.find(map), map.size(), "maps/a_map_that_was_removed.map");
        folder_.write(mission, text);
    }
};

TEST_P(RemovedMapLayout, TheMessageOfAMissionsRemovedMap) {
    enter(app_->createTutorialsState());
    settle();
    auto* board = page<game::CampaignDialog>();
    ASSERT_TRUE(board);
    next(board);
    settle();
    play(
        [&] { next(board); },
        [&] {
            const qvtest::CapturedFrame shot = boardAfter(board);
            ASSERT_TRUE(shot.topIs<SmallOkDialog>());
            check("removed map", shot);
            // The whole message is read on the board, or, cut short, in its tooltip.
            const std::string message =
                "Cannot read the map maps/a_map_that_was_removed.map of the mission campaign/first_steps/t1.xml.";
            std::string lines;
            for (const qvtest::CapturedText& text : shot.texts)
                if (text.widget >= 0 && shot.widgets[text.widget].dialog == shot.top &&
                    shot.widgets[text.widget].kind == qvtest::WidgetKind::Text)
                    lines += (lines.empty() ? "" : " ") + text.text;
            std::string tooltip;
            capture_.inFrame([&] {
                for (const alw::DialogComponent* c : shot.top->getComponents())
                    if (dynamic_cast<const alw::StaticText*>(c))
                        tooltip = c->getToolTip();
            });
            EXPECT_TRUE(lines == message || tooltip == message) << lines << "\n" << tooltip;
            closeTop(shot.top);
        });
}

// The web service out of reach (its address a port of the test's own that takes no
// connection): the profile's Check tells so under the portrait, and a login that failed tells
// so over the main menu, each text in its place.
class UnreachableServiceLayout : public MenuLayout {
protected:
    void prepare() override {
        MenuLayout::prepare();
        // Bound but not listening: a connection there is refused at once.
        closed_ = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(closed_, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(0, ::bind(closed_, reinterpret_cast<sockaddr*>(&address), sizeof address));
        socklen_t length = sizeof address;
        ASSERT_EQ(0, ::getsockname(closed_, reinterpret_cast<sockaddr*>(&address), &length));
        folder_.write("config/config.ini", folder_.read("config/config.ini") + "QVBS_HOST = 127.0.0.1:" +
                                               std::to_string(ntohs(address.sin_port)) + "\n");
    }
    void TearDown() override {
        MenuLayout::TearDown();
        if (closed_ >= 0)
            ::close(closed_);
    }
    int closed_ = -1;
};

TEST_P(UnreachableServiceLayout, TheProfilesFailedCheckAndAFailedLogin) {
    enter(app_->createProfileState());
    settle();
    auto* board = page<game::ProfileDialog>();
    ASSERT_TRUE(board);
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        board->checkName();
        EXPECT_EQ("Failed to check status on Vediru Zevovu... Try later.", board->getStatusText()->getText());
    }
    settle();
    check("profile: check failed", shoot());

    enter(app_->createGameMenuState());
    settle();
    // What the login tells when it cannot reach the service (libcurl's CURLE_COULDNT_CONNECT).
    const int couldNotConnect = 7;
    show_popup_text(bserver::login_error_message(bserver::CurlResult(couldNotConnect)));
    settle();
    check("main menu: login failed", shoot());
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuLayout, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);
INSTANTIATE_TEST_SUITE_P(Sizes, RemovedMapLayout, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);
INSTANTIATE_TEST_SUITE_P(Sizes, UnreachableServiceLayout,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}), qvtest::size_name);

}  // namespace
