// Texts that grow or come late keep clear of the texts around them, at both screen sizes: the
// win rating of players with field armies and garrisons (its armies' line, wider than a
// player's frame, goes on in the next row inside the frame), the map's hover box on a site by
// the view's right edge and in its bottom right corner (it stays in the view, off the panels'
// texts, the owner's portrait beside it), the profile's failed Check with the pointer resting
// on Check (its tooltip off the status's new lines) and a network game's save told just before
// the main menu came (right of the build text, not on it).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alw/font.h"
#include "alw/text_input.h"
#include "app/application.h"
#include "app/game_fonts.h"
#include "app/game_states.h"
#include "app/profile_state.h"
#include "app_states/play_world.h"
#include "army/army.h"
#include "bserver/curl_request.h"
#include "play_layout_fixture.h"
#include "play/map_cursor.h"
#include "play/map_view.h"
#include "play/play_state.h"
#include "play/standing_dialogs.h"
#include "sites/towers.h"
#include "support/unused_web_host.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "world/standing_report.h"

namespace {

using qvtest::CapturedFrame;
using qvtest::CapturedText;
using qvtest::ScreenSize;

// The first frame, within a hundred, that shows a text (not covered) holding the words; an empty
// frame when none does. Run on the player's thread.
CapturedFrame frame_showing(qvtest::FrameCapture& capture, const std::string& words) {
    for (int i = 0; i < 100; ++i) {
        CapturedFrame shot = capture.capture();
        if (qvtest::shown_text(shot, words))
            return shot;
    }
    return CapturedFrame();
}

// two_fords with both slots human, on the play screen.
class KeptClearPlay : public qvtest::PlayScreenLayout {
protected:
    // A cell of the map with neither site nor army after the given index (row by row); the
    // index moves to it. (-1, -1) when there is none.
    static zul::Point freeCell(int& index) {
        for (++index; index < map_width * map_height; ++index) {
            const zul::Point at(index % map_width, index / map_width);
            MapPos* cell = get_loaded_map_pos(at.x, at.y);
            if (cell != nullptr && cell->getStaticObject() == nullptr && army_on_cell(cell) == nullptr)
                return at;
        }
        return zul::Point(-1, -1);
    }
};

// Each player holds three more field armies (13 units) and three towers, each with a garrison
// (11 units): the armies' line, with its two-digit counts, is wider than the player's frame.
TEST_P(KeptClearPlay, TheWinRatingOfPlayersWithFieldArmiesAndGarrisons) {
    std::vector<std::string> armiesLines;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        int from = -1;
        for (int id : {1, 2}) {
            Player* player = PlayerUtil::getPlayerById(id);
            ASSERT_TRUE(player);
            for (int units : {5, 4, 4}) {
                const zul::Point at = freeCell(from);
                ASSERT_GE(at.x, 0);
                qvtest::make_swordsmen(at.x, at.y, player, units);
            }
            for (int units : {4, 4, 3}) {
                const zul::Point at = freeCell(from);
                ASSERT_GE(at.x, 0);
                MageTower* tower = MageTower::createItemAt(at.x, at.y, player);
                ASSERT_TRUE(tower);
                tower->setArmy(qvtest::make_swordsmen(at.x, at.y, player, units));
            }
            const std::vector<std::string> lines = win_rating_lines(*player);
            ASSERT_GE(lines.size(), 2u);
            armiesLines.push_back(lines[1]);
            ASSERT_NE(std::string::npos, lines[1].find(" units) in garrisons)")) << lines[1];
            // Its lines stand 10 pixels in, in a frame 400 wide.
            ASSERT_GT(get_font_sylfaen15()->getTextWidth(lines[1]), 390) << lines[1] << ": no wider than the frame";
        }
    }
    board("win rating: armies and garrisons", [] { launch_win_rating_dialog(); },
          [&](const alw::AllegroDialogBase* shown) {
              const CapturedFrame shot = capture_.capture();
              // Every word of each player's line is read, in its order, inside the frames.
              std::string read;
              for (const CapturedText& text : shot.texts)
                  if (!text.covered && text.widget >= 0 && shot.widgets[text.widget].dialog == shown)
                      read += text.text + " ";
              for (const std::string& line : armiesLines)
                  EXPECT_NE(std::string::npos, read.find(line)) << line << "\nread: " << read;
          });
}

// The pointer on a tower of the other player in the view's last column, in the middle row and
// in the last row: the hover box stays in the view (left of the pointer, or above it), clear of
// the panels' texts, and the owner's portrait stands 5 pixels left of the box at its top.
TEST_P(KeptClearPlay, TheHoverBoxOnASiteByTheViewsEdges) {
    Player* enemy = nullptr;
    zul::Point site(-1, -1);
    zul::Point cells;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        enemy = Player::list.at(2);
        enemy->setName("dwarf_large_male_a_2;Thane Owner");
        cells = visible_cells();
        // The free cell farthest down and right: the view's edges can come to it.
        for (int index = -1;;) {
            const zul::Point at = freeCell(index);
            if (at.x < 0)
                break;
            if (site.x < 0 || at.x + at.y > site.x + site.y)
                site = at;
        }
        ASSERT_GE(site.x, cells.x - 1);
        ASSERT_GE(site.y, cells.y - 1);
        ASSERT_TRUE(MageTower::createItemAt(site.x, site.y, enemy));
        // In the viewer's sight.
        get_loaded_map_pos(site.x, site.y)->visibility = 100;
    }
    struct Case {
        const char* name;
        int row;  // the site's row in the view; -1: the last
    };
    const Case cases[] = {{"by the right edge", cells.y / 2}, {"in the bottom right corner", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zul::Point at;
        zul::Rect view;
        std::shared_ptr<alw::albitmap> portrait;
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            map_view_x = site.x - (cells.x - 1);
            map_view_y = site.y - (c.row < 0 ? cells.y - 1 : c.row);
            map_view_pixel_x = map_view_pixel_y = 0;
            clamp_view_origin();
            at = map_cell_to_screen(site.x, site.y);
            view = get_map_view_rect();
            portrait = enemy->getPortrait();
        }
        ASSERT_GE(at.x + 40, view.x2 - 1) << "the site in the view's last column";
        if (c.row < 0) {
            ASSERT_GE(at.y + 40, view.y2 - 1) << "the site in the view's last row";
        }
        // Off the map and back, so that the cell is described anew.
        restPointer();
        settle();
        pointerTo(at.x + 20, at.y + 20);
        const CapturedFrame shot =
            frameShowing([](const CapturedFrame& f) { return shownText(f, "by Thane Owner)") != nullptr; });
        if (shot.width == 0) {
            const CapturedFrame last = shoot();
            std::string texts;
            for (const CapturedText& text : last.texts)
                if (text.widget < 0)
                    texts += "\n  " + text.text + " " + qvtest::describe(text.ink);
            FAIL() << "no hover text came; the texts drawn outside widgets:" << texts;
        }
        check(std::string("hover box ") + c.name, shot);
        zul::Rect box;
        for (const auto& cover : shot.covers)
            if (qvtest::contains(cover.second, shownText(shot, "by Thane Owner)")->box))
                box = cover.second;
        ASSERT_FALSE(qvtest::empty(box));
        EXPECT_TRUE(qvtest::contains(view, box)) << qvtest::describe(box) << " leaves the view "
                                                 << qvtest::describe(view);
        // No text outside the view (the panels') is under the box.
        for (const CapturedText& text : shot.texts) {
            if (!qvtest::contains(view, text.box)) {
                EXPECT_FALSE(qvtest::intersects(box, text.ink)) << text.text << " under the box";
            }
        }
        ASSERT_TRUE(portrait);
        bool besideTheBox = false;
        for (const qvtest::CapturedPicture& picture : shot.pictures)
            besideTheBox = besideTheBox || (picture.box.x2 == box.x1 - 5 && picture.box.y1 == box.y1 &&
                                            picture.box.getWidth() == portrait->getWidth());
        EXPECT_TRUE(besideTheBox) << "the portrait stands 5 pixels left of the box at its top";
    }
    restPointer();
}

// The menus with the web service out of reach: its host a port this process holds bound and
// never listens on.
class KeptClearMenu : public qvtest::LayoutFixture {
protected:
    void prepare() override {
        qvtest::LayoutFixture::prepare();
        folder_.write("config/config.ini",
                      "QVBS_HOST = " + qvtest::unused_web_host() + "\n" + folder_.read("config/config.ini"));
    }
};

// A name typed, the pointer resting on Check, Check pressed: the status under the portrait
// tells the failure in lines the tooltip, shown before they came, does not cover.
TEST_P(KeptClearMenu, TheProfilesFailedCheckWithThePointerOnCheck) {
    enter(app_->createProfileState());
    settle();
    game::ProfileDialog* board = nullptr;
    zul::Rect button;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        board = ui_->last<game::ProfileDialog>();
        ASSERT_TRUE(board);
        auto* name = dynamic_cast<alw::TextInputProc*>(board->findComponent("Name"));
        ASSERT_TRUE(name);
        name->setText("Aldric");
        board->validateName("Aldric");
        alw::DialogComponent* found = board->findComponent("Check");
        ASSERT_TRUE(found);
        ASSERT_TRUE(found->isEnabled());
        button = found->getRect();
    }
    const std::string tip = "Check name availability on Vediru Zevovu.";
    pointerTo((button.x1 + button.x2) / 2, (button.y1 + button.y2) / 2);
    const std::string status = "Failed to check status on Vediru Zevovu... Try later.";
    play([] {}, [&] {
        ASSERT_GT(frame_showing(capture_, tip).width, 0) << "no tooltip came";
        capture_.inFrame([&] { board->checkName(); });
        // The status's lines as drawn (under the tooltip or not), and the tooltip's box.
        CapturedFrame shot;
        std::vector<const CapturedText*> lines;
        std::string read;
        zul::Rect tipBox;
        for (int i = 0; i < 100 && !(read == status && !qvtest::empty(tipBox)); ++i) {
            shot = capture_.capture();
            lines.clear();
            read.clear();
            tipBox = zul::Rect();
            for (const CapturedText& text : shot.texts) {
                if (text.widget >= 0 && text.text.size() > 1 && status.find(text.text) != std::string::npos) {
                    lines.push_back(&text);
                    read += (read.empty() ? "" : " ") + text.text;
                }
                if (text.widget < 0 && text.text == tip)
                    for (const auto& cover : shot.covers)
                        if (qvtest::contains(cover.second, text.box))
                            tipBox = cover.second;
            }
        }
        ASSERT_EQ(status, read) << "the failure was not told";
        ASSERT_FALSE(qvtest::empty(tipBox)) << "the tooltip went";
        check("profile: check failed under the pointer", shot);
        for (const CapturedText* line : lines)
            EXPECT_FALSE(qvtest::intersects(tipBox, line->box))
                << "\"" << line->text << "\" " << qvtest::describe(line->box) << " under the tooltip "
                << qvtest::describe(tipBox);
    });
    restPointer();
}

// The server's answer to a network game's save is told on the screen the turn ended on, and
// read over the main menu that follows: it stands right of the menu's build text.
TEST_P(KeptClearMenu, TheNetworkSavesMessageOnTheMainMenu) {
    enter(app_->createProfileState());
    settle();
    bserver::CurlResult saved(0);
    saved.httpCode = 200;
    saved.success = true;
    const std::string message = server_save_message(saved);
    ASSERT_EQ("Game successfully saved to battle server...", message);
    show_popup_text(message);
    settle();
    enter(app_->createGameMenuState());
    settle();
    CapturedFrame shot;
    play([] {}, [&] { shot = frame_showing(capture_, "battle server..."); });
    ASSERT_GT(shot.width, 0) << "the message did not show";
    check("main menu: network save told", shot);
    zul::Rect build;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        build = game::shown_build_text_box();
    }
    ASSERT_FALSE(qvtest::empty(build));
    // Every line of the message, exact, and its box's frame (3 pixels round the box) 10 pixels
    // or more right of the build text's, as a message told on the menu stands.
    std::string read;
    for (const CapturedText& text : shot.texts)
        if (!text.covered && text.widget < 0 && message.find(text.text) != std::string::npos) {
            read += (read.empty() ? "" : " ") + text.text;
            for (const auto& cover : shot.covers) {
                if (qvtest::contains(cover.second, text.box)) {
                    EXPECT_GE(cover.second.x1 - 3, build.x2 + 10)
                        << text.text << " in " << qvtest::describe(cover.second) << ", the build text in "
                        << qvtest::describe(build);
                }
            }
        }
    EXPECT_EQ(message, read);
}

INSTANTIATE_TEST_SUITE_P(Sizes, KeptClearPlay, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);
INSTANTIATE_TEST_SUITE_P(Sizes, KeptClearMenu, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);

}  // namespace
