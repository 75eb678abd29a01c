#pragma once

#include <cstdint>
#include <optional>
#include <string>

// How a target's host and port texts become an address and a port number,
// as far as that takes no resolver: a port text is read (a service name
// looked up in the services database at once), a dotted quad taken as it
// is, and a name left to lookUpIpv4Address().
struct TargetPlan {
    enum class Kind {
        NoAddress, // no usable host, or a port text holding a control character
        BadPort, // a port text that is neither a number nor a known service name
        Address,
        Name,
    };
    Kind kind = Kind::NoAddress;
    std::uint32_t address = 0; // network byte order, for Address
    std::uint16_t port = 0; // for Address and Name
};

TargetPlan planTarget(const std::string &host, const std::string &port);

// The first IPv4 address the system resolver lists for a host name; an
// international name goes to it in its ASCII form. Blocks for as long as
// the resolver takes.
std::optional<std::uint32_t> lookUpIpv4Address(const std::string &name);
