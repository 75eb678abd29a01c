#include "socket_errors.h"

#include "tcp_client.h"

#include <cstring>

using namespace Qt::StringLiterals;

QString socketErrorDescription(int errorCode)
{
    // The system's text for this code speaks of binding a local address,
    // which says nothing to someone who mistyped the TV's name.
    if (errorCode == NoAddressError)
        return u"No IPv4 address for this host"_s;
    return QString::fromLocal8Bit(std::strerror(errorCode));
}
