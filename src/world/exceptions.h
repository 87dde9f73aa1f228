// The game's own exceptions. Each carries its message, which what() gives for log lines and
// message boxes. Catch qvx::QuorvaneExceptionBase for the whole family; loaders that find no
// root element or no usable player throw the base itself.
#ifndef QV_WORLD_EXCEPTIONS_H
#define QV_WORLD_EXCEPTIONS_H

#include <exception>
#include <string>

namespace qvx {

class QuorvaneExceptionBase : public std::exception {
public:
    explicit QuorvaneExceptionBase(std::string message) : message_(std::move(message)) {}
    ~QuorvaneExceptionBase() override;

    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A game object used against its rules: "InvalidOperationError: " + text.
class InvalidOperationError : public QuorvaneExceptionBase {
public:
    explicit InvalidOperationError(const std::string& text);
};

// A condition the game relies on does not hold (a map object's picture is missing from its
// datafile): "InvalidConditionError: " + text.
class InvalidConditionError : public QuorvaneExceptionBase {
public:
    explicit InvalidConditionError(const std::string& text);
};

// A required XML tag is missing: "<" + tag + "> not found in <" + parent + ">".
class XmlTagNoFoundException : public QuorvaneExceptionBase {
public:
    XmlTagNoFoundException(const std::string& parent, const std::string& tag);
};

// An XML value that cannot be used: "Bad Xml value in: <" + tag + ">".
class BadXmlValueException : public QuorvaneExceptionBase {
public:
    explicit BadXmlValueException(const std::string& tag);
};

// A game object found in a state the game never puts it in (a village whose castle has a race
// other than men and dwarves: a damaged saved game). what() gives "InvalidObjectStateError".
class InvalidObjectStateError : public std::exception {
public:
    const char* what() const noexcept override { return "InvalidObjectStateError"; }
};

}  // namespace qvx

#endif
