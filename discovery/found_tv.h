#pragma once

#include <cstdint>
#include <string>

// A TV found on the PC's own networks: it answered on its remote-control
// port. name and model are empty when the TV did not tell them. Texts are
// UTF-8.
struct FoundTv {
    std::string address; // IPv4 dotted quad
    std::uint16_t port = 0;
    std::string name;
    std::string model;
    // The PC's own IPv4 address on the way to the TV: the source address the
    // kernel picks for this destination.
    std::string localAddress;
    friend bool operator==(const FoundTv &, const FoundTv &) = default;
};
