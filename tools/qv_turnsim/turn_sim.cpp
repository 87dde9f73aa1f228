#include "qv_turnsim/turn_sim.h"

#include "qv_turnsim/guarded_sites.h"
#include "qv_turnsim/order_step.h"
#include "qv_turnsim/site_step.h"
#include "qv_turnsim/skill_step.h"
#include "qv_turnsim/spell_step.h"
#include "qv_turnsim/wild_sites.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <typeinfo>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

#include "ai/bridge/computer_players.h"
#include "app/common/army_move.h"
#include "app/common/clock_service.h"
#include "app/common/end_turn.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/battle/battle_report_manager.h"
#include "army/unit_lists.h"
#include "rules/unit_template.h"
#include "sites/city.h"
#include "sites/portal.h"
#include "army/unit.h"
#include "campaign/action_hook.h"
#include "campaign/campaign.h"
#include "campaign/mission_file.h"
#include "app/common/game_logic.h"
#include "app/common/services.h"
#include "rules/army_template.h"
#include "rules/effect_state.h"
#include "rules/effect_template.h"
#include "rules/rules_block.h"
#include "sites/static_map_obj.h"
#include "sites/static_map_object_register.h"
#include "sites/static_object_deployer.h"
#include "world/random_names.h"
#include "sites/unit_produce_manager.h"
#include "world/game_play_settings.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/map_file.h"
#include "world/map_header.h"
#include "world/map_queries.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_holdings.h"
#include "world/saved_game.h"
#include "zul/log.h"
#include "zul/lzma_binding.h"
#include "zul/random.h"
#include "zul/split.h"
#include "zul/type_name.h"

namespace turnsim {

namespace {

// Dialogs are printed and answered at once: the end-turn dialog begins the next turn. The
// board that a human player's end of turn shows prints the turn it names (the one the next
// human plays); a human player defeated at the start of his turn is followed by the board
// again, for the next human.
class PrintingScreen : public qvx::PlayScreenService {
public:
    explicit PrintingScreen(std::ostream& out) : out_(out) {}
    // "Select unit": the first unit offered.
    Unit* selectUnitInStack(const std::vector<Unit*>& units) override {
        return units.empty() ? nullptr : units.front();
    }
    bool endTurnDialog(bool) override {
        if (current_player != nullptr && !current_player->isNeutral() && !current_player->isComputer())
            out_ << (current_player->isActive() ? "  end-turn board after player "
                                                : "  end-turn board after the defeat of player ")
                 << current_player->getId() << ": Turn " << get_next_turn_number() << "\n";
        return true;
    }
    void defeatDialog(Player& player) override {
        out_ << "  dialog: defeat of " << player.getName() << "\n";
    }
    void pictureMessage(const std::string& title, const std::string& text,
                        const qvx::DialogPicture&, int) override {
        out_ << "  dialog: " << title << ": " << oneLine(text) << "\n";
    }
    void offerGrimSteward() override { out_ << "  dialog: Grim Steward emerges!\n"; }
    // Where a computer's turn takes the view (its capital as the turn begins, nothing for its
    // boards); a human's centrings are left out.
    void centerCameraOn(int x, int y) override {
        if (current_player != nullptr && current_player->isComputer())
            out_ << "  view centred on " << zul::Point(x, y).toString() << " in player " << current_player->getId()
                 << "'s turn\n";
    }
    // Heroes and mercenaries are offered only while the game lets them emerge, as on screen.
    void offerHeroAtSite(City* city) override {
        if (city != nullptr && emerging())
            out_ << "  dialog: A Hero emerges!\n";
    }
    void offerGrimStewardResurrection(City*) override {
        out_ << "  dialog: Grim Steward has been resurrected!\n";
    }
    void offerEmergingHero(City&) override {
        if (emerging())
            out_ << "  dialog: A Hero emerges!\n";
    }
    void offerMercenaries(City&) override {
        if (emerging())
            out_ << "  dialog: Mercenaries emerge!\n";
    }
    // A mission's dialogs; a question takes its first answer; markers are numbered.
    void objectiveMessage(const std::string& title, const std::string& text, const qvx::DialogPicture&,
                          int) override {
        out_ << "  objective: " << title << ": " << oneLine(text) << "\n";
    }
    void victoryDialog() override { out_ << "  dialog: victory\n"; }
    void gameScoreDialog(bool success) override { out_ << "  dialog: score (" << (success ? "won" : "lost") << ")\n"; }
    int askQuestion(const std::string& text, const std::vector<std::string>& answers) override {
        out_ << "  question: " << text << " -> " << (answers.empty() ? std::string() : answers.front()) << "\n";
        return 0;
    }
    // The markers are printed in a mission only (a free game's quests have theirs too).
    int postObjectiveMarker(const zul::Point& cell, const std::string& caption, int player) override {
        if (printMarkers)
            out_ << "  marker " << nextMarker_ << " at " << cell.toString() << " for player " << player << ": "
                 << oneLine(caption) << "\n";
        return nextMarker_++;
    }
    void setMarkerCaption(int id, const std::string& caption) override {
        if (printMarkers)
            out_ << "  marker " << id << ": " << oneLine(caption) << "\n";
    }
    bool printMarkers = false;

private:
    static bool emerging() { return qvx::GamePlaySettings::instance.events.emerge; }
    int nextMarker_ = 1;
    static std::string oneLine(std::string text) {
        for (char& c : text)
            if (c == '\n')
                c = '|';
        return text;
    }
    std::ostream& out_;
};

// A game of computers only hands the turn on once a round: the end of turn then finds no
// human player after its cycle, which ends that round, not the game (the program's end of the
// game, which stops every further end of turn, is taken back).
class HeadlessGame : public qvx::GameLogicService {
public:
    explicit HeadlessGame(std::ostream& out) : out_(out) {}
    void goToGameMenu(bool) override { over = true; }
    void gameOver(const std::string& outcome) override {
        if (computersOnly && outcome == "No active human player is left.") {
            game_over = false;
            return;
        }
        out_ << "game over: " << outcome << "\n";
        over = true;
    }
    bool over = false;
    bool computersOnly = false;

private:
    std::ostream& out_;
};

// The number of units on one line of a turn report ("Deserted: 1 Orc archer, 2 Orc warriors";
// "-" or no such line: none).
std::int32_t units_in_report(const std::string& report, const std::string& label) {
    const std::size_t at = report.find(label);
    if (at == std::string::npos)
        return 0;
    std::int32_t count = 0;
    std::istringstream line(report.substr(at + label.size(), report.find('\n', at) - at - label.size()));
    std::string entry;
    while (std::getline(line, entry, ','))
        count += std::atoi(entry.c_str());
    return count;
}

// The world's turn as the game runs it, keeping for each player what its latest new turn
// brought and cost in gold: the income of its sites and the wages paid (read right after the
// wages are paid, where the turn drops its old battle reports), and what the production pass
// charged; and how its units fared: those left unpaid (gold or mana), those that deserted or
// left the service at the end of its previous turn (its turn report, not yet shown), and those
// hungry once the turn has fed and starved them (read where the production pass begins, right
// after; a bandits' prisoner is fed by its jailers, not counted).
class LedgerWorldTurn : public qvx::WorldTurnService {
public:
    struct Ledger {
        std::int32_t income = 0;
        std::int32_t wages = 0;
        std::int32_t production = 0;
        std::int32_t turn = 0;
        std::int32_t unpaid = 0;
        std::int32_t hungry = 0;
        std::int32_t deserted = 0;
        std::int32_t disbanded = 0;
        bool seen = false;
    };

    void dropOldBattleReports() override {
        qvx::WorldTurnService::dropOldBattleReports();
        if (current_player == nullptr)
            return;
        Ledger& ledger = ledgers[current_player->getId()];
        ledger.seen = true;
        ledger.income = current_player->getMoneyIncome();
        ledger.wages = 0;
        ledger.unpaid = 0;
        for (const Unit* unit : PlayerUtil::getPlayerUnits(*current_player)) {
            if (!pays_in_mana(*unit))
                ledger.wages += static_cast<std::int32_t>(unit->wage);
            if (unit->effects.has(eUpkeepNotReceivedEffect) || unit->effects.has(eManaUpkeepNotReceivedEffect))
                ++ledger.unpaid;
        }
        ledger.turn = turn_counter;
        const std::string report = current_player->getLastTurnStatistics().getReport();
        ledger.deserted = units_in_report(report, "Deserted: ");
        ledger.disbanded = units_in_report(report, "Disbanded: ");
    }
    void processProductionEvents(Player& player) override {
        Ledger& ledger = ledgers[player.getId()];
        ledger.hungry = 0;
        for (const Unit* unit : PlayerUtil::getPlayerUnits(player))
            ledger.hungry += unit->effects.has(eHungryEffect) && !unit->effects.has(eImprisonedEffect) ? 1 : 0;
        const float before = player.getGold();
        qvx::WorldTurnService::processProductionEvents(player);
        ledger.production = static_cast<std::int32_t>(before - player.getGold());
    }

    std::map<int, Ledger> ledgers;
};

const char* side_name(const Player& player) {
    switch (player.getSide()) {
    case Player::kMen: return "men";
    case Player::kDwarves: return "dwarves";
    case Player::kDark: return "dark";
    case Player::kNeutral: return "neutral";
    default: return "?";
    }
}

// What the player whose turn it is sees after the fog of war of its turn: the cells its and
// its allies' armies and sites have seen, and the other players' armies that stand on a cell
// seen better than they hide.
void print_sight(std::ostream& out) {
    if (current_player == nullptr)
        return;
    int seen = 0;
    for (int y = 0; y < map_height && y < map_grid_height; ++y)
        for (int x = 0; x < map_width && x < map_grid_width; ++x)
            seen += get_map_pos(x, y)->visibility > 0 ? 1 : 0;
    int others = 0;
    int visible = 0;
    for (const Army* army : Army::list) {
        if (army == nullptr || !army->isInUse() || army->aboard || army->owner == current_player->getId())
            continue;
        ++others;
        visible += army->isVisibleIn(army->getMapPos()) ? 1 : 0;
    }
    out << "  sight of player " << current_player->getId() << ": " << seen << " cells, "
        << visible << " of " << others << " other armies\n";
}

// What the latest new turn of each player that had one brought and cost in gold, and how its
// units fared.
void print_ledgers(std::ostream& out, const LedgerWorldTurn& ledger) {
    for (const auto& [id, turn] : ledger.ledgers)
        if (turn.seen)
            out << "  gold of player " << id << "'s turn: income " << turn.income << ", wages " << turn.wages
                << ", production " << turn.production << "\n"
                << "  upkeep of player " << id << "'s turn " << turn.turn << ": unpaid " << turn.unpaid
                << ", hungry " << turn.hungry << ", deserted " << turn.deserted << ", disbanded "
                << turn.disbanded << "\n";
}

// Each active player's gold, mana, units, armies, cities and what one batch of its castles
// costs; with a ledger, what the latest new turn of each player that had one brought in gold
// and cost it.
void print_players(std::ostream& out, const LedgerWorldTurn* ledger = nullptr) {
    for (const Player* player : Player::list) {
        if (player == nullptr || !player->isActive())
            continue;
        out << "  player " << player->getId() << " (" << side_name(*player) << ", "
            << (player->isComputer() ? "computer" : "human") << "): gold " << std::fixed
            << std::setprecision(1) << player->getGold() << ", mana " << player->getMana()
            << ", units " << PlayerUtil::getPlayerUnits(*player).size() << ", armies "
            << PlayerUtil::getPlayerArmies(*player).size() << ", cities "
            << PlayerUtil::getPlayerCities(player).size() << ", production " << player->getCitiesProduction()
            << "\n";
    }
    if (ledger != nullptr)
        print_ledgers(out, *ledger);
}

// The sites in use by kind (class name), in name order: "sites at start: BanditLair 5, ...".
void print_sites(std::ostream& out, const char* when) {
    std::map<std::string, int> counts;
    for (const StaticMapObj* site : zul::HasGlobalArray<StaticMapObj>::array)
        if (site->isInUse()) {
            std::string kind = zul::class_type_name(typeid(*site));
            if (kind.rfind("class ", 0) == 0)
                kind.erase(0, 6);
            ++counts[kind];
        }
    out << "sites at " << when << ":";
    const char* separator = " ";
    for (const auto& entry : counts) {
        out << separator << entry.first << " " << entry.second;
        separator = ", ";
    }
    out << "\n";
}

// The castles of each people with the names drawn for them, and how many of those names differ:
// "castle names: men 6 castles 6 names, dwarves 2 castles 2 names".
void print_castle_names(std::ostream& out) {
    std::map<std::string, int> castles[2];
    for (const City* city : City::list)
        if (city->isInUse() && (city->isMen() || city->isDwarven()))
            ++castles[city->isMen() ? 0 : 1][city->name];
    const auto count = [](const std::map<std::string, int>& names) {
        int all = 0;
        for (const auto& entry : names)
            all += entry.second;
        return all;
    };
    out << "castle names: men " << count(castles[0]) << " castles " << castles[0].size() << " names, dwarves "
        << count(castles[1]) << " castles " << castles[1].size() << " names\n";
}

// The map's header with each slot's alternative chosen by the control asked for: the first
// alternative that is played by the computer (or not) as asked; the map's choice otherwise.
MapHeader choose_slots(const MapHeaderValues& values, const std::vector<Control>& controls) {
    MapHeader header(values);
    const auto alternatives = header.splitPlayerValues();
    for (std::size_t slot = 0; slot < controls.size() && slot < alternatives.size(); ++slot) {
        if (controls[slot] == Control::kMap)
            continue;
        const bool computer = controls[slot] == Control::kComputer;
        for (std::size_t i = 0; i < alternatives[slot].size(); ++i) {
            const bool isComputer = alternatives[slot][i].find("[ai]") != std::string::npos;
            if (isComputer == computer) {
                header.selections[slot] = static_cast<std::int32_t>(i);
                break;
            }
        }
    }
    return header;
}

// The play state is current while its tick runs (so that a mission won or lost there goes back
// to the menu); at other times the game runs as a tool, unpaced and without frames.
class HeadlessDisplay : public qvx::DisplayService {
public:
    bool isPlayStateCurrent() override { return ticking; }
    bool ticking = false;
};

HeadlessDisplay* headless_display = nullptr;

// One tick of the play state, as the program runs it each frame.
void play_tick() {
    if (headless_display != nullptr)
        headless_display->ticking = true;
    qvx::campaign::campaign_tick();
    if (headless_display != nullptr)
        headless_display->ticking = false;
}

// The computer and neutral players' turns tick the play state once their new turn has begun,
// as the program does on screen: the hooks of their turn start go to their own listeners.
class TickingComputerPlayers : public ai::AgentComputerPlayers {
public:
    void executeCommandsForPlayer(Player& player) override {
        if (player.isNeutral())
            play_tick();
        ai::AgentComputerPlayers::executeCommandsForPlayer(player);
    }
    void runPatternsAndCommands(Player& player) override {
        play_tick();
        ai::AgentComputerPlayers::runPatternsAndCommands(player);
    }
};

bool load_map_game(const Options& options, std::ostream& out) {
    std::ifstream in(options.map, std::ios::binary);
    if (!in) {
        out << "qv_turnsim: cannot open " << options.map << "\n";
        return false;
    }
    MapHeaderValues values;
    load_map_header(in, values);
    const MapHeader header = choose_slots(values, options.controls);
    init_all_obj_lists();
    if (!load_map(options.map, header)) {
        out << "qv_turnsim: the map " << options.map << " was refused\n";
        return false;
    }
    // The map's starting armies, as a new game places them (a mission places its own).
    if (options.mission.empty())
        qvx::load_army_templates_for_map(options.map);
    // A slot whose alternatives do not offer the control asked for is set directly.
    for (std::size_t slot = 0; slot < options.controls.size(); ++slot) {
        Player* player = PlayerUtil::getPlayerById(static_cast<std::int32_t>(slot) + 1);
        if (player == nullptr || options.controls[slot] == Control::kMap)
            continue;
        player->setControl(options.controls[slot] == Control::kComputer ? Player::kComputer
                                                                        : Player::kHuman);
    }
    return true;
}

// The play state's ticks after a hand-off: the current player's posted hooks go to its
// listeners, then the turn's expired listeners expire (unless hook processing is stopped), then
// the campaign's checks. Without a campaign nothing listens and the hooks are dropped; a
// mission's objectives post hooks of their own and move the phases on, which the next ticks
// take (as many as it needs, up to a bound). None may be left waiting.
void hook_step(std::ostream& out) {
    qvx::ActionHookTracker& hooks = qvx::game_hook_tracker();
    if (current_player == nullptr || hooks.isStopped())
        return;
    const qvx::campaign::Campaign& campaign = qvx::game_campaign();
    for (int tick = 0; tick < 16 && current_player != nullptr; ++tick) {
        const std::map<int, int> phases = campaign.phases;
        play_tick();
        if (hooks.getPostedQueue().empty() && phases == campaign.phases)
            break;
    }
    const std::size_t waiting = hooks.isStopped() ? 0 : hooks.getPostedQueue().size();
    ZUL_LOG_INFO("turnsim::hook_step") << "hooks waiting after the hook step: " << waiting;
    if (waiting != 0)
        out << "qv_turnsim: " << waiting << " hooks left waiting after the hook step\n";
}

// Ten units of each template in an army of each player, both on the cell of player 2's
// capital (the map's middle without one). The advisor first fights the battle ten times unseen
// on copies of the units; then player 1 attacks from the map, as the mover does. Both are
// printed; whatever is left of the armies then leaves the game.
void skirmish(const Options& options, std::ostream& out) {
    Player* attacker = PlayerUtil::getPlayerById(1);
    Player* defender = PlayerUtil::getPlayerById(2);
    if (attacker == nullptr || defender == nullptr) {
        out << "  skirmish: the map has no players 1 and 2\n";
        return;
    }
    const City* capital = defender->getCapital();
    const zul::Point field = capital != nullptr ? capital->getCenter()
                                                : zul::Point(map_width / 2, map_height / 2);
    const auto levy = [&field](int templateId, Player* owner) {
        Army* army = Army::createItemAt(field.x, field.y, owner);
        std::vector<Unit*> units;
        for (int i = 0; i < 10; ++i)
            units.push_back(new_unit_from_template(get_unit_template(templateId), owner));
        army->addUnits(units);
        return army;
    };
    Army* defending = levy(options.skirmishDefender, defender);
    Army* attacking = levy(options.skirmishAttacker, attacker);
    int advisorWins = 0;
    for (int run = 0; run < 10; ++run) {
        battle::Battle silent;
        advisorWins += silent.simulate(attacking, defending, nullptr) ? 1 : 0;
    }
    const UnitTemplate& attackerKind = get_unit_template(options.skirmishAttacker);
    const UnitTemplate& defenderKind = get_unit_template(options.skirmishDefender);
    out << "  skirmish at " << field.toString() << (capital != nullptr ? " (castle)" : "")
        << ": 10 " << attackerKind.typeName << " of player 1 against 10 " << defenderKind.typeName
        << " of player 2: the advisor's attacker wins " << advisorWins << " of 10\n";
    const std::size_t reportsBefore = battle::BattleReportManager::instance().getReports().size();
    battle::Battle b;
    const bool won = b.run_battle(attacking, defending, nullptr);
    const auto left = [](const Army* army) {
        if (army == nullptr || !army->isInUse())
            return std::string("0 with 0 hp");
        return std::to_string(army->getUnitCount()) + " with " +
               std::to_string(sum_unit_stat(army->getUnits(), 2, 0)) + " hp";
    };
    out << "  skirmish fought: " << b.roundCounter << " rounds"
        << (b.roundLimitReached ? ", undecided" : "") << "; player " << (won ? 1 : 2)
        << " has won; left " << left(attacking) << " against " << left(defending) << "; "
        << battle::BattleReportManager::instance().getReports().size() - reportsBefore
        << " report(s)\n";
    for (Army* army : {attacking, defending})
        if (army->isInUse())
            del_army(army->id, true);
}

// Every castle and portal of the player passes to the next active player after him (not the
// neutral one), as if taken; the dark side's seat and portals too, which no siege takes.
void storm(int stormed, std::ostream& out) {
    Player* loser = PlayerUtil::getPlayerById(stormed);
    Player* taker = nullptr;
    for (std::int32_t step = 1; loser != nullptr && taker == nullptr && step < player_count; ++step) {
        Player* next = PlayerUtil::getPlayerById((stormed + step) % player_count);
        if (next != nullptr && next->isActive() && !next->isNeutral())
            taker = next;
    }
    if (loser == nullptr || taker == nullptr || !loser->isActive()) {
        out << "  storm: no active player " << stormed << " and another to take his castles\n";
        return;
    }
    int castles = 0;
    int portals = 0;
    for (City* city : PlayerUtil::getPlayerCities(loser)) {
        city->setOwner(taker);
        ++castles;
    }
    for (Portal* portal : Portal::list)
        if (portal != nullptr && portal->isInUse() && portal->owner == stormed) {
            portal->setOwner(taker);
            ++portals;
        }
    out << "  storm: player " << taker->getId() << " takes " << castles << " castle(s) and " << portals
        << " portal(s) of player " << stormed << "\n";
}

void hand_turn_on(std::ostream& out, const Options& options) {
    end_turn(true);
    hook_step(out);
    if (current_player == nullptr || current_player->isComputer())
        return;
    if (options.spells)
        cast_spells(out);
    if (options.orders)
        give_orders(out);
    if (options.skills)
        use_skills(out);
}

}  // namespace

bool parse_controls(const std::string& text, std::vector<Control>& controls) {
    controls.clear();
    std::vector<std::string> words;
    zul::split(text, ',', words);
    for (const std::string& word : words) {
        if (word == "human")
            controls.push_back(Control::kHuman);
        else if (word == "ai")
            controls.push_back(Control::kComputer);
        else if (word == "map")
            controls.push_back(Control::kMap);
        else
            return false;
    }
    return !controls.empty() && controls.size() <= 4;
}

namespace {

// A new game on the map: the map loaded, its random sites placed, the start of play (the
// neutral turn of the first player, then the hand-off to the first human player), and the
// skirmish when one is asked for.
// The start of play, as the play screen begins a new game: the neutral turn of the first
// player, then the hand-off to the first human player.
void begin_play(const Options& options, HeadlessGame& game, std::ostream& out) {
    current_player_index = 0;
    current_player = Player::list.at(0);
    game.computersOnly = PlayerUtil::countActiveHumanPlayers() == 0;
    StaticMapObjectRegister::instance().clearVisualEvents();
    StaticMapObjectRegister::instance().recreateVisualEvents();
    current_player->neutralTurn();
    hand_turn_on(out, options);
}

// Every army in use with its owner, cell and units, in pool order.
void print_armies(std::ostream& out, const char* when) {
    for (const Army* army : Army::list)
        if (army != nullptr && army->isInUse())
            out << "army at " << when << ": player " << army->owner << " at " << zul::Point(army->x, army->y).toString() << ", "
                << army->getUnitCount() << " units\n";
}

// A mission in place of a free game: the file read whole, its map loaded without the map's
// armies, the difficulty set, the mission taken and started (its player set-up, armies and
// sites, AI commands and welcome outcome), then the start of play.
bool start_mission(Options options, HeadlessGame& game, std::ostream& out) {
    qvx::campaign::MissionFile mission;
    try {
        mission = qvx::campaign::read_mission_file(options.mission);
    } catch (const std::exception& e) {
        out << "qv_turnsim: the mission " << options.mission << " was refused: " << e.what() << "\n";
        return false;
    }
    options.map = mission.campaign.map;
    options.controls.clear();
    if (!load_map_game(options, out))
        return false;
    reset_play_globals();
    game::current_game_logic().gameType.mode = game::GameType::kCampaignMission;
    qvx::campaign::Campaign& campaign = qvx::game_campaign();
    campaign.take(std::move(mission));
    qvx::GamePlaySettings::instance.difficulty.difficulty = options.difficulty;
    out << "mission: " << campaign.name << " on " << campaign.map << ", difficulty " << options.difficulty << ", "
        << campaign.objectives.size() << " objectives\n";
    campaign.start();
    out << "objectives kept: " << campaign.objectives.size() << "\n";
    print_armies(out, "round 0");
    print_sites(out, "start");
    print_players(out);
    begin_play(options, game, out);
    return true;
}

bool start_new_game(const Options& options, HeadlessGame& game, std::ostream& out) {
    if (!options.mission.empty())
        return start_mission(options, game, out);
    if (!load_map_game(options, out))
        return false;
    reset_play_globals();
    qvx::GamePlaySettings& settings = qvx::GamePlaySettings::instance;
    settings.creatures = options.creatures;
    settings.resources = options.resources;
    settings.plants = options.plants;
    if (const Player* neutral = PlayerUtil::getNeutralPlayer())
        out << "neutral units before the random sites: " << PlayerUtil::getPlayerUnits(*neutral).size() << "\n";
    stobj::algo::StaticObjectDeployer::deployAll();
    if (options.spells)
        give_casters(out);
    if (options.skills)
        give_skilled_parties(out);
    print_sites(out, "start");
    print_castle_names(out);
    print_wild_sites(out, "start");
    print_guarded_sites(out, "start");
    print_neutral_units(out, "start");
    print_players(out);
    quest_trials(out);
    print_quest_sites(out);
    begin_play(options, game, out);
    if (options.skirmishAttacker >= 0)
        skirmish(options, out);
    if (options.storm > 0)
        storm(options.storm, out);
    return true;
}

// A saved game in place of the new game: it goes on from the turn it was saved in.
void load_saved_game(const Options& options, HeadlessGame& game, std::ostream& out) {
    load_game(options.loadFile);
    game.computersOnly = PlayerUtil::countActiveHumanPlayers() == 0;
    out << "loaded " << options.loadFile << ": turn " << turn_counter << ", player " << current_player_index
        << "\n";
    print_sites(out, "start");
    print_players(out);
}

// Every site in use with its owner.
std::map<const StaticMapObj*, std::int32_t> site_owners() {
    std::map<const StaticMapObj*, std::int32_t> owners;
    for (const StaticMapObj* site : zul::HasGlobalArray<StaticMapObj>::array)
        if (site->isInUse())
            owners[site] = site->owner;
    return owners;
}

// The first round in which units stood above their maximum hit points (a berserk's rage
// excepted), how many, and one of them: "Dark Knight 55/38".
struct HitPointsAboveMaximum {
    int round = 0;
    int units = 0;
    std::string example;
};

void note_hit_points_above_maximum(int round, HitPointsAboveMaximum& seen) {
    if (seen.round != 0)
        return;
    for (const Unit* unit : Unit::list) {
        if (!unit->isInUse() || unit->hitPoints <= unit->maxHitPoints || unit->effects.has(eBerserkRageEffect))
            continue;
        if (seen.units++ == 0) {
            const UnitTemplate* kind = unit->getTemplate();
            seen.example = (kind != nullptr ? kind->typeName : std::string("unit")) + " " +
                           std::to_string(unit->hitPoints) + "/" + std::to_string(unit->maxHitPoints);
        }
    }
    if (seen.units > 0)
        seen.round = round;
}

// "hit points above the maximum: none", or the first round that had some.
void print_hit_points_above_maximum(std::ostream& out, const HitPointsAboveMaximum& seen) {
    out << "hit points above the maximum: ";
    if (seen.units == 0)
        out << "none\n";
    else
        out << seen.units << " unit(s) in round " << seen.round << " (" << seen.example << ")\n";
}

// What the computer players took, by blocks of ten rounds (keyed by the block's first round):
// castles and other sites, and how many of each were the neutral side's.
struct Conquests {
    struct Block {
        int sites = 0;
        int neutralSites = 0;
        int castles = 0;
        int neutralCastles = 0;
    };
    std::map<int, Block> blocks;
    int rounds = 0;
};

bool is_computer_player(std::int32_t id) {
    const Player* player = PlayerUtil::getPlayerById(id);
    return player != nullptr && player->isComputer() && !player->isNeutral();
}

// The sites that changed owner since the snapshot, in the order of the site array; those that
// a computer player took count in the round's block.
void print_captures(std::ostream& out, const std::map<const StaticMapObj*, std::int32_t>& before, int round,
                    Conquests& conquests) {
    conquests.rounds = round;
    for (const StaticMapObj* site : zul::HasGlobalArray<StaticMapObj>::array) {
        const auto was = before.find(site);
        if (!site->isInUse() || was == before.end() || was->second == site->owner)
            continue;
        out << "  " << site->getTypeName() << " at " << site->getPosition().toString() << " taken: player "
            << was->second << " -> player " << site->owner << "\n";
        if (!is_computer_player(site->owner))
            continue;
        Conquests::Block& block = conquests.blocks[(round - 1) / 10 * 10 + 1];
        const bool fromNeutral = was->second == 0;
        if (dynamic_cast<const City*>(site) != nullptr) {
            ++block.castles;
            block.neutralCastles += fromNeutral ? 1 : 0;
        } else {
            ++block.sites;
            block.neutralSites += fromNeutral ? 1 : 0;
        }
    }
}

// "taken by computer players in rounds 1 to 10: sites 3 (2 neutral), castles 1 (0 neutral)",
// a line for every ten rounds played (the last block may be shorter); nothing in a game
// without a computer player.
void print_conquests(std::ostream& out, const Conquests& conquests, bool computers) {
    if (!computers)
        return;
    for (int first = 1; first <= conquests.rounds; first += 10) {
        const auto found = conquests.blocks.find(first);
        const Conquests::Block block = found != conquests.blocks.end() ? found->second : Conquests::Block();
        out << "taken by computer players in rounds " << first << " to " << std::min(first + 9, conquests.rounds)
            << ": sites " << block.sites << " (" << block.neutralSites << " neutral), castles " << block.castles
            << " (" << block.neutralCastles << " neutral)\n";
    }
}

// A game of computers only: the players that lost their capital (the dark side its portals as
// well) are out; when every player left is allied with every other, they have won. True when
// the game is over.
bool retire_defeated(std::ostream& out) {
    std::vector<Player*> left;
    for (Player* player : Player::list) {
        if (player == nullptr || !player->isActive() || player->isNeutral())
            continue;
        if (is_player_defeated(*player)) {
            player->setActive(false);
            out << "  player " << player->getId() << " is out\n";
        } else {
            left.push_back(player);
        }
    }
    for (const Player* a : left)
        for (const Player* b : left)
            if (a != b && !a->isAlliedWith(*b))
                return false;
    if (left.empty()) {
        out << "game over: no player is left\n";
        return true;
    }
    out << "winner:";
    for (const Player* player : left)
        out << " player " << player->getId();
    out << "\n";
    return true;
}

// A seed for the round that begins at the turn: the same for a game played on and for one
// loaded from a save made at that turn.
std::uint32_t round_seed(unsigned seed, std::int32_t turn) {
    return static_cast<std::uint32_t>(seed) * 2654435761u + static_cast<std::uint32_t>(turn) * 40503u + 1u;
}

}  // namespace

int run(const Options& options, std::ostream& out) {
    PrintingScreen screen(out);
    screen.printMarkers = !options.mission.empty();
    HeadlessGame game(out);
    LedgerWorldTurn world;
    qvx::ScopedPlayScreenService screenScope(screen);
    qvx::ScopedGameLogicService gameScope(game);
    qvx::ScopedWorldTurnService worldScope(world);
    // Armies step by the game's own rules; computer players play with the army AI and agents.
    qvx::ArmyMover mover;
    qvx::ScopedArmyOrderService moverScope(mover);
    TickingComputerPlayers computers;
    qvx::ScopedComputerPlayerService computersScope(computers);
    // Battles are seeded by the clock: the seed stands for the time, so a run repeats.
    qvx::FixedClock clock(options.seed);
    qvx::ScopedClockService clockScope(clock);
    HeadlessDisplay display;
    qvx::ScopedDisplayService displayScope(display);
    headless_display = &display;
    int code = 0;
    ZUL_LOG_INFO("turnsim::run") << "game on " << (options.loadFile.empty() ? options.map : options.loadFile);
    // Whatever an earlier game of the process left behind is gone: a game played after
    // another repeats a game played alone.
    qvx::reset_game_state();
    try {
        zul::srand(options.seed);
        load_rules_data();
        // The name lists, as the game reads them: castles, heroes and soldiers are named (an
        // empty list draws no number, so a run without them took other random draws).
        init_names();
        if (!options.loadFile.empty() || !options.saveFile.empty())
            zul::init_lzma_library();
        bool started = true;
        if (options.loadFile.empty())
            started = start_new_game(options, game, out);
        else
            load_saved_game(options, game, out);
        if (started) {
            // The first turns of play, before the first round.
            if (options.loadFile.empty())
                print_ledgers(out, world);
            bool computers = false;
            for (const Player* player : Player::list)
                computers = computers || (player != nullptr && player->isActive() && is_computer_player(player->getId()));
            Conquests conquests;
            HitPointsAboveMaximum aboveMaximum;
            for (int round = 1; round <= options.rounds && !game.over; ++round) {
                const std::int32_t turn = turn_counter;
                if (options.reseedEachRound)
                    zul::srand(round_seed(options.seed, turn));
                const std::map<const StaticMapObj*, std::int32_t> owners = site_owners();
                if (game.computersOnly) {
                    // One end of turn plays every computer and the neutral player once.
                    hand_turn_on(out, options);
                } else {
                    // Every human player in turn ends at once, until the turn counter moves on.
                    for (int step = 0; step < player_count && turn_counter == turn && !game.over; ++step)
                        hand_turn_on(out, options);
                }
                out << "round " << round << ", turn " << turn_counter << "\n";
                print_captures(out, owners, round, conquests);
                if (game.computersOnly && !game.over)
                    game.over = retire_defeated(out);
                print_players(out, &world);
                print_quest_sites(out);
                print_sight(out);
                note_hit_points_above_maximum(round, aboveMaximum);
            }
            print_conquests(out, conquests, computers);
            print_hit_points_above_maximum(out, aboveMaximum);
            print_sites(out, "end");
            print_wild_sites(out, "end");
            print_guarded_sites(out, "end");
            print_neutral_units(out, "end");
            // The game ends: its production queue is emptied, as when the program leaves a game
            // (after the save, which keeps it).
            out << "production events at end: " << unitProduceManager.getEventCount() << "\n";
            if (!options.saveFile.empty()) {
                save_game(options.saveFile);
                out << "saved " << options.saveFile << ": turn " << turn_counter << "\n";
            }
            unitProduceManager.deleteAllEvents();
        } else {
            code = 1;
        }
    } catch (const std::exception& e) {
        out << "qv_turnsim: stopped by an exception: " << e.what() << "\n";
        code = 1;
    }
    qvx::reset_game_state();
    release_rules_data();
    headless_display = nullptr;
    return code;
}

}  // namespace turnsim
