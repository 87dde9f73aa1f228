/*
 * Builds the class name used in log lines: the type's name is demangled through the C++ ABI, the
 * buffer is freed with std::free, and the raw name is used when demangling fails.
 */
#include "zul/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace zul {

std::string class_type_name(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return std::string("class ") + (status == 0 && demangled ? demangled.get() : type.name());
}

}  // namespace zul
