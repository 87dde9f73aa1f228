// The players of a game: the neutral player (id 0), which owns the unclaimed sites and the
// creatures of the map, and up to four human or computer players of the men, the dwarves and
// the dark side. A player's id is its index in Player::list.
#ifndef QV_WORLD_PLAYER_H
#define QV_WORLD_PLAYER_H

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "world/game_statistics.h"
#include "world/reputation.h"
#include "world/sequence.h"

namespace alw {
class albitmap;
}
class ListObj;
class Player;
class Army;
class City;
class StaticMapObj;
class Unit;

// --- Start-up tables -------------------------------------------------------------------------

// The start values of the player of one id.
struct PlayerSetup {
    std::int32_t control;
    std::int32_t side;
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
    std::int32_t gold;
    std::int32_t mana;
};
constexpr int kPlayerSetupCount = 5;
extern const PlayerSetup player_setup_table[kPlayerSetupCount];

// Banner names of one player colour: the banner kind by side (0 to 4) and the file suffix.
struct PlayerColour {
    const char* name;
    const char* banners[5];
    const char* suffix;
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
};
constexpr int kPlayerColourCount = 6;
extern const PlayerColour player_colour_table[kPlayerColourCount];

// For each player colour that matched a row of player_colour_table, that row.
extern std::map<std::int32_t, std::int32_t> player_colour_index;

// A colour packed as a 32-bit display colour value (0x00RRGGBB), whatever the screen's depth, so
// that headless runs, tests and saved games agree.
constexpr std::int32_t pack_colour(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return (red << 16) | (green << 8) | blue;
}

// --- The player list -------------------------------------------------------------------------

// Number of players including the neutral player.
extern std::int32_t player_count;
// The player whose turn it is (null until one has been chosen) and its index (-1 then).
extern Player* current_player;
extern std::int32_t current_player_index;

// --- Player parts ----------------------------------------------------------------------------

// A message waiting for its receiver's next new turn.
struct DiplomaticMessage {
    static constexpr std::int32_t kGoldGift = 4;

    std::string text;
    std::int32_t kind = 0;  // kGoldGift, or any other value for an ordinary message
    std::int32_t sender = 0;
};

// The text of the player's previous-turn report.
class LastTurnStatistics {
public:
    std::string getReport() const { return report_; }
    void setReport(const std::string& report) { report_ = report; }

    // The saved fields (world/world_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    std::string report_;
};

// The player's game password, as the password dialogs leave it: a set flag and the stored
// bytes (their length is the saved length).
class PlayerSecurity {
public:
    bool isSet() const { return set_; }
    const std::vector<std::uint8_t>& getBytes() const { return bytes_; }
    void set(std::vector<std::uint8_t> bytes) {
        set_ = true;
        bytes_ = std::move(bytes);
    }
    // Loading: both parts exactly as saved.
    void restore(bool set, std::vector<std::uint8_t> bytes) {
        set_ = set;
        bytes_ = std::move(bytes);
    }
    void clear() {
        set_ = false;
        bytes_.clear();
    }

    // The saved fields (world/world_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    bool set_ = false;
    std::vector<std::uint8_t> bytes_;
};

// --- Player ----------------------------------------------------------------------------------

class Player : public ReputationChangeListener {
public:
    static constexpr std::int32_t kHuman = 0;
    static constexpr std::int32_t kComputer = 1;
    static constexpr std::int32_t kMen = 0;
    static constexpr std::int32_t kDwarves = 1;
    static constexpr std::int32_t kDark = 3;
    static constexpr std::int32_t kNeutral = 4;
    static constexpr int kMaxPlayers = 5;

    // All players of the game, owned by the list; rebuilt by initList, emptied by deinitList.
    static std::vector<Player*> list;

    Player();
    virtual ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Sets the player up as the player of this id from player_setup_table.
    void init(std::int32_t id);
    // Deletes the players and makes player_count new ones, the first active one current.
    static void initList();
    // Deletes every player and empties the list. current_player is cleared with it (it would
    // point at a deleted player); current_player_index is left for the loader.
    static void deinitList();
    // Loads the banner of the player's colour and side.
    void loadResources();
    // Makes the player a listener of its own reputation (after loading).
    void registerReputationListener();
    // Records the row of player_colour_table that has the player's colour (banners).
    void rememberColourRow() const;

    // Predicates.
    bool isActive() const { return active_; }
    bool isComputer() const { return control_ == kComputer; }
    bool isMen() const { return side_ == kMen; }
    bool isDwarves() const { return side_ == kDwarves; }
    bool isDark() const { return side_ == kDark; }
    bool isNeutral() const { return side_ == kNeutral; }
    bool isGood() const;
    bool isEvil() const;
    bool isSamePlayer(const Player* other) const { return other && other->id_ == id_; }
    bool isOwnerOf(const ListObj* object) const;
    bool isAlliedWith(const Player& other) const;
    bool hasOfferedAllianceTo(const Player& other) const;
    // False for an id that names no player.
    bool isAlliedWithId(std::int32_t id) const;
    bool isAlliedOwnerOf(const ListObj* object) const;
    bool isNewTurnActionDone() const { return newTurnActionDone_; }

    // The display name: the part after ";" of the stored name, the whole stored name when it
    // has no ";", or "Player <id> <side tag>" when it is empty.
    std::string getName() const;
    // The stored name: empty, or "<portrait>;<display name>".
    const std::string& getStoredName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    // The small banner; null when its file did not load.
    std::shared_ptr<alw::albitmap> getBanner() const { return banner_; }
    // A new copy of the small portrait named by the stored name; null without one.
    std::shared_ptr<alw::albitmap> getPortrait() const;
    // A new picture 100 pixels high: the large portrait, or the side's stand-in picture.
    std::shared_ptr<alw::albitmap> getLargePortrait() const;

    // Alliances: each player declares its side of an alliance; a treaty needs both.
    void allyWithPlayer(const Player& other);
    void unallyWithPlayer(const Player& other);
    // The player's own declaration towards the player of this id (false for an unknown id).
    bool getAllianceFlag(std::int32_t id) const;
    void setAllianceFlag(std::int32_t id, bool flag);

    // Recomputes the hero chance increment from the deeds.
    void onReputationChange(Reputation& reputation) override;

    // Appends a message to the end of the receiver's waiting messages.
    void sendDiplomaticMessage(Player& receiver, std::int32_t kind, const std::string& text);
    std::vector<DiplomaticMessage>& getDiplomaticMessages() { return diplomaticMessages_; }

    // Fields.
    std::int32_t getId() const { return id_; }
    void setActive(bool active) { active_ = active; }
    std::int32_t getControl() const { return control_; }
    void setControl(std::int32_t control) { control_ = control; }
    std::int32_t getSide() const { return side_; }
    void setSide(std::int32_t side) { side_ = side; }
    std::int32_t getColour() const { return colour_; }
    float getGold() const { return gold_; }
    void setGold(float gold) { gold_ = gold; }
    float getMana() const { return mana_; }
    void setMana(float mana) { mana_ = mana; }
    // The Dark Portals the player has built: raised by the portal spells, lowered when such a
    // portal is lost.
    std::int32_t getDarkPortalCount() const { return darkPortals_; }
    void setDarkPortalCount(std::int32_t count) { darkPortals_ = count; }
    void setNewTurnActionDone(bool done) { newTurnActionDone_ = done; }
    qvx::ByChanceSequence& getHeroChance() { return heroChance_; }
    qvx::ByChanceSequence& getMercenaryChance() { return mercenaryChance_; }
    Reputation& getReputation() { return reputation_; }
    const Reputation& getReputation() const { return reputation_; }
    GameStatistics& getStatistics() { return statistics_; }
    const GameStatistics& getStatistics() const { return statistics_; }
    LastTurnStatistics& getLastTurnStatistics() { return lastTurnStatistics_; }
    PlayerSecurity& getSecurity() { return security_; }

    // --- Turn cycle, new-turn upkeep, turn notices, holdings and economy figures ---
    void onEndOfTurn();
    void onNewTurn();
    void computerTurn();
    void neutralTurn();
    void takeProfileName();
    void showPreviousTurnReport();
    void processDiplomaticMessages();
    void showWelcome();
    void checkDarkLord();
    void collectIncome();
    void clearWagesReceived();
    void payWages();
    void feedFromSites();
    void newTurnUnits();
    void feedUnits();
    void healArmiesAtRest();
    void restoreUnitMoves();
    void clearArmyDoneFlags();
    void starveUnits();
    void updateMercenaryChance();
    std::int32_t getMoneyIncome() const;
    std::int32_t getManaIncome() const;
    std::int32_t getMoneyUpkeep() const;
    std::int32_t getManaUpkeep() const;
    std::int32_t getSitesMoneyMaintenance() const;
    std::int32_t getSitesManaMaintenance() const;
    std::int32_t getFieldArmyUnitCount() const;
    // What one batch of each of the player's castles costs (City::getBatchCost).
    std::int32_t getCitiesProduction() const;
    std::vector<Army*> getFieldArmies() const;
    std::int32_t countUnitsOfType(std::int32_t templateId) const;
    std::int32_t getCityCount() const;
    City* getMainCity() const;
    City* getCapital() const;
    bool hasMageTower() const;

    // The saved fields (world/world_archive.h). Reading one also loads the banner and makes
    // the player a listener of its own reputation.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    bool active_ = false;
    std::int32_t control_ = kHuman;
    std::int32_t side_ = kMen;
    std::array<std::int32_t, 5> reserved5_{};  // carried through saved games only
    std::int32_t reservedBeforeId_ = 0;         // carried through saved games only
    std::int32_t id_ = 0;
    std::int32_t colour_ = 0;
    float gold_ = 0.0f;
    float mana_ = 0.0f;
    std::int32_t darkPortals_ = 0;  // Dark Portals the player has built
    qvx::ByChanceSequence heroChance_;
    qvx::ByChanceSequence mercenaryChance_;
    std::array<bool, kMaxPlayers> alliance_{};
    Reputation reputation_;
    LastTurnStatistics lastTurnStatistics_;
    GameStatistics statistics_;
    std::string name_;
    PlayerSecurity security_;
    std::vector<DiplomaticMessage> diplomaticMessages_;
    bool newTurnActionDone_ = false;
    std::shared_ptr<alw::albitmap> banner_;
};

// --- Lookups on the player list --------------------------------------------------------------

namespace PlayerUtil {

// The player of this id; null when there is none.
Player* getPlayerById(std::int32_t id);
// The first player of the neutral side; null when there is none.
Player* getNeutralPlayer();
// Makes the first active player current (the last one when none is active). Throws
// qvx::QuorvaneExceptionBase "findFirstActivePlayer() failed!" on an empty list.
void findFirstActivePlayer();
// Makes the next player in the list current, active or not, wrapping after the last.
void selectNextPlayer();
// The next active player after the current one, without changing it (the current player
// itself after a full round). Throws std::runtime_error when no player is active.
Player* peekNextActivePlayer();
// The nearest active human player before the current one, going round; null when none.
Player* getPreviousHumanPlayer();
// The active human players in list order.
std::vector<Player*> getActiveHumanPlayers();
int countActiveHumanPlayers();
// The nearest active human player after the current one, going round (the current player
// himself last); null when none.
Player* getNextHumanPlayer();
// The players allied with this one both ways, itself included, in list order.
std::vector<Player*> getAlliedPlayers(const Player& player);
// True while the play screen runs and the current player is a computer or the computer's
// moves are being made (ai_busy).
bool isComputerTurn();

// --- The player's units ---
// The in-use units of the unit pool owned by the player, in pool order.
std::vector<Unit*> getPlayerUnits(const Player& player);

}  // namespace PlayerUtil

// --- Holdings and scores ---
namespace PlayerUtil {
void fillPlayerUnits(const Player& player, std::vector<Unit*>& units);
std::vector<Army*> getPlayerArmies(const Player& player);
void getUnitsInTaskForces(const Player& player, const std::vector<std::string>& names,
                          std::vector<Unit*>& units);
std::map<std::int32_t, std::int32_t> computeScores();
}  // namespace PlayerUtil

#endif
