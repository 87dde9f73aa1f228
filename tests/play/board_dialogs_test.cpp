// The play screen's boards in the program's window (1024 x 768, the map view 19 x 15 cells at
// (0, 0)) on two_fords, driven by real keys and clicks: the quit question of Ctrl+Q, the sea
// port's slave sale with the prisoner's picture scaled to the dialog, the unit offers (grouped
// rows, a free hire acknowledged), the picture
// message's pages and the question with a list of answers.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/pointer_input.h"
#include "alw/ui_manager.h"
#include "alw/widgets.h"
#include "app/common/army_move.h"
#include "app/common/turn_services.h"
#include "app_states/play_fixture.h"
#include "army/army.h"
#include "army/unit.h"
#include "play/board_dialogs.h"
#include "play/choice_dialogs.h"
#include "play/dialog_runner.h"
#include "play/game_menu_bar.h"
#include "play/message_launchers.h"
#include "play/offer_launchers.h"
#include "play/small_dialogs.h"
#include "play/unit_offer_dialogs.h"
#include "rules/rule_tables.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "sites/production_events.h"
#include "sites/sea_port.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "zul/ticker.h"

namespace {

namespace fs = std::filesystem;

// Notes, every frame, the blocking dialog on the scene's top layer (null: none).
class TopDialogWatch : public zul::Ticker {
public:
    void tick() override {
        const auto top = game::application->getSceneManager().getUIManager();
        dialog = top ? top->getBlockingDialog() : nullptr;
        ++frames;
    }
    std::atomic<alw::AllegroDialogBase*> dialog{nullptr};
    std::atomic<int> frames{0};
};

class Boards : public qvtest::PlayScreen {
protected:
    void SetUp() override {
        qvtest::PlayScreen::SetUp();
        startTwoFords();
        scene().addTicker(&watch_);
        window_ = qvtest::program_window();
    }
    void TearDown() override {
        scene().removeTicker(&watch_);
        qvtest::PlayScreen::TearDown();
    }

    // The test's thread runs the frames (and whatever modal dialog they open) while the player
    // plays on a thread of its own; ends when the player is done.
    void play(const std::function<void()>& start, const std::function<void()>& player) {
        std::atomic<bool> done{false};
        // No frame runs now: what the watch saw of an earlier run may be gone.
        watch_.dialog = nullptr;
        std::thread hand([&] {
            player();
            // A dialog the player did not expect is closed, so that the run ends.
            for (int i = 0; i < 10 && watch_.dialog.load() != nullptr; ++i) {
                ADD_FAILURE() << "a dialog is still up: " << watch_.dialog.load()->getName();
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
        qvtest::wait_until([&] { return dynamic_cast<T*>(watch_.dialog.load()) != nullptr; }, 10000);
        const int seen = watch_.frames;
        qvtest::wait_until([&] { return watch_.frames > seen + 3; }, 2000);
        return dynamic_cast<T*>(watch_.dialog.load());
    }
    bool waitForNoDialog() {
        return qvtest::wait_until([&] { return watch_.dialog.load() == nullptr; }, 10000);
    }
    // A key (xdotool name) with the pointer resting in the window's free corner.
    void key(const std::string& name) {
        qvtest::xdo("mousemove --window " + window_ + " 900 700");
        qvtest::xdo("key " + name);
    }

    TopDialogWatch watch_;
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
             const int seen = watch_.frames;
             qvtest::wait_until([&] { return watch_.frames > seen + 3; }, 2000);
             EXPECT_NE(nullptr, watch_.dialog.load()) << "still open after F1";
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
                 if (auto* dialog = waitForDialog<SmallYesNoDialog>()) {
                     x = dialog->getX();
                     y = dialog->getY();
                     question = dialog->getName();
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

// The first land cell of the map view whose neighbours are free land too.
zul::Point free_land() {
    for (int y = 2; y < 13; ++y)
        for (int x = 2; x < 17; ++x) {
            bool free = true;
            for (int dy = -1; dy <= 1 && free; ++dy)
                for (int dx = -1; dx <= 1 && free; ++dx) {
                    const MapPos* cell = get_map_pos(x + dx, y + dy);
                    free = cell && !cell->isWaterTile() && !cell->first_army && !cell->getStaticObject();
                }
            if (free)
                return zul::Point(x, y);
        }
    return zul::Point(-1, -1);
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
             if (auto* dialog = waitForDialog<SmartInfoDialogEx>()) {
                 dialogAt = zul::Point(dialog->getX(), dialog->getY());
                 title = dialog->getName();
                 text = dialog->getTextComponent()->getText();
                 if (alw::BitmapProc* picture = dialog->getPictureComponent()) {
                     // A running dialog's widgets stand in screen pixels.
                     pictureAt = zul::Point(picture->x, picture->y);
                     pictureSize = zul::Point(picture->w, picture->h);
                 }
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
             if (auto* dialog = waitForDialog<HireUnitsDialog>()) {
                 below = dialog->getLinesBelow();
                 cancel = dialog->getCancelButton() != nullptr;
                 ok = zul::Point(dialog->getOkButton()->x, dialog->getOkButton()->y);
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

}  // namespace
