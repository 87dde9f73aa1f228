// The list of the game's action reports (battle reports, archery and catapult fire reports),
// in the order they were added. It owns every report. A report is shown to its addressee in the
// turn it was made, and in the next turn when its actor played after the addressee; the list
// drops what nobody will be shown again at each player's new turn. Saved with the game: the
// reports go through GenericActionReport pointers, each under its class's export key.
#ifndef QV_ARMY_BATTLE_BATTLE_REPORT_MANAGER_H
#define QV_ARMY_BATTLE_BATTLE_REPORT_MANAGER_H

#include <vector>

class GenericActionReport;
class Player;

namespace battle {

class BattleReportManager {
public:
    // The one list of the program (a game's reports; emptied with the game).
    static BattleReportManager& instance();

    BattleReportManager() = default;
    ~BattleReportManager();
    BattleReportManager(const BattleReportManager&) = delete;
    BattleReportManager& operator=(const BattleReportManager&) = delete;

    // Takes ownership of the report (null is ignored).
    void add(GenericActionReport* report);
    // Deletes every report.
    void clear();
    const std::vector<GenericActionReport*>& getReports() const { return reports_; }

    // Appends, in list order, the reports new to the current player (none without one): those
    // addressed to him of the current turn, and of the turn before when their actor's id is
    // greater than his (the actor played after him). The list keeps the reports.
    void getReportsFor(std::vector<GenericActionReport*>& out) const;
    // The same for a given player.
    void getReportsFor(const Player& player, std::vector<GenericActionReport*>& out) const;
    // At the current player's new turn: keeps the reports of the current turn and those of
    // the turn before whose addressee's id is not below the current player's (he has yet to
    // play); deletes the others. The kept keep their order.
    void dropOldReports();

    // The two lists exchange their reports.
    void swap(BattleReportManager& other) { reports_.swap(other.reports_); }
    // For the saved game's reader, which checks what it read.
    std::vector<GenericActionReport*>& loadedReports() { return reports_; }

    // The saved field: the list of reports (army/battle/report_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    std::vector<GenericActionReport*> reports_;
};

}  // namespace battle

#endif
