#include "rules/skill_enums.h"

// The maps are built in this order: ids, alignment, behaviour, type, category, battle use,
// use type, global use, stacking, priority, status.
#define QV_NAME_ENTRY(name, value) {#name, value},

const EnumNames skill_id_names = {QV_SKILL_IDS(QV_NAME_ENTRY)};
const EnumNames skill_alignment_names = {QV_SKILL_ALIGNMENTS(QV_NAME_ENTRY)};
const EnumNames skill_behaviour_names = {QV_SKILL_BEHAVIOURS(QV_NAME_ENTRY)};
const EnumNames skill_type_names = {QV_SKILL_TYPES(QV_NAME_ENTRY)};
const EnumNames skill_category_names = {QV_SKILL_CATEGORIES(QV_NAME_ENTRY)};
const EnumNames skill_battle_use_names = {QV_SKILL_BATTLE_USES(QV_NAME_ENTRY)};
const EnumNames skill_use_type_names = {QV_SKILL_USE_TYPES(QV_NAME_ENTRY)};
const EnumNames skill_global_use_names = {QV_SKILL_GLOBAL_USES(QV_NAME_ENTRY)};
const EnumNames skill_stacking_names = {QV_SKILL_STACKINGS(QV_NAME_ENTRY)};
const EnumNames skill_priority_names = {QV_SKILL_PRIORITIES(QV_NAME_ENTRY)};
const EnumNames skill_status_names = {QV_SKILL_STATUSES(QV_NAME_ENTRY)};

#undef QV_NAME_ENTRY
