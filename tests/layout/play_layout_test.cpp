// The layout and contrast of the play screen and of the boards it opens, at both screen sizes,
// on two_fords with both slots human: the screen with an army selected and with a planned path,
// the bar's pop-up menus, the castle board's four pages, the castles' list, the standing boards,
// the files' boards, the help's pages, the messages and questions and the login. Each board is opened as the program
// opens it (its launcher, run by this thread, which runs the frames), captured from a frame by
// the player's thread, checked and closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "alw/draw_bitmap.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/menu.h"
#include "app/application.h"
#include "app/common/help_pages.h"
#include "app/common/profile_account.h"
#include "app/common/selection.h"
#include "app/common/army_move.h"
#include "app/common/turn_services.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "app/shell_services.h"
#include "app_states/play_world.h"
#include "army/army.h"
#include "army/info_table.h"
#include "army/unit_lists.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "play_layout_fixture.h"
#include "play/army_dialogs.h"
#include "play/army_menu.h"
#include "play/choice_dialogs.h"
#include "play/city_dialogs.h"
#include "play/city_edit_dialog.h"
#include "play/dialog_runner.h"
#include "play/diplomacy_dialogs.h"
#include "play/file_dialogs.h"
#include "play/game_menu_bar.h"
#include "play/map_sprites.h"
#include "play/map_view.h"
#include "play/message_launchers.h"
#include "play/online_dialogs.h"
#include "play/password_dialogs.h"
#include "play/play_state.h"
#include "play/report_dialogs.h"
#include "play/score_dialogs.h"
#include "play/small_dialogs.h"
#include "play/stack_area.h"
#include "play/standing_dialogs.h"
#include "play/turn_dialogs.h"
#include "play/unit_sheet.h"
#include "sites/city.h"
#include "sites/towers.h"
#include "world/action_report.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/message_log.h"
#include "world/player.h"
#include "world/random_names.h"
#include "rules/rule_tables.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "zul/random.h"

namespace {

using qvtest::CapturedFrame;
using qvtest::ScreenSize;

class PlayLayout : public qvtest::PlayScreenLayout {
protected:
    static City* ownCastle() {
        const auto cities = PlayerUtil::getPlayerCities(current_player);
        return cities.empty() ? nullptr : cities.front();
    }
    void checkWinRating(const std::string& name);
    void selectFirstArmy() {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const auto armies = PlayerUtil::getPlayerArmies(*current_player);
        ASSERT_FALSE(armies.empty());
        selected_army = armies.front();
        selected_army->selectAll();
    }
};

TEST_P(PlayLayout, TheScreenWithAnArmySelectedAndTheBarsMenus) {
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const auto armies = PlayerUtil::getPlayerArmies(*current_player);
        ASSERT_FALSE(armies.empty());
        selected_army = armies.front();
        selected_army->selectAll();
    }
    settle();
    const CapturedFrame screen = shoot();
    check("play screen", screen);

    // The bar's menus, each opened by its button's command, checked, and closed by Escape.
    const GameMenuDialog* bar = nullptr;
    for (const qvtest::CapturedWidget& widget : screen.widgets)
        if (widget.dialogName == "GameMenu")
            bar = dynamic_cast<const GameMenuDialog*>(widget.dialog);
    ASSERT_TRUE(bar);
    struct Case {
        const char* button;
        void (GameMenuDialog::*open)();
    };
    const Case menus[] = {{"File", &GameMenuDialog::onFile},
                          {"Game", &GameMenuDialog::onGame},
                          {"Options", &GameMenuDialog::onOptions},
                          {"Help", &GameMenuDialog::onHelp}};
    for (const Case& c : menus) {
        SCOPED_TRACE(c.button);
        zul::Rect button;
        for (const qvtest::CapturedWidget& widget : screen.widgets)
            if (widget.dialog == bar && widget.name.find("caption \"" + std::string(c.button) + "\"") != std::string::npos)
                button = widget.box;
        ASSERT_FALSE(qvtest::empty(button));
        CapturedFrame shot;
        play([] {}, [&] {
            capture_.inFrame([&] { (const_cast<GameMenuDialog*>(bar)->*c.open)(); });
            for (int i = 0; i < 50 && shot.menus.empty(); ++i)
                shot = capture_.capture();
            // An empty menu posted closes the open one and ends at once.
            capture_.inFrame([] {
                game::application->getSceneManager().getMenuManager()->postEvent(new alw::MenuEvent(nullptr, 0, 0));
            });
        });
        ASSERT_EQ(1u, shot.menus.size()) << "the menu did not open";
        check(std::string("menu ") + c.button, shot);
        // Wholly below its button, or wholly above it where below does not fit: never over it,
        // so that the pointer that opened it rests on no entry.
        const zul::Rect& menu = shot.menus.front();
        EXPECT_FALSE(qvtest::intersects(menu, button)) << qvtest::describe(menu) << " over " << qvtest::describe(button);
        EXPECT_TRUE(menu.y1 >= button.y2 || menu.y2 <= button.y1);
    }
}

TEST_P(PlayLayout, TheCastleBoardsFourPages) {
    City* castle = ownCastle();
    ASSERT_TRUE(castle);
    board("castle: training", [castle] { launch_city_edit_dialog(castle); },
          [this](const alw::AllegroDialogBase* shown) {
              auto* dialog = const_cast<CityEditDialog*>(dynamic_cast<const CityEditDialog*>(shown));
              ASSERT_TRUE(dialog);
              const std::pair<int, const char*> pages[] = {{CityEditDialog::kConstruction, "castle: construction"},
                                                           {CityEditDialog::kActions, "castle: actions"},
                                                           {CityEditDialog::kTreasury, "castle: treasury"}};
              for (const auto& page : pages) {
                  capture_.inFrame([&] { dialog->selectPage(page.first); });
                  capture_.capture();
                  check(page.second, capture_.capture());
              }
          });
}

// How far a board's dark frame reaches in from its right edge, measured on the frame along the
// row given (a row no picture or text of the board crosses there).
int right_frame(const CapturedFrame& shot, const zul::Rect& board, int y) {
    int side = 0;
    while (side < board.getWidth() / 2 &&
           alw::relative_luminance(static_cast<int>(
               shot.pixels[static_cast<std::size_t>(y) * shot.width + board.x2 - 1 - side])) < 0.15)
        ++side;
    return side;
}

// The Training page of a castle of the men training six swordsmen, the most it shows: each of
// the six small figures wholly inside the board, clear of its frame, and apart from the next.
TEST_P(PlayLayout, TheCastleBoardsSixTraineesStandInsideIt) {
    City* castle = ownCastle();
    ASSERT_TRUE(castle);
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        ASSERT_TRUE(castle->isMen());
        castle->productionEnabled = true;
        castle->weaponId = unit_kinds::kSword;
        castle->mounted = 0;
        castle->cart = eNoCart;
        castle->population = std::max<std::int32_t>(castle->population, 20);
        // Four of a batch and two more with an infantry general in the castle.
        if (castle->getProductionAmount() < 6) {
            Army* garrison = castle->getArmyAtPosition();
            ASSERT_TRUE(garrison && garrison->getUnit(0));
            garrison->getUnit(0)->addSkill(eInfantryGeneralSkill, 1, true, "");
        }
        ASSERT_EQ(6, castle->getProductionAmount());
        ASSERT_EQ("Swordsman", get_unit_template(castle->getProductionUnitType()).typeName);
    }
    board("castle: six trainees", [castle] { launch_city_edit_dialog(castle); },
          [this](const alw::AllegroDialogBase* shown) {
              const CapturedFrame shot = capture_.capture();
              const zul::Rect board = topBoard(shot);
              ASSERT_FALSE(qvtest::empty(board));
              // The figures of the row, left to right.
              std::vector<zul::Rect> figures;
              for (const qvtest::CapturedPicture& picture : shot.pictures)
                  if (picture.figure && picture.widget >= 0 && shot.widgets[picture.widget].dialog == shown &&
                      picture.box.y1 == board.y1 + 330)
                      figures.push_back(picture.shape);
              std::sort(figures.begin(), figures.end(),
                        [](const zul::Rect& a, const zul::Rect& b) { return a.x1 < b.x1; });
              ASSERT_EQ(6u, figures.size()) << "six trainees shown";
              const int frame = right_frame(shot, board, figures.front().y1 - 4);
              ASSERT_GT(frame, 0) << "no frame found";
              for (std::size_t i = 0; i < figures.size(); ++i) {
                  SCOPED_TRACE(i + 1);
                  EXPECT_LE(figures[i].x2, board.x2 - frame)
                      << qvtest::describe(figures[i]) << " on the board's frame " << frame << " wide at "
                      << board.x2;
                  if (i > 0) {
                      EXPECT_LE(figures[i - 1].x2, figures[i].x1) << "over the figure before it";
                  }
              }
          });
}

// A tooltip never covers what it explains: each of the castle board's tabs pointed at, its
// tooltip shows beside the tab, inside the screen and readable.
TEST_P(PlayLayout, TheCastleTabsTooltipsLeaveTheirTabsFree) {
    City* castle = ownCastle();
    ASSERT_TRUE(castle);
    board("castle", [castle] { launch_city_edit_dialog(castle); }, [this](const alw::AllegroDialogBase* shown) {
        auto* dialog = const_cast<CityEditDialog*>(dynamic_cast<const CityEditDialog*>(shown));
        ASSERT_TRUE(dialog);
        const char* tips[] = {"Training", "Construction", "Actions", "Treasury"};
        for (int page = 1; page <= 4; ++page) {
            SCOPED_TRACE(tips[page - 1]);
            zul::Rect tab;
            capture_.inFrame([&] { tab = dialog->tab(page)->getRect(); });
            pointerTo((tab.x1 + tab.x2) / 2, (tab.y1 + tab.y2) / 2);
            const qvtest::CapturedText* tip = nullptr;
            CapturedFrame shot;
            for (int i = 0; i < 100 && !tip; ++i) {
                shot = capture_.capture();
                for (const qvtest::CapturedText& text : shot.texts)
                    if (text.widget < 0 && text.text == tips[page - 1])
                        tip = &text;
            }
            ASSERT_TRUE(tip) << "no tooltip came";
            EXPECT_FALSE(qvtest::intersects(tip->ink, tab)) << qvtest::describe(tip->ink) << " over the tab";
            check(std::string("castle tooltip ") + tips[page - 1], shot);
        }
        restPointer();
    });
}

TEST_P(PlayLayout, TheStandingAndFileBoards) {
    struct Case {
        const char* name;
        std::function<void()> launch;
    };
    const Case cases[] = {
        {"castles", [] { launch_city_management_dialog(); }},
        {"win rating", [] { launch_win_rating_dialog(); }},
        {"reputation", [] { launch_reputation_dialog(); }},
        {"casualties", [] { launch_casualties_dialog(); }},
        {"diplomacy", [] { launch_diplomacy_dialog(); }},
        {"objectives", [] { launch_objectives_dialog(); }},
        {"save game", [] { launch_save_game_dialog(); }},
        {"save replay", [] { launch_save_replay_dialog(); }},
        {"load replay", [] { launch_load_replay_dialog(); }},
    };
    for (const Case& c : cases)
        board(c.name, c.launch);
}

// The Win Rating with the second player dark, his mana line long ("1400 mana produced by Dark
// Castle and 0 Dark Portals", in two rows): a frame an active player, inside the board, and in
// each frame the lines one below the other a line of the drawn font apart, each inside the
// frame and below its title, with room between their ink.
void PlayLayout::checkWinRating(const std::string& name) {
    std::size_t players = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        Player* dark = Player::list.at(2);
        dark->setSide(Player::kDark);
        dark->setMana(1400);
        ASSERT_EQ(0, dark->getDarkPortalCount());
        for (int id = 1; id < player_count; ++id)
            players += PlayerUtil::getPlayerById(id) && PlayerUtil::getPlayerById(id)->isActive();
    }
    const alw::Font* font = get_font_sylfaen15();
    ASSERT_TRUE(font);
    play([] { launch_win_rating_dialog(); }, [&] {
        const CapturedFrame shot = boardAfter(nullptr);
        ASSERT_TRUE(shot.topIs<WinRatingDialog>());
        check(name, shot);
        std::vector<zul::Rect> frames;
        for (const qvtest::CapturedWidget& widget : shot.widgets)
            if (widget.dialog == shot.top && widget.kind == qvtest::WidgetKind::Frame)
                frames.push_back(widget.box);
        ASSERT_EQ(players, frames.size()) << "a frame a player";
        const zul::Rect board = topBoard(shot);
        for (const zul::Rect& frame : frames)
            EXPECT_TRUE(qvtest::contains(qvtest::grown(board, -10), frame)) << qvtest::describe(frame) << " on the board "
                                                                            << qvtest::describe(board) << "'s edge";
        std::string all;
        for (const zul::Rect& frame : frames) {
            SCOPED_TRACE(qvtest::describe(frame));
            // The frame's lines from the top, and its title (the text across its top edge).
            std::vector<const qvtest::CapturedText*> lines;
            const qvtest::CapturedText* title = nullptr;
            for (const qvtest::CapturedText& text : shot.texts) {
                if (text.covered || text.font != font || !qvtest::intersects(frame, text.ink))
                    continue;
                if (text.ink.y1 <= frame.y1)
                    title = &text;
                else
                    lines.push_back(&text);
            }
            for (const qvtest::CapturedText& text : shot.texts)
                if (!text.covered && text.widget >= 0 && shot.widgets[text.widget].dialog == shot.top &&
                    text.font != font && text.ink.y1 < frame.y1 + 2 && text.ink.y2 > frame.y1 &&
                    text.ink.x1 >= frame.x1 && text.ink.x2 <= frame.x2)
                    title = &text;
            ASSERT_TRUE(title) << "no title";
            ASSERT_GE(lines.size(), 4u);
            std::sort(lines.begin(), lines.end(), [](const qvtest::CapturedText* a, const qvtest::CapturedText* b) {
                return a->box.y1 < b->box.y1;
            });
            EXPECT_LT(title->ink.y2, lines.front()->ink.y1) << lines.front()->text << " under the title";
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const qvtest::CapturedText& line = *lines[i];
                all += " " + line.text;
                // Inside the frame's edges, clear of them by a pixel.
                EXPECT_TRUE(qvtest::contains(qvtest::grown(frame, -2), line.ink))
                    << line.text << " at " << qvtest::describe(line.ink);
                if (i == 0)
                    continue;
                const qvtest::CapturedText& above = *lines[i - 1];
                EXPECT_EQ(font->getHeight(), line.box.y1 - above.box.y1) << above.text << " / " << line.text;
                EXPECT_LT(above.ink.y2, line.ink.y1) << above.text << " / " << line.text << ": no room between";
            }
        }
        EXPECT_NE(std::string::npos, all.find("1400 mana produced by Dark Castle and 0 Dark Portals")) << all;
        closeTop(shot.top);
    });
}

TEST_P(PlayLayout, TheWinRatingsLinesStandAFontsHeightApartInsideTheirFrames) {
    checkWinRating("win rating: a dark player");
}

// Four players, one of them dark: the frames, the dark one higher for its rows, all on the
// board, their rows as far apart.
class FourPlayersLayout : public PlayLayout {
protected:
    std::string map() const override { return "maps/four_realms.map"; }
    std::string slots() const override { return "hhhh"; }
};

TEST_P(FourPlayersLayout, TheWinRatingsLinesStandAFontsHeightApartInsideTheirFrames) {
    checkWinRating("win rating: four players");
}

TEST_P(PlayLayout, TheMessagesAndQuestions) {
    const std::string longText =
        "The scouts report a large host of the enemy moving along the river towards the ford. Our "
        "garrison is small and the walls are old; the captain asks whether to hold the castle or to "
        "fall back to the hills until the knights arrive from the north.";
    struct Case {
        const char* name;
        std::function<void()> launch;
    };
    const Case cases[] = {
        {"board text", [&] { show_board_text_dialog("Report from the border", longText); }},
        {"large question", [&] { show_large_yes_no_dialog(longText); }},
        {"question with answers",
         [&] { show_question_with_answers(longText, {"Hold the castle", "Fall back to the hills", "Ask again later"}); }},
    };
    for (const Case& c : cases)
        board(c.name, c.launch);
}

TEST_P(PlayLayout, TheTurnArmyAndCastleBoards) {
    City* castle = ownCastle();
    ASSERT_TRUE(castle);
    Army* army = nullptr;
    std::vector<Unit*> units;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const auto armies = PlayerUtil::getPlayerArmies(*current_player);
        ASSERT_FALSE(armies.empty());
        army = armies.front();
        army->selectAll();
        selected_army = army;
        units = army->getUnits();
    }
    const auto picture = [] {
        return qvx::DialogPicture(std::make_shared<alw::albitmap>(alw::create_bitmap32(120, 90)), false);
    };
    struct Case {
        const char* name;
        std::function<void()> launch;
    };
    const Case cases[] = {
        {"turn board", [] { run_end_turn_dialog(true); }},
        {"battle reports", [] { run_battle_reports_dialog(true); }},
        {"army menu", [] { launch_army_menu_dialog(build_army_menu(), 300, 200); }},
        // Opened on an army in the view, as a right click opens it.
        {"move army",
         [army] {
             center_map_view_on(army->getPosition());
             run_move_army_dialog(*army);
         }},
        {"change weapon", [army] { run_change_weapon_dialog(*army); }},
        {"castle equipment", [castle] { run_city_equip_dialog(*castle); }},
        {"select a unit", [units] { show_select_unit_in_stack_dialog(units); }},
        {"list of entries",
         [] { show_list_control_dialog("Skill info", {"Healing", "Hunting", "Scouting", "Renown"}, true, 0, nullptr); }},
        {"picture message",
         [&] { show_picture_message("A hero offers his sword", "A wandering hero asks to join your army.", picture(), 0); }},
        {"small message", [] { launch_dialog(new SmallOkDialog("The game was saved.", alw::DoubleBuffer::getBuffer())); }},
        {"small question",
         [] { launch_dialog(new SmallYesNoDialog("Really want to quit?", alw::DoubleBuffer::getBuffer())); }},
        {"raze question", [] { show_large_yes_no_dialog("Raze Bridge?"); }},
        {"diplomatic message", [] { launch_dialog(new SendDiplomaticMessageDialog()); }},
        // One human against the computers: "To" says there is nobody to write to.
        {"diplomatic message to nobody",
         [] {
             const std::vector<Player*> humans = diplomatic_recipients(*current_player);
             for (Player* human : humans)
                 human->setControl(Player::kComputer);
             auto* board = new SendDiplomaticMessageDialog();
             for (Player* human : humans)
                 human->setControl(Player::kHuman);
             launch_dialog(board);
         }},
        {"game score", [] { launch_game_score_dialog(false); }},
        {"password", [] { launch_setup_password_dialog(current_player); }},
        {"login",
         [this] {
             game::ProfileAccount account(app_->getProfile(), app_->getGameLogic());
             launch_dialog(new LoginToBsDialog(account, alw::DoubleBuffer::getBuffer()));
         }},
    };
    for (const Case& c : cases)
        board(c.name, c.launch);
}

// The bar below the map of a rich player, nothing selected: each number whole, no icon over or
// against it, both for a dark player (mana, gold and their incomes) and for one of the men who
// owns a mage tower (mana, gold, castles and units, the longest bar).
TEST_P(PlayLayout, TheBarsNumbersOfARichPlayer) {
    struct Case {
        const char* name;
        bool dark;
    };
    const Case cases[] = {{"bar: dark", true}, {"bar: mage tower", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            selected_army = nullptr;
            current_player->setSide(c.dark ? Player::kDark : Player::kMen);
            if (!c.dark && !current_player->hasMageTower())
                MageTower::createItemAt(3, 3, current_player);
            current_player->setGold(12345);
            current_player->setMana(1234);
        }
        const auto shows = [](const CapturedFrame& f, const std::string& number) {
            for (const qvtest::CapturedText& text : f.texts)
                if (!text.covered && text.text == number)
                    return true;
            return false;
        };
        const CapturedFrame shot =
            frameShowing([&](const CapturedFrame& f) { return shows(f, "12345") && shows(f, "1234"); });
        ASSERT_GT(shot.width, 0) << "the bar did not show the gold and the mana";
        check(c.name, shot);
    }
}

// The first page of each unit's sheet over the map, the pointer resting on its slot of the
// stack: the description, the weapons and armour under it, the portrait and the hint. The
// first unit's page is made longer (a skin, and a shield it may bear but does not carry).
TEST_P(PlayLayout, TheUnitSheetsFirstPage) {
    selectFirstArmy();
    int units = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        units = selected_army->getUnitCount();
        Unit* first = selected_army->getUnit(0);
        first->skin = 2;
        first->bearShield = 1;
        first->shield = 0;
    }
    const zul::Point stack = get_resolution_config()->stackPos;
    for (int slot = 0; slot < units; ++slot) {
        SCOPED_TRACE(slot);
        const int x = stack.x + 40 * (slot % 10);
        const int y = stack.y + (slot >= 10 ? 40 : 0);
        pointerTo(x + 20, y + 20);
        // The hint names the page and stands beside its slot.
        const CapturedFrame shot = frameShowing([x](const CapturedFrame& f) {
            const qvtest::CapturedText* hint = shownText(f, "UNIT INFO (Main)");
            return hint && hint->box.x1 >= x + 90 && hint->box.x1 < x + 100;
        });
        ASSERT_GT(shot.width, 0) << "no sheet came";
        check("unit sheet " + std::to_string(slot + 1), shot);
    }
    restPointer();
}

// The widest name a unit can be given, measured in the font: every name of the lists drawn
// whole (the men's heroes, commoners and nobles, the dark servants), every dwarf's hero name
// with every clan, every halfling's first name with every last name, every orc's five letters.
std::string widest_unit_name(const alw::Font& font) {
    std::string widest;
    int most = -1;
    const auto measure = [&](const std::string& name) {
        const int width = font.getTextWidth(name);
        if (width > most) {
            most = width;
            widest = name;
        }
    };
    for (const std::vector<std::string>* list :
         {&men_hero_names, &men_common_names, &men_noble_names, &dark_servant_hero_names})
        for (const std::string& name : *list)
            measure(name);
    const auto paired = [&](const std::vector<std::string>& firsts, const std::vector<std::string>& seconds) {
        for (const std::string& first : firsts)
            for (const std::string& second : seconds)
                measure(first + " " + second);
    };
    paired(dwarf_hero_names, dwarf_clan_names);
    paired(halfling_first_names, halfling_last_names);
    std::vector<std::string> orcs{""};
    for (const char* letters : orc_name_letters) {
        std::vector<std::string> longer;
        for (const std::string& start : orcs)
            for (const char* letter = letters; *letter; ++letter)
                longer.push_back(start + *letter);
        orcs = longer;
    }
    for (const std::string& name : orcs)
        measure(name);
    return widest;
}

// The first unit named with the widest name the game can make, too wide for the name's own
// font in the sheet's text column: on its sheet the whole name reads inside the column (in a
// smaller font), nothing of it lost past the sheet's edge, and the rows below stand where they
// stand under a short name, so that the weapons and armour keep their place.
TEST_P(PlayLayout, TheUnitSheetShowsTheLongestNameWholeInItsColumn) {
    selectFirstArmy();
    std::string longest;
    zul::Rect column;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const alw::Font* nameFont = get_font_philosopher22();
        ASSERT_TRUE(nameFont);
        longest = widest_unit_name(*nameFont);
        // The sheet's text column: "info_size" wide, 20 pixels in from the sheet's right, the
        // sheet covering the map view.
        const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
        const zul::Rect view = get_map_view_rect();
        const int x = layout->mapPos.x + view.getWidth() - 20 - layout->infoSize.x;
        column = zul::Rect(x, layout->mapPos.y, x + layout->infoSize.x, layout->mapPos.y + view.getHeight());
        ASSERT_GT(nameFont->getTextWidth(longest), column.getWidth()) << longest << " fits its font";
    }
    const zul::Point stack = get_resolution_config()->stackPos;
    const auto sheetNamed = [&](const std::string& name) {
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            selected_army->getUnit(0)->name = name;
        }
        // Off the stack and back onto the first slot: the sheet is made anew.
        restPointer();
        frameShowing([](const CapturedFrame& f) { return !shownText(f, "UNIT INFO"); });
        pointerTo(stack.x + 20, stack.y + 20);
        return frameShowing([](const CapturedFrame& f) {
            return shownText(f, "UNIT INFO (Main)") && shownText(f, "(lvl ");
        });
    };
    const CapturedFrame usual = sheetNamed("Bo");
    ASSERT_GT(usual.width, 0) << "no sheet came";
    const CapturedFrame shot = sheetNamed(longest);
    ASSERT_GT(shot.width, 0) << "no sheet came";
    check("unit sheet: longest name", shot);
    restPointer();

    const qvtest::CapturedText* name = nullptr;
    for (const qvtest::CapturedText& text : shot.texts)
        if (!text.covered && text.text == longest)
            name = &text;
    ASSERT_TRUE(name) << longest << " is not on the sheet whole";
    // A glyph may reach a pixel past its advance.
    EXPECT_TRUE(qvtest::contains(qvtest::grown(column, 1), name->ink))
        << longest << " at " << qvtest::describe(name->ink) << " leaves the column " << qvtest::describe(column);
    EXPECT_EQ(shownText(usual, "(lvl ")->box, shownText(shot, "(lvl ")->box) << "the row under the name moved";
}

// The unit the game gives the most skills: every unit type made as the game makes one, each
// with a hundred draws of its chances (some skills come by chance: a dwarf's berserk rage, a
// bandit's poisoned blade), the one whose Skills page holds the most rows. Made on the first
// draw that gives it, so that the caller can make it again.
struct MostSkilled {
    const UnitTemplate* kind = nullptr;
    std::uint32_t seed = 0;
    std::size_t rows = 0;
};

MostSkilled most_skilled_unit(Player* owner) {
    MostSkilled most;
    for (int i = 0; i < unit_templates_count; ++i) {
        const UnitTemplate& kind = unit_templates_table[i];
        if (kind.typeName.empty())
            continue;
        for (std::uint32_t seed = 1; seed <= 100; ++seed) {
            zul::srand(seed);
            Unit* unit = new_unit_from_template(kind, owner);
            if (!unit)
                continue;
            InfoTable table;
            unit->describe(table, 2);
            if (table.getRows().size() > most.rows)
                most = MostSkilled{&kind, seed, table.getRows().size()};
            Unit::delItem(unit->id);
        }
    }
    return most;
}

// The hero as most_skilled_unit made him, added to the army; his stack slot (-1 when the army
// has no room).
int add_most_skilled(Army& army, const MostSkilled& most, Player* owner) {
    zul::srand(most.seed);
    Unit* hero = new_unit_from_template(*most.kind, owner);
    if (!hero || !army.addUnits({hero}))
        return -1;
    const std::vector<Unit*> units = army.getUnits();
    return static_cast<int>(std::find(units.begin(), units.end(), hero) - units.begin());
}

// The middle of the stack slot on the screen.
zul::Point stack_slot_middle(int slot) {
    const zul::Point stack = get_resolution_config()->stackPos;
    return zul::Point(stack.x + 40 * (slot % 10) + 20, stack.y + (slot >= 10 ? 40 : 0) + 20);
}

// The unit sheet's hint in the frame: what it names in its brackets ("Skills 2/3"), empty
// without one.
std::string sheet_hint(const CapturedFrame& shot) {
    const std::string words = "UNIT INFO (";
    const qvtest::CapturedText* hint = qvtest::shown_text(shot, words);
    if (!hint)
        return std::string();
    const std::size_t open = hint->text.find(words) + words.size();
    return hint->text.substr(open, hint->text.find(')', open) - open);
}

// How far the sheet's dark frame reaches into the sheet from its foot and from its right
// edge, measured on the frame: the rows next to the edge darker than the parchment, along a
// column and a row that no text or picture crosses (between the portrait and the text column,
// above the first row).
std::pair<int, int> sheet_frame(const CapturedFrame& shot, const zul::Rect& sheet) {
    const auto dark = [&](int x, int y) {
        return alw::relative_luminance(static_cast<int>(shot.pixels[static_cast<std::size_t>(y) * shot.width + x])) <
               0.15;
    };
    const int column = (sheet.x1 + sheet.x2) / 2 + 4;
    int foot = 0;
    while (foot < sheet.getHeight() / 2 && dark(column, sheet.y2 - 1 - foot))
        ++foot;
    const int row = sheet.y1 + 40;
    int side = 0;
    while (side < sheet.getWidth() / 2 && dark(sheet.x2 - 1 - side, row))
        ++side;
    return {foot, side};
}

// The hero with the most skills the game gives, his sheet paged by the wheel from the first
// page: the Skills page in as many parts as the sheet needs, each shown inside the sheet's
// frame and checked, and every skill of the unit shown on one of them, before the wheel goes
// on to the Effects page.
TEST_P(PlayLayout, TheUnitSheetShowsEveryOneOfTheMostSkillsInsideTheSheet) {
    selectFirstArmy();
    int slot = -1;
    std::vector<std::string> skills;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const MostSkilled most = most_skilled_unit(current_player);
        ASSERT_TRUE(most.kind);
        slot = add_most_skilled(*selected_army, most, current_player);
        ASSERT_GE(slot, 0);
        InfoTable table;
        selected_army->getUnit(slot)->describe(table, 2);
        // The rows under the heading, as the sheet writes their labels.
        for (std::size_t i = 1; i < table.getRows().size(); ++i) {
            std::string label = table.getRows()[i].label;
            label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
            skills.push_back(label);
        }
        ASSERT_GE(skills.size(), 24u) << most.kind->typeName << ": fewer skills than a Paladin's";
    }
    const zul::Point middle = stack_slot_middle(slot);
    pointerTo(middle.x, middle.y);
    ASSERT_GT(frameShowing([](const CapturedFrame& f) { return shownText(f, "UNIT INFO (Main)"); }).width, 0)
        << "no sheet came";

    std::vector<std::string> shown;
    int parts = 0;
    play([] {}, [&] {
        std::string page = "Main";
        while (page != "Effects") {
            ASSERT_LT(parts, 6) << "the wheel never reached the Effects page";
            ASSERT_TRUE(capture_.inFrame([] { stack_area_owner->nextPage(); }));
            // The first frame whose hint names another page.
            const std::string before = page;
            CapturedFrame shot;
            for (int i = 0; i < 100 && page == before; ++i) {
                shot = capture_.capture();
                const std::string hint = sheet_hint(shot);
                if (!hint.empty())
                    page = hint;
            }
            ASSERT_NE(before, page) << "the wheel did not turn the page";
            if (page.compare(0, 6, "Skills") != 0)
                continue;
            ++parts;
            check("unit sheet: most skills " + std::to_string(parts), shot);
            for (const qvtest::CapturedText& text : shot.texts) {
                if (text.covered || std::find(skills.begin(), skills.end(), text.text) == skills.end())
                    continue;
                shown.push_back(text.text);
                const std::pair<int, int> frame = sheet_frame(shot, text.canvas);
                const zul::Rect inside(text.canvas.x1 + frame.second, text.canvas.y1 + frame.first,
                                       text.canvas.x2 - frame.second, text.canvas.y2 - frame.first);
                EXPECT_TRUE(qvtest::contains(inside, text.ink))
                    << page << ": " << text.text << " at " << qvtest::describe(text.ink)
                    << " leaves the sheet's middle " << qvtest::describe(inside);
            }
        }
    });
    restPointer();
    std::sort(skills.begin(), skills.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(skills, shown) << "every skill once, on one of the " << parts << " parts";
}

// The hint the unit's sheet shows on the page (0 "Main" to 4 "Spells") at its part (from 0):
// the page's name, and for a page cut in parts the part of how many ("Skills 2/3").
std::string sheet_hint_of(const Unit& unit, int page, int part) {
    static const char* const names[] = {"Main", "Experience", "Skills", "Effects", "Spells"};
    const int parts = unit_sheet_parts(unit, page);
    return parts > 1 ? std::string(names[page]) + " " + std::to_string(part + 1) + "/" + std::to_string(parts)
                     : std::string(names[page]);
}

// The hero with the most skills the game gives, twice in the army, his sheet turned by the
// player's wheel (xdotool's buttons 5, down: back, and 4, up: forward) round its pages from
// "Main": down through the pages' cycle ("Main", "Spells" for a caster, "Effects", "Skills",
// "Experience", "Main") and then up through it the other way round, every page in parts read
// from its first part to its last either way, the hint naming the page and part the sheet
// shows. Inside a page in parts a step the other way shows the part before, and the next one
// the first part of the page beyond. The pointer moved from the first hero, at a page's second
// part, to the second shows that page's first part. At 800 x 600 only: at 1024 x 768 each of
// his pages fits the sheet.
class CutPageLayout : public PlayLayout {};

TEST_P(CutPageLayout, EachCutPageReadsInOrderWhicheverWayTheWheelTurns) {
    selectFirstArmy();
    int first = -1;
    int second = -1;
    std::vector<std::string> down;  // the hints wanted at each step down from "Main" round to it
    std::vector<std::string> up;    // and up
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const MostSkilled most = most_skilled_unit(current_player);
        ASSERT_TRUE(most.kind);
        first = add_most_skilled(*selected_army, most, current_player);
        second = add_most_skilled(*selected_army, most, current_player);
        ASSERT_GE(first, 0);
        ASSERT_GE(second, 0);
        const Unit& hero = *selected_army->getUnit(first);
        std::vector<int> pages{3, 2, 1, 0};
        if (hero.getSpellCaster())
            pages.insert(pages.begin(), 4);
        for (int page : pages)
            for (int part = 0; part < unit_sheet_parts(hero, page); ++part)
                down.push_back(sheet_hint_of(hero, page, part));
        std::rotate(pages.begin(), pages.end() - 1, pages.end());
        std::reverse(pages.begin(), pages.end());
        for (int page : pages)
            for (int part = 0; part < unit_sheet_parts(hero, page); ++part)
                up.push_back(sheet_hint_of(hero, page, part));
        ASSERT_GT(down.size(), pages.size()) << most.kind->typeName << ": no page cut in parts";
    }
    play([] {}, [&] {
        // The player's hand moves the pointer onto the slot.
        const auto pointAt = [&](int slot) {
            const zul::Point at = stack_slot_middle(slot);
            EXPECT_TRUE(qvtest::move_pointer(at.x, at.y, window_)) << "the pointer did not come to slot " << slot;
        };
        // The first hint that differs from the one before (that one when none comes within a
        // hundred frames), checked against the page and part the stack area holds.
        const auto hintAfter = [&](const std::string& before) {
            std::string hint = before;
            for (int i = 0; i < 100 && hint == before; ++i) {
                const std::string shown = sheet_hint(capture_.capture());
                if (!shown.empty())
                    hint = shown;
            }
            std::string held;
            capture_.inFrame([&] {
                if (stack_area_owner && selected_army)
                    if (const Unit* unit = selected_army->getUnit(stack_area_owner->getSlot()))
                        held = sheet_hint_of(*unit, stack_area_owner->getPage(), stack_area_owner->getPart());
            });
            EXPECT_EQ(held, hint) << "the hint names another page or part than the sheet's";
            return hint;
        };
        // A turn of the wheel (5 down, 4 up): the sheet's hint after it.
        const auto wheel = [&](int button, const std::string& before) {
            const int z = mouse_z;
            EXPECT_TRUE(qvtest::xdo("click " + std::to_string(button)));
            EXPECT_TRUE(qvtest::wait_until([&] { return mouse_z != z; }, 5000)) << "the wheel was not heard";
            return hintAfter(before);
        };
        const auto walk = [&](int button, std::string& hint, std::size_t steps) {
            std::vector<std::string> shown;
            for (std::size_t i = 0; i < steps; ++i)
                shown.push_back(hint = wheel(button, hint));
            return shown;
        };

        pointAt(first);
        std::string hint = hintAfter("");
        ASSERT_EQ("Main", hint) << "no sheet came";
        EXPECT_EQ(down, walk(5, hint, down.size())) << "down from \"Main\" round to it";
        EXPECT_EQ(up, walk(4, hint, up.size())) << "up from \"Main\" round to it";

        // From a page's second part a step the other way: its first part; the next step that
        // way leaves the page for the first part of the one beyond.
        struct Case {
            const char* name;
            int button;
            int other;
            const std::vector<std::string>& otherWay;  // the hints in the other way's order
        };
        const Case cases[] = {{"down, then up", 5, 4, up}, {"up, then down", 4, 5, down}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            for (std::size_t i = 0; i < down.size() && hint.find(" 2/") == std::string::npos; ++i)
                hint = wheel(c.button, hint);
            const std::size_t cut = hint.find(" 2/");
            ASSERT_NE(std::string::npos, cut) << "no page's second part came";
            const std::string page = hint.substr(0, cut);
            const std::string parts = hint.substr(cut + 3);
            hint = wheel(c.other, hint);
            EXPECT_EQ(page + " 1/" + parts, hint) << "the part before";
            const auto last = std::find(c.otherWay.begin(), c.otherWay.end(), page + " " + parts + "/" + parts);
            ASSERT_NE(c.otherWay.end(), last);
            const std::string beyond = last + 1 == c.otherWay.end() ? c.otherWay.front() : *(last + 1);
            hint = wheel(c.other, hint);
            EXPECT_EQ(beyond, hint) << "the page beyond, at its first part";
        }

        // At a page's second part the pointer goes to the other hero's slot.
        for (std::size_t i = 0; i < down.size() && hint.find(" 2/") == std::string::npos; ++i)
            hint = wheel(5, hint);
        const std::size_t cut = hint.find(" 2/");
        ASSERT_NE(std::string::npos, cut) << "no page's second part came";
        pointAt(second);
        const std::string opened = hintAfter(hint);
        EXPECT_EQ(hint.substr(0, cut) + " 1/" + hint.substr(cut + 3), opened) << "the other hero's sheet";
        int slot = -1;
        capture_.inFrame([&] { slot = stack_area_owner ? stack_area_owner->getSlot() : -1; });
        EXPECT_EQ(second, slot);
    });
    restPointer();
}

// The pointer on the cell where the viewer's army stands in a castle of the other player (the
// viewer's castle, given to that player): the hover text in white on its red box, 4.5:1, and
// beside it the other player's small portrait when that player has one, never the viewer's.
TEST_P(PlayLayout, TheHoverTextOnAnEnemysCastle) {
    City* castle = ownCastle();
    ASSERT_TRUE(castle);
    Player* enemy = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        enemy = Player::list.at(2);
        castle->setOwner(enemy);
        current_player->setName("human_large_male_a_1;Lord Viewer");
    }
    struct Case {
        const char* name;
        const char* enemyName;  // the stored name, with a portrait or without
    };
    const Case cases[] = {{"an enemy without a portrait", ""},
                          {"an enemy with a portrait", "dwarf_large_male_a_2;Thane Owner"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zul::Point cell;
        std::string owner;
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            enemy->setName(c.enemyName);
            owner = "by " + enemy->getName() + ")";
            center_map_view_on(castle->getPosition());
            cell = zul::Point(map_col_to_screen_x(castle->getPosition().x), map_row_to_screen_y(castle->getPosition().y));
        }
        // Off the map and back, so that the cell is described anew with the names.
        restPointer();
        settle();
        pointerTo(cell.x + 20, cell.y + 20);
        const CapturedFrame shot = frameShowing([&](const CapturedFrame& f) { return shownText(f, owner) != nullptr; });
        ASSERT_GT(shot.width, 0) << "no hover text came";
        check(std::string("hover on an enemy castle: ") + c.name, shot);
        // The pop-up's box, its lines in it, and the picture 5 pixels left of it at its top.
        zul::Rect box;
        for (const auto& cover : shot.covers)
            if (qvtest::contains(cover.second, shownText(shot, owner)->box))
                box = cover.second;
        ASSERT_FALSE(qvtest::empty(box));
        for (const qvtest::CapturedText& text : shot.texts) {
            if (text.covered || !qvtest::contains(box, text.box))
                continue;
            EXPECT_LT(alw::contrast_ratio(text.inkRgb, 0xffffff), 1.2)
                << text.text << ": white as asked, not " << qvtest::rgb(text.inkRgb);
            EXPECT_GE(text.contrast, alw::kReadableContrast)
                << text.text << ": " << qvtest::rgb(text.inkRgb) << " on " << qvtest::rgb(text.backgroundRgb);
        }
        const qvtest::CapturedPicture* avatar = nullptr;
        for (const qvtest::CapturedPicture& picture : shot.pictures)
            if (picture.box.x2 == box.x1 - 5 && picture.box.y1 == box.y1)
                avatar = &picture;
        std::shared_ptr<alw::albitmap> portrait;
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            portrait = enemy->getPortrait();
        }
        if (!portrait) {
            EXPECT_FALSE(avatar) << "a portrait beside the text, where the enemy has none";
            continue;
        }
        ASSERT_TRUE(avatar) << "no portrait beside the text";
        // The enemy's portrait on parchment, pixel by pixel.
        alw::albitmap expected(portrait->getWidth(), portrait->getHeight());
        expected.clear(alw::color_parchment);
        alw::draw_bitmap(portrait->get(), expected.get(), 0, 0, true, -1);
        ASSERT_EQ(expected.getSize(), avatar->box.getSize());
        int differ = 0;
        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x) {
                const int sx = avatar->box.x1 + x;
                const int sy = avatar->box.y1 + y;
                if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height)
                    continue;
                const unsigned shown = shot.pixels[static_cast<std::size_t>(sy) * shot.width + sx];
                differ += shown != static_cast<unsigned>(alw::colour_rgb(getpixel(expected.get(), x, y)));
            }
        EXPECT_EQ(0, differ) << "the portrait beside the text is not the enemy's";
    }
    restPointer();
}

// An objective's marker with a caption of two lines (its name and the turns left) on a cell in
// the view: the caption keeps off its arrow.
TEST_P(PlayLayout, AnObjectivesMarkerAndItsCaption) {
    int marker = -1;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        City* castle = ownCastle();
        ASSERT_TRUE(castle);
        center_map_view_on(castle->getPosition());
        const zul::Point cell = castle->getPosition() + zul::Point(1, 1);
        marker = post_objective_marker_event(cell, "Take the castle\n[Expires in 5 turns]", 0);
    }
    ASSERT_NE(-1, marker);
    const CapturedFrame shot =
        frameShowing([](const CapturedFrame& f) { return shownText(f, "[Expires in 5 turns]") != nullptr; });
    ASSERT_GT(shot.width, 0) << "the caption did not show";
    check("objective marker", shot);
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    remove_display_event(static_cast<unsigned>(marker));
}

// The battle reports with a report: its "Show Location" and the aim picture beside it.
TEST_P(PlayLayout, TheBattleReportsWithAReport) {
    IndirectFireReport report(1, zul::Point(5, 5), current_player->getId(), Player::list.at(2)->getId(), 3, 40);
    board("battle reports: a report", [&report] { launch_dialog(new BattleReportsDialog({&report})); });
}

// A short question on the tall board (a site's "Raze Bridge?"): its Ok and Cancel stand at the
// board's foot, one above the other, not at the top of an empty board.
TEST_P(PlayLayout, AShortQuestionsButtonsStandAtItsBoardsFoot) {
    play([] { show_large_yes_no_dialog("Raze Bridge?"); }, [&] {
        const CapturedFrame shot = boardAfter(nullptr);
        ASSERT_TRUE(shot.top);
        const zul::Rect board = topBoard(shot);
        ASSERT_FALSE(qvtest::empty(board));
        std::vector<zul::Rect> buttons;
        for (const qvtest::CapturedWidget& widget : shot.widgets)
            if (widget.dialog == shot.top && widget.look.button)
                buttons.push_back(widget.box);
        ASSERT_EQ(2u, buttons.size());
        EXPECT_LE(board.y2 - std::max(buttons[0].y2, buttons[1].y2), 20) << "the lower button at the foot";
        EXPECT_GE(std::min(buttons[0].y1, buttons[1].y1), (board.y1 + board.y2) / 2) << "both in the lower half";
        closeTop(shot.top);
    });
}

// The planned path's costs: each step's "moves/energy" in one line, also with two digits on
// each side ("10/10"), clear of the step's ring (its box, 6 pixels round the cell's (20, 20)).
TEST_P(PlayLayout, ThePlannedPathsCostsStandInOneLineBesideTheirRings) {
    std::vector<zul::Point> path;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const auto armies = PlayerUtil::getPlayerArmies(*current_player);
        ASSERT_FALSE(armies.empty());
        Army* army = armies.front();
        army->selectAll();
        selected_army = army;
        // Along the army's row, away from the nearer edge: far enough for two-digit costs.
        const zul::Point at = army->getPosition();
        const int step = at.x < map_width / 2 ? 1 : -1;
        for (int i = 1; i <= 10; ++i)
            path.push_back(zul::Point(at.x + i * step, at.y));
        army->path = path;
        path_planned = true;
        center_map_view_on(path[path.size() / 2]);
        // The message lines are drawn over the view: none stand over the path.
        if (messanger)
            messanger->clear();
    }
    settle();
    const CapturedFrame shot = shoot();
    check("planned path", shot);
    zul::Rect view;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        view = get_map_view_rect();
    }
    std::vector<const qvtest::CapturedText*> costs;
    for (const qvtest::CapturedText& text : shot.texts) {
        const std::size_t slash = text.text.find('/');
        if (text.widget < 0 && slash != std::string::npos && slash > 0 &&
            text.text.find_first_not_of("0123456789/") == std::string::npos && qvtest::contains(view, text.ink))
            costs.push_back(&text);
    }
    EXPECT_EQ(path.size(), costs.size()) << "one text a step";
    bool twoDigits = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        SCOPED_TRACE(i);
        zul::Point cell;
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            cell = map_cell_to_screen(path[i].x, path[i].y);
        }
        const zul::Rect ring(cell.x + 14, cell.y + 14, cell.x + 27, cell.y + 27);
        const qvtest::CapturedText* cost = nullptr;
        for (const qvtest::CapturedText* text : costs) {
            const int cx = (text->ink.x1 + text->ink.x2) / 2;
            if (cx >= cell.x && cx < cell.x + 40 && text->ink.y1 >= cell.y && text->ink.y1 < cell.y + 40)
                cost = text;
        }
        ASSERT_TRUE(cost) << "no cost in the step's cell";
        EXPECT_FALSE(qvtest::intersects(ring, cost->ink)) << cost->text << " " << qvtest::describe(cost->ink);
        twoDigits = twoDigits || (cost->text.find('/') >= 2 && cost->text.size() - cost->text.find('/') > 2);
    }
    EXPECT_TRUE(twoDigits) << "the path's costs reach two digits on each side";
}

// The help's pages: the controls' help, and a help long enough that its page count takes two
// digits ("Page 1 of 15"), whose label keeps between its arrows.
TEST_P(PlayLayout, TheHelpsPages) {
    game::ShellPlayScreenService shell;
    struct Case {
        const char* name;
        std::function<void()> launch;
    };
    const Case cases[] = {
        {"help: controls",
         [&shell] {
             qvx::ScopedPlayScreenService real(shell);
             show_controls_help();
         }},
        {"help: many pages",
         [] {
             const HelpPages pages = load_help_pages();
             std::string text;
             for (int i = 0; i < 6; ++i)
                 text += pages.text + "\n";
             show_picture_message_with_image("", text, {}, 0);
         }},
    };
    for (const Case& c : cases)
        board(c.name, c.launch);
}

// The diplomacy table's titles: each player's column title keeps to its column, apart from the
// next one's, and each row title ends before the first column's pictures.
TEST_P(PlayLayout, TheDiplomacyTitlesKeepToTheirColumnsAndRows) {
    play([] { launch_diplomacy_dialog(); }, [&] {
        const CapturedFrame shot = boardAfter(nullptr);
        ASSERT_TRUE(shot.topIs<DiplomacyDialog>());
        check("diplomacy titles", shot);
        const zul::Rect board = topBoard(shot);
        ASSERT_FALSE(qvtest::empty(board));
        // The table's corner, and its first column's pictures 5 pixels in.
        const int tableX = board.x1 + 60;
        const int tableY = board.y1 + 60;
        for (int k = 1; k <= 4; ++k) {
            const std::string title = "Player " + std::to_string(k);
            int found = 0;
            for (const qvtest::CapturedText& text : shot.texts) {
                if (text.covered || text.widget < 0 || shot.widgets[text.widget].dialog != shot.top ||
                    text.text != title)
                    continue;
                ++found;
                if (text.ink.y2 <= tableY) {
                    EXPECT_GE(text.ink.x1, tableX + 60 * (k - 1) - 1) << title << " " << qvtest::describe(text.ink);
                    EXPECT_LE(text.ink.x2, tableX + 60 * k - 4) << title << " " << qvtest::describe(text.ink);
                } else {
                    EXPECT_LE(text.ink.x2, tableX + 5 - 2) << title << " " << qvtest::describe(text.ink);
                }
            }
            EXPECT_EQ(2, found) << title;
        }
        closeTop(shot.top);
    });
}

// The score boards with a web service whose host name is longer than the default's: the lines
// of the score's submit section keep left of its Submit button, and the submit board's keep
// inside it.
class ScoreLayout : public PlayLayout {
protected:
    void prepare() override {
        PlayLayout::prepare();
        // A long name under "localhost" (the loopback, without a name server) on the port the
        // tests hold closed, put first: the program's requests go nowhere but that port.
        const std::string& unused = qvtest::unused_web_host();
        folder_.write("config/config.ini", "QVBS_HOST = scores.quorvane-game." + unused + "\n" +
                                               folder_.read("config/config.ini"));
    }
};

TEST_P(ScoreLayout, TheScoreBoardsWithALongHostName) {
    board("game score: submit", [] { launch_dialog(new GameScoreDialog(true)); });
    board("submit score", [] { launch_dialog(new SubmitScoreDialog(49, "Guest")); });
}

// A rich player's score: each row's value ends where the rule under the rows ends, apart from
// its label.
TEST_P(PlayLayout, TheScoresValuesEndAtTheirColumnsEnd) {
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        current_player->setGold(123456);
        current_player->setMana(98765);
    }
    play([] { launch_game_score_dialog(false); }, [&] {
        const CapturedFrame shot = boardAfter(nullptr);
        ASSERT_TRUE(shot.topIs<GameScoreDialog>());
        check("game score: rich", shot);
        const zul::Rect board = topBoard(shot);
        ASSERT_FALSE(qvtest::empty(board));
        // The rule runs from x 30 to 450 of the board; a label starts at 30, a value ends at 450.
        int values = 0;
        for (const qvtest::CapturedText& text : shot.texts) {
            if (text.covered || text.widget < 0 || shot.widgets[text.widget].dialog != shot.top ||
                shot.widgets[text.widget].kind != qvtest::WidgetKind::Text || text.ink.x1 < board.x1 + 100 ||
                text.ink.y1 < board.y1 + 40)
                continue;
            ++values;
            EXPECT_NEAR(board.x1 + 450, text.ink.x2, 2) << text.text << " " << qvtest::describe(text.ink);
        }
        EXPECT_EQ(6, values) << "five rows and the total";
        closeTop(shot.top);
    });
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlayLayout, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);
INSTANTIATE_TEST_SUITE_P(Sizes, CutPageLayout, ::testing::Values(ScreenSize{800, 600}), qvtest::size_name);
INSTANTIATE_TEST_SUITE_P(Sizes, FourPlayersLayout, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);
INSTANTIATE_TEST_SUITE_P(Sizes, ScoreLayout, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);

}  // namespace
