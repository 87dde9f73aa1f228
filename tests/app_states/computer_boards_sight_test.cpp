// The boards of the computers' turns, read where the map is drawn, with the program's own
// computer players, its own boards (a computer's are accepted at once) and a fixed seed. A
// recorder inside the drawings of the map view, the minimap and the map's hover box keeps the
// sight each drawing reads and the view's corner; a tick of every frame reads the minimap back
// from the screen bitmap against minimaps drawn under the human's sight. Before each board of a
// computer's turn that computer's own sight is set in the cells, as its scan sets it.
// (a) One human and three computers, The Northern Realm (its turn-1 hire offers) and
// great_expanse, two rounds of End Turn and Begin: every drawing from End Turn to the human's
// next turn shows his sight alone (reckoned on a copy of the cells), also inside a bandits'
// offer asked during a computer's walk to their lair (an order given through the program's own
// queue); no board moves the view. (b) four_realms, two humans and two computers, passwords on:
// nothing of the map is drawn from a board's Begin to the incoming human's centring, the
// computers' boards met. (c) Shift held down through a computer's attack on the human's army:
// the fight is fought and won as without it, no "Intercepted" board and no advisor.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ai/army_moves.h"
#include "ai/bridge/agent_bridge.h"
#include "alw/bitmap.h"
#include "app/campaign_states.h"
#include "app/common/battle_screen.h"
#include "app/common/end_turn.h"
#include "app/common/screen_sight.h"
#include "app/common/turn_services.h"
#include "app/resolution_config.h"
#include "app/shell_services.h"
#include "army/army.h"
#include "army/unit.h"
#include "campaign/mission_file.h"
#include "play/minimap_picture.h"
#include "play/play_screen_draw.h"
#include "play_fixture.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "turn_hands.h"
#include "world/game_play_settings.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "zul/random.h"
#include "zul/ticker.h"

namespace computer_boards_sight_test {

namespace fs = std::filesystem;

constexpr const char* kVisitors = "lair visitors";
constexpr const char* kRaiders = "raiders";

// A board of a computer's turn as it was met: its name, whose turn and which, whether the cells
// held another sight than the human's when it ran, and the view before and after it.
struct BoardMet {
    std::string name;
    int player = -1;
    int turn = 0;
    bool cellsOther = false;
    zul::Point before;
    zul::Point after;
};

zul::Point view_corner() { return zul::Point(map_view_x, map_view_y); }

bool is_computer(const Player* player) { return player != nullptr && player->isComputer(); }

// The program's own doors and boards. A computer's board runs as the program runs it, with that
// computer's sight set in the cells first and the view noted around it; a board of a human's turn
// other than the end-turn board, the password questions and the small questions (which a hand
// answers) is left out, no one being there to read it. A hand-over between two humans is noted
// from the board's Begin to the incoming human's centring. An order queued for one computer is
// given it as its turn begins to play, through the program's own order queue.
class WatchedBoards : public game::ShellPlayScreenService {
public:
    // A board of the current player's, for the lifetime of the object; false for a human's.
    class Board {
    public:
        Board(WatchedBoards& doors, const char* name) : doors_(doors), computer_(is_computer(current_player)) {
            if (!computer_)
                return;
            update_fog_of_war(current_player);
            met_.name = name;
            met_.player = current_player->getId();
            met_.turn = turn_counter;
            met_.before = view_corner();
            met_.cellsOther = doors_.human != nullptr &&
                              qvtest::cells_apart(qvx::Sight(), qvtest::sight_of(doors_.human)) > 0;
            doors_.board = name;
        }
        ~Board() {
            if (!computer_)
                return;
            met_.after = view_corner();
            doors_.met.push_back(met_);
            doors_.board.clear();
        }
        Board(const Board&) = delete;
        Board& operator=(const Board&) = delete;
        explicit operator bool() const { return computer_; }

    private:
        WatchedBoards& doors_;
        bool computer_;
        BoardMet met_;
    };

    bool endTurnDialog(bool canBegin) override {
        const bool begun = ShellPlayScreenService::endTurnDialog(canBegin);
        handingOver = handingOver || (begun && PlayerUtil::countActiveHumanPlayers() >= 2);
        return begun;
    }
    void centerCameraOn(int x, int y) override {
        ShellPlayScreenService::centerCameraOn(x, y);
        if (current_player != nullptr && current_player->isActive() && !current_player->isNeutral() &&
            !current_player->isComputer())
            handingOver = false;
    }
    void tickPlayState() override {
        ShellPlayScreenService::tickPlayState();
        if (order && current_player != nullptr && current_player->getId() == orderFor) {
            push_ai_order(order);
            order.reset();
        }
    }

    void offerGrimSteward() override {
        if (Board b(*this, "Grim Steward emerges"); b)
            ShellPlayScreenService::offerGrimSteward();
    }
    void offerGrimStewardResurrection(City* capital) override {
        if (Board b(*this, "Grim Steward resurrected"); b)
            ShellPlayScreenService::offerGrimStewardResurrection(capital);
    }
    void offerHeroAtSite(City* city) override {
        if (Board b(*this, "A Hero emerges"); b)
            ShellPlayScreenService::offerHeroAtSite(city);
    }
    void offerEmergingHero(City& city) override {
        if (Board b(*this, "A Hero emerges"); b)
            ShellPlayScreenService::offerEmergingHero(city);
    }
    void offerMercenaries(City& city) override {
        if (Board b(*this, "Mercenaries emerge"); b)
            ShellPlayScreenService::offerMercenaries(city);
    }
    void offerEmergingUnitAtCity(City& city) override {
        if (Board b(*this, "a unit emerges"); b)
            ShellPlayScreenService::offerEmergingUnitAtCity(city);
    }
    void offerCityElder(City& city) override {
        if (Board b(*this, "Elder has been elected"); b)
            ShellPlayScreenService::offerCityElder(city);
    }
    void offerDarkKnight(Portal& portal) override {
        if (Board b(*this, "Dark Knight emerges"); b)
            ShellPlayScreenService::offerDarkKnight(portal);
    }
    void offerPortalCreatures(Portal& portal, UnitProduceBaseEvent& event) override {
        if (Board b(*this, "Creatures emerge"); b)
            ShellPlayScreenService::offerPortalCreatures(portal, event);
    }
    bool offerHalflings(HalflingHome& home, UnitProduceBaseEvent& event) override {
        Board b(*this, "Halflings");
        return b && ShellPlayScreenService::offerHalflings(home, event);
    }
    bool unitsJoinDialog(const qvx::UnitsJoinQuestion& question) override {
        Board b(*this, "units join");
        return b && ShellPlayScreenService::unitsJoinDialog(question);
    }
    bool banditsJoinDialog(StaticMapObj& lair, int price, int upkeep) override {
        Board b(*this, "bandits join");
        return b && ShellPlayScreenService::banditsJoinDialog(lair, price, upkeep);
    }
    bool attackInnerArmyDialog(StaticMapObj& site, bool large) override {
        Board b(*this, "attack the inner army");
        return b && ShellPlayScreenService::attackInnerArmyDialog(site, large);
    }
    bool surrenderDialog(const std::string& name, const std::vector<Unit*>& units) override {
        Board b(*this, "surrender");
        return b && ShellPlayScreenService::surrenderDialog(name, units);
    }
    bool largeYesNoDialog(const std::string& text) override {
        Board b(*this, "large question");
        return b && ShellPlayScreenService::largeYesNoDialog(text);
    }
    void boardTextDialog(const std::string& title, const std::string& text) override {
        if (Board b(*this, "board text"); b)
            ShellPlayScreenService::boardTextDialog(title, text);
    }
    void pictureMessage(const std::string& title, const std::string& text, const qvx::DialogPicture& picture,
                        int large) override {
        if (Board b(*this, title == "Military Adviser" ? "Military Adviser" : "picture message"); b)
            ShellPlayScreenService::pictureMessage(title, text, picture, large);
    }
    void pictureMessageWithImages(const std::string& title, const std::string& text,
                                  const std::vector<qvx::DialogPicture>& pictures, int large) override {
        if (Board b(*this, "picture message"); b)
            ShellPlayScreenService::pictureMessageWithImages(title, text, pictures, large);
    }
    void objectiveMessage(const std::string& name, const std::string& description, const qvx::DialogPicture& picture,
                          int large) override {
        if (Board b(*this, "objective"); b)
            ShellPlayScreenService::objectiveMessage(name, description, picture, large);
    }
    // Answered by the hand in a human's turn.
    void smallOkDialog(const std::string& text) override {
        Board b(*this, text == "Another army will intercept your attack!" ? "Intercepted" : "small message");
        ShellPlayScreenService::smallOkDialog(text);
    }
    bool smallYesNoDialog(const std::string& text) override {
        Board b(*this, "small question");
        return ShellPlayScreenService::smallYesNoDialog(text);
    }

    int metNamed(const std::string& name) const {
        int n = 0;
        for (const BoardMet& m : met)
            n += m.name == name;
        return n;
    }

    Player* human = nullptr;  // the one human of the game, whose sight is owed
    bool handingOver = false;
    std::string board;  // the computer's board running
    std::vector<BoardMet> met;
    std::shared_ptr<ExternalAiCmd> order;  // given to player orderFor as its turn plays
    int orderFor = -1;
};

// The army of a task force walks to the cell (onto it: into a site there, against an army), as
// the computers' orders walk their armies.
class WalkTo : public ExternalAiCmd {
public:
    WalkTo(const char* taskForce, const zul::Point& to) : taskForce_(taskForce), to_(to) {}
    void execute() override {
        std::vector<Unit*> units;
        if (current_player != nullptr)
            PlayerUtil::getUnitsInTaskForces(*current_player, {taskForce_}, units);
        if (units.empty() || units.front()->army == nullptr)
            return;
        Army* army = units.front()->army;
        army->selectAll();
        ai::moveArmy(to_, army, -1);
    }

private:
    const char* taskForce_;
    zul::Point to_;
};

// The fights shown, counted; nothing drawn and no key waited for.
class CountedBattles : public qvx::BattleScreenService {
public:
    void endBattle() override { ++shown; }
    int shown = 0;
};

// What one drawing read: which drawing, in whose turn, inside which board of a computer's,
// whether its sight was the human's alone (against his as reckoned on the cells), whether the
// cells held another, whether a hand-over between humans was on, and the view's corner.
struct Drawing {
    qvx::SightReader reader = qvx::SightReader::kMapView;
    int current = -1;
    std::string board;
    bool humans = false;
    bool cellsOther = false;
    bool handingOver = false;
    zul::Point view;
};

// The minimap's ground drawn under a sight: each loaded cell's colour stretched to the size.
alw::albitmap minimap_ground(const qvx::Sight& sight, const zul::Point& size) {
    alw::albitmap cells(create_bitmap(map_width, map_height));
    alw::albitmap ground(create_bitmap(size.x, size.y));
    for (int row = 0; row < map_height; ++row)
        for (int column = 0; column < map_width; ++column)
            putpixel(cells.get(), column, row, minimap_cell_colour(sight, column, row));
    stretch_blit(cells.get(), ground.get(), 0, 0, map_width, map_height, 0, 0, size.x, size.y);
    return ground;
}

// Of the minimap's rectangle on the screen bitmap, the pixels whose ground shows a fog the
// human's sight does not give there (a cell lit that he has not seen, or one he sees darkened),
// and those that are his ground exactly (the minimap on the screen); a mark over the ground is
// neither.
struct MinimapRead {
    int wrong = 0;
    int his = 0;
};

MinimapRead read_minimap(Player* human) {
    MinimapRead read;
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    BITMAP* screenBitmap = alw::DoubleBuffer::getBuffer();
    if (!layout || screenBitmap == nullptr || map_width < 1 || map_height < 1)
        return read;
    const zul::Point size = layout->minimapSize;
    const std::vector<std::int32_t> sight = qvtest::sight_of(human);
    const std::vector<std::int32_t> lit(map_cell_count, 2);
    const std::vector<std::int32_t> dark(map_cell_count, 0);
    const alw::albitmap his = minimap_ground(qvx::Sight(human, sight.data()), size);
    const alw::albitmap allLit = minimap_ground(qvx::Sight(human, lit.data()), size);
    const alw::albitmap allDark = minimap_ground(qvx::Sight(human, dark.data()), size);
    const zul::Point& at = layout->minimapPos;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const int shown = getpixel(screenBitmap, at.x + x, at.y + y);
            const int own = getpixel(his.get(), x, y);
            const int litHere = getpixel(allLit.get(), x, y);
            const int darkHere = getpixel(allDark.get(), x, y);
            read.his += shown == own;
            if (litHere != darkHere && shown == (own == litHere ? darkHere : litHere))
                ++read.wrong;
        }
    return read;
}

// Every frame's tick, while on: the minimap the frame before left on the screen, read against the
// human's sight, in the turns of the others.
class MinimapLog : public zul::Ticker {
public:
    explicit MinimapLog(const WatchedBoards& doors) : doors_(doors) {}
    void tick() override {
        if (!on || doors_.human == nullptr || current_player == doors_.human || play_screen_hidden())
            return;
        const MinimapRead read = read_minimap(doors_.human);
        const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
        ++frames;
        wrongFrames += read.wrong > 0;
        // Most of the rectangle is his ground (the marks and the view's frame stand over some).
        shownFrames += layout && 2 * read.his >= layout->minimapSize.x * layout->minimapSize.y;
    }
    bool on = false;
    int frames = 0;
    int wrongFrames = 0;
    int shownFrames = 0;

private:
    const WatchedBoards& doors_;
};

class BoardsOfComputersShowOnlyTheViewersSight : public qvtest::PlayScreen {
protected:
    BoardsOfComputersShowOnlyTheViewersSight() {
        config_ = "FPS = 1000\nGAME_LOOP_SLEEP = 1\nARMY_SPEED = 0.001\n";
    }
    void prepare() override {
        PlayScreen::prepare();
        fs::create_directory_symlink(fs::path(QV_SOURCE_DIR) / "campaign", "campaign");
    }
    void SetUp() override {
        qvtest::PlayScreen::SetUp();
        zul::srand(20261217);
        battleScreen_ = std::make_unique<qvx::ScopedBattleScreenService>(battles_);
        qvx::observe_drawn_sight([this](qvx::SightReader reader, const qvx::Sight& sight) { note(reader, sight); });
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        scene().addTicker(&minimaps_);
        dialogs_ = std::make_unique<qvtest::BuiltDialogs>();
        hand_ = std::make_unique<qvtest::Hand>();
    }
    void TearDown() override {
        hand_.reset();
        qvx::observe_drawn_sight(nullptr);
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            scene().removeTicker(&minimaps_);
            dialogs_.reset();
        }
        battleScreen_.reset();
        qvx::GamePlaySettings::instance.playerPassword = false;
        qvtest::PlayScreen::TearDown();
    }

    void note(qvx::SightReader reader, const qvx::Sight& sight) {
        if (!watching_)
            return;
        Drawing d;
        d.reader = reader;
        d.current = current_player != nullptr ? current_player->getId() : -1;
        d.board = doors_.board;
        d.handingOver = doors_.handingOver;
        d.view = view_corner();
        if (Player* human = doors_.human) {
            d.humans = qvtest::is_sight_of(sight, human);
            d.cellsOther = qvtest::cells_apart(qvx::Sight(), qvtest::sight_of(human)) > 0;
        }
        drawings_.push_back(d);
    }

    // The program's doors from here on; the one human's sight owed, where there is one.
    void watch() {
        const bool oneHuman = PlayerUtil::countActiveHumanPlayers() == 1;
        doors_.human = oneHuman && current_player != nullptr && !current_player->isComputer() ? current_player : nullptr;
        scopedScreen_.reset();
        scopedScreen_ = std::make_unique<qvx::ScopedPlayScreenService>(doors_);
        ASSERT_TRUE(qvtest::move_pointer(300, 300));  // over the map view: the hover box may come
        watching_ = true;
        minimaps_.on = true;
    }
    void rounds(int count) {
        for (int round = 0; round < count && !game_over; ++round) {
            end_turn(true);
            doors_.doFrame();
        }
        watching_ = false;
        minimaps_.on = false;
    }

    // The Northern Realm begun as its board begins it: the human's first turn.
    void startTheNorthernRealm() {
        perform(game::kStateCampaign);
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            app_->freshGameWorld();
            ASSERT_TRUE(
                game::start_mission_world(qvx::campaign::read_mission_file("campaign/border_wars/m3.xml"), 1));
        }
        perform(game::kStatePlayGame);
        ASSERT_TRUE(play());
        ASSERT_EQ(1, current_player->getId());
    }
    // A map begun by the new game's Start!, each slot human or computer.
    void startMap(const std::string& map, const std::string& controls) {
        ASSERT_TRUE(loadMap(map, controls));
        enterPlay(game::kStateNewGame);
        ASSERT_TRUE(play());
    }

    // A bandits' lair by the computer's capital and an army of the computer beside it, one of
    // whose units is a friend of bandits, with the gold to hire them; the army walks to the lair
    // as the computer's turn begins to play.
    void sendToALair(int computer) {
        Player* player = PlayerUtil::getPlayerById(computer);
        ASSERT_TRUE(is_computer(player) && player->getCapital());
        const zul::Point lairAt = qvtest::free_plains_near(player->getCapital()->getPosition(), 3, 6);
        ASSERT_GE(lairAt.x, 0);
        BanditLair* lair = BanditLair::createItemAt(lairAt.x, lairAt.y, PlayerUtil::getNeutralPlayer());
        ASSERT_TRUE(lair && lair->getArmy()) << "a lair with its band";
        const zul::Point armyAt = qvtest::free_plains_near(lairAt, 1, 1);
        ASSERT_GE(armyAt.x, 0);
        Army* visitors = makeArmy(armyAt.x, armyAt.y, player, 2);
        for (Unit* unit : visitors->getUnits())
            unit->addSkill(eTaskforceSkill, 1, false, kVisitors);
        visitors->getUnits().front()->addSkill(eBanditFriendSkill, 1, false, "");
        player->setGold(100000.0f);
        doors_.order = std::make_shared<WalkTo>(kVisitors, lairAt);
        doors_.orderFor = computer;
    }

    // Every drawing of a computer's or the neutral turn read the human's sight alone; the
    // boards named were met in a computer's turn with the cells holding its own sight, and no
    // board moved the view.
    void expectOnlyHisSight(const std::vector<std::string>& boardsToMeet) {
        ASSERT_NE(nullptr, doors_.human);
        const int human = doors_.human->getId();
        int others = 0;
        std::map<std::string, int> inBoards;
        for (std::size_t i = 0; i < drawings_.size(); ++i) {
            const Drawing& d = drawings_[i];
            if (d.current == human)
                continue;
            ++others;
            EXPECT_TRUE(d.humans) << "drawing " << i << " (" << static_cast<int>(d.reader) << ") in player "
                                  << d.current << "'s turn" << (d.board.empty() ? "" : ", board " + d.board)
                                  << " read another sight than the human's";
            if (!d.board.empty() && d.cellsOther)
                ++inBoards[d.board];
        }
        EXPECT_GT(others, 0) << "the computers' turns drew nothing";
        for (const std::string& name : boardsToMeet) {
            EXPECT_GT(doors_.metNamed(name), 0) << "the board " << name << " was not met";
            EXPECT_GT(inBoards[name], 0) << "no drawing inside " << name << " while the cells held another sight";
        }
        for (const BoardMet& m : doors_.met)
            EXPECT_EQ(m.before, m.after) << "the board " << m.name << " of player " << m.player << " at turn " << m.turn
                                         << " moved the view";
        EXPECT_GT(minimaps_.frames, 0);
        EXPECT_GT(minimaps_.shownFrames, 0) << "the minimap was never read back from the screen";
        EXPECT_EQ(0, minimaps_.wrongFrames) << "frames whose minimap showed another fog than the human's, of "
                                            << minimaps_.frames;
    }

    WatchedBoards doors_;
    CountedBattles battles_;
    std::unique_ptr<qvx::ScopedBattleScreenService> battleScreen_;
    MinimapLog minimaps_{doors_};
    std::unique_ptr<qvtest::BuiltDialogs> dialogs_;
    std::unique_ptr<qvtest::Hand> hand_;
    bool watching_ = false;
    std::vector<Drawing> drawings_;
};

// (a) The Northern Realm: the turn-1 hire offers of the three computers and the bandits' offer
// asked inside the Dwarves' walk.
TEST_F(BoardsOfComputersShowOnlyTheViewersSight, TheNorthernRealm) {
    startTheNorthernRealm();
    sendToALair(2);
    watch();
    rounds(2);
    EXPECT_TRUE(PlayerUtil::getPlayerById(2)->getGold() < 100000.0f) << "the Dwarves hired the bandits";
    const bool heroOffered = doors_.metNamed("A Hero emerges") > 0;
    EXPECT_TRUE(heroOffered);
    bool atTurnOne = false;
    for (const BoardMet& m : doors_.met)
        atTurnOne = atTurnOne || (m.turn == 1 && (m.name == "A Hero emerges" || m.name == "Grim Steward emerges"));
    EXPECT_TRUE(atTurnOne) << "a computer's hire offer at turn 1";
    expectOnlyHisSight({"A Hero emerges", "bandits join"});
}

// (a) great_expanse, one human and three computers: the bandits' offer asked inside the Dwarves'
// walk.
TEST_F(BoardsOfComputersShowOnlyTheViewersSight, GreatExpanseWithOneHuman) {
    startMap("maps/great_expanse.map", "hccc");
    sendToALair(3);
    watch();
    rounds(2);
    expectOnlyHisSight({"bandits join"});
}

// (b) four_realms, two humans and two computers, passwords on: nothing of the map from a
// board's Begin to the incoming human's centring, the computers' boards among it.
TEST_F(BoardsOfComputersShowOnlyTheViewersSight, TwoHumansSeeNothingFromBeginToTheirCentring) {
    qvx::GamePlaySettings::instance.playerPassword = true;
    startMap("maps/four_realms.map", "hhcc");
    watch();
    rounds(4);
    EXPECT_EQ(2, hand_->passwordsSet.load()) << "each human's first turn set his password";
    EXPECT_FALSE(doors_.met.empty()) << "no board of a computer's turn was met";
    int drawn = 0;
    for (std::size_t i = 0; i < drawings_.size(); ++i) {
        const Drawing& d = drawings_[i];
        drawn += !d.handingOver;
        EXPECT_FALSE(d.handingOver) << "drawing " << i << " (" << static_cast<int>(d.reader) << ") in player "
                                    << d.current << "'s turn" << (d.board.empty() ? "" : ", board " + d.board)
                                    << " during a hand-over";
    }
    EXPECT_GT(drawn, 0) << "the humans' turns drew their maps";
}

// (c) great_expanse, one human: the Dwarves' raiders beside Men's lone swordsman, Shift held down
// (a real key of the window) through the Dwarves' turn: the attack is fought and won as without
// it; no "Intercepted" board, no advisor.
TEST_F(BoardsOfComputersShowOnlyTheViewersSight, ShiftHeldChangesNothingOfAComputersAttack) {
    startMap("maps/great_expanse.map", "hccc");
    Player* men = PlayerUtil::getPlayerById(1);
    Player* dwarves = PlayerUtil::getPlayerById(3);
    ASSERT_TRUE(men && men->getCapital() && is_computer(dwarves));
    const zul::Point guardAt = qvtest::free_plains_near(men->getCapital()->getPosition(), 3, 5);
    ASSERT_GE(guardAt.x, 0);
    Army* guard = makeArmy(guardAt.x, guardAt.y, men, 1);
    const zul::Point raidersAt = qvtest::free_plains_near(guardAt, 1, 1);
    ASSERT_GE(raidersAt.x, 0);
    Army* raiders = makeArmy(raidersAt.x, raidersAt.y, dwarves, 8);
    for (Unit* unit : raiders->getUnits())
        unit->addSkill(eTaskforceSkill, 1, false, kRaiders);
    doors_.order = std::make_shared<WalkTo>(kRaiders, guardAt);
    doors_.orderFor = dwarves->getId();
    watch();
    const std::string window = qvtest::window_id();
    ASSERT_TRUE(qvtest::xdo("keydown --window " + window + " shift"));
    ASSERT_TRUE(qvtest::wait_until([] { return shift_held.load(); })) << "Shift down";
    end_turn(true);
    doors_.doFrame();
    const bool heldThrough = shift_held;
    ASSERT_TRUE(qvtest::xdo("keyup --window " + window + " shift"));
    ASSERT_TRUE(qvtest::wait_until([] { return !shift_held.load(); }));
    EXPECT_TRUE(heldThrough) << "Shift was held through the Dwarves' turn";
    EXPECT_GE(battles_.shown, 1) << "the Dwarves' attack was fought";
    EXPECT_FALSE(guard->isInUse() && guard->owner == men->getId() && guard->getPosition() == guardAt)
        << "Men's swordsman stands against eight";
    EXPECT_EQ(0, doors_.metNamed("Intercepted"));
    EXPECT_EQ(0, doors_.metNamed("Military Adviser"));
}

}  // namespace computer_boards_sight_test
