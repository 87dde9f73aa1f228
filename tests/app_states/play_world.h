// Test and benchmark helper: a map set up as qv_turnsim sets it up (its armies placed, each
// slot's control as asked, no random sites), the neutral player current on turn 1, ready for
// "Play Game" to begin its first turn.
#ifndef QV_TESTS_APP_STATES_PLAY_WORLD_H
#define QV_TESTS_APP_STATES_PLAY_WORLD_H

#include <fstream>
#include <string>
#include <vector>

#include "app/common/end_turn.h"
#include "app/shell_services.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/army_template.h"
#include "rules/unit_template.h"
#include "world/map_file.h"
#include "world/map_header.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace qvtest {

// The program's play screen doors, but the boards a human player's turn may begin with are
// closed at once: the offers (the Grim Steward, a hero, mercenaries, a castle's knight or elder,
// the portal's knight and creatures, units joining) and questions declined, the messages of the
// map's events unread. A test that plays turns goes on without a player at those boards; the
// player's own orders still get their dialogs.
class UnattendedTurnsPlayScreen : public game::ShellPlayScreenService {
public:
    void offerGrimSteward() override {}
    void offerGrimStewardResurrection(City*) override {}
    void offerHeroAtSite(City*) override {}
    void offerEmergingHero(City&) override {}
    void offerMercenaries(City&) override {}
    void offerEmergingUnitAtCity(City&) override {}
    void offerCityElder(City&) override {}
    void offerDarkKnight(Portal&) override {}
    void offerPortalCreatures(Portal&, UnitProduceBaseEvent&) override {}
    bool unitsJoinDialog(const qvx::UnitsJoinQuestion&) override { return false; }
    bool largeYesNoDialog(const std::string&) override { return false; }
    void boardTextDialog(const std::string&, const std::string&) override {}
    void pictureMessage(const std::string&, const std::string&, const qvx::DialogPicture&, int) override {}
    void pictureMessageWithImages(const std::string&, const std::string&, const std::vector<qvx::DialogPicture>&,
                                  int) override {}
    void objectiveMessage(const std::string&, const std::string&, const qvx::DialogPicture&, int) override {}
    void defeatDialog(Player&) override {}
};

// The same with the end-of-turn board answered "Begin" at once: a test or benchmark that plays
// turns goes on without a player at the boards.
class BeginningPlayScreen : public UnattendedTurnsPlayScreen {
public:
    bool endTurnDialog(bool) override { return true; }
};

// The header's choice for each slot: human ('h') or computer ('c'), as the new-game screens
// choose it.
inline void choose_controls(MapHeader& header, const std::string& controls) {
    const auto alternatives = header.splitPlayerValues();
    for (std::size_t slot = 0; slot < controls.size() && slot < alternatives.size(); ++slot) {
        const bool computer = controls[slot] == 'c';
        for (std::size_t i = 0; i < alternatives[slot].size(); ++i)
            if ((alternatives[slot][i].find("[ai]") != std::string::npos) == computer) {
                header.selections[slot] = static_cast<std::int32_t>(i);
                break;
            }
    }
}

// Each slot human ('h') or computer ('c'); false when the map cannot be read or is refused.
inline bool load_play_map(const std::string& map, const std::string& controls) {
    std::ifstream in(map, std::ios::binary);
    if (!in)
        return false;
    MapHeaderValues values;
    load_map_header(in, values);
    MapHeader header(values);
    choose_controls(header, controls);
    init_all_obj_lists();
    if (!load_map(map, header))
        return false;
    qvx::load_army_templates_for_map(map);
    for (std::size_t slot = 0; slot < controls.size(); ++slot)
        if (Player* player = PlayerUtil::getPlayerById(static_cast<std::int32_t>(slot) + 1))
            player->setControl(controls[slot] == 'c' ? Player::kComputer : Player::kHuman);
    reset_play_globals();
    current_player_index = 0;
    current_player = Player::list.at(0);
    return true;
}

// An army of the player at the cell: count swordsmen with 10 move points and 10 energy (no
// movement skills), its map picture written into the cell.
inline Army* make_swordsmen(int x, int y, Player* owner, int count = 1) {
    constexpr int kSwordsman = 32;
    Army* army = Army::createItemAt(x, y, owner);
    std::vector<Unit*> units;
    for (int i = 0; i < count; ++i) {
        Unit* unit = new_unit_from_template(get_unit_template(kSwordsman), owner);
        unit->moves = unit->maxMoves = 10;
        unit->energy = unit->maxEnergy = 10;
        units.push_back(unit);
    }
    army->addUnits(units);
    army->updateMapPicture();
    return army;
}

}  // namespace qvtest

#endif
