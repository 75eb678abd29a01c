#include "socket_errors.h"

#include "send_steps.h"

#include <cstring>

std::string socketErrorDescription(int errorCode)
{
    // The system's text for this code speaks of binding a local address,
    // which says nothing to someone who mistyped the TV's name.
    if (errorCode == NoAddressError)
        return "No IPv4 address for this host";
    return std::strerror(errorCode);
}
