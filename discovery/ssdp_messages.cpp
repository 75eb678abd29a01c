#include "ssdp_messages.h"

#include "http_lines.h"

#include <cstring>

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A path, query or fragment of only the characters a URL allows there
// (RFC 3986: unreserved, sub-delims, ":", "@", "/", "?" and percent
// escapes). Anything else (a blank, a line break, a quote, a byte beyond
// ASCII) would be an invalid URL, and could break the request line.
bool isValidUrlPart(std::string_view part)
{
    static constexpr char Allowed[] = "-._~!$&'()*+,;=:@/?";
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '%') {
            if (i + 2 >= part.size() || !isHexDigit(part[i + 1]) || !isHexDigit(part[i + 2]))
                return false;
            i += 2;
            continue;
        }
        const bool alphanumeric
            = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric && (c == '\0' || !std::strchr(Allowed, c)))
            return false;
    }
    return true;
}

// A decimal number of at most `limit`; leading zeros are no octal here.
std::optional<std::uint32_t> decimalUpTo(std::string_view digits, std::uint32_t limit)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// A URL's numeric host as web browsers and URL libraries read it: one to four
// decimal parts, the last filling the bytes left ("3232235809",
// "192.168.289"). Names are never looked up, so anything else is no host.
std::optional<Ipv4> urlHostAddress(std::string_view host)
{
    Ipv4 address = 0;
    for (int part = 0; part < 4; ++part) {
        const std::size_t dot = host.find('.');
        const bool last = dot == std::string_view::npos;
        if (last) {
            const unsigned bitsLeft = 32u - 8u * static_cast<unsigned>(part);
            const auto limit = static_cast<std::uint32_t>((std::uint64_t {1} << bitsLeft) - 1);
            const std::optional<std::uint32_t> value = decimalUpTo(host, limit);
            if (!value)
                return std::nullopt;
            return part == 0 ? *value : address << bitsLeft | *value;
        }
        const std::optional<std::uint32_t> value = decimalUpTo(host.substr(0, dot), 255);
        if (!value)
            return std::nullopt;
        address = address << 8 | *value;
        host.remove_prefix(dot + 1);
    }
    return std::nullopt; // a fifth part
}

bool startsWithHttpScheme(std::string_view url)
{
    constexpr std::string_view Scheme = "http://";
    return url.size() >= Scheme.size() && equalsIgnoringCase(url.substr(0, Scheme.size()), Scheme);
}

// "urn:schemas-upnp-org:device:MediaRenderer:" and a version.
bool isMediaRendererType(std::string_view target)
{
    constexpr std::string_view Type = "urn:schemas-upnp-org:device:MediaRenderer:";
    return target.size() > Type.size() && equalsIgnoringCase(target.substr(0, Type.size()), Type);
}

} // namespace

std::string searchRequest(std::string_view searchTarget)
{
    std::string request = "M-SEARCH * HTTP/1.1\r\n"
                          "HOST: 239.255.255.250:1900\r\n"
                          "MAN: \"ssdp:discover\"\r\n"
                          "MX: 1\r\n"
                          "ST: ";
    request += searchTarget;
    request += "\r\n\r\n";
    return request;
}

std::optional<SsdpAnswer> parseSsdpAnswer(std::string_view datagram)
{
    std::string_view rest = datagram;
    if (!isOkStatusLine(takeLine(rest)))
        return std::nullopt;
    SsdpAnswer answer;
    bool locationSeen = false;
    bool targetSeen = false;
    while (!rest.empty()) {
        const std::string_view line = takeLine(rest);
        if (line.empty())
            break; // the end of the headers
        // Lines that are no header are skipped, like the headers not used here.
        const std::optional<HeaderField> field = headerField(line);
        // The first LOCATION counts: a second one cannot be told apart.
        if (field && !locationSeen && equalsIgnoringCase(field->name, "LOCATION")) {
            locationSeen = true;
            answer.location = field->value;
        } else if (field && !targetSeen && equalsIgnoringCase(field->name, "ST")) {
            targetSeen = true;
            answer.mediaRenderer = isMediaRendererType(field->value);
        }
    }
    return answer;
}

std::optional<DescriptionUrl> descriptionUrl(std::string_view location, Ipv4 sender)
{
    if (!startsWithHttpScheme(location))
        return std::nullopt;
    std::string_view rest = location.substr(7);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    rest.remove_prefix(authority.size());
    // No user name or password, no IPv6 literal: only the sender's address.
    if (authority.find_first_of("@[]") != std::string_view::npos)
        return std::nullopt;
    const std::size_t colon = authority.find(':');
    const std::optional<Ipv4> host = urlHostAddress(authority.substr(0, colon));
    if (host != sender)
        return std::nullopt;
    std::uint32_t port = 80;
    if (colon != std::string_view::npos && colon + 1 < authority.size()) {
        const std::optional<std::uint32_t> given = decimalUpTo(authority.substr(colon + 1), 0xFFFF);
        if (!given || *given == 0)
            return std::nullopt;
        port = *given;
    }
    const std::size_t hash = rest.find('#');
    const std::string_view target = rest.substr(0, hash);
    const std::string_view fragment = hash == std::string_view::npos ? "" : rest.substr(hash + 1);
    if (!isValidUrlPart(target) || !isValidUrlPart(fragment))
        return std::nullopt;
    DescriptionUrl result;
    result.host = *host;
    result.port = static_cast<std::uint16_t>(port);
    // The path and the query as written, and "/" when there is no path.
    result.target = target.starts_with('/') ? std::string(target) : '/' + std::string(target);
    return result;
}
