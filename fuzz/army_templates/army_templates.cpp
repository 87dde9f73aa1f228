// The army template file of a scenario map (".wat" beside a traded map): the bytes read from a
// file as a new game reads it, every template handed on walked. A file either hands on all its
// templates or none; one unit entry asks for at most 20 copies.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "quiet_log.h"
#include "rules/army_template.h"
#include "support/fake_army_services.h"
#include "support/rule_tables_fixture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    // No balance folder here: the skill and effect set files are missing, as the reader
    // allows, instead of parsed anew for every input.
    std::filesystem::current_path(qvfuzz::work_folder().path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qvtest::RuleTables tables;
    qvtest::FakeArmyProduction production;
    qvx::ScopedArmyProductionService scoped(production);
    const std::string path = qvfuzz::work_folder().write("fuzz.wat", qvfuzz::bytes(data, size));
    const bool read = qvx::load_army_templates_from_xml(path, nullptr);
    if (!read && !production.produced.empty())
        std::abort();
    for (const qvx::ArmyTemplate& army : production.produced) {
        qvfuzz::touch(army.taskForceId);
        qvfuzz::touch(static_cast<std::size_t>(army.position.x + army.position.y + army.kind));
        for (const qvx::ArmyTemplateUnit& unit : army.units) {
            qvfuzz::touch(unit.name);
            qvfuzz::touch(unit.unitTemplate.typeName);
        }
    }
    return 0;
}
