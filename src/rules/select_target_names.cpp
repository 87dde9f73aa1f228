// The targeting converter stands alone: it is the one converter that refers to the battle
// rules, so the other converters link without them.
#include "rules/xmlloaders.h"
#include "zul/log.h"

namespace xmlloaders {

TargetingFN StringToSelectTarget(const std::string& text) {
    if (text == "select_target")
        return select_target;
    if (text == "select_undead_target")
        return select_undead_target;
    ZUL_LOG_INFO("xmlloaders::StringToSelectTarget")
        << "ERROR: TargetingFN StringToSelectTarget(const std::string& val_) - unknown value!";
    ZUL_LOG_INFO("xmlloaders::StringToSelectTarget") << text;
    return select_target;
}

}  // namespace xmlloaders
