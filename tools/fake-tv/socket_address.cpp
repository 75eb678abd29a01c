/*
 * Holds an IPv4 or IPv6 socket address in a sockaddr_storage plus its real length, so it can be
 * passed straight to socket calls. parse() builds one from text, without a port; ofSocket() reads
 * one back from a bound socket. The port, accessors and text form pick the sockaddr_in or
 * sockaddr_in6 view by the stored family.
 */
#include "socket_address.h"
#include "trimmed.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>

#include <charconv>
#include <cstring>

namespace faketv {
namespace {

// inet_aton() knows the classic forms but also takes anything after a blank;
// only digits, hex letters, "x" and dots may reach it.
std::optional<in_addr> parseIpv4(const std::string &text)
{
    // This filter rejects blanks and trailing text before inet_aton() sees them.
    if (text.find_first_not_of("0123456789abcdefABCDEFxX.") != std::string::npos)
        return std::nullopt;
    in_addr address {};
    // inet_aton() returns 0 for text it cannot read.
    if (::inet_aton(text.c_str(), &address) == 0)
        return std::nullopt;
    return address;
}

// A scope is an interface's index or name; an unknown name leaves it unset.
std::uint32_t scopeId(std::string_view scope)
{
    std::uint32_t index = 0;
    // "%3" yields index 3 directly; anything that is not all digits is looked up as an interface
    // name.
    const auto [end, error] = std::from_chars(scope.data(), scope.data() + scope.size(), index);
    if (error == std::errc() && end == scope.data() + scope.size())
        return index;
    // if_nametoindex() returns 0 for an unknown name, and 0 means no scope.
    return ::if_nametoindex(std::string(scope).c_str());
}

} // namespace

std::optional<SocketAddress> SocketAddress::parse(std::string_view text)
{
    const std::string_view address = trimmed(text);
    SocketAddress result;
    if (address.find(':') == std::string_view::npos) {
        const auto ipv4 = parseIpv4(std::string(address));
        if (!ipv4)
            return std::nullopt;
        auto &in = reinterpret_cast<sockaddr_in &>(result.m_storage);
        in.sin_family = AF_INET;
        in.sin_addr = *ipv4;
        result.m_size = sizeof in;
        return result;
    }
    const auto percent = address.find('%');
    auto &in6 = reinterpret_cast<sockaddr_in6 &>(result.m_storage);
    // With no "%", substr(0, npos) keeps the whole text. For "fe80::1%eth0" only "fe80::1" is
    // parsed, and "eth0" becomes the scope.
    if (::inet_pton(AF_INET6, std::string(address.substr(0, percent)).c_str(), &in6.sin6_addr) != 1)
        return std::nullopt;
    in6.sin6_family = AF_INET6;
    if (percent != std::string_view::npos)
        in6.sin6_scope_id = scopeId(address.substr(percent + 1));
    result.m_size = sizeof in6;
    return result;
}

std::optional<SocketAddress> SocketAddress::ofSocket(int fd)
{
    SocketAddress result;
    // getsockname() needs the buffer capacity going in and replaces it with the real address
    // length.
    result.m_size = sizeof result.m_storage;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&result.m_storage), &result.m_size) != 0)
        return std::nullopt;
    return result;
}

std::uint16_t SocketAddress::port() const
{
    if (isIpv4())
        return ntohs(reinterpret_cast<const sockaddr_in &>(m_storage).sin_port);
    return ntohs(reinterpret_cast<const sockaddr_in6 &>(m_storage).sin6_port);
}

void SocketAddress::setPort(std::uint16_t port)
{
    if (isIpv4())
        reinterpret_cast<sockaddr_in &>(m_storage).sin_port = htons(port);
    else
        reinterpret_cast<sockaddr_in6 &>(m_storage).sin6_port = htons(port);
}

std::string SocketAddress::addressText() const
{
    char text[INET6_ADDRSTRLEN] = {};
    if (isIpv4()) {
        const auto &in = reinterpret_cast<const sockaddr_in &>(m_storage);
        ::inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
        return text;
    }
    const auto &in6 = reinterpret_cast<const sockaddr_in6 &>(m_storage);
    ::inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
    std::string out = text;
    // A scope id of 0 means no scope, so no "%" suffix is added.
    if (in6.sin6_scope_id != 0) {
        char name[IF_NAMESIZE] = {};
        out += '%';
        // The interface name is shown when it resolves; otherwise the number is, e.g. "fe80::1%7".
        out += ::if_indextoname(in6.sin6_scope_id, name) ? std::string(name)
                                                         : std::to_string(in6.sin6_scope_id);
    }
    return out;
}

} // namespace faketv
