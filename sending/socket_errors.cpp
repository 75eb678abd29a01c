#include "socket_errors.h"

#include "send_steps.h"

#include <cerrno>
#include <cstring>

std::string socketErrorDescription(int errorCode)
{
    switch (errorCode) {
    case NoAddressError:
        return "No IPv4 address for this host";
    case NameNotFoundError:
        return "Host name not found";
    case NameLookupFailedError:
        return "Host name lookup failed: no name server answered";
    case NameLookupTimedOutError:
        return "Host name lookup timed out";
    case EADDRNOTAVAIL:
        // From a connect, this means every local port is taken (a run of
        // many thousand keys leaves each in TIME_WAIT), never a bad TV.
        return std::string(std::strerror(errorCode))
            + ": this PC ran out of local addresses or ports";
    default:
        return std::strerror(errorCode);
    }
}
