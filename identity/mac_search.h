#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

using MacAddress = std::array<std::uint8_t, 6>;

// One network interface's answer to the hardware-address query.
struct MacQuery {
    bool ok = false;
    MacAddress mac {};
};

// The text of an interface without a real MAC (loopback, tunnels): the search
// goes on past it.
inline constexpr std::string_view ZeroMacText = "00-00-00-00-00-00";

// "00-1A-2B-3C-4D-5E": two upper-case hex digits per byte, "-" between.
std::string formatMac(const MacAddress &mac);

using MacQueryFunction = std::function<MacQuery(std::size_t index)>;

// Queries interfaces 0, 1, ... in the order listed. An answer replaces the
// text, a failed query leaves it as it was; the search goes on only while the
// text is exactly ZeroMacText and interfaces remain. Interface 0 is queried
// even when none is listed, so a failing first query gives the empty text.
std::string findMacAddress(std::size_t listedCount, const MacQueryFunction &query);

// The same over answers gathered beforehand, all of them listed.
std::string findMacAddress(std::span<const MacQuery> answers);
