#include "send_lookup.h"

#include "address_lookup.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

TargetPlan planTarget(const std::string &host, const std::string &port)
{
    // Not a port text that is wrong but one that is no address at all, like
    // a host text with such a character.
    if (holdsControlCharacter(port))
        return {};
    const std::optional<std::uint16_t> number = lookUpPort(port);
    if (!number)
        return {TargetPlan::Kind::BadPort};
    const HostPlan plan = planHost(host);
    switch (plan.kind) {
    case HostKind::NoAddress:
        return {};
    case HostKind::DottedQuad:
        return {TargetPlan::Kind::Address, plan.address, *number};
    case HostKind::Name:
        break;
    }
    return {TargetPlan::Kind::Name, 0, *number};
}

std::optional<std::uint32_t> lookUpIpv4Address(const std::string &name)
{
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    // The resolver turns an international name into its ASCII form itself.
    hints.ai_flags = AI_IDN;
    addrinfo *found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0)
        return std::nullopt;
    std::optional<std::uint32_t> address;
    if (found && found->ai_family == AF_INET)
        address = reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return address;
}
