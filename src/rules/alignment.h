// The five moral alignments of unit templates. Each is one shared object that lives for the
// whole run; holders keep a pointer to it and never own it. The code (getType) orders them
// from pure evil (0) to pure good (4), and alignments compare by it.
#ifndef QV_RULES_ALIGNMENT_H
#define QV_RULES_ALIGNMENT_H

#include <string>

#include "zul/has_static_instance.h"
#include "zul/type_interface.h"

namespace qvx {

class Alignment : public zul::TypeInterface<int> {
public:
    // The display name, "Neutral Alignment" and the like.
    virtual std::string getName() const = 0;

protected:
    explicit Alignment(int code) : zul::TypeInterface<int>(code) {}
};

inline bool operator==(const Alignment& a, const Alignment& b) { return a.getType() == b.getType(); }
inline bool operator!=(const Alignment& a, const Alignment& b) { return !(a == b); }
inline bool operator<(const Alignment& a, const Alignment& b) { return a.getType() < b.getType(); }

// One class per alignment, each with its one object: PureEvilAlignment::instance().
#define QV_DECLARE_ALIGNMENT(Class)                                 \
    class Class : public Alignment, public zul::HasStaticInstance<Class> { \
    public:                                                         \
        std::string getName() const override;                       \
                                                                    \
    private:                                                        \
        friend class zul::HasStaticInstance<Class>;                 \
        Class();                                                    \
    }

QV_DECLARE_ALIGNMENT(PureEvilAlignment);
QV_DECLARE_ALIGNMENT(EvilAlignment);
QV_DECLARE_ALIGNMENT(NeutralAlignment);
QV_DECLARE_ALIGNMENT(GoodAlignment);
QV_DECLARE_ALIGNMENT(PureGoodAlignment);

#undef QV_DECLARE_ALIGNMENT

}  // namespace qvx

#endif
