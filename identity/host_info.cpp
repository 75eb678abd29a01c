#include "host_info.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cerrno>

using namespace Qt::StringLiterals;

QString formatIpv4(std::span<const quint8> bytes)
{
    QStringList parts;
    for (const quint8 byte : bytes)
        parts.append(QString::number(byte));
    return parts.join(u'.');
}

std::optional<QString> hostNameFailureReason(int errorCode)
{
    // The texts name the Windows socket errors of the same meaning, so the
    // reasons read alike on every system. "WSANotInitialised" has no errno
    // counterpart: Linux sockets need no start-up call.
    switch (errorCode) {
    case EINPROGRESS:
        return u"WSAEInProgress"_s;
    case ENETDOWN:
        return u"WSAENetDown"_s;
    default:
        return std::nullopt;
    }
}

bool getHostInfo(const HostLookup &lookup, QString &hostName, QString &ipv4Text, QString &reason)
{
    // Windows must start Winsock first and reports "Winsock is not responding."
    // when that fails; Linux sockets need no start-up, so that failure cannot
    // happen here and has no branch.
    ipv4Text.clear();

    std::array<char, HostNameBufferSize> buffer {};
    if (const int error = lookup.queryHostName(buffer); error != 0) {
        if (const std::optional<QString> text = hostNameFailureReason(error))
            reason = *text;
        return false;
    }
    const auto end = std::find(buffer.cbegin(), buffer.cend(), '\0');
    const QByteArray name(buffer.data(), end - buffer.cbegin());
    hostName = QString::fromLocal8Bit(name);

    const std::vector<AddressBytes> addresses = lookup.lookUpAddresses(name);
    if (addresses.empty() || addresses.front().empty()) {
        reason = NoAddressReason.toString();
        return false;
    }
    // The first address whatever it is: loopback and virtual adapters count too.
    ipv4Text = formatIpv4(addresses.front());
    return true;
}
