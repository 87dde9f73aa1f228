/*
 * Maps the service's answer to a new user name request onto three outcomes: success means free,
 * HTTP 409 means taken, and any other failure, including a transfer error, means the check failed.
 */
#include "bserver/name_check.h"

#include "bserver/requests.h"

namespace bserver {

NameCheck check_name_on_service(const std::string& name) {
    const CurlResult result = new_user_name_request(name);
    if (result.isSuccess())
        return {NameCheck::eFree, "Name is free to use on Vediru Zevovu."};
    if (result.httpCode == 409)
        return {NameCheck::eRegistered,
                "This name is already registered on Vediru zevovu (might be you)."};
    return {NameCheck::eFailed, "Failed to check status on Vediru Zevovu... Try later."};
}

}  // namespace bserver
