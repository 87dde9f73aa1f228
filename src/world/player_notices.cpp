// What a player is told when its turn begins: the previous turn's report, messages and gifts,
// the first turn's welcome, the dark side's Grim Steward; the player's name from the profile;
// the "is moving" line of a computer turn. Every notice is a modal dialog of the play screen.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/common/end_turn.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "sites/city.h"
#include "world/achievements.h"
#include "world/player.h"
#include "world/scenario_setup.h"
#include "world/turn_notices.h"
#include "zul/log.h"

namespace {

// The size test comes first so that std::equal never reads past the end of b. Characters go
// through unsigned char before tolower, which keeps negative char values out of it.
bool equal_without_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

qvx::DialogPicture image_picture(const std::string& path) {
    return qvx::DialogPicture(qvx::pictures().loadPicture(path), false);
}

}  // namespace

// The counterpart of parse_gift_gold: 150 becomes "150 Gold".
std::string format_gift_gold(std::int32_t amount) { return std::to_string(amount) + " Gold"; }

// Trims trailing characters that are any of those in " Gold", not the exact suffix, so "150 Gold"
// leaves "150". What remains must be an optional sign followed by digits, at most 11 characters,
// which keeps strtoll from overflowing before the int32 range check. For example, "-5 Gold" yields
// -5 and true, and the caller rejects it. amount is written only on success.
bool parse_gift_gold(const std::string& text, std::int32_t& amount) {
    std::string number = text;
    while (!number.empty() && std::string(" Gold").find(number.back()) != std::string::npos)
        number.pop_back();
    if (number.empty())
        return false;
    std::size_t digits = 0;
    if (number[0] == '-' || number[0] == '+')
        digits = 1;
    if (digits == number.size() || number.size() > 11)
        return false;
    for (std::size_t i = digits; i < number.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(number[i])))
            return false;
    const long long value = std::strtoll(number.c_str(), nullptr, 10);
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    amount = static_cast<std::int32_t>(value);
    return true;
}

// Guests keep their current name. The first "small" in the avatar path becomes "large" for the
// portrait part, giving "<portrait>;<title> <name>". If any player, this one included, already
// holds that name ignoring case, nothing changes, so two players never end up with the same
// profile name.
void Player::takeProfileName() {
    const qvx::ProfileInfo profile = qvx::game_logic().profile();
    if (profile.isGuest())
        return;
    std::string large = profile.smallAvatar;
    const std::size_t small = large.find("small");
    if (small != std::string::npos)
        large.replace(small, 5, "large");
    const std::string name = large + ";" + profile.title + " " + profile.name;
    for (const Player* player : list)
        if (player != nullptr && equal_without_case(player->getStoredName(), name))
            return;
    name_ = name;
}

// The report is filled by onEndOfTurn and is empty when nothing died, left or deserted, so no
// dialog appears then.
void Player::showPreviousTurnReport() {
    const std::string report = lastTurnStatistics_.getReport();
    if (report.empty())
        return;
    qvx::play_screen().pictureMessage("Previous Turn Report", report,
                                      image_picture("assets/images/human_advisor.bmp"), 0);
}

// Messages whose sender id names no player are skipped silently. The list is not emptied here;
// onEndOfTurn clears it.
void Player::processDiplomaticMessages() {
    for (const DiplomaticMessage& message : diplomaticMessages_) {
        const Player* sender = PlayerUtil::getPlayerById(message.sender);
        if (sender == nullptr)
            continue;
        const qvx::DialogPicture picture =
            image_picture("assets/images/old_paper_with_feather.bmp");
        if (message.kind != DiplomaticMessage::kGoldGift) {
            qvx::play_screen().pictureMessage("Message from " + sender->getName(), message.text,
                                              picture, 0);
            continue;
        }
        // The gift dialog shows the raw text before it is checked, so the player sees it even when
        // no gold is credited.
        qvx::play_screen().pictureMessage("Gift from " + sender->getName(), message.text,
                                          picture, 0);
        // The text comes from another player's program: only a whole, non-negative amount
        // is taken.
        std::int32_t amount = 0;
        if (!parse_gift_gold(message.text, amount) || amount < 0) {
            ZUL_LOG_WARNING("Player::processDiplomaticMessages")
                << "gift skipped, not an amount of gold: " << message.text;
            continue;
        }
        if (current_player != nullptr)
            current_player->setGold(current_player->getGold() + static_cast<float>(amount));
    }
}

// Runs only on turn 1. The welcome dialog appears only when one is found for the player, but the
// Grim Steward or hero offer follows either way.
void Player::showWelcome() {
    if (turn_counter != 1 || current_player == nullptr)
        return;
    qvx::PlayerWelcome welcome;
    if (qvx::world_turn().findWelcome(current_player->getId(), welcome)) {
        // A computer's welcome is its own business: the view stays where its turn put it.
        if (!current_player->isComputer())
            CenteringInfo.apply(current_player);
        qvx::play_screen().pictureMessage(welcome.title, welcome.text, welcome.picture,
                                          welcome.large ? 1 : 0);
    }
    if (current_player->isDark())
        qvx::play_screen().offerGrimSteward();
    else
        qvx::play_screen().offerHeroAtSite(current_player->getCapital());
}

// Acts only for the dark side while the Dark_Lord achievement is 0. With a Dark Castle and at
// least 500 mana it offers resurrection; otherwise it explains the loss once.
void Player::checkDarkLord() {
    if (current_player == nullptr)
        return;
    City* capital = current_player->getCapital();
    if (!current_player->isDark() || *get_achievement("Dark_Lord") != 0)
        return;
    if (capital != nullptr && current_player->getMana() >= 500.0f) {
        qvx::play_screen().offerGrimStewardResurrection(capital);
        return;
    }
    if (*get_achievement("Dark_Lord_Killed_Dialog") != 0)
        return;
    qvx::play_screen().pictureMessage(
        "Grim Steward has fallen!",
        "You should resurrect Grim Steward in order to produce demons and raise undead armies. "
        "Resurrection will be performed in the Dark Castle in the beginning of new turn as soon "
        "as you have " +
            std::string("500") +
            " mana available. \n HINT: You can get additional mana by sacrificing some troops "
            "in your portals.",
        qvx::DialogPicture(qvx::pictures().getResourcePicture("units", "DARKHERO_99"), false), 0);
    // Setting this makes the test above return early, so the fallen dialog is not shown again.
    achievements["Dark_Lord_Killed_Dialog"] = 1;
}

// Returns the overlay handle that computerTurn later passes to deleteOverlay, or 0 when no player
// is current.
int show_player_moving_overlay() {
    if (current_player == nullptr)
        return 0;
    return qvx::play_screen().postOverlayText(current_player->getName() + " is moving...", 50,
                                              50, current_player->getColour());
}
