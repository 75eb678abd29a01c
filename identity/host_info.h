#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The host-name buffer: at most 100 characters and the terminating zero. A
// longer name does not fit, and the query fails instead of cutting it short.
inline constexpr std::size_t HostNameBufferSize = 101;

// Bytes of one address as the lookup gives them (4 for IPv4).
using AddressBytes = std::vector<std::uint8_t>;

// The two system queries behind getLocalHostInfo, replaceable in tests.
struct HostLookup {
    // Writes the zero-terminated host name into the buffer, as gethostname()
    // does; returns 0, or the errno value of the failure.
    std::function<int(std::span<char> buffer)> queryHostName;
    // The IPv4 addresses that the system's lookup of the name lists, in the
    // order it lists them; empty when the name has none.
    std::function<std::vector<AddressBytes>(const std::string &name)> lookUpAddresses;
};

inline constexpr std::string_view NoAddressReason = "Host name has no IPv4 address";

// "127.0.0.1": each byte in decimal without leading zeros, "." between.
std::string formatIpv4(std::span<const std::uint8_t> bytes);

// The reason text for a failed host-name query, or none for codes without one.
std::optional<std::string> hostNameFailureReason(int errorCode);

// getLocalHostInfo over the given queries (same outputs and rules).
bool getHostInfo(
    const HostLookup &lookup, std::string &hostName, std::string &ipv4Text, std::string &reason);
