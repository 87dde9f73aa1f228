// The saved-game container: the order of the items, the writer, the all-or-nothing reader
// and the version check. The classes' own fields are in their subsystems' archive headers.
#include "world/saved_game.h"

#include <cstdint>
#include <exception>
#include <istream>
#include <mutex>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/archive/archive_exception.hpp>
#include <boost/lexical_cast.hpp>
#include <boost/serialization/export.hpp>

#include "abilities/spell_caster_archive.h"
#include "ai/command_archive.h"
#include "app/common/end_turn.h"
#include "app/common/game_logic_archive.h"
#include "app/common/game_mutex.h"
#include "app/common/selection.h"
#include "app/common/version.h"
#include "army/army_archive.h"
#include "army/battle/report_archive.h"
#include "sites/saved_event_classes.h"
#include "sites/site_archive.h"
#include "sites/unit_produce_manager.h"
#include "world/achievements.h"
#include "world/game_state.h"
#include "world/saved_game_checks.h"
#include "world/saved_pools.h"
#include "world/save_archive.h"
#include "world/test_data_switch.h"
#include "world/world_archive.h"
#include "zul/compressed_file.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/split.h"

// These exports let Boost read and write a pointer declared as a base class whose object is one of
// these derived classes; the report and event classes here are the ones claim_read_objects accepts
// for the report list and the production queue.
BOOST_CLASS_EXPORT_IMPLEMENT(IndirectFireReport)
BOOST_CLASS_EXPORT_IMPLEMENT(CatapultFireReport)
BOOST_CLASS_EXPORT_IMPLEMENT(battle::BattleReport)
BOOST_CLASS_EXPORT_IMPLEMENT(ai::AttackCommandParams)
#define QV_EVENT_EXPORT(Event) BOOST_CLASS_EXPORT_IMPLEMENT(Event)
QV_SAVED_EVENT_CLASSES(QV_EVENT_EXPORT)
#undef QV_EVENT_EXPORT

const std::string save_folder = "saves/";
const std::string save_pattern = "*.sav";
const std::string replay_folder = "replay/";
const std::string replay_pattern = "*.rep";

namespace {

const char* const kSaveGame = "save_game";
const char* const kLoadGame = "load_game";

std::string message(const char* pattern, const std::string& path) {
    return (zul::Format(pattern) % path).str();
}

// The block of the file, uncompressed; throws "Failed to uncompress archive [path]".
CompressedFile read_block(const std::string& path) {
    CompressedFile file(path);
    if (!file.read(nullptr))
        throw std::runtime_error(message("Failed to uncompress archive [%1%]", path));
    return file;
}

template <class Archive>
void log_item(const char* name) {
    // Only the reader logs, so a save writes no log line per item.
    if constexpr (Archive::is_loading::value)
        ZUL_LOG_INFO(kLoadGame) << "ia >> " << name;
}

// Items 2 to 13: the header values. The map's size is checked as soon as it is read: it
// sizes the cells' loop.
template <class Archive>
void header_items(Archive& ar) {
    ar & map_width;
    ar & map_height;
    if constexpr (Archive::is_loading::value) {
        // This check comes before cell_items loops map_width by map_height over get_map_pos, so a
        // file saying 0 wide, or wider than map_grid_width, is refused before any cell is touched.
        if (map_width < 1 || map_width > map_grid_width || map_height < 1 || map_height > map_grid_height)
            throw qvx::SaveFormatError((zul::Format("a map of %1% x %2% cells (1 to 100 a side)") % map_width %
                                        map_height)
                                           .str());
    }
    ar & map_view_x;
    ar & map_view_y;
    ar & current_player_index;
    ar & turn_counter;
    ar & selected_stack_entry;
    ar & show_test_data;
    ar & show_grid;
    ar & show_health_armour;
    // The flag travels as a 32-bit integer. The writer turns true into 1, and the reader takes any
    // nonzero value as open, so a 7 in the file loads as open.
    std::int32_t dialogOpen = end_turn_dialog_open ? 1 : 0;
    ar & dialogOpen;
    end_turn_dialog_open = dialogOpen != 0;
    ar & destroyed_bandit_lairs;
}

// Item 14: the cells of the map, column by column; a cell read is a new cell first.
template <class Archive>
void cell_items(Archive& ar) {
    // For a 2 x 2 map the cells come as (0,0), (0,1), (1,0), (1,1), the order the writer used.
    for (std::int32_t x = 0; x < map_width; ++x)
        for (std::int32_t y = 0; y < map_height; ++y) {
            MapPos& cell = *get_map_pos(x, y);
            // Starting from a default cell, no value from before the read is left in a field that
            // the cell's serialize routine does not read.
            if constexpr (Archive::is_loading::value)
                cell = MapPos();
            ar & cell;
            if constexpr (Archive::is_loading::value) {
                // Each cell carries its own coordinates. A cell whose coordinates do not match its
                // place means the cells are out of order or belong to another map size, and the
                // file is refused.
                if (cell.x != x || cell.y != y)
                    throw qvx::SaveFormatError("the cell read at " + zul::Point(x, y).toString() + " says " +
                                               cell.getPosition().toString());
            }
        }
}

// Items 1 to 56 in their order.
template <class Archive>
void game_items(Archive& ar) {
    // The writer writes this build's full version. The reader only overwrites the local copy, and
    // the text is not compared here.
    std::string version = game_version_full();
    ar & version;
    header_items(ar);
    cell_items(ar);
    if constexpr (Archive::is_loading::value) {
        // The map is set up after its cells are read and before the players. The player limit must
        // be set right here, because it applies to the next collection read, which is
        // Player::list.
        init_map();
        ar.limitNextCollection(Player::kMaxPlayers, "players");
    }
    ar & Player::list;
#define QV_POOL_ITEM(Type, name) \
    log_item<Archive>(name " ");  \
    ar & Type::list;
    // One item is written per pool, in the order QV_SAVED_POOLS lists them. The reader needs the
    // writer's order, so reordering that list makes files written with the other order unreadable.
    QV_SAVED_POOLS(QV_POOL_ITEM)
#undef QV_POOL_ITEM
    log_item<Archive>("achievements");
    ar & achievements;
    log_item<Archive>("unitProduceManager");
    ar & unitProduceManager;
    log_item<Archive>("GamePlaySettings");
    ar & qvx::GamePlaySettings::instance;
    log_item<Archive>("CenteringInfo");
    ar & CenteringInfo;
    log_item<Archive>("BattleReportManager");
    ar & battle::BattleReportManager::instance();
    log_item<Archive>("QuorVane Logic");
    ar & game::current_game_logic();
    log_item<Archive>("ai::CommandRegister");
    ar & ai::CommandRegister::instance();
}

// What a failed read says about its cause.
std::string cause_of(std::exception_ptr error) {
    // The captured exception is rethrown only to sort it: a bad_alloc becomes "out of memory",
    // another std::exception gives its what() text, and anything else gives "unknown error".
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

std::string write_game_archive() {
    std::ostringstream out;
    qvx::SaveOArchive ar(out);
    game_items(ar);
    // Taken while the archive is open: what it writes when it closes is not part of a save.
    return out.str();
}

void read_game_archive(const char* text, std::size_t size, const std::string& name) {
    ZUL_LOG_INFO(kLoadGame) << "deserialize ";
    // The running game is set aside before anything is read, so the read fills a new game's state.
    // putBack restores it on failure, and discard drops it on success.
    qvx::GameAside running = qvx::set_game_aside();
    std::string failure;
    {
        qvx::LoadedObjects objects;
        // Every exception is turned into text, so the ownership step below also runs after a read
        // that stopped halfway.
        try {
            qvx::MemoryBuffer buffer(text, size);
            std::istream in(&buffer);
            qvx::SaveIArchive ar(in, buffer, objects);
            game_items(ar);
        } catch (...) {
            failure = cause_of(std::current_exception());
        }
        // Whatever was read has one owner now; what nobody owns goes.
        const std::vector<std::string> problems = qvx::claim_read_objects(objects);
        const std::vector<std::string> unowned = objects.unowned();
        objects.destroyUnowned();
        // The first cause wins: a read failure, then a claim problem, then an unowned object.
        if (failure.empty() && !problems.empty())
            failure = problems.front();
        if (failure.empty() && !unowned.empty())
            failure = "an object that the game does not hold: " + unowned.front();
    }
    if (failure.empty()) {
        try {
            // The world's rules are checked before relinking, which indexes Player::list by
            // current_player_index and relies on those checks.
            qvx::check_loaded_world();
            relink_game_world();
        } catch (...) {
            failure = cause_of(std::current_exception());
        }
    }
    reset_army_selection();
    // On failure the selection is cleared again after putBack, so the restored game also starts
    // with no army selected.
    if (!failure.empty()) {
        ZUL_LOG_ERROR(kLoadGame) << "loading " << name << " failed: " << failure;
        running.putBack();
        reset_army_selection();
        throw std::runtime_error((zul::Format("Failed to load archive [%1%]: %2%") % name % failure).str());
    }
    ZUL_LOG_INFO(kLoadGame) << "end of serialization";
    running.discard();
    guard_loaded_turn();
    // The loaded campaign's open objectives listen from now on (a failed load left the running
    // game's listening).
    game::current_game_logic().campaign.restoreListeners();
}

void save_game(const std::string& path) {
    ZUL_LOG_INFO(kSaveGame) << "********save_game() !*********";
    write_game_file(path, write_game_archive());
    ZUL_LOG_INFO(kSaveGame) << "********save_game() end!*********";
}

void write_game_file(const std::string& path, const std::string& text) {
    CompressedFile file(path);
    // The size is checked before it is narrowed to 32 bits for write. A text above
    // kMaxBlockRawSize gets the same exception as a failed write.
    if (text.size() > CompressedFile::kMaxBlockRawSize ||
        !file.write(text.data(), static_cast<std::uint32_t>(text.size()), false))
        throw std::runtime_error(message("Failed to compress archive [%1%]", path));
}

void load_game(const std::string& path) {
    ZUL_LOG_INFO(kLoadGame) << "********load_game() !*********";
    // The file is read and uncompressed before the game mutex is taken, so only the archive read
    // runs under the lock.
    const CompressedFile file = read_block(path);
    {
        const std::lock_guard<std::recursive_mutex> lock(game::get_game_mutex());
        read_game_archive(reinterpret_cast<const char*>(file.getData().get()), file.getSize(), path);
    }
    ZUL_LOG_INFO(kLoadGame) << "********load_game() end!*********";
}

int check_save_version(const std::string& path, std::string& version) {
    const CompressedFile file = read_block(path);
    qvx::MemoryBuffer buffer(reinterpret_cast<const char*>(file.getData().get()), file.getSize());
    std::istream in(&buffer);
    qvx::LoadedObjects objects;
    qvx::SaveIArchive ar(in, buffer, objects);
    // Only the version text is read. The rest of the archive is left unread and no object is made,
    // so objects stays empty.
    ar & version;

    // Every '.' and every ' ' separates (two in a row give an empty part).
    std::vector<std::string> parts(1);
    // "1.2.3 beta" splits into "1", "2", "3", "beta": four parts, the third being "3". "1..3"
    // gives "1", "", "3".
    for (const char c : version) {
        if (c == '.' || c == ' ')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    for (const std::string& part : parts)
        ZUL_LOG_INFO("check_save_version") << part;
    if (parts.size() < 4)
        return 0;
    // lexical_cast throws for a third part that is not a number, such as the empty third part of
    // "1.2..x".
    const int saved = boost::lexical_cast<int>(parts[2]);
    const int built = boost::lexical_cast<int>(game_version_minor());
    return saved > built ? 1 : saved < built ? -1 : 0;
}
