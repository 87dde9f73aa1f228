// Recording fakes of the turn engine's services (app/common/turn_services.h). Each call is
// appended to one shared journal as a short line ("dialog: Previous Turn Report", "sites next
// turn: 1"), so that a test can check the order of what the turn did. The play screen's unit
// choices are scripted (unitPicks); its sprites are kept in full (sprites). The army orders'
// dialogs are answered from a script (listPicks, sacrificeAnswer, equipChoice).
#ifndef QV_TESTS_SUPPORT_FAKE_TURN_SERVICES_H
#define QV_TESTS_SUPPORT_FAKE_TURN_SERVICES_H

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "abilities/scout_report.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "sites/city.h"
#include "sites/unit_produce_event.h"
#include "world/player.h"

namespace qvtest {

struct TurnJournal {
    std::vector<std::string> lines;
    void add(const std::string& line) { lines.push_back(line); }
    bool contains(const std::string& line) const {
        for (const std::string& entry : lines)
            if (entry == line)
                return true;
        return false;
    }
    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& entry : lines)
            n += entry == line ? 1 : 0;
        return n;
    }
};

inline std::string player_tag(const Player& player) { return std::to_string(player.getId()); }

class FakeWorldTurn : public qvx::WorldTurnService {
public:
    explicit FakeWorldTurn(TurnJournal& journal) : journal_(journal) {}
    void sitesNextTurn(Player& player) override { journal_.add("sites next turn: " + player_tag(player)); }
    void sitesEvolveTurn() override { journal_.add("sites evolve"); }
    void deploySitesPerTurn() override { journal_.add("sites deploy"); }
    void processProductionEvents(Player& player) override {
        journal_.add("production: " + player_tag(player));
    }
    void dropOldBattleReports() override { journal_.add("drop old battle reports"); }
    bool hasBattleReports(Player&) override { return false; }
    void recalculateUnit(Unit&) override {}
    void updateArmyForNewTurn(Army&) override {}
    void postNewTurnHooks(int turn) override { journal_.add("new turn hooks: " + std::to_string(turn)); }
    bool findWelcome(int playerId, qvx::PlayerWelcome& welcome) override {
        auto it = welcomes.find(playerId);
        if (it == welcomes.end())
            return false;
        welcome = it->second;
        return true;
    }
    std::map<int, qvx::PlayerWelcome> welcomes;

private:
    TurnJournal& journal_;
};

// A computer player's agents play for `passes` passes of the loop (0: the turn ends at once);
// `onTurn` runs when a player's agents start (a test may change the world there).
class FakeComputerPlayers : public qvx::ComputerPlayerService {
public:
    explicit FakeComputerPlayers(TurnJournal& journal) : journal_(journal) {}
    void executeCommandsForPlayer(Player& player) override {
        journal_.add("commands: " + player_tag(player));
    }
    void runPatternsAndCommands(Player& player) override {
        journal_.add("army ai: " + player_tag(player));
    }
    void startAgentThread(int playerId) override {
        journal_.add("agents: " + std::to_string(playerId));
        left_ = passes;
        if (onTurn)
            onTurn(playerId);
    }
    bool isAiTurnRunning() override { return left_ > 0; }
    void runNextAiOrder() override {
        if (left_ > 0)
            --left_;
    }
    int passes = 0;
    std::function<void(int)> onTurn;

private:
    TurnJournal& journal_;
    int left_ = 0;
};

// Dialogs are answered at once: the end-turn dialog with `beginTurn`, each "Select unit" with
// the next of `unitPicks` (an index into the units offered; -1, an index out of range or no
// pick left cancels), each list dialog with the next of `listPicks` (none left: -1,
// cancelled), the sacrifice question with `sacrificeAnswer`, the city's equipment dialog with
// `equipChoice`, the large and the small yes/no question and the slave market with
// `yesNoAnswer`, the question whether to attack a site's inner army with `attackAnswer`.
// Journal lines: "select unit: 3 offered", "sprite: FILE 5x5 at 4,2" (with " loop", " fps N"
// and " scale 0.50" when asked), "icon: FILE 16 at 4,2", "display event deleted: ID" (the ids
// still shown are kept in `shown`); those of the army dialogs name the army's id: "move
// dialog: 4", "indirect fire: 4 range 2 archers 1", "embark: 4 1", "sacrifice: 12 mana",
// "equip dialog", "list: Use skill! (2 entries)"; the sites' "large yes/no: TEXT", "small
// yes/no: TEXT", "ok: TEXT", "board: TITLE", "objective: NAME", "Buy 7 slaves for 56 gold?",
// "attack inner army: large" (or "small"), "offer emerging unit: CITY ID", "offer elder: CITY
// ID", "offer: Dark Knight emerges!", "offer: Creatures emerge! (N units)"; the wild sites'
// "surrender: NAME 3", "bandits join: 120 gold + 12 upkeep", "food cart: 200", "halflings: 3
// for 45". The small yes/no question takes the next of `smallAnswers` while any is left.
class FakePlayScreen : public qvx::PlayScreenService {
public:
    explicit FakePlayScreen(TurnJournal& journal) : journal_(journal) {}
    bool endTurnDialog(bool canBegin) override {
        journal_.add(std::string("end turn dialog: ") + (canBegin ? "1" : "0"));
        return beginTurn;
    }
    void defeatDialog(Player& player) override { journal_.add("defeat: " + player_tag(player)); }
    void pictureMessage(const std::string& title, const std::string& text,
                        const qvx::DialogPicture&, int size) override {
        journal_.add("dialog: " + title);
        messages.push_back({title, text, size});
    }
    void setupPasswordDialog(Player& player) override { journal_.add("password: " + player_tag(player)); }
    bool enterPasswordDialog(Player& player) override {
        journal_.add("enter password: " + player_tag(player));
        return passwordAdmits;
    }
    void battleReportsDialog() override { journal_.add("battle reports"); }
    void offerGrimSteward() override { journal_.add("offer grim steward"); }
    void offerHeroAtSite(City*) override { journal_.add("offer hero"); }
    void offerGrimStewardResurrection(City*) override { journal_.add("offer resurrection"); }
    void offerEmergingHero(City&) override { journal_.add("emerging hero"); }
    void offerMercenaries(City&) override { journal_.add("mercenaries"); }
    void centerCameraOn(int x, int y) override {
        journal_.add("camera: " + std::to_string(x) + "," + std::to_string(y));
    }
    void setWaitCursor(bool on) override { journal_.add(std::string("wait cursor: ") + (on ? "1" : "0")); }
    int postOverlayText(const std::string& text, int, int, int) override {
        journal_.add("overlay: " + text);
        return ++overlays;
    }
    void deleteOverlay(int id) override { journal_.add("overlay deleted: " + std::to_string(id)); }
    void doFrame() override { ++frames; }
    void tickPlayState() override {}
    void setSkinMode(int side) override { skinMode = side; }
    void clearMessageWindow() override {}
    void redrawMinimap() override {}
    void postMessage(const std::string& text) override { journal_.add("message: " + text); }
    Unit* selectUnitInStack(const std::vector<Unit*>& units) override {
        journal_.add("select unit: " + std::to_string(units.size()) + " offered");
        offered.push_back(units);
        if (unitPicks.empty())
            return nullptr;
        const int pick = unitPicks.front();
        unitPicks.pop_front();
        return pick >= 0 && pick < static_cast<int>(units.size()) ? units[pick] : nullptr;
    }
    int postMapPosGridSprite(const std::string& file, const zul::Point& grid,
                             const zul::Point& cell, bool loop, int framesPerSecond,
                             double scale) override {
        std::string line = "sprite: " + file + " " + std::to_string(grid.x) + "x" +
                           std::to_string(grid.y) + " at " + std::to_string(cell.x) + "," +
                           std::to_string(cell.y);
        if (loop)
            line += " loop";
        if (framesPerSecond != 0)
            line += " fps " + std::to_string(framesPerSecond);
        if (scale != 1.0)
            line += " scale " + std::to_string(scale).substr(0, 4);
        journal_.add(line);
        sprites.push_back({file, grid, cell, loop, framesPerSecond, scale});
        shown.push_back(nextDisplayId);
        return nextDisplayId++;
    }
    int postPulsingIcon(const std::string& file, const zul::Point& cell, int size) override {
        journal_.add("icon: " + file + " " + std::to_string(size) + " at " + std::to_string(cell.x) + "," +
                     std::to_string(cell.y));
        shown.push_back(nextDisplayId);
        return nextDisplayId++;
    }
    void deleteDisplayEvent(int id) override {
        journal_.add("display event deleted: " + std::to_string(id));
        markerCaptions.erase(id);
        for (auto it = shown.begin(); it != shown.end(); ++it)
            if (*it == id) {
                shown.erase(it);
                break;
            }
    }

    struct GridSprite {
        std::string file;
        zul::Point grid;
        zul::Point cell;
        bool loop = false;
        int framesPerSecond = 0;
        double scale = 1.0;
    };
    // The ids of the sprites and icons on the screen (posted, not deleted), in posting order.
    std::vector<int> shown;
    int nextDisplayId = 1;
    std::deque<int> unitPicks;
    std::vector<std::vector<Unit*>> offered;
    std::vector<GridSprite> sprites;
    void moveArmyDialog(Army& army) override { journal_.add("move dialog: " + std::to_string(army.id)); }
    void changeWeaponDialog(Army& army) override {
        journal_.add("change weapon dialog: " + std::to_string(army.id));
    }
    void rebuildDialog(Army& army) override { journal_.add("rebuild dialog: " + std::to_string(army.id)); }
    void indirectFireDialog(Army& army, int range, int archers) override {
        journal_.add("indirect fire: " + std::to_string(army.id) + " range " + std::to_string(range) +
                     " archers " + std::to_string(archers));
    }
    void embarkDialog(Army& army, int embark) override {
        journal_.add("embark: " + std::to_string(army.id) + " " + std::to_string(embark));
    }
    bool sacrificeDialog(int mana) override {
        journal_.add("sacrifice: " + std::to_string(mana) + " mana");
        return sacrificeAnswer;
    }
    qvx::EquipChoice cityEquipDialog(City&) override {
        journal_.add("equip dialog");
        return equipChoice;
    }
    int listDialog(const std::string& title, const std::vector<std::string>& entries, bool cancellable,
                   int selected, int* firstVisibleRow) override {
        journal_.add("list: " + title + " (" + std::to_string(entries.size()) + " entries)");
        lists.push_back({title, entries, cancellable, selected, firstVisibleRow ? *firstVisibleRow : -1});
        if (listPicks.empty())
            return -1;
        const int pick = listPicks.front();
        listPicks.pop_front();
        if (firstVisibleRow)
            *firstVisibleRow = pick;  // the player scrolled the pick to the top
        return pick;
    }
    std::string saveGameDialog() override {
        journal_.add("save dialog");
        if (saveAction)
            saveAction();
        return saveName;
    }
    std::string loadGameDialog(int mode, const std::string& pattern) override {
        journal_.add("load dialog: " + std::to_string(mode) + " " + pattern);
        return loadAction ? loadAction(mode, pattern) : std::string();
    }
    std::string loadReplayDialog() override {
        journal_.add("replay dialog");
        return replayName;
    }
    void checkForUpdatesDialog() override { journal_.add("check for updates"); }
    void afterActionReportDialog(const std::string& file, bool shift) override {
        journal_.add("after action report: " + file + (shift ? " shift" : ""));
    }
    void pictureMessageWithImages(const std::string& title, const std::string& text,
                                  const std::vector<qvx::DialogPicture>& pictures, int size) override {
        journal_.add("pages: " + title);
        messages.push_back({title, text, size});
        pagePictures = pictures;
    }
    void resetInfoPanelIndex() override { journal_.add("info panel reset"); }
    void followArmyStep(const zul::Point& from, const zul::Point& to) override {
        journal_.add("follow: " + std::to_string(from.x) + "," + std::to_string(from.y) + " -> " +
                     std::to_string(to.x) + "," + std::to_string(to.y));
    }

    bool unitsJoinDialog(const qvx::UnitsJoinQuestion& question) override {
        journal_.add("join: " + question.title + " " + question.who);
        joinQuestions.push_back(question);
        return joinAnswer;
    }
    void scoutInfoDialog(const ScoutReport& report, const std::string& direction) override {
        journal_.add("scout report: " + direction);
        scoutReports.push_back({report, direction});
    }
    void clearPlannedWalk() override { journal_.add("walk cleared"); }

    struct ScoutShown {
        ScoutReport report;
        std::string direction;
    };
    std::vector<qvx::UnitsJoinQuestion> joinQuestions;
    bool joinAnswer = false;
    std::vector<ScoutShown> scoutReports;
    bool largeYesNoDialog(const std::string& text) override {
        journal_.add("large yes/no: " + text);
        return yesNoAnswer;
    }
    bool attackInnerArmyDialog(StaticMapObj&, bool large) override {
        journal_.add(std::string("attack inner army: ") + (large ? "large" : "small"));
        return attackAnswer;
    }
    void offerEmergingUnitAtCity(City& city) override {
        journal_.add("offer emerging unit: " + std::to_string(city.id));
    }
    void offerCityElder(City& city) override { journal_.add("offer elder: " + std::to_string(city.id)); }
    bool smallYesNoDialog(const std::string& text) override {
        journal_.add("small yes/no: " + text);
        if (smallAnswers.empty())
            return yesNoAnswer;
        const bool answer = smallAnswers.front();
        smallAnswers.pop_front();
        return answer;
    }
    void smallOkDialog(const std::string& text) override { journal_.add("ok: " + text); }
    void boardTextDialog(const std::string& title, const std::string& text) override {
        journal_.add("board: " + title);
        messages.push_back({title, text, 0});
    }
    void objectiveMessage(const std::string& name, const std::string& description,
                          const qvx::DialogPicture&, int size) override {
        journal_.add("objective: " + name);
        messages.push_back({name, description, size});
    }
    void victoryDialog() override { journal_.add("victory"); }
    void gameScoreDialog(bool success) override {
        journal_.add(std::string("score: ") + (success ? "1" : "0"));
    }
    // "question: TEXT (N answers)"; the next of questionAnswers (none left: 0).
    int askQuestion(const std::string& text, const std::vector<std::string>& answers) override {
        journal_.add("question: " + text + " (" + std::to_string(answers.size()) + " answers)");
        if (questionAnswers.empty())
            return 0;
        const int answer = questionAnswers.front();
        questionAnswers.pop_front();
        return answer;
    }
    // "marker: X,Y for P"; the caption is kept in markerCaptions under the marker's id.
    int postObjectiveMarker(const zul::Point& cell, const std::string& caption, int player) override {
        journal_.add("marker: " + std::to_string(cell.x) + "," + std::to_string(cell.y) + " for " +
                     std::to_string(player));
        shown.push_back(nextDisplayId);
        markerCaptions[nextDisplayId] = caption;
        return nextDisplayId++;
    }
    void setMarkerCaption(int id, const std::string& caption) override { markerCaptions[id] = caption; }
    std::deque<int> questionAnswers;
    std::map<int, std::string> markerCaptions;
    qvx::DialogPicture dialogPicture(const std::string& datafile, const std::string& object,
                                     bool alpha) override {
        journal_.add("picture: " + datafile + "|" + object + (alpha ? "|alpha" : ""));
        return qvx::DialogPicture(nullptr, alpha);
    }
    bool slaveMarketQuestion(int count, int price, bool selling) override {
        journal_.add(std::string(selling ? "Sell " : "Buy ") + std::to_string(count) + " slaves for " +
                     std::to_string(price) + " gold?");
        return yesNoAnswer;
    }
    void offerDarkKnight(Portal&) override {
        journal_.add("offer: Dark Knight emerges!");
        if (onDarkKnightOffer)
            onDarkKnightOffer();
    }
    void offerPortalCreatures(Portal&, UnitProduceBaseEvent& event) override {
        journal_.add("offer: Creatures emerge! (" + std::to_string(event.getTemplateCount()) + " units)");
        if (acceptOffers)
            event.execute(false);
    }
    bool yesNoAnswer = false;
    bool attackAnswer = false;
    // The portal's offers: the creatures' event is run on acceptance; the knight's offer calls
    // back (a test makes and runs the knight's event there).
    bool acceptOffers = false;
    std::function<void()> onDarkKnightOffer;

    bool surrenderDialog(const std::string& name, const std::vector<Unit*>& units) override {
        journal_.add("surrender: " + name + " " + std::to_string(units.size()));
        return surrenderAnswer;
    }
    bool banditsJoinDialog(StaticMapObj& lair, int price, int upkeep) override {
        banditLair = &lair;
        journal_.add("bandits join: " + std::to_string(price) + " gold + " + std::to_string(upkeep) + " upkeep");
        return banditsJoinAnswer;
    }
    bool buyFoodCartDialog(int price) override {
        journal_.add("food cart: " + std::to_string(price));
        return foodCartAnswer;
    }
    bool offerHalflings(HalflingHome&, UnitProduceBaseEvent& event) override {
        journal_.add("halflings: " + std::to_string(event.getTemplateCount()) + " for " +
                     std::to_string(event.getTotalCost()));
        return hireAnswer;
    }
    void addDisplayEventViewer(int eventId, int playerId) override { viewers[eventId].insert(playerId); }
    void removeDisplayEventViewer(int eventId, int playerId) override { viewers[eventId].erase(playerId); }
    void showDisplayEventInComputerTurns(int eventId, bool shown) override {
        if (shown)
            hiddenInComputerTurns.erase(eventId);
        else
            hiddenInComputerTurns.insert(eventId);
    }
    // The display events' listed viewers and those hidden in computer players' turns.
    std::map<int, std::set<int>> viewers;
    std::set<int> hiddenInComputerTurns;
    bool surrenderAnswer = false;
    bool banditsJoinAnswer = false;
    StaticMapObj* banditLair = nullptr;  // the lair whose band was offered last
    bool foodCartAnswer = false;
    bool hireAnswer = false;
    std::deque<bool> smallAnswers;  // none left: yesNoAnswer

    struct ListShown {
        std::string title;
        std::vector<std::string> entries;
        bool cancellable = true;
        int selected = -1;
        int firstVisibleRow = -1;  // -1: none asked for
    };
    std::string saveName;  // what the save dialog answers
    std::function<void()> saveAction;  // what the save dialog does (none: nothing is written)
    int skinMode = -1;  // the side the play skin was last given
    std::string replayName;  // what the replay dialog answers
    // What the load dialog does and answers (none: it is left).
    std::function<std::string(int, const std::string&)> loadAction;
    std::vector<qvx::DialogPicture> pagePictures;
    std::vector<ListShown> lists;
    std::deque<int> listPicks;
    bool sacrificeAnswer = false;
    qvx::EquipChoice equipChoice;

    struct Message {
        std::string title;
        std::string text;
        int size = 0;
    };
    std::vector<Message> messages;
    bool beginTurn = true;
    bool passwordAdmits = true;  // what the password entry answers ("enter password: P")
    int overlays = 0;
    int frames = 0;

private:
    TurnJournal& journal_;
};

class FakeGameLogic : public qvx::GameLogicService {
public:
    explicit FakeGameLogic(TurnJournal& journal) : journal_(journal) {}
    qvx::ProfileInfo profile() override { return profileInfo; }
    void goToGameMenu(bool resumable) override {
        journal_.add(std::string("game menu: ") + (resumable ? "1" : "0"));
    }
    void gameOver(const std::string& outcome) override {
        journal_.add("game over: " + outcome);
        over = true;
    }
    bool cheatsEnabled() override { return cheats; }
    // "completed mission: UUID"; the profile's list keeps each Uuid once.
    void addCompletedMission(const std::string& uuid) override {
        journal_.add("completed mission: " + uuid);
        if (std::find(missions.begin(), missions.end(), uuid) == missions.end())
            missions.push_back(uuid);
    }
    std::vector<std::string> missions;
    bool over = false;
    bool cheats = false;
    qvx::ProfileInfo profileInfo;

private:
    TurnJournal& journal_;
};

// All four fakes over one journal, installed for the fixture's lifetime.
struct FakeTurnServices {
    TurnJournal journal;
    FakeWorldTurn world{journal};
    FakeComputerPlayers computers{journal};
    FakePlayScreen screen{journal};
    FakeGameLogic logic{journal};
    qvx::ScopedWorldTurnService worldScope{world};
    qvx::ScopedComputerPlayerService computersScope{computers};
    qvx::ScopedPlayScreenService screenScope{screen};
    qvx::ScopedGameLogicService logicScope{logic};
};

}  // namespace qvtest

#endif
