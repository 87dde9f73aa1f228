// The player's side of the turn cycle: the end of a turn (deaths of weakness, disbanding,
// desertion and the turn summary), the ordered steps of a new turn, the computer player's
// turn with its frame loop, and the neutral player's turn. end_turn (app/common/end_turn.h)
// calls them in the hand-off order.
#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "abilities/spell_force.h"
#include "app/common/quorvane_config.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "army/unit.h"
#include "campaign/action_hook.h"
#include "rules/effect_state.h"
#include "rules/skill_handler.h"
#include "rules/unit_template.h"
#include "sites/city.h"
#include "sites/site_mixins.h"
#include "sites/static_map_obj.h"
#include "world/game_play_settings.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/player_holdings.h"
#include "app/common/end_turn.h"
#include "world/turn_cycle.h"
#include "world/turn_notices.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/random.h"
#include "zul/system.h"

std::int32_t measured_fps = 0;

void set_new_turn_action_done(Player& player, bool done) {
    ZUL_LOG_INFO("Player::setNewTurnActionDone")
        << "Player::setNewTurnActionDone() -> " << (done ? 1 : 0) << ", " << player.getName();
    player.setNewTurnActionDone(done);
}

std::string format_type_counts(const std::map<std::int32_t, std::int32_t>& counts) {
    if (counts.empty())
        return "-";
    std::string text;
    for (const auto& [templateId, count] : counts) {
        if (!text.empty())
            text += ", ";
        const UnitTemplate unitTemplate = get_unit_template(templateId);
        text += (zul::Format("%1% %2%") % count %
                 (count == 1 ? unitTemplate.typeName : unitTemplate.typeNamePl))
                    .str();
    }
    return text;
}

namespace {

std::int64_t clock_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The desertion roll of an unpaid unit: 25 percent per level of the effect.
bool rolls_desertion(const qvx::Effect& unpaid) {
    const int chance = 25 * unpaid.level;
    ZUL_LOG_INFO("Player::onEndOfTurn") << "chance to desert = " << chance;
    return zul::rand15() % 100 < chance;
}

}  // namespace

FramePace::FramePace()
    : interval_(1000 / std::max(1, get_config_fps())), frameStart_(clock_ms()), secondStart_(frameStart_) {}

void FramePace::resume() { interval_ = 1000 / std::max(1, get_config_fps()); }

bool FramePace::due() {
    const std::int64_t now = clock_ms();
    if (now - frameStart_ < interval_)
        return false;
    frameStart_ = now;
    if (frameStart_ > secondStart_ + 1000) {
        measured_fps = frames_;
        secondStart_ = now;
        frames_ = 0;
    }
    ++frames_;
    return true;
}

namespace {

FramePace& computer_turn_pace() {
    static FramePace pace;
    return pace;
}

}  // namespace

void computer_turn_frame() {
    if (computer_turn_pace().due())
        draw_turn_frame();
}

namespace {

// The neutral player's turn handed on in the turn cycle keeps the screen going between its
// steps as a computer's does (a game's first neutral turn, before its first board, draws none).
void neutral_turn_frame() {
    if (turn_cycle_running())
        computer_turn_frame();
}

}  // namespace

void Player::onEndOfTurn() {
    ZUL_LOG_INFO("Player::onEndOfTurn") << "Player::onEndOfTurn()";
    // A spell still waiting for its target belongs to this turn: the next player's click must
    // not set it off (nothing has been charged for it).
    qvx::clear_spell_events();
    std::map<std::int32_t, std::int32_t> died;
    std::map<std::int32_t, std::int32_t> disbanded;
    std::map<std::int32_t, std::int32_t> deserted;
    for (Unit* unit : PlayerUtil::getPlayerUnits(*this)) {
        // A dark lord's death earlier in this loop takes his side's creatures with him.
        if (!unit->isInUse())
            continue;
        const bool weak = unit->effects.has(eDeathWeakness);
        const qvx::Effect* service = unit->effects.find(eLimitedServiceEffect);
        const bool disband = service != nullptr && service->age >= service->level;
        bool desert = false;
        if (const qvx::Effect* unpaid = unit->effects.find(eManaUpkeepNotReceivedEffect))
            desert = rolls_desertion(*unpaid);
        if (!desert)
            if (const qvx::Effect* unpaid = unit->effects.find(eUpkeepNotReceivedEffect))
                desert = rolls_desertion(*unpaid);
        if (weak) {
            ++died[unit->type];
            ZUL_LOG_INFO("Player::onEndOfTurn") << "Unit dies from death weakness.";
            real_del_unit(unit->id);
        } else if (disband) {
            ++disbanded[unit->type];
            ZUL_LOG_INFO("Player::onEndOfTurn") << "Unit leaves.";
            real_del_unit(unit->id);
        } else if (desert) {
            ++deserted[unit->type];
            ZUL_LOG_INFO("Player::onEndOfTurn") << "Unit deserted.";
            real_del_unit(unit->id);
        } else {
            unit->effects.onEndOfTurn(*unit);
        }
    }
    lastTurnStatistics_.setReport("");
    if (!died.empty() || !disbanded.empty() || !deserted.empty())
        lastTurnStatistics_.setReport(
            (zul::Format("Died of weakness: %1%\nDisbanded: %2%\nDeserted: %3%") %
             format_type_counts(died) % format_type_counts(disbanded) % format_type_counts(deserted))
                .str());
    diplomaticMessages_.clear();
    set_new_turn_action_done(*this, false);
}

void Player::onNewTurn() {
    const char* const where = "Player::onNewTurn";
    const std::string stars = "***********************************************";
    ZUL_LOG_INFO(where) << stars;
    ZUL_LOG_INFO(where) << "New turn for " << getName() << (isComputer() ? " [AI]" : "");
    ZUL_LOG_INFO(where) << stars;
    ZUL_LOG_INFO(where) << "Player::onNewTurn() - BEGIN";

    if (!isNeutral()) {
        takeProfileName();
        if (qvx::GamePlaySettings::instance.playerPassword && !security_.isSet())
            qvx::play_screen().setupPasswordDialog(*this);
        collectIncome();
        clearWagesReceived();
        payWages();
        qvx::world_turn().dropOldBattleReports();
        if (City* capital = getCapital()) {
            const zul::Point centre = capital->getPosition();
            qvx::play_screen().centerCameraOn(centre.x, centre.y);
            // His fog was set before his new turn: a human's turn shows from here, the boards
            // that follow over his own map.
            if (!isComputer() && this == current_player)
                show_incoming_turn();
        }
        if (qvx::world_turn().hasBattleReports(*this))
            qvx::play_screen().battleReportsDialog();
        showPreviousTurnReport();
        processDiplomaticMessages();
    }
    qvx::world_turn().sitesNextTurn(*this);
    if (!isNeutral()) {
        showWelcome();
        checkDarkLord();
        feedFromSites();
    }
    newTurnUnits();
    if (!isNeutral()) {
        feedUnits();
        qvx::skill_handler::on_new_global_map_turn();
        feedUnits();
    }
    healArmiesAtRest();
    restoreUnitMoves();
    clearArmyDoneFlags();
    if (!isNeutral())
        starveUnits();
    qvx::game_hook_tracker().onNewTurn();
    ZUL_LOG_INFO(where) << "Create unit factory handler.";
    qvx::world_turn().processProductionEvents(*this);
    ZUL_LOG_INFO(where) << "Processed unit factory events!";
    ZUL_LOG_INFO(where) << "Player::onNewTurn() - END";
}

void Player::computerTurn() {
    ZUL_LOG_INFO("Player::computerTurn")
        << zul::Format("COMPUTER TURN -> %1%, player id %2%") % turn_counter %
               (current_player ? current_player->getId() : id_);
    computer_turn_pace().resume();
    computer_turn_frame();
    qvx::world_turn().deploySitesPerTurn();
    computer_turn_frame();
    onNewTurn();
    computer_turn_frame();
    if (qvx::display().isPlayStateCurrent())
        qvx::play_screen().tickPlayState();
    qvx::ComputerPlayerService& ai = qvx::computer_players();
    ai.runPatternsAndCommands(*this);
    computer_turn_frame();
    ai.startAgentThread(id_);
    if (Player* human = PlayerUtil::getPreviousHumanPlayer())
        update_fog_of_war(human);
    qvx::PlayScreenService& screen = qvx::play_screen();
    screen.setWaitCursor(true);
    const std::int32_t pause = get_config_game_loop_sleep();
    const int overlay = show_player_moving_overlay();
    while (ai.isAiTurnRunning()) {
        ai.runNextAiOrder();
        computer_turn_frame();
        zul::system::sleep(static_cast<std::uint32_t>(pause));
    }
    screen.deleteOverlay(overlay);
    screen.setWaitCursor(false);
    screen.dropKeysTypedInComputerTurn();
}

void Player::neutralTurn() {
    ZUL_LOG_INFO("Player::neutralTurn")
        << zul::Format("NEUTRAL TURN -> %1%, player id %2%") % turn_counter %
               (current_player ? current_player->getId() : id_);
    computer_turn_pace().resume();
    qvx::world_turn().sitesEvolveTurn();
    qvx::world_turn().deploySitesPerTurn();
    onNewTurn();
    if (qvx::display().isPlayStateCurrent())
        qvx::play_screen().tickPlayState();
    neutral_turn_frame();
    qvx::computer_players().executeCommandsForPlayer(*this);
    neutral_turn_frame();
    // Taken as a list first: a site's action may build or raze others.
    for (auto* behaviour : get_static_objs_of_player<HasNeutralPlayerActiveBehavior>(*this)) {
        const auto* site = dynamic_cast<const StaticMapObj*>(behaviour);
        if (site->isInUse() && site->owner == id_)
            behaviour->performActiveBehavior();
    }
    neutral_turn_frame();
}
