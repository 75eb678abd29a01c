#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How a host text (UTF-8) is to be turned into an IPv4 address.
enum class HostKind {
    NoAddress, // empty, a malformed or unusable dotted quad, or a control character
    DottedQuad, // begins with a digit of any script: only ever a literal address
    Name, // anything else: ask the resolver
};

struct HostPlan {
    HostKind kind = HostKind::NoAddress;
    std::uint32_t address = 0; // network byte order, for DottedQuad
};

HostPlan planHost(std::string_view host);

// Port text as readPortText() reads it, a service name looked up at once
// (blocking: not for the GUI thread when the text is a service name); empty
// and "0" give 0, where no TV listens. Nothing when it is no port.
std::optional<std::uint16_t> lookUpPort(std::string_view port);

// Whether the text holds a control character (U+0000 to U+001F, U+007F to
// U+009F). Such a host or port is no usable address: the system would be
// handed a C string that ends at a NUL, and anything after it would be lost
// without notice ("127.0.0.1<NUL>.10.9.9.99" reaching 127.0.0.1).
bool holdsControlCharacter(std::string_view text);

// The text with each control character written out, so that a status line
// shows it: "\0" for NUL, "\xHH" (two upper-case hex digits) for the others.
std::string escapeControlCharacters(std::string_view text);
