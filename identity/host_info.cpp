#include "host_info.h"

#include <algorithm>
#include <array>
#include <cerrno>

std::string formatIpv4(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes) {
        if (!text.empty())
            text += '.';
        text += std::to_string(byte);
    }
    return text;
}

std::optional<std::string> hostNameFailureReason(int errorCode)
{
    // The texts name the Windows socket errors of the same meaning, so the
    // reasons read alike on every system. "WSANotInitialised" has no errno
    // counterpart: Linux sockets need no start-up call.
    switch (errorCode) {
    case EINPROGRESS:
        return "WSAEInProgress";
    case ENETDOWN:
        return "WSAENetDown";
    default:
        return std::nullopt;
    }
}

bool getHostInfo(
    const HostLookup &lookup, std::string &hostName, std::string &ipv4Text, std::string &reason)
{
    // Windows must start Winsock first and reports "Winsock is not responding."
    // when that fails; Linux sockets need no start-up, so that failure cannot
    // happen here and has no branch.
    ipv4Text.clear();

    std::array<char, HostNameBufferSize> buffer {};
    if (const int error = lookup.queryHostName(buffer); error != 0) {
        if (const std::optional<std::string> text = hostNameFailureReason(error))
            reason = *text;
        return false;
    }
    const auto end = std::find(buffer.cbegin(), buffer.cend(), '\0');
    const std::string name(buffer.cbegin(), end);
    hostName = name;

    const std::vector<AddressBytes> addresses = lookup.lookUpAddresses(name);
    if (addresses.empty() || addresses.front().empty()) {
        reason = NoAddressReason;
        return false;
    }
    // The first address whatever it is: loopback and virtual adapters count too.
    ipv4Text = formatIpv4(addresses.front());
    return true;
}
