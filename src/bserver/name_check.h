// Whether a profile name is still free on the web service, as the profile screen says it: the
// name request's answer as one of three outcomes and its text. Blocks until the answer.
#ifndef QV_BSERVER_NAME_CHECK_H
#define QV_BSERVER_NAME_CHECK_H

#include <string>

namespace bserver {

struct NameCheck {
    // Free: shown green; registered (the service answered 409): red; anything else: yellow.
    enum Outcome { eFree = 0, eRegistered = 1, eFailed = 2 };
    Outcome outcome = eFailed;
    std::string text;
};

NameCheck check_name_on_service(const std::string& name);

}  // namespace bserver

#endif
