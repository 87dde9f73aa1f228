// The stand-in web service's HTTPS listener (Boost.Beast over OpenSSL): 127.0.0.1 only, one
// thread per connection, keep-alive, HTTP/1.1.
#ifndef QV_TOOLS_QV_BSERVER_HTTPS_LISTENER_H
#define QV_TOOLS_QV_BSERVER_HTTPS_LISTENER_H

#include <functional>
#include <string>

namespace qvbs {

class Service;

// Listens on 127.0.0.1:port (0: a free port) with the certificate and key, calls ready with
// the port taken, then serves until the process ends. False with the reason in error when it
// cannot start.
bool serve_https(Service& service, unsigned short port, const std::string& certPath,
                 const std::string& keyPath, const std::function<void(unsigned short)>& ready,
                 std::string& error);

}  // namespace qvbs

#endif
