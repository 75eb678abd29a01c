#pragma once

// A network of the test's own for the real search: this thread moves into
// a fresh network namespace (so do the commands it starts), where a veth
// pair stands for the home network. Nothing sent there leaves it.

#include <cstdlib>
#include <optional>
#include <sched.h>
#include <string>
#include <unistd.h>

// The network namespace's interface: this PC is 10.1.0.1/24 on it; the
// pair's other end holds 10.1.0.2, which stands for a device. Other
// addresses of the subnet have no one behind them: their connections wait.
inline constexpr char PrivateInterface[] = "tq0";

// Why the private network cannot be had (not root, no `ip`), or nothing.
// Made once per process; every later call reports the first outcome.
inline std::optional<std::string> enterPrivateNetwork()
{
    static const std::optional<std::string> problem = []() -> std::optional<std::string> {
        if (::geteuid() != 0)
            return "needs root for a network namespace";
        if (::unshare(CLONE_NEWNET) != 0)
            return "cannot make a network namespace";
        const char *setup = "ip link set lo up"
                            " && ip link add tq0 type veth peer name tq1"
                            " && ip addr add 10.1.0.1/24 dev tq0"
                            " && ip addr add 10.1.0.2/32 dev tq1"
                            " && ip link set tq0 up && ip link set tq1 up"
                            " && ip route add 224.0.0.0/4 dev tq0";
        if (std::system(setup) != 0)
            return "cannot set up the private network with ip";
        return std::nullopt;
    }();
    return problem;
}
