// The running game's settings: the levels chosen on the new-game screen (or by a mission), the
// two switches of the sites' turn events, the game's difficulty and the four style switches.
// One instance, GamePlaySettings::instance, is saved with the game and goes back to its
// defaults whenever a game stops.
#ifndef QV_WORLD_GAME_PLAY_SETTINGS_H
#define QV_WORLD_GAME_PLAY_SETTINGS_H

#include <cstdint>
#include <map>
#include <string>

#include "rules/xml_readable.h"

namespace qvx {

// A difficulty level, or a set of levels for a record meant for several of them (army
// templates, objectives). Read from an optional "Difficulty" child; a missing child or an
// unknown word leaves the value as it was.
class GameDifficulty : public XmlReadable {
public:
    enum : std::int32_t {
        eEasy = 0,
        eNormal = 1,
        eHard = 2,
        eAny = 3,
        eNormalAndHard = 4,
        eEasyAndNormal = 5,
    };

    explicit GameDifficulty(std::int32_t value = eNormal) : difficulty(value) {}
    void readFrom(const zul::xml::XmlElementPtr& element) override;
    // True when some level belongs to both records' sets ("any" matches every value).
    bool matches(const GameDifficulty& other) const;

    std::int32_t difficulty;
};

// The words of the difficulty levels ("easy" .. "easyAndNormal"), matched exactly.
const std::map<std::string, std::int32_t>& difficulty_names();

struct GamePlayEvents {
    bool emerge = true;   // sites start their emerge events each turn
    bool produce = true;  // sites grow resources and start production each turn
};

class GamePlaySettings {
public:
    // The levels: 0 "None", 1 "Some", 2 "A lot".
    std::int32_t capital = 1;
    std::int32_t creatures = 1;
    std::int32_t resources = 1;
    std::int32_t plants = 1;
    std::int32_t armyStrength = 1;
    std::int32_t neutralsStrength = 1;
    std::int32_t rewards = 1;
    std::int32_t neutralsActivity = 1;
    GamePlayEvents events;
    GameDifficulty difficulty;
    // The style switches of the new-game screen, in their storage order; playerPassword makes
    // a human player without a password set one at the start of the turn.
    bool militaryAdviser = true;
    bool playerPassword = false;
    bool globalQuests = false;
    bool teamVictory = true;

    // Every field back to the value it has at program start (a game stopped).
    void reset() { *this = GamePlaySettings(); }

    static GamePlaySettings instance;
};

}  // namespace qvx

#endif
