// The quests of temples, portals and Stonehenge. A site keeps the id of the campaign objective
// its quest made (site_quests.h): the quest runs while its owner's open objectives hold that id,
// and ends, forced, when the site asks.
#include "sites/castle_buildings.h"
#include "sites/portal.h"
#include "sites/site_quests.h"
#include "sites/temple.h"

bool Temple::isQuestActive() { return qvx::quest::site_quest_active(*this, questId); }
void Temple::finishQuest() { qvx::quest::finish_site_quest(*this, questId); }
void Temple::startQuest(Army* army) { qvx::quest::start_temple_quest(*this, army, questId); }

bool Portal::isQuestActive() { return qvx::quest::site_quest_active(*this, questId); }
void Portal::finishQuest() { qvx::quest::finish_site_quest(*this, questId); }
void Portal::startQuest(Army* army) { qvx::quest::start_portal_quest(*this, army, questId); }

bool StoneHenge::isQuestActive() { return qvx::quest::site_quest_active(*this, questId); }
void StoneHenge::finishQuest() { qvx::quest::finish_site_quest(*this, questId); }
