// The quests of temples, portals and Stonehenge. A site keeps the id of the campaign objective
// its quest made; until the game's campaign holds site quests, no quest can be made ("Quest
// Unavailable!") and a kept id stays as it is.
#include <string>

#include "app/common/turn_services.h"
#include "sites/castle_buildings.h"
#include "sites/portal.h"
#include "sites/temple.h"

namespace {

const char* const kUnavailable = "Quest Unavailable!";

}  // namespace

bool Temple::isQuestActive() { return questId >= 0; }
void Temple::finishQuest() {}
void Temple::startQuest(Army*) { launch_picture_message("No unexplored ruins nearby...", kUnavailable); }

bool Portal::isQuestActive() { return questId >= 0; }
void Portal::finishQuest() {}
void Portal::startQuest(Army*) { launch_picture_message("Try another time...", kUnavailable); }

bool StoneHenge::isQuestActive() { return questId >= 0; }
void StoneHenge::finishQuest() {}
