// The engine's doors to the army orders that the application carries out: one step of an army
// (the mover), the play screen's selection, and the production of the armies an army template
// describes. The computer players' issue installs the real mover and selection; tests install
// recording fakes. The defaults: the mover refuses every step, the selection only stores the
// army in selected_army, and a template's army is made at once by its production event
// (produce_army_template).
#ifndef QV_APP_COMMON_ARMY_SERVICES_H
#define QV_APP_COMMON_ARMY_SERVICES_H

#include "app/common/services.h"

class Army;

namespace qvx {

struct ArmyTemplate;

class ArmyOrderService {
public:
    virtual ~ArmyOrderService() = default;
    // One step of the army into the cell (x, y); true when the step was carried out (also
    // when the army merged into another one).
    virtual bool moveArmy(Army& army, int x, int y);
    // The army (null: none) becomes the play screen's selection.
    virtual void selectMapObject(Army* army);
};

class ArmyProductionService {
public:
    virtual ~ArmyProductionService() = default;
    // Creates the army one template describes, with its units.
    virtual void produceArmyTemplate(const ArmyTemplate& armyTemplate);
};

ArmyOrderService& army_orders();
ArmyProductionService& army_production();
void install_army_order_service(ArmyOrderService* service);
void install_army_production_service(ArmyProductionService* service);

using ScopedArmyOrderService =
    ScopedService<ArmyOrderService, army_orders, install_army_order_service>;
using ScopedArmyProductionService =
    ScopedService<ArmyProductionService, army_production, install_army_production_service>;

}  // namespace qvx

// The doors as the engine calls them. move_army answers false for a null army.
bool move_army(Army* army, int x, int y);
void select_map_object(Army* army);
// Called once per army template read, in file order.
void produce_army_templates(const qvx::ArmyTemplate& armyTemplate);

#endif
