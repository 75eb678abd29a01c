#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// How a host text is to be turned into an IPv4 address.
enum class HostKind {
    NoAddress,   // empty, or a malformed or unusable dotted quad
    DottedQuad,  // begins with a digit: only ever a literal address
    Name,        // anything else: ask the resolver
};

struct HostPlan {
    HostKind kind = HostKind::NoAddress;
    std::uint32_t address = 0; // network byte order, for DottedQuad
};

HostPlan planHost(const QString &host);

// Port text: a service name first, then a decimal number; empty means 0.
// Nothing when it is neither or out of range.
std::optional<std::uint16_t> lookUpPort(const QString &port);
