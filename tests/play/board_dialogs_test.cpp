// The play screen's boards in the program's window (1024 x 768, the map view 19 x 15 cells at
// (0, 0)) on two_fords, driven by real keys and clicks: the quit question of Ctrl+Q, the sea
// port's slave sale with the prisoner's picture scaled to the dialog, the unit offers (grouped
// rows, a free hire acknowledged, a lair's bandits hired), the picture message's pages, the
// questions with a list of answers, the boards of an own hut and portal opened by a click on the
// map, the standing boards (win rating, reputation, casualties) with what they tell, and the
// Game menu's entries that open boards, clicked in the menu.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "alw/menu.h"
#include "alw/pointer_input.h"
#include "alw/ui_manager.h"
#include "alw/widgets.h"
#include "app/common/army_move.h"
#include "app/common/turn_services.h"
#include "app/resolution_config.h"
#include "app/video.h"
#include "app_states/play_fixture.h"
#include "frame_reads.h"
#include "menu_watch.h"
#include "army/army.h"
#include "army/unit.h"
#include "play/board_dialogs.h"
#include "play/diplomacy_dialogs.h"
#include "play/choice_dialogs.h"
#include "play/dialog_runner.h"
#include "play/game_menu_bar.h"
#include "play/message_launchers.h"
#include "play/offer_launchers.h"
#include "play/report_dialogs.h"
#include "play/site_dialogs.h"
#include "play/score_dialogs.h"
#include "play/small_dialogs.h"
#include "play/standing_dialogs.h"
#include "play/turn_dialogs.h"
#include "play/unit_offer_dialogs.h"
#include "rules/rule_tables.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "sites/basic_sites.h"
#include "sites/hut.h"
#include "sites/portal.h"
#include "sites/production_events.h"
#include "sites/sea_port.h"
#include "world/game_statistics.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/standing_report.h"
#include "zul/ticker.h"

namespace {

namespace fs = std::filesystem;

// Notes, every frame, the blocking dialog on the scene's top layer (null: none), its name, and
// whether it is of each type the player has asked about: types and names are read on the
// frames' thread, so the player's thread never touches a dialog that a frame has deleted since
// (it compares the pointer, or takes a dialog that was on top at the last frame).
class TopDialogWatch : public zul::Ticker {
public:
    void tick() override {
        const auto top = game::application->getSceneManager().getUIManager();
        alw::AllegroDialogBase* shown = top ? top->getBlockingDialog() : nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            dialog = shown;
            name_ = shown ? shown->getName() : std::string();
            for (auto& kind : kinds_)
                kind.second.seen = shown ? kind.second.cast(shown) : nullptr;
        }
        ++frames;
    }
    // The dialog on top at the last frame if it is a T, else null (also before the first frame
    // after the first question about T).
    template <class T>
    T* top() {
        std::lock_guard<std::mutex> lock(mutex_);
        auto kind = kinds_.find(std::type_index(typeid(T)));
        if (kind == kinds_.end()) {
            kinds_.emplace(std::type_index(typeid(T)),
                           Kind{[](alw::AllegroDialogBase* d) -> void* { return dynamic_cast<T*>(d); }, nullptr});
            return nullptr;
        }
        return static_cast<T*>(kind->second.seen);
    }
    std::string name() {
        std::lock_guard<std::mutex> lock(mutex_);
        return name_;
    }
    void forget() {
        std::lock_guard<std::mutex> lock(mutex_);
        dialog = nullptr;
        name_.clear();
        for (auto& kind : kinds_)
            kind.second.seen = nullptr;
    }
    std::atomic<alw::AllegroDialogBase*> dialog{nullptr};
    std::atomic<int> frames{0};

private:
    struct Kind {
        void* (*cast)(alw::AllegroDialogBase*);
        void* seen;
    };
    std::mutex mutex_;
    std::string name_;
    std::map<std::type_index, Kind> kinds_;
};

class Boards : public qvtest::PlayScreen {
protected:
    void SetUp() override {
        qvtest::PlayScreen::SetUp();
        startTwoFords();
        scene().addTicker(&watch_);
        scene().addTicker(&reads_);
        window_ = qvtest::window_id();
    }
    void TearDown() override {
        scene().removeTicker(&reads_);
        scene().removeTicker(&watch_);
        qvtest::PlayScreen::TearDown();
    }

    // The test's thread runs the frames (and whatever modal dialog they open) while the player
    // plays on a thread of its own; ends when the player is done.
    void play(const std::function<void()>& start, const std::function<void()>& player) {
        std::atomic<bool> done{false};
        // No frame runs now: what the watch saw of an earlier run may be gone.
        watch_.forget();
        std::thread hand([&] {
            player();
            // A dialog the player did not expect is closed, so that the run ends.
            for (int i = 0; i < 10 && watch_.dialog.load() != nullptr; ++i) {
                ADD_FAILURE() << "a dialog is still up: " << watch_.name();
                key(i % 2 ? "Escape" : "Return");
                qvtest::wait_until([&] { return watch_.dialog.load() == nullptr; }, 1000);
            }
            done = true;
        });
        start();
        while (!done)
            frame();
        hand.join();
    }
    // Waits until a dialog is up and has drawn a few frames; the dialog, or null.
    template <class T>
    T* waitForDialog() {
        qvtest::wait_until([&] { return watch_.top<T>() != nullptr; }, 10000);
        const int seen = watch_.frames;
        qvtest::wait_until([&] { return watch_.frames > seen + 3; }, 2000);
        return watch_.top<T>();
    }
    bool waitForNoDialog() {
        return qvtest::wait_until([&] { return watch_.dialog.load() == nullptr; }, 10000);
    }
    // A click on the map that opens a board of the type, clicked again should the click be lost;
    // true once the board is up.
    template <class T>
    bool clickOpens(int x, int y) {
        for (int attempt = 0; attempt < 3 && watch_.top<T>() == nullptr; ++attempt) {
            click(x, y);
            qvtest::wait_until([&] { return watch_.top<T>() != nullptr; }, 5000);
        }
        return waitForDialog<T>() != nullptr;
    }
    // A key that steps the dialog on, pressed again (at most twice more) while the step does not
    // show within five seconds.
    void stepWith(const std::string& name, const std::function<bool()>& stepped) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            key(name);
            if (qvtest::wait_until(stepped, 5000))
                return;
        }
        ADD_FAILURE() << name << " did not step the dialog on";
    }
    // A button of the dialog on top that closes it, clicked again while the dialog stays.
    void clickUntilClosed(const zul::Point& at) {
        const alw::AllegroDialogBase* dialog = watch_.dialog.load();
        for (int attempt = 0; attempt < 3 && watch_.dialog.load() == dialog; ++attempt) {
            click(at.x, at.y);
            qvtest::wait_until([&] { return watch_.dialog.load() != dialog; }, 4000);
        }
    }
    // A key (xdotool name) with the pointer resting in the window's free corner.
    void key(const std::string& name) {
        qvtest::move_pointer(900, 700);
        qvtest::xdo("key " + name);
    }
    // A click at the window's point: the pointer comes to rest where Allegro sees it first (a
    // move right after the fixture's position_mouse can be lost, and a press in the frame of
    // the move would not reach the widget), then the button is held until frames have seen it
    // down (a dialog reads the button's state once a frame: on a loaded machine a press shorter
    // than a frame is never seen).
    void click(int x, int y) {
        EXPECT_TRUE(qvtest::move_pointer(x, y)) << "the pointer never reached " << x << ", " << y;
        frames(2);
        qvtest::xdo("mousedown 1");
        EXPECT_TRUE(qvtest::wait_until([] { return (mouse_b & 1) != 0; }, 5000)) << "the press never came";
        frames(2);
        qvtest::xdo("mouseup 1");
        EXPECT_TRUE(qvtest::wait_until([] { return (mouse_b & 1) == 0; }, 5000)) << "the release never came";
    }
    // Waits until the count of frames more have run (false when they do not come within 5 s).
    bool frames(int count) {
        const int seen = watch_.frames;
        return qvtest::wait_until([&] { return watch_.frames > seen + count; }, 5000);
    }

    TopDialogWatch watch_;
    // What the player reads of a dialog or the world is read in a frame.
    qvtest::FrameReads reads_;
    std::string window_;
};

TEST_F(Boards, QuitQuestionOfTheMenuBar) {
    struct Case {
        const char* name;
        std::function<void()> answer;
        bool quits;
    };
    const Case cases[] = {
        // F1 first: the screenshot, and the question stays.
        {"F1, then Escape",
         [this] {
             key("F1");
             EXPECT_TRUE(qvtest::wait_until([] { return fs::exists("replay/screen.jpg"); }, 5000));
             // The screenshot's report comes over the question: Escape cancels it.
             EXPECT_TRUE(qvtest::wait_until([&] { return watch_.top<AfterActionReportDialog>(); },
                                            5000));
             key("Escape");
             EXPECT_TRUE(qvtest::wait_until([&] { return watch_.top<SmallYesNoDialog>(); }, 5000))
                 << "the question still open after F1";
             key("Escape");
         },
         false},
        {"Return", [this] { key("Return"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int x = -1;
        int y = -1;
        std::string question;
        // Ctrl+Q's command (the menu bar's shortcut table).
        play([] { confirm_quit(false); },
             [&] {
                 if (waitForDialog<SmallYesNoDialog>()) {
                     reads_.atTop<SmallYesNoDialog>([&](SmallYesNoDialog& dialog) {
                         x = dialog.getX();
                         y = dialog.getY();
                         question = dialog.getName();
                     });
                     c.answer();
                 }
                 waitForNoDialog();
             });
        EXPECT_EQ("Really want to quit?", question);
        EXPECT_EQ(255, x);
        EXPECT_EQ(225, y);
        EXPECT_EQ(c.quits, app_->isFinished());
    }
}

TEST_F(Boards, AComputerPlayersQuestionIsAcceptedAtOnce) {
    Player* human = current_player;
    Player computer;
    computer.setControl(Player::kComputer);
    current_player = &computer;
    const int before = watch_.frames;
    EXPECT_TRUE(launch_small_yes_no_dialog("Really want to quit?"));
    EXPECT_TRUE(slave_market_question(3, 15, true));
    EXPECT_LE(watch_.frames - before, 2);
    current_player = human;
}

// Free land cells of the view, a cell apart, each with free land around it, all of it seen.
std::vector<zul::Point> free_sites(int count) {
    std::vector<zul::Point> found;
    for (int y = 2; y < 13 && static_cast<int>(found.size()) < count; y += 2)
        for (int x = 2; x < 17 && static_cast<int>(found.size()) < count; x += 2) {
            bool free = true;
            for (int dy = -1; dy <= 1 && free; ++dy)
                for (int dx = -1; dx <= 1 && free; ++dx) {
                    const MapPos* cell = get_map_pos(x + dx, y + dy);
                    free = cell && !cell->isWaterTile() && !cell->first_army && !cell->getStaticObject();
                }
            if (free)
                found.emplace_back(x, y);
        }
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 19; ++x)
            if (MapPos* cell = get_map_pos(x, y))
                cell->visibility = 9;
    return found;
}

// The first of them.
zul::Point free_land() {
    const std::vector<zul::Point> cells = free_sites(1);
    return cells.empty() ? zul::Point(-1, -1) : cells.front();
}

TEST_F(Boards, SlaveSaleShowsThePrisonerScaledAndReturnSells) {
    origin(0, 0);
    const zul::Point at = free_land();
    ASSERT_GE(at.x, 0);
    SeaPort* port = SeaPort::createItemAt(at.x + 1, at.y, current_player);
    ASSERT_TRUE(port);
    Army* army = makeArmy(at.x, at.y, current_player, 3);
    for (Unit* unit : army->getUnits())
        unit->addSkill(eSlaveSkill, 1, true, "");
    current_player->setGold(0);

    zul::Point dialogAt(-1, -1), pictureAt(-1, -1), pictureSize(-1, -1);
    std::string title, text;
    play([&] { port->performAction("Sell Slaves", army); },
         [&] {
             if (waitForDialog<SmartInfoDialogEx>()) {
                 reads_.atTop<SmartInfoDialogEx>([&](SmartInfoDialogEx& dialog) {
                     dialogAt = zul::Point(dialog.getX(), dialog.getY());
                     title = dialog.getName();
                     text = dialog.getTextComponent()->getText();
                     if (alw::BitmapProc* picture = dialog.getPictureComponent()) {
                         // A running dialog's widgets stand in screen pixels.
                         pictureAt = zul::Point(picture->x, picture->y);
                         pictureSize = zul::Point(picture->w, picture->h);
                     }
                 });
                 key("Return");
             }
             waitForNoDialog();
         });
    EXPECT_EQ("Slave Market", title);
    EXPECT_EQ("Sell 3 slaves for 15 gold?", text);
    EXPECT_EQ(zul::Point(140, 120), dialogAt);
    EXPECT_EQ(zul::Point(150, 155), pictureAt);
    EXPECT_EQ(zul::Point(96, 128), pictureSize);
    EXPECT_FLOAT_EQ(15.0f, current_player->getGold());
    EXPECT_FALSE(army->isInUse() && army->getUnitCount() > 0) << "the slaves left";
}

// The first n unit types of the rules that have a battle picture.
std::vector<int> types_with_pictures(int n) {
    std::vector<int> types;
    for (int type = 0; type < unit_templates_count && static_cast<int>(types.size()) < n; ++type) {
        const UnitTemplate* record = unit_template_record(type);
        const auto picture = record ? record->getBattlePicture(true, false) : nullptr;
        if (picture && !picture->empty())
            types.push_back(type);
    }
    return types;
}

// Two kinds of the rules' units: a = 12 of the first, b = 3 of the second.
std::vector<int> twelve_and_three(int a, int b) {
    std::vector<int> types(12, a);
    types.insert(types.end(), 3, b);
    return types;
}

// "Militia!" that keeps a copy of the first row's picture cell as its body drew it.
class SnappingJoinDialog : public UnitsJoinDialog {
public:
    explicit SnappingJoinDialog(const std::vector<int>& types)
        : UnitsJoinDialog("Militia!", types, true, "Militia", nullptr, alw::DoubleBuffer::getBuffer()) {}
    void drawBody() override {
        UnitsJoinDialog::drawBody();
        const std::vector<BodyItem> items = bodyItems();
        if (items.size() < 2)
            return;
        firstCell.reset(alw::create_bitmap32(40, 40));
        blit(getCanvas(), firstCell.get(), items[1].at.x, items[1].at.y, 0, 0, 40, 40);
    }
    alw::albitmap firstCell;
};

TEST_F(Boards, GroupedOfferDrawsTheKindsMostNumerousFirst) {
    const std::vector<int> kinds = types_with_pictures(2);
    ASSERT_EQ(2u, kinds.size());
    const int swordsman = kinds[0];
    const int other = kinds[1];
    auto* dialog = new SnappingJoinDialog(twelve_and_three(other, swordsman));
    EXPECT_EQ(220, dialog->getX());
    EXPECT_EQ(180, dialog->getY());
    const std::vector<UnitDialogBase::BodyItem> items = dialog->bodyItems();
    // "Militia want(s) to join!", then the rows, then "Accept?".
    ASSERT_EQ(8u, items.size());
    const zul::Point origin = dialog->getBodyOrigin();
    EXPECT_EQ(zul::Point(245, 225), origin);
    EXPECT_EQ("Militia want(s) to join!", items[0].text);
    const int firstRow = items[1].at.y;
    EXPECT_EQ(other, items[1].type);
    EXPECT_EQ(zul::Point(245, firstRow), items[1].at);
    EXPECT_EQ(unit_template_record(other)->typeName, items[2].text);
    EXPECT_EQ("(lots)", items[3].text);
    EXPECT_EQ(swordsman, items[4].type);
    EXPECT_EQ(zul::Point(245, firstRow + 40), items[4].at);
    EXPECT_EQ("(several)", items[6].text);
    EXPECT_EQ("Accept?", items[7].text);
    EXPECT_EQ(firstRow + 110, items[7].at.y);

    // Drawn: the twelve's picture in its cell (its opaque pixels as they are).
    std::shared_ptr<alw::albitmap> picture = unit_template_record(other)->getBattlePicture(true, false);
    ASSERT_TRUE(picture && !picture->empty());
    DialogResult run(false, nullptr);
    play([&] { run = launch_dialog(dialog); },
         [&] {
             if (waitForDialog<UnitsJoinDialog>())
                 key("Return");
             waitForNoDialog();
         });
    EXPECT_TRUE(run.answer);
    ASSERT_FALSE(dialog->firstCell.empty());
    BITMAP* source = picture->get();
    const int dx = source->w < 40 ? (40 - source->w) / 2 : 0;
    const int dy = source->h < 40 ? (40 - source->h) / 2 : 0;
    int opaque = 0, same = 0;
    for (int y = 0; y < source->h; ++y)
        for (int x = 0; x < source->w; ++x) {
            const int p = getpixel(source, x, y);
            if (geta32(p) != 255)
                continue;
            ++opaque;
            same += (getpixel(dialog->firstCell.get(), dx + x, dy + y) & 0xFFFFFF) == (p & 0xFFFFFF) ? 1 : 0;
        }
    ASSERT_GT(opaque, 0);
    EXPECT_EQ(opaque, same);
}

TEST_F(Boards, SizeWordsAndRows) {
    struct Case {
        int count;
        const char* word;
    };
    for (const Case& c : {Case{1, "one"}, Case{2, "several"}, Case{5, "several"}, Case{6, "pack"}, Case{10, "pack"},
                          Case{11, "lots"}, Case{15, "lots"}, Case{16, "army"}, Case{0, "several"}}) {
        SCOPED_TRACE(c.count);
        EXPECT_STREQ(c.word, unit_count_word(c.count));
    }
    // Ten in a row: eight pictures, 40 apart; the lines below 70 lower.
    UnitsJoinDialog row("Lieges!", std::vector<int>(10, types_with_pictures(1).at(0)), false, "a liege", nullptr, alw::DoubleBuffer::getBuffer());
    const auto items = row.bodyItems();
    ASSERT_EQ(10u, items.size());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(row.getBodyOrigin().x + 40 * i, items[1 + i].at.x);
    EXPECT_EQ(items[1].at.y + 70, items[9].at.y);
    // Five kinds grouped: three rows, the lines below follow them.
    const std::vector<int> kinds = types_with_pictures(5);
    ASSERT_EQ(5u, kinds.size());
    std::vector<int> five;
    for (int i = 0; i < 5; ++i)
        five.insert(five.end(), 5 - i, kinds[static_cast<std::size_t>(i)]);
    UnitsJoinDialog grouped("Lieges!", five, true, "Lieges", nullptr, alw::DoubleBuffer::getBuffer());
    const auto rows = grouped.bodyItems();
    ASSERT_EQ(1u + 9u + 1u, rows.size());
    EXPECT_EQ(kinds[0], rows[1].type) << "the most numerous first";
    EXPECT_EQ(rows[1].at.y + 30 + 120, rows.back().at.y);
}

TEST_F(Boards, SurrenderHasOnlyOk) {
    std::vector<Unit*> six = makeArmy(2, 2, current_player, 6)->getUnits();
    SurrenderDialog row(six, "Bandits", alw::DoubleBuffer::getBuffer());
    EXPECT_EQ(nullptr, row.getCancelButton());
    EXPECT_EQ(6, static_cast<int>(row.bodyItems().size()) - 2) << "six pictures in a row";
    std::vector<Unit*> seven = six;
    seven.push_back(makeArmy(3, 2, current_player, 1)->getUnits().front());
    SurrenderDialog grouped(seven, "Bandits", alw::DoubleBuffer::getBuffer());
    EXPECT_EQ(2u + 3u, grouped.bodyItems().size()) << "one kind, grouped";
    EXPECT_EQ("Bandits wish(es) to surrender to your command!", grouped.getLinesAbove().back());
}

TEST_F(Boards, AFreeHireIsOnlyAcknowledged) {
    origin(0, 0);
    const zul::Point at = free_land();
    ASSERT_GE(at.x, 0);
    const int type = types_with_pictures(1).at(0);
    UnitTypeProduceEvent event(type, 2, current_player, {at}, 0, true);
    event.makeFree();
    event.free = true;
    ASSERT_EQ(2, event.getTemplateCount());
    const std::size_t unitsBefore = PlayerUtil::getPlayerUnits(*current_player).size();
    zul::Point ok(-1, -1);
    bool cancel = true;
    std::vector<std::string> below;
    bool accepted = false;
    play([&] { accepted = launch_hire_units_dialog(nullptr, event, "Hired!", false); },
         [&] {
             if (waitForDialog<HireUnitsDialog>()) {
                 reads_.atTop<HireUnitsDialog>([&](HireUnitsDialog& dialog) {
                     below = dialog.getLinesBelow();
                     cancel = dialog.getCancelButton() != nullptr;
                     ok = zul::Point(dialog.getOkButton()->x, dialog.getOkButton()->y);
                 });
                 key("Return");
             }
             waitForNoDialog();
         });
    EXPECT_EQ(std::vector<std::string>{"Hired for free..."}, below);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(zul::Point(435, 370), ok);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(unitsBefore + 2, PlayerUtil::getPlayerUnits(*current_player).size()) << "the event ran";
}

// "Creatures emerge!" for a pack of six paid in mana: with a unit's price short of the whole,
// no offer is shown (Return on one that showed would hire the units the mana covers); with the
// whole price held, Return takes exactly the price shown.
TEST_F(Boards, AHireIsOfferedOnlyForTheWholePriceHeldAndTakesThePriceShown) {
    origin(0, 0);
    const zul::Point at = free_land();
    ASSERT_GE(at.x, 0);
    int type = -1;
    for (int t : types_with_pictures(unit_templates_count)) {
        const UnitTemplate* record = unit_template_record(t);
        if (record->cost > 0 && UnitProduceBaseEvent::paysInMana(record->race)) {
            type = t;
            break;
        }
    }
    ASSERT_GE(type, 0) << "a kind paid in mana";
    const int whole = 6 * unit_template_record(type)->cost;
    struct Offer {
        bool accepted = false;
        std::vector<std::string> below;
        std::size_t hired = 0;
        float manaLeft = 0;
    };
    const auto offer = [&](float mana) {
        Offer seen;
        current_player->setMana(mana);
        const std::size_t before = PlayerUtil::getPlayerUnits(*current_player).size();
        UnitTypeProduceEvent event(type, 6, current_player, {at}, 0, true);
        std::atomic<bool> returned{false};
        play(
            [&] {
                seen.accepted = launch_hire_units_dialog(nullptr, event, "Creatures emerge!", true);
                returned = true;
            },
            [&] {
                qvtest::wait_until([&] { return returned.load() || watch_.top<HireUnitsDialog>() != nullptr; },
                                   10000);
                if (returned.load() || !waitForDialog<HireUnitsDialog>())
                    return;
                reads_.atTop<HireUnitsDialog>([&](HireUnitsDialog& dialog) { seen.below = dialog.getLinesBelow(); });
                key("Return");
                waitForNoDialog();
            });
        seen.hired = PlayerUtil::getPlayerUnits(*current_player).size() - before;
        seen.manaLeft = current_player->getMana();
        return seen;
    };

    const Offer shortOfOne = offer(static_cast<float>(whole - 1));
    EXPECT_TRUE(shortOfOne.below.empty()) << "no offer was shown";
    EXPECT_FALSE(shortOfOne.accepted);
    EXPECT_EQ(0u, shortOfOne.hired);
    EXPECT_FLOAT_EQ(static_cast<float>(whole - 1), shortOfOne.manaLeft);

    const Offer held = offer(static_cast<float>(whole + 7));
    EXPECT_EQ(std::vector<std::string>{"Accept for " + std::to_string(whole) + " mana?"}, held.below);
    EXPECT_TRUE(held.accepted);
    EXPECT_EQ(6u, held.hired);
    EXPECT_FLOAT_EQ(7.0f, held.manaLeft) << "the price shown is the price taken";
}

TEST_F(Boards, PicturePagesKeepTheLastPictureAndLargeOnesAreScaled) {
    const auto picture = [](int w, int h) {
        return qvx::DialogPicture(std::make_shared<alw::albitmap>(w, h), false);
    };
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "A line of the help text that fills the pages of the message one after another. ";
    SmartInfoDialogEx dialog(false, "Help", text, std::vector<qvx::DialogPicture>{picture(600, 300), picture(40, 30)},
                             0, alw::DoubleBuffer::getBuffer());
    // 600 x 300 in at most 128 x 128: 10000 / 468.75 = 21 %.
    ASSERT_TRUE(dialog.getPictureComponent());
    EXPECT_EQ(126, dialog.getPictureComponent()->w);
    EXPECT_EQ(63, dialog.getPictureComponent()->h);
    EXPECT_EQ(40, dialog.getPicture(1).bitmap->getWidth()) << "a picture that fits is not scaled";
    EXPECT_FALSE(dialog.getPicture(2).bitmap) << "past the list: empty";
    // Built, as its run builds it: the pages call the dialog back.
    dialog.construct();
    alw::StaticText* pages = dialog.getTextComponent();
    ASSERT_GE(pages->getPageCount(), 3);
    pages->nextPage();
    EXPECT_EQ(40, dialog.getPictureComponent()->w);
    pages->nextPage();
    EXPECT_EQ(40, dialog.getPictureComponent()->w) << "page 3 keeps picture 2";

    // Without a picture the text takes the whole width from x = 10.
    SmartInfoDialogEx plain(true, "", "Short.", qvx::DialogPicture(), 0, alw::DoubleBuffer::getBuffer());
    EXPECT_EQ(nullptr, plain.getPictureComponent());
    EXPECT_EQ(10, plain.getTextComponent()->x);
    EXPECT_EQ(480 - 35, plain.getTextComponent()->getTextWidth());
    ASSERT_TRUE(plain.getCancelButton());
    EXPECT_EQ(480 - 90, plain.getOkButton()->x);
    EXPECT_EQ(360 - 45 - 35, plain.getOkButton()->y);
}

TEST_F(Boards, QuestionAndListAnswerByTheirPicks) {
    // Closed at once (a computer player's turn): the first answer.
    Player* human = current_player;
    Player computer;
    computer.setControl(Player::kComputer);
    current_player = &computer;
    EXPECT_EQ(0, show_question_with_answers("Which way?", {"North", "South"}));
    current_player = human;

    // Out-of-range indices show nothing.
    EXPECT_EQ(-1, launch_list_control_dialog("Fire!", {"a", "b", "c"}, true, 3));
    // A cancellable list has Cancel under Ok; ESC picks nothing.
    ListControlDialog cancellable({"a", "b"}, "Fire!", 0, 0, true, alw::DoubleBuffer::getBuffer());
    ASSERT_TRUE(cancellable.getCancelButton());
    EXPECT_EQ(235, cancellable.getCancelButton()->x);
    EXPECT_EQ(60, cancellable.getCancelButton()->y);
    ListControlDialog fixed({"a", "b"}, "Fire!", 0, 0, false, alw::DoubleBuffer::getBuffer());
    EXPECT_EQ(nullptr, fixed.getCancelButton());

    int chosen = -2;
    play([&] { chosen = launch_list_control_dialog("Fire!", {"a", "b", "c"}, true, 1); },
         [&] {
             if (waitForDialog<ListControlDialog>())
                 key("Escape");
             waitForNoDialog();
         });
    EXPECT_EQ(-1, chosen);
    play([&] { chosen = launch_list_control_dialog("Fire!", {"a", "b", "c"}, true, 1); },
         [&] {
             if (waitForDialog<ListControlDialog>())
                 key("Return");
             waitForNoDialog();
         });
    EXPECT_EQ(1, chosen);
}

TEST_F(Boards, SelectUnitGivesTheFirstUnitByDefault) {
    Army* army = makeArmy(2, 2, current_player, 3);
    const std::vector<Unit*> units = army->getUnits();
    Unit* picked = nullptr;
    play([&] { picked = launch_select_unit_in_stack_dialog(units); },
         [&] {
             if (waitForDialog<SelectUnitInStackDialog>())
                 key("Return");
             waitForNoDialog();
         });
    EXPECT_EQ(units[0], picked);
    Player computer;
    computer.setControl(Player::kComputer);
    Player* human = current_player;
    current_player = &computer;
    EXPECT_EQ(units[0], launch_select_unit_in_stack_dialog(units));
    current_player = human;
}

TEST_F(Boards, ALairsBanditsAreHiredForThePriceShown) {
    origin(0, 0);
    const zul::Point at = free_land();
    ASSERT_GE(at.x, 0);
    Player* neutral = PlayerUtil::getPlayerById(0);
    ASSERT_TRUE(neutral);
    BanditLair* lair = BanditLair::createItemAt(at.x, at.y, neutral);
    ASSERT_TRUE(lair);
    ASSERT_TRUE(lair->getArmy()) << "a lair raises its first band when it is made";
    const std::vector<Unit*> band = lair->getArmy()->getUnits();
    ASSERT_FALSE(band.empty());
    // A friend of bandits at the door; games start with no gold.
    Army* visitor = makeArmy(at.x + 2, at.y, current_player, 1);
    visitor->getUnits().front()->addSkill(eBanditFriendSkill, 1, true, "");
    current_player->setGold(5000.0f);

    std::string title;
    std::vector<std::string> above;
    bool entered = true;
    play([&] { entered = lair->askBeforeEnter(visitor->getUnits()); },
         [&] {
             if (waitForDialog<BanditsJoinDialog>()) {
                 reads_.atTop<BanditsJoinDialog>([&](BanditsJoinDialog& dialog) {
                     title = dialog.getName();
                     above = dialog.getLinesAbove();
                 });
                 key("Return");
             }
             waitForNoDialog();
         });
    EXPECT_EQ("Bandits!", title);
    ASSERT_EQ(1u, above.size());
    int price = -1, upkeep = -1;
    ASSERT_EQ(2, std::sscanf(above[0].c_str(), "Bandits wish to join for %d gold + %d upkeep.", &price, &upkeep))
        << above[0];
    EXPECT_GT(price, 0);
    EXPECT_FALSE(entered) << "hired at the door: the move stops";
    EXPECT_FLOAT_EQ(5000.0f - static_cast<float>(price), current_player->getGold()) << "the price shown was paid";
    for (const Unit* bandit : band)
        EXPECT_EQ(current_player->getId(), bandit->owner);
    EXPECT_EQ(lair->treatyPlayerId, current_player->getId());
}

TEST_F(Boards, AnOutcomesQuestionAnswersTheIndexPicked) {
    int picked = -2;
    std::vector<std::string> items;
    play([&] { picked = qvx::play_screen().askQuestion("Spare the prisoners?", {"Yes", "No", "Later"}); },
         [&] {
             if (waitForDialog<QuestionDialog>()) {
                 zul::Point second, confirm;
                 reads_.atTop<QuestionDialog>([&](QuestionDialog& dialog) {
                     const alw::ListProc* list = dialog.getList();
                     items = list->getItems();
                     // The second answer's row, then "Confirm".
                     const int row = list->getFont()->getHeight();
                     second = zul::Point(list->x + 30, list->y + row + row / 2);
                     confirm = zul::Point(dialog.getX() + 235, dialog.getY() + 315);
                 });
                 const auto secondPicked = [&] {
                     int index = -1;
                     reads_.atTop<QuestionDialog>([&](QuestionDialog& dialog) { index = dialog.getSelectedIndex(); });
                     return index == 1;
                 };
                 // Clicked again only once a lost click is plain (two quick ones would be a
                 // double click, which answers at once).
                 for (int attempt = 0; attempt < 3 && !secondPicked(); ++attempt) {
                     click(second.x, second.y);
                     qvtest::wait_until(secondPicked, 3000);
                 }
                 clickUntilClosed(confirm);
             }
             waitForNoDialog();
         });
    EXPECT_EQ((std::vector<std::string>{"Yes", "No", "Later"}), items);
    EXPECT_EQ(1, picked);
}

// The dialog's radio buttons in their order.
std::vector<alw::RadioButtonProc*> radios_of(const alw::AllegroDialogBase& dialog) {
    std::vector<alw::RadioButtonProc*> radios;
    for (alw::DialogComponent* component : dialog.getComponents())
        if (auto* radio = dynamic_cast<alw::RadioButtonProc*>(component))
            radios.push_back(radio);
    return radios;
}

TEST_F(Boards, AHutsBoardSetsItsProductionAndStepsThroughTheOwnersHutsOfItsKind) {
    origin(0, 0);
    selected_army = nullptr;  // a click on the own hut then opens it rather than walking there
    const std::vector<zul::Point> cells = free_sites(4);
    ASSERT_EQ(4u, cells.size());
    std::vector<Hut*> huts;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Hut* hut = Hut::createItemAt(cells[i].x, cells[i].y, current_player);
        ASSERT_TRUE(hut);
        hut->setup(i == 2 ? 2 : 1, 20, 10);  // the third an Uruk-hai hut
        hut->productionMode = 4;
        huts.push_back(hut);
    }
    const zul::Point first = cells[0];
    Hut* seen[4] = {nullptr, nullptr, nullptr, nullptr};
    int selectedFirst = -1, modeWhileOpen = -1;
    std::string title;
    bool packDrawn = false;
    const alw::albitmap* pack = unit_pictures.size() > 97 ? unit_pictures[97].get() : nullptr;
    play([] {},
         [&] {
             if (!clickOpens<EditHutDialog>(first.x * 40 + 20, first.y * 40 + 20))
                 return;
             zul::Point at(-1, -1), archer(-1, -1);
             reads_.atTop<EditHutDialog>([&](EditHutDialog& dialog) {
                 title = dialog.getName();
                 selectedFirst = dialog.getSelected();
                 at = zul::Point(dialog.getX(), dialog.getY());
                 const std::vector<alw::RadioButtonProc*> radios = radios_of(dialog);
                 if (radios.size() > 2)
                     archer = zul::Point(radios[2]->x + 4, radios[2]->y + 4);
             });
             // The wolf pack's one picture at (40, 170): a pixel of it that is not its mask.
             if (pack != nullptr && !pack->empty()) {
                 BITMAP* picture = pack->get();
                 for (int y = 0; y < picture->h && !packDrawn; y += 3)
                     for (int x = 0; x < picture->w && !packDrawn; x += 3) {
                         const int p = getpixel(picture, x, y);
                         if (p == bitmap_mask_color(picture))
                             continue;
                         const int sx = at.x + 40 + x, sy = at.y + 170 + y;
                         packDrawn = qvtest::wait_until(
                             [&] { return (getpixel(buffer_, sx, sy) & 0xFFFFFF) == (p & 0xFFFFFF); }, 2000);
                         x = picture->w;
                         y = picture->h;
                     }
             }
             // "Orc archer" ticked: the hut makes archers while the board is still open (the
             // radio clicked again should the click be lost: ticking it twice ticks it still).
             ASSERT_GE(archer.x, 0) << "the board's third choice";
             const auto mode = [&] {
                 int seenMode = -1;
                 reads_.inFrame([&] { seenMode = huts[0]->productionMode; });
                 return seenMode;
             };
             for (int attempt = 0; attempt < 3 && mode() != 2; ++attempt) {
                 click(archer.x, archer.y);
                 qvtest::wait_until([&] { return mode() == 2; }, 3000);
             }
             modeWhileOpen = mode();
             const auto shown = [&] {
                 Hut* hut = nullptr;
                 reads_.atTop<EditHutDialog>([&](EditHutDialog& dialog) { hut = &dialog.getHut(); });
                 return hut;
             };
             for (Hut*& step : seen) {
                 const Hut* before = shown();
                 stepWith("n", [&] { return shown() != before; });
                 step = shown();
             }
             key("Return");
             waitForNoDialog();
         });
    EXPECT_EQ("Orc hut", title);
    EXPECT_EQ(4, selectedFirst) << "Call wolfpack";
    EXPECT_TRUE(packDrawn) << "the wolf pack's picture";
    EXPECT_EQ(2, modeWhileOpen);
    // Pool order, wrapping; the Uruk-hai hut is never visited.
    EXPECT_EQ(huts[1], seen[0]);
    EXPECT_EQ(huts[3], seen[1]);
    EXPECT_EQ(huts[0], seen[2]);
    EXPECT_EQ(huts[1], seen[3]);
    EXPECT_EQ(4, huts[1]->productionMode) << "stepping on changes nothing by itself";

    // A lone Uruk-hai hut: its own choices, and N finds no other.
    EditHutDialog uruk(*huts[2], alw::DoubleBuffer::getBuffer());
    EXPECT_EQ("Uruk-hai Hut", uruk.getName());
    EXPECT_EQ(4u, radios_of(uruk).size());
    uruk.onKey(KEY_N << 8 | 'n');
    EXPECT_EQ(huts[2], &uruk.getHut());
}

TEST_F(Boards, APortalsBoardShowsItsKnightAliveOrDeadAndItsRelease) {
    origin(0, 0);
    selected_army = nullptr;
    const std::vector<zul::Point> cells = free_sites(2);
    ASSERT_EQ(2u, cells.size());
    Portal* living = Portal::createItemAt(cells[0].x, cells[0].y, current_player);
    Portal* mourning = Portal::createItemAt(cells[1].x, cells[1].y, current_player);
    ASSERT_TRUE(living && mourning);
    const std::vector<Unit*> knights = makeArmy(cells[0].x + 1, cells[0].y + 1, current_player, 2)->getUnits();
    knights[0]->name = "Sir Mordane";
    knights[1]->name = "Sir Vesk";
    living->darkKnightId = knights[0]->id;
    mourning->darkKnightId = knights[1]->id;
    mourning->releaseMode = Portal::eDarkMages;
    real_del_unit(knights[1]->id);

    std::vector<std::pair<std::string, int>> shown[2];
    int released = -1;
    play([] {},
         [&] {
             if (!clickOpens<EditPortalDialog>(cells[0].x * 40 + 20, cells[0].y * 40 + 20))
                 return;
             // The knight's labels and the portal shown, read together in one frame.
             const auto look = [&](std::vector<std::pair<std::string, int>>& texts) {
                 const Portal* portal = nullptr;
                 reads_.atTop<EditPortalDialog>([&](EditPortalDialog& dialog) {
                     texts.clear();
                     for (const char* name : {"DarkKnight_Label_Name", "DarkKnight_Label_Status"})
                         if (auto* label = dynamic_cast<alw::Label*>(dialog.findComponent(name)))
                             texts.emplace_back(label->getText(), label->fg);
                     portal = &dialog.getPortal();
                 });
                 return portal;
             };
             look(shown[0]);
             std::vector<std::pair<std::string, int>> ignored;
             stepWith("n", [&] { return look(ignored) == mourning; });
             look(shown[1]);
             zul::Point nothing(-1, -1);
             reads_.atTop<EditPortalDialog>([&](EditPortalDialog& dialog) {
                 const std::vector<alw::RadioButtonProc*> radios = radios_of(dialog);
                 if (radios.size() > 2)
                     nothing = zul::Point(radios[2]->x + 4, radios[2]->y + 4);
             });
             ASSERT_GE(nothing.x, 0) << "the board's third choice";
             const auto mode = [&] {
                 int seenMode = -1;
                 reads_.inFrame([&] { seenMode = mourning->releaseMode; });
                 return seenMode;
             };
             for (int attempt = 0; attempt < 3 && mode() != Portal::eNothing; ++attempt) {
                 click(nothing.x, nothing.y);
                 qvtest::wait_until([&] { return mode() == Portal::eNothing; }, 3000);
             }
             released = mode();
             key("Return");
             waitForNoDialog();
         });
    using Shown = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ((Shown{{"Sir Mordane", alw::color_gray}, {"(alive)", alw::color_green}}), shown[0]);
    EXPECT_EQ((Shown{{"Sir Vesk", alw::color_gray}, {"(dead)", alw::color_red}}), shown[1]);
    EXPECT_EQ(Portal::eNothing, released);
    EXPECT_EQ(Portal::eGargoyles, living->releaseMode);

    // Without a knight the picture and texts stay empty.
    living->darkKnightId = -1;
    EditPortalDialog lonely(*living, alw::DoubleBuffer::getBuffer());
    EXPECT_EQ("", dynamic_cast<alw::Label*>(lonely.findComponent("DarkKnight_Label_Name"))->getText());
    EXPECT_EQ(nullptr, dynamic_cast<alw::BitmapProc*>(lonely.findComponent("DarkKnight_Pic"))->getBitmap());
}

TEST_F(Boards, GoodNameInWordsAndTheWarsDeadInParagraphs) {
    struct Words {
        int points;
        const char* goodness;
        const char* nobility;
    };
    const Words table[] = {{80, "Glorious", "Magnificent"}, {79, "Magnanimous", "Honorable"}, {50, "Magnanimous", "Honorable"},
                           {20, "Righteous", "Fair"},        {19, "-", "-"},                   {-19, "-", "-"},
                           {-20, "Harmful", "Mean"},         {-50, "Destructive", "Treacherous"},
                           {-80, "Evil", "Treacherous"}};
    for (const Words& w : table) {
        SCOPED_TRACE(w.points);
        EXPECT_STREQ(w.goodness, goodness_word(w.points));
        EXPECT_STREQ(w.nobility, nobility_word(w.points));
    }
    current_player->getReputation().setDeeds(90, 10, 5, 25);
    EXPECT_EQ("Glorious/Mean (80/-20 points)", reputation_text(*current_player));

    // Dead of three opponents (ids 2 to 4), none of the player's own (id 1): three paragraphs in
    // the order of the ids, none for the player itself.
    ASSERT_GE(player_count, 5);
    GameStatistics& statistics = current_player->getStatistics();
    statistics = GameStatistics();
    const auto record = [&](int id) { return statistics.find(*PlayerUtil::getPlayerById(id)); };
    for (const auto& kill : {std::make_tuple(2, 4, 12), std::make_tuple(3, 1, 3), std::make_tuple(4, 2, 2)}) {
        GameStatisticsVersusPlayer* versus = record(std::get<0>(kill));
        ASSERT_TRUE(versus);
        versus->unitsKilled = std::get<1>(kill);
        versus->scoreKilled = std::get<2>(kill);
    }
    record(3)->unitsLost = 7;
    record(3)->scoreLost = 21;
    std::vector<std::pair<std::string, int>> lines;
    for (const BoardLine& line : casualty_lines(*current_player))
        lines.emplace_back(line.text, line.row);
    using Lines = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ((Lines{{"7 of our warriors (of 21 score) sacrificed", 0},
                     {"their lives to achieve", 1},
                     {"the final victory!", 2},
                     {"4 units (for 12 score) of Player 2 have been", 4},
                     {"slaughtered like sheep to the", 5},
                     {"glory of our arms!", 6},
                     {"1 units (for 3 score) of Player 3 have fallen", 8},
                     {"before our feet!", 9},
                     {"2 units (for 2 score) of Player 4 have been", 11},
                     {"wiped out mercilessly!", 12}}),
              lines);
}

TEST_F(Boards, TheWinRatingsLinesCountThePlayersForces) {
    origin(0, 0);
    Player* men = current_player;
    ASSERT_TRUE(men->isMen());
    for (Army* army : PlayerUtil::getPlayerArmies(*men))
        if (army->kind == Army::kCart || army->kind == Army::kSiegeEngine)
            army->kind = Army::kOrdinary;
    men->setGold(110.7f);
    const std::vector<std::string> before = win_rating_lines(*men);
    ASSERT_EQ(4u, before.size());
    EXPECT_EQ("110 gold coins in " + std::to_string(PlayerUtil::getPlayerCities(men).size()) + " castles", before[0]);
    EXPECT_EQ(0u, before[2].find("Armies are led by ")) << before[2];
    EXPECT_NE(std::string::npos, before[2].find(" noble knight")) << before[2];
    EXPECT_EQ("There are no Siege Weapons and no Supply Carts.", before[3]);
    makeArmy(3, 3, men, 1)->kind = Army::kCart;
    EXPECT_EQ("There are no Siege Weapons and 1 Supply Cart", win_rating_lines(*men)[3]);
    makeArmy(4, 3, men, 1)->kind = Army::kSiegeEngine;
    makeArmy(5, 3, men, 1)->kind = Army::kSiegeEngine;
    EXPECT_EQ("There are 2 Siege Weapons and 1 Supply Cart", win_rating_lines(*men)[3]);

    Player dark;
    dark.setSide(Player::kDark);
    dark.setMana(150.5f);
    dark.setDarkPortalCount(1);
    const std::vector<std::string> darkLines = win_rating_lines(dark);
    ASSERT_EQ(5u, darkLines.size());
    EXPECT_EQ("150.5 mana produced by Dark Castle and 1 Dark Portal", darkLines[3]);
    EXPECT_EQ(std::string::npos, darkLines[2].find("knight"));
    EXPECT_NE(std::string::npos, darkLines[2].find(" evil troll"));
}

TEST_F(Boards, TheStandingBoardsShowTheActivePlayers) {
    current_player->setGold(110.7f);
    struct Case {
        const char* name;
        std::function<void()> launch;
        // Reads the board and closes it; false when it did not come.
        std::function<bool()> readAndClose;
    };
    std::vector<std::string> winRatingTexts;
    const auto byReturn = [this](auto* dialog) {
        if (dialog == nullptr)
            return false;
        key("Return");
        return true;
    };
    const Case cases[] = {
        {"Win Rating", &launch_win_rating_dialog,
         [&] {
             if (waitForDialog<WinRatingDialog>() == nullptr)
                 return false;
             zul::Point close;
             reads_.atTop<WinRatingDialog>([&](WinRatingDialog& dialog) {
                 for (alw::DialogComponent* component : dialog.getComponents())
                     if (auto* label = dynamic_cast<alw::Label*>(component))
                         winRatingTexts.push_back(label->getText());
                 close = zul::Point(dialog.getX() + 575, dialog.getY() + 445);
             });
             clickUntilClosed(close);
             return true;
         }},
        {"Reputation", &launch_reputation_dialog, [&] { return byReturn(waitForDialog<ReputationDialog>()); }},
        {"Casualties", &launch_casualties_dialog, [&] { return byReturn(waitForDialog<CasualtesDialog>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = false;
        play(c.launch, [&] {
            shown = c.readAndClose();
            waitForNoDialog();
        });
        EXPECT_TRUE(shown);
    }
    // A block a player: its score in the wreath, then its lines, the treasury first.
    const auto has = [&](const std::string& text) {
        return std::find(winRatingTexts.begin(), winRatingTexts.end(), text) != winRatingTexts.end();
    };
    EXPECT_TRUE(has(win_rating_lines(*current_player)[0])) << "110 gold coins in ...";
    EXPECT_TRUE(has(win_rating_lines(*PlayerUtil::getPlayerById(2))[0]));
}

// The Game menu of the bar below the map, clicked open, and its entries clicked: each opens its
// board, which its own button closes.
TEST_F(Boards, TheGameMenusEntriesOpenTheirBoards) {
    qvtest::MenuWatch menu;
    scene().addTicker(&menu);
    const zul::Point game = get_resolution_config()->gameMenuPos + zul::Point(66 + 32, 7);
    // The middle of a board's "Close" button (0, 0: it has none).
    const auto closeButton = [](const alw::AllegroDialogBase& dialog) {
        zul::Point at;
        for (alw::DialogComponent* component : dialog.getComponents())
            if (auto* button = dynamic_cast<alw::ButtonBase*>(component))
                if (button->getCaption() == "Close") {
                    const zul::Rect r = button->getRect();
                    at = zul::Point((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
                }
        return at;
    };
    // The board closed by its "Close" button, or Return for the boards that have none.
    const auto close = [this](const alw::AllegroDialogBase* dialog, const zul::Point& at) {
        for (int attempt = 0; attempt < 4 && watch_.dialog.load() == dialog; ++attempt) {
            if (at == zul::Point())
                key("Return");
            else
                click(at.x, at.y);
            qvtest::wait_until([&] { return watch_.dialog.load() != dialog; }, 3000);
        }
    };
    struct Case {
        const char* entry;
        int index;  // in the menu
        std::function<bool(alw::AllegroDialogBase*)> isBoard;
    };
    const auto is = [](auto* typed) {
        return [](alw::AllegroDialogBase* d) { return dynamic_cast<decltype(typed)>(d) != nullptr; };
    };
    const Case cases[] = {
        {"Win Rating", 1, is(static_cast<WinRatingDialog*>(nullptr))},
        {"Diplomacy", 3, is(static_cast<DiplomacyDialog*>(nullptr))},
        {"Battle Reports", 4, is(static_cast<BattleReportsDialog*>(nullptr))},
        {"Reputation", 5, is(static_cast<ReputationDialog*>(nullptr))},
        {"Casualties", 6, is(static_cast<CasualtesDialog*>(nullptr))},
        {"Objectives", 7, is(static_cast<ObjectivesDialog*>(nullptr))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        bool opened = false;
        play([] {},
             [&] {
                 // A menu or a board comes within a few frames: on a loaded machine under a
                 // sanitizer that is seconds, and a click made again too soon lands elsewhere.
                 for (int attempt = 0; attempt < 4 && !menu.open; ++attempt) {
                     click(game.x, game.y);
                     qvtest::wait_until([&] { return menu.open.load(); }, 8000);
                 }
                 ASSERT_TRUE(menu.open) << "the Game menu";
                 const zul::Point item = menu.item(c.index);
                 for (int attempt = 0; attempt < 4 && watch_.dialog.load() == nullptr; ++attempt) {
                     if (!menu.open)
                         click(game.x, game.y);
                     qvtest::wait_until([&] { return menu.open.load(); }, 8000);
                     click(item.x, item.y);
                     qvtest::wait_until([&] { return watch_.dialog.load() != nullptr; }, 8000);
                 }
                 if (waitForDialog<alw::AllegroDialogBase>() != nullptr) {
                     const alw::AllegroDialogBase* board = nullptr;
                     zul::Point at;
                     reads_.atTop<alw::AllegroDialogBase>([&](alw::AllegroDialogBase& dialog) {
                         board = &dialog;
                         opened = c.isBoard(&dialog);
                         at = closeButton(dialog);
                     });
                     if (board != nullptr)
                         close(board, at);
                 }
                 waitForNoDialog();
             });
        EXPECT_TRUE(opened);
    }
    scene().removeTicker(&menu);
}

}  // namespace
