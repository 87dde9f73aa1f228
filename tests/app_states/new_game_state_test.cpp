// The "New Game" state in the application made in this process, in a data folder of its own
// with a window: a hotseat game's three pages driven as a player drives them (the map page with
// its list, minimap, slots and teams; the level settings; the switches), the pages keeping
// their choices between them, and a new network game starting on the switches page of its map
// (or on "Invalid map info!" and the main menu without one); the pages also by clicks in the
// program's window.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "alw/button.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "alw/text_input.h"
#include "alw/ui_manager.h"
#include "alw/widgets.h"
#include "app/application.h"
#include "app/common/game_logic.h"
#include "app/common/network_game.h"
#include "app/common/turn_services.h"
#include "app/game_fonts.h"
#include "app/new_game_state.h"
#include "app/scene.h"
#include "app/startup.h"
#include "play/online_dialogs.h"
#include "app/state_dialogs.h"
#include "app_shell/game_process.h"
#include "application_fixture.h"
#include "built_dialogs.h"
#include "online_screens.h"
#include "army/army.h"
#include "play_world.h"
#include "running_application.h"
#include "sites/city.h"
#include "support/stand_in_service.h"
#include "world/game_play_settings.h"
#include "world/map_pos.h"
#include "world/password.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/log_capture.h"

namespace {

namespace fs = std::filesystem;

class NewGameStateTest : public qvtest::Application {
protected:
    void SetUp() override {
        qvtest::Application::SetUp();
        ASSERT_TRUE(app_);
        ui_ = std::make_shared<qvtest::RecordingUIManager>();
        app_->getSceneManager().pushUIManager(ui_);
    }
    void TearDown() override {
        if (ui_) {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            ui_->deleteAllEvents();
            ui_.reset();
        }
        qvtest::Application::TearDown();
    }
    void startNewGame(const NetworkGameInfo& info, const NetworkGameParams& params) {
        set_pending_network_game(info, params);
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        app_->respondToEvent(app_->createNewGameState().get());
    }
    game::StateNewGame* state() { return dynamic_cast<game::StateNewGame*>(app_->getCurrentState().get()); }
    // The page closed as its exit button closes it, a frame for the next one.
    void leave(alw::AllegroDialogBase* page) {
        page->close(1);
        frame();
        frame();
    }

    std::shared_ptr<qvtest::RecordingUIManager> ui_;
};

int pixel_count(BITMAP* bitmap) {
    int coloured = 0;
    for (int y = 0; bitmap && y < bitmap->h; ++y)
        for (int x = 0; x < bitmap->w; ++x)
            coloured += (getpixel(bitmap, x, y) & 0xffffff) != 0;
    return coloured;
}

// Hotseat on four_realms: slot 3 left out, slot 4 a human in team 1, plants "A lot", team
// victory on; every page keeps its choices when the player goes back and forth.
TEST_F(NewGameStateTest, AHotseatGamesPagesKeepTheirChoices) {
    startNewGame(NetworkGameInfo(std::string("token")), NetworkGameParams());
    ASSERT_TRUE(state());
    EXPECT_EQ(state()->getName(), "New Game");
    frame();
    auto* map = ui_->last<game::NewGameDialog>();
    ASSERT_TRUE(map);
    auto* list = static_cast<alw::ListProc*>(map->findComponent("MapList"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->items(), (std::vector<std::string>{"border_clash.map", "four_realms.map", "great_expanse.map",
                                                       "two_fords.map"}));
    EXPECT_EQ(map->minimapsDrawn(), 1) << "the first map's";

    map->selectMap({1, 0});
    map->storeSelection();
    EXPECT_EQ(static_cast<alw::Label*>(map->findComponent("Map Name"))->getText(), "Four Realms");
    auto* minimap = static_cast<alw::BitmapProc*>(map->findComponent("Minimap"));
    ASSERT_TRUE(minimap->getBitmap());
    EXPECT_EQ(minimap->getBitmap()->w, 96);
    EXPECT_EQ(minimap->getBitmap()->h, 80);
    EXPECT_EQ(pixel_count(minimap->getBitmap()), 96 * 80);
    frame();
    // On the screen: the board at (192, 144), the minimap at (20, 20) of it.
    EXPECT_NE(getpixel(alw::DoubleBuffer::getBuffer(), 212 + 48, 164 + 40) & 0xffffff, 0);

    map->onPlayerSlotChanged("Player 3", 2);
    map->onPlayerSlotChanged("Player 4", 1);
    EXPECT_FALSE(static_cast<alw::BitmapProc*>(map->findComponent("team3"))->getBitmap()) << "slot 3 plays not";
    auto* team4 = static_cast<alw::BitmapProc*>(map->findComponent("team4"));
    map->onTeamClicked(team4);
    EXPECT_EQ(team4->getToolTip(), "[Team 1]\nClick to change team.");
    EXPECT_EQ(map->getPageHeader().teams[3], "team1");
    EXPECT_TRUE(map->findComponent("Next")->isEnabled());

    map->onNext();
    leave(map);
    auto* levels = ui_->last<game::NewGameSettingsDialog>();
    ASSERT_TRUE(levels);
    for (const auto& [id, row] : levels->getRows())
        EXPECT_EQ(row.list->getSelectedIndex(), 1) << id << ": \"Some\" at first";
    levels->getRows().at(game::eNewGameSelId_Plants).list->setItems({"None", "Some", "A lot"}, {2, 0});
    levels->onBack();
    leave(levels);

    // Back on the map page: four_realms with the slots and teams chosen.
    map = ui_->last<game::NewGameDialog>();
    ASSERT_TRUE(map);
    EXPECT_EQ(static_cast<alw::Label*>(map->findComponent("Map Name"))->getText(), "Four Realms");
    EXPECT_EQ(map->getPageHeader().selections, (std::array<std::int32_t, 4>{0, 0, 2, 1}));
    EXPECT_EQ(map->getPageHeader().teams[3], "team1");
    EXPECT_EQ(map->minimapsDrawn(), 0) << "four_realms's minimap came from the cache";
    map->onNext();
    leave(map);
    levels = ui_->last<game::NewGameSettingsDialog>();
    EXPECT_EQ(levels->getRows().at(game::eNewGameSelId_Plants).list->getSelectedIndex(), 2);
    levels->onNext();
    leave(levels);

    auto* switches = ui_->last<game::NewGameSettingsDialog_2>();
    ASSERT_TRUE(switches);
    const auto& rows = switches->getSwitches();
    const char* expected[] = {"On", "Off", "On", "Off", "Off"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].value->getText(), expected[i]) << i;
    EXPECT_FALSE(rows[0].button->isEnabled()) << "Military Adviser";
    EXPECT_FALSE(rows[3].button->isEnabled()) << "Global Quests";
    rows[4].button->getTarget()->toggleTeamVictory();
    EXPECT_EQ(rows[4].value->getText(), "On");
    EXPECT_EQ(rows[4].button->getCaption(), "Disable");
    EXPECT_TRUE(switches->findComponent("Start!")->isEnabled());
    switches->onBack();
    leave(switches);
    levels = ui_->last<game::NewGameSettingsDialog>();
    levels->onNext();
    leave(levels);
    switches = ui_->last<game::NewGameSettingsDialog_2>();
    EXPECT_EQ(switches->getSwitches()[4].value->getText(), "On");

    // What "Start!" would make of it.
    game::NewGameSharedData& record = state()->getRecord();
    EXPECT_EQ(record.mapFile, "maps/four_realms.map");
    EXPECT_TRUE(record.teamVictory);
    EXPECT_EQ(record.levelSettings.at(game::eNewGameSelId_Plants).first, 2);
}

// Another map resets the slots and teams, and so does the first map chosen again.
TEST_F(NewGameStateTest, AnotherMapResetsTheSlotsAndTeams) {
    startNewGame(NetworkGameInfo(std::string("token")), NetworkGameParams());
    frame();
    auto* map = ui_->last<game::NewGameDialog>();
    ASSERT_TRUE(map);
    map->selectMap({1, 0});
    map->storeSelection();
    map->onPlayerSlotChanged("Player 3", 2);
    map->onTeamClicked(static_cast<alw::BitmapProc*>(map->findComponent("team2")));
    map->selectMap({3, 0});
    map->storeSelection();
    EXPECT_EQ(map->getPageHeader().selections, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(map->getPageHeader().teams, (std::array<std::string, 4>{"team1", "team2", "team3", "team4"}));
    map->selectMap({1, 0});
    map->storeSelection();
    EXPECT_EQ(map->getPageHeader().selections, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(map->minimapsDrawn(), 3) << "border_clash, four_realms, two_fords: four_realms once";
    // All used slots in one team: Next waits.
    EXPECT_TRUE(map->findComponent("Next")->isEnabled());
    const std::pair<const char*, int> toTeam1[] = {{"team2", 3}, {"team3", 2}, {"team4", 1}};
    for (const auto& [team, clicks] : toTeam1)
        for (int click = 0; click < clicks; ++click)
            map->onTeamClicked(static_cast<alw::BitmapProc*>(map->findComponent(team)));
    EXPECT_FALSE(map->findComponent("Next")->isEnabled());
}

// A new network game on two_fords (its Guid in capitals): the switches page first, team victory
// on and fixed; Back leaves for the main menu.
TEST_F(NewGameStateTest, ANetworkGameStartsOnTheSwitchesPageOfItsMap) {
    NetworkGameInfo info(std::string("t-9"));
    info.id = "g-4";
    NetworkGameParams params;
    params.uuid = "{6D1F2C9A-4B7E-4F0A-9C35-2A1E8B7D4F01}";
    params.players = {{1, "ria"}, {2, "sam"}};
    params.teams = {{1, {1}}, {2, {2}}};
    startNewGame(info, params);
    frame();
    EXPECT_FALSE(ui_->last<game::NewGameDialog>());
    auto* switches = ui_->last<game::NewGameSettingsDialog_2>();
    ASSERT_TRUE(switches);
    EXPECT_EQ(state()->getRecord().mapFile, "maps/two_fords.map");
    frame();
    EXPECT_EQ(switches->getSwitches()[4].value->getText(), "On");
    EXPECT_FALSE(switches->getSwitches()[4].button->isEnabled());
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        switches->onBack();
        app_->dispatchPendingEvent();
    }
    EXPECT_EQ(app_->getCurrentState()->getName(), "Game Menu");
}

// A network game whose map no file has: "Invalid map info!" waits for its OK (the message
// centred on the screen, its button clicked), then the main menu; the running game stays.
TEST_F(NewGameStateTest, ANetworkGameOfAnUnknownMapSaysSoAndReturnsToTheMenu) {
    app_->setResumable(true);
    NetworkGameInfo info(std::string("t-9"));
    info.id = "g-5";
    NetworkGameParams params;
    params.uuid = "{00000000-1111-2222-3333-444444444444}";
    params.players = {{1, "ria"}, {2, "sam"}};
    qvtest::LogCapture log(zul::eLogDebug);
    qvtest::RepeatedClick player(517, 419);
    startNewGame(info, params);
    player.stop();
    EXPECT_TRUE(log.contains("begin Invalid map info!")) << log.text();
    EXPECT_TRUE(log.contains("end Invalid map info!"));
    EXPECT_FALSE(ui_->last<game::NewGameSettingsDialog_2>());
    EXPECT_FALSE(ui_->last<game::NewGameDialog>());
    EXPECT_EQ(1u + 1u, scene().getUIManagerCount()) << "the message's layer is gone, the test's stays";
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        ASSERT_TRUE(app_->hasPendingEvent());
        app_->dispatchPendingEvent();
    }
    EXPECT_EQ(app_->getCurrentState()->getName(), "Game Menu");
    EXPECT_TRUE(app_->isResumable());
}

// The pages by clicks in the program's window: Hotseat in the main menu, four_realms in the
// list (its name, its minimap on screen), slot 3 "None" and slot 4 "Men" in their drop-down
// lists; Next; Plants "A lot"; Next; Team Victory switched on.
// Start! is enabled; Back and Back show the choices kept; Back again: the main menu.
class NewGameClicks : public qvtest::RunningApplication {
protected:
    // The started game's first turn begins without the end-of-turn board (its own tests show
    // it); every other door is the program's.
    void SetUp() override {
        qvtest::RunningApplication::SetUp();
        beginning_ = std::make_unique<qvx::ScopedPlayScreenService>(screen_);
    }
    void TearDown() override {
        if (loop_.joinable()) {
            app_->setFinished();
            loop_.join();
        }
        beginning_.reset();
        qvtest::RunningApplication::TearDown();
    }
    qvtest::BeginningPlayScreen screen_;
    std::unique_ptr<qvx::ScopedPlayScreenService> beginning_;

    // The screen rectangle of a component of the page of type Page, once that page is up.
    template <class Page>
    zul::Rect rectOf(const std::function<alw::DialogComponent*(Page&)>& find) {
        zul::Rect rect;
        EXPECT_TRUE(waitFor([&] {
            return onDialog<Page>("New Game", [&](Page& page) {
                if (alw::DialogComponent* c = find(page))
                    rect = c->getRect();
            }) && rect.x2 > rect.x1;
        }));
        return rect;
    }
    template <class Page>
    bool holds(const std::function<bool(Page&)>& condition) {
        bool result = false;
        onDialog<Page>("New Game", [&](Page& page) { result = condition(page); });
        return result;
    }
    // Clicks the row of the list (screen rectangle, rows one font height tall).
    template <class Condition>
    bool clickRow(const zul::Rect& list, int row, Condition condition) {
        const int height = get_font_sylfaen15()->getHeight();
        return clickUntil(list.x1 + 20, list.y1 + row * height + height / 2, condition, false);
    }
    // Opens the slot's drop-down list and chooses the item.
    void chooseInSlot(int slot, const std::string& item) {
        const std::string name = "Player " + std::to_string(slot);
        using Map = game::NewGameDialog;
        const auto combo = [&name](Map& page) { return static_cast<alw::ComboBox*>(page.findComponent(name)); };
        const zul::Rect field = rectOf<Map>([&](Map& page) { return combo(page)->getField(); });
        ASSERT_TRUE(clickUntil((field.x1 + field.x2) / 2, (field.y1 + field.y2) / 2,
                               [&] { return holds<Map>([&](Map& page) { return combo(page)->isOpen(); }); }, false))
            << name << " field " << field.x1 << "," << field.y1 << " " << field.x2 << "," << field.y2;
        int index = -1;
        holds<Map>([&](Map& page) {
            const auto& items = combo(page)->getItems();
            index = static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin());
            return true;
        });
        const zul::Rect list = rectOf<Map>([&](Map& page) { return combo(page)->getList(); });
        ASSERT_TRUE(clickRow(list, index, [&] {
            return holds<Map>([&](Map& page) {
                return !combo(page)->isOpen() && page.getPageHeader().selections[slot - 1] == index;
            });
        })) << name << " " << item << " at " << index;
    }
    // From the main menu: Hotseat, the map page up.
    void openHotseat() {
        ASSERT_TRUE(waitFor([this] { return stateName() == "Game Menu"; }));
        ASSERT_TRUE(clickUntil(512, 365, [this] { return holds<game::NewGameDialog>([](game::NewGameDialog&) { return true; }); },
                               false));
    }
    static std::string mapName(game::NewGameDialog& page) {
        return static_cast<alw::Label*>(page.findComponent("Map Name"))->getText();
    }
    // The map of the list's row, once its name shows.
    void chooseMap(int row, const std::string& name) {
        using Map = game::NewGameDialog;
        const zul::Rect maps = rectOf<Map>([](Map& page) { return page.findComponent("MapList"); });
        ASSERT_TRUE(clickRow(maps, row, [&] { return holds<Map>([&](Map& page) { return mapName(page) == name; }); }));
    }
    // Next on the map page; Plants "A lot" on the level page; Next to the switches.
    void nextWithPlantsALot() {
        using Levels = game::NewGameSettingsDialog;
        ASSERT_TRUE(clickUntil(575, 445, [&] { return holds<Levels>([](Levels&) { return true; }); }));  // Next
        const zul::Rect plantsList = rectOf<Levels>([&](Levels& page) { return plants(page); });
        ASSERT_TRUE(clickRow(plantsList, 2, [&] {
            return holds<Levels>([&](Levels& page) { return plants(page)->getSelectedIndex() == 2; });
        }));
        ASSERT_TRUE(clickUntil(575, 445, [&] {
            return holds<game::NewGameSettingsDialog_2>([](game::NewGameSettingsDialog_2&) { return true; });
        }));  // Next
    }
    static alw::ListProc* plants(game::NewGameSettingsDialog& page) {
        return page.getRows().at(game::eNewGameSelId_Plants).list;
    }
    // The switch of the switches page (0: the first row) turned on by a click.
    void switchOn(std::size_t index) {
        using Switches = game::NewGameSettingsDialog_2;
        const auto row = [index](Switches& page) { return page.getSwitches()[index]; };
        const zul::Rect button = rectOf<Switches>([&](Switches& page) { return row(page).button; });
        ASSERT_TRUE(clickUntil((button.x1 + button.x2) / 2, (button.y1 + button.y2) / 2, [&] {
            return holds<Switches>([&](Switches& page) { return row(page).value->getText() == "On"; });
        }, false));
    }
};

TEST_F(NewGameClicks, HotseatPagesByClicks) {
    using Map = game::NewGameDialog;
    using Levels = game::NewGameSettingsDialog;
    using Switches = game::NewGameSettingsDialog_2;
    openHotseat();
    chooseMap(1, "Four Realms");
    qvtest::sleep_ms(300);
    EXPECT_NE(0, screenPixel(kBoardX + 20 + 48, kBoardY + 20 + 40) & 0xffffff) << "the minimap on screen";

    chooseInSlot(3, "None");
    chooseInSlot(4, "Men");
    EXPECT_TRUE(holds<Map>([](Map& page) { return !static_cast<alw::BitmapProc*>(page.findComponent("team3"))->getBitmap(); }))
        << "slot 3 plays not";
    EXPECT_TRUE(holds<Map>([](Map& page) { return page.findComponent("Next")->isEnabled(); }));

    nextWithPlantsALot();
    switchOn(4);  // Team Victory
    const auto teamVictory = [](Switches& page) { return page.getSwitches()[4]; };
    EXPECT_TRUE(holds<Switches>([&](Switches& page) {
        return teamVictory(page).button->getCaption() == "Disable" && page.findComponent("Start!")->isEnabled();
    }));
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        auto* state = dynamic_cast<game::StateNewGame*>(app_->getCurrentState().get());
        ASSERT_TRUE(state);
        const game::NewGameSharedData& record = state->getRecord();
        EXPECT_EQ(record.mapFile, "maps/four_realms.map");
        EXPECT_TRUE(record.teamVictory);
        EXPECT_EQ(record.levelSettings.at(game::eNewGameSelId_Plants).first, 2);
        EXPECT_EQ(record.mapHeader.selections[2], 2) << "slot 3 None";
    }

    // Back, Back: the choices kept on both pages.
    ASSERT_TRUE(clickUntil(65, 445, [&] { return holds<Levels>([](Levels&) { return true; }); }));
    EXPECT_TRUE(holds<Levels>([&](Levels& page) { return plants(page)->getSelectedIndex() == 2; }));
    ASSERT_TRUE(clickUntil(65, 445, [&] { return holds<Map>([](Map&) { return true; }); }));
    EXPECT_TRUE(holds<Map>([&](Map& page) {
        return mapName(page) == "Four Realms" &&
               *static_cast<alw::ComboBox*>(page.findComponent("Player 3"))->getSelectedItem() == "None" &&
               *static_cast<alw::ComboBox*>(page.findComponent("Player 4"))->getSelectedItem() == "Men";
    }));
    ASSERT_TRUE(clickUntil(65, 445, [this] { return stateName() == "Game Menu"; }));
}

// Great Expanse's slot 3 is the computer's ("Dwarves [ai]"): its field shows the whole choice,
// "[ai]" drawn inside the field (a field of 100 pixels cut it to "Dwarves", a human's name).
TEST_F(NewGameClicks, AComputersSlotShowsItsWholeChoice) {
    using Map = game::NewGameDialog;
    openHotseat();
    chooseMap(2, "Great Expanse");
    const auto field3 = [](Map& page) { return static_cast<alw::ComboBox*>(page.findComponent("Player 3"))->getField(); };
    std::string shown;
    holds<Map>([&](Map& page) {
        shown = *static_cast<alw::ComboBox*>(page.findComponent("Player 3"))->getSelectedItem();
        return true;
    });
    ASSERT_EQ(shown, "Dwarves [ai]");
    const zul::Rect field = rectOf<Map>(field3);
    alw::Font* font = get_font_sylfaen15();
    // The text starts inside the frame, 4 pixels in; "[ai]" follows "Dwarves ".
    const int text = field.x1 + 1 + 4;
    const int from = text + font->getTextWidth("Dwarves ") + 1;
    const int to = text + font->getTextWidth("Dwarves [ai]") - 1;
    ASSERT_LT(to, field.x2 - 1) << "the field ends before its choice does";
    // The glyphs of "[ai]" on the screen: pixels of another colour than the field's (read at its
    // right end) in their band.
    int marked = 0;
    EXPECT_TRUE(waitFor([&] {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const int background = getpixel(screen, field.x2 - 3, (field.y1 + field.y2) / 2) & 0xffffff;
        marked = 0;
        for (int y = field.y1 + 2; y < field.y2 - 1; ++y)
            for (int x = from; x <= to; ++x)
                marked += (getpixel(screen, x, y) & 0xffffff) != background;
        return marked > 20;
    })) << marked << " pixels of \"[ai]\"";
}

// A hotseat game started by clicks from the main menu: the maps listed, four_realms with its
// minimap on the screen, slot 3 "None" (its frame red, no team picture), slot 4 "Men" moved by
// one click of its team picture into team 1, Plants "A lot", Team Victory "Enable", Start!.
// Then "Play Game" runs the game the pages described.
TEST_F(NewGameClicks, AHotseatGameIsStartedByClicks) {
    using Map = game::NewGameDialog;
    using Switches = game::NewGameSettingsDialog_2;
    qvtest::LogCapture log(zul::eLogInfo);
    openHotseat();
    std::vector<std::string> listed;
    holds<Map>([&](Map& page) {
        listed = static_cast<alw::ListProc*>(page.findComponent("MapList"))->getItems();
        return true;
    });
    EXPECT_EQ(listed, (std::vector<std::string>{"border_clash.map", "four_realms.map", "great_expanse.map",
                                                "two_fords.map"}));
    chooseMap(1, "Four Realms");
    qvtest::sleep_ms(300);
    {
        // The 96 x 80 minimap at the board's (20, 20): (212, 164) on the screen.
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        int lit = 0;
        for (int y = 164; y < 164 + 80; ++y)
            for (int x = 212; x < 212 + 96; ++x)
                lit += (getpixel(screen, x, y) & 0xffffff) != 0;
        EXPECT_GT(lit, 96 * 80 / 2) << "the minimap on screen";
        const zul::Rect minimap = ui_->last<Map>()->findComponent("Minimap")->getRect();
        EXPECT_EQ(minimap.x1, 212);
        EXPECT_EQ(minimap.y1, 164);
    }

    chooseInSlot(3, "None");
    chooseInSlot(4, "Men");
    const zul::Rect status3 = rectOf<Map>([](Map& page) { return page.findComponent("Player 3status"); });
    EXPECT_EQ(makecol(255, 0, 0) & 0xffffff, screenPixel(status3.x1 + 2, status3.y1 + 2) & 0xffffff)
        << "slot 3's frame is red";
    EXPECT_TRUE(holds<Map>([](Map& page) { return !static_cast<alw::BitmapProc*>(page.findComponent("team3"))->getBitmap(); }))
        << "slot 3 has no team picture";

    // One click of slot 4's team picture: the next team, one step only, however long the press.
    const auto team4 = [](Map& page) { return page.getPageHeader().teams[3]; };
    std::string before;
    holds<Map>([&](Map& page) {
        before = team4(page);
        return true;
    });
    ASSERT_EQ("team4", before);
    const zul::Rect teamPicture = rectOf<Map>([](Map& page) { return page.findComponent("team4"); });
    click((teamPicture.x1 + teamPicture.x2) / 2, (teamPicture.y1 + teamPicture.y2) / 2, false);
    ASSERT_TRUE(waitFor([&] { return holds<Map>([&](Map& page) { return team4(page) == "team1"; }); }));
    qvtest::sleep_ms(500);
    EXPECT_TRUE(holds<Map>([&](Map& page) {
        return team4(page) == "team1" && page.findComponent("team4")->getToolTip().rfind("[Team 1]", 0) == 0;
    }));

    nextWithPlantsALot();
    ASSERT_TRUE(holds<Switches>([](Switches& page) { return page.getSwitches()[4].button->getCaption() == "Enable"; }));
    switchOn(4);  // Team Victory
    ASSERT_TRUE(clickUntil(575, 445, [this] { return stateName() == "Play Game"; }));  // Start!

    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    {
        std::lock_guard<std::recursive_mutex> logGuard(zul::log_mutex());
        EXPECT_TRUE(log.contains("GamePlaySettings::instance.plants: 2"));
        for (const char* level : {"capital", "creatures", "resources", "armyStrength", "neutralsStrength",
                                  "neutralsActivity"})
            EXPECT_TRUE(log.contains(std::string("GamePlaySettings::instance.") + level + ": 1")) << level;
    }
    EXPECT_EQ(48, map_width);
    EXPECT_EQ(40, map_height);
    const Player* p[5] = {nullptr};
    for (int id = 1; id <= 4; ++id) {
        p[id] = PlayerUtil::getPlayerById(id);
        ASSERT_TRUE(p[id]) << id;
    }
    EXPECT_TRUE(p[1]->isActive() && !p[1]->isComputer());
    EXPECT_TRUE(p[2]->isActive() && p[2]->isComputer());
    EXPECT_FALSE(p[3]->isActive());
    EXPECT_TRUE(p[4]->isActive() && !p[4]->isComputer());
    EXPECT_TRUE(p[1]->isAlliedWith(*p[4]));
    EXPECT_FALSE(p[1]->isAlliedWith(*p[2]));
    EXPECT_FALSE(p[1]->isAlliedWith(*p[3]));
    EXPECT_TRUE(qvx::GamePlaySettings::instance.teamVictory);
    EXPECT_EQ(0, game::current_game_logic().gameType.mode);
    EXPECT_FALSE(game::current_game_logic().gameType.network);
    EXPECT_EQ(qvx::game_logic().profile().name, game::current_game_logic().identity.playerName);
    // The map's starting armies, each whole in its capital: six units for players 1, 2 and 4.
    for (int id = 1; id <= 4; ++id) {
        SCOPED_TRACE(id);
        const City* capital = p[id]->getCapital();
        int inCapital = 0;
        int all = 0;
        for (const Army* army : PlayerUtil::getPlayerArmies(*p[id])) {
            all += army->getUnitCount();
            if (capital != nullptr && army->getMapPosObject() == capital)
                inCapital += army->getUnitCount();
        }
        EXPECT_EQ(id == 3 ? 0 : 6, all);
        EXPECT_EQ(all, inCapital);
    }
}

// A protected hotseat game on four_realms (player 1 a human there): Start! begins player 1's
// first turn with the question for a password, typed in the program's window; player 1 keeps
// only its hash.
TEST_F(NewGameClicks, AProtectedGameAsksTheFirstPlayerToSetAPassword) {
    openHotseat();
    chooseMap(1, "Four Realms");
    nextWithPlantsALot();
    switchOn(1);  // Player Password
    // Start!: the question runs modally inside the frame that begins the turn, which holds the
    // scene until the question is answered: it is seen in the log.
    qvtest::LogCapture log(zul::eLogInfo);
    const auto logged = [&log](const std::string& text) {
        std::lock_guard<std::recursive_mutex> guard(zul::log_mutex());
        return log.contains(text);
    };
    ASSERT_TRUE(clickUntil(575, 445, [&] { return logged("UIManager::handleNow(dialog="); }));
    qvtest::sleep_ms(500);
    ASSERT_TRUE(qvtest::xdo("windowfocus --sync " + window_));
    ASSERT_TRUE(qvtest::xdo("type --delay 60 'abc'"));
    ASSERT_TRUE(qvtest::xdo("key --delay 40 Return"));
    ASSERT_TRUE(waitFor([&] { return logged("UIManager::handleNow() exit (ok=1)"); }));
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    const auto player1 = [] { return PlayerUtil::getPlayerById(1); };
    ASSERT_TRUE(player1());
    EXPECT_FALSE(player1()->isComputer());
    EXPECT_TRUE(qvx::GamePlaySettings::instance.playerPassword);
    EXPECT_EQ(qvx::kPasswordRecordSize, player1()->getSecurity().getBytes().size());
    EXPECT_TRUE(qvx::verify_password(player1()->getSecurity().getBytes(), "abc"));
    EXPECT_EQ("Play Game", app_->getCurrentState()->getName());
}

// A network game of our stand-in service started by clicks and keys: the main menu's Network
// opens the login of the profile "ria" (its name in the field that cannot be changed, the
// password typed showing stars and never logged), Enter logs in, the games list shows the
// service's new game, Begin fetches its parameters; "New Game" opens on the switches page of
// two_fords with Team Victory fixed on; Start! starts the service's game: both slots human,
// one team each, the row's game id and the login's token.
class NewGameNetworkClicks : public NewGameClicks {
protected:
    void prepare() override {
        service_.addUser("ria", "wonder land");
        gameId_ = service_.addGame("Duel", {"--map", "{6D1F2C9A-4B7E-4F0A-9C35-2A1E8B7D4F01}", "--player", "1=ria",
                                            "--player", "2=sam", "--team", "1=1", "--team", "2=2"});
        service_.start();
        folder_.write("config/config.ini",
                      "QVBS_HOST = " + service_.host() + "\nQVBS_CA_FILE = " + service_.certificate() + "\n");
        qvtest::write_online_profile(folder_, "ria");
    }
    void SetUp() override {
        NewGameClicks::SetUp();
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        dialogs_ = std::make_unique<qvtest::BuiltDialogs>();
    }
    void TearDown() override {
        NewGameClicks::TearDown();
        dialogs_.reset();
    }
    qvtest::StandInService service_;
    std::string gameId_;
    std::unique_ptr<qvtest::BuiltDialogs> dialogs_;
};

TEST_F(NewGameNetworkClicks, AServicesNewGameIsStartedByClicks) {
    using Switches = game::NewGameSettingsDialog_2;
    using qvtest::BuiltDialogs;
    qvtest::LogCapture log(zul::eLogDebug);
    ASSERT_TRUE(waitFor([this] { return stateName() == "Game Menu"; }));
    ASSERT_TRUE(clickUntil(qvtest::kNetworkX, qvtest::kNetworkY, [this] { return dialogs_->count() > 0; }, false));
    auto* login = dialogs_->wait<LoginToBsDialog>();
    ASSERT_TRUE(login);
    EXPECT_TRUE(BuiltDialogs::holds<LoginToBsDialog>(login, [](LoginToBsDialog& dialog) {
        return dialog.getUserNameInput()->getText() == "ria" && !dialog.getUserNameInput()->isEnabled();
    }));
    ASSERT_TRUE(qvtest::type_into_window(window_, "wonder land", ""));
    EXPECT_TRUE(BuiltDialogs::holds<LoginToBsDialog>(login, [](LoginToBsDialog& dialog) {
        return dialog.getPassword() == "wonder land" && dialog.getPasswordInput()->isMasked() &&
               dialog.getPasswordInput()->getVisibleText(1000) == std::string(11, '*');
    }));
    ASSERT_TRUE(qvtest::type_into_window(window_, "", "Return"));
    auto* list = dialogs_->wait<NetworkGamesListDialog>();
    ASSERT_TRUE(list);
    // The list is built as soon as the login is deleted, and an allocator may give it the
    // login's place: then that place names the list, and the login is surely gone.
    const bool samePlace = static_cast<const void*>(list) == static_cast<const void*>(login);
    EXPECT_TRUE(samePlace || BuiltDialogs::gone(login));
    ASSERT_TRUE(BuiltDialogs::holds<NetworkGamesListDialog>(list, [](NetworkGamesListDialog& dialog) {
        return dialog.getList()->items() == std::vector<std::string>{"Duel  [ New ]"} &&
               dialog.getBeginButton()->isEnabled() && !dialog.getBeginButton()->isHidden() &&
               dialog.getContinueButton()->isHidden();
    }));
    ASSERT_TRUE(clickUntil(qvtest::kSubmitX, qvtest::kSubmitY, [list] { return !BuiltDialogs::alive(list); }, false));
    const auto teamVictory = [](Switches& page) { return page.getSwitches()[4]; };
    ASSERT_TRUE(waitFor([&] { return holds<Switches>([](Switches&) { return true; }); }));
    ASSERT_TRUE(waitFor([&] {
        return holds<Switches>([&](Switches& page) {
            return teamVictory(page).value->getText() == "On" && !teamVictory(page).button->isEnabled();
        });
    }));
    ASSERT_TRUE(clickUntil(575, 445, [this] { return stateName() == "Play Game"; }));  // Start!

    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    const game::QuorvaneLogic& logic = game::current_game_logic();
    EXPECT_TRUE(logic.gameType.network);
    EXPECT_EQ(gameId_, logic.identity.gameId);
    EXPECT_FALSE(logic.identity.token.empty());
    EXPECT_EQ("ria", logic.identity.playerName);
    EXPECT_EQ(1u, service_.logLines("/rest/bs/login").size());
    EXPECT_EQ(1u, service_.logLines("/rest/bs/startGame").size());
    {
        std::lock_guard<std::recursive_mutex> logGuard(zul::log_mutex());
        EXPECT_FALSE(log.contains("wonder land")) << "the password is never logged";
    }
    for (int id = 1; id <= 2; ++id) {
        const Player* player = PlayerUtil::getPlayerById(id);
        ASSERT_TRUE(player) << id;
        EXPECT_TRUE(player->isActive() && !player->isComputer()) << id;
    }
    EXPECT_FALSE(PlayerUtil::getPlayerById(1)->isAlliedWith(*PlayerUtil::getPlayerById(2))) << "team1, team2";
    EXPECT_TRUE(qvx::GamePlaySettings::instance.teamVictory);
}

}  // namespace
