// The orders of the selected army's pop-up menu on the play screen. Each order is one command
// object with a menu title, a group, an availability test and an action; commands hold no
// other state, so one instance serves every army. The register holds one of each in menu
// order and lists those that apply to an army:
//
//     for (const ArmyCommand* command : ArmyCommandRegister::instance()->getAvailableCommands(army))
//         menu.add(command->getTitle());            // an empty title: a separator line
//     chosen->executeOn(selected_army);             // clears the selection if the army is gone
//
// The keyboard shortcuts make a command of their own (empty title and group) and run it
// without the availability test: the actions of those commands check what they need.
#ifndef QV_ARMY_ARMY_COMMANDS_H
#define QV_ARMY_ARMY_COMMANDS_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

class Army;
class StaticMapObj;

class ArmyCommand {
public:
    explicit ArmyCommand(std::string title = std::string(), std::string group = std::string())
        : title_(std::move(title)), group_(std::move(group)) {}
    virtual ~ArmyCommand() = default;
    ArmyCommand(const ArmyCommand&) = delete;
    ArmyCommand& operator=(const ArmyCommand&) = delete;

    virtual bool isAvailable(Army* army) const = 0;
    virtual void execute(Army* army) const = 0;

    // How every caller runs a command. An army that is not the current player's, or that may
    // not be commanded, gets user message 12 and nothing is done. After the action, when the
    // army has left the game, the play screen's selection is cleared. True when the army is
    // still in use.
    bool executeOn(Army* army) const;

    const std::string& getTitle() const { return title_; }
    const std::string& getGroup() const { return group_; }

private:
    std::string title_;
    std::string group_;
};

// The marker the register puts between groups: no title, never available, does nothing.
class SeparatorCommand : public ArmyCommand {
public:
    bool isAvailable(Army*) const override { return false; }
    void execute(Army*) const override {}
};

class ArmyCommandRegister {
public:
    // The one register of the run, made on the first call.
    static std::shared_ptr<ArmyCommandRegister> instance();
    ~ArmyCommandRegister();

    // The commands available for the army, in menu order, with the separator between
    // consecutive commands of different groups (never first, last or twice in a row).
    std::vector<const ArmyCommand*> getAvailableCommands(Army* army) const;
    // Every command in menu order (the separator is not among them).
    const std::vector<std::unique_ptr<ArmyCommand>>& getCommands() const { return commands_; }
    const ArmyCommand* getSeparator() const { return separator_.get(); }

private:
    ArmyCommandRegister();

    // The separator is made first and goes last.
    std::unique_ptr<SeparatorCommand> separator_;
    std::vector<std::unique_ptr<ArmyCommand>> commands_;
};

// The menu's rule over any list of commands: those available for the army, in list order, with
// the separator put before a command whose group differs from that of the command listed
// before it. Nothing for a null army.
std::vector<const ArmyCommand*> select_available_commands(const std::vector<const ArmyCommand*>& commands,
                                                          const ArmyCommand* separator, Army* army);

// Declares a command class: the availability test and the action, with the base's constructor.
#define QV_ARMY_COMMAND(Name)                                 \
    class Name : public ArmyCommand {                         \
    public:                                                   \
        using ArmyCommand::ArmyCommand;                       \
        bool isAvailable(Army* army) const override;          \
        void execute(Army* army) const override;              \
    }

// Selection, movement and fire (army_commands_select.cpp). The four selection commands act on
// the play screen's selected army, the one the menu was opened for.
QV_ARMY_COMMAND(SelectUnitsCommand);
QV_ARMY_COMMAND(ApplyFormationCommand);
QV_ARMY_COMMAND(ShiftUnitsCommand);
QV_ARMY_COMMAND(SelectRowCommand);
QV_ARMY_COMMAND(MoveArmyCommand);  // never offered in the menu
QV_ARMY_COMMAND(ChangeWeaponCommand);
QV_ARMY_COMMAND(IndirectFireCommandArchery);
QV_ARMY_COMMAND(IndirectFireCommandSiege);
// Transport and mounts (army_commands_transport.cpp).
QV_ARMY_COMMAND(EmbarkCommand);
QV_ARMY_COMMAND(DisembarkCommand);
QV_ARMY_COMMAND(MountCommand);
QV_ARMY_COMMAND(DismountCommand);
QV_ARMY_COMMAND(AbandonMachineCommand);
// Equipment and repairs for gold (army_commands_equip.cpp).
QV_ARMY_COMMAND(EquipArmyCommand);
QV_ARMY_COMMAND(RepairArmyCommand);
// Field works and building (army_commands_build.cpp).
QV_ARMY_COMMAND(MakeAmbushCommand);
QV_ARMY_COMMAND(CreateAbatisCommand);
QV_ARMY_COMMAND(MakeLairCommand);
QV_ARMY_COMMAND(BuildGriffonNestCommand);
QV_ARMY_COMMAND(RebuildCommand);
// Skills, spells and food (army_commands_skill.cpp).
QV_ARMY_COMMAND(UseSkillCommand);
QV_ARMY_COMMAND(CastSpellCommand);
QV_ARMY_COMMAND(DistributeFoodCommand);

#undef QV_ARMY_COMMAND

// The radius of the target circle the indirect-fire dialog offers: archers 2 from a tower or a
// castle, else 1; siege 2 for a siege engine army, else 1, and one more from a tower or a
// castle.
int archery_fire_range(const Army& army);
int siege_fire_range(const Army& army);

// Whether builders of the current player may work on the site: it is vacant, belongs to an
// ally unless it cannot be captured, and is razed, under construction or damaged.
bool is_rebuildable_site(const StaticMapObj* site);

#endif
