/*
 * Maps the message identifiers' names to their numbers and holds the loaded texts by number. The
 * name map is built once from a fixed list before main. init_messages reads each "msg" of the
 * file, turns its "id" name into a number through that map and stores its "text" under that
 * number. get_user_message and show_user_message look numbers up, and clear_user_messages empties
 * the texts.
 */
#include "app/common/user_messages.h"

#include <vector>

#include "app/common/xml_util.h"
#include "rules/xml_enum_readers.h"
#include "rules/xml_readers.h"
#include "world/exceptions.h"
#include "world/message_log.h"
#include "zul/log.h"

namespace {

std::map<std::string, int> init_user_message_ids() {
    // Entry i must be the name of enumerator i, because a name in the file resolves to its
    // position here. The array is sized by eMsg_Count, so a list longer than the enum does not
    // compile.
    static const char* const names[eMsg_Count] = {
        "eMsg_UnknownError",
        "eMsg_JoinArmyToManyUnits_Warning",
        "eMsg_UndeadStack_Warning",
        "eMsg_KnightsAndMercsStack_Warning",
        "eMsg_CantJoin_Warning",
        "eMsg_WolvesCantJoinArmies_Warning",
        "eMsg_CantJoinWolfPack_Warning",
        "eMsg_CantJoinTheseUnits_Warning",
        "eMsg_OnlyHeroEntersSite_Warning",
        "eMsg_LairNotEmptyCantEnter_Warning",
        "eMsg_OnlyDwarvenGuardCanResideInLair_Warning",
        "eMsg_GriffinsStackWith_Warning",
        "eMsg_CantCommandArmy_Warning",
        "eMsg_TamePegasus_Warning",
        "eMsg_NotEnoughMana",
        "eMsg_NotEnoughGold",
        "eMsg_SpellIsNotReady",
        "eMsg_MustHaveFullMpEp",
        "eMsg_TargetOutOfRange",
        "eMsg_TargetInRange",
        "eMsg_NothingToRepair",
        "eMsg_NotEnoughMovesOrEnergy",
        "eMsg_NotEnoughMovesOrEnergyOrBadTerrain",
        "eMsg_SelectSpellCastersToCast",
        "eMsg_DarkPortalIsAlreadyBuilt",
        "eMsg_BanditsRefuseToAttackHomeLair",
        "eMsg_BanditsHired",
        "eMsg_GoodDeed",
        "eMsg_EvilDeed",
        "eMsg_NobleDeed",
        "eMsg_MeanDeed",
        "eMsg_BanditLairDestroyed",
        "eMsg_ConfirmBreakingPeaceTreaty",
        "eMsg_ConfirmAttackingAlly",
        "eMsg_SlavesReleased",
        "eMsg_YouHaveMissed",
        "eMsg_CanNotFindPath",
        "eMsg_UnitsCanNotRaiseSlaves",
        "eMsg_SlavesRequireEscort",
        "eMsg_UnitIsBlessed",
        "eMsg_UnitCanNotBeBlessed",
        "eMsg_ActionCanBePerformedBeforeUnitsHasMoved",
        "eMsg_CanNotAttackWhileHasted",
        "eMsg_CantJoinLifeAndDeath",
        "eMsg_CantJoinMoralistAndVillian",
        "eMsg_CantJoinArmyCanNotCommand",
        "eMsg_CantJoinTransports_Warning",
        "eMsg_CantAttack_Warning",
        "eMsg_UseIndirectFire_Warning",
    };
    std::map<std::string, int> ids;
    // emplace keeps the first number if a name were written twice.
    for (int id = 0; id < eMsg_Count; ++id)
        ids.emplace(names[id], id);
    return ids;
}

// Built before main runs, so that no loader can ask before it exists.
const std::map<std::string, int> g_user_message_ids = init_user_message_ids();

std::map<int, std::string>& message_table() {
    // Function-local static, created on first use and empty until init_messages fills it.
    static std::map<int, std::string> table;
    return table;
}

}  // namespace

const std::map<std::string, int>& user_message_ids() { return g_user_message_ids; }

void init_messages(const std::string& path) {
    ZUL_LOG_INFO("load_user_messages_from_xml") << "< LoadUserMessages...";
    zul::xml::SimpleXmlParser parser;
    const zul::xml::XmlElementPtr root = qvx::RunParser(parser, path.c_str());
    if (!root)
        throw qvx::QuorvaneExceptionBase(path + " not found!");
    ZUL_LOG_INFO("load_user_messages_from_xml") << "root ok, loading tags:";
    for (const zul::xml::XmlElementPtr& msg : root->find_children("msg")) {
        int id = 0;
        // The "id" child's text is looked up among the names above; for example
        // "eMsg_NotEnoughGold" gives 15.
        read_child_enum(msg, "id", g_user_message_ids, &id);
        std::string text;
        read_child_string(msg, "text", text);
        // operator[] replaces any earlier text stored for the same number, so a later duplicate
        // wins.
        message_table()[id] = text;
        // Reads the "id" child again only to log its name.
        ZUL_LOG_INFO("load_user_messages_from_xml") << get_required_xml_child(msg, "id")->getText();
    }
}

void clear_user_messages() { message_table().clear(); }

std::string get_user_message(int id) {
    const auto found = message_table().find(id);
    // Any number never loaded gives the fixed fallback text rather than an empty one, including a
    // number outside the enum's range.
    return found != message_table().end() ? found->second : "Unknown error!";
}

void show_user_message(int id) { qvx::Msg::post(get_user_message(id)); }
