// The support library's exceptions: a message given at construction, returned by what().
// The configuration files throw the family below; other subsystems derive their own errors
// from BasicException.
#ifndef ZUL_EXCEPTIONS_H
#define ZUL_EXCEPTIONS_H

#include <exception>
#include <string>

namespace zul {

class BasicException : public std::exception {
public:
    explicit BasicException(std::string message) : message_(std::move(message)) {}
    ~BasicException() override;
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// "Config property {key} not found!"
class PropertyNotFoundException : public BasicException {
public:
    explicit PropertyNotFoundException(const std::string& key);
};

// "Config loading {path} failed!"
class ConfigLoadingException : public BasicException {
public:
    explicit ConfigLoadingException(const std::string& path);
};

// "Config saving {path} failed!"
class ConfigSavingException : public BasicException {
public:
    explicit ConfigSavingException(const std::string& path);
};

// "Config {name} invalid format!"
class ConfigInvalidException : public BasicException {
public:
    explicit ConfigInvalidException(const std::string& name);
};

// "Config {path} is empty!"
class ConfigEmptyException : public BasicException {
public:
    explicit ConfigEmptyException(const std::string& path);
};

// "Stop stopped iteration!"
class StopIterationException : public BasicException {
public:
    StopIterationException();
};

}  // namespace zul

#endif
