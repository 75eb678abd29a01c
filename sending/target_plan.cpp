#include "target_plan.h"

#include "address_lookup.h"
#include "port_text.h"

TargetPlan planTarget(const std::string &host, const std::string &port, ServiceNames services)
{
    // Not a port text that is wrong but one that is no address at all, like
    // a host text with such a character.
    if (holdsControlCharacter(port))
        return {};
    // Before the host, so a bad port reports nothing but itself.
    if (services == ServiceNames::LeaveToCaller
        && readPortText(port).kind == PortText::Kind::ServiceName)
        return {TargetPlan::Kind::Service};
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

std::optional<std::uint16_t> lookUpServicePort(const std::string &name)
{
    return lookUpService(name);
}

AttemptTarget attemptTarget(const SendTarget &target)
{
    return {target.host, target.port, std::chrono::milliseconds(target.connectTimeoutMs)};
}
