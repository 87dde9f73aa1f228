// The ruin's population, the hero's entry with the creatures' offers, and the search.
#include "sites/ruin.h"

#include <algorithm>

#include "abilities/skill_logic.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/common/user_messages.h"
#include "army/army.h"
#include "army/battle/indirect_fire.h"
#include "army/unit.h"
#include "army/unit_deployer.h"
#include "army/unit_kinds.h"
#include "campaign/action_hook.h"
#include "rules/alignment.h"
#include "rules/race_data.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "sites/production_events.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/message_log.h"
#include "world/player.h"
#include "world/reputation.h"
#include "zul/log.h"

namespace {

// Looks up the player by the unit's owner id; a null unit gives null.
Player* owner_of_unit(const Unit* unit) {
    return unit != nullptr ? PlayerUtil::getPlayerById(unit->owner) : nullptr;
}

// The amount is set before the deed is registered as good or evil.
void register_deed(Player& player, int amount, bool good) {
    std::shared_ptr<DeedsRegistrator> deeds = player.getReputation().makeDeedsRegistrator();
    deeds->setAmount(amount);
    if (good)
        deeds->goodDeed();
    else
        deeds->evilDeed();
}

// The leader is passed as the inspirer and may be null, as in the pegasus offer. The return value
// is the player's answer.
bool offer(const char* title, const char* who, const std::vector<Unit*>& monsters, Unit* leader) {
    qvx::UnitsJoinQuestion question;
    question.title = title;
    question.who = who;
    question.units = monsters;
    question.inspirer = leader;
    return launch_question_dialog(question);
}

}  // namespace

// The first list holds the units of a beast race whose template alignment type is 1 or less. Every
// other unit goes in the second list, including units with no race, template or alignment. An
// empty second list therefore means that all the units are such evil beasts.
std::pair<std::vector<Unit*>, std::vector<Unit*>> split_evil_beasts(const std::vector<Unit*>& units) {
    std::pair<std::vector<Unit*>, std::vector<Unit*>> split;
    for (Unit* unit : units) {
        const RaceData* race = unit->getRace();
        const UnitTemplate* record = unit->getTemplate();
        const bool evil = record != nullptr && record->alignment != nullptr && record->alignment->getType() <= 1;
        (race != nullptr && race->beast && evil ? split.first : split.second).push_back(unit);
    }
    return split;
}

int Site::reset() {
    StaticMapObj::reset();
    treasureGold = 0;
    rewardGold = 0;
    energyMana = 0;
    repopulation = qvx::ByChanceSequence(0, 5, 50);
    capturable = false;
    return 0;
}

void Site::onConstruction() {
    StaticMapObj::onConstruction();
    populate();
}

void Site::populate() {
    // A ruin that still has monsters is never populated again.
    if (hasMonsters())
        return;
    setInOrder();
    {
        // The event lives in its own block, so it is destroyed before the tile and chances change.
        SitePopulateEvent creatures(this);
        creatures.execute(false);
    }
    setTileCode(kPopulatedTileCode);
    // Repopulating sets both chances back to zero and sets the ruin's kind value to 10.
    repopulation.setInitialChance(0);
    repopulation.setChance(0);
    kindValue = 10;
}

void Site::evolve() {
    StaticMapObj::evolve();
    // A ruin left without monsters becomes abandoned. In the same call it may also be repopulated
    // if the chance sequence fires.
    if (!hasMonsters() && state != eAbandoned)
        abandon();
    if (state == eAbandoned && repopulation.next())
        populate();
}

void Site::abandon() {
    StaticMapObj::abandon();
    treasureGold = 0;
    rewardGold = 0;
    energyMana = 0;
    kindValue = 0;
    // Abandoning clears every reward, lets the inner army go and shows the abandoned tile.
    releaseArmy();
    setTileCode(kAbandonedTileCode);
}

void Site::applyDefenceLevel(BombardmentRecord& record) {
    // A ruin gives a bombardment neither a chance to hit nor any bonus.
    record.hitChance = 0;
    record.bonus = 0;
}

std::vector<zul::Point> Site::getDeployCells() const {
    std::vector<zul::Point> cells;
    collect_cells_around(x, y, cells, false);
    return cells;
}

bool Site::askBeforeEnter(const UnitList& units) {
    Army* inside = getArmy();
    // An empty ruin lets anyone enter; otherwise only a single hero whose owner can be found may
    // enter.
    if (inside == nullptr)
        return true;
    if (units.size() != 1 || units.front() == nullptr || !units.front()->hero) {
        qvx::display().showUserMessage(eMsg_OnlyHeroEntersSite_Warning);
        return false;
    }
    Unit* hero = units.front();
    Player* player = owner_of_unit(hero);
    if (player == nullptr)
        return false;
    const std::vector<Unit*> monsters = inside->getUnits();

    bool toEvilBeasts = false;
    if (monsters.size() == 1 && monsters.front()->type == unit_kinds::kPegasus) {
        Unit* pegasus = monsters.front();
        // A hero with the pegasus master skill, serving a player who is not evil, may take a lone
        // pegasus. Ownership changes before the deploy so that the pegasus is placed as the
        // hero's. If the deploy fails, the ownership goes back and the ruin stays as it was.
        if (hero->skills.has(ePegasusMasterSkill) && !player->isEvil()) {
            if (!offer("Pegasus!", "Pegasus", monsters, nullptr))
                return false;
            pegasus->owner = hero->owner;
            UnitDeployer deployer;
            deployer.setTargetPosition(getPosition());
            deployer.deploy(pegasus);
            if (deployer.result.ok) {
                if (const qvx::Skill* skill = find_skill(ePegasusMasterSkill)) {
                    SkillUseContext context;
                    context.unit = hero;
                    context.army = pegasus->getArmy();
                    context.position = getPosition();
                    SkillUseInfo result(2, false, 0);
                    skill->use(result, context);
                }
                abandon();
            } else {
                pegasus->owner = owner;
                qvx::Msg::post(qvx::display().userMessageText(deployer.result.messageId));
            }
            return true;
        }
        // Players who are not dark find a lone pegasus gone and the ruin abandoned. Dark players
        // skip the necromancer offer and go straight to the evil beast offer.
        if (!player->isDark()) {
            abandon();
            launch_small_ok_dialog("There is nothing here...");
            return true;
        }
        toEvilBeasts = true;
    }
    if (!toEvilBeasts) {
        const bool necromancer = std::any_of(monsters.begin(), monsters.end(), [](const Unit* u) {
            return u->type == unit_kinds::kNecromancer;
        });
        // Dark and men players may take a necromancer's band. For men this costs an evil deed
        // worth 20.
        if (necromancer && (player->isDark() || player->isMen()) &&
            offer("Necromancer!", "Evil Necromancer", monsters, hero)) {
            joinMonsters(monsters, hero);
            if (player->isMen())
                register_deed(*player, 20, false);
            return true;
        }
    }
    // A dark player is offered the monsters only when every one of them is an evil beast. A
    // refused or missing offer ends in the attack dialog.
    if (player->isDark() && split_evil_beasts(monsters).second.empty() &&
        offer("Monsters!", "Monster(s)", monsters, hero)) {
        joinMonsters(monsters, hero);
        return true;
    }
    return launch_attack_inner_army_dialog(this);
}

void Site::joinMonsters(const UnitList& monsters, Unit* hero) {
    if (hero == nullptr)
        return;
    // Ownership moves before deploying. Monsters that do not fit in the hero's army go to the free
    // cells around the ruin.
    for (Unit* monster : monsters)
        monster->owner = hero->owner;
    UnitDeployer deployer;
    deployer.setTargetArmy(hero->getArmy());
    deployer.deploy(monsters);
    if (!deployer.leftoverUnits.empty()) {
        std::vector<zul::Point> cells;
        get_free_cells_around_object(cells, this, 0, true);
        const std::vector<Unit*> left = deployer.leftoverUnits;
        UnitDeployer around(cells);
        around.deploy(left);
        if (!around.leftoverUnits.empty()) {
            // If some monsters still find no place, every monster is handed back to the ruin's
            // owner and the ruin is not abandoned.
            for (Unit* monster : monsters)
                monster->owner = owner;
            qvx::Msg::post(qvx::display().userMessageText(around.result.messageId));
            return;
        }
    }
    abandon();
}

bool Site::onCapture(const UnitList& units) {
    const bool taken = StaticMapObj::onCapture(units);
    // Only a single hero searching a ruin that is not abandoned gets anything. Just one prize
    // applies: treasure gold first, then reward gold for players who are not dark, then mana for
    // dark players.
    if (state != eAbandoned && units.size() == 1 && units.front() != nullptr && units.front()->hero) {
        if (Player* player = owner_of_unit(units.front())) {
            std::string text;
            if (treasureGold > 0) {
                player->setGold(player->getGold() + static_cast<float>(treasureGold));
                text = "You have searched through the ruin and found a lot of treasures pillaged by the "
                       "creatures worth of " + std::to_string(treasureGold) + " gold!";
            } else if (rewardGold > 0 && !player->isDark()) {
                player->setGold(player->getGold() + static_cast<float>(rewardGold));
                text = "You have searched through the ruin, but haven't found anything of value. However "
                       "local population has declared a reward of " + std::to_string(rewardGold) +
                       " gold for killing the creatures!";
            } else if (energyMana > 0 && player->isDark()) {
                player->setMana(player->getMana() + static_cast<float>(energyMana));
                text = "You have searched through the ruin and discovered a source of energy which has "
                       "powered the creatures worth of " + std::to_string(energyMana) + " mana points!";
            } else {
                text = "You have searched through the ruin, but haven't found anything of value.";
            }
            launch_board_text_dialog(getTypeName(), text);
            // Players who are not dark gain a good deed worth 2 for the search, whatever was
            // found, and the ruin is then abandoned.
            if (!player->isDark())
                register_deed(*player, 2, true);
            abandon();
        }
    }
    // The explore hook runs on every call, including failed captures and searches that found
    // nothing.
    qvx::actionhook::post_explore_site(this, units);
    return taken;
}
