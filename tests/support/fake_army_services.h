// Recording fakes of the army doors (app/common/army_services.h): every step asked of the
// mover, every selection and every army template handed to the production, as short lines
// ("move 3 -> 4,5", "select 3", "select none"). The mover refuses unless `allowSteps` is set;
// then it carries out the bare step (the army's position set to the cell), enough for the
// engine code that hands a moving army on to the mover.
#ifndef QV_TESTS_SUPPORT_FAKE_ARMY_SERVICES_H
#define QV_TESTS_SUPPORT_FAKE_ARMY_SERVICES_H

#include <string>
#include <vector>

#include "app/common/army_services.h"
#include "army/army.h"
#include "rules/army_template.h"

namespace qvtest {

class FakeArmyOrders : public qvx::ArmyOrderService {
public:
    bool moveArmy(Army& army, int x, int y) override {
        journal.push_back("move " + std::to_string(army.id) + " -> " + std::to_string(x) + "," +
                          std::to_string(y));
        if (!allowSteps)
            return false;
        army.setPosition(zul::Point(x, y));
        return true;
    }
    void selectMapObject(Army* army) override {
        journal.push_back(army ? "select " + std::to_string(army->id) : "select none");
        selected_army = army;
    }
    bool allowSteps = false;
    std::vector<std::string> journal;
};

class FakeArmyProduction : public qvx::ArmyProductionService {
public:
    void produceArmyTemplate(const qvx::ArmyTemplate& armyTemplate) override {
        produced.push_back(armyTemplate);
    }
    std::vector<qvx::ArmyTemplate> produced;
};

}  // namespace qvtest

#endif
