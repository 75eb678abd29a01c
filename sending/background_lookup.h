#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// A lookup that may block (the system resolver, the services database) run
// on a thread of its own, its answer written to a socket the caller watches
// like any other: a poll() loop and Qt's event loop take it the same way.
// Closing the socket abandons the lookup; its thread is detached and left to
// finish on its own, so a resolver that hangs never delays an exit.

// A number found (an IPv4 address in network byte order, a port), or why
// there is none: NameNotFoundError or NameLookupFailedError (send_steps.h).
struct LookupResult {
    std::optional<std::uint32_t> number;
    int errorCode = 0; // when no number
    friend bool operator==(const LookupResult &, const LookupResult &) = default;
};
using LookupJob = std::function<LookupResult()>;

// The socket to read the answer from once readable, or -1 when no thread
// could be started (the lookup then fails).
int startBackgroundLookup(LookupJob job);
// The answer, once the socket is readable; the caller closes it. A lookup
// that ended without a word (its thread could not write) failed.
LookupResult readLookupAnswer(int fd);

// The first IPv4 address the system resolver lists for a host name; an
// international name goes to it in its ASCII form. Blocks for as long as
// the resolver takes. A name without one is not found; a resolver that got
// no answer (no name server reached, or none that could say) failed.
LookupResult lookUpIpv4Address(const std::string &name);
