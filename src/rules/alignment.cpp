/*
 * Defines the five alignment classes from one macro: each constructor passes its code, 0 for pure
 * evil up to 4 for pure good, to Alignment, and getName returns a fixed display name.
 */
#include "rules/alignment.h"

namespace qvx {

#define QV_DEFINE_ALIGNMENT(Class, code, name)                  \
    Class::Class() : Alignment(code) {}                         \
    std::string Class::getName() const { return name; }

QV_DEFINE_ALIGNMENT(PureEvilAlignment, 0, "Pure Evil Alignment")
QV_DEFINE_ALIGNMENT(EvilAlignment, 1, "Evil Alignment")
QV_DEFINE_ALIGNMENT(NeutralAlignment, 2, "Neutral Alignment")
QV_DEFINE_ALIGNMENT(GoodAlignment, 3, "Good Alignment")
QV_DEFINE_ALIGNMENT(PureGoodAlignment, 4, "Pure Good Alignment")

#undef QV_DEFINE_ALIGNMENT

}  // namespace qvx
