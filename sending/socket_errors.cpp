#include "socket_errors.h"

#include <cerrno>
#include <cstring>

std::string socketErrorDescription(int errorCode)
{
    // The system's text for this code speaks of binding a local address,
    // which says nothing to someone who mistyped the TV's name. It is the
    // sender's NoAddressError (tcp_client.h), which the tests hold to it.
    if (errorCode == EADDRNOTAVAIL)
        return "No IPv4 address for this host";
    return std::strerror(errorCode);
}
