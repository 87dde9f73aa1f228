// The selected army's pop-up menu on two_fords' play screen, opened by a real right click on
// the army: what it lists on a sea port with a human ally, what a click or a key on it runs,
// and where it stands near the map view's edges.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "alw/font.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "army/army.h"
#include "army/army_commands.h"
#include "play/army_menu.h"
#include "play/map_input.h"
#include "play_hands.h"
#include "sites/sea_port.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "zul/log_capture.h"

namespace army_menu_test {

// A row of the menu: parchment, or the darker row under the pointer.
bool near(const qvtest::Rgb& c, int r, int g, int b) {
    return std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 && std::abs(c.b - b) < 12;
}
bool menu_row(const qvtest::Rgb& c) { return near(c, 209, 193, 144) || near(c, 133, 122, 91); }

class ArmyMenu : public qvtest::PlayHands {
protected:
    void SetUp() override {
        PlayHands::SetUp();
        startTwoFords();
        men_ = current_player;
        for (Player* player : Player::list)
            if (player != nullptr && player != men_ && player->isActive() && !player->isComputer() &&
                player->getId() >= 1 && player->getId() <= 4)
                ally_ = player;
        ASSERT_TRUE(ally_);
        men_->setAllianceFlag(ally_->getId(), true);
        ally_->setAllianceFlag(men_->getId(), true);
        men_->setGold(500);
        origin(0, 0);
    }
    // A row of the list; the list's box is a row of the taller of the program's font and the
    // list's own for each entry.
    static int rowHeight() { return get_font_sylfaen15()->getHeight(); }
    static int boxHeight(std::size_t entries) {
        return static_cast<int>(entries) * std::max(text_height(font), rowHeight()) + 2;
    }
    // The army's menu by a right click on its cell; the hands act on it once it is drawn.
    void rightClickMenu(const Army* army, const std::function<void()>& onMenu) {
        const zul::Point cell(army->x * 40 + 20, army->y * 40 + 20);
        withHands([&] {
            const std::size_t base = layers();
            click(cell, 3);
            ASSERT_TRUE(waitForDialog(base));
            onMenu();
            ASSERT_TRUE(waitForClose(base));
        });
    }
    // The middle of the menu's row when the menu stands at (x, y).
    zul::Point row(int x, int y, int index) const { return {x + 40, y + 1 + index * rowHeight() + rowHeight() / 2}; }

    Player* men_ = nullptr;
    Player* ally_ = nullptr;
};

TEST_F(ArmyMenu, OnASeaPortWithAHumanAllyTheMenuListsCommandsDisbandTransferAndThePortsActions) {
    SeaPort* port = SeaPort::createItemAt(5, 0, men_);
    ASSERT_TRUE(port);
    Army* army = makeArmy(5, 0, men_);
    update_fog_of_war(men_);
    selected_army = army;
    const ArmyMenuModel model = build_army_menu();

    std::vector<std::string> expected;
    for (const ArmyCommand* command : ArmyCommandRegister::instance()->getAvailableCommands(army))
        expected.push_back(command->getTitle());
    ASSERT_FALSE(expected.empty());
    expected.push_back("");
    expected.push_back("Disband selected");
    expected.push_back("Transfer to " + ally_->getName());
    std::vector<std::string> actions;
    port->getActions(actions, army);
    ASSERT_NE(actions.end(), std::find(actions.begin(), actions.end(), "Hire Ship"));
    expected.insert(expected.end(), actions.begin(), actions.end());
    EXPECT_EQ(expected, model.labels);

    // On screen, asked for by "Army commands": the list at the army icons, pulled back into the
    // map view (19 x 15 cells at (0, 0)), a row per entry; Esc runs nothing.
    const zul::Point icons = get_resolution_config()->armyIconsPos;
    const int x = std::min(icons.x, 19 * 40 - ArmyMenuDialog::kWidth);
    const int y = std::min(icons.y, 15 * 40 - boxHeight(model.size()));
    int rows = -1;
    const std::size_t base = scene().getUIManagerCount();
    withHands(
        [&] {
            ASSERT_TRUE(waitForDialog(base));
            shot("army_menu_port");
            // Left of the texts, from the first row's top to the last row's bottom.
            rows = screenPixels(x + 2, y + 2, x + 3, y + static_cast<int>(model.size()) * rowHeight(), &menu_row);
            key("Escape");
        },
        90000, [] { army_menu_requested = true; });
    EXPECT_EQ(2 * (static_cast<int>(model.size()) * rowHeight() - 1), rows) << "every row in parchment";
    EXPECT_EQ(army, selected_army);
    EXPECT_TRUE(army->isInUse());
    EXPECT_EQ(500.0f, men_->getGold());
}

// What a click on the menu runs: nothing on a separator, the question on "Disband selected".
TEST_F(ArmyMenu, AClickRunsItsEntryAndASeparatorRunsNothing) {
    Army* army = makeArmy(0, 0, men_, 2);
    update_fog_of_war(men_);
    selected_army = army;
    const ArmyMenuModel model = build_army_menu();
    const auto at = [&](const std::string& label) {
        return static_cast<int>(std::find(model.labels.begin(), model.labels.end(), label) - model.labels.begin());
    };
    const int separator = at("");
    const int disband = at("Disband selected");
    ASSERT_LT(separator, static_cast<int>(model.size()));
    ASSERT_LT(disband, static_cast<int>(model.size()));
    // The small question over the map view's middle (19 x 15 cells): Yes and No.
    const zul::Point yes(255 + 90, 225 + 85);
    const zul::Point no(255 + 170, 225 + 85);
    struct Case {
        const char* name;
        int entry;
        const zul::Point* answer;  // the question's button, null: no question
        bool inUse;
    };
    const Case cases[] = {
        {"a separator", separator, nullptr, true},
        {"Disband selected, answered No", disband, &no, true},
        {"Disband selected, answered Yes", disband, &yes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selected_army = army;
        army->selectUnits(army->getUnits());
        rightClickMenu(army, [&] {
            const std::size_t menuLayers = layers();
            click(row(40, 0, c.entry));
            if (c.answer) {
                ASSERT_TRUE(qvtest::wait_until([&] { return layers() >= menuLayers; }, 10000));
                settle(10);
                click(*c.answer);
            }
        });
        EXPECT_EQ(c.inUse, army->isInUse());
    }
}

// The menu stays inside the map view: pulled left at the right edge, not moved at the left.
// A foreign army and an army that may not be commanded get no menu.
TEST_F(ArmyMenu, NearTheRightEdgeTheMenuStaysInTheMapViewAndForeignArmiesGetNone) {
    Army* army = makeArmy(18, 3, men_);
    update_fog_of_war(men_);
    selected_army = army;
    const int x = 19 * 40 - ArmyMenuDialog::kWidth;
    const int y = 3 * 40;
    int inside = -1;
    rightClickMenu(army, [&] {
        inside = screenPixels(x + 2, y + 2, x + 3, y + 10, &menu_row);
        key("Escape");
    });
    EXPECT_EQ(18, inside) << "the list's left edge at " << x;

    for (const bool foreign : {true, false}) {
        SCOPED_TRACE(foreign ? "a foreign army" : "an army that may not be commanded");
        Army* other = makeArmy(5, 5, foreign ? ally_ : men_);
        other->commandable = foreign;
        selected_army = other;
        qvtest::LogCapture log;
        show_army_menu(zul::Point(100, 100));
        EXPECT_FALSE(log.contains("handleNow(dialog=ArmyMenu")) << "no menu was run";
        EXPECT_TRUE(other->isInUse());
    }
}

}  // namespace army_menu_test
