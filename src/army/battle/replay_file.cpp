/*
 * Writes and reads battle replay files. save_replay serializes the game version string and then
 * the replay into memory, and writes the file in one replace call. load_replay reads the file's
 * bytes and hands them to read_replay. read_replay deserializes the replay while tracking every
 * loaded object. It turns the replay down for a different version, for objects the replay does not
 * own, or for units check_replay rejects. Every turned-down replay gives null after a message to
 * the player.
 */
#include "army/battle/replay_file.h"

#include <istream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "app/common/turn_services.h"
#include "app/common/version.h"
#include "army/army.h"
#include "army/battle/battle_replay.h"
#include "army/battle/replay_archive.h"
#include "rules/equipment_tables.h"
#include "world/player.h"
#include "world/save_archive.h"
#include "world/saved_game_checks.h"
#include "zul/dir.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/platform.h"

namespace battle {

namespace {

const char* const kSaveReplay = "save_replay";
const char* const kLoadReplay = "load_replay";

// The message is logged and shown, and null is returned, so a caller can return the result of this
// call directly.
std::unique_ptr<BattleReplay> refuse(const std::string& reason) {
    ZUL_LOG_ERROR(kLoadReplay) << "the replay file can not be read: " << reason;
    qvx::play_screen().pictureMessage("Error", "The replay file can not be read. Can not continue.",
                                      qvx::DialogPicture(), 0);
    return nullptr;
}

// The exception is caught in read_replay and turned into a refusal there.
[[noreturn]] void refuse_unit(const std::string& what) { throw qvx::SaveFormatError(what); }

// What the fight needs of a unit: an owner among the players, and a record for every rule id
// it names.
void check_unit(const std::string& name, const Unit& unit) {
    // The unit's owner must be an existing player.
    if (PlayerUtil::getPlayerById(unit.owner) == nullptr)
        refuse_unit((zul::Format("%1% belongs to the player %2%, who does not exist") % name % unit.owner).str());
    qvx::check_unit_records(name, unit);
    const auto require = [&name](bool found, const char* what, int id) {
        if (!found)
            refuse_unit((zul::Format("%1% has the %2% %3%, which does not exist") % name % what % id).str());
    };
    // Every slot is looked up as it stands, so an id passes only when the tables hold a record for
    // it.
    require(weapon_record(unit.weapon) != nullptr, "weapon", unit.weapon);
    require(weapon_record(unit.secondWeapon) != nullptr, "second weapon", unit.secondWeapon);
    require(shield_record(unit.shield) != nullptr, "shield", unit.shield);
    for (const int piece : {unit.helmet, unit.mail, unit.boots})
        require(armour_record(piece) != nullptr, "armour", piece);
}

void check_replay(const BattleReplay& replay) {
    const char* const names[] = {"an attacker", "a defender", "a second defender"};
    const std::vector<Unit*>* sides[] = {&replay.getAttackers(), &replay.getDefenders(),
                                         &replay.getSecondDefenders()};
    // names and sides share an index, so each message names the side the unit came from.
    for (int side = 0; side < 3; ++side) {
        if (sides[side]->size() > static_cast<std::size_t>(Army::kMaxUnits))
            refuse_unit((zul::Format("%1% units on a side") % sides[side]->size()).str());
        for (const Unit* unit : *sides[side]) {
            // A null entry is refused before it is dereferenced.
            if (unit == nullptr)
                refuse_unit("a side names no unit");
            check_unit(names[side], *unit);
        }
    }
}

}  // namespace

void save_replay(const char* path, const BattleReplay& replay) {
    ZUL_LOG_INFO(kSaveReplay) << "********save_replay() !*********";
    try {
        std::ostringstream out;
        {
            qvx::SaveOArchive ar(out);
            const std::string version = game_version_full();
            ar << version;
            ar << replay;
        }
        // A null path is passed on as an empty string; a failed write throws and is caught below.
        if (!zul::platform::replace_file(path != nullptr ? path : "", out.str()))
            throw std::runtime_error(std::string("can not write the replay file ") + (path != nullptr ? path : ""));
    } catch (const std::exception& e) {
        ZUL_LOG_INFO(kSaveReplay) << "Exception in save_replay!";
        ZUL_LOG_INFO(kSaveReplay) << e.what();
        // Any failure is rethrown as a runtime_error with the same message, so callers see one
        // exception type.
        throw std::runtime_error(e.what());
    }
}

std::unique_ptr<BattleReplay> load_replay(const char* path) {
    ZUL_LOG_INFO(kLoadReplay) << "********load_replay() !*********";
    std::string bytes;
    // A null path or an unreadable file is refused, and null is returned.
    if (path == nullptr || !zul::dir::read_file_bytes(path, bytes))
        return refuse(std::string("can not open ") + (path != nullptr ? path : "(no path)"));
    return read_replay(bytes);
}

std::unique_ptr<BattleReplay> read_replay(const std::string& bytes) {
    qvx::LoadedObjects objects;
    auto replay = std::make_unique<BattleReplay>();
    try {
        qvx::MemoryBuffer buffer(bytes.data(), bytes.size());
        std::istream in(&buffer);
        qvx::SaveIArchive ar(in, buffer, objects);
        std::string version;
        ar >> version;
        // The version must match exactly. A mismatch shows its own message and returns null
        // without going through refuse.
        if (version != game_version_full()) {
            ZUL_LOG_WARNING(kLoadReplay) << "a replay of the game version " << version;
            qvx::play_screen().pictureMessage(
                "Error", "The replay was saved in a different game version. Can not continue.",
                qvx::DialogPicture(), 0);
            return nullptr;
        }
        ar >> *replay;
        // Any object read but not adopted by the replay is reported by the first such name.
        const std::vector<std::string> unowned = objects.unowned();
        if (!unowned.empty())
            throw qvx::SaveFormatError("an object that the replay does not hold: " + unowned.front());
        check_replay(*replay);
    } catch (const std::exception& e) {
        // The partly read replay is destroyed before the refusal returns null.
        replay.reset();
        return refuse(e.what());
    }
    return replay;
}

}  // namespace battle
