#include "abilities/spell_caster.h"

namespace qvx {

std::string SpellCaster::getPowerName(int power) {
    static const char* const names[] = {"helpless", "weak",        "normal",  "above average",
                                        "strong",   "very strong", "ultimate"};
    if (power < 0 || power > 6)
        return "undefined";
    return names[power];
}

}  // namespace qvx
