#include "play/score_dialogs.h"

#include <allegro.h>

#include <cstdio>
#include <string>

#include "alw/button.h"
#include "alw/colors.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/widgets.h"
#include "app/common/game_logic.h"
#include "app/game_fonts.h"
#include "app/screen_utils.h"
#include "army/army.h"
#include "army/unit.h"
#include "campaign/campaign.h"
#include "play/dialog_runner.h"
#include "world/game_statistics.h"
#include "world/player.h"

namespace {

constexpr int kButtonStyle = 1;
const zul::Point kDialogSize(480, 360);
constexpr int kRowX = 30;
constexpr int kFirstRowY = 50;
constexpr int kRowStep = 20;
constexpr int kTitleY = 10;
constexpr int kLineLength = 420;
const zul::Point kCloseAt(385, 315);
// The resources count a twenty-fifth, at most a fifth of a total that is not negative.
constexpr float kResourcesDivisor = 25.0f;
constexpr int kResourcesCapPercent = 20;

std::string format(const char* pattern, int a, int b = 0, int c = 0) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

}  // namespace

int add_resources_score(int scoreBeforeResources, float gold, float mana, int* resourcesScore) {
    int resources = static_cast<int>((gold + mana) / kResourcesDivisor);
    if (scoreBeforeResources >= 0 && resources > scoreBeforeResources * kResourcesCapPercent / 100)
        resources = scoreBeforeResources * kResourcesCapPercent / 100;
    if (resourcesScore)
        *resourcesScore = resources;
    return scoreBeforeResources + resources;
}

GameScore compute_game_score(const Player& player,
                             const std::vector<std::shared_ptr<qvx::campaign::Objective>>& objectives) {
    GameScore score;
    for (const std::shared_ptr<qvx::campaign::Objective>& objective : objectives) {
        if (!objective || objective->getPlayer() != player.getId() || !objective->isShownAsCompleted())
            continue;
        ++score.shownObjectives;
        score.shownBonus += objective->bonusScore;
        if (objective->isFinished()) {
            ++score.finishedObjectives;
            score.finishedBonus += objective->bonusScore;
        }
    }
    const GameStatistics::Pair killed = player.getStatistics().getTotalKills();
    const GameStatistics::Pair lost = player.getStatistics().getTotals();
    score.killedUnits = killed.first;
    score.killedScore = killed.second;
    score.lostUnits = lost.first;
    score.lostScore = lost.second;
    for (const Army* army : PlayerUtil::getPlayerArmies(player)) {
        score.unitsLeft += army->getUnitCount();
        for (const Unit* unit : army->getUnits())
            score.unitsLeftScore += unit->getLevel();
    }
    const int beforeResources = score.killedScore - score.lostScore + score.finishedBonus + score.unitsLeftScore;
    score.gold = static_cast<int>(player.getGold());
    score.mana = static_cast<int>(player.getMana());
    score.total = add_resources_score(beforeResources, player.getGold(), player.getMana(), &score.resourcesScore);
    return score;
}

GameScoreDialog::GameScoreDialog(bool /*submitAllowed*/)
    : CustomBitmapsDialogBase("Game Score", 0, 0, alw::DoubleBuffer::getBuffer()) {
    const zul::Point at = centre_on_screen(kDialogSize);
    setPosition(at.x, at.y);
    if (current_player != nullptr)
        score_ = compute_game_score(*current_player, game::current_game_logic().campaign.getObjectives());
    addBackground(dialogPicture("dialog480x360"));
    const std::string title = "Game Score";
    addTextLines(centre_offset(kDialogSize.x, getTextFont()->getTextWidth(title)), kTitleY, title,
                 alw::color_dark_gray);
    const int grey = alw::color_dark_gray;
    int y = kFirstRowY;
    addRow("Objectives completed", format("%d / %d", score_.finishedObjectives, score_.shownObjectives), grey, kRowX,
           y);
    if (score_.shownBonus != 0)
        addRow("Bonus objectives score", format("%d / %d", score_.finishedBonus, score_.shownBonus), grey, kRowX, y);
    addRow("Enemy units killed", format("%d (score %d)", score_.killedUnits, score_.killedScore), grey, kRowX, y);
    addRow("Units lost", format("%d (score -%d)", score_.lostUnits, score_.lostScore), grey, kRowX, y);
    addRow("Units left", format("%d (score %d)", score_.unitsLeft, score_.unitsLeftScore), grey, kRowX, y);
    addRow("Resources left (gold and mana)", format("%d / %d (score %d)", score_.gold, score_.mana, score_.resourcesScore),
           grey, kRowX, y);
    addComponent(new alw::StaticLine(grey, zul::Point(kRowX, y + 5), kLineLength));
    y += 15;
    addRow("Total Score", std::to_string(score_.total), grey, kRowX, y);
    auto* close = new alw::ButtonProc<GameScoreDialog>(get_font_sylfaen15(), alw::ButtonBase::eExit, false,
                                                       kButtonStyle, kCloseAt, this, nullptr, "Close", "Close",
                                                       KEY_ENTER);
    addComponent(close);
}

void GameScoreDialog::addRow(const std::string& label, const std::string& value, int colour, int x, int& y) {
    alw::Font* font = get_font_sylfaen15();
    addComponent(new alw::StaticText(font, label, colour, zul::Point(x, y), 0, 0, nullptr, nullptr));
    const int w = text_length(::font, value.c_str());
    auto* shown = new alw::StaticText(font, value, colour, zul::Point(kDialogSize.x - x - w, y), 0, 0, nullptr, nullptr);
    shown->setName(label);
    addComponent(shown);
    y += kRowStep;
}

void launch_game_score_dialog(bool submit) {
    launch_dialog(new GameScoreDialog(submit && game::current_game_logic().gameType.mode ==
                                                   game::GameType::kCampaignMission));
}

int menu_game_score() {
    launch_game_score_dialog(false);
    return 0;
}
