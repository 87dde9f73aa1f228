// Percent-encoding of values in web addresses and forms (application/x-www-form-urlencoded).
#ifndef ZUL_URL_H
#define ZUL_URL_H

#include <string>

namespace zul {

// Every byte but letters, digits and "-._~" written as %XX (upper-case hex), so a value never
// adds a field, a path part or a blank to what it is put into.
std::string url_encode(const std::string& value);

// The reverse, for forms: %XX is the byte, '+' a blank; a '%' not followed by two hex digits
// stays as it is.
std::string url_decode(const std::string& text);

}  // namespace zul

#endif
