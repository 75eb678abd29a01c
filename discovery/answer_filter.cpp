#include "answer_filter.h"

#include <algorithm>

bool isOnOwnSubnet(Ipv4 address, const std::vector<InterfaceAddress> &own)
{
    return std::any_of(own.begin(), own.end(), [address](const InterfaceAddress &interface) {
        return (address & interface.netmask) == (interface.address & interface.netmask);
    });
}

std::optional<DescriptionUrl> descriptionToFetch(std::string_view location, Ipv4 sender,
    std::uint16_t searchedPort, const std::vector<InterfaceAddress> &own)
{
    std::optional<DescriptionUrl> url = descriptionUrl(location, sender);
    if (!url || url->port == searchedPort)
        return std::nullopt;
    const bool isOwn = std::any_of(own.begin(), own.end(),
        [&](const InterfaceAddress &interface) { return interface.address == url->host; });
    if (isOwn)
        return std::nullopt;
    return url;
}
