/*
 * Pure checks of an address or description URL against the PC's own interface addresses and masks,
 * deciding which answers count and which descriptions may be fetched.
 */
#include "answer_filter.h"

#include <algorithm>

bool isOnOwnSubnet(Ipv4 address, const std::vector<InterfaceAddress> &own)
{
    return std::any_of(own.begin(), own.end(), [address](const InterfaceAddress &interface) {
        return (address & interface.netmask) == (interface.address & interface.netmask);
    });
}

bool isOwnAddress(Ipv4 address, const std::vector<InterfaceAddress> &own)
{
    return std::any_of(own.begin(), own.end(),
        [address](const InterfaceAddress &interface) { return interface.address == address; });
}

std::optional<DescriptionUrl> descriptionToFetch(std::string_view location, Ipv4 sender,
    std::uint16_t searchedPort, const std::vector<InterfaceAddress> &own)
{
    std::optional<DescriptionUrl> url = descriptionUrl(location, sender);
    if (!url || url->port == searchedPort)
        return std::nullopt;
    if (isOwnAddress(url->host, own))
        return std::nullopt;
    return url;
}
