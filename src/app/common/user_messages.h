// Player-facing warnings and notices of the rules (refused joins, missing mana or gold, deeds,
// refused attacks) by number. The texts are data: "assets/messages/user_messages.xml", loaded
// once as start-up's last step; the program holds no text of its own but "Unknown error!".
//
// The rules show a message through the display door (qvx::display().showUserMessage), which
// the program answers with show_user_message.
#ifndef QV_APP_COMMON_USER_MESSAGES_H
#define QV_APP_COMMON_USER_MESSAGES_H

#include <map>
#include <string>

// The message numbers; the file names them by these identifiers, exactly as written here.
enum UserMessageId : int {
    eMsg_UnknownError = 0,
    eMsg_JoinArmyToManyUnits_Warning,
    eMsg_UndeadStack_Warning,
    eMsg_KnightsAndMercsStack_Warning,
    eMsg_CantJoin_Warning,
    eMsg_WolvesCantJoinArmies_Warning,
    eMsg_CantJoinWolfPack_Warning,
    eMsg_CantJoinTheseUnits_Warning,
    eMsg_OnlyHeroEntersSite_Warning,
    eMsg_LairNotEmptyCantEnter_Warning,
    eMsg_OnlyDwarvenGuardCanResideInLair_Warning,
    eMsg_GriffinsStackWith_Warning,
    eMsg_CantCommandArmy_Warning,
    eMsg_TamePegasus_Warning,
    eMsg_NotEnoughMana,
    eMsg_NotEnoughGold,
    eMsg_SpellIsNotReady,
    eMsg_MustHaveFullMpEp,
    eMsg_TargetOutOfRange,
    eMsg_TargetInRange,
    eMsg_NothingToRepair,
    eMsg_NotEnoughMovesOrEnergy,
    eMsg_NotEnoughMovesOrEnergyOrBadTerrain,
    eMsg_SelectSpellCastersToCast,
    eMsg_DarkPortalIsAlreadyBuilt,
    eMsg_BanditsRefuseToAttackHomeLair,
    eMsg_BanditsHired,
    eMsg_GoodDeed,
    eMsg_EvilDeed,
    eMsg_NobleDeed,
    eMsg_MeanDeed,
    eMsg_BanditLairDestroyed,
    eMsg_ConfirmBreakingPeaceTreaty,
    eMsg_ConfirmAttackingAlly,
    eMsg_SlavesReleased,
    eMsg_YouHaveMissed,
    eMsg_CanNotFindPath,
    eMsg_UnitsCanNotRaiseSlaves,
    eMsg_SlavesRequireEscort,
    eMsg_UnitIsBlessed,
    eMsg_UnitCanNotBeBlessed,
    eMsg_ActionCanBePerformedBeforeUnitsHasMoved,
    eMsg_CanNotAttackWhileHasted,
    eMsg_CantJoinLifeAndDeath,
    eMsg_CantJoinMoralistAndVillian,
    eMsg_CantJoinArmyCanNotCommand,
    eMsg_CantJoinTransports_Warning,
    eMsg_CantAttack_Warning,
    eMsg_UseIndirectFire_Warning,
    eMsg_Count
};

// Every identifier's name (as the file writes it) to its number.
const std::map<std::string, int>& user_message_ids();

// Loads the messages of the file (by default the game's) into the table; a number given twice
// keeps its later text. A file without a root throws qvx::QuorvaneExceptionBase
// ("<path> not found!"); an identifier the table does not know qvx::BadXmlValueException
// ("id"), a "msg" without "id" or "text" qvx::XmlTagNoFoundException: start-up stops then, as
// the game cannot speak to the player without them. What was read before a throw stays.
void init_messages(const std::string& path = "assets/messages/user_messages.xml");
// Empties the table (tests).
void clear_user_messages();
// The message's text; "Unknown error!" for a number without one.
std::string get_user_message(int id);
// Posts the message's text to the in-game message window.
void show_user_message(int id);

#endif
