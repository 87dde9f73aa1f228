/*
 * Defines the single settings instance and registers its return to defaults in the kWorld stage.
 * Compares difficulty records by treating each value as a set of plain levels.
 */
#include "world/game_play_settings.h"

#include "rules/xml_enum_readers.h"
#include "world/game_state.h"

namespace qvx {

GamePlaySettings GamePlaySettings::instance;

namespace {
// keep_aside moves the whole instance out and back, so a game that is put back gets its own
// settings again.
const GameStateReset settings_reset(GameStage::kWorld, "qvx::GamePlaySettings::instance",
                                    [] { GamePlaySettings::instance.reset(); },
                                    qvx::keep_aside(GamePlaySettings::instance));
}

const std::map<std::string, std::int32_t>& difficulty_names() {
    static const std::map<std::string, std::int32_t> names = {
        {"easy", GameDifficulty::eEasy},
        {"normal", GameDifficulty::eNormal},
        {"hard", GameDifficulty::eHard},
        {"any", GameDifficulty::eAny},
        {"normalAndHard", GameDifficulty::eNormalAndHard},
        {"easyAndNormal", GameDifficulty::eEasyAndNormal},
    };
    return names;
}

void GameDifficulty::readFrom(const zul::xml::XmlElementPtr& element) {
    // A null element leaves the difficulty as it was.
    if (element)
        try_read_child_enum(element, "Difficulty", difficulty_names(), &difficulty);
}

namespace {

// The plain levels a value stands for, one bit each (easy 1, normal 2, hard 4).
int level_bits(std::int32_t value) {
    switch (value) {
        case GameDifficulty::eEasy: return 1;
        case GameDifficulty::eNormal: return 2;
        case GameDifficulty::eHard: return 4;
        case GameDifficulty::eAny: return 7;
        case GameDifficulty::eNormalAndHard: return 6;
        case GameDifficulty::eEasyAndNormal: return 3;
        default: return 0;
    }
}

}  // namespace

// Two records match when their bit sets overlap. normalAndHard (6) and easyAndNormal (3) share
// normal (2), so they match; easy (1) and hard (4) give 0. An unknown value has no bits and
// matches nothing, not even "any".
bool GameDifficulty::matches(const GameDifficulty& other) const {
    return (level_bits(difficulty) & level_bits(other.difficulty)) != 0;
}

}  // namespace qvx
