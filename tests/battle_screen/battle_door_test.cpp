// The program's battle screen in this process, with a window of 1024 x 768 and our data: a
// seeded fight of a human's swordsmen against a level-1 castle's, watched through the real
// door. The test sees the screen after the first redraw and at the first strike that waits,
// and types the player's keys into Allegro's key buffer as they come due; then it compares the
// fight with the same seed's under the quiet default. Also the photos of shown fights only,
// a missing battle picture, and a request to end the program while a strike waits.
#include <gtest/gtest.h>

#include <allegro.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "alw/bitmap.h"
#include "app/application.h"
#include "app/battle_view.h"
#include "app/common/clock_service.h"
#include "app/startup.h"
#include "app/video.h"
#include "app_shell/game_process.h"
#include "app_states/application_fixture.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/battle/battle_replay.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/rule_tables.h"
#include "rules/unit_template.h"
#include "support/battle_setup.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSwordsman = 32;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb rgb_at(BITMAP* bitmap, int x, int y) {
    const int depth = bitmap_color_depth(bitmap);
    const int c = getpixel(bitmap, x, y);
    return {getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c)};
}

Rgb rgb_of(std::int32_t packed) { return {(packed >> 16) & 0xFF, (packed >> 8) & 0xFF, packed & 0xFF}; }

// Some pixel of the rectangle has the colour.
bool any_pixel(BITMAP* bitmap, int x1, int y1, int x2, int y2, const Rgb& colour) {
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (rgb_at(bitmap, x, y) == colour)
                return true;
    return false;
}

void type_key(int scancode, int character) { simulate_keypress((scancode << 8) | character); }

// The real door, watched: what the screen showed, the pauses and circles asked for, the
// dialogs opened; and the player's keys as the plan says.
class WatchedScreen : public game::ShellBattleScreenService {
public:
    enum class Plan {
        kTour,             // T after the first redraw; Return at the first strike that waits
                           // with its actor's circle; T, then Esc at the next redraws
        kHurry,            // Esc after the first redraw
        kQuitWhileWaiting, // T after the first redraw; SIGTERM at the first strike that waits
    };
    explicit WatchedScreen(Plan plan) : plan_(plan) {}

    // Calls the base first, so the grabbed frame holds this redraw. Circles are kept only since
    // the latest redraw, because a wait belongs to the circles drawn after it. The first redraw
    // alone fills the frame, boxes and colour, then types Esc for kHurry or T otherwise.
    void showField(const battle::Battle& battle) override {
        ShellBattleScreenService::showField(battle);
        ++redraws;
        circlesSinceRedraw_.clear();
        if (redraws == 1) {
            firstFrame = grab();
            for (const battle::BattleUnit* unit : battle.attackerFighters)
                attackerBoxes.push_back({unit->x + 120, unit->y + 100});
            // The attacker's colour is taken from the owner of his last unit and unpacked, so it
            // can be matched against screen pixels.
            attackerColour = rgb_of(PlayerUtil::getPlayerById(battle.attackerUnits.back()->owner)->getColour());
            type_key(plan_ == Plan::kHurry ? KEY_ESC : KEY_T, plan_ == Plan::kHurry ? 27 : 't');
            return;
        }
        // Only the tour types further keys at redraws; kHurry and kQuitWhileWaiting do nothing
        // after the first.
        if (plan_ != Plan::kTour)
            return;
        // Each key is typed once the one before it was read.
        if (keypressed())
            return;
        // stage_ runs 0 to 4. readKey moves it to 1 when Return is typed, then each quiet redraw
        // types the next key: T at 1, Esc at 2, and at 3 it only notes where the pauses stood.
        if (stage_ == 1) {
            // Read once Return has been taken, so the flag shows what Return did.
            skipMinorAfterReturn = battle.settings.skipMinor;
            type_key(KEY_T, 't');
            stage_ = 2;
        } else if (stage_ == 2) {
            // Read after the second T has been taken; the test expects false.
            detailedAfterSecondT = battle.settings.detailed;
            type_key(KEY_ESC, 27);
            stage_ = 3;
        } else if (stage_ == 3) {
            // Esc was read: this redraw's pause already followed it.
            sleepsBeforeEsc = sleeps.size() - 1;
            stage_ = 4;
        }
    }
    // Every pause is recorded in order before it is passed on, so the test can check the pace
    // redraw by redraw.
    void sleep(int milliseconds) override {
        sleeps.push_back(milliseconds);
        ShellBattleScreenService::sleep(milliseconds);
    }
    // Recorded so readKey can find the actor's circle among those drawn since the last redraw.
    void drawCircle(int x, int y, int radius, std::int32_t colour) override {
        circlesSinceRedraw_.push_back({x, y, radius, colour});
        ShellBattleScreenService::drawCircle(x, y, radius, colour);
    }
    // Acts only when no key is buffered and no shutdown is requested, so a key typed earlier is
    // simply read and not counted as a wait. The base then reads the key typed here.
    int readKey() override {
        if (!shutdown_requested() && !keypressed()) {
            // A strike waits for the player, or the closing question does.
            ++waits;
            bool actorCircled = false;
            // An actor's circle is a white one of radius 15; if several were drawn, the last one
            // is kept.
            for (const Circle& c : circlesSinceRedraw_)
                if (c.radius == 15 && c.colour == kWhite) {
                    actorCircled = true;
                    actorCircle = c;
                }
            if (plan_ == Plan::kQuitWhileWaiting) {
                // After this, shutdown_requested() holds, so any later readKey types nothing; the
                // test expects exactly one wait.
                std::raise(SIGTERM);
            } else if (plan_ == Plan::kTour && stage_ == 0 && actorCircled) {
                waitFrame = grab();
                type_key(KEY_ENTER, 13);
                stage_ = 1;
            } else {
                // Space before the Return stage and Enter after it. Enter also answers the closing
                // question, where the test expects no save dialog.
                type_key(stage_ == 0 ? KEY_SPACE : KEY_ENTER, stage_ == 0 ? ' ' : 13);
            }
        }
        return ShellBattleScreenService::readKey();
    }
    void takePhoto() override {
        ++photos;
        ShellBattleScreenService::takePhoto();
    }
    // Counted only: nobody is at the replay's save dialog (tests/play/file_dialogs_test.cpp).
    std::string saveReplayDialog() override {
        ++dialogs;
        return std::string();
    }
    // Counted; each shown fight is expected to end exactly once.
    void endBattle() override {
        ++ends;
        ShellBattleScreenService::endBattle();
    }

    struct Circle {
        int x, y, radius;
        std::int32_t colour;
    };
    // Top-left screen corner of a fighter's 40 x 40 box; the tests read it at x and x + 39.
    struct Box {
        int x, y;
    };
    // Copies of the screen, so later redraws do not change what is checked.
    std::shared_ptr<alw::albitmap> firstFrame;
    std::shared_ptr<alw::albitmap> waitFrame;
    std::vector<Box> attackerBoxes;  // on the screen, at the first redraw
    Rgb attackerColour{};
    Circle actorCircle{};
    std::vector<int> sleeps;
    // Index of the first pause taken after Esc. It stays 0 if Esc is never read, and the test
    // requires it to be above 0.
    std::size_t sleepsBeforeEsc = 0;
    // Starts at the value the test rejects, so a stage that never runs fails the check.
    bool skipMinorAfterReturn = false;
    bool detailedAfterSecondT = true;
    int redraws = 0;
    int waits = 0;
    int photos = 0;
    int dialogs = 0;
    int ends = 0;

private:
    // Copies the whole screen into a new bitmap of the same size.
    static std::shared_ptr<alw::albitmap> grab() {
        auto shot = std::make_shared<alw::albitmap>(SCREEN_W, SCREEN_H);
        blit(screen, shot->get(), 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        return shot;
    }
    Plan plan_;
    int stage_ = 0;
    std::vector<Circle> circlesSinceRedraw_;
};

class ShellBattle : public qvtest::Application {
protected:
    // Writes the files the application reads at start: a 1024 x 768 window, music and sound off,
    // and logging on.
    void prepare() override {
        folder_.write("config/config.ini", "SCREEN_X=1024\nSCREEN_Y=768\n");
        folder_.write("config/options.xml",
                      "<options><sounds><music><on>0</on><volume>100</volume></music>"
                      "<sound><on>0</on><volume>100</volume></sound></sounds>"
                      "<video><use_defaults>1</use_defaults><fullscreen>0</fullscreen>"
                      "<resolution>1</resolution></video><game><profile>Guest</profile>"
                      "<logging>1</logging><log_level>0</log_level></game></options>");
    }
    // Fails early if the window is not 1024 x 768 or the installed door is not the shell's,
    // because every screen coordinate below assumes both.
    void SetUp() override {
        qvtest::Application::SetUp();
        ASSERT_EQ(1024, SCREEN_W);
        ASSERT_EQ(768, SCREEN_H);
        ASSERT_TRUE(dynamic_cast<game::ShellBattleScreenService*>(&qvx::battle_screen()))
            << "the shell's door is installed";
    }

    // Player 1's 15 swordsmen attack player 2's 15 in a level-1 castle; the hit points of the
    // survivors, attackers first.
    static std::vector<int> fight(bool computers = false) {
        // A new world on each call, so the quiet fight and the shown fight start from the same
        // state.
        qvtest::new_plains_world(computers);
        Army* attacker = qvtest::swordsmen_at(15, 1, 11);
        Army* defender = qvtest::swordsmen_at(15, 2, 10);
        battle::Battle b;
        qvtest::level_one_castle(b);
        b.run_battle(attacker, defender, nullptr);
        std::vector<int> survivors;
        // Attackers' hit points come first, then defenders', each in unit-list order, so two
        // fights compare element by element.
        for (const std::vector<Unit*>* list : {&b.attackerUnits, &b.defenderUnits})
            for (const Unit* unit : *list)
                survivors.push_back(unit->hitPoints);
        return survivors;
    }
    // The default door is installed only for this call; the same world set-up gives the fight the
    // shown one must match.
    static std::vector<int> quietFight() {
        qvx::BattleScreenService quiet;
        qvx::ScopedBattleScreenService installed(quiet);
        return fight();
    }
    // Every photo under replay/, by folder.
    static std::vector<fs::path> photoFiles() {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator("replay"))
            if (entry.is_regular_file() && entry.path().filename() != "replay.ini")
                files.push_back(entry.path());
        return files;
    }
    // Counts only direct subfolders of replay/, which the tests expect to be one per photographed
    // fight.
    static int folders() {
        int n = 0;
        for (const auto& entry : fs::directory_iterator("replay"))
            n += entry.is_directory();
        return n;
    }

    // A fixed clock, so anything the fight reads from the clock is the same in every run.
    qvx::FixedClock clock_{1700000000};
    qvx::ScopedClockService clockInstalled_{clock_};
};

TEST_F(ShellBattle, AWatchedCastleFightIsDrawnAnsweredKeyByKeyAndEndsAsTheQuietOne) {
    // The quiet fight runs first, in its own fresh world, as the reference.
    const std::vector<int> quiet = quietFight();
    ASSERT_FALSE(quiet.empty());

    WatchedScreen watched(WatchedScreen::Plan::kTour);
    std::vector<int> shown;
    {
        qvx::ScopedBattleScreenService installed(watched);
        shown = fight();
    }
    EXPECT_EQ(quiet, shown) << "the same seed, drawn or not, fights the same fight";

    // After the first redraw: the ground and the front wall, the attackers' two rows, the
    // attacker's panel in his colour, the round line, the help lines lowered for 1024 x 768.
    ASSERT_TRUE(watched.firstFrame);
    BITMAP* first = watched.firstFrame->get();
    ASSERT_GE(siege_pictures.size(), 13u);
    // Screen (140, 235) is field (20, 135), and 135 % 40 = 15, so it falls at (20, 15) of a ground
    // tile.
    EXPECT_EQ(rgb_at(siege_pictures[0]->get(), 20, 15), rgb_at(first, 140, 235)) << "the ground";
    // Screen (220, 220) is field (100, 120), the place of the front wall piece.
    EXPECT_EQ(rgb_at(siege_pictures[1]->get(), 20, 20), rgb_at(first, 220, 220)) << "the front wall";
    ASSERT_EQ(15u, watched.attackerBoxes.size());
    int rows[2] = {0, 0};
    for (const auto& box : watched.attackerBoxes) {
        // A box counts for a row if its y is within 2 pixels of 310 or 340; all 15 must split into
        // 10 and 5.
        rows[0] += std::abs(box.y - 310) <= 2;
        rows[1] += std::abs(box.y - 340) <= 2;
        // The point (20, 25) inside each box must differ from the ground colour, showing that a
        // figure covers it.
        EXPECT_NE(rgb_at(siege_pictures[0]->get(), 20, 20), rgb_at(first, box.x + 20, box.y + 25))
            << "a figure at " << box.x << "," << box.y;
    }
    EXPECT_EQ(10, rows[0]);
    EXPECT_EQ(5, rows[1]);
    // Panel text is in screen coordinates with no field offset: the attacker's name at (550, 230).
    EXPECT_TRUE(any_pixel(first, 550, 230, 610, 250, watched.attackerColour)) << "\"Player 1\"";
    EXPECT_TRUE(any_pixel(first, 300, 50, 360, 72, {255, 255, 255})) << "the round line";
    // Grey 100 is 0x64, the 646464 of the help lines; they start at y 585, and none may appear
    // between y 520 and 580.
    EXPECT_TRUE(any_pixel(first, 20, 585, 300, 603, {100, 100, 100})) << "the help lines";
    EXPECT_FALSE(any_pixel(first, 20, 520, 300, 580, {100, 100, 100})) << "not at y 525";

    // T: the next strike waits with its message lines and the circle round its actor.
    ASSERT_TRUE(watched.waitFrame) << "no strike waited in detailed mode";
    BITMAP* wait = watched.waitFrame->get();
    EXPECT_TRUE(any_pixel(wait, 20, 405, 420, 425, {255, 255, 255})) << "the message lines";
    const auto& c = watched.actorCircle;
    // The circle's rightmost and topmost points must be white on the waiting frame.
    EXPECT_EQ(Rgb({255, 255, 255}), rgb_at(wait, c.x + c.radius, c.y)) << "the actor's circle";
    EXPECT_EQ(Rgb({255, 255, 255}), rgb_at(wait, c.x, c.y - c.radius));
    EXPECT_TRUE(watched.skipMinorAfterReturn) << "Return skips the minor strikes";
    EXPECT_FALSE(watched.detailedAfterSecondT) << "T again ends the detailed mode";

    // The pace: 50 ms a redraw until Esc, nothing after it.
    ASSERT_GT(watched.sleepsBeforeEsc, 0u);
    // The first redraw pauses 50 ms; every pause from sleepsBeforeEsc on must be 0.
    EXPECT_EQ(50, watched.sleeps.front());
    ASSERT_GT(watched.sleeps.size(), watched.sleepsBeforeEsc);
    for (std::size_t i = watched.sleepsBeforeEsc; i < watched.sleeps.size(); ++i)
        EXPECT_EQ(0, watched.sleeps[i]) << "sleep " << i;
    EXPECT_EQ(0, watched.dialogs) << "Return at the closing question saves no replay";
    EXPECT_EQ(1, watched.ends);
    // Any key left in Allegro's buffer would be read by the next dialog.
    EXPECT_FALSE(keypressed()) << "no key of the fight is left for the next dialog";
    EXPECT_FALSE(game::battle_holds_screen()) << "the screen is given back";
}

TEST_F(ShellBattle, TheFieldIsGroundOrWaterWithTheDefendersMachineAndTheCastlesWalls) {
    // Our pieces: an opaque ground, walls that cover their middle.
    ASSERT_GE(siege_pictures.size(), 13u);
    BITMAP* ground = siege_pictures[0]->get();
    const Rgb mask{255, 0, 255};
    // Magenta is Allegro's mask colour; any masked pixel in the ground would leave that part of
    // the field unpainted.
    EXPECT_FALSE(any_pixel(ground, 0, 0, 40, 40, mask)) << "a masked ground leaves the field unpainted";
    for (int i = 1; i <= 12; ++i)
        EXPECT_NE(mask, rgb_at(siege_pictures[i]->get(), 20, 20)) << "siege_" << i;
    // A cloned water tile, used as the floor of the on-water cases.
    const alw::albitmap water(qvx::pictures().getResourcePicture("terrain_v1", "water-009")->clone());

    const struct {
        const char* name;
        bool onWater;
        int armyKind;
        int wallLevel;  // 0, or the castle's level
        int machine;    // the picture of units.dat at (140, 10), or -1
    } cases[] = {
        {"plain ground", false, Army::kOrdinary, 0, -1},
        {"water", true, Army::kOrdinary, 0, -1},
        {"a cart", false, Army::kCart, 0, 6},
        {"the second cart", false, Army::kSecondCart, 0, 152},
        {"a siege engine", false, Army::kSiegeEngine, 0, 7},
        {"a longship's crew", true, Army::kLongship, 0, -1},
        {"a level-1 castle", false, Army::kOrdinary, 1, -1},
        {"a level-2 castle", false, Army::kOrdinary, 2, -1},
    };
    // The door is used directly, not installed; only its field picture and background are
    // exercised.
    game::ShellBattleScreenService door;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::new_plains_world();
        Army* defender = qvtest::swordsmen_at(3, 2, 10);
        defender->kind = c.armyKind;
        battle::Battle fight = {};
        fight.defenderArmyId = defender->id;
        fight.defenses.onWater = c.onWater;
        // The two castle levels list odd and even wall tiles.
        if (c.wallLevel == 1)
            fight.defenses.wallTiles = {11, 1, 3, 5, 7, 9};
        if (c.wallLevel == 2)
            fight.defenses.wallTiles = {12, 2, 4, 6, 8, 10};
        // The castle level is stored plus 2, so level 1 gives 3 and level 2 gives 4.
        fight.defenses.wallLevel = c.wallLevel == 0 ? 0 : c.wallLevel + 2;
        fight.fieldPicture = door.createFieldPicture();
        door.drawBackground(fight);
        BITMAP* field = fight.fieldPicture->get();
        BITMAP* floor = c.onWater ? water.get() : ground;
        // The corners of the field and its lower half are ground (or water) tiles.
        for (const auto& at : {std::pair<int, int>{5, 5}, {395, 275}, {20, 135}, {380, 200}})
            EXPECT_EQ(rgb_at(floor, at.first % 40, at.second % 40), rgb_at(field, at.first, at.second))
                << at.first << "," << at.second;
        // Only the machine's unmasked pixels must appear at (140, 10). ASSERT stops at the first
        // mismatch instead of reporting up to 1600.
        if (c.machine >= 0) {
            BITMAP* machine = unit_pictures[static_cast<std::size_t>(c.machine)]->get();
            for (int y = 0; y < 40; ++y) {
                for (int x = 0; x < 40; ++x) {
                    if (rgb_at(machine, x, y) != mask) {
                        ASSERT_EQ(rgb_at(machine, x, y), rgb_at(field, 140 + x, 10 + y)) << x << "," << y;
                    }
                }
            }
        } else if (c.wallLevel == 0) {
            // Field (160, 30) maps to floor (0, 30), since 160 % 40 = 0; this shows nothing was
            // drawn at the machine's place.
            EXPECT_EQ(rgb_at(floor, 0, 30), rgb_at(field, 160, 30)) << "nothing at (140, 10)";
        }
        if (c.wallLevel != 0) {
            const int level = c.wallLevel - 1;  // 0 or 1: the odd or even pieces
            // piece(first) is siege_pictures[first + level], so the front is picture 1 at level 1
            // and picture 2 at level 2.
            const auto piece = [&](int first) { return siege_pictures[static_cast<std::size_t>(first + level)]->get(); };
            EXPECT_EQ(rgb_at(piece(1), 20, 20), rgb_at(field, 100, 120)) << "the front";
            EXPECT_EQ(rgb_at(piece(3), 20, 20), rgb_at(field, 60, 120)) << "the left corner";
            EXPECT_EQ(rgb_at(piece(5), 20, 20), rgb_at(field, 340, 120)) << "the right corner";
            EXPECT_EQ(rgb_at(piece(7), 20, 20), rgb_at(field, 60, 20)) << "the left tower";
            EXPECT_EQ(rgb_at(piece(9), 20, 20), rgb_at(field, 340, 80)) << "the right tower";
            EXPECT_EQ(rgb_at(piece(11), 20, 20), rgb_at(field, 220, 80)) << "the top";
        } else {
            // Field (100, 120) maps to floor (20, 0), because 100 % 40 = 20 and 120 % 40 = 0.
            EXPECT_EQ(rgb_at(floor, 20, 0), rgb_at(field, 100, 120)) << "no walls";
        }
    }
    door.endBattle();
}

TEST_F(ShellBattle, PhotosAreTakenOfShownFightsWhenAskedForTwoARound) {
    // Photos are switched on, as pcx files.
    folder_.write("replay/replay.ini", "WORK=true\nEXT=pcx\n");
    WatchedScreen watched(WatchedScreen::Plan::kHurry);
    {
        qvx::ScopedBattleScreenService installed(watched);
        fight();
    }
    const std::vector<fs::path> photos = photoFiles();
    ASSERT_FALSE(photos.empty());
    // One file per takePhoto call, and an even number of them.
    EXPECT_EQ(static_cast<std::size_t>(watched.photos), photos.size());
    EXPECT_EQ(0, watched.photos % 2) << "two a round";
    ASSERT_EQ(1, folders());
    const std::string folder = photos.front().parent_path().filename().string();
    // The folder name must be six groups of digits joined by dashes.
    EXPECT_TRUE(std::regex_match(folder, std::regex(R"(\d{1,2}-\d{1,2}-\d{4}-\d{1,2}-\d{1,2}-\d{1,2})"))) << folder;
    // Photos are named scr1.pcx onward in the order they were taken.
    for (int i = 1; i <= watched.photos; ++i) {
        const fs::path name = fs::path("replay") / folder / ("scr" + std::to_string(i) + ".pcx");
        SCOPED_TRACE(name.string());
        PALETTE palette;
        alw::albitmap photo(load_bitmap(name.c_str(), palette));
        ASSERT_FALSE(photo.empty());
        // Each photo is the 400 x 280 field, not the screen, so field (20, 135) shows ground at
        // (20, 15).
        EXPECT_EQ(400, photo.getWidth());
        EXPECT_EQ(280, photo.getHeight());
        EXPECT_EQ(rgb_at(siege_pictures[0]->get(), 20, 15), rgb_at(photo.get(), 20, 135));
    }
}

TEST_F(ShellBattle, NoPhotosUnlessAskedForNorOfUnseenFightsReplaysAndTheAdvisorsRuns) {
    {
        SCOPED_TRACE("no replay.ini: one is made that keeps them off");
        // Without replay.ini, the fight writes one with photos off and makes no folder.
        fs::remove("replay/replay.ini");
        WatchedScreen watched(WatchedScreen::Plan::kHurry);
        qvx::ScopedBattleScreenService installed(watched);
        fight();
        EXPECT_EQ("WORK=false\nEXT=tga\n", folder_.read("replay/replay.ini"));
        EXPECT_EQ(0, folders());
    }
    folder_.write("replay/replay.ini", "WORK=true\nEXT=pcx\n");
    {
        SCOPED_TRACE("two computer players' fight, unseen");
        WatchedScreen watched(WatchedScreen::Plan::kHurry);
        qvx::ScopedBattleScreenService installed(watched);
        // Both players are computers; the fight is never drawn or ended on screen, and no folder
        // is made.
        fight(true);
        EXPECT_EQ(0, watched.redraws);
        EXPECT_EQ(0, watched.ends);
        EXPECT_EQ(0, folders());
    }
    {
        SCOPED_TRACE("the advisor's runs and a replay");
        qvtest::new_plains_world();
        Army* attacker = qvtest::swordsmen_at(5, 1, 11);
        Army* defender = qvtest::swordsmen_at(5, 2, 10);
        WatchedScreen watched(WatchedScreen::Plan::kHurry);
        qvx::ScopedBattleScreenService installed(watched);
        battle::Battle first;
        // This shown fight is run only for its replay record; replay/ is then emptied and switched
        // back on, so folders count only what follows.
        first.run_battle(attacker, defender, nullptr);
        fs::remove_all("replay");
        fs::create_directories("replay");
        folder_.write("replay/replay.ini", "WORK=true\nEXT=pcx\n");
        Army* again = qvtest::swordsmen_at(5, 1, 11);
        Army* other = qvtest::swordsmen_at(5, 2, 10);
        // Ten simulated runs with the watcher installed must take no photos.
        for (int run = 0; run < 10; ++run) {
            battle::Battle silent;
            silent.simulate(again, other, nullptr);
        }
        ASSERT_TRUE(first.replay);
        battle::BattleReplay record(*first.replay);
        WatchedScreen replayScreen(WatchedScreen::Plan::kHurry);
        qvx::ScopedBattleScreenService replayInstalled(replayScreen);
        battle::Battle replayed;
        // A replay is drawn and ended once but takes no photos, even with photos switched on.
        replayed.replay_battle(record);
        EXPECT_GT(replayScreen.redraws, 0) << "a replay is drawn";
        EXPECT_EQ(1, replayScreen.ends);
        EXPECT_EQ(0, replayScreen.photos);
        EXPECT_EQ(0, folders());
    }
}

TEST_F(ShellBattle, AUnitWithoutItsBattlePictureIsABoxAndOneErrorLineAndTheFightGoesOn) {
    const std::vector<int> quiet = quietFight();
    // The swordsman template's picture name is swapped, and restored before any ASSERT could
    // return early and leave it broken for later tests.
    UnitTemplate& swordsman = unit_templates_table[kSwordsman];
    const std::string picture = swordsman.battlepicV1;
    swordsman.battlepicV1 = "no_such_picture";
    WatchedScreen watched(WatchedScreen::Plan::kHurry);
    std::vector<int> shown;
    // The capture starts before the fight, so it holds every line the fight logs.
    qvtest::LogCapture log;
    {
        qvx::ScopedBattleScreenService installed(watched);
        EXPECT_NO_THROW(shown = fight());
    }
    swordsman.battlepicV1 = picture;
    EXPECT_EQ(quiet, shown);
    int errors = 0;
    for (const std::string& line : log.lines())
        errors += line.find("battlepic not found for unit=" + swordsman.typeName + ")") != std::string::npos;
    EXPECT_EQ(1, errors) << "one line for the template in this fight";
    // An outlined white box in place of the first attacker's picture.
    ASSERT_TRUE(watched.firstFrame);
    const auto& box = watched.attackerBoxes.front();
    // The left edge (x) and right edge (x + 39) at mid-height must be the white outline.
    EXPECT_EQ(Rgb({255, 255, 255}), rgb_at(watched.firstFrame->get(), box.x, box.y + 20));
    EXPECT_EQ(Rgb({255, 255, 255}), rgb_at(watched.firstFrame->get(), box.x + 39, box.y + 20));
}

// The units of a row stand one step apart (the battle's own placing), each drawn in a 40 x 40
// box: every battle picture the templates name draws only in the middle columns of its box,
// one step wide, so that neighbours in a row never cover each other (four swordsmen once stood
// as one smudge).
TEST_F(ShellBattle, EveryBattlePictureKeepsToItsColumnOfARow) {
    qvtest::new_plains_world();
    battle::Battle b;
    // Two attackers, so the step between neighbours in a row can be measured.
    qvtest::set_up_battle(b, qvtest::swordsmen_at(2, 1, 11)->getUnits(), qvtest::swordsmen_at(1, 2, 10)->getUnits());
    ASSERT_EQ(2u, b.attackerFighters.size());
    ASSERT_EQ(b.attackerFighters[0]->y, b.attackerFighters[1]->y);
    const int step = std::abs(b.attackerFighters[1]->x - b.attackerFighters[0]->x);
    ASSERT_GT(step, 0);
    // With a 20-pixel step, first = 10 and last = 29: only columns 10 to 29 of each box may be
    // drawn.
    const int first = (40 - step) / 2, last = first + step - 1;
    // Several templates share picture names; each name is checked only once.
    std::set<std::string> seen;
    for (int id = 0; id < unit_templates_count; ++id) {
        const UnitTemplate& unitTemplate = unit_templates_table[id];
        if (unitTemplate.battlepicV1.empty())
            continue;
        // Front and rear views, mounted and dismounted: up to four pictures per template.
        for (const bool front : {true, false})
            for (const bool dismounted : {false, true}) {
                const std::string name = unitTemplate.battlePictureName(front, dismounted);
                if (!seen.insert(name).second)
                    continue;
                const std::shared_ptr<alw::albitmap> picture = unitTemplate.getBattlePicture(front, dismounted);
                ASSERT_TRUE(picture && !picture->empty()) << name;
                BITMAP* bmp = picture->get();
                // The checks below read alpha, which needs 32-bit pixels.
                ASSERT_EQ(32, bitmap_color_depth(bmp)) << name;
                EXPECT_EQ(40, bmp->w) << name;
                EXPECT_EQ(40, bmp->h) << name;
                int left = bmp->w, right = -1;
                for (int y = 0; y < bmp->h; ++y)
                    for (int x = 0; x < bmp->w; ++x)
                        if (geta32(getpixel(bmp, x, y)) > 0) {
                            left = std::min(left, x);
                            right = std::max(right, x);
                        }
                EXPECT_GE(right, left) << name << " draws nothing";
                EXPECT_GE(left, first) << name << " reaches its left neighbour";
                EXPECT_LE(right, last) << name << " reaches its right neighbour";
            }
    }
    EXPECT_GE(seen.size(), 100u);
}

// Last: the request to end the program stays for the rest of this process.
TEST_F(ShellBattle, ZSigtermWhileAStrikeWaitsEndsTheFightAtOnceWithoutTheReplayQuestion) {
    qvtest::new_plains_world();
    Army* attacker = qvtest::swordsmen_at(15, 1, 11);
    Army* defender = qvtest::swordsmen_at(15, 2, 10);
    WatchedScreen watched(WatchedScreen::Plan::kQuitWhileWaiting);
    qvx::ScopedBattleScreenService installed(watched);
    battle::Battle b;
    qvtest::level_one_castle(b);
    b.run_battle(attacker, defender, nullptr);
    EXPECT_TRUE(shutdown_requested());
    EXPECT_GE(watched.waits, 1) << "a strike waited";
    EXPECT_EQ(1, watched.waits) << "after the signal no key is waited for";
    EXPECT_EQ(0, watched.dialogs);
    EXPECT_EQ(1, watched.ends);
    EXPECT_TRUE(b.over);
}

}  // namespace
