// The quests that temples and portals give: their creators (which fill the quest templates for
// a hero) and the site side of a quest (the "Quest" action, whether the quest still runs, its
// forced end). A site keeps only its quest's objective id; the objective is the campaign's.
#ifndef QV_SITES_SITE_QUESTS_H
#define QV_SITES_SITE_QUESTS_H

#include <cstdint>
#include <string>

#include "campaign/quest.h"

class Army;
class StaticMapObj;

namespace qvx {
namespace quest {

// The quest template files.
extern const char* const temple_quest_file;  // "assets/quests/temple_1.quest"
extern const char* const portal_quest_file;  // "assets/quests/portal_1.quest"

// The reward army of a portal quest: one BLOODGUARD for %1% (player) at %2%, %3%.
extern const std::string portal_reward_army_xml;

// Sends the hero to a random unexplored ruin within 15 cells of the temple
// (one whose creatures are still there); refuses when there is none.
class TempleQuestCreator : public QuestCreator {
public:
    explicit TempleQuestCreator(StaticMapObj* site_) : site(site_) {}
    bool customize(std::string& text, Unit* hero) override;
    StaticMapObj* site;
};

// Asks the hero for the sacrifice of 40 men or dwarves at the portal.
class PortalQuestCreator : public QuestCreator {
public:
    explicit PortalQuestCreator(StaticMapObj* site_) : site(site_) {}
    bool customize(std::string& text, Unit* hero) override;
    StaticMapObj* site;
};

// The site's quest still runs for the site's owner; a quest that no longer does is forgotten
// (questId -1).
bool site_quest_active(const StaticMapObj& site, std::int32_t& questId);
// Forces the site's running quest to end (failed) for the site's owner; questId is left for the
// next site_quest_active to clear.
void finish_site_quest(const StaticMapObj& site, std::int32_t& questId);
// The "Quest" action: a quest for the army's first hero (nothing without one). On success
// questId is the new objective's id; otherwise "Quest Unavailable!" with the site's text.
// The template is the site's own file unless another is given.
void start_temple_quest(StaticMapObj& temple, Army* army, std::int32_t& questId,
                        const std::string& file = temple_quest_file);
void start_portal_quest(StaticMapObj& portal, Army* army, std::int32_t& questId,
                        const std::string& file = portal_quest_file);

}  // namespace quest
}  // namespace qvx

#endif
