// What the screen shows while the turn is handed on, read frame by frame on great_expanse with
// the program's own frames and boards (answered by a hand on a thread of its own): computers
// whose agents scan their surroundings (which sets the cells' fog to their own sight) and walk
// an army towards a human army, a neutral band that walks in the neutral turn, and "FPS" high
// enough that every pass of a turn draws a frame. (a) Two humans and two computers, passwords
// on and set at each human's first turn: from the board's Begin until the incoming human's
// view is centred where his turn begins, no frame draws the map view, the minimap, the side
// panel or the map's hover box (the pointer rests over the map view); each computer's "... is
// moving" line is up; the first frame after the centring shows his own sight. The same for the
// rest of a hand-over loaded from a game saved in a computer's turn, and for one through a
// defeat. (b) One human and three computers: every frame of the computers' and the neutral
// player's turns draws the map view under the human's sight alone (the sight the map's drawings
// read, against his as reckoned on the cells), whatever fog the computers set for their own
// reckoning. A hand-over left at one
// of its hidden boards (Exit, the game's end) leaves nothing hidden for Resume or the next game.
// The minimap read back from the screen bitmap backs its flag: a hidden frame leaves none of it.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ai/army_moves.h"
#include "ai/bridge/agent_orders.h"
#include "ai/disposition.h"
#include "alw/delayed_command.h"
#include "alw/text_input.h"
#include "app/common/battle_screen.h"
#include "app/common/end_turn.h"
#include "app/common/turn_services.h"
#include "app/game_saves.h"
#include "app/game_states.h"
#include "app/new_game_state.h"
#include "app/resolution_config.h"
#include "army/army.h"
#include "army/path_planning.h"
#include "army/unit.h"
#include "built_dialogs.h"
#include "play/file_dialogs.h"
#include "play/outcome_dialogs.h"
#include "play/password_dialogs.h"
#include "play/report_dialogs.h"
#include "play/play_screen_draw.h"
#include "play/small_dialogs.h"
#include "play/turn_dialogs.h"
#include "play_fixture.h"
#include "turn_hands.h"
#include "rules/skill_enums.h"
#include "sites/city.h"
#include "world/game_play_settings.h"
#include "world/map_pos.h"
#include "world/password.h"
#include "world/player.h"
#include "world/saved_game.h"
#include "zul/ticker.h"

namespace hand_over_sight_test {

using qvtest::free_plains_near;
using qvtest::Hand;

// The program's doors and boards; the end of a hand-over (a board's Begin to a human's
// centring), every centring of a human's view and the "is moving" line are noted. The defeat's
// picture is the program's own; the other boards a turn may begin with are closed at once.
class HandOverDoors : public qvtest::UnattendedTurnsPlayScreen {
public:
    bool endTurnDialog(bool canBegin) override {
        const bool begun = UnattendedTurnsPlayScreen::endTurnDialog(canBegin);
        handingOver = handingOver || begun;
        return begun;
    }
    void defeatDialog(Player& player) override { game::ShellPlayScreenService::defeatDialog(player); }
    void centerCameraOn(int x, int y) override {
        UnattendedTurnsPlayScreen::centerCameraOn(x, y);
        if (current_player != nullptr && current_player->isActive() && !current_player->isNeutral() &&
            !current_player->isComputer()) {
            handingOver = false;
            centred = zul::Point(map_view_x, map_view_y);
        }
    }
    int postOverlayText(const std::string& text, int x, int y, int colour) override {
        moving = text;
        return overlay = UnattendedTurnsPlayScreen::postOverlayText(text, x, y, colour);
    }
    void deleteOverlay(int id) override {
        if (id == overlay)
            moving.clear();
        UnattendedTurnsPlayScreen::deleteOverlay(id);
    }

    bool handingOver = false;  // from a board's Begin until the incoming human's centring
    zul::Point centred{-1, -1};  // the last centring of a human's view
    std::string moving;
    int overlay = -1;
};

// The fights shown on the battle screen, counted; nothing drawn and no key waited for.
class CountedBattles : public qvx::BattleScreenService {
public:
    void endBattle() override { ++shown; }
    int shown = 0;
};

// The computers' agents: patterns that scan the player's surroundings (its own sight on the
// cells), then one order that walks its task force towards the nearest army of a human, and a
// few passes more (or, for `attackBy`, onto it). A neutral band walks two steps in the neutral
// turn. A game is saved at the first order of the turn named (`saveInTurnOf`).
class WalkingAgents : public qvx::ComputerPlayerService {
public:
    void executeCommandsForPlayer(Player& player) override {
        const MapPos* cell = get_map_pos(bandAt);
        Army* band = player.isNeutral() && cell != nullptr ? cell->getArmy() : nullptr;
        if (band == nullptr || band->owner != player.getId())
            return;
        const zul::Point to = free_plains_near(band->getPosition(), 2, 3);
        band->selectAll();
        if (to.x >= 0 && ai::moveArmy(to, band, 2))
            ++bandWalks;
        if (band->isInUse())
            bandAt = band->getPosition();
    }
    void runPatternsAndCommands(Player& player) override {
        const std::vector<Army*> armies = PlayerUtil::getPlayerArmies(player);
        if (armies.empty())
            return;
        ai::Disposition around(armies.front(), 12);
        around.scan();
    }
    void startAgentThread(int) override { passes = 0; }
    bool isAiTurnRunning() override { return passes < 4; }
    void runNextAiOrder() override {
        if (passes++ != 0 || current_player == nullptr)
            return;
        if (!saveAs.empty() && current_player->getId() == saveInTurnOf) {
            save_game(saveAs);
            saveAs.clear();
            bandAtSave = bandAt;
        }
        const Army* target = nullptr;
        for (Army* army : Army::list)
            if (army != nullptr && army->isInUse() && army->owner == humanArmyOwner)
                target = army;
        if (target == nullptr)
            return;
        if (current_player->getId() == attackBy) {
            attack(target->getPosition());
            return;
        }
        if (ai::orders::move_armies("walkers", target->getPosition()))
            ++walks;
    }
    // The task force walks onto the human army's cell: the battle.
    void attack(const zul::Point& at) {
        std::vector<Unit*> units;
        PlayerUtil::getUnitsInTaskForces(*current_player, {"walkers"}, units);
        if (units.empty() || units.front()->army == nullptr)
            return;
        Army* walker = units.front()->army;
        walker->selectAll();
        ai::moveArmy(at, walker, -1);
        attackBy = -1;
    }

    zul::Point bandAt{-1, -1};  // where the neutral band stands
    int humanArmyOwner = -1;
    int passes = 0;
    int walks = 0;
    int bandWalks = 0;
    std::string saveAs;
    int saveInTurnOf = -1;
    int attackBy = -1;  // the computer whose task force attacks in its next turn
    zul::Point bandAtSave{-1, -1};
};

// What one frame drew: whose turn, whether a hand-over was on, the map view, the minimap, the
// side panel and the hover box, the "is moving" line, the view, and whether the sight the map's
// drawings read was that of the player it had to show.
struct Frame {
    int current = -1;
    bool handingOver = false;
    bool board = false;  // the end-turn board or a password question up
    bool map = false;
    bool minimap = false;
    bool panels = false;
    bool hover = false;
    std::string moving;
    zul::Point view;
    zul::Point centred;
    int sightOf = -1;
    bool fogIsSight = false;
    // Of the minimap's rectangle on the screen as this frame left it, the per cent of pixels
    // that are the minimap picture's (read at the next frame's tick); -1 unread.
    int minimapInk = -1;
};

// A minimap drawn leaves nearly all of its picture on the screen (less where its picture was
// made anew after it was drawn, or something stands over it); a hidden one none.
constexpr int kMinimapShown = 20;

// The per cent of the minimap's rectangle on the screen bitmap that holds the minimap's
// picture, pixel for pixel; -1 without a minimap picture.
int minimap_ink() {
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    BITMAP* screenBitmap = alw::DoubleBuffer::getBuffer();
    if (!layout || screenBitmap == nullptr || minimap_bitmap == nullptr || minimap_bitmap->w <= 0 ||
        minimap_bitmap->h <= 0)
        return -1;
    const zul::Point& at = layout->minimapPos;
    int same = 0;
    for (int y = 0; y < minimap_bitmap->h; ++y)
        for (int x = 0; x < minimap_bitmap->w; ++x)
            same += getpixel(screenBitmap, at.x + x, at.y + y) == getpixel(minimap_bitmap, x, y);
    return same * 100 / (minimap_bitmap->w * minimap_bitmap->h);
}

class FrameLog : public zul::Ticker {
public:
    FrameLog(const HandOverDoors& doors, std::function<Player*()> owedSight)
        : doors_(doors), owedSight_(std::move(owedSight)) {}
    void tick() override {
        // The screen bitmap holds what the frame before drew: its minimap read from it.
        if (lastLogged_ && !log.empty())
            log.back().minimapInk = minimap_ink();
        lastLogged_ = on;
        if (!on)
            return;
        Frame f;
        f.current = current_player != nullptr ? current_player->getId() : -1;
        f.handingOver = doors_.handingOver;
        f.board = end_turn_dialog_open || turn_awaits_password;
        f.map = map_view_area() != zul::Rect();
        f.minimap = !play_screen_hidden() && minimap_bitmap != nullptr;
        f.panels = !play_screen_hidden();
        f.hover = game::get_hover_popup()->textBox() != zul::Rect();
        f.moving = doors_.moving;
        f.view = zul::Point(map_view_x, map_view_y);
        f.centred = doors_.centred;
        if (Player* owed = owedSight_()) {
            f.sightOf = owed->getId();
            f.fogIsSight = qvtest::is_sight_of(qvx::drawn_sight(qvx::SightReader::kMapView), owed);
        }
        log.push_back(f);
    }
    bool on = false;
    std::vector<Frame> log;

private:
    const HandOverDoors& doors_;
    std::function<Player*()> owedSight_;
    bool lastLogged_ = false;
};

class HandOverShowsOnlyItsOwnSight : public qvtest::PlayScreen {
protected:
    HandOverShowsOnlyItsOwnSight() { config_ = "FPS = 1000\nGAME_LOOP_SLEEP = 1\nARMY_SPEED = 0.001\n"; }
    void SetUp() override {
        qvtest::PlayScreen::SetUp();
        agentsInstalled_ = std::make_unique<qvx::ScopedComputerPlayerService>(agents_);
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        scene().addTicker(&frames_);
        dialogs_ = std::make_unique<qvtest::BuiltDialogs>();
        hand_ = std::make_unique<Hand>();
    }
    void TearDown() override {
        hand_.reset();
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            scene().removeTicker(&frames_);
            dialogs_.reset();
        }
        agentsInstalled_.reset();
        qvx::GamePlaySettings::instance.playerPassword = false;
        qvtest::PlayScreen::TearDown();
    }

    // great_expanse with each slot human or computer; the pointer resting over the map view.
    // Each computer's first army a task force near a human army (Men's, beside their capital),
    // a neutral band near the dark side's. The program's doors and boards from here on.
    void setUpGame(const std::string& controls, bool passwords) {
        ASSERT_TRUE(loadMap("maps/great_expanse.map", controls));
        qvx::GamePlaySettings::instance.playerPassword = passwords;
        Player* men = PlayerUtil::getPlayerById(1);
        ASSERT_TRUE(men && men->getCapital());
        const zul::Point home = men->getCapital()->getPosition();
        const zul::Point guard = free_plains_near(home, 2, 4);
        ASSERT_GE(guard.x, 0);
        makeArmy(guard.x, guard.y, men, 2);
        agents_.humanArmyOwner = 1;
        for (int id = 2; id <= 4; ++id) {
            Player* player = PlayerUtil::getPlayerById(id);
            if (player == nullptr || !player->isComputer())
                continue;
            const zul::Point at = free_plains_near(guard, 4 + id, 8 + id);
            ASSERT_GE(at.x, 0);
            Army* walker = makeArmy(at.x, at.y, player, 1);
            for (Unit* unit : walker->getUnits())
                unit->addSkill(eTaskforceSkill, 1, false, "walkers");
        }
        Player* dark = PlayerUtil::getPlayerById(2);
        ASSERT_TRUE(dark && dark->getCapital());
        const zul::Point bandAt = free_plains_near(dark->getCapital()->getPosition(), 3, 6);
        ASSERT_GE(bandAt.x, 0);
        makeArmy(bandAt.x, bandAt.y, PlayerUtil::getNeutralPlayer(), 1);
        agents_.bandAt = bandAt;
        scopedScreen_.reset();
        scopedScreen_ = std::make_unique<qvx::ScopedPlayScreenService>(doors_);
        ASSERT_TRUE(qvtest::move_pointer(300, 300));
    }
    // The game's first frame after a turn's steps, as the main loop draws it.
    void nextFrame() { doors_.doFrame(); }
    // The band, for a load, where the game was saved.
    void findBand() { agents_.bandAt = agents_.bandAtSave; }
    static void expectNothingDrawn(const Frame& f, std::size_t i) {
        EXPECT_FALSE(f.map || f.minimap || f.panels || f.hover)
            << "frame " << i << " in " << f.current << "'s turn drew map " << f.map << ", minimap " << f.minimap
            << ", panel " << f.panels << ", hover box " << f.hover;
        EXPECT_LT(f.minimapInk, kMinimapShown)
            << "frame " << i << " in " << f.current << "'s turn left the minimap's picture on the screen";
    }
    // The first frame after a human's turn shows: his sight, from where his turn begins.
    static void expectHisTurnShown(const Frame& f, std::size_t i) {
        EXPECT_TRUE(f.map) << "frame " << i << ": the incoming human's turn shows";
        EXPECT_TRUE(f.fogIsSight) << "frame " << i << ": the fog is " << f.current << "'s sight";
        EXPECT_EQ(f.sightOf, f.current);
        EXPECT_EQ(f.centred, f.view) << "frame " << i << ": the view where his turn begins";
    }
    // Two or more humans: the frames of each hand-over (from its Begin to the incoming human's
    // centring) draw nothing of the map, and there is one of each computer's and of the neutral
    // turn; each computer's "is moving" line is up in its turn; the first frame after the
    // centring shows the incoming human's sight from where his turn begins.
    void expectNothingShownInHandOvers(const std::string& what, const std::vector<int>& computers) {
        SCOPED_TRACE(what);
        std::map<int, int> turnFrames;
        std::set<std::string> lines;
        bool afterCentring = false;
        int handOvers = 0;
        for (std::size_t i = 0; i < frames_.log.size(); ++i) {
            const Frame& f = frames_.log[i];
            if (f.handingOver) {
                expectNothingDrawn(f, i);
                ++turnFrames[f.current];
                if (!f.moving.empty())
                    lines.insert(f.moving);
                afterCentring = true;
                continue;
            }
            if (afterCentring) {
                afterCentring = false;
                ++handOvers;
                expectHisTurnShown(f, i);
            }
        }
        EXPECT_GE(handOvers, 1);
        EXPECT_GT(turnFrames[0], 0) << "the neutral turn drew no frame";
        for (int id : computers)
            EXPECT_GT(turnFrames[id], 0) << "the turn of player " << id << " drew no frame";
        for (int id : computers)
            EXPECT_EQ(1u, lines.count(PlayerUtil::getPlayerById(id)->getName() + " is moving..."))
                << "player " << id << "'s line";
    }

    // The frames run every board long enough for a hand from another thread to answer it.
    std::unique_ptr<qvtest::BuiltDialogs> dialogs_;
    std::unique_ptr<Hand> hand_;
    HandOverDoors doors_;
    WalkingAgents agents_;
    std::unique_ptr<qvx::ScopedComputerPlayerService> agentsInstalled_;
    // The sight a frame must show: the current human's, once his turn shows; in the one-human
    // game, that player's (by id: a load makes the players anew) in every turn.
    int owedSight_ = -1;
    FrameLog frames_{doors_, [this]() -> Player* {
                         if (owedSight_ >= 0)
                             return PlayerUtil::getPlayerById(owedSight_);
                         return current_player != nullptr && !current_player->isComputer() &&
                                        !current_player->isNeutral() && !doors_.handingOver
                                    ? current_player
                                    : nullptr;
                     }};
};

// A game saved in the Dwarves' turn of the next round (as the autosave around a computer's
// attack is saved), with the frames of that round left out.
void save_in_the_dwarves_turn(WalkingAgents& agents, FrameLog& frames, const std::string& path) {
    agents.saveAs = path;
    agents.saveInTurnOf = 3;
    frames.on = false;
    while (!agents.saveAs.empty() && !game_over)
        end_turn(true);
    frames.on = true;
}

// (a) Started by the new game's "Start!" (the play state's first turn) with passwords on and
// none set: two rounds of End Turn, Begin and password. Then a game saved in the Dwarves' turn,
// loaded by the main menu's Load and by Ctrl+L: the rest of that hand-over (the second
// computer, the neutral turn, the password asked at the load) shows nothing either. Then a
// hand-over through Men's defeat, its picture and the board after it, to the dark side.
TEST_F(HandOverShowsOnlyItsOwnSight, TwoHumansSeeNothingOfTheHandOver) {
    setUpGame("hhcc", true);
    frames_.on = true;
    enterPlay(game::kStateNewGame);
    ASSERT_TRUE(play());
    nextFrame();
    for (int turn = 0; turn < 4; ++turn) {
        end_turn(true);
        nextFrame();
    }
    EXPECT_EQ(2, hand_->passwordsSet.load()) << "each human's first turn set his password";
    EXPECT_GT(agents_.walks, 0);
    EXPECT_GT(agents_.bandWalks, 0);
    ASSERT_EQ(1, current_player->getId());
    expectNothingShownInHandOvers("two rounds begun by Start!", {3, 4});

    const std::string saved = "in_computer_turn.sav";
    save_in_the_dwarves_turn(agents_, frames_, save_folder + saved);
    ASSERT_TRUE(agents_.saveAs.empty()) << "saved in the Dwarves' turn";
    ASSERT_EQ(1, current_player->getId());
    nextFrame();
    {
        frames_.log.clear();
        doors_.handingOver = true;  // the load goes on with the hand-over
        findBand();
        loadThroughTheMenu(save_folder + saved);
        ASSERT_TRUE(play());
        nextFrame();
        EXPECT_EQ(1, current_player->getId());
        expectNothingShownInHandOvers("loaded by the main menu's Load", {4});
    }
    {
        frames_.log.clear();
        findBand();
        hand_->loading = saved;
        hand_->loaded = [this] { doors_.handingOver = true; };  // over Men's map until then
        load_game_from_menu();  // Ctrl+L
        nextFrame();
        ASSERT_TRUE(play());
        EXPECT_EQ(1, current_player->getId());
        expectNothingShownInHandOvers("loaded by Ctrl+L", {4});
    }
    {
        frames_.log.clear();
        end_turn(true);  // to the dark side
        ASSERT_EQ(2, current_player->getId());
        Player* men = PlayerUtil::getPlayerById(1);
        for (City* city : PlayerUtil::getPlayerCities(men))
            city->setOwner(PlayerUtil::getPlayerById(2));
        end_turn(true);  // the computers, Men's defeat, the board after it, then the dark side
        nextFrame();
        EXPECT_FALSE(men->isActive());
        EXPECT_EQ(2, current_player->getId());
        expectNothingShownInHandOvers("through Men's defeat", {3, 4});
    }
}

// (b) One human: three rounds, the last with a computer's fight against Men (shown), then a
// game saved in a computer's turn and loaded: every frame of the computers' and the neutral
// turns, before and after their scans, orders, walks and the fight, draws the map under Men's
// sight alone.
TEST_F(HandOverShowsOnlyItsOwnSight, OneHumanSeesOnlyHisOwnSightInTheComputersTurns) {
    setUpGame("hccc", false);
    CountedBattles battles;
    const qvx::ScopedBattleScreenService battleScreen(battles);
    enterPlay(game::kStateNewGame);
    ASSERT_TRUE(play());
    owedSight_ = 1;
    frames_.on = true;
    for (int round = 0; round < 3; ++round) {
        agents_.attackBy = round == 2 ? 3 : -1;  // the Dwarves, beside Men's army by then
        end_turn(true);
        nextFrame();
    }
    EXPECT_EQ(1, battles.shown) << "the Dwarves' fight against Men, shown";
    agents_.saveAs = save_folder + "one_human.sav";
    agents_.saveInTurnOf = 3;
    end_turn(true);
    ASSERT_TRUE(agents_.saveAs.empty());
    findBand();
    loadThroughTheMenu(save_folder + "one_human.sav");
    ASSERT_TRUE(play());
    end_turn(true);
    EXPECT_GT(agents_.walks, 0);
    EXPECT_GT(agents_.bandWalks, 0);

    std::map<int, int> turnFrames;
    for (std::size_t i = 0; i < frames_.log.size(); ++i) {
        const Frame& f = frames_.log[i];
        if (f.current == 1)
            continue;
        ++turnFrames[f.current];
        EXPECT_TRUE(f.map) << "frame " << i << " in " << f.current << "'s turn";
        EXPECT_TRUE(f.fogIsSight) << "frame " << i << " in " << f.current << "'s turn shows another sight";
    }
    for (int id : {0, 2, 3, 4})
        EXPECT_GT(turnFrames[id], 0) << "the turn of player " << id << " drew no frame";
}

// A hand-over between two humans left at one of its hidden boards: by the Exit of the board
// after the dark side's defeat (Men's Begin accepted before it), or by the game's end when both
// humans fall on the way.
struct Leaving {
    const char* name;
    bool menFall;  // with the dark side: no human is left
};

void PrintTo(const Leaving& leaving, std::ostream* out) { *out << leaving.name; }

class LeavingAtAHiddenBoard : public HandOverShowsOnlyItsOwnSight, public ::testing::WithParamInterface<Leaving> {
protected:
    // The pending change of state (the game menu) made.
    void settle() {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        app_->dispatchPendingEvent();
    }
    // A next game by the new-game screens' "Start!": two_fords, Men human, the dark side computer.
    void startNextGame() {
        game::NewGameSharedData* record = newGameRecord("maps/two_fords.map", "hc");
        ASSERT_TRUE(record);
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        game::NewGameSettingsDialog_2 page(record);
        page.onNext();
        app_->dispatchPendingEvent();
    }
};

// great_expanse, two humans and two computers, passwords on, begun by Start!. The dark side
// loses its castles and portals (to Men; to the Dwarves, with Men's, for the game's end), then
// Men end their turn: nothing of the map is drawn from the Begin to the game menu, and the game
// menu finds nothing hidden. Resume (offered after Exit) shows the board again over the bare
// planks; its Begin hands the turn on in a game of one human: the computers' and the neutral
// turns draw the map under Men's sight, then Men's turn shows from his capital. A next game
// begun by "Start!" (one human) draws its map view, minimap and side panel in every frame
// without a board up, its first frame of play with them.
TEST_P(LeavingAtAHiddenBoard, LeavesNothingHiddenForResumeOrTheNextGame) {
    const Leaving& leaving = GetParam();
    setUpGame("hhcc", true);
    enterPlay(game::kStateNewGame);
    ASSERT_TRUE(play());
    nextFrame();
    Player* men = PlayerUtil::getPlayerById(1);
    Player* dark = PlayerUtil::getPlayerById(2);
    ASSERT_EQ(men, current_player);
    Player* taker = leaving.menFall ? PlayerUtil::getPlayerById(3) : men;
    for (City* city : PlayerUtil::getPlayerCities(dark))
        city->setOwner(taker);
    for (StaticMapObj* portal : get_player_portals(dark))
        portal->setOwner(taker);
    if (leaving.menFall) {
        for (City* city : PlayerUtil::getPlayerCities(men))
            city->setOwner(taker);
    } else {
        hand_->boardsBeforeExit = 1;  // the board naming the dark side begun, the next one left
    }
    frames_.on = true;
    end_turn(true);
    EXPECT_FALSE(dark->isActive());
    EXPECT_EQ(leaving.menFall, !men->isActive());
    EXPECT_EQ(leaving.menFall, game_over);
    settle();
    frames_.on = false;
    int hidden = 0;
    for (std::size_t i = 0; i < frames_.log.size(); ++i)
        if (frames_.log[i].handingOver) {
            ++hidden;
            expectNothingDrawn(frames_.log[i], i);
        }
    EXPECT_GT(hidden, 0) << "the hidden span drew frames";
    ASSERT_FALSE(play()) << "left for the game menu";
    EXPECT_EQ("Game Menu", app_->getCurrentState()->getName());
    EXPECT_FALSE(hand_over_hidden) << "the game menu finds the hand-over hidden";
    EXPECT_EQ(!leaving.menFall, app_->isResumable());

    if (app_->isResumable()) {
        SCOPED_TRACE("Resume");
        EXPECT_TRUE(end_turn_dialog_open) << "left at the board";
        frames_.log.clear();
        owedSight_ = 1;
        frames_.on = true;
        perform(game::kStatePlayGame);
        ASSERT_TRUE(play());
        nextFrame();
        frames_.on = false;
        owedSight_ = -1;
        EXPECT_EQ(men, current_player);
        std::map<int, int> turnFrames;
        int boardFrames = 0;
        int minimapSeen = 0;  // frames whose minimap was read back from the screen
        bool shown = false;
        for (std::size_t i = 0; i < frames_.log.size() && !shown; ++i) {
            const Frame& f = frames_.log[i];
            if (f.board) {
                ++boardFrames;
                expectNothingDrawn(f, i);
            } else if (f.handingOver) {
                ++turnFrames[f.current];
                EXPECT_TRUE(f.map) << "frame " << i << " in " << f.current << "'s turn: Men's map";
                EXPECT_TRUE(f.fogIsSight) << "frame " << i << " in " << f.current << "'s turn: Men's sight";
                minimapSeen += f.minimapInk >= kMinimapShown;
            } else {
                shown = true;
                expectHisTurnShown(f, i);
            }
        }
        EXPECT_GT(boardFrames, 0) << "the board again";
        EXPECT_TRUE(shown) << "Men's turn shows";
        EXPECT_GT(minimapSeen, 0) << "the minimap's picture read back from the screen";
        for (int id : {0, 3, 4})
            EXPECT_GT(turnFrames[id], 0) << "the turn of player " << id << " drew no frame";
        perform(game::kStateGameMenu);
    }
    {
        SCOPED_TRACE("the next game");
        doors_.handingOver = false;
        agents_.bandAt = zul::Point(-1, -1);
        frames_.log.clear();
        frames_.on = true;
        startNextGame();
        ASSERT_TRUE(play());
        nextFrame();
        nextFrame();  // (which reads the first frame of play back)
        frames_.on = false;
        EXPECT_FALSE(play_screen_hidden());
        int drawn = 0;
        int minimapSeen = 0;
        for (std::size_t i = 0; i < frames_.log.size(); ++i) {
            const Frame& f = frames_.log[i];
            if (f.board)
                continue;
            ++drawn;
            EXPECT_TRUE(f.map && f.minimap && f.panels)
                << "frame " << i << " drew map " << f.map << ", minimap " << f.minimap << ", panel " << f.panels;
            minimapSeen += f.minimapInk >= kMinimapShown;
        }
        EXPECT_GT(drawn, 0);
        EXPECT_GT(minimapSeen, 0) << "the minimap's picture read back from the screen";
        ASSERT_FALSE(frames_.log.empty());
        EXPECT_FALSE(frames_.log.back().board) << "the first frame of play";
    }
}

INSTANTIATE_TEST_SUITE_P(HandOverShowsOnlyItsOwnSight, LeavingAtAHiddenBoard,
                         ::testing::Values(Leaving{"ExitAfterADefeat", false}, Leaving{"GameEndsWithNoHumanLeft", true}),
                         [](const ::testing::TestParamInfo<Leaving>& info) { return std::string(info.param.name); });

}  // namespace hand_over_sight_test
