/*
 * Each exception builds its whole message once in its constructor, by putting a prefix before the
 * given text or wrapping tags around it. The base class keeps that message for what().
 */
#include "world/exceptions.h"

namespace qvx {

QuorvaneExceptionBase::~QuorvaneExceptionBase() = default;

InvalidOperationError::InvalidOperationError(const std::string& text)
    : QuorvaneExceptionBase("InvalidOperationError: " + text) {}

InvalidConditionError::InvalidConditionError(const std::string& text)
    : QuorvaneExceptionBase("InvalidConditionError: " + text) {}

// The tag comes first in the message: parent "Army" with tag "Name" gives "<Name> not found in
// <Army>".
XmlTagNoFoundException::XmlTagNoFoundException(const std::string& parent, const std::string& tag)
    : QuorvaneExceptionBase("<" + tag + "> not found in <" + parent + ">") {}

BadXmlValueException::BadXmlValueException(const std::string& tag)
    : QuorvaneExceptionBase("Bad Xml value in: <" + tag + ">") {}

}  // namespace qvx
