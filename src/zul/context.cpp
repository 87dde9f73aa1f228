/*
 * Logs a failed enter function at Error, then rethrows its text as std::runtime_error.
 */
#include "zul/context.h"

#include <stdexcept>
#include <string>

#include "zul/format.h"
#include "zul/log.h"

namespace zul {
namespace detail {

void DefaultExceptHandler::operator()(const std::exception& e) const {
    const std::string text = e.what();
    ZUL_LOG_ERROR("zul::detail::DefaultExceptHandler::operator ()")
        << Format("Context exception : %1%") % text;
    // Callers see only the text; the original exception type is lost to them.
    throw std::runtime_error(text);
}

}  // namespace detail
}  // namespace zul
