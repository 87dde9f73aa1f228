// The command framework: the guard every command runs behind and the register of the menu.
#include "army/army_commands.h"

#include "app/common/selection.h"
#include "app/common/services.h"
#include "app/common/user_messages.h"
#include "army/army.h"
#include "world/player.h"

// A null army or one no longer in use returns false with no message, so the caller treats it as
// gone.
bool ArmyCommand::executeOn(Army* army) const {
    if (army == nullptr || !army->isInUse())
        return false;
    // A refused command still returns true: the army exists, so the caller keeps it selected.
    if (current_player == nullptr || !current_player->isOwnerOf(army) || !army->commandable) {
        qvx::display().showUserMessage(eMsg_CantCommandArmy_Warning);
        return true;
    }
    execute(army);
    // Only after the action is in-use checked again, since the action itself may remove the army
    // from the game; then the selection is cleared so no stale army stays selected.
    if (army->isInUse())
        return true;
    clear_selection();
    return false;
}

std::shared_ptr<ArmyCommandRegister> ArmyCommandRegister::instance() {
    // A function-local static is built once, with thread-safe initialisation; each caller gets a
    // copy of the same shared pointer, so the register lives until static destruction at exit.
    static const std::shared_ptr<ArmyCommandRegister> one(new ArmyCommandRegister());
    return one;
}

// The separator is built before the commands because it is declared first. The four "stack"
// commands lead the menu, and every later one has the empty group, so one separator falls between
// them. For example, with Select row and Cast spell both available, the list is Select row,
// separator, Cast spell.
ArmyCommandRegister::ArmyCommandRegister() : separator_(new SeparatorCommand()) {
    const std::string stack = "stack";
    commands_.emplace_back(new SelectUnitsCommand("Select/Unselect all", stack));
    commands_.emplace_back(new ApplyFormationCommand("Apply auto formation", stack));
    commands_.emplace_back(new ShiftUnitsCommand("Shift selected", stack));
    commands_.emplace_back(new SelectRowCommand("Select row", stack));
    commands_.emplace_back(new CastSpellCommand("Cast spell"));
    commands_.emplace_back(new UseSkillCommand("Use skill"));
    commands_.emplace_back(new RepairArmyCommand("Repair army"));
    commands_.emplace_back(new EquipArmyCommand("Equip army"));
    commands_.emplace_back(new MakeLairCommand("Make lair"));
    commands_.emplace_back(new BuildGriffonNestCommand("Build griffon's nest"));
    commands_.emplace_back(new DistributeFoodCommand("Distribute food"));
    commands_.emplace_back(new MakeAmbushCommand("Make ambush"));
    commands_.emplace_back(new CreateAbatisCommand("Create abatis"));
    commands_.emplace_back(new MoveArmyCommand("Move army"));
    commands_.emplace_back(new RebuildCommand("Rebuild"));
    commands_.emplace_back(new IndirectFireCommandArchery("Indirect fire(archers)"));
    commands_.emplace_back(new IndirectFireCommandSiege("Indirect fire(siege)"));
    commands_.emplace_back(new MountCommand("Mount"));
    commands_.emplace_back(new DismountCommand("Dismount"));
    commands_.emplace_back(new EmbarkCommand("Embark"));
    commands_.emplace_back(new DisembarkCommand("Disembark"));
    commands_.emplace_back(new ChangeWeaponCommand("Change weapons"));
    commands_.emplace_back(new AbandonMachineCommand("Abandon machinery/transport"));
}

ArmyCommandRegister::~ArmyCommandRegister() = default;

std::vector<const ArmyCommand*> ArmyCommandRegister::getAvailableCommands(Army* army) const {
    // The raw pointers stay valid only while the register owns the commands.
    std::vector<const ArmyCommand*> commands;
    for (const auto& command : commands_)
        commands.push_back(command.get());
    return select_available_commands(commands, separator_.get(), army);
}

std::vector<const ArmyCommand*> select_available_commands(const std::vector<const ArmyCommand*>& commands,
                                                          const ArmyCommand* separator, Army* army) {
    std::vector<const ArmyCommand*> result;
    if (army == nullptr)
        return result;
    // Group starts empty, but the empty-result test keeps a separator from ever being first, even
    // when the first command's group is "stack".
    std::string group;
    for (const ArmyCommand* command : commands) {
        // Unavailable commands are skipped before group is updated, so each group is compared with
        // the last command actually added. For example, with Shift selected (stack) and Cast spell
        // available, Select row skipped: Shift selected, separator, Cast spell.
        if (!command->isAvailable(army))
            continue;
        if (!result.empty() && command->getGroup() != group)
            result.push_back(separator);
        result.push_back(command);
        group = command->getGroup();
    }
    return result;
}
