/*
 * Holds the player tables, the global player list and per-player state. Player::initList builds
 * player_count players and runs init on each. init copies control, side, colour, gold and mana
 * from player_setup_table by id, records the colour's row in player_colour_index, loads the banner
 * picked by that row and side, and registers the player as a listener of its own reputation.
 * Alliance is a per-player flag array: two players are allied only when each flags the other, and
 * a one-sided flag counts as an offer. A stored name may carry a portrait key before ';', which
 * getName and the portrait getters split off.
 */
#include "world/player.h"

#include <algorithm>

#include "app/common/services.h"
#include "world/game_state.h"
#include "world/list_obj.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/split.h"

// --- Tables and globals ----------------------------------------------------------------------

const PlayerSetup player_setup_table[kPlayerSetupCount] = {
    // control, side, red, green, blue, gold, mana
    {1, 4, 80, 55, 60, 2147483647, 2147483647},  // the neutral player
    {0, 0, 255, 255, 255, 0, 0},
    {0, 1, 255, 0, 0, 0, 0},
    {0, 3, 0, 0, 0, 0, 0},
    {0, 0, 255, 255, 0, 0, 0},
};

// Rows are matched by packed colour, not by index. The two "black" rows differ in RGB, so a player
// coloured (0, 0, 0) finds row 3.
const PlayerColour player_colour_table[kPlayerColourCount] = {
    {"white", {"knight", "griffon", "unicorn", "dragon", "dragon"}, "_White_small", 255, 255, 255},
    {"red", {"knight", "griffon", "unicorn", "dragon", "dragon"}, "_Red_small", 255, 0, 0},
    {"black", {"knight", "griffon", "unicorn", "dragon", "dragon"}, "_Black_small", 50, 50, 50},
    {"black", {"knight", "griffon", "unicorn", "dragon", "dragon"}, "_Black_small", 0, 0, 0},
    {"yellow", {"knight", "griffon", "unicorn", "dragon", "dragon"}, "_Yellow_small", 255, 255, 0},
    {"brown", {"knight", "griffon", "unicorn", "dragon", "dragon"}, "_White_small", 80, 55, 60},
};

// Maps a packed colour to its row in player_colour_table. rememberColourRow fills it and
// loadResources reads it.
std::map<std::int32_t, std::int32_t> player_colour_index;

// The default of five players matches the five rows of player_setup_table, and the world reset
// puts it back to 5.
std::int32_t player_count = 5;
Player* current_player = nullptr;
std::int32_t current_player_index = -1;

std::vector<Player*> Player::list;

namespace {
// A new game starts with the first player's turn (reset_play_globals); the player list itself
// goes with the object pools (deinit_all_obj_lists), after the pointer into it.
const qvx::GameStateReset current_player_index_reset(qvx::GameStage::kPlay, "current_player_index",
                                                     [] { current_player_index = 0; },
                                                     qvx::keep_aside(current_player_index));
const qvx::GameStateReset current_player_reset(qvx::GameStage::kWorld, "current_player",
                                               [] { current_player = nullptr; },
                                               qvx::keep_aside(current_player));
const qvx::GameStateReset player_count_reset(qvx::GameStage::kWorld, "player_count",
                                             [] { player_count = 5; },
                                             qvx::keep_aside(player_count));
const qvx::GameStateReset player_colour_index_reset(qvx::GameStage::kWorld, "player_colour_index",
                                                    [] { player_colour_index.clear(); },
                                                    qvx::keep_aside(player_colour_index));
}  // namespace

int player_id_of(const Player& player) { return player.getId(); }

namespace {

const char* const kBannerFolder = "assets/images/player/banners/";
constexpr int kLargePortraitHeight = 100;

// The stored name's parts: portrait, display. A name without ";" is all display name.
struct NameParts {
    std::string portrait;
    std::string display;
    bool hasPortrait = false;
};

// For "hero_large;Red Knight" the portrait is "hero_large" and the display name "Red Knight". Only
// the first two fields are used.
NameParts split_name(const std::string& name) {
    NameParts parts;
    if (name.find(';') == std::string::npos) {
        parts.display = name;
        return parts;
    }
    std::vector<std::string> fields;
    zul::split(name, ';', fields);
    parts.portrait = fields[0];
    parts.display = fields[1];
    parts.hasPortrait = true;
    return parts;
}

// The player of list entry i, or null when there is no such entry.
Player* entry(std::int32_t i) {
    if (i < 0 || i >= static_cast<std::int32_t>(Player::list.size()))
        return nullptr;
    return Player::list[i];
}

}  // namespace

// --- Construction and the list ---------------------------------------------------------------

Player::Player() { ZUL_LOG_INFO("Player::Player") << "Player::Player()"; }

Player::~Player() { ZUL_LOG_INFO("Player::~Player") << "Player::~Player()"; }

void Player::init(std::int32_t id) {
    ZUL_LOG_INFO("Player::init") << zul::Format("Player::init(%1%)") % id;
    id_ = id;
    active_ = true;
    // The self-alliance flag and the active flag are set before the set-up check, so even an id
    // without a table row is active and allied with itself.
    setAllianceFlag(id, true);

    // An id beyond the table keeps the default control, side and colour. init then returns before
    // loading resources or registering the listener.
    if (id < 0 || id >= kPlayerSetupCount) {
        ZUL_LOG_ERROR("Player::init") << zul::Format("no set-up values for player %1%") % id;
        return;
    }
    const PlayerSetup& setup = player_setup_table[id];
    control_ = setup.control;
    side_ = setup.side;
    colour_ = pack_colour(setup.red, setup.green, setup.blue);
    gold_ = static_cast<float>(setup.gold);
    mana_ = static_cast<float>(setup.mana);

    // Men raise both the hero and the mercenary maximum chance to 90, dwarves only the hero
    // chance. Both set the hero increment to 12, the same base that onReputationChange starts
    // from.
    if (side_ == kMen) {
        heroChance_.setMaxChance(90);
        mercenaryChance_.setMaxChance(90);
        heroChance_.setIncrement(12);
    } else if (side_ == kDwarves) {
        heroChance_.setMaxChance(90);
        heroChance_.setIncrement(12);
    }

    // rememberColourRow must run before loadResources, which looks up the banner row by colour.
    rememberColourRow();
    loadResources();
    registerReputationListener();
}

void Player::rememberColourRow() const {
    // The first matching row wins. Player 0's colour (80, 55, 60) matches row 5, and a colour with
    // no row leaves the map unchanged.
    for (int row = 0; row < kPlayerColourCount; ++row) {
        const PlayerColour& c = player_colour_table[row];
        if (pack_colour(c.red, c.green, c.blue) == colour_) {
            player_colour_index[colour_] = row;
            break;
        }
    }
}

void Player::initList() {
    ZUL_LOG_INFO("Player::initList") << "Player::initList()";
    // deinitList also clears current_player, so it never points at a deleted player once the new
    // list is built.
    deinitList();
    // A negative player_count yields an empty list.
    list.resize(static_cast<std::size_t>(std::max(player_count, 0)));
    for (Player*& player : list)
        player = new Player();
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(list.size()); ++i)
        list[i]->init(i);
    PlayerUtil::findFirstActivePlayer();
    ZUL_LOG_INFO("Player::initList") << "Player::initList()  END";
}

void Player::deinitList() {
    ZUL_LOG_INFO("Player::deinitList") << "Player::deinitList()";
    std::vector<Player*> players;
    // The list is swapped out first, so it is already empty while its players are deleted.
    players.swap(list);
    current_player = nullptr;
    for (Player* player : players)
        delete player;
    ZUL_LOG_INFO("Player::deinitList") << "Player::deinitList()  END";
}

void Player::loadResources() {
    ZUL_LOG_INFO("Player::loadResources") << "Player::loadResources()";
    // operator[] inserts row 0 for a colour that has no row, so such a player gets the first row's
    // banners.
    const PlayerColour& row = player_colour_table[player_colour_index[colour_]];
    if (side_ < 0 || side_ > 4) {
        ZUL_LOG_ERROR("Player::loadResources")
            << zul::Format("no banner for side %1% of player %2%") % side_ % id_;
        banner_.reset();
    } else {
        // For example, side 1 on the red row gives
        // assets/images/player/banners/griffon_Red_small.bmp.
        const std::string path = std::string(kBannerFolder) + row.banners[side_] + row.suffix + ".bmp";
        ZUL_LOG_INFO("Player::loadResources") << "loading - " << path;
        banner_ = qvx::pictures().loadPicture(path);
    }
    ZUL_LOG_INFO("Player::loadResources") << "Player::loadResources()  END";
}

void Player::registerReputationListener() { reputation_.addListener(this); }

// --- Predicates and names --------------------------------------------------------------------

bool Player::isGood() const {
    // Good or evil needs a net deed balance beyond 50 either way, so a balance from -50 to 50 is
    // neither.
    return (side_ == kMen || side_ == kDwarves) &&
           reputation_.getGoodDeeds() - reputation_.getEvilDeeds() > 50;
}

bool Player::isEvil() const {
    // Dark is evil regardless of deeds. A side other than Men, Dwarves or Dark is never good or
    // evil.
    if (side_ == kDark)
        return true;
    return (side_ == kMen || side_ == kDwarves) &&
           reputation_.getGoodDeeds() - reputation_.getEvilDeeds() < -50;
}

bool Player::isOwnerOf(const ListObj* object) const {
    if (!object)
        return false;
    // Ownership compares the ids of the looked-up owner, so an owner id that resolves to no player
    // gives false.
    const Player* owner = PlayerUtil::getPlayerById(object->getOwner());
    return owner && owner->id_ == id_;
}

bool Player::isAlliedWith(const Player& other) const {
    return getAllianceFlag(other.id_) && other.getAllianceFlag(id_);
}

bool Player::hasOfferedAllianceTo(const Player& other) const {
    return getAllianceFlag(other.id_) && !other.getAllianceFlag(id_);
}

bool Player::isAlliedWithId(std::int32_t id) const {
    // The id is checked against player_count and then against the list through entry, so an id
    // without a list entry gives false.
    if (id < 0 || id >= player_count)
        return false;
    const Player* other = entry(id);
    return other && getAllianceFlag(id) && other->getAllianceFlag(id_);
}

bool Player::isAlliedOwnerOf(const ListObj* object) const {
    if (!object)
        return false;
    const Player* owner = PlayerUtil::getPlayerById(object->getOwner());
    return owner && isAlliedWith(*owner);
}

std::string Player::getName() const {
    // A stored name wins. Otherwise a Men player with id 2 gets "Player 2 (Men)", and a side
    // outside the three gets the text with only a trailing space.
    if (!name_.empty())
        return split_name(name_).display;
    std::string name = "Player " + std::to_string(id_) + " ";
    switch (side_) {
    case kMen:
        name += "(Men)";
        break;
    case kDwarves:
        name += "(Dwarves)";
        break;
    case kDark:
        name += "(Dark)";
        break;
    default:
        break;
    }
    return name;
}

std::shared_ptr<alw::albitmap> Player::getPortrait() const {
    const NameParts parts = split_name(name_);
    if (!parts.hasPortrait)
        return nullptr;
    std::string small = parts.portrait;
    // Only the first "large" is replaced, so "knight_large" looks up "knight_small". A key without
    // "large" is used as it is.
    const std::size_t large = small.find("large");
    if (large != std::string::npos)
        small.replace(large, 5, "small");
    return qvx::pictures().getResourcePicture("profile", small);
}

std::shared_ptr<alw::albitmap> Player::getLargePortrait() const {
    qvx::PictureService& pictures = qvx::pictures();
    std::shared_ptr<alw::albitmap> picture;
    const NameParts parts = split_name(name_);
    if (parts.hasPortrait)
        picture = pictures.getResourcePicture("profile", parts.portrait);
    // A missing portrait, or one that cannot be loaded, falls back to a unit picture chosen by
    // side.
    if (!picture) {
        const char* stand_in = side_ == kDark      ? "darkside_orc_swordsman"
                               : side_ == kDwarves ? "dwarven_champion"
                               : side_ == kMen     ? "human_knight_errant"
                                                   : "darkside_shadow";
        picture = pictures.getResourcePicture("units_v2", stand_in);
    }
    const qvx::PictureSize size = pictures.pictureSize(picture);
    if (!picture || size.height <= 0)
        return nullptr;
    // The width keeps the aspect ratio at height kLargePortraitHeight. A picture 200 wide and 400
    // high gives 10000/400*200/100 = 50, so the copy is 50 by 100.
    const int width = static_cast<int>(10000.0 / size.height * size.width / 100.0);
    return pictures.scaledCopy(picture, width, kLargePortraitHeight);
}

// --- Alliances, reputation, messages ---------------------------------------------------------

bool Player::getAllianceFlag(std::int32_t id) const {
    // Ids outside 0 to kMaxPlayers - 1 read as not allied and are ignored when set.
    return id >= 0 && id < kMaxPlayers && alliance_[id];
}

void Player::setAllianceFlag(std::int32_t id, bool flag) {
    if (id >= 0 && id < kMaxPlayers)
        alliance_[id] = flag;
}

void Player::allyWithPlayer(const Player& other) {
    ZUL_LOG_INFO("Player::allyWithPlayer") << getName() << " declares allience with " << other.getName();
    setAllianceFlag(other.id_, true);
    // The treaty is logged only when the other player had already flagged this one.
    if (other.getAllianceFlag(id_))
        ZUL_LOG_INFO("Player::allyWithPlayer")
            << getName() << " and " << other.getName() << " signed an alliance treaty!";
}

void Player::unallyWithPlayer(const Player& other) {
    // Only this player's flag is cleared. The other keeps its flag, which then reads as an offer
    // from that player.
    setAllianceFlag(other.id_, false);
    ZUL_LOG_INFO("Player::unallyWithPlayer")
        << getName() << " breaks alliance treaty with " << other.getName();
}

void Player::onReputationChange(Reputation& reputation) {
    // The net of good, evil, noble and mean deeds raises the hero increment from 12: by 2 for each
    // full 10 points until it reaches 24, then by 1 until 36. For example, 35 points give 3 steps,
    // from 12 to 18. 100 points give 10 steps, reaching 24 and then 28. Anything below 10 points
    // stays at 12.
    const std::int32_t points = reputation.getGoodDeeds() - reputation.getEvilDeeds() +
                                reputation.getNobleDeeds() - reputation.getMeanDeeds();
    std::int32_t increment = 12;
    if (points >= 10)
        for (std::int32_t step = points / 10; step > 0 && increment < 36; --step)
            increment += increment < 24 ? 2 : 1;
    heroChance_.setIncrement(std::min(increment, 36));
}

void Player::sendDiplomaticMessage(Player& receiver, std::int32_t kind, const std::string& text) {
    // The message is only queued on the receiver with the sender's id, and nothing is checked
    // here.
    receiver.diplomaticMessages_.push_back(DiplomaticMessage{text, kind, id_});
}
