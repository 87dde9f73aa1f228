#include "rules/army_template.h"

#include "world/player.h"

namespace qvx {

ArmyTemplate::ArmyTemplate() : player(current_player != nullptr ? current_player->getId() : 0) {}

}  // namespace qvx
