/*
 * Fills the temple and portal quest templates for a hero and tracks a site's quest by its
 * objective id. start_temple_quest and start_portal_quest build a creator bound to the site and
 * pass it, with the template file, through start_quest to create_quest. The creator's customize
 * checks the template's placeholders and substitutes %1% to %8% with XML fragments and cell
 * strings. A site keeps only questId: it is set when an objective comes back, and
 * site_quest_active resets it to -1 once the owner no longer holds that quest.
 */
#include "sites/site_quests.h"

#include <utility>
#include <vector>

#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/unit.h"
#include "campaign/campaign.h"
#include "sites/basic_sites.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "zul/format.h"
#include "zul/random.h"

namespace qvx {
namespace quest {

const char* const temple_quest_file = "assets/quests/temple_1.quest";
const char* const portal_quest_file = "assets/quests/portal_1.quest";

// Formatted by PortalQuestCreator::customize with the site's owner and the portal's cell; the tabs
// are part of the text.
const std::string portal_reward_army_xml =
    "<armies>\t<army>\t\t<player>%1%</player>\t\t<x>%2%</x>\t\t<y>%3%</y>\t\t<homex>-1</homex>"
    "\t\t<homey>-1</homey>\t\t<unit>\t\t\t<type>BLOODGUARD</type>\t\t\t<num>1</num>\t\t</unit>"
    "\t</army></armies>";

namespace {

// The highest placeholder a template may use.
constexpr int kHighestPlaceholder = 8;

// Example: id 7 at 12,30 gives <unit><id>7</id></unit><pos><x>12</x><y>30</y></pos>.
std::string unit_at_cell(int id, int x, int y) {
    return (zul::Format("<unit><id>%1%</id></unit><pos><x>%2%</x><y>%3%</y></pos>") % id % x % y).str();
}

std::string unit_only(int id) { return (zul::Format("<unit><id>%1%</id></unit>") % id).str(); }

// Example: 12,30 gives 12|30.
std::string cell(int x, int y) { return (zul::Format("%1%|%2%") % x % y).str(); }

std::string sacrifice_at_cell(int units, int id, int x, int y) {
    return (zul::Format("<ritual><name>sacrifice</name><units>%1%</units><race>human_race "
                        "dwarf_race</race></ritual><unit><id>%2%</id></unit><pos><x>%3%</x><y>%4%"
                        "</y></pos>") %
            units % id % x % y)
        .str();
}

struct TempleReward {
    const char* name;
    const char* outcome;
};

// Each quest draws one of these; the name fills %6% and the skillset XML fills %7%.
const TempleReward temple_rewards[2] = {
    {"art of concealment", "<skillsets><skillset>TempleReward1</skillset></skillsets>"},
    {"art of survival", "<skillsets><skillset>TempleReward2</skillset></skillsets>"},
};

// The ruins within 15 cells that still hold their creatures, in random order.
std::vector<Site*> unexplored_ruins_near(const StaticMapObj& temple) {
    std::vector<Site*> ruins;
    // The search is centred on the temple's corner cell, and the iterator signals its end by
    // returning invalid_pos.
    AreaPositionIterator cells(15, zul::Point(temple.x, temple.y), true);
    for (zul::Point p = cells.next(); p != invalid_pos; p = cells.next()) {
        Site* ruin = dynamic_cast<Site*>(get_static_obj_at(p.x, p.y));
        if (ruin == nullptr || !ruin->hasArmy())
            continue;
        // Only a repeat of the ruin just added is skipped.
        if (!ruins.empty() && ruins.back() == ruin)
            continue;  // a neighbour of its own cell
        ruins.push_back(ruin);
    }
    return ruins;
}

Unit* first_hero(Army* army) {
    if (army == nullptr)
        return nullptr;
    // The first of the army's heroes leads the quest.
    const auto split = army->splitUnitsByHero();
    return split.first.empty() ? nullptr : split.first.front();
}

void start_quest(Army* army, const std::string& file, QuestCreator& creator, std::int32_t& questId,
                 const char* failure) {
    Unit* hero = first_hero(army);
    if (hero == nullptr)
        return;
    // When no objective comes back, the site's failure text is shown and questId is left
    // unchanged.
    const std::shared_ptr<campaign::Objective> objective = create_quest(hero, file, creator);
    if (objective)
        questId = objective->getId();
    else
        launch_picture_message(failure, "Quest Unavailable!");
}

}  // namespace

bool TempleQuestCreator::customize(std::string& text, Unit* hero) {
    // A template that uses a placeholder above %8% is refused, because only eight arguments are
    // fed to it.
    if (site == nullptr || hero == nullptr || !placeholders_within(text, kHighestPlaceholder))
        return false;
    const std::vector<Site*> ruins = unexplored_ruins_near(*site);
    if (ruins.empty())
        return false;
    // The first ruin found becomes the target; its cell fills %2% and %3%, and the temple's own
    // cell fills %4% and %5%.
    const int x = ruins.front()->x;
    const int y = ruins.front()->y;
    const int tx = site->x;
    const int ty = site->y;
    const int id = get_unit_id(hero);
    const TempleReward& reward = temple_rewards[zul::random_range(0, 1)];
    // Arguments in order for %1% to %8%: hero name, unit at the ruin, ruin cell, unit at the
    // temple, temple cell, reward name, reward skillset, bare unit.
    text = (zul::Format(text) % strip_markup(hero->name) % unit_at_cell(id, x, y) % cell(x, y) %
            unit_at_cell(id, tx, ty) % cell(tx, ty) % reward.name % reward.outcome % unit_only(id))
               .str();
    return true;
}

bool PortalQuestCreator::customize(std::string& text, Unit* hero) {
    if (site == nullptr || hero == nullptr || !placeholders_within(text, kHighestPlaceholder))
        return false;
    const int px = site->x;
    const int py = site->y;
    const int id = get_unit_id(hero);
    // The reward army is placed for the site's owner on the portal's own cell.
    const std::string reward = (zul::Format(portal_reward_army_xml) % site->getOwner() % px % py).str();
    // Order for %1% to %8%: hero name, sacrifice of 40 at the portal, portal cell, unit at the
    // portal, portal cell again, the demon's name, reward army XML, and 40 once more.
    text = (zul::Format(text) % strip_markup(hero->getDisplayName()) % sacrifice_at_cell(40, id, px, py) %
            cell(px, py) % unit_at_cell(id, px, py) % cell(px, py) % "Blood Demon" % reward % 40)
               .str();
    return true;
}

bool site_quest_active(const StaticMapObj& site, std::int32_t& questId) {
    // A negative id means the site has no quest. Otherwise the owner is asked, and a quest the
    // owner no longer has resets the id, so later calls stop asking.
    if (questId < 0)
        return false;
    if (has_quest(site.getOwner(), questId))
        return true;
    questId = -1;
    return false;
}

void finish_site_quest(const StaticMapObj& site, std::int32_t& questId) {
    // complete_quest runs only while site_quest_active holds, and that check may first clear a
    // stale id.
    if (site_quest_active(site, questId))
        complete_quest(site.getOwner(), questId);
}

void start_temple_quest(StaticMapObj& temple, Army* army, std::int32_t& questId,
                        const std::string& file) {
    // The creator exists only for this call and points at the temple.
    TempleQuestCreator creator(&temple);
    start_quest(army, file, creator, questId, "No unexplored ruins nearby...");
}

void start_portal_quest(StaticMapObj& portal, Army* army, std::int32_t& questId,
                        const std::string& file) {
    PortalQuestCreator creator(&portal);
    start_quest(army, file, creator, questId, "Try another time...");
}

}  // namespace quest
}  // namespace qvx
