/*
 * Lists, for each of the current player's armies on the map, the titles of the orders its menu
 * offers. It then carries out the food-sharing and repair orders where they are offered and prints
 * totals for the player.
 */
#include "qv_turnsim/order_step.h"

#include <ostream>
#include <string>
#include <vector>

#include "army/army.h"
#include "army/army_commands.h"
#include "world/player.h"

namespace turnsim {

void give_orders(std::ostream& out) {
    // With no current player nothing is printed.
    if (current_player == nullptr)
        return;
    const auto commands = ArmyCommandRegister::instance();
    int armies = 0;
    int fed = 0;
    int repaired = 0;
    for (Army* army : PlayerUtil::getPlayerArmies(*current_player)) {
        // Armies not in use or aboard a ship are neither listed nor counted.
        if (!army->isInUse() || army->aboard)
            continue;
        ++armies;
        std::string line;
        const ArmyCommand* food = nullptr;
        const ArmyCommand* repair = nullptr;
        for (const ArmyCommand* command : commands->getAvailableCommands(army)) {
            const std::string& title = command->getTitle();
            // An empty title stands for the menu's separator and appends " |". A title after the
            // start or after a separator gets a space, and any other title gets ", ", so the
            // titles A, empty and B give " A | B".
            line += title.empty() ? " |" : (line.empty() || line.back() == '|' ? " " : ", ") + title;
            if (title == "Distribute food")
                food = command;
            else if (title == "Repair army")
                repair = command;
        }
        out << "  orders of army " << army->id << ":" << line << "\n";
        if (food != nullptr) {
            food->executeOn(army);
            ++fed;
        }
        // The food order runs first on the same army, so the army is checked again, and no repair
        // is made for an army that is no longer in use.
        if (repair != nullptr && army->isInUse()) {
            repair->executeOn(army);
            ++repaired;
        }
    }
    if (armies > 0)
        out << "  orders of player " << current_player->getId() << ": " << armies << " armies, " << fed
            << " food orders, " << repaired << " repair orders\n";
}

}  // namespace turnsim
