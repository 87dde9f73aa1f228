// The castle manager in the program's window, driven by clicks from a player's thread while
// this thread runs the frames: a castle clicked on the map opens it; its buttons buy, equip,
// switch the production and set the taxes of the castle at once; the next turns bring what
// the Training page promised; the dwarves' Construction page; the guards dismissed.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/combo_box.h"
#include "alw/pixels.h"
#include "alw/resource_manager.h"
#include "alw/widgets.h"
#include "app/common/army_move.h"
#include "app/common/play_commands.h"
#include "app/common/quorvane_config.h"
#include "app/scene.h"
#include "army/army.h"
#include "built_dialogs.h"
#include "player_thread.h"
#include "play/city_dialogs.h"
#include "play/city_edit_dialog.h"
#include "play/map_sprites.h"
#include "play/map_view.h"
#include "play_fixture.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "sites/city.h"
#include "sites/settlement_events.h"
#include "sites/village.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/message_log.h"
#include "army/unit.h"
#include "army/unit_kinds.h"

namespace castle_dialogs_test {

using Clock = std::chrono::steady_clock;

zul::Point middle_of(const alw::DialogComponent* c) { return zul::Point(c->x + c->w / 2, c->y + c->h / 2); }

// The armies in use of the player that stand within `reach` cells of the castle's square.
std::vector<Army*> armies_near(const City& city, const Player* owner, int reach) {
    std::vector<Army*> found;
    for (Army* army : Army::list)
        if (army != nullptr && army->isInUse() && army->getOwner() == owner->getId() && army->x >= city.x - reach &&
            army->x <= city.x + 2 + reach && army->y >= city.y - reach && army->y <= city.y + 2 + reach)
            found.push_back(army);
    return found;
}

int siege_armies_near(const City& city, const Player* owner) {
    const std::vector<Army*> near = armies_near(city, owner, 5);
    return static_cast<int>(
        std::count_if(near.begin(), near.end(), [](const Army* a) { return a->kind == Army::kSiegeEngine; }));
}

// What the trans blender makes of `over` drawn at the opacity onto `under`, within a rounding.
bool blended(const qvtest::Rgb& shown, const qvtest::Rgb& over, const qvtest::Rgb& under, int opacity) {
    const auto near = [opacity](int s, int o, int u) { return std::abs(s - (u + (o - u) * opacity / 255)) <= 3; };
    return near(shown.r, over.r, under.r) && near(shown.g, over.g, under.g) && near(shown.b, over.b, under.b);
}

class CastleDialogs : public qvtest::PlayScreen {
protected:
    void SetUp() override {
        qvtest::PlayScreen::SetUp();
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        scene().addTicker(&frames_);
    }
    void TearDown() override {
        watch_.reset();
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            scene().removeTicker(&frames_);
        }
        qvtest::PlayScreen::TearDown();
    }
    // A left click the frames see, however slow they are.
    static bool click(const zul::Point& at) { return qvtest::frame_click(at, frames_.frames); }
    // The frames run here until the player's steps are done (a minute at most); a step that
    // fails leaves the dialog with "Ok" so that the frames come back.
    void play(const std::function<void()>& steps) {
        watch_.reset();
        watch_ = std::make_unique<qvtest::BuiltDialogs>();
        std::atomic<bool> done{false};
        std::thread player([&] {
            steps();
            endDialog("Return");
            done = true;
        });
        const auto until = Clock::now() + std::chrono::seconds(60);
        while (!done && Clock::now() < until) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        player.join();
    }
    // The last dialog built, if it is still up, ended by the key (pressed again while it stays:
    // a key sent before the dialog reads its input is lost on a loaded machine).
    static void endDialog(const std::string& key) {
        qvtest::end_dialog_by(("CastleDialogs: " + key).c_str(), [&] { qvtest::BuiltDialogs::key(key); },
                              [] { return !qvtest::BuiltDialogs::lastAlive(); });
    }
    // The castle's top-left cell clicked on the map view (centred on it, nothing selected), again
    // while no dialog follows; the castle manager it opens, null when none came.
    CityEditDialog* clickCastle(const City& city) {
        const zul::Point at = qvtest::between_frames([&] { return map_cell_to_screen(city.x, city.y); }) + zul::Point(20, 20);
        const std::size_t built = qvtest::BuiltDialogs::count();
        for (int attempt = 0; attempt < 3; ++attempt) {
            click(at);
            auto* dialog = qvtest::BuiltDialogs::wait<CityEditDialog>(built, 6);
            if (dialog != nullptr && qvtest::running(*dialog))
                return dialog;
        }
        return nullptr;
    }
    void showCastle(const City& city) {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        selected_army = nullptr;
        center_map_view_on(zul::Point(city.x + 1, city.y + 1));
    }
    // The dialog's widget clicked and the condition awaited, both read under the dialog's
    // mutex; once more when it does not come (a loaded machine now and then loses a press the
    // dialog player has not followed yet).
    static bool press(const alw::AllegroDialogBase* dialog, const alw::DialogComponent* c,
                      const std::function<bool()>& until) {
        const zul::Point at = qvtest::under_dialog(*dialog, [c] { return middle_of(c); });
        for (int attempt = 0; attempt < 2; ++attempt)
            if (click(at) && waitOn(dialog, until, 4000))
                return true;
        return false;
    }
    // The condition, read under the dialog's mutex, awaited.
    static bool waitOn(const alw::AllegroDialogBase* dialog, const std::function<bool()>& condition,
                       int milliseconds = 3000) {
        return qvtest::wait_until([&] { return qvtest::under_dialog(*dialog, condition); }, milliseconds);
    }
    // The widget's middle, read under the dialog's mutex.
    static zul::Point middleOf(const alw::AllegroDialogBase* dialog, const alw::DialogComponent* c) {
        return qvtest::under_dialog(*dialog, [c] { return middle_of(c); });
    }
    // The tab clicked until its page is shown (its tab alone pressed; a tab held down looks
    // pressed before its page comes).
    static bool showPage(CityEditDialog* dialog, int page) {
        for (int attempt = 0; attempt < 3; ++attempt)
            if (press(dialog, qvtest::under_dialog(*dialog, [&] { return dialog->tab(page); }), [&] {
                    for (int k = 1; k <= 4; ++k)
                        if ((dialog->tab(k)->getState() == alw::ButtonSkin::ePressed) != (k == page))
                            return false;
                    return true;
                }))
                return true;
        return false;
    }
    // The screen's pixel, read on the render thread between two frames ((-1, -1, -1) when no
    // frame came for it in time; the work, run later, then writes into its own copy).
    static qvtest::Rgb screenPixel(const zul::Point& at) {
        struct Read {
            std::atomic<bool> done{false};
            qvtest::Rgb shown{-1, -1, -1};
        };
        const auto read = std::make_shared<Read>();
        run_scene_work([read, at] {
            read->shown = qvtest::rgb_at(screen, at.x, at.y);
            read->done = true;
        });
        if (!qvtest::wait_until([&] { return read->done.load(); }, 10000))
            return qvtest::Rgb{-1, -1, -1};
        return read->shown;
    }
    // Two full rounds of turns back to the current player. The castle's villages are kept too
    // poor to raise a militia meanwhile (its peasants are paid for like any batch), so that the
    // owner pays wages and the castle's batch alone.
    void round(const City& castle) {
        for (Village* village : castle.getVillages())
            village->wealth = 0.0f;
        Player* player = current_player;
        end_turn(true);
        if (current_player != player)
            end_turn(true);
        ASSERT_EQ(current_player, player);
    }

    std::unique_ptr<qvtest::BuiltDialogs> watch_;
    // The scene's frames (the dialogs' frames among them), counted.
    static inline qvtest::FrameCounter frames_;
};

TEST_F(CastleDialogs, AClickedCastleBuysEquipsSwitchesAndTaxesAndTheNextTurnBringsItsBatch) {
    startTwoFords();
    Player* men = current_player;
    ASSERT_TRUE(men->isMen());
    City* castle = men->getCapital();
    ASSERT_TRUE(castle);
    ASSERT_EQ(PlayerUtil::getPlayerCities(men).size(), 1u);
    men->setGold(1000.0f);
    ASSERT_EQ(weapon_record(castle->weaponId)->name, "Sword");
    showCastle(*castle);

    struct Seen {
        std::string index;
        bool nextEnabled = true, previousEnabled = true;
        int trainingTab = -1;
        bool backgroundShown = false;
        bool stablesBought = false;
        std::string stablesTip;
        bool stablesEnabled = true;
        std::string weaponAfterTwo;
        int shieldAfterTwo = -1;
        bool catapult = false, switchedOff = false, taxNone = false;
        std::string switchCaption;
    } seen;
    play([&] {
        CityEditDialog* dialog = clickCastle(*castle);
        if (dialog == nullptr)
            return;
        const zul::Point corner = qvtest::under_dialog(*dialog, [&] {
            seen.index = dialog->castleIndex()->getText();
            seen.nextEnabled = dialog->nextButton()->isEnabled();
            seen.previousEnabled = dialog->previousButton()->isEnabled();
            seen.trainingTab = dialog->tab(CityEditDialog::kTraining)->getState();
            return zul::Point(dialog->getX(), dialog->getY());
        });
        // The dialog's own picture where no widget lies (right of the tabs).
        alw::albitmap picture(alw::ResourceManager::getInstance()->getBitmapCopy("gui/dialogs", "dialog560x420"));
        seen.backgroundShown = !picture.empty() && qvtest::wait_until([&] {
            return pixel(corner.x + 380, corner.y + 40) == (getpixel(picture.get(), 380, 40) & 0xFFFFFF);
        });

        if (!showPage(dialog, CityEditDialog::kConstruction))
            return;
        const CityEditDialog::Row& stables =
            qvtest::under_dialog(*dialog, [&]() -> const CityEditDialog::Row& { return dialog->row(CityEditDialog::kStables); });
        seen.stablesBought = press(dialog, stables.button, [&] { return castle->getStables() != nullptr; }) &&
                             waitOn(dialog, [&] { return !stables.button->isEnabled(); });
        qvtest::under_dialog(*dialog, [&] {
            seen.stablesTip = stables.button->getToolTip();
            seen.stablesEnabled = stables.button->isEnabled();
        });

        if (!showPage(dialog, CityEditDialog::kTraining))
            return;
        const auto weapon = [&] { return qvtest::under_dialog(*dialog, [&] { return castle->weaponId; }); };
        const auto weaponButton = [&] { return qvtest::under_dialog(*dialog, [&] { return dialog->weaponButton(); }); };
        const int first = weapon();
        press(dialog, weaponButton(), [&] { return castle->weaponId != first; });
        const int second = weapon();
        press(dialog, weaponButton(), [&] { return castle->weaponId != second; });
        qvtest::under_dialog(*dialog, [&] {
            seen.weaponAfterTwo = weapon_record(castle->weaponId)->name;
            seen.shieldAfterTwo = castle->shieldId;
        });
        seen.catapult = press(dialog, qvtest::under_dialog(*dialog, [&] { return dialog->armyTypeButton(2); }),
                              [&] { return castle->cart == eCatapult; });
        alw::ButtonBase* const trainingSwitch = qvtest::under_dialog(*dialog, [&] { return dialog->trainingSwitch(); });
        seen.switchedOff = press(dialog, trainingSwitch, [&] { return !castle->productionEnabled; });
        // The caption follows the flag in the same click, a moment later on a slow build.
        waitOn(dialog, [&] { return trainingSwitch->getCaption() == "Off"; }, 2000);
        seen.switchCaption = qvtest::under_dialog(*dialog, [&] { return trainingSwitch->getCaption(); });

        if (!showPage(dialog, CityEditDialog::kTreasury))
            return;
        seen.taxNone = press(dialog, qvtest::under_dialog(*dialog, [&] { return dialog->getRadioGroup(1).front(); }),
                             [&] { return castle->goldTax == eTaxNone; });
        click(middleOf(dialog, dialog->getOkButton()));
    });
    EXPECT_EQ(seen.index, "1 out of 1");
    EXPECT_FALSE(seen.nextEnabled);
    EXPECT_FALSE(seen.previousEnabled);
    EXPECT_EQ(seen.trainingTab, 2) << "Training is the page shown";
    EXPECT_TRUE(seen.backgroundShown);
    EXPECT_TRUE(seen.stablesBought);
    EXPECT_FLOAT_EQ(men->getGold(), 650.0f);
    EXPECT_FALSE(seen.stablesEnabled);
    EXPECT_EQ(seen.stablesTip, "You already have stables!");
    EXPECT_EQ(seen.weaponAfterTwo, "Longbow");
    EXPECT_EQ(seen.shieldAfterTwo, 0);
    EXPECT_TRUE(seen.catapult);
    EXPECT_EQ(castle->cart, eCatapult);
    EXPECT_TRUE(seen.switchedOff);
    EXPECT_EQ(seen.switchCaption, "Off");
    EXPECT_TRUE(seen.taxNone);
    EXPECT_EQ(castle->goldTax, eTaxNone);
    EXPECT_FALSE(qvtest::BuiltDialogs::lastAlive()) << "Ok closed it";

    // Off: a round brings no siege engine.
    const int engines = siege_armies_near(*castle, men);
    float gold = men->getGold();
    round(*castle);
    EXPECT_EQ(siege_armies_near(*castle, men), engines);
    const float offChange = men->getGold() - gold;

    // On again: a round brings one, for the total cost the page showed.
    showCastle(*castle);
    std::string totalCost;
    std::string units;
    play([&] {
        CityEditDialog* dialog = clickCastle(*castle);
        if (dialog == nullptr)
            return;
        if (press(dialog, qvtest::under_dialog(*dialog, [&] { return dialog->trainingSwitch(); }),
                  [&] { return castle->productionEnabled; })) {
            waitOn(dialog, [&] { return !dialog->figures()[4]->isHidden(); });
            qvtest::under_dialog(*dialog, [&] {
                units = dialog->figures()[0]->getText();
                totalCost = dialog->figures()[4]->getText();
            });
        }
        click(middleOf(dialog, dialog->getOkButton()));
    });
    ASSERT_FALSE(totalCost.empty());
    EXPECT_EQ(units, "1");
    EXPECT_EQ(totalCost, std::to_string(castle->getBatchCost()));
    std::vector<Army*> before = armies_near(*castle, men, 5);
    gold = men->getGold();
    round(*castle);
    EXPECT_EQ(siege_armies_near(*castle, men), engines + 1);
    for (Army* army : armies_near(*castle, men, 5))
        if (army->kind == Army::kSiegeEngine && std::find(before.begin(), before.end(), army) == before.end()) {
            EXPECT_EQ(army->getUnitCount(), 1);
        }
    EXPECT_FLOAT_EQ(offChange - (men->getGold() - gold), std::stof(totalCost)) << "paid on top of the round without it";
}

TEST_F(CastleDialogs, ADwarvenCastleBuildsFourRowsOneUnderTheOther) {
    ASSERT_TRUE(loadMap("maps/four_realms.map", "hhhh"));
    enterPlay(game::kStateNewGame);
    City* dwarven = nullptr;
    for (City* city : City::list)
        if (city != nullptr && city->isInUse() && city->isDwarven()) {
            const Player* owner = PlayerUtil::getPlayerById(city->owner);
            if (owner != nullptr && owner->isDwarves())
                dwarven = city;
        }
    ASSERT_TRUE(dwarven);
    std::map<int, std::string> rows;
    int trainingGroundHidden = -1;
    watch_ = std::make_unique<qvtest::BuiltDialogs>();
    std::thread player([&] {
        auto* dialog = qvtest::BuiltDialogs::wait<CityEditDialog>();
        if (dialog != nullptr && qvtest::running(*dialog) && showPage(dialog, CityEditDialog::kConstruction)) {
            qvtest::under_dialog(*dialog, [&] {
                for (int id = CityEditDialog::kTrainingGround; id <= CityEditDialog::kSeaPort; ++id) {
                    const alw::Label* name = dialog->row(static_cast<CityEditDialog::RowId>(id)).name;
                    if (!name->isHidden())
                        rows[dialog->offsetOf(name).y] = name->getText();
                }
                trainingGroundHidden = dialog->row(CityEditDialog::kTrainingGround).button->isHidden();
            });
        }
        endDialog("Return");
    });
    EXPECT_TRUE(launch_city_edit_dialog(dwarven)) << "Return is Ok";
    player.join();
    const std::map<int, std::string> expected = {
        {67, "Upgrade castle"}, {117, "Village"}, {167, "Griffin nest"}, {217, "Stonehenge"}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(trainingGroundHidden, 1);
}

TEST_F(CastleDialogs, DismissSendsTheWholeGarrisonAwayNotOnlyItsSelectedUnits) {
    startTwoFords();
    Player* men = current_player;
    City* castle = men->getCapital();
    ASSERT_TRUE(castle);
    ASSERT_FALSE(castle->getArmy());
    men->setGold(1000.0f);
    castle->population = 20;
    GarrisonFormEvent(castle).execute(false);
    Army* guards = castle->getArmy();
    ASSERT_TRUE(guards);
    ASSERT_EQ(guards->getUnitCount(), 4);
    guards->unselectAll();
    guards->selected[0] = 1;
    guards->selected[1] = 1;
    const int guardsUpkeep = sum_army_units_stat(guards, 7).sum;
    ASSERT_GT(guardsUpkeep, 0);
    const int upkeep = men->getMoneyUpkeep();

    std::string caption;
    bool dismissed = false;
    watch_ = std::make_unique<qvtest::BuiltDialogs>();
    std::thread player([&] {
        auto* dialog = qvtest::BuiltDialogs::wait<CityEditDialog>();
        if (dialog != nullptr && qvtest::running(*dialog) && showPage(dialog, CityEditDialog::kActions)) {
            alw::ButtonBase* const garrison = qvtest::under_dialog(*dialog, [&] {
                caption = dialog->row(CityEditDialog::kGarrison).button->getCaption();
                return dialog->row(CityEditDialog::kGarrison).button;
            });
            dismissed = press(dialog, garrison, [&] { return castle->getArmy() == nullptr; });
        }
        endDialog("Return");
    });
    launch_city_edit_dialog(castle);
    player.join();
    EXPECT_EQ(caption, "Dismiss");
    ASSERT_TRUE(dismissed);
    for (Army* army : armies_near(*castle, men, 0)) {
        const MapPos* cell = get_map_pos(army->x, army->y);
        const bool placed = cell != nullptr && (cell->first_army == army || cell->second_army == army);
        EXPECT_TRUE(placed || castle->getArmy() == army) << "army " << army->id << " left in the castle";
    }
    EXPECT_EQ(men->getMoneyUpkeep(), upkeep - guardsUpkeep);
}

// Ctrl+E in the window until the equipment dialog comes (a key sent as the window is still
// taking the focus may be lost); null when it never does.
CityEquipDialog* equip_by_keys() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Ctrl is held until the frames have read the key with it.
        qvtest::xdo("windowfocus --sync " + qvtest::window_id() + " keydown Control_L sleep 0.1 key e sleep 0.3 keyup Control_L");
        auto* dialog = qvtest::BuiltDialogs::wait<CityEquipDialog>(0, 3);
        if (dialog != nullptr && qvtest::running(*dialog))
            return dialog;
    }
    return nullptr;
}

// The program's doors, but the equipment chosen without a dialog.
class AnsweringEquipment : public qvtest::BeginningPlayScreen {
public:
    qvx::EquipChoice cityEquipDialog(City&) override { return answer; }
    qvx::EquipChoice answer;
};

TEST_F(CastleDialogs, CtrlEEquipsTheArmyInTheCastleAsTheDoorsAnswerWouldAndOkAtOnceSpendsNothing) {
    startTwoFords();
    Player* men = current_player;
    City* castle = men->getCapital();
    ASSERT_TRUE(castle);
    men->setGold(1000.0f);
    // The castle's middle cell may hold one army more.
    Army* clicked = makeArmy(castle->x + 1, castle->y + 1, men, 5);
    const MapPos* middle = get_map_pos(castle->x + 1, castle->y + 1);
    ASSERT_TRUE(middle->first_army == clicked || middle->second_army == clicked);
    // Bare heads and arms: each piece chosen is bought.
    const auto bare = [clicked] {
        for (Unit* unit : clicked->getUnits()) {
            unit->shield = 0;
            unit->helmet = 0;
        }
        clicked->selectAll();
    };
    bare();
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        selected_army = clicked;
    }
    const float gold = men->getGold();
    qvx::EquipChoice chosen;
    bool emptyAtFirst = false;
    bool shieldShown = false;
    play([&] {
        auto* dialog = equip_by_keys();
        if (dialog == nullptr)
            return;
        const auto widget = [dialog](const char* name) {
            return qvtest::under_dialog(*dialog, [&] { return dialog->findComponent(name); });
        };
        const auto choice = [dialog] { return qvtest::under_dialog(*dialog, [&] { return dialog->choice(); }); };
        emptyAtFirst = qvtest::under_dialog(*dialog, [&] {
            return dialog->shieldPicture()->getBitmap() == nullptr && dialog->helmetPicture()->getBitmap() == nullptr;
        });
        press(dialog, widget("Shield"), [&] { return dialog->choice().shield != 0; });
        press(dialog, widget("Helmet"), [&] { return dialog->choice().helmet != 0; });
        const int first = choice().helmet;
        press(dialog, widget("Helmet"), [&] { return dialog->choice().helmet != first; });
        chosen = choice();
        shieldShown = qvtest::under_dialog(*dialog, [&] { return dialog->shieldPicture()->getBitmap() != nullptr; });
        click(middleOf(dialog, dialog->getOkButton()));
    });
    EXPECT_TRUE(emptyAtFirst);
    EXPECT_TRUE(shieldShown);
    EXPECT_EQ(chosen.shield, unit_kinds::kHumanBuckler);
    EXPECT_EQ(chosen.helmet, unit_kinds::kKnightHelmet);
    EXPECT_EQ(chosen.mail, 0);
    EXPECT_EQ(chosen.boots, 0);
    const float spent = gold - men->getGold();
    EXPECT_GT(spent, 0.0f);

    std::vector<std::pair<int, int>> worn;
    for (const Unit* unit : clicked->getUnits())
        worn.emplace_back(unit->shield, unit->helmet);
    for (const auto& pieces : worn)
        EXPECT_EQ(pieces.first, unit_kinds::kHumanBuckler);

    // The same order again, bare again, with the door answering those four.
    bare();
    AnsweringEquipment door;
    door.answer.shield = unit_kinds::kHumanBuckler;
    door.answer.helmet = unit_kinds::kKnightHelmet;
    {
        qvx::ScopedPlayScreenService answering(door);
        const float before = men->getGold();
        equip_army_command();
        EXPECT_FLOAT_EQ(before - men->getGold(), spent);
    }
    std::vector<std::pair<int, int>> answered;
    for (const Unit* unit : clicked->getUnits())
        answered.emplace_back(unit->shield, unit->helmet);
    EXPECT_EQ(answered, worn);

    // "Ok" at once: nothing chosen, nothing spent.
    const float before = men->getGold();
    play([&] {
        if (auto* dialog = equip_by_keys())
            click(middleOf(dialog, dialog->getOkButton()));
    });
    EXPECT_FLOAT_EQ(men->getGold(), before);
    ASSERT_TRUE(messanger);
    ASSERT_FALSE(messanger->getEntries().empty());
    EXPECT_EQ(messanger->getEntries().back().getText(), "Failed to equip, no money were spent...");
}

TEST_F(CastleDialogs, ThirteenCastlesMakeTwoPagesAndAPointedCastleIsFoundOnTheMap) {
    startTwoFords();
    Player* men = current_player;
    std::vector<City*> castles = PlayerUtil::getPlayerCities(men);
    ASSERT_EQ(castles.size(), 1u);
    for (int k = 0; k < 11; ++k)
        castles.push_back(City::createItemAt(2 + 4 * (k % 6), 2 + 4 * (k / 6), men));
    City* last = City::createItemAt(map_width / 2, map_height / 2, men);
    ASSERT_TRUE(last);
    ASSERT_EQ(PlayerUtil::getPlayerCities(men).size(), 13u);
    ASSERT_EQ(PlayerUtil::getPlayerCities(men).back(), last);
    origin(0, 0);
    // Pointing at the first card's castle centres the map on it: it is there already, so that the
    // map under the dialog stays as it is now. A spot of the dialog's picture below its cards and
    // over the map, where no widget lies, and the map's pixel there before the dialog opens.
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        center_camera_on(castles.front());
    }
    frame();
    const zul::Point spot(250, 440);
    const zul::Point onScreen((SCREEN_W - 640) / 2 + spot.x, (SCREEN_H - 480) / 2 + spot.y);
    ASSERT_LT(onScreen.y, 600) << "over the map";
    const qvtest::Rgb map = screenPixel(onScreen);
    alw::albitmap picture(alw::ResourceManager::getInstance()->getBitmapCopy("gui/dialogs", "dialog640x480"));
    ASSERT_FALSE(picture.empty());
    const qvtest::Rgb paper = qvtest::rgb_at(picture.get(), spot.x, spot.y);
    ASSERT_GT(std::abs(paper.r - map.r) + std::abs(paper.g - map.g) + std::abs(paper.b - map.b), 90)
        << "the map and the picture differ enough there to tell the opacity";

    struct Seen {
        bool nextOnFirst = false, nextOnSecond = true;
        int cards = -1;
        zul::Point card;
        bool mapShowsThrough = false, mapCoveredAgain = false;
        int translucent = -1, restored = -1;
        zul::Point view;
        bool marked = false, minimapMarked = false;
        std::size_t marksLeft = 99;
        bool bothClosed = false;
    } seen;
    std::shared_ptr<std::atomic<bool>> firstAlive;
    std::shared_ptr<std::atomic<bool>> secondAlive;
    watch_ = std::make_unique<qvtest::BuiltDialogs>();
    // Whether a page is still up (any, before the first is seen).
    const auto pagesUp = [&] {
        return firstAlive ? *firstAlive || (secondAlive && *secondAlive) : qvtest::BuiltDialogs::lastAlive();
    };
    std::thread player([&] {
        auto* first = qvtest::BuiltDialogs::wait<CityManagementDialog>();
        if (first != nullptr && !qvtest::running(*first))
            first = nullptr;
        if (first == nullptr)
            qvtest::end_dialog_by("CastleDialogs: the castles' pages", [] {}, [&] { return !pagesUp(); });
        if (first == nullptr)
            return;
        zul::Point firstIcon, firstAway, firstNext, firstClose;
        qvtest::under_dialog(*first, [&] {
            firstAlive = first->aliveToken();
            seen.nextOnFirst = first->findComponent("Next")->isEnabled();
            firstIcon = middle_of(first->findComponent("CityIcon"));
            firstAway = zul::Point(first->getX() + 300, first->getY() + 300);
            firstNext = middle_of(first->findComponent("Next"));
            firstClose = middle_of(first->findComponent("Close"));
        });
        // The first card's castle pointed at: the map shows through the dialog's picture; the
        // pointer gone, it is covered again. (The pointer is waited for where Allegro sees it:
        // a move lost on a loaded machine would leave the card unpointed.)
        qvtest::move_pointer(firstIcon.x, firstIcon.y);
        seen.mapShowsThrough =
            qvtest::wait_until([&] { return blended(screenPixel(onScreen), paper, map, 100); }, 5000);
        qvtest::move_pointer(firstAway.x, firstAway.y);
        seen.mapCoveredAgain =
            qvtest::wait_until([&] { return blended(screenPixel(onScreen), paper, map, dialog_alpha); }, 5000);
        // Next, clicked again while the second page does not come.
        const std::size_t built = qvtest::BuiltDialogs::count();
        CityManagementDialog* second = nullptr;
        for (int attempt = 0; attempt < 3 && second == nullptr; ++attempt) {
            click(firstNext);
            second = qvtest::BuiltDialogs::wait<CityManagementDialog>(built, 6);
        }
        if (second != nullptr && !qvtest::running(*second))
            second = nullptr;
        if (second == nullptr) {
            qvtest::end_dialog_by("CastleDialogs: Close of the first page",
                                  [&] { click(firstClose); }, [&] { return !pagesUp(); });
            return;
        }
        zul::Point secondIcon, secondAway, secondClose;
        const alw::DialogComponent* background = nullptr;
        qvtest::under_dialog(*second, [&] {
            secondAlive = second->aliveToken();
            seen.nextOnSecond = second->findComponent("Next")->isEnabled();
            seen.cards = 0;
            for (alw::DialogComponent* c : second->getComponents())
                if (auto* box = dynamic_cast<alw::StaticBoxProc*>(c))
                    if (box->getTitle() != "Production") {
                        ++seen.cards;
                        seen.card = zul::Point(box->x - second->getX(), box->y - second->getY());
                    }
            secondIcon = middle_of(second->findComponent("CityIcon"));
            secondAway = zul::Point(second->getX() + 300, second->getY() + 300);
            secondClose = middle_of(second->findComponent("Close"));
            background = second->findComponent("Background");
        });
        const auto onSecond = [second](const std::function<bool()>& condition) {
            return qvtest::wait_until([&] { return qvtest::under_dialog(*second, condition); });
        };
        qvtest::move_pointer(secondIcon.x, secondIcon.y);
        if (onSecond([&] { return background->getOpacity() == 100 && !second->markerIds().empty(); })) {
            // (The page runs inside the first's Next, whose frame holds the scene: the view, which
            // the page's pointing moves, is read under the page's mutex.)
            const std::vector<unsigned> ids = qvtest::under_dialog(*second, [&] {
                seen.view = zul::Point(map_view_x, map_view_y);
                seen.translucent = background->getOpacity();
                return second->markerIds();
            });
            // The marks looked up on the render thread (into a copy of its own, should it come late).
            struct Marks {
                std::atomic<bool> checked{false};
                bool marked = false, minimapMarked = false;
            };
            const auto marks = std::make_shared<Marks>();
            run_scene_work([marks, ids] {
                for (unsigned id : ids)
                    if (auto* marker = dynamic_cast<game::MarkerEvent*>(find_display_event(id))) {
                        marks->marked = true;
                        marks->minimapMarked = find_display_event(marker->getMinimapMarkId()) != nullptr;
                    }
                marks->checked = true;
            });
            if (qvtest::wait_until([&] { return marks->checked.load(); }, 10000)) {
                seen.marked = marks->marked;
                seen.minimapMarked = marks->minimapMarked;
            }
        }
        qvtest::move_pointer(secondAway.x, secondAway.y);
        if (onSecond([&] { return background->getOpacity() == dialog_alpha; })) {
            qvtest::under_dialog(*second, [&] {
                seen.restored = background->getOpacity();
                seen.marksLeft = second->markerIds().size();
            });
        }
        // Close, clicked again while the second page stays; the first goes with it.
        qvtest::end_dialog_by("CastleDialogs: Close of the second page", [&] { click(secondClose); },
                              [&] { return !*secondAlive; });
        seen.bothClosed = qvtest::wait_until([&] { return !pagesUp(); }, 5000);
        qvtest::end_dialog_by("CastleDialogs: Close of the first page", [&] { click(firstClose); },
                              [&] { return !pagesUp(); });
    });
    launch_city_management_dialog();
    player.join();
    EXPECT_TRUE(seen.mapShowsThrough) << "the map seen through the picture drawn at 100 of 255";
    EXPECT_TRUE(seen.mapCoveredAgain) << "the picture drawn at the dialogs' opacity again";
    EXPECT_TRUE(seen.nextOnFirst);
    EXPECT_FALSE(seen.nextOnSecond);
    EXPECT_EQ(seen.cards, 1);
    EXPECT_EQ(seen.card, zul::Point(15, 15)) << "the top-left cell";
    EXPECT_EQ(seen.translucent, 100);
    EXPECT_EQ(seen.view, zul::Point(last->x - 9, last->y - 7)) << "the map centred on the castle";
    EXPECT_TRUE(seen.marked);
    EXPECT_TRUE(seen.minimapMarked);
    EXPECT_EQ(seen.restored, dialog_alpha);
    EXPECT_EQ(seen.marksLeft, 0u);
    EXPECT_TRUE(seen.bothClosed) << "closing page 1 closed page 0";
}

// A click on the second card's castle icon closes the castle manager with the map centred on
// that castle and its marks gone: left open (faded under the pointer) it kept the map's keys.
TEST_F(CastleDialogs, AClickOnACastlesIconClosesTheManagerOverThatCastle) {
    startTwoFords();
    Player* men = current_player;
    City* far = City::createItemAt(map_width / 2, map_height / 2, men);
    ASSERT_TRUE(far);
    ASSERT_EQ(PlayerUtil::getPlayerCities(men).back(), far);
    origin(0, 0);
    frame();
    struct Seen {
        bool closedByTheClick = false;
        std::vector<unsigned> marks;
    } seen;
    std::shared_ptr<std::atomic<bool>> alive;
    watch_ = std::make_unique<qvtest::BuiltDialogs>();
    std::thread player([&] {
        auto* dialog = qvtest::BuiltDialogs::wait<CityManagementDialog>();
        if (dialog != nullptr && !qvtest::running(*dialog))
            dialog = nullptr;
        if (dialog == nullptr) {
            qvtest::end_dialog_by("CastleDialogs: the castles' page", [] {}, [] { return !qvtest::BuiltDialogs::lastAlive(); });
            return;
        }
        zul::Point icon, close;
        qvtest::under_dialog(*dialog, [&] {
            alive = dialog->aliveToken();
            for (const alw::DialogComponent* c : dialog->getComponents())
                if (c->getName() == "CityIcon")
                    icon = middle_of(c);
            close = middle_of(dialog->findComponent("Close"));
        });
        // Pointed at first (the dialog fades and marks the castle), then clicked, again while the
        // page stays and nothing was marked yet (a click lost on a loaded machine).
        qvtest::move_pointer(icon.x, icon.y);
        qvtest::wait_until([&] { return !*alive || qvtest::under_dialog(*dialog, [&] { return !dialog->markerIds().empty(); }); },
                           5000);
        if (*alive)
            seen.marks = qvtest::under_dialog(*dialog, [&] { return dialog->markerIds(); });
        for (int attempt = 0; attempt < 3 && *alive; ++attempt) {
            click(icon);
            qvtest::wait_until([&] { return !*alive; }, 4000);
        }
        seen.closedByTheClick = !*alive;
        qvtest::end_dialog_by("CastleDialogs: Close of the page", [&] { click(close); }, [&] { return !*alive; });
    });
    launch_city_management_dialog();
    player.join();
    EXPECT_TRUE(seen.closedByTheClick);
    EXPECT_EQ(zul::Point(map_view_x, map_view_y), zul::Point(far->x - 9, far->y - 7)) << "the map centred on the castle";
    ASSERT_FALSE(seen.marks.empty()) << "the pointed castle was marked";
    // The marks went with the dialog (looked up on the render thread, as the frames run them).
    frame();
    for (unsigned id : seen.marks)
        EXPECT_EQ(nullptr, find_display_event(id)) << id;
}

}  // namespace castle_dialogs_test
