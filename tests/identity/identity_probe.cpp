// Prints what the identity queries find on this machine, one "key=value" per
// line, so the namespace tests can run them against a made-up machine.
#include "local_identity.h"

#include <iostream>
#include <string>

int main()
{
    // Marked starting values show which outputs a call left alone.
    std::string hostName = "(untouched)";
    std::string ipv4Text = "(untouched)";
    std::string reason = "(untouched)";
    const bool ok = getLocalHostInfo(hostName, ipv4Text, reason);
    const std::string mac = localMacAddress();

    std::cout << "ok=" << (ok ? 1 : 0) << '\n'
              << "host=" << hostName << '\n'
              << "ipv4=" << ipv4Text << '\n'
              << "reason=" << reason << '\n'
              << "mac=" << mac << '\n';
    return 0;
}
