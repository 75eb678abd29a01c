#pragma once

#include "send_steps.h"
#include "send_target.h"

#include <cstdint>
#include <optional>
#include <string>

// How a target's host and port texts become an address and a port number,
// as far as that takes no resolver: a port text is read, a dotted quad taken
// as it is, and a name left to lookUpIpv4Address() (background_lookup.h).
struct TargetPlan {
    enum class Kind {
        NoAddress, // no usable host, or a port text holding a control character
        BadPort, // a port text that is neither a number nor a known service name
        Service, // a service name, left to lookUpService(), then planned again
        Address,
        Name,
    };
    Kind kind = Kind::NoAddress;
    std::uint32_t address = 0; // network byte order, for Address
    std::uint16_t port = 0; // for Address and Name
};

// A service name as the port is looked up in the services database, which
// may be served over the network: a command-line run may wait for it, a
// window must not and leaves it to its caller (Kind::Service).
enum class ServiceNames { LookUpAtOnce, LeaveToCaller };

TargetPlan planTarget(const std::string &host, const std::string &port,
    ServiceNames services = ServiceNames::LookUpAtOnce);

// The port a service name stands for in the services database; nothing when
// it names none. May block: off the GUI thread.
std::optional<std::uint16_t> lookUpServicePort(const std::string &name);

// A target as a sending machine takes it.
AttemptTarget attemptTarget(const SendTarget &target);
