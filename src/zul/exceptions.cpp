/*
 * Builds each exception's fixed message. Each config exception wraps the given key, path or name
 * in braces inside a set sentence, and StopIterationException takes no argument. BasicException
 * stores the text and returns it from what().
 */
#include "zul/exceptions.h"

namespace zul {

BasicException::~BasicException() = default;

PropertyNotFoundException::PropertyNotFoundException(const std::string& key)
    : BasicException("Config property {" + key + "} not found!") {}

ConfigLoadingException::ConfigLoadingException(const std::string& path)
    : BasicException("Config loading {" + path + "} failed!") {}

ConfigSavingException::ConfigSavingException(const std::string& path)
    : BasicException("Config saving {" + path + "} failed!") {}

ConfigInvalidException::ConfigInvalidException(const std::string& name)
    : BasicException("Config {" + name + "} invalid format!") {}

ConfigEmptyException::ConfigEmptyException(const std::string& path)
    : BasicException("Config {" + path + "} is empty!") {}

StopIterationException::StopIterationException() : BasicException("Stop stopped iteration!") {}

}  // namespace zul
