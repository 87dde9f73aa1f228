// The play screen's controls that do nothing look and act so, and the side panel keeps one
// look, at both screen sizes, on two_fords with both slots human: the controls' help opens on
// its first page with its left arrow off; "Resign!" in the Game menu is off outside a network
// game; the Options menu's ticks keep off the menu's frame; the army buttons beside the turn
// board are neither drawn nor answer a click while the board hides the map; the selected
// army's panel shows its rows at the same places on turn 1, after a walk and on turn 2, long
// table or short, none of them across a dark joint of the wood under the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alw/colors.h"
#include "alw/menu.h"
#include "app/common/army_services.h"
#include "app/common/end_turn.h"
#include "app/common/game_logic.h"
#include "app/common/help_pages.h"
#include "app/common/selection.h"
#include "app/resolution_config.h"
#include "app/shell_services.h"
#include "app_states/play_world.h"
#include "army/army.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "layout_fixture.h"
#include "play_layout_fixture.h"
#include "play/game_menu_bar.h"
#include "play/map_input.h"
#include "play/play_state.h"
#include "play/turn_dialogs.h"
#include "world/message_log.h"
#include "world/player.h"

namespace {

using qvtest::CapturedFrame;
using qvtest::CapturedText;
using qvtest::CapturedWidget;
using qvtest::ScreenSize;

class InertControlsLayout : public qvtest::PlayScreenLayout {
protected:
    void SetUp() override {
        qvtest::PlayScreenLayout::SetUp();
        if (HasFatalFailure())
            return;
        layout_ = get_resolution_config();
        ASSERT_TRUE(layout_);
    }
    void TearDown() override {
        end_turn_dialog_open = false;
        qvtest::PlayScreenLayout::TearDown();
    }

    Army* selectFirstArmy() {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const auto armies = PlayerUtil::getPlayerArmies(*current_player);
        if (armies.empty())
            return nullptr;
        selected_army = armies.front();
        selected_army->selectAll();
        if (messanger)
            messanger->clear();
        return selected_army;
    }
    static GameMenuDialog* barOf(const CapturedFrame& shot) {
        for (const CapturedWidget& widget : shot.widgets)
            if (widget.dialogName == "GameMenu")
                return const_cast<GameMenuDialog*>(dynamic_cast<const GameMenuDialog*>(widget.dialog));
        return nullptr;
    }
    // The bar's army buttons drawn in the frame: its widgets in the column at "army_icons_pos".
    std::vector<zul::Rect> armyButtonsDrawn(const CapturedFrame& shot) const {
        std::vector<zul::Rect> drawn;
        for (const CapturedWidget& widget : shot.widgets)
            if (widget.dialogName == "GameMenu" && widget.look.button && widget.box.x1 == layout_->armyIconsPos.x)
                drawn.push_back(widget.box);
        return drawn;
    }
    zul::Rect panel() const {
        const zul::Point& at = layout_->infoPos;
        return zul::Rect(at.x, at.y, at.x + layout_->infoSize.x, at.y + layout_->infoSize.y);
    }
    // The panel's texts drawn on the play screen (no widget's).
    std::vector<const CapturedText*> panelTexts(const CapturedFrame& shot) const {
        std::vector<const CapturedText*> texts;
        for (const CapturedText& text : shot.texts)
            if (!text.covered && text.widget < 0 && qvtest::contains(panel(), text.box))
                texts.push_back(&text);
        return texts;
    }

    std::shared_ptr<ResolutionConfig> layout_;
};

// A grey ink: its three channels within a few steps of each other.
bool grey(int rgb) {
    const int r = (rgb >> 16) & 0xff;
    const int g = (rgb >> 8) & 0xff;
    const int b = rgb & 0xff;
    return std::max({r, g, b}) - std::min({r, g, b}) <= 12;
}

TEST_P(InertControlsLayout, TheControlsHelpsFirstPageHasItsLeftArrowOff) {
    game::ShellPlayScreenService shell;
    play(
        [&shell] {
            qvx::ScopedPlayScreenService real(shell);
            show_controls_help();
        },
        [&] {
            const CapturedFrame shot = boardAfter(nullptr);
            ASSERT_TRUE(shot.top) << "no help came";
            check("help: controls, first page", shot);
            int arrows = 0;
            for (const CapturedWidget& widget : shot.widgets) {
                if (widget.dialog != shot.top || !widget.look.button)
                    continue;
                if (widget.name.find("-prevPage") != std::string::npos) {
                    ++arrows;
                    EXPECT_TRUE(widget.look.disabled) << "the first page's left arrow looks live";
                } else if (widget.name.find("-nextPage") != std::string::npos) {
                    ++arrows;
                    EXPECT_FALSE(widget.look.disabled) << "the first page's right arrow looks off";
                }
            }
            EXPECT_EQ(2, arrows) << "the help has more than one page";
            closeTop(shot.top);
        });
}

// "Resign!" is off outside a network game (its launcher returns at once there): grey beside
// the live entries' brown; in a network game it reads like them.
TEST_P(InertControlsLayout, ResignLooksOffOutsideANetworkGame) {
    ASSERT_TRUE(selectFirstArmy());
    settle();
    GameMenuDialog* bar = barOf(shoot());
    ASSERT_TRUE(bar);
    game::GameType& type = game::current_game_logic().gameType;
    const game::GameType before = type;
    struct Case {
        const char* name;
        bool network;
    };
    const Case cases[] = {{"game menu: hotseat", false}, {"game menu: network game", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedFrame shot;
        play([] {}, [&] {
            capture_.inFrame([&] {
                type.network = c.network;
                bar->onGame();
            });
            for (int i = 0; i < 50 && shot.menus.empty(); ++i)
                shot = capture_.capture();
            // An empty menu posted closes the open one.
            capture_.inFrame([&] {
                type = before;
                game::application->getSceneManager().getMenuManager()->postEvent(new alw::MenuEvent(nullptr, 0, 0));
            });
        });
        ASSERT_EQ(1u, shot.menus.size()) << "the menu did not open";
        check(c.name, shot);
        const CapturedText* resign = nullptr;
        const CapturedText* live = nullptr;
        for (const CapturedText& text : shot.texts)
            if (!text.covered && text.widget < 0 && qvtest::contains(shot.menus.front(), text.box)) {
                if (text.text == "Resign!")
                    resign = &text;
                else if (text.text == "Objectives")
                    live = &text;
            }
        ASSERT_TRUE(resign && live);
        if (c.network) {
            EXPECT_EQ(live->inkRgb, resign->inkRgb) << qvtest::rgb(resign->inkRgb);
            continue;
        }
        EXPECT_TRUE(grey(resign->inkRgb)) << qvtest::rgb(resign->inkRgb) << " beside " << qvtest::rgb(live->inkRgb);
        EXPECT_FALSE(grey(live->inkRgb)) << qvtest::rgb(live->inkRgb);
    }
}

// The Options menu's ticks (its checked entries') keep two pixels of the entry's parchment
// between them and the entry's dark frame on their right.
TEST_P(InertControlsLayout, TheOptionsTicksKeepOffTheMenusFrame) {
    ASSERT_TRUE(selectFirstArmy());
    settle();
    GameMenuDialog* bar = barOf(shoot());
    ASSERT_TRUE(bar);
    CapturedFrame shot;
    play([] {}, [&] {
        capture_.inFrame([&] { bar->onOptions(); });
        for (int i = 0; i < 50 && shot.menus.empty(); ++i)
            shot = capture_.capture();
        capture_.inFrame([] {
            game::application->getSceneManager().getMenuManager()->postEvent(new alw::MenuEvent(nullptr, 0, 0));
        });
    });
    ASSERT_EQ(1u, shot.menus.size()) << "the menu did not open";
    check("menu Options: ticks", shot);
    // An open menu is drawn twice a frame: each tick is counted once.
    std::vector<zul::Rect> ticks;
    for (const qvtest::CapturedPicture& picture : shot.pictures) {
        if (!picture.figure || !qvtest::contains(shot.menus.front(), picture.shape) ||
            std::find(ticks.begin(), ticks.end(), picture.shape) != ticks.end())
            continue;
        ticks.push_back(picture.shape);
        for (int y = picture.shape.y1; y < picture.shape.y2; ++y)
            for (int x = picture.shape.x2; x < picture.shape.x2 + 2; ++x) {
                const int rgb = static_cast<int>(shot.pixels[static_cast<std::size_t>(y) * shot.width + x]);
                EXPECT_GT(alw::relative_luminance(rgb), 0.15)
                    << "the tick at " << qvtest::describe(picture.shape) << " touches a frame at " << x << "," << y
                    << ": " << qvtest::rgb(rgb);
            }
    }
    EXPECT_EQ(2u, ticks.size()) << "\"Autosave\" and \"Show Health/Armour\" are checked";
}

// While the turn board hides the map, the army buttons beside it are not drawn, and a click
// where "Next army" and "Army commands" stood does nothing.
TEST_P(InertControlsLayout, TheArmyButtonsHideBesideTheTurnBoard) {
    Army* army = selectFirstArmy();
    ASSERT_TRUE(army);
    ASSERT_GE(PlayerUtil::getPlayerArmies(*current_player).size(), 2u) << "Next army would have nowhere to go";
    settle();
    const std::vector<zul::Rect> buttons = armyButtonsDrawn(shoot());
    ASSERT_EQ(4u, buttons.size()) << "the four army buttons on the screen";
    play([] { run_end_turn_dialog(true); }, [&] {
        const CapturedFrame shot = boardAfter(nullptr);
        ASSERT_TRUE(shot.topIs<EndTurnStateDialog>()) << "no turn board came";
        check("turn board over a selected army", shot);
        for (const zul::Rect& drawn : armyButtonsDrawn(shot))
            ADD_FAILURE() << "an army button drawn beside the turn board at " << qvtest::describe(drawn);
        // "Army commands" (the first) and "Next army" (the second), each clicked in its middle.
        for (std::size_t i = 0; i < 2; ++i) {
            const zul::Rect& at = buttons[i];
            const int x = (at.x1 + at.x2) / 2;
            const int y = (at.y1 + at.y2) / 2;
            qvtest::program_click(window_, x, y);
            EXPECT_TRUE(qvtest::wait_until([&] { return mouse_x == x && mouse_y == y && !(mouse_b & 1); }, 5000));
            // Frames enough for the press and release to be taken.
            for (int frame = 0; frame < 5; ++frame)
                capture_.capture();
        }
        bool requested = false;
        Army* selected = nullptr;
        capture_.inFrame([&] {
            requested = army_menu_requested;
            selected = selected_army;
        });
        EXPECT_FALSE(requested) << "\"Army commands\" answered the click";
        EXPECT_EQ(army, selected) << "\"Next army\" answered the click";
        EXPECT_TRUE(capture_.capture().topIs<EndTurnStateDialog>());
        restPointer();
        closeTop(shot.top);
    });
}

// The dark rows across the panel on the frame (the joints between the planks under it): rows
// whose middle brightness lies well below that of the panel's usual row. The texts on the
// panel are few pixels of a row, so a row's median is its wood.
std::vector<int> joints_on(const CapturedFrame& shot, const zul::Rect& panel) {
    std::vector<double> light;
    for (int y = panel.y1; y < panel.y2; ++y) {
        std::vector<double> row;
        for (int x = panel.x1; x < panel.x2; ++x)
            row.push_back(alw::relative_luminance(static_cast<int>(shot.pixels[static_cast<std::size_t>(y) * shot.width + x])));
        std::nth_element(row.begin(), row.begin() + static_cast<long>(row.size() / 2), row.end());
        light.push_back(row[row.size() / 2]);
    }
    std::vector<double> sorted = light;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    const double usual = sorted[sorted.size() / 2];
    std::vector<int> joints;
    for (std::size_t i = 0; i < light.size(); ++i)
        if (light[i] < 0.5 * usual)
            joints.push_back(panel.y1 + static_cast<int>(i));
    return joints;
}

// The selected army's panel on turn 1, after a walk on turn 1, on turn 2, and on turn 2 with
// one unit selected (a shorter table): each row of the army's that two of them show stands at
// the same height in both, and no text's ink crosses a joint.
TEST_P(InertControlsLayout, TheArmysPanelKeepsOneLookOnThePlanks) {
    Army* army = selectFirstArmy();
    ASSERT_TRUE(army);
    struct Panel {
        std::string name;
        CapturedFrame shot;
    };
    std::vector<Panel> panels;
    settle();
    panels.push_back({"panel: turn 1", shoot()});
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const int x = army->x;
        for (int step = 1; step <= 3; ++step)
            ASSERT_TRUE(move_army(army, x + step, army->y));
    }
    ASSERT_EQ(army, selectFirstArmy());
    settle();
    panels.push_back({"panel: after a walk", shoot()});
    // Both players end their turns (the turn board begins each at once).
    for (int turn = 0; turn < 2; ++turn)
        play([] {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            end_turn(true);
        }, [] {});
    ASSERT_EQ(2, turn_counter);
    ASSERT_EQ(army, selectFirstArmy());
    settle();
    panels.push_back({"panel: turn 2", shoot()});
    // The same army with the one unit selected whose description is the shortest: fewer
    // effects, a table that leaves room to spare.
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        Unit* shortest = nullptr;
        std::size_t fewest = 0;
        for (Unit* unit : army->getUnits()) {
            army->selectUnits({unit});
            InfoTable table;
            army->describe(table);
            if (!shortest || table.getRows().size() < fewest) {
                shortest = unit;
                fewest = table.getRows().size();
            }
        }
        ASSERT_TRUE(shortest);
        army->selectUnits({shortest});
    }
    settle();
    panels.push_back({"panel: turn 2, one unit selected", shoot()});

    const int labelX = layout_->infoPos.x + layout_->infoMargin;
    std::vector<std::map<std::string, int>> labels;
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.name);
        check(p.name, p.shot);
        const std::vector<int> joints = joints_on(p.shot, panel());
        EXPECT_FALSE(joints.empty()) << "no joint found under the panel";
        std::map<std::string, int> shown;
        for (const CapturedText* text : panelTexts(p.shot)) {
            for (const int joint : joints)
                if (joint >= text->ink.y1 && joint < text->ink.y2)
                    ADD_FAILURE() << "\"" << text->text << "\" at " << qvtest::describe(text->ink)
                                  << " crosses the joint at y " << joint;
            // The army's own rows (their labels end in a colon); the effects below differ by
            // where the army stands.
            if (text->box.x1 == labelX && text->text.back() == ':')
                shown[text->text] = text->box.y1;
        }
        EXPECT_TRUE(shown.count("Selected:") && shown.count("Upkeep:")) << "the army's rows on the panel";
        labels.push_back(shown);
    }
    for (std::size_t a = 0; a < panels.size(); ++a)
        for (std::size_t b = a + 1; b < panels.size(); ++b)
            for (const auto& label : labels[a]) {
                const auto other = labels[b].find(label.first);
                if (other != labels[b].end())
                    EXPECT_EQ(label.second, other->second) << label.first << " on " << panels[a].name << " and on "
                                                           << panels[b].name;
            }
}

INSTANTIATE_TEST_SUITE_P(Sizes, InertControlsLayout, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);

}  // namespace
