#include "ipv4_address.h"

#include <arpa/inet.h>

std::optional<Ipv4> parseIpv4(std::string_view text)
{
    // inet_pton takes exactly four decimal parts and refuses leading zeros,
    // which inet_aton would read as octal.
    if (text.size() > 15)
        return std::nullopt;
    for (const char c : text) {
        if (c != '.' && (c < '0' || c > '9')) // also a zero byte, which would end the text early
            return std::nullopt;
    }
    const std::string terminated(text);
    in_addr address {};
    if (::inet_pton(AF_INET, terminated.c_str(), &address) != 1)
        return std::nullopt;
    return ntohl(address.s_addr);
}

std::string ipv4Text(Ipv4 address)
{
    return std::to_string(address >> 24) + '.' + std::to_string((address >> 16) & 0xFF) + '.'
        + std::to_string((address >> 8) & 0xFF) + '.' + std::to_string(address & 0xFF);
}

bool isUnicastHostAddress(Ipv4 address)
{
    const Ipv4 firstByte = address >> 24;
    return firstByte != 0 && firstByte != 127 && firstByte < 224;
}
