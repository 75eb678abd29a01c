#include "port_text.h"

#include <algorithm>
#include <charconv>
#include <string>

#include <arpa/inet.h>
#include <netdb.h>

namespace {

// 65535 has five digits; leading zeros may make the text longer.
constexpr std::size_t MaxDigits = 9;

bool isDecimal(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Printable ASCII without the blank; every byte of a multi-byte UTF-8
// character is above it, so no character of another script passes.
bool isServiceNameCharacter(char c)
{
    return c > ' ' && c < 0x7F;
}

} // namespace

PortText readPortText(std::string_view text)
{
    using Kind = PortText::Kind;
    if (text.empty())
        return {Kind::NoPort};
    if (isDecimal(text)) {
        if (text.size() > MaxDigits)
            return {Kind::Invalid};
        int number = 0; // nine digits at most: no overflow
        std::from_chars(text.data(), text.data() + text.size(), number);
        if (number > 65535)
            return {Kind::Invalid};
        if (number == 0)
            return {Kind::NoPort};
        return {Kind::Number, static_cast<std::uint16_t>(number)};
    }
    if (text.size() > MaxServiceNameLength
        || !std::all_of(text.begin(), text.end(), isServiceNameCharacter))
        return {Kind::Invalid};
    return {Kind::ServiceName};
}

std::optional<std::uint16_t> lookUpService(std::string_view name)
{
    if (readPortText(name).kind != PortText::Kind::ServiceName)
        return std::nullopt;
    const std::string terminated(name);
    // getservbyname_r: a lookup may run on any thread.
    servent entry {};
    servent *found = nullptr;
    char buffer[4096];
    if (::getservbyname_r(terminated.c_str(), nullptr, &entry, buffer, sizeof buffer, &found) != 0
        || !found)
        return std::nullopt;
    const auto port = ntohs(static_cast<std::uint16_t>(found->s_port));
    if (port == 0)
        return std::nullopt;
    return port;
}
