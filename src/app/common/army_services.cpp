/*
 * Keeps the two installed army services behind global pointers that start at file-local default
 * objects, and routes the engine's free functions to whichever objects are installed. The default
 * moveArmy logs at debug level and refuses every step, and the default production hands the
 * template straight to produce_army_template.
 */
#include "app/common/army_services.h"

#include "army/army.h"
#include "sites/production_events.h"
#include "zul/log.h"

namespace qvx {

bool ArmyOrderService::moveArmy(Army&, int, int) {
    ZUL_LOG_DEBUG("qvx::ArmyOrderService::moveArmy") << "no mover installed: the step is refused";
    return false;
}

void ArmyOrderService::selectMapObject(Army* army) { selected_army = army; }

void ArmyProductionService::produceArmyTemplate(const ArmyTemplate& armyTemplate) {
    produce_army_template(armyTemplate);
}

namespace {
ArmyOrderService g_default_orders;
ArmyProductionService g_default_production;
ArmyOrderService* g_orders = &g_default_orders;
ArmyProductionService* g_production = &g_default_production;
}  // namespace

ArmyOrderService& army_orders() { return *g_orders; }
ArmyProductionService& army_production() { return *g_production; }

void install_army_order_service(ArmyOrderService* service) {
    // Only the pointer changes, so an installed service must outlive its installation; installing
    // null puts the file's default back, and army_orders never dereferences null.
    g_orders = service ? service : &g_default_orders;
}

void install_army_production_service(ArmyProductionService* service) {
    g_production = service ? service : &g_default_production;
}

}  // namespace qvx

bool move_army(Army* army, int x, int y) {
    // The && stops at a null army, so the service is never called and *army is formed only for a
    // real army.
    return army != nullptr && qvx::army_orders().moveArmy(*army, x, y);
}

void select_map_object(Army* army) { qvx::army_orders().selectMapObject(army); }

void produce_army_templates(const qvx::ArmyTemplate& armyTemplate) {
    qvx::army_production().produceArmyTemplate(armyTemplate);
}
