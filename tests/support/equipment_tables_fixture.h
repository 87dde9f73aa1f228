// Weapon, shield and armour tables for engine tests: installs the given records for the
// lifetime of the object and restores the previous tables after. Record n gets id n.
#ifndef QV_TESTS_SUPPORT_EQUIPMENT_TABLES_FIXTURE_H
#define QV_TESTS_SUPPORT_EQUIPMENT_TABLES_FIXTURE_H

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"

namespace qvtest {

// Points a rule table at a vector of records (ids set to their slots) until destroyed.
template <class Record>
class ScopedRecords {
public:
    ScopedRecords(Record*& table, int& count, std::vector<Record> records)
        : records_(std::move(records)), table_(table), count_(count), old_table_(table),
          old_count_(count) {
        for (std::size_t i = 0; i < records_.size(); ++i)
            records_[i].id = static_cast<int>(i);
        table = records_.data();
        count = static_cast<int>(records_.size());
    }
    ~ScopedRecords() {
        table_ = old_table_;
        count_ = old_count_;
    }
    ScopedRecords(const ScopedRecords&) = delete;
    ScopedRecords& operator=(const ScopedRecords&) = delete;

    const Record& at(int id) const { return records_.at(id); }

private:
    std::vector<Record> records_;
    Record*& table_;
    int& count_;
    Record* old_table_;
    int old_count_;
};

class EquipmentTables {
public:
    EquipmentTables(std::vector<WeaponData> weapons, std::vector<ShieldData> shields,
                    std::vector<ArmourData> armour)
        : weapons_(weapons_table, weapons_count, std::move(weapons)),
          shields_(shields_table, shields_count, std::move(shields)),
          armour_(armour_table, armour_count, std::move(armour)) {}

    const WeaponData& weapon(int id) const { return weapons_.at(id); }
    const ShieldData& shield(int id) const { return shields_.at(id); }
    const ArmourData& armour(int id) const { return armour_.at(id); }

    // Armour records are built field by field in the tests.
    static ArmourData piece(int type, int weight, std::array<std::int32_t, 6> body, int cost) {
        ArmourData record;
        record.type = type;
        record.weight = weight;
        record.body = body;
        record.cost = cost;
        return record;
    }

private:
    ScopedRecords<WeaponData> weapons_;
    ScopedRecords<ShieldData> shields_;
    ScopedRecords<ArmourData> armour_;
};

}  // namespace qvtest

#endif
