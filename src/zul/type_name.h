// The name of a class as it appears in log lines, in the form the Windows build printed it:
// "class alw::MenuEvent". Templates that log under a qualified name built from their
// arguments ("zul::EventManager<class alw::MenuEvent,class zul::EventHandler>") ask this
// trait for each argument.
//
// By default a class is written as "class " + its demangled C++ name. A type whose log name
// must read otherwise (a struct, for instance) states it once, at namespace scope:
//
//     ZUL_TYPE_NAME(game::HoverTip, "struct game::HoverTip")
#ifndef ZUL_TYPE_NAME_H
#define ZUL_TYPE_NAME_H

#include <string>
#include <typeinfo>

namespace zul {

// "class " + the demangled name of the type (the raw name when it cannot be demangled).
std::string class_type_name(const std::type_info& type);

template <class T>
struct TypeName {
    static std::string get() { return class_type_name(typeid(T)); }
};

}  // namespace zul

#define ZUL_TYPE_NAME(type, text)                          \
    namespace zul {                                        \
    template <>                                            \
    struct TypeName<type> {                                \
        static std::string get() { return text; }          \
    };                                                     \
    }

#endif
