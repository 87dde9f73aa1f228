/*
 * Helpers shared by the site mixins: counters held between 0 and a limit, a population count whose
 * moves through zero change the site's state, wealth growth from a growth record, and the wealth
 * word and panel row.
 */
#include "sites/site_mixins.h"

#include <cstdio>

#include "army/info_table.h"
#include "sites/static_map_obj.h"

int add_bounded(std::int32_t& value, int amount, int limit) {
    const std::int32_t old = value;
    // Example: value 8, amount 5, limit 10 gives 10 and returns 2; value 3, amount -7 gives 0 and
    // returns -3.
    value = std::min(std::max(value + amount, 0), limit);
    return value - old;
}

int add_population(StaticMapObj& site, std::int32_t& population, int amount, int limit) {
    const std::int32_t old = population;
    population = std::min(std::max(population + amount, 0), limit);
    // Only a crossing of zero changes the state: 0 to 3 sets the site in order, 5 to 0 abandons
    // it, and 3 to 5 leaves it alone.
    if (old == 0 && population > 0)
        site.setInOrder();
    else if (old > 0 && population == 0)
        site.abandon();
    return population - old;
}

void grow_wealth(HasWealth& site, const GrowthRecord& record, int index) {
    float growth = index >= 0 && index < 3 ? record.wealthRates[index] : 0.0f;
    // Example: a rate of 0.2 at wealth 0.5 adds 0.4.
    if (site.getWealth() < 1.0f)
        growth *= 2.0f;
    site.addWealth(growth);
}

std::string wealthWord(float wealth) {
    if (wealth >= 4.0f)
        return "Opulent";
    if (wealth >= 3.0f)
        return "Wealthy";
    if (wealth >= 2.0f)
        return "Average";
    if (wealth >= 1.0f)
        return "Poor";
    return "Very poor";
}

void addWealthRow(InfoTable& table, float wealth) {
    char number[32];
    std::snprintf(number, sizeof number, "%.1f", static_cast<double>(wealth));
    table.addRow("Wealth", number, 0);
    if (wealth > 0.0f)
        table.appendToLastValue(" (" + wealthWord(wealth) + ")");
    if (wealth >= 3.0f)
        table.setLastRowColour(1);
    else if (wealth < 2.0f)
        table.setLastRowColour(2);
}
