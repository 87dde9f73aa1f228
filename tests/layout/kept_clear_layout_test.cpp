// Texts that grow or come late keep clear of the texts around them, at both screen sizes: the
// win rating of players with field armies and garrisons (its armies' line, wider than a
// player's frame, goes on in the next row inside the frame).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alw/font.h"
#include "app/application.h"
#include "app/game_fonts.h"
#include "app_states/play_world.h"
#include "army/army.h"
#include "play_layout_fixture.h"
#include "play/map_cursor.h"
#include "play/map_view.h"
#include "play/play_state.h"
#include "play/standing_dialogs.h"
#include "sites/towers.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "world/standing_report.h"

namespace {

using qvtest::CapturedFrame;
using qvtest::CapturedText;
using qvtest::ScreenSize;

// two_fords with both slots human, on the play screen.
class KeptClearPlay : public qvtest::PlayScreenLayout {
protected:
    // A cell of the map with neither site nor army after the given index (row by row); the
    // index moves to it. (-1, -1) when there is none.
    static zul::Point freeCell(int& index) {
        for (++index; index < map_width * map_height; ++index) {
            const zul::Point at(index % map_width, index / map_width);
            MapPos* cell = loaded_map_cell(at.x, at.y);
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

INSTANTIATE_TEST_SUITE_P(Sizes, KeptClearPlay, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);

}  // namespace
