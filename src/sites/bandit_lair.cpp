// The bandit lair: the neutral player's hidden camp that raises bandits, keeps a gold stash,
// takes prisoners from castles near it, offers its full band for hire and keeps one peace
// treaty with the player who hired from it.
#include <algorithm>
#include <memory>
#include <vector>

#include "ai/army_moves.h"
#include "ai/attack_context.h"
#include "ai/disposition.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/common/user_messages.h"
#include "army/army.h"
#include "campaign/action_hook.h"
#include "campaign/campaign.h"
#include "campaign/hook_params.h"
#include "army/unit.h"
#include "army/unit_deployer.h"
#include "army/unit_lists.h"
#include "rules/effect_state.h"
#include "rules/rule_tables.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/production_events.h"
#include "world/game_play_settings.h"
#include "world/map_queries.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/terrain.h"
#include "world/reputation.h"
#include "zul/geometry.h"
#include "zul/log.h"
#include "zul/random.h"
#include "zul/xml.h"

namespace {

// Unit template indices for unit_template_record: the bandit whose portrait the messages show, and
// the prisoners taken from men's and dwarven castles.
constexpr int kBanditPortraitTemplate = 57;
constexpr int kMenPrisonerTemplate = 69;
constexpr int kDwarvenPrisonerTemplate = 12;
// Tested with hasTemplateFlags in isBornHere and in the allied test of makeDisposition.
constexpr int kBanditFlag = 16;  // BANDIT_BLD

// Distances from the lair (cells, as the crow flies).
constexpr double kCastleReach = 20.0;
// Only the nearest castle within this distance decides who hears the rumour in interactOnNewTurn.
constexpr double kRumourReach = 13.0;

// The castles in use within the distance of the cell, nearest first (equal distances in pool
// order).
std::vector<City*> castles_near(const zul::Point& cell, double reach) {
    std::vector<std::pair<double, City*>> found;
    for (City* city : City::list)
        if (city != nullptr && city->isInUse()) {
            const double d = zul::distance(city->getPosition(), cell);
            // The test is inclusive: a castle exactly 20 cells away is within kCastleReach.
            if (d <= reach)
                found.emplace_back(d, city);
        }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<City*> cities;
    for (const auto& entry : found)
        cities.push_back(entry.second);
    return cities;
}

City* nearest_castle(const zul::Point& cell, double reach) {
    const std::vector<City*> cities = castles_near(cell, reach);
    return cities.empty() ? nullptr : cities.front();
}

Player* owner_of(const City* city) { return city != nullptr ? PlayerUtil::getPlayerById(city->owner) : nullptr; }

// The picture message titled "Bandits" with a bandit's portrait.
void bandits_message(const std::string& text) {
    // The portrait stays null when the template record is missing, and is passed on as it is.
    std::shared_ptr<alw::albitmap> portrait;
    if (const UnitTemplate* bandit = unit_template_record(kBanditPortraitTemplate))
        portrait = qvx::pictures().getResourcePicture("units_v2", bandit->despicV2);
    qvx::play_screen().pictureMessage("Bandits", text, qvx::DialogPicture(portrait, false), 0);
}

// Both are sums over the units through sum_unit_stat; they give the hire price and upkeep shown in
// the join dialog and charged in hireBandits.
int price_of(const UnitList& units) { return sum_unit_stat(units, 6, 0); }
int upkeep_of(const UnitList& units) { return sum_unit_stat(units, 7, 0); }

// A deed of the amount on the reputation.
void register_deed(Reputation& reputation, int amount, void (DeedsRegistrator::*deed)()) {
    // Each deed gets a fresh registrator, with the amount set before the deed member is called on
    // it.
    std::shared_ptr<DeedsRegistrator> registrator = reputation.makeDeedsRegistrator();
    registrator->setAmount(amount);
    ((*registrator).*deed)();
}

// The deed on the player's reputation and on the player's record in every castle near the cell.
void register_deed_near(Player& player, const zul::Point& cell, int amount, void (DeedsRegistrator::*deed)()) {
    // The deed counts on the player's own reputation and once more in each castle near the lair:
    // with three castles within 20 cells, it is registered four times.
    register_deed(player.getReputation(), amount, deed);
    for (City* city : castles_near(cell, kCastleReach))
        register_deed(city->getReputationWith(&player), amount, deed);
}

}  // namespace

// Out-of-range ids, including the -1 that prisonerId uses for "none", give null, as do empty slots
// and units not in use.
Unit* get_live_unit(int id) {
    if (id < 0 || id >= static_cast<int>(Unit::list.size()))
        return nullptr;
    Unit* unit = Unit::list[id];
    return unit != nullptr && unit->isInUse() ? unit : nullptr;
}

// With neutralsActivity 2, the join chance is built with 16 and 80 in place of 8 and 40.
// treatyPlayerId -1 means no treaty.
int BanditLair::reset() {
    StaticMapObj::reset();
    range = 4;
    detect = 2;
    stealth = 2;
    canBeRazed = true;
    discoverable = true;
    guarded = true;
    noDeployOnSite = true;
    capturable = false;
    kindValue = 10;
    const bool lively = qvx::GamePlaySettings::instance.neutralsActivity == 2;
    joinChance = qvx::ByChanceSequence(0, lively ? 16 : 8, lively ? 80 : 40);
    prisonerChance = qvx::ByChanceSequence(7, 0, 100);
    gold = 0;
    prisonerId = -1;
    // rand15() % 5 is 0..4, so the first stash limit is 5 * 68 = 340 up to 5 * 72 = 360.
    goldLimit = 5 * (68 + zul::rand15() % 5);
    treatyPlayerId = -1;
    rumourShown = false;
    return 0;
}

void BanditLair::onConstruction() {
    PooledSite<BanditLair, 151>::onConstruction();
    const int strength = qvx::GamePlaySettings::instance.neutralsStrength;
    // neutralsStrength 0 raises no band at construction, 2 raises three times, and any other value
    // raises once.
    const int raises = strength == 0 ? 0 : strength == 2 ? 3 : 1;
    for (int i = 0; i < raises; ++i)
        raiseBandits();
}

bool BanditLair::getContentName(std::string& name) {
    if (getArmy() == nullptr)
        return false;
    name = "bandits";
    return true;
}

void BanditLair::onDiscovered(const UnitList&) { qvx::Msg::post("A bandit lair has been revealed!"); }

std::vector<zul::Point> BanditLair::getDeployCells() const {
    std::vector<zul::Point> cells;
    collect_cells_around(x, y, cells, false);
    return cells;
}

// A lair holds one treaty at a time: makePeaceTreaty overwrites any earlier holder, and a null
// player never has a treaty.
bool BanditLair::hasPeaceTreatyWith(Player* player) {
    return player != nullptr && treatyPlayerId != -1 && PlayerUtil::getPlayerById(treatyPlayerId) == player;
}

void BanditLair::makePeaceTreaty(Player* player) {
    if (player != nullptr)
        treatyPlayerId = player->getId();
}

bool BanditLair::breakPeaceTreaty(Player* player) {
    if (!hasPeaceTreatyWith(player))
        return false;
    treatyPlayerId = -1;
    return true;
}

// The owner is not checked, so bandits hired away still count as born here; dismissBandits and
// askBeforeEnter depend on this.
bool BanditLair::isBornHere(const Unit& unit) const {
    return unit.hasTemplateFlags(kBanditFlag) && unit.birthplace == getPosition();
}

void BanditLair::raiseBandits() {
    const Army* inside = getArmy();
    // A full band takes no more (the raise would add none): no need to look around.
    if (inside != nullptr && inside->getUnitCount() >= Army::kMaxUnits)
        return;
    // own counts the lair's bandits, roaming ones included when others are near, so bandits out of
    // the lair still use up slots.
    int own = 0;
    if (isQuietAround(6)) {
        // Only the band inside: its units born here are all the lair's own.
        if (const Army* band = getArmy())
            for (const Unit* unit : band->getUnits())
                own += unit->birthplace == getPosition() ? 1 : 0;
    } else {
        own = makeDisposition(6)->getUnitCount(ai::kOwnUnits);
    }
    // From turn 10 up to four bandits are raised, before that three, never more than the free
    // slots: on turn 12 with 2 slots left, n is 2.
    const int n = std::min(turnCount >= 10 ? 4 : 3, Army::kMaxUnits - own);
    if (n <= 0)
        return;
    BanditRaiseEvent raise(this, n);
    raise.forceExecute();
}

// Order matters. A prisoner that is gone clears prisonerId before the chance roll, so it can be
// replaced in the same turn. Gold grows by 2 per unit, at most 35 a turn, up to goldLimit: 10
// units add 20, while 20 units add 35.
void BanditLair::evolve() {
    StaticMapObj::evolve();
    raiseBandits();
    // The jailers feed their prisoner: it is no army's and would starve at its owner's turns.
    if (Unit* prisoner = getPrisoner())
        prisoner->food = std::max(prisoner->food, prisoner->ration);
    else
        prisonerId = -1;
    if (prisonerId == -1 && prisonerChance.next())
        takePrisoner();
    if (const Army* band = getArmy()) {
        gold += std::min(2 * band->getUnitCount(), 35);
        gold = std::min(gold, goldLimit);
    }
}

void BanditLair::takePrisoner() {
    // The prisoner comes from the nearest castle within 20 cells, with dark, neutral or missing
    // keepers and dark castles left out. A castle that is neither men's nor dwarven leaves type -1
    // for unit_template_record, and a prisoner is made only from a record found.
    City* castle = nearest_castle(getPosition(), kCastleReach);
    Player* keeper = owner_of(castle);
    if (castle == nullptr || keeper == nullptr || keeper->isDark() || keeper->isNeutral() || castle->isDarkCastle())
        return;
    int type = -1;
    if (castle->isMen()) {
        type = kMenPrisonerTemplate;
    } else if (castle->isDwarven()) {
        type = kDwarvenPrisonerTemplate;
        // The dwarven prisoner is taken unarmed and is worth nothing, for the rest of the run.
        if (unit_templates_table != nullptr && type < unit_templates_count) {
            unit_templates_table[type].offw = 1;
            unit_templates_table[type].cost = 0;
        }
    }
    const UnitTemplate* record = unit_template_record(type);
    if (record == nullptr)
        return;
    // The prisoner is made for the castle's keeper, not for the lair. The imprisoned effect is
    // what getPrisoner later checks.
    Unit* prisoner = new_unit_from_template(*record, keeper);
    if (prisoner == nullptr)
        return;
    prisoner->addEffect(eImprisonedEffect, 1);
    prisoner->veteran = 0;
    prisonerId = prisoner->id;
}

Unit* BanditLair::getPrisoner() const {
    Unit* prisoner = get_live_unit(prisonerId);
    // A unit without the effect is not ours to free (a reused slot, a damaged saved game).
    return prisoner != nullptr && prisoner->effects.getLevel(eImprisonedEffect) > 0 ? prisoner : nullptr;
}

// Offers come only when neutrals are active and the band is full. Until the rumour is shown, only
// the keeper of the nearest non-dark castle within 13 cells gets past this point; with no such
// castle, the flag is set silently. Dwarves are never offered the band.
void BanditLair::interactOnNewTurn(Player* player) {
    const Army* band = getArmy();
    if (player == nullptr || qvx::GamePlaySettings::instance.neutralsActivity == 0 || band == nullptr ||
        band->getUnitCount() < Army::kMaxUnits)
        return;
    if (!rumourShown) {
        City* castle = nearest_castle(getPosition(), kRumourReach);
        const Player* keeper = owner_of(castle);
        if (castle != nullptr && keeper != nullptr && !keeper->isDark()) {
            if (keeper != player)
                return;
            qvx::centre_view_for_board(castle->x, castle->y);
            bandits_message("Local population is worried about rumors of bandit activity noticed nearby...");
        }
        rumourShown = true;
    }
    if (player->isDwarves())
        return;
    const UnitList units = band->getUnits();
    const int price = price_of(units);
    if (treatyPlayerId == -1) {
        if (player->isMen()) {
            City* castle = nearest_castle(getPosition(), kCastleReach);
            if (castle == nullptr || castle->owner != player->getId())
                return;
            const int noble = player->getReputation().getNobleDeeds();
            const int mean = player->getReputation().getMeanDeeds();
            // A men player with worse deeds than good ones may be refused: with mean 30 and noble
            // 10, the band refuses 40% of the time, and a gap of 50 or more always refuses.
            if (noble - mean < 0 && static_cast<int>(zul::rand15() % 100) < 2 * (mean - noble))
                return;
        }
        if (static_cast<float>(price) <= player->getGold() && joinChance.next())
            offerBand(player, price);
        return;
    }
    // Once a treaty exists, only its holder is offered the band; failing to pay then breaks the
    // treaty.
    if (!hasPeaceTreatyWith(player) || !joinChance.next())
        return;
    if (static_cast<float>(price) <= player->getGold()) {
        offerBand(player, price);
        return;
    }
    qvx::centre_view_for_board(x, y);
    bandits_message("Another squad of bandits from the lair you already hired from wanted to join you. However you "
                    "did not have enough money. Beware! Now the peace treaty is broken...");
    breakPeaceTreaty(player);
}

void BanditLair::offerBand(Player* player, int price) {
    // Called only after interactOnNewTurn found a band inside. Dark players see and pay double
    // upkeep, applied to the same Unit pointers once the hire succeeds.
    const UnitList units = getArmy()->getUnits();
    const int upkeep = upkeep_of(units) * (player->isDark() ? 2 : 1);
    qvx::centre_view_for_board(x, y);
    if (qvx::play_screen().banditsJoinDialog(*this, price, upkeep)) {
        if (hireBandits(player) && player->isDark())
            for (Unit* unit : units)
                unit->upkeep *= 2;
    } else if (hasPeaceTreatyWith(player)) {
        bandits_message("Beware! Now the peace treaty is broken...");
        breakPeaceTreaty(player);
    }
}

// The hire needs a band with units and free cells around the lair. Owners change before deploying
// and are set back to the lair's owner if placing fails.
bool BanditLair::hireBandits(Player* player) {
    Army* band = getArmy();
    if (player == nullptr || band == nullptr)
        return false;
    const UnitList units = band->getUnits();
    if (units.empty())
        return false;
    std::vector<zul::Point> cells;
    get_free_cells_around(cells, getPosition(), move_walking, true);
    if (cells.empty())
        return false;
    for (Unit* unit : units)
        unit->owner = player->getId();
    UnitDeployer deployer(cells);
    const DeployResult placed = deployer.deploy(units);
    if (!placed.ok || !deployer.leftoverUnits.empty()) {
        ZUL_LOG_ERROR("BanditLair::hireBandits") << "the hired bandits could not be placed";
        for (Unit* unit : units)
            unit->owner = owner;
        return false;
    }
    player->setGold(player->getGold() - static_cast<float>(price_of(units)));
    releaseArmy();
    // The band takes gold/3 + gold/2 in integer steps, shared evenly as savings: 300 gold gives
    // 100 + 150 = 250, 25 for each of 10 units, and the lair keeps 50; 7 gold gives 2 + 3 = 5.
    const int share = gold / 3 + gold / 2;
    for (Unit* unit : units)
        unit->savings += static_cast<float>(share) / static_cast<float>(units.size());
    gold -= share;
    // After a hire the stash limit is 5 * 98 = 490 up to 5 * 102 = 510, and the join chance is
    // rebuilt with 20, 25, 90.
    goldLimit = 5 * (98 + zul::rand15() % 5);
    qvx::display().showUserMessage(eMsg_BanditsHired);
    if (player->isMen())
        register_deed_near(*player, getPosition(), 10, &DeedsRegistrator::evilDeed);
    joinChance = qvx::ByChanceSequence(20, 25, 90);
    // The long message shows only on the first hire; makePeaceTreaty then replaces any earlier
    // holder with this player.
    if (treatyPlayerId == -1)
        bandits_message(
            "You have hired bandits! This means there is a peace treaty between you and this particular lair. Next "
            "band from this lair will offer their services to you. Also you can now safely pass their "
            "territory.\n\nWarning: bandits don't care about your allies! This treaty is only between you and the "
            "bandits!");
    makePeaceTreaty(player);
    return true;
}

int BanditLair::dismissBandits(Player& player) {
    // Collecting ids first keeps real_del_unit from running while the player's unit list is being
    // walked.
    std::vector<int> leaving;
    for (const Unit* unit : PlayerUtil::getPlayerUnits(player))
        if (unit->isInUse() && isBornHere(*unit))
            leaving.push_back(unit->id);
    for (const int id : leaving)
        real_del_unit(id);
    return static_cast<int>(leaving.size());
}

// A party with a bandit friend is offered the band first, unless the campaign holds the lair. A
// successful hire cancels the entry, since the band is now the party's. Too little gold shows a
// message and falls through to the ordinary checks.
bool BanditLair::askBeforeEnter(const UnitList& units) {
    if (units.empty())
        return true;
    Player* visitor = PlayerUtil::getPlayerById(units.front()->owner);
    if (Army* band = getArmy(); band != nullptr && !isHeldByCampaign() && visitor != nullptr &&
                                std::any_of(units.begin(), units.end(),
                                            [](const Unit* u) { return u->skills.has(eBanditFriendSkill); })) {
        const UnitList bandits = band->getUnits();
        const int price = price_of(bandits);
        if (static_cast<float>(price) > visitor->getGold())
            bandits_message("You don't have enough money to hire bandits!");
        else if (qvx::play_screen().banditsJoinDialog(*this, price, upkeep_of(bandits)) && hireBandits(visitor))
            return false;
    }
    if (!StaticMapObj::askBeforeEnter(units))
        return false;
    // Bandits born here that serve someone else refuse to attack their lair, and the lair's own
    // owner gets a mean deed of 2.
    if (std::any_of(units.begin(), units.end(),
                    [this](const Unit* u) { return isBornHere(*u) && u->owner != owner; })) {
        qvx::display().showUserMessage(eMsg_BanditsRefuseToAttackHomeLair);
        if (Player* keeper = PlayerUtil::getPlayerById(owner))
            register_deed(keeper->getReputation(), 2, &DeedsRegistrator::meanDeed);
        return false;
    }
    // The treaty holder must confirm. Breaking the treaty costs a mean deed of 20 and deletes
    // every bandit from this lair in the visitor's service.
    if (hasPeaceTreatyWith(visitor)) {
        if (!launch_large_yes_no_dialog(qvx::display().userMessageText(eMsg_ConfirmBreakingPeaceTreaty)))
            return false;
        qvx::Msg::post("You have broken a peace treaty...");
        register_deed(visitor->getReputation(), 20, &DeedsRegistrator::meanDeed);
        breakPeaceTreaty(visitor);
        const int left = dismissBandits(*visitor);
        if (left > 0)
            qvx::Msg::post(std::to_string(left) + " bandits have left you!");
    }
    return true;
}

// The good deed is 5 before turn 4 and 10 after, for non-dark captors. A rewards setting of 0
// gives no gold and 2 gives double the stash.
bool BanditLair::onCapture(const UnitList& units) {
    StaticMapObj::onCapture(units);
    if (!can_take_sites(units))
        return false;
    Player* captor = PlayerUtil::getPlayerById(units.front()->owner);
    qvx::display().showUserMessage(eMsg_BanditLairDestroyed);
    if (captor != nullptr && !captor->isDark())
        register_deed_near(*captor, getPosition(), turnCount < 4 ? 5 : 10, &DeedsRegistrator::goodDeed);
    const int rewards = qvx::GamePlaySettings::instance.rewards;
    if (captor != nullptr && gold > 0 && rewards != 0) {
        const int amount = rewards == 2 ? 2 * gold : gold;
        captor->setGold(captor->getGold() + static_cast<float>(amount));
        launch_small_ok_dialog("Found " + std::to_string(amount) + " gold!");
    }
    if (Unit* prisoner = getPrisoner())
        releasePrisoner(*prisoner, captor);
    prisonerId = -1;
    removeFromList();
    ++destroyed_bandit_lairs;
    return true;
}

// The effect goes before placing, so a prisoner with no free cell, or whose deploy fails, stays
// unplaced and no longer counts as imprisoned.
void BanditLair::releasePrisoner(Unit& prisoner, const Player* captor) {
    prisoner.removeEffect(eImprisonedEffect);
    std::vector<zul::Point> cells;
    get_free_cells_around(cells, getPosition(), move_walking, true);
    if (cells.empty())
        return;
    UnitDeployer deployer(cells);
    if (!deployer.deploy(&prisoner).ok)
        return;
    const bool ours = captor != nullptr && captor->isAlliedWithId(prisoner.owner);
    launch_small_ok_dialog(ours ? "You have released a prisoner!" : "You have found an enemy prisoner!");
    prisoner.moves = prisoner.maxMoves / 2;
    prisoner.energy = prisoner.maxEnergy / 2;
    prisoner.food = 0;
    prisoner.veteran = 1;
    // Part 0 is left alone. Every other worn part becomes 0 or 1 at random.
    for (std::size_t part = 1; part < prisoner.armour.size(); ++part)
        if (prisoner.armour[part] != 0)
            prisoner.armour[part] = zul::rand15() % 2;
}

// The lair counts as held when one of its owner's objectives has the hold-castle hook and its XML
// parameters name the lair's cell. This stops the hire offer in askBeforeEnter and keeps
// bandit-friend armies as targets.
bool BanditLair::isHeldByCampaign() const {
    std::vector<qvx::campaign::ObjectivePtr> objectives;
    qvx::game_campaign().getPlayerObjectives(owner, objectives);
    for (const qvx::campaign::ObjectivePtr& objective : objectives) {
        if (objective == nullptr || objective->getHook() != qvx::eActionHook_HoldCastle)
            continue;
        zul::xml::SimpleXmlParser parser;
        parser.parse(objective->getHookParams());
        zul::Point cell;
        const zul::xml::XmlElementPtr root = parser.getRoot();
        if (root && qvx::actionhook::read_position_from(root, cell) && cell == getPosition())
            return true;
    }
    return false;
}

// Own means owned by the lair's owner and born at the lair's cell. Allied means belonging to the
// treaty holder, or any neutral unit flagged as a bandit, so bands from other lairs count too. The
// area is scanned before it is returned.
std::shared_ptr<ai::Disposition> BanditLair::makeDisposition(int radius) {
    auto area = std::make_shared<ai::Disposition>(getPosition(), radius, PlayerUtil::getPlayerById(owner));
    const zul::Point home = getPosition();
    const std::int32_t keeper = owner;
    area->setOwnTest([home, keeper](const Army* army, const Unit* unit) {
        return army != nullptr && unit != nullptr && army->owner == keeper && unit->birthplace == home;
    });
    HasPeaceTreatiesWithPlayers* treaties = this;
    area->setAlliedTest([treaties](const Army* army, const Unit* unit) {
        if (army != nullptr && treaties->hasPeaceTreatyWith(PlayerUtil::getPlayerById(army->owner)))
            return true;
        const Player* side = unit != nullptr ? PlayerUtil::getPlayerById(unit->owner) : nullptr;
        return side != nullptr && side->isNeutral() && unit->hasTemplateFlags(kBanditFlag);
    });
    area->scan();
    return area;
}

std::vector<Army*> BanditLair::enemyTargets(const ai::Disposition& area) const {
    std::vector<Army*> enemies;
    area.getArmies(enemies, ai::kEnemyUnits);
    const bool lively = qvx::GamePlaySettings::instance.neutralsActivity == 2;
    const bool held = isHeldByCampaign();
    std::vector<std::pair<int, Army*>> targets;
    for (Army* army : enemies) {
        const MapPos* cell = army->getMapPos();
        const Terrain* terrain = cell != nullptr ? cell->getTerrain() : nullptr;
        // Unless neutrals are lively, only armies standing in forest are targets.
        if (!lively && (terrain == nullptr || terrain->getKind() != Terrain::kForest))
            continue;
        const Player* side = PlayerUtil::getPlayerById(army->owner);
        if (side == nullptr || side->isNeutral())
            continue;
        const UnitList units = army->getUnits();
        if (!held && std::any_of(units.begin(), units.end(),
                                 [](const Unit* u) { return u->skills.has(eBanditFriendSkill); }))
            continue;
        targets.emplace_back(sum_unit_stat(units, 8, 0), army);
    }
    // Targets are sorted by the sum of sum_unit_stat's stat 8, highest first; equal sums keep the
    // order getArmies gave.
    std::stable_sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Army*> ordered;
    for (const auto& entry : targets)
        ordered.push_back(entry.second);
    return ordered;
}

// Any army in the circle other than the band inside makes the area not quiet.
bool BanditLair::isQuietAround(int radius) const {
    const Army* band = getArmy();
    std::vector<zul::Point> cells;
    ai::circle_cells_on_map(getPosition(), radius, cells);
    for (const zul::Point& p : cells) {
        const MapPos* cell = get_map_pos(p);
        const Army* army = cell != nullptr ? cell->getAnyArmy() : nullptr;
        if (army != nullptr && army != band)
            return false;
    }
    return true;
}

void BanditLair::performActiveBehavior() {
    const int activity = qvx::GamePlaySettings::instance.neutralsActivity;
    if (activity == 0)
        return;
    // With no army around but the band inside there is nothing to attack and nobody to call
    // home (the scan would find targets in foreign sites at most, which the band never attacks).
    if (isQuietAround(6))
        return;
    // Lively neutrals attack from an own-and-allied balance of 5 with attack factor 0.2; otherwise
    // from 6 with 0.5.
    const int threshold = activity == 2 ? 5 : 6;
    const float weight = activity == 2 ? 0.2f : 0.5f;
    std::shared_ptr<ai::Disposition> area = makeDisposition(6);
    if (area->getBalance(ai::kOwnAndAlliedUnits, 1) >= threshold && area->hasTargets()) {
        // The area is narrowed to 4 cells and rescanned before the attack, so sendBanditsHome then
        // works on that smaller area.
        area->setRadius(4);
        area->scan();
        ai::AttackContext attack(area.get());
        attack.setAttackFactor(weight);
        attack.attackTargets([this](const ai::Disposition& around) { return enemyTargets(around); });
    }
    sendBanditsHome(*area);
}

void BanditLair::sendBanditsHome(ai::Disposition& area) {
    // The band inside the lair is home already.
    const Army* band = getArmy();
    std::vector<Unit*> own;
    area.getUnits(own, ai::kOwnUnits);
    // Units of the band inside the lair are dropped from the list; the rest are gathered back to
    // the lair's cell.
    own.erase(std::remove_if(own.begin(), own.end(), [band](const Unit* u) { return band != nullptr && u->army == band; }),
              own.end());
    if (!own.empty())
        ai::gatherUnits(getPosition(), area, own);
}
