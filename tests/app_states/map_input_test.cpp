// Mouse orders on the play screen by real clicks in the program's own window: selecting an
// army, planning its path (drawn with the costs summed), walking it at "ARMY_SPEED", the
// refused walk, the stack panel's unit clicks; and the cursor chosen for what lies under the
// pointer, with the left Ctrl and Shift keys held.
#include <gtest/gtest.h>

#include <allegro.h>

#include <set>
#include <string>
#include <vector>

#include "alw/bitmap.h"
#include "alw/clock.h"
#include "alw/colors.h"
#include "alw/resource_manager.h"
#include "app/common/turn_services.h"
#include "app/common/user_messages.h"
#include "app/resolution_config.h"
#include "app/video.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "play/info_panel.h"
#include "play/map_cursor.h"
#include "play/map_input.h"
#include "play_fixture.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/spider_web.h"
#include "world/message_log.h"

namespace {

class MapInputTest : public qvtest::PlayScreen {
protected:
    void SetUp() override {
        config_ = "ARMY_SPEED = 0.1\n";
        qvtest::PlayScreen::SetUp();
    }
    void TearDown() override {
        qvtest::xdo("keyup Shift_L keyup Control_L");
        set_wait_cursor(false);
        qvtest::PlayScreen::TearDown();
    }
    // A click (the left button, or X's button 3, the right one) at the screen point: pressed
    // in one frame, released in the next.
    void click(int x, int y, int button = 1) {
        const int held = button == 1 ? 1 : 2;
        ASSERT_TRUE(qvtest::move_pointer(x, y));
        ASSERT_TRUE(qvtest::xdo("mousedown " + std::to_string(button)));
        ASSERT_TRUE(qvtest::wait_until([held] { return (mouse_b & held) != 0; }));
        frame();
        ASSERT_TRUE(qvtest::xdo("mouseup " + std::to_string(button)));
        ASSERT_TRUE(qvtest::wait_until([held] { return (mouse_b & held) == 0; }));
        frame();
    }
    void clickCell(int column, int row) { click(column * 40 + 20, row * 40 + 20); }
    // (Cells (0, 0) to (4, 1) of two_fords are plains without road or site: 2/2 a step.)
    // The pixels the text would set in yellow at the point, yellow on the screen (but for the
    // few the ring drawn after it covers).
    bool showsText(const std::string& text, int x, int y, FONT* in = font) const {
        alw::albitmap scratch(create_bitmap(120, 40));
        clear_to_color(scratch.get(), 0);
        textprintf_centre_ex(scratch.get(), in, 60, 10, alw::color_yellow, -1, "%s", text.c_str());
        int set = 0;
        int yellow = 0;
        for (int sy = 0; sy < 40; ++sy)
            for (int sx = 0; sx < 120; ++sx)
                if ((getpixel(scratch.get(), sx, sy) & 0xFFFFFF) != 0) {
                    ++set;
                    yellow += pixel(x - 60 + sx, y - 10 + sy) == (alw::color_yellow & 0xFFFFFF);
                }
        return set > 0 && yellow * 10 >= set * 8;
    }
};

TEST_F(MapInputTest, ClicksSelectPlanAndWalkAnArmyAlongItsPath) {
    startTwoFords();
    messanger->clear();
    Army* army = makeArmy(0, 0, current_player);
    update_fog_of_war(current_player);
    origin(0, 0);

    clickCell(0, 0);
    ASSERT_EQ(army, selected_army);
    clickCell(4, 0);
    EXPECT_TRUE(path_planned);
    EXPECT_FALSE(move_mode);
    EXPECT_EQ(0, army->x);
    const std::vector<zul::Point> path = army->path;
    ASSERT_EQ(4u, path.size());
    EXPECT_EQ(zul::Point(4, 0), path.back());
    ASSERT_TRUE(qvtest::move_pointer(960, 300));
    messanger->clear();
    frame();
    // Each path cell: the costs summed so far, a lime ring while the units reach it.
    const char* costs[] = {"2/2", "4/4", "6/6", "8/8"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(costs[i]);
        const int x = path[i].x * 40;
        const int y = path[i].y * 40;
        EXPECT_TRUE(showsText(costs[i], x + 21, y + 25));
        EXPECT_EQ(alw::color_lime & 0xFFFFFF, pixel(x + 26, y + 20));
    }

    clickCell(4, 0);
    std::set<std::pair<int, int>> cells;
    if (army->x != 0 || army->y != 0)
        cells.insert({army->x, army->y});  // the first step may come with the click's frames
    const std::int64_t start = alw::clock_ms();
    ASSERT_TRUE(qvtest::move_pointer(960, 300));
    for (int i = 0; i < 400 && (army->x != 4 || move_mode); ++i) {
        frame();
        if (army->x != 0 || army->y != 0)
            cells.insert({army->x, army->y});
        qvtest::sleep_ms(5);
    }
    std::set<std::pair<int, int>> expected;
    for (const zul::Point& p : path)
        expected.insert({p.x, p.y});
    EXPECT_EQ(expected, cells) << "four steps, one cell each";
    EXPECT_GE(alw::clock_ms() - start, 300) << "0.1 seconds between two steps";
    EXPECT_EQ(4, army->x);
    EXPECT_EQ(0, army->y);
    EXPECT_TRUE(army->path.empty());
    EXPECT_FALSE(move_mode);
    EXPECT_FALSE(path_planned);
}

// A click on a far cell that plans nothing says why in the message window: a deep water cell,
// a cell that enemy armies wall in, and that cell again (the failed plan once left every further
// click silent).
TEST_F(MapInputTest, AFarClickThatPlansNothingSaysThatNoPathLeadsThere) {
    startTwoFords();
    Army* army = makeArmy(3, 3, current_player);
    for (int x = 2; x <= 4; ++x)
        for (int y = 7; y <= 9; ++y)
            if (x != 3 || y != 8)
                makeArmy(x, y, PlayerUtil::getPlayerById(2));
    update_fog_of_war(current_player);
    origin(0, 0);
    clickCell(3, 3);
    ASSERT_EQ(army, selected_army);
    const struct {
        const char* name;
        zul::Point cell;
    } cases[] = {{"deep water", {13, 3}}, {"walled in by enemies", {3, 8}}, {"the walled cell again", {3, 8}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messanger->clear();
        clickCell(c.cell.x, c.cell.y);
        EXPECT_TRUE(army->path.empty());
        EXPECT_FALSE(move_mode);
        ASSERT_FALSE(messanger->getEntries().empty()) << "a silent click";
        EXPECT_EQ(get_user_message(eMsg_CanNotFindPath), messanger->getEntries().back().getText());
    }
    EXPECT_EQ(3, army->x);
    EXPECT_EQ(3, army->y);
}

// A long path along two_fords' southern plains (2/2 a step): the costs of two digits each
// ("10/10", as wide as a cell with its ring in the default font) stay one line, in the small
// font, and a clear band stays between two neighbouring cells' texts, which ran into each
// other ("10/1012/12").
TEST_F(MapInputTest, TheCostsOfALongPathStayInTheirCells) {
    startTwoFords();
    Army* army = makeArmy(3, 17, current_player);
    origin(0, 3);
    std::vector<zul::Point> path;
    for (int x = 4; x <= 10; ++x)
        path.push_back(zul::Point(x, 17));
    army->path = path;
    selected_army = army;
    path_planned = true;
    ASSERT_TRUE(qvtest::move_pointer(960, 300));
    frame();
    const auto text_pixel = [&](int x, int y) {
        const int c = pixel(x, y);
        return c == (alw::color_yellow & 0xFFFFFF) || c == (alw::color_dark_red & 0xFFFFFF);
    };
    const int row = (17 - 3) * 40;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        SCOPED_TRACE(i);
        const int boundary = path[i + 1].x * 40;
        int crossing = 0;
        for (int y = row; y < row + 40; ++y)
            for (int x = boundary - 3; x < boundary + 3; ++x)
                crossing += text_pixel(x, y);
        EXPECT_EQ(0, crossing) << "text at the border of cells " << path[i].x << " and " << path[i + 1].x;
    }
    // The fifth step's "10/10": one line in the small font where the program's is too wide.
    ASSERT_TRUE(small_text_font());
    EXPECT_TRUE(showsText("10/10", 8 * 40 + 21, row + 25, small_text_font()));
    EXPECT_TRUE(showsText("8/8", 7 * 40 + 21, row + 25)) << "a text that fits keeps the program's font";
}

// An army clicked onto a spider web next to it: without a sapper the message window says why
// and no "Raze spider web?" is asked (a yes razed nothing: "10 of 10 hitpoits(s) left."); with
// a sapper the question comes and its yes takes one of the web's ten hit points.
TEST_F(MapInputTest, AnArmyWalkingIntoAWebIsAskedToRazeItOnlyWithASapper) {
    struct Asking : qvtest::BeginningPlayScreen {
        bool largeYesNoDialog(const std::string& text) override {
            asked.push_back(text);
            return true;
        }
        std::vector<std::string> asked;
    } asking;
    qvx::ScopedPlayScreenService scope(asking);
    startTwoFords();
    Army* army = makeArmy(0, 0, current_player);
    Unit* sapper = army->getUnits().front();
    sapper->skills.remove(sapper, eDemolisherSkill);  // a swordsman is a sapper of level 1
    SpiderWeb* web = SpiderWeb::createItemAt(1, 0, PlayerUtil::getNeutralPlayer());
    ASSERT_TRUE(web);
    update_fog_of_war(current_player);
    origin(0, 0);
    clickCell(0, 0);
    ASSERT_EQ(army, selected_army);
    messanger->clear();
    clickCell(1, 0);
    EXPECT_TRUE(asking.asked.empty()) << asking.asked.front();
    ASSERT_FALSE(messanger->getEntries().empty());
    EXPECT_EQ("Only sappers can raze the spider web.", messanger->getEntries().back().getText());
    EXPECT_EQ(0, army->x) << "the web stops the army";
    EXPECT_EQ(10, web->hitPoints);

    sapper->skills.add(sapper, eDemolisherSkill, 1, false, "");
    messanger->clear();
    clickCell(1, 0);
    EXPECT_EQ(std::vector<std::string>{"Raze spider web?"}, asking.asked);
    EXPECT_EQ(9, web->hitPoints);
    ASSERT_FALSE(messanger->getEntries().empty());
    EXPECT_EQ("9 of 10 hitpoits(s) left.", messanger->getEntries().back().getText());
}

TEST_F(MapInputTest, ASecondClickOnAPathItsFirstCellRefusesShowsWhyAndWalksNothing) {
    startTwoFords();
    Army* army = makeArmy(6, 6, current_player);
    update_fog_of_war(current_player);
    origin(0, 0);
    clickCell(6, 6);
    clickCell(10, 6);
    ASSERT_TRUE(path_planned);
    army->getUnit(0)->moves = 0;
    messanger->clear();
    clickCell(10, 6);
    EXPECT_FALSE(move_mode);
    ASSERT_FALSE(messanger->getEntries().empty());
    EXPECT_EQ(get_user_message(22), messanger->getEntries().back().getText());
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_EQ(6, army->x);
    EXPECT_EQ(4u, army->path.size()) << "the plan stays for another click";
}

TEST_F(MapInputTest, AStackPanelClickTogglesAUnitButNeverTheLastSelectedOne) {
    startTwoFords();
    Army* army = makeArmy(6, 6, current_player, 2);
    selected_army = army;
    const zul::Point stack = get_resolution_config()->stackPos;
    ASSERT_EQ(2, army->getSelectedUnitCount());
    click(stack.x + 20, stack.y + 10);
    EXPECT_EQ(0, army->selected[0]);
    EXPECT_EQ(1, army->selected[1]);
    click(stack.x + 60, stack.y + 10);
    EXPECT_EQ(1, army->selected[1]) << "the last selected unit stays selected";
    click(stack.x + 20 + 40 * 5, stack.y + 10);  // an empty slot
    EXPECT_EQ(1, army->getSelectedUnitCount());
}

// The rows of a description, one "label: value" a line; "(none)" for no description.
std::string rows_of(const std::shared_ptr<InfoTable>& table) {
    if (!table)
        return "(none)";
    std::string text;
    for (const InfoRow& row : table->getRows())
        text += row.label + ": " + row.value + "\n";
    return text;
}

TEST_F(MapInputTest, EveryPressEmptiesTheInformationPanelAndAMapClickFillsItWithTheSiteOrTheCell) {
    startTwoFords();
    update_fog_of_war(current_player);
    origin(0, 0);
    MapPos* empty = get_map_pos(5, 3);
    MapPos* villageCell = get_map_pos(2, 5);
    StaticMapObj* village = villageCell->getStaticObject();
    ASSERT_TRUE(village);
    ASSERT_GT(empty->visibility, 0);
    ASSERT_TRUE(village->isVisibleIn(villageCell));
    show_cell_info(empty);
    const std::string cellRows = rows_of(info_panel);
    show_site_info(village);
    const std::string siteRows = rows_of(info_panel);
    ASSERT_NE(cellRows, siteRows);

    const struct {
        const char* name;
        zul::Point cell;
        bool right;
        std::string rows;
    } cases[] = {
        {"an explored cell: the cell", {5, 3}, false, cellRows},
        {"a visible site: the site", {2, 5}, false, siteRows},
        {"an unexplored cell: nothing", {6, 14}, false, "(none)"},
        {"a right press: nothing", {5, 3}, true, "(none)"},
    };
    get_map_pos(6, 14)->visibility = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Something else on show before the press.
        info_panel = std::make_shared<InfoTable>();
        info_panel->addRow("Before", "the press");
        click(c.cell.x * 40 + 20, c.cell.y * 40 + 20, c.right ? 3 : 1);
        EXPECT_EQ(c.rows, rows_of(info_panel));
        clear_selection();
    }
}

TEST_F(MapInputTest, TheCursorTellsWhatAClickWouldDo) {
    ASSERT_TRUE(loadMap("maps/two_fords.map"));
    enterPlay(game::kStateNewGame);
    ASSERT_TRUE(current_player);
    Player* own = current_player;
    Player* enemy = PlayerUtil::getPlayerById(2);
    Army* mine = makeArmy(6, 6, own);
    Army* other = makeArmy(8, 6, own);
    makeArmy(7, 7, enemy);
    Army* farFoe = makeArmy(9, 8, enemy);
    update_fog_of_war(own);
    origin(0, 0);
    // The Men's capital (two cells of it) for the city cursor.
    const City* capital = own->getCapital();
    ASSERT_TRUE(capital);

    struct Case {
        const char* name;
        zul::Point cell;
        const char* keys;  // held while the cursor is chosen
        int cursor;
    };
    const Case cases[] = {
        {"own army: move", {8, 6}, "", eCursorMove},
        {"own army with Ctrl: select it", {8, 6}, "Control_L", eCursorArmy},
        {"own castle: move", {capital->x, capital->y}, "", eCursorMove},
        {"own castle with Shift: the castle", {capital->x, capital->y}, "Shift_L", eCursorCity},
        {"enemy next to it: attack", {7, 7}, "", eCursorAttack},
        {"enemy next to it with Shift: the advisor", {7, 7}, "Shift_L", eCursorAdvisor},
        {"enemy two cells away with Shift: attack", {9, 8}, "Shift_L", eCursorAttack},
        {"empty cell: move", {5, 8}, "", eCursorMove},
    };
    selected_army = mine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool>* flag = std::string(c.keys) == "Shift_L" ? &shift_held : &ctrl_held;
        if (*c.keys) {
            ASSERT_TRUE(qvtest::xdo(std::string("keydown ") + c.keys));
            ASSERT_TRUE(qvtest::wait_until([&] { return flag->load(); }));
        }
        ASSERT_TRUE(qvtest::move_pointer(c.cell.x * 40 + 20, c.cell.y * 40 + 20));
        frame();
        MapCursorInfo info;
        info.update(get_map_cell_under_mouse());
        choose_map_cursor(info);
        EXPECT_EQ(c.cursor, info.cursorId);
        if (*c.keys) {
            ASSERT_TRUE(qvtest::xdo(std::string("keyup ") + c.keys));
            ASSERT_TRUE(qvtest::wait_until([&] { return !flag->load(); }));
        }
    }

    // An enemy army that is not seen gives no attack cursor, unless a visible enemy site stands
    // on its cell: the army hides on its terrain from a cell seen at level 1, the site does not.
    MapPos* hiding = get_map_pos(7, 7);
    const int concealment = hiding->getTerrain()->getConcealmentSkill();
    ASSERT_NE(0, concealment);
    for (Unit* unit : army_on_cell(hiding)->getUnits())
        unit->skills.add(nullptr, concealment, 1, false, "");
    hiding->visibility = 1;
    const auto cursorAt = [](int column, int row) {
        EXPECT_TRUE(qvtest::move_pointer(column * 40 + 20, row * 40 + 20));
        MapCursorInfo info;
        info.update(get_map_cell_under_mouse());
        choose_map_cursor(info);
        return info.cursorId;
    };
    ASSERT_FALSE(army_on_cell(hiding)->isVisible());
    EXPECT_NE(eCursorAttack, cursorAt(7, 7)) << "the army unseen";
    Abatis* site = Abatis::createItemAt(7, 7, enemy);
    ASSERT_TRUE(site);
    site->stealth = 0;
    site->coversArmies = false;
    site->capturable = true;
    ASSERT_TRUE(site->isVisible());
    ASSERT_FALSE(army_on_cell(hiding)->isVisible());
    EXPECT_EQ(eCursorAttack, cursorAt(7, 7)) << "the army unseen, the site seen";
    Abatis::delItem(site->id);
    hiding->visibility = 0;
    EXPECT_NE(eCursorAttack, cursorAt(7, 7)) << "nothing seen";

    // An army of another player selected, or one that may not act: the default cursor.
    for (Army* selected : {farFoe, mine}) {
        selected_army = selected;
        mine->commandable = selected != mine;
        ASSERT_TRUE(qvtest::move_pointer(5 * 40 + 20, 8 * 40 + 20));
        MapCursorInfo info;
        info.update(get_map_cell_under_mouse());
        choose_map_cursor(info);
        EXPECT_EQ(eCursorDefault, info.cursorId);
    }
    mine->commandable = true;
    (void)other;
}

TEST_F(MapInputTest, TheWaitCursorStandsOnScreenAndNoOtherReplacesIt) {
    startTwoFords();
    ASSERT_TRUE(qvtest::move_pointer(300, 300));
    BITMAP* wait = static_cast<BITMAP*>(alw::ResourceManager::getInstance()->getObject("gfx", "GFX_CURSOR_WAIT"));
    ASSERT_TRUE(wait);
    qvx::play_screen().setWaitCursor(true);
    EXPECT_EQ(wait, mouse_sprite);
    set_cursor_by_id(eCursorMove);
    EXPECT_EQ(wait, mouse_sprite) << "map input is refused while it stands";
    frame();
    // Drawn by its alpha channel over whatever lay under it: its opaque pixels are its own.
    int compared = 0;
    for (int y = 0; y < wait->h; ++y)
        for (int x = 0; x < wait->w; ++x) {
            const int colour = getpixel(wait, x, y);
            if (geta(colour) != 255)
                continue;
            EXPECT_EQ(colour & 0xFFFFFF, pixel(300 + x, 300 + y));
            ++compared;
        }
    EXPECT_GT(compared, 20) << "the wait cursor has opaque pixels";
    qvx::play_screen().setWaitCursor(false);
    EXPECT_NE(wait, mouse_sprite);
}

}  // namespace
