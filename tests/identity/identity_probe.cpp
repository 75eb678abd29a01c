// Prints what the identity queries find on this machine, one "key=value" per
// line, so the namespace tests can run them against a made-up machine.
#include "local_identity.h"

#include <iostream>

using namespace Qt::StringLiterals;

int main()
{
    // Marked starting values show which outputs a call left alone.
    QString hostName = u"(untouched)"_s;
    QString ipv4Text = u"(untouched)"_s;
    QString reason = u"(untouched)"_s;
    const bool ok = getLocalHostInfo(hostName, ipv4Text, reason);
    const QString mac = localMacAddress();

    std::cout << "ok=" << (ok ? 1 : 0) << '\n'
              << "host=" << hostName.toStdString() << '\n'
              << "ipv4=" << ipv4Text.toStdString() << '\n'
              << "reason=" << reason.toStdString() << '\n'
              << "mac=" << mac.toStdString() << '\n';
    return 0;
}
